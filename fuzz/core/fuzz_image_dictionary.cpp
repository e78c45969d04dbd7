#include "core/io/image.h"
#include "core/math/vector2i.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// The stored dictionary form of an image comes from resource files: any key missing, any value of
// any size, format name or type must either be refused with the image unchanged or give an image
// whose bytes match its size, format and mipmap flag.

namespace {

void dictionary_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// A value for one key: usually of the expected type, sometimes of another.
Variant dictionary_value(FuzzByteReader &r_reader, const Variant &p_expected) {
	switch (r_reader.take<uint8_t>() % 8) {
		case 0:
			return Variant(String("RGBA8"));
		case 1:
			return Variant(int64_t(r_reader.take<int32_t>()));
		default:
			return p_expected;
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Image::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused input is reported; the reports are not what is tested here.
	print_error_messages_enabled.clear();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const uint8_t present = reader.take<uint8_t>();
	const int32_t width = int32_t(reader.take<uint8_t>() % 20) - 2;
	const int32_t height = int32_t(reader.take<uint8_t>() % 20) - 2;
	const int32_t format_value = int32_t(reader.take<uint8_t>() % (Image::FORMAT_MAX + 2)) - 1;
	const String format_name = format_value >= 0 && format_value < Image::FORMAT_MAX
			? Image::get_format_name(Image::Format(format_value))
			: String("RGB565");
	const bool mipmaps = (reader.take<uint8_t>() & 1) != 0;
	Vector<uint8_t> bytes;
	bytes.resize(reader.take<uint16_t>() % 2048);
	for (int64_t i = 0; i < bytes.size() && reader.more(); i++) {
		bytes.ptrw()[i] = reader.take<uint8_t>();
	}
	if ((reader.take<uint8_t>() & 1) != 0 && format_value >= 0 && format_value < Image::FORMAT_MAX && width > 0 &&
			height > 0) {
		// Often the exact size, so that accepted images are reached.
		bytes.resize(Image::get_image_data_size(width, height, Image::Format(format_value), mipmaps));
	}

	Dictionary d;
	const Variant expected[5] = { Variant(width), Variant(height), Variant(format_name), Variant(mipmaps),
		Variant(bytes) };
	const char *keys[5] = { "width", "height", "format", "mipmaps", "data" };
	for (int32_t i = 0; i < 5; i++) {
		if ((present >> i) & 1) {
			d[keys[i]] = dictionary_value(reader, expected[i]);
		}
	}

	Ref<Image> image = Image::create(2, 2, false, Image::FORMAT_L8);
	image->_set_data(d);
	dictionary_check(!image->is_empty());
	dictionary_check(image->get_data_size() ==
			Image::get_image_data_size(image->get_width(), image->get_height(), image->get_format(),
					image->has_mipmaps()));
	// What was accepted reads back as the same dictionary form.
	Ref<Image> again = Image::create(1, 1, false, Image::FORMAT_R8);
	again->_set_data(image->_get_data());
	dictionary_check(again->get_format() == image->get_format() && again->get_size() == image->get_size() &&
			again->get_data_size() == image->get_data_size() &&
			memcmp(again->ptr(), image->ptr(), size_t(image->get_data_size())) == 0);
	return 0;
}
