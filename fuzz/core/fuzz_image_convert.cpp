#include "core/io/image.h"
#include "core/variant/dictionary.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Scripts hand any image to the colour-space, alpha and normal-map conversions and to the
// comparison metrics: small images of every format (with or without mipmaps) and any pixel bytes go
// through random sequences of them. Nothing may read or write outside a pixel buffer or trap, every
// image keeps a byte count that matches its size and format, and the metrics never index their
// histogram outside 0..255.

namespace {

void image_convert_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// Hands out the input bytes; zeros once they run out.
class ImageConvertReader {
	const uint8_t *data;
	size_t size;

public:
	ImageConvertReader(const uint8_t *p_data, size_t p_size) :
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

Ref<Image> image_convert_take_image(ImageConvertReader &r_reader) {
	const Image::Format format = Image::Format(r_reader.take() % Image::FORMAT_MAX);
	const int32_t width = 1 + r_reader.take() % 12;
	const int32_t height = 1 + r_reader.take() % 12;
	Ref<Image> image = Image::create(width, height, (r_reader.take() & 1) != 0, format);
	uint8_t *bytes = image->ptrw();
	for (int64_t i = 0; i < image->get_data_size() && !r_reader.is_empty(); i++) {
		bytes[i] = r_reader.take();
	}
	return image;
}

void image_convert_check_image(const Image &p_image) {
	image_convert_check(uint32_t(p_image.get_format()) < uint32_t(Image::FORMAT_MAX));
	if (!p_image.is_empty()) {
		image_convert_check(p_image.get_data_size() == Image::get_image_data_size(p_image.get_width(),
															   p_image.get_height(), p_image.get_format(),
															   p_image.has_mipmaps()));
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
	ImageConvertReader reader(p_data, p_size);
	Ref<Image> image = image_convert_take_image(reader);
	for (int32_t step = 0; step < 5 && !reader.is_empty(); step++) {
		switch (reader.take() % 12) {
			case 0:
				image->srgb_to_linear();
				break;
			case 1:
				image->linear_to_srgb();
				break;
			case 2: {
				const Ref<Image> converted = image->rgbe_to_srgb();
				if (converted.is_valid()) {
					image_convert_check_image(*converted);
				}
			} break;
			case 3:
				image->premultiply_alpha();
				break;
			case 4:
				image->fix_alpha_edges();
				break;
			case 5:
				image->bump_map_to_normal_map(float(int32_t(reader.take()) - 128) / 16.0f);
				break;
			case 6:
				image->normal_map_to_xy();
				break;
			case 7:
				image->convert_rg_to_ra_rgba8();
				break;
			case 8:
				image->convert_ra_rgba8_to_rg();
				break;
			case 9:
				image->convert_rgba8_to_bgra8();
				break;
			case 10:
				image->zero_all_pixels();
				break;
			default: {
				const Ref<Image> other = (reader.take() & 1) != 0 ? image : image_convert_take_image(reader);
				const Dictionary metrics = image->compute_image_metrics(other, (reader.take() & 1) != 0);
				image_convert_check(metrics.is_empty() || metrics.size() == 5);
			} break;
		}
		image_convert_check_image(*image);
	}
	return 0;
}
