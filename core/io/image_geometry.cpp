#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Cropping, quarter turns, mirrors, halving, regions and the rectangle copies and blends. Pixels
// move as whole byte groups; only the blends decode them.

namespace {

// One pixel as an opaque group of bytes, so the in-place moves copy it with one assignment.
template <size_t SIZE>
struct GeometryPixel {
	uint8_t bytes[SIZE];
};

// Calls `p_visit.template operator()<SIZE>()` with the pixel size as a compile-time constant; false
// for a size no uncompressed format has.
template <typename Visitor>
bool geometry_visit_pixel_size(int64_t p_pixel_size, Visitor &&p_visit) {
	switch (p_pixel_size) {
		case 1:
			p_visit.template operator()<1>();
			return true;
		case 2:
			p_visit.template operator()<2>();
			return true;
		case 3:
			p_visit.template operator()<3>();
			return true;
		case 4:
			p_visit.template operator()<4>();
			return true;
		case 6:
			p_visit.template operator()<6>();
			return true;
		case 8:
			p_visit.template operator()<8>();
			return true;
		case 12:
			p_visit.template operator()<12>();
			return true;
		case 16:
			p_visit.template operator()<16>();
			return true;
		default:
			return false;
	}
}

// A square turns in cycles of four pixels, one cycle per pixel of the top-left quadrant.
template <size_t SIZE>
void geometry_rotate_square(uint8_t *p_bytes, uint32_t p_side, bool p_clockwise) {
	using Pixel = GeometryPixel<SIZE>;
	Pixel *pixels = reinterpret_cast<Pixel *>(p_bytes);
	const size_t side = p_side;
	const size_t last = side - 1;
	for (size_t y = 0; y < side / 2; y++) {
		for (size_t x = 0; x < (side + 1) / 2; x++) {
			// (x, y) and the three places a quarter turn clockwise takes it to, in order.
			Pixel &p0 = pixels[y * side + x];
			Pixel &p1 = pixels[x * side + (last - y)];
			Pixel &p2 = pixels[(last - y) * side + (last - x)];
			Pixel &p3 = pixels[(last - x) * side + y];
			if (p_clockwise) {
				const Pixel temp = p3;
				p3 = p2;
				p2 = p1;
				p1 = p0;
				p0 = temp;
			} else {
				const Pixel temp = p0;
				p0 = p1;
				p1 = p2;
				p2 = p3;
				p3 = temp;
			}
		}
	}
}

// Any other shape follows each cycle of the index permutation once, from its smallest index.
// Pixel counts stay below 2^28, so 32-bit indices hold them.
template <size_t SIZE>
void geometry_rotate_cycles(uint8_t *p_bytes, uint32_t p_width, uint32_t p_height, bool p_clockwise) {
	using Pixel = GeometryPixel<SIZE>;
	Pixel *pixels = reinterpret_cast<Pixel *>(p_bytes);
	const uint32_t count = p_width * p_height;
	// The turned image is p_height wide; destination index p_index takes the pixel at the result.
	const auto source_of = [p_width, p_height, p_clockwise](uint32_t p_index) {
		const uint32_t dx = p_index % p_height;
		const uint32_t dy = p_index / p_height;
		return p_clockwise ? (p_height - 1 - dx) * p_width + dy : dx * p_width + (p_width - 1 - dy);
	};
	for (uint32_t start = 0; start < count; start++) {
		uint32_t next = source_of(start);
		while (next > start) {
			next = source_of(next);
		}
		if (next != start) {
			continue; // A smaller index leads this cycle; it has been moved already.
		}
		const Pixel temp = pixels[start];
		uint32_t index = start;
		for (next = source_of(start); next != start; next = source_of(next)) {
			pixels[index] = pixels[next];
			index = next;
		}
		pixels[index] = temp;
	}
}

template <size_t SIZE>
void geometry_reverse_pixels(uint8_t *p_bytes, size_t p_count) {
	using Pixel = GeometryPixel<SIZE>;
	Pixel *pixels = reinterpret_cast<Pixel *>(p_bytes);
	for (size_t i = 0; i < p_count / 2; i++) {
		std::swap(pixels[i], pixels[p_count - 1 - i]);
	}
}

template <size_t SIZE>
void geometry_mirror_rows(uint8_t *p_bytes, size_t p_width, size_t p_height) {
	using Pixel = GeometryPixel<SIZE>;
	Pixel *pixels = reinterpret_cast<Pixel *>(p_bytes);
	for (size_t y = 0; y < p_height; y++) {
		Pixel *row = pixels + y * p_width;
		for (size_t x = 0; x < p_width / 2; x++) {
			std::swap(row[x], row[p_width - 1 - x]);
		}
	}
}

template <size_t SIZE>
void geometry_swap_rows(uint8_t *p_bytes, size_t p_width, size_t p_height) {
	using Pixel = GeometryPixel<SIZE>;
	Pixel *pixels = reinterpret_cast<Pixel *>(p_bytes);
	for (size_t y = 0; y < p_height / 2; y++) {
		Pixel *top = pixels + y * p_width;
		Pixel *bottom = pixels + (p_height - 1 - y) * p_width;
		for (size_t x = 0; x < p_width; x++) {
			std::swap(top[x], bottom[x]);
		}
	}
}

// A source rectangle clipped against the source and the destination image.
struct GeometryClip {
	int64_t src_x = 0;
	int64_t src_y = 0;
	int64_t dst_x = 0;
	int64_t dst_y = 0;
	int64_t width = 0;
	int64_t height = 0;
};

// One axis: source start and size against the source length, destination start against the
// destination length. Works in 64 bits, so no sum of 32-bit inputs can wrap.
void geometry_clip_axis(int64_t &r_src, int64_t &r_size, int64_t &r_dst, int64_t p_src_length,
		int64_t p_dst_length) {
	if (r_src < 0) {
		r_size += r_src;
		r_dst -= r_src;
		r_src = 0;
	}
	if (r_dst < 0) {
		r_src -= r_dst;
		r_size += r_dst;
		r_dst = 0;
	}
	r_size = std::min(r_size, std::min(p_src_length - r_src, p_dst_length - r_dst));
}

// False when nothing of the rectangle is left.
bool geometry_clip_rect(const Rect2i &p_src_rect, const Vector2i &p_dest, const Vector2i &p_src_size,
		const Vector2i &p_dst_size, GeometryClip &r_clip) {
	r_clip.src_x = p_src_rect.position.x;
	r_clip.src_y = p_src_rect.position.y;
	r_clip.width = p_src_rect.size.x;
	r_clip.height = p_src_rect.size.y;
	r_clip.dst_x = p_dest.x;
	r_clip.dst_y = p_dest.y;
	geometry_clip_axis(r_clip.src_x, r_clip.width, r_clip.dst_x, p_src_size.x, p_dst_size.x);
	geometry_clip_axis(r_clip.src_y, r_clip.height, r_clip.dst_y, p_src_size.y, p_dst_size.y);
	return r_clip.width >= 1 && r_clip.height >= 1;
}

} // namespace

void Image::crop_from_point(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) {
	FAIL_COND_MSG(is_compressed(), "Cannot crop in compressed image formats.");
	FAIL_COND_MSG(p_x < 0, "Start x position cannot be smaller than 0.");
	FAIL_COND_MSG(p_y < 0, "Start y position cannot be smaller than 0.");
	FAIL_COND_MSG(p_width <= 0, "Width of image must be greater than 0.");
	FAIL_COND_MSG(p_height <= 0, "Height of image must be greater than 0.");
	// Compared without forming the sums, which could wrap.
	if (p_x > MAX_WIDTH - p_width) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_x + p_width > MAX_WIDTH\" is true.",
				vformat("End x position cannot be greater than %d.", MAX_WIDTH));
		return;
	}
	if (p_y > MAX_HEIGHT - p_height) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_y + p_height > MAX_HEIGHT\" is true.",
				vformat("End y position cannot be greater than %d.", MAX_HEIGHT));
		return;
	}
	// Refused here rather than by the new image, which would be left without pixels to fill.
	if (int64_t(p_width) * int64_t(p_height) > MAX_PIXELS) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				vformat("Too many pixels for Image. Maximum is %dx%d = %d pixels.", MAX_WIDTH, MAX_HEIGHT, MAX_PIXELS));
		return;
	}
	if (p_x == 0 && p_y == 0 && p_width == width && p_height == height) {
		return;
	}

	Ref<Image> cropped = create_empty(p_width, p_height, false, format);
	FAIL_COND(cropped->is_empty());
	const int64_t pixel_size = get_format_pixel_size(format);
	const int64_t copy_width = std::clamp(int64_t(width) - p_x, int64_t(0), int64_t(p_width));
	const int64_t copy_height = std::clamp(int64_t(height) - p_y, int64_t(0), int64_t(p_height));
	if (copy_width > 0) {
		const uint8_t *src = data.ptr();
		uint8_t *dst = cropped->ptrw();
		for (int64_t row = 0; row < copy_height; row++) {
			memcpy(dst + row * p_width * pixel_size, src + ((p_y + row) * width + p_x) * pixel_size,
					size_t(copy_width * pixel_size));
		}
	}
	if (mipmaps) {
		cropped->generate_mipmaps();
	}
	copy_internals_from(cropped);
}

void Image::crop(int32_t p_width, int32_t p_height) {
	crop_from_point(0, 0, p_width, p_height);
}

void Image::rotate_90(ClockDirection p_direction) {
	FAIL_COND_MSG(is_compressed(), "Cannot rotate in compressed image formats.");
	FAIL_COND_MSG(width <= 0, vformat("The Image width specified (%d pixels) must be greater than 0 pixels.", width));
	FAIL_COND_MSG(height <= 0,
			vformat("The Image height specified (%d pixels) must be greater than 0 pixels.", height));

	const bool had_mipmaps = mipmaps;
	clear_mipmaps();
	uint8_t *bytes = data.ptrw();
	const bool clockwise = p_direction == CLOCKWISE;
	geometry_visit_pixel_size(get_format_pixel_size(format), [&]<size_t SIZE>() {
		if (width == height) {
			geometry_rotate_square<SIZE>(bytes, uint32_t(width), clockwise);
		} else {
			geometry_rotate_cycles<SIZE>(bytes, uint32_t(width), uint32_t(height), clockwise);
		}
	});
	std::swap(width, height);
	if (had_mipmaps) {
		generate_mipmaps();
	}
}

void Image::rotate_180() {
	FAIL_COND_MSG(is_compressed(), "Cannot rotate in compressed image formats.");
	FAIL_COND_MSG(width <= 0, vformat("The Image width specified (%d pixels) must be greater than 0 pixels.", width));
	FAIL_COND_MSG(height <= 0,
			vformat("The Image height specified (%d pixels) must be greater than 0 pixels.", height));

	const bool had_mipmaps = mipmaps;
	clear_mipmaps();
	uint8_t *bytes = data.ptrw();
	const size_t count = size_t(width) * size_t(height);
	geometry_visit_pixel_size(get_format_pixel_size(format),
			[&]<size_t SIZE>() { geometry_reverse_pixels<SIZE>(bytes, count); });
	if (had_mipmaps) {
		generate_mipmaps();
	}
}

void Image::flip_x() {
	FAIL_COND_MSG(is_compressed(), "Cannot flip_x in compressed image formats.");

	const bool had_mipmaps = mipmaps;
	clear_mipmaps();
	if (!data.is_empty()) {
		uint8_t *bytes = data.ptrw();
		geometry_visit_pixel_size(get_format_pixel_size(format),
				[&]<size_t SIZE>() { geometry_mirror_rows<SIZE>(bytes, size_t(width), size_t(height)); });
	}
	if (had_mipmaps) {
		generate_mipmaps();
	}
}

void Image::flip_y() {
	FAIL_COND_MSG(is_compressed(), "Cannot flip_y in compressed image formats.");

	const bool had_mipmaps = mipmaps;
	clear_mipmaps();
	if (!data.is_empty() && height > 1) {
		uint8_t *bytes = data.ptrw();
		geometry_visit_pixel_size(get_format_pixel_size(format),
				[&]<size_t SIZE>() { geometry_swap_rows<SIZE>(bytes, size_t(width), size_t(height)); });
	}
	if (had_mipmaps) {
		generate_mipmaps();
	}
}

void Image::shrink_x2() {
	FAIL_COND(data.is_empty());

	if (mipmaps) {
		// A 1 × 1 image has no level after level 0 to take its place.
		FAIL_COND(get_mipmap_count() < 1);
		const int64_t offset = get_mipmap_offset(1);
		Vector<uint8_t> new_data;
		if (offset > 0 && offset < data.size() && new_data.resize_uninitialized(data.size() - offset) == OK) {
			memcpy(new_data.ptrw(), data.ptr() + offset, size_t(new_data.size()));
		}
		FAIL_COND(new_data.is_empty());
		width = std::max(1, width / 2);
		height = std::max(1, height / 2);
		data = new_data;
		return;
	}

	FAIL_COND(is_compressed());
	Vector<uint8_t> new_data;
	const int64_t new_size = int64_t(get_format_pixel_size(format)) * (width / 2) * (height / 2);
	if (new_size > 0) {
		FAIL_COND(new_data.resize_uninitialized(new_size) != OK);
	}
	FAIL_COND(data.is_empty() || new_data.is_empty());
	_reduce_level(data.ptr(), new_data.ptrw(), width, height, format);
	width = std::max(1, width / 2);
	height = std::max(1, height / 2);
	data = new_data;
}

Ref<Image> Image::get_region(const Rect2i &p_region) const {
	Ref<Image> region = create_empty(p_region.size.x, p_region.size.y, mipmaps, format);
	region->blit_rect(_shared_copy(), p_region, Vector2i());
	if (region->mipmaps && !region->is_empty() && !region->is_compressed()) {
		region->generate_mipmaps();
	}
	return region;
}

Rect2i Image::get_used_rect() const {
	switch (format) {
		case FORMAT_LA8:
		case FORMAT_RGBA8:
		case FORMAT_RGBA4444:
		case FORMAT_RGB565:
		case FORMAT_RGBAF:
		case FORMAT_RGBAH:
			break;
		default:
			return Rect2i(0, 0, width, height);
	}
	if (data.is_empty() || width <= 0 || height <= 0) {
		return Rect2i();
	}

	int32_t min_x = width;
	int32_t min_y = height;
	int32_t max_x = -1;
	int32_t max_y = -1;
	const uint8_t *bytes = data.ptr();
	for (int32_t y = 0; y < height; y++) {
		for (int32_t x = 0; x < width; x++) {
			if (!(_get_color_at_ofs(bytes, uint32_t(y) * uint32_t(width) + uint32_t(x)).a > 0.0f)) {
				continue;
			}
			min_x = std::min(min_x, x);
			min_y = std::min(min_y, y);
			max_x = std::max(max_x, x);
			max_y = std::max(max_y, y);
		}
	}
	if (max_x < 0) {
		return Rect2i();
	}
	return Rect2i(min_x, min_y, max_x - min_x + 1, max_y - min_y + 1);
}

void Image::blit_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Vector2i &p_dest) {
	FAIL_COND_MSG(p_src.is_null(), "Cannot blit_rect an image: invalid source Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	FAIL_COND(dsize == 0);
	FAIL_COND(srcdsize == 0);
	FAIL_COND(format != p_src->format);
	FAIL_COND_MSG(is_compressed(), "Cannot blit_rect in compressed image formats.");

	GeometryClip clip;
	if (!geometry_clip_rect(p_src_rect, p_dest, p_src->get_size(), get_size(), clip)) {
		return;
	}
	const int64_t pixel_size = get_format_pixel_size(format);
	const int64_t src_stride = int64_t(p_src->width) * pixel_size;
	const int64_t dst_stride = int64_t(width) * pixel_size;
	// Made unique before the source is read: when the source is this image, both are the same bytes.
	uint8_t *dst = data.ptrw() + clip.dst_y * dst_stride + clip.dst_x * pixel_size;
	const uint8_t *src = p_src->data.ptr() + clip.src_y * src_stride + clip.src_x * pixel_size;
	if (clip.width == width && clip.width == p_src->width && clip.src_x == 0 && clip.dst_x == 0) {
		memmove(dst, src, size_t(clip.height * dst_stride));
		return;
	}
	for (int64_t row = 0; row < clip.height; row++) {
		memmove(dst + row * dst_stride, src + row * src_stride, size_t(clip.width * pixel_size));
	}
}

void Image::blit_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect,
		const Vector2i &p_dest) {
	FAIL_COND_MSG(p_src.is_null(), "Cannot blit_rect_mask an image: invalid source Image object.");
	FAIL_COND_MSG(p_mask.is_null(), "Cannot blit_rect_mask an image: invalid mask Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	const int64_t maskdsize = p_mask->data.size();
	FAIL_COND(dsize == 0);
	FAIL_COND(srcdsize == 0);
	FAIL_COND(maskdsize == 0);
	FAIL_COND_MSG(p_src->width != p_mask->width, "Source image width is different from mask width.");
	FAIL_COND_MSG(p_src->height != p_mask->height, "Source image height is different from mask height.");
	FAIL_COND(format != p_src->format);
	// Pixel-sized pieces at pixel offsets only fit uncompressed layouts.
	FAIL_COND_MSG(is_compressed(), "Cannot blit_rect_mask in compressed image formats.");

	GeometryClip clip;
	if (!geometry_clip_rect(p_src_rect, p_dest, p_src->get_size(), get_size(), clip)) {
		return;
	}
	const int64_t pixel_size = get_format_pixel_size(format);
	uint8_t *dst = data.ptrw();
	const uint8_t *src = p_src->data.ptr();
	const uint8_t *mask = p_mask->data.ptr();
	for (int64_t j = 0; j < clip.height; j++) {
		for (int64_t i = 0; i < clip.width; i++) {
			const int64_t src_index = (clip.src_y + j) * p_src->width + clip.src_x + i;
			// A NaN alpha counts as not 0.
			if (p_mask->_get_color_at_ofs(mask, uint32_t(src_index)).a == 0.0f) {
				continue;
			}
			const int64_t dst_index = (clip.dst_y + j) * width + clip.dst_x + i;
			memmove(dst + dst_index * pixel_size, src + src_index * pixel_size, size_t(pixel_size));
		}
	}
}

void Image::blend_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Vector2i &p_dest) {
	FAIL_COND_MSG(p_src.is_null(), "Cannot blend_rect an image: invalid source Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	FAIL_COND(dsize == 0);
	FAIL_COND(srcdsize == 0);
	FAIL_COND(format != p_src->format);

	GeometryClip clip;
	if (!geometry_clip_rect(p_src_rect, p_dest, p_src->get_size(), get_size(), clip)) {
		return;
	}
	uint8_t *dst = data.ptrw();
	const uint8_t *src = p_src->data.ptr();
	for (int64_t j = 0; j < clip.height; j++) {
		for (int64_t i = 0; i < clip.width; i++) {
			const int64_t src_index = (clip.src_y + j) * p_src->width + clip.src_x + i;
			const Color over = p_src->_get_color_at_ofs(src, uint32_t(src_index));
			if (over.a == 0.0f) {
				continue;
			}
			const uint32_t dst_index = uint32_t((clip.dst_y + j) * width + clip.dst_x + i);
			_set_color_at_ofs(dst, dst_index, _get_color_at_ofs(dst, dst_index).blend(over));
		}
	}
}

void Image::blend_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect,
		const Vector2i &p_dest) {
	FAIL_COND_MSG(p_src.is_null(), "Cannot blend_rect_mask an image: invalid source Image object.");
	FAIL_COND_MSG(p_mask.is_null(), "Cannot blend_rect_mask an image: invalid mask Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	const int64_t maskdsize = p_mask->data.size();
	FAIL_COND(dsize == 0);
	FAIL_COND(srcdsize == 0);
	FAIL_COND(maskdsize == 0);
	FAIL_COND_MSG(p_src->width != p_mask->width, "Source image width is different from mask width.");
	FAIL_COND_MSG(p_src->height != p_mask->height, "Source image height is different from mask height.");
	FAIL_COND(format != p_src->format);

	GeometryClip clip;
	if (!geometry_clip_rect(p_src_rect, p_dest, p_src->get_size(), get_size(), clip)) {
		return;
	}
	uint8_t *dst = data.ptrw();
	const uint8_t *src = p_src->data.ptr();
	const uint8_t *mask = p_mask->data.ptr();
	for (int64_t j = 0; j < clip.height; j++) {
		for (int64_t i = 0; i < clip.width; i++) {
			const uint32_t src_index = uint32_t((clip.src_y + j) * p_src->width + clip.src_x + i);
			if (p_mask->_get_color_at_ofs(mask, src_index).a == 0.0f) {
				continue;
			}
			const Color over = p_src->_get_color_at_ofs(src, src_index);
			if (over.a == 0.0f) {
				continue;
			}
			const uint32_t dst_index = uint32_t((clip.dst_y + j) * width + clip.dst_x + i);
			_set_color_at_ofs(dst, dst_index, _get_color_at_ofs(dst, dst_index).blend(over));
		}
	}
}
