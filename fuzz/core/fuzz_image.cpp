#include "core/io/image.h"
#include "core/math/color.h"
#include "core/math/rect2i.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Image sizes, formats and modes come from scripts and decoders: small images of any format, with
// or without mipmaps, go through conversion, resizing in every mode (and bad ones), mipmap
// generation, pixel access at any point, fills, colour adjustment and normal-map operations.
// Nothing may read or write outside the pixel buffer, trap or hang, and every image keeps a size
// and format within the limits.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// Hands out the input bytes; zeros once they run out.
class ByteReader {
	const uint8_t *data;
	size_t size;

public:
	ByteReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), size(p_size) {}
	bool is_empty() const { return size == 0; }
	uint8_t take() {
		if (size == 0) {
			return 0;
		}
		size--;
		return *data++;
	}
};

// Mostly valid formats, sometimes one just outside the range.
Image::Format take_format(ByteReader &r_reader) {
	return Image::Format(int32_t(r_reader.take() % (Image::FORMAT_MAX + 2)) - 1);
}

Color take_color(ByteReader &r_reader) {
	return Color(r_reader.take() / 100.0f - 0.5f, r_reader.take() / 100.0f, r_reader.take() / 255.0f,
			r_reader.take() / 255.0f);
}

void check_image(const Image &p_image) {
	check(p_image.get_width() >= 0 && p_image.get_width() <= Image::MAX_WIDTH);
	check(p_image.get_height() >= 0 && p_image.get_height() <= Image::MAX_HEIGHT);
	check(uint32_t(p_image.get_format()) < uint32_t(Image::FORMAT_MAX));
	if (p_image.is_empty() || p_image.is_compressed()) {
		return;
	}
	// Every pixel of every level decodes.
	const int32_t levels = p_image.get_mipmap_count();
	volatile float sink = 0.0f;
	for (int32_t level = 0; level <= levels; level++) {
		int64_t offset = 0;
		int64_t size = 0;
		int32_t width = 0;
		int32_t height = 0;
		p_image.get_mipmap_offset_size_and_dimensions(level, offset, size, width, height);
		for (uint32_t i = 0; i < uint32_t(width) * uint32_t(height); i++) {
			sink = sink + p_image._get_color_at_ofs(p_image.ptr() + offset, i).r;
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Image::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	const Image::Format format = take_format(reader);
	const int32_t width = 1 + reader.take() % 24;
	const int32_t height = 1 + reader.take() % 24;
	const bool mipmaps = (reader.take() & 1) != 0;
	Ref<Image> image = Image::create(width, height, mipmaps, format);
	if (!image->is_empty()) {
		// Level 0 from the input; the rest of the chain as it is.
		const int64_t size = Image::get_image_data_size(width, height, format, false);
		uint8_t *bytes = image->ptrw();
		for (int64_t i = 0; i < size && !reader.is_empty(); i++) {
			bytes[i] = reader.take();
		}
	}
	check_image(*image);

	for (int32_t step = 0; step < 4 && !reader.is_empty(); step++) {
		switch (reader.take() % 9) {
			case 0:
				image->convert(take_format(reader));
				break;
			case 1: {
				const int32_t new_width = int32_t(reader.take() % 40) - 2;
				const int32_t new_height = int32_t(reader.take() % 40) - 2;
				const Image::Interpolation mode = Image::Interpolation(int32_t(reader.take() % 7) - 1);
				image->resize(new_width, new_height, mode);
			} break;
			case 2:
				image->generate_mipmaps((reader.take() & 1) != 0);
				break;
			case 3:
				image->resize_to_po2((reader.take() & 1) != 0, Image::Interpolation(reader.take() % 5));
				break;
			case 4: {
				const int32_t x = int32_t(reader.take() % 32) - 4;
				const int32_t y = int32_t(reader.take() % 32) - 4;
				image->set_pixel(x, y, take_color(reader));
				volatile float sink = image->get_pixel(x, y).r;
				(void)sink;
			} break;
			case 5: {
				const int32_t x = int32_t(reader.take() % 40) - 20;
				const int32_t y = int32_t(reader.take() % 40) - 20;
				const int32_t w = int32_t(reader.take() % 60) - 30;
				const int32_t h = int32_t(reader.take() % 60) - 30;
				image->fill_rect(Rect2i(x, y, w, h), take_color(reader));
			} break;
			case 6:
				image->fill(take_color(reader));
				break;
			case 7:
				image->adjust_bcs(reader.take() / 64.0f, reader.take() / 64.0f, reader.take() / 64.0f);
				break;
			default:
				if ((reader.take() & 1) != 0) {
					image->normalize_normals();
				} else {
					Ref<Image> normals = Image::create(1 + reader.take() % 9, 1 + reader.take() % 9, false,
							take_format(reader));
					image->generate_mipmap_roughness(int32_t(reader.take() % 7) - 1, normals);
				}
				break;
		}
		check_image(*image);
	}
	return 0;
}
