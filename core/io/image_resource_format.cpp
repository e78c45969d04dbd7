#include "core/io/image_resource_format.h"

#include "core/io/file_access.h"
#include "core/io/image.h"
#include "core/io/image_loader.h"
#include "core/io/resource.h"

#include <cstring>

Ref<Resource> ResourceFormatLoaderImage::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, std::atomic<float> *r_progress, CacheMode p_cache_mode) {
	const Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		if (r_error != nullptr) {
			*r_error = ERR_CANT_OPEN;
		}
		return Ref<Resource>();
	}

	uint8_t header[4] = {};
	const uint64_t read = f->get_buffer(header, 4);
	if (read != 4 || memcmp(header, "OVIM", 4) != 0) {
		if (r_error != nullptr) {
			*r_error = ERR_FILE_UNRECOGNIZED;
		}
		FAIL_FUNC_V(Ref<Resource>());
	}

	// The read stops at the end of the file, however long the stored length claims to be.
	const String extension = f->get_pascal_string();
	const Ref<ImageFormatLoader> loader = ImageLoader::recognize(extension);
	if (loader.is_null()) {
		if (r_error != nullptr) {
			*r_error = ERR_FILE_UNRECOGNIZED;
		}
		FAIL_FUNC_V(Ref<Resource>());
	}

	Ref<Image> image;
	image.instantiate();
	const Error err = loader->load_image(image, f, ImageFormatLoader::FLAG_NONE, 1.0f);
	if (r_error != nullptr) {
		*r_error = err;
	}
	if (err != OK) {
		return Ref<Resource>();
	}
	return image;
}

void ResourceFormatLoaderImage::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("image");
}

bool ResourceFormatLoaderImage::handles_type(const String &p_type) const {
	return p_type == "Image";
}

String ResourceFormatLoaderImage::get_resource_type(const String &p_path) const {
	return p_path.get_extension().to_lower() == "image" ? String("Image") : String();
}
