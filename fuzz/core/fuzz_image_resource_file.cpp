#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/image.h"
#include "core/io/image_loader.h"
#include "core/io/image_resource_format.h"
#include "core/io/resource.h"
#include "core/templates/vector.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A ".image" file as a pack may carry it: any bytes. The header is read, the carried format chosen
// among the registered image loaders (here a tiny raw decoder under two extensions), and the decoder
// reads on from there. Nothing may read past the file, allocate what a length claims beyond it, or
// return an image whose bytes do not match its size and format.

namespace {

void image_resource_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

// Width, height (one byte each) and that many L8 pixels.
class FuzzImageResourceRawLoader : public ImageFormatLoader {
	OVCLASS(FuzzImageResourceRawLoader, ImageFormatLoader);

public:
	Error load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess, BitField<LoaderFlags> p_flags,
			float p_scale) override {
		const int32_t width = p_fileaccess->get_8();
		const int32_t height = p_fileaccess->get_8();
		const Vector<uint8_t> pixels = p_fileaccess->get_buffer(int64_t(width) * height);
		if (width == 0 || height == 0 || pixels.size() != int64_t(width) * height) {
			return ERR_FILE_CORRUPT;
		}
		p_image->set_data(width, height, false, Image::FORMAT_L8, pixels);
		return OK;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override {
		p_extensions->push_back("png");
		p_extensions->push_back("raw");
	}
};

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	FileAccessMemory::initialize_class();
	Image::initialize_class();
	ImageFormatLoader::initialize_class();
	FuzzImageResourceRawLoader::initialize_class();
	ResourceFormatLoaderImage::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static bool ready = false;
	if (!ready) {
		ready = true;
		FileAccess::set_create_func(FileAccess::ACCESS_RESOURCES, &FileAccessMemory::create);
		Ref<FuzzImageResourceRawLoader> raw;
		raw.instantiate();
		ImageLoader::add_image_format_loader(raw);
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	FileAccessMemory::register_file("res://fuzz.image", bytes);

	Ref<ResourceFormatLoaderImage> format;
	format.instantiate();
	Error err = FAILED;
	const Ref<Resource> resource = format->load("res://fuzz.image", "res://fuzz.image", &err);
	image_resource_check((err == OK) == resource.is_valid());
	const Ref<Image> image = resource;
	image_resource_check(resource.is_null() || image.is_valid());
	if (image.is_valid()) {
		image_resource_check(image->get_format() == Image::FORMAT_L8);
		image_resource_check(image->get_data_size() == int64_t(image->get_width()) * image->get_height());
	}
	FileAccessMemory::cleanup();
	return 0;
}
