#include "core/io/image.h"
#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Rectangles, points, sizes and directions reach the geometry operations from scripts: small
// images of any format, with or without mipmaps, are cropped, turned, mirrored, halved, cut into
// regions and blitted or blended onto each other (through masks of any format, sometimes the image
// itself) with rectangles and points anywhere in the 32-bit range. Nothing may read or write
// outside a pixel buffer, trap or hang, and every image keeps a byte count that matches its size,
// format and mipmap flag.

namespace {

void image_ops_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// Hands out the input bytes; zeros once they run out.
class ImageOpsReader {
	const uint8_t *data;
	size_t size;

public:
	ImageOpsReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), size(p_size) {}
	bool is_empty() const { return size == 0; }
	uint8_t take() {
		if (size == 0) {
			return 0;
		}
		size--;
		return *data++;
	}
	// Mostly small values around the image, sometimes the extremes of the range.
	int32_t take_coordinate() {
		const uint8_t kind = take();
		switch (kind % 16) {
			case 0:
				return INT32_MIN;
			case 1:
				return INT32_MAX;
			case 2:
				return Image::MAX_WIDTH - int32_t(take() % 4);
			default:
				return int32_t(take() % 48) - 16;
		}
	}
};

Image::Format image_ops_take_format(ImageOpsReader &r_reader) {
	return Image::Format(r_reader.take() % Image::FORMAT_MAX);
}

Ref<Image> image_ops_take_image(ImageOpsReader &r_reader, Image::Format p_format) {
	const int32_t width = 1 + r_reader.take() % 20;
	const int32_t height = 1 + r_reader.take() % 20;
	const bool mipmaps = (r_reader.take() & 1) != 0;
	Ref<Image> image = Image::create(width, height, mipmaps, p_format);
	uint8_t *bytes = image->ptrw();
	const int64_t size = image->get_data_size();
	for (int64_t i = 0; i < size && !r_reader.is_empty(); i++) {
		bytes[i] = r_reader.take();
	}
	return image;
}

Rect2i image_ops_take_rect(ImageOpsReader &r_reader) {
	const int32_t x = r_reader.take_coordinate();
	const int32_t y = r_reader.take_coordinate();
	const int32_t w = r_reader.take_coordinate();
	const int32_t h = r_reader.take_coordinate();
	return Rect2i(x, y, w, h);
}

void image_ops_check_image(const Image &p_image) {
	image_ops_check(p_image.get_width() >= 0 && p_image.get_width() <= Image::MAX_WIDTH);
	image_ops_check(p_image.get_height() >= 0 && p_image.get_height() <= Image::MAX_HEIGHT);
	image_ops_check(uint32_t(p_image.get_format()) < uint32_t(Image::FORMAT_MAX));
	if (!p_image.is_empty()) {
		image_ops_check(p_image.get_data_size() == Image::get_image_data_size(p_image.get_width(),
														   p_image.get_height(), p_image.get_format(),
														   p_image.has_mipmaps()));
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Image::initialize_class();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ImageOpsReader reader(p_data, p_size);
	const Image::Format format = image_ops_take_format(reader);
	Ref<Image> image = image_ops_take_image(reader, format);
	image_ops_check_image(*image);

	for (int32_t step = 0; step < 6 && !reader.is_empty(); step++) {
		switch (reader.take() % 11) {
			case 0: {
				const int32_t x = reader.take_coordinate();
				const int32_t y = reader.take_coordinate();
				// Crop sizes stay small enough to allocate, except the extreme that must be refused.
				int32_t w = reader.take_coordinate();
				if (w > 64 && w != INT32_MAX) {
					w = 64 + w % 8;
				}
				const int32_t h = 1 + reader.take() % 40;
				image->crop_from_point(x, y, w, h);
			} break;
			case 1:
				image->rotate_90(ClockDirection(reader.take() % 3));
				break;
			case 2:
				image->rotate_180();
				break;
			case 3:
				if ((reader.take() & 1) != 0) {
					image->flip_x();
				} else {
					image->flip_y();
				}
				break;
			case 4:
				image->shrink_x2();
				break;
			case 5: {
				Rect2i rect = image_ops_take_rect(reader);
				// Keep the region small enough to allocate.
				rect.size.x = rect.size.x % 64;
				rect.size.y = rect.size.y % 64;
				Ref<Image> region = image->get_region(rect);
				image_ops_check_image(*region);
			} break;
			case 6: {
				volatile int32_t sink = image->get_used_rect().size.x;
				(void)sink;
			} break;
			case 7:
			case 8:
			case 9:
			case 10: {
				const uint8_t choice = reader.take();
				// Usually the same format, sometimes another or the image itself.
				Ref<Image> source = (choice & 3) == 0 ? image
													   : image_ops_take_image(reader, (choice & 4) != 0
																	 ? image_ops_take_format(reader)
																	 : image->get_format());
				const Rect2i rect = image_ops_take_rect(reader);
				const Vector2i point(reader.take_coordinate(), reader.take_coordinate());
				Ref<Image> mask;
				if ((choice & 8) != 0) {
					mask = Image::create(source->get_width(), source->get_height(), false,
							image_ops_take_format(reader));
					uint8_t *bytes = mask->ptrw();
					for (int64_t i = 0; i < mask->get_data_size() && !reader.is_empty(); i++) {
						bytes[i] = reader.take();
					}
				}
				const bool blend = (choice & 16) != 0;
				if (mask.is_valid()) {
					if (blend) {
						image->blend_rect_mask(source, mask, rect, point);
					} else {
						image->blit_rect_mask(source, mask, rect, point);
					}
				} else if (blend) {
					image->blend_rect(source, rect, point);
				} else {
					image->blit_rect(source, rect, point);
				}
				image_ops_check_image(*source);
			} break;
		}
		image_ops_check_image(*image);
	}
	return 0;
}
