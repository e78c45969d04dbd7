#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"

#include <cmath>
#include <cstring>

namespace {

// Pixel 0 of `p_bytes` is already encoded; copies it over `p_pixel_count` pixels, doubling the
// copied run each time so the fill costs a logarithmic number of copies.
void pixels_fill_by_doubling(uint8_t *p_bytes, int64_t p_pixel_count, int64_t p_pixel_size) {
	int64_t filled = 1;
	while (filled * 2 <= p_pixel_count) {
		memcpy(p_bytes + filled * p_pixel_size, p_bytes, size_t(filled * p_pixel_size));
		filled *= 2;
	}
	if (filled < p_pixel_count) {
		memcpy(p_bytes + filled * p_pixel_size, p_bytes, size_t((p_pixel_count - filled) * p_pixel_size));
	}
}

// One entry of the summed-area table of normals.
struct PixelsNormalSum {
	double x = 0.0;
	double y = 0.0;
	double z = 0.0;
};

} // namespace

Color Image::get_pixel(int32_t p_x, int32_t p_y) const {
	FAIL_INDEX_V(p_x, width, Color());
	FAIL_INDEX_V(p_y, height, Color());
	return _get_color_at_ofs(data.ptr(), uint32_t(p_y) * uint32_t(width) + uint32_t(p_x));
}

Color Image::get_pixelv(const Vector2i &p_point) const {
	return get_pixel(p_point.x, p_point.y);
}

void Image::set_pixel(int32_t p_x, int32_t p_y, const Color &p_color) {
	FAIL_INDEX(p_x, width);
	FAIL_INDEX(p_y, height);
	_set_color_at_ofs(data.ptrw(), uint32_t(p_y) * uint32_t(width) + uint32_t(p_x), p_color);
}

void Image::set_pixelv(const Vector2i &p_point, const Color &p_color) {
	set_pixel(p_point.x, p_point.y, p_color);
}

void Image::fill(const Color &p_color) {
	if (data.is_empty()) {
		return;
	}
	FAIL_COND_MSG(is_compressed(), "Cannot fill in compressed image formats.");
	uint8_t *bytes = data.ptrw();
	_set_color_at_ofs(bytes, 0, p_color);
	const int64_t pixel_size = get_format_pixel_size(format);
	pixels_fill_by_doubling(bytes, data.size() / pixel_size, pixel_size);
}

void Image::fill_rect(const Rect2i &p_rect, const Color &p_color) {
	if (data.is_empty()) {
		return;
	}
	FAIL_COND_MSG(is_compressed(), "Cannot fill rect in compressed image formats.");

	int64_t x = p_rect.position.x;
	int64_t y = p_rect.position.y;
	int64_t w = p_rect.size.x;
	int64_t h = p_rect.size.y;
	if (w < 0) {
		x += w;
		w = -w;
	}
	if (h < 0) {
		y += h;
		h = -h;
	}
	if (x + w <= 0 || x >= width || y + h <= 0 || y >= height) {
		return;
	}
	const int64_t x0 = x > 0 ? x : 0;
	const int64_t y0 = y > 0 ? y : 0;
	const int64_t x1 = x + w < width ? x + w : width;
	const int64_t y1 = y + h < height ? y + h : height;
	if (x1 <= x0 || y1 <= y0) {
		return;
	}

	const int64_t pixel_size = get_format_pixel_size(format);
	uint8_t *first = data.ptrw() + (y0 * width + x0) * pixel_size;
	_set_color_at_ofs(first, 0, p_color);
	const int64_t row_pixels = x1 - x0;
	if (row_pixels == width) {
		pixels_fill_by_doubling(first, row_pixels * (y1 - y0), pixel_size);
		return;
	}
	pixels_fill_by_doubling(first, row_pixels, pixel_size);
	const int64_t row_stride = int64_t(width) * pixel_size;
	for (int64_t row = 1; row < y1 - y0; row++) {
		memcpy(first + row * row_stride, first, size_t(row_pixels * pixel_size));
	}
}

void Image::adjust_bcs(float p_brightness, float p_contrast, float p_saturation) {
	FAIL_COND_MSG(is_compressed(), "Cannot adjust_bcs in compressed image formats.");
	if (data.is_empty()) {
		return;
	}
	uint8_t *bytes = data.ptrw();
	const int64_t pixel_count = data.size() / get_format_pixel_size(format);
	for (int64_t i = 0; i < pixel_count; i++) {
		Color c = _get_color_at_ofs(bytes, uint32_t(i));
		c.r = (c.r * p_brightness - 0.5f) * p_contrast + 0.5f;
		c.g = (c.g * p_brightness - 0.5f) * p_contrast + 0.5f;
		c.b = (c.b * p_brightness - 0.5f) * p_contrast + 0.5f;
		const float center = (c.r + c.g + c.b) / 3.0f;
		c.r = (c.r - center) * p_saturation + center;
		c.g = (c.g - center) * p_saturation + center;
		c.b = (c.b - center) * p_saturation + center;
		_set_color_at_ofs(bytes, uint32_t(i), c);
	}
}

void Image::normalize_normals() {
	const bool had_mipmaps = mipmaps;
	clear_mipmaps();
	if (data.is_empty()) {
		return;
	}
	uint8_t *bytes = data.ptrw();
	for (int32_t y = 0; y < height; y++) {
		for (int32_t x = 0; x < width; x++) {
			const uint32_t ofs = uint32_t(y) * uint32_t(width) + uint32_t(x);
			Color c = _get_color_at_ofs(bytes, ofs);
			float v[3] = { float(c.r * 2.0 - 1.0), float(c.g * 2.0 - 1.0), float(c.b * 2.0 - 1.0) };
			const double length_squared = double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2];
			if (std::isfinite(length_squared) && length_squared != 0.0) {
				const double length = std::sqrt(length_squared);
				for (float &component : v) {
					component = float(component / length);
				}
			} else {
				v[0] = v[1] = v[2] = 0.0f;
			}
			c.r = float(v[0] * 0.5 + 0.5);
			c.g = float(v[1] * 0.5 + 0.5);
			c.b = float(v[2] * 0.5 + 0.5);
			_set_color_at_ofs(bytes, ofs, c);
		}
	}
	if (had_mipmaps) {
		generate_mipmaps(true);
	}
}

Error Image::generate_mipmap_roughness(int32_t p_roughness_channel, const Ref<Image> &p_normal_map) {
	FAIL_COND_V_MSG(p_normal_map.is_null() || p_normal_map->is_empty(), ERR_INVALID_PARAMETER,
			"Must provide a valid normal map for roughness mipmaps");
	FAIL_INDEX_V(p_roughness_channel, 5, ERR_INVALID_PARAMETER);
	// Levels 1 and up are rewritten in place, so the image must hold them.
	FAIL_COND_V_MSG(!mipmaps || data.is_empty(), ERR_INVALID_PARAMETER,
			"Roughness mipmaps need an image that holds its mipmaps.");

	Ref<Image> normal_map = p_normal_map->duplicate();
	FAIL_COND_V(normal_map.is_null(), ERR_INVALID_PARAMETER);
	if (normal_map->is_compressed()) {
		normal_map->decompress();
	}
	FAIL_COND_V_MSG(normal_map->is_compressed(), ERR_INVALID_PARAMETER,
			"Cannot decompress the normal map for roughness mipmaps.");

	const int32_t nw = normal_map->get_width();
	const int32_t nh = normal_map->get_height();
	LocalVector<PixelsNormalSum> sums;
	sums.resize(uint32_t(int64_t(nw) * nh));
	const uint8_t *normal_bytes = normal_map->ptr();
	for (int32_t y = 0; y < nh; y++) {
		PixelsNormalSum row_sum;
		for (int32_t x = 0; x < nw; x++) {
			const int64_t index = int64_t(y) * nw + x;
			const Color c = normal_map->_get_color_at_ofs(normal_bytes, uint32_t(index));
			const double nx = c.r * 2.0 - 1.0;
			const double ny = c.g * 2.0 - 1.0;
			const double nz_squared = 1.0 - (nx * nx + ny * ny);
			row_sum.x += nx;
			row_sum.y += ny;
			row_sum.z += std::sqrt(nz_squared > 0.0 ? nz_squared : 0.0);
			PixelsNormalSum &entry = sums[uint32_t(index)];
			entry = row_sum;
			if (y > 0) {
				const PixelsNormalSum &above = sums[uint32_t(index - nw)];
				entry.x += above.x;
				entry.y += above.y;
				entry.z += above.z;
			}
		}
	}
	const auto sum_at = [&](int64_t p_x, int64_t p_y) {
		return p_x < 0 || p_y < 0 ? PixelsNormalSum() : sums[uint32_t(p_y * nw + p_x)];
	};

	uint8_t *bytes = data.ptrw();
	const int32_t levels = get_image_required_mipmaps(width, height, format);
	for (int32_t level = 1; level <= levels; level++) {
		int64_t offset = 0;
		int64_t size = 0;
		int32_t w = 0;
		int32_t h = 0;
		get_mipmap_offset_size_and_dimensions(level, offset, size, w, h);
		uint8_t *level_bytes = bytes + offset;
		for (int32_t x = 0; x < w; x++) {
			const int64_t fx = int64_t(x) * nw / w;
			const int64_t tx_end = (int64_t(x) + 1) * nw / w - 1;
			const int64_t tx = tx_end < nw ? tx_end : nw;
			for (int32_t y = 0; y < h; y++) {
				const int64_t fy = int64_t(y) * nh / h;
				const int64_t ty_end = (int64_t(y) + 1) * nh / h - 1;
				const int64_t ty = ty_end < nh ? ty_end : nh;

				const PixelsNormalSum a = sum_at(tx, ty);
				const PixelsNormalSum b = sum_at(fx - 1, ty);
				const PixelsNormalSum c = sum_at(tx, fy - 1);
				const PixelsNormalSum d = sum_at(fx - 1, fy - 1);
				const double count = double((tx - fx + 1) * (ty - fy + 1));
				const float avg[3] = { float((a.x - b.x - c.x + d.x) / count), float((a.y - b.y - c.y + d.y) / count),
					float((a.z - b.z - c.z + d.z) / count) };
				const float r = std::sqrt(avg[0] * avg[0] + avg[1] * avg[1] + avg[2] * avg[2]);

				const uint32_t ofs = uint32_t(y) * uint32_t(w) + uint32_t(x);
				Color color = _get_color_at_ofs(level_bytes, ofs);
				const float roughness = p_roughness_channel == 4 ? color.get_v() : color.components[p_roughness_channel];
				const float term = r < 1.0f ? 3.0f * 0.25f / ((3.0f * r - r * r * r) / (1.0f - r * r)) : 0.0f;
				const float added = term < 0.16000001f ? term : 0.16000001f;
				const float new_roughness = std::sqrt(added + roughness * roughness);
				if (p_roughness_channel == 4) {
					color.r = color.g = color.b = new_roughness;
				} else {
					color.components[p_roughness_channel] = new_roughness;
				}
				_set_color_at_ofs(level_bytes, ofs, color);
			}
		}
	}
	return OK;
}
