#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/math_funcs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Whole-image colour-space changes, alpha treatments, normal-map operations and the channel
// rearrangements of the block codecs.

namespace {

// floor(255 * F(i / 255)) with F the sRGB decoding function.
constexpr uint8_t IMAGE_SRGB_TO_LINEAR[256] = {
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3,
	3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7,
	7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12,
	13, 13, 13, 14, 14, 15, 15, 16, 16, 16, 17, 17, 18, 18, 19, 19,
	20, 20, 21, 22, 22, 23, 23, 24, 24, 25, 26, 26, 27, 27, 28, 29,
	29, 30, 31, 31, 32, 33, 33, 34, 35, 36, 36, 37, 38, 38, 39, 40,
	41, 42, 42, 43, 44, 45, 46, 47, 47, 48, 49, 50, 51, 52, 53, 54,
	55, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 70,
	71, 72, 73, 74, 75, 76, 77, 78, 80, 81, 82, 83, 84, 85, 87, 88,
	89, 90, 92, 93, 94, 95, 97, 98, 99, 101, 102, 103, 105, 106, 107, 109,
	110, 112, 113, 114, 116, 117, 119, 120, 122, 123, 125, 126, 128, 129, 131, 132,
	134, 135, 137, 139, 140, 142, 144, 145, 147, 148, 150, 152, 153, 155, 157, 159,
	160, 162, 164, 166, 167, 169, 171, 173, 175, 176, 178, 180, 182, 184, 186, 188,
	190, 192, 193, 195, 197, 199, 201, 203, 205, 207, 209, 211, 213, 215, 218, 220,
	222, 224, 226, 228, 230, 232, 235, 237, 239, 241, 243, 245, 248, 250, 252, 255,
};

// floor(255 * G(i / 255)) with G the sRGB encoding function.
constexpr uint8_t IMAGE_LINEAR_TO_SRGB[256] = {
	0, 12, 21, 28, 33, 38, 42, 46, 49, 52, 55, 58, 61, 63, 66, 68,
	70, 73, 75, 77, 79, 81, 82, 84, 86, 88, 89, 91, 93, 94, 96, 97,
	99, 100, 102, 103, 104, 106, 107, 109, 110, 111, 112, 114, 115, 116, 117, 118,
	120, 121, 122, 123, 124, 125, 126, 127, 129, 130, 131, 132, 133, 134, 135, 136,
	137, 138, 139, 140, 141, 142, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151,
	151, 152, 153, 154, 155, 156, 157, 157, 158, 159, 160, 161, 161, 162, 163, 164,
	165, 165, 166, 167, 168, 168, 169, 170, 171, 171, 172, 173, 174, 174, 175, 176,
	176, 177, 178, 179, 179, 180, 181, 181, 182, 183, 183, 184, 185, 185, 186, 187,
	187, 188, 189, 189, 190, 191, 191, 192, 193, 193, 194, 194, 195, 196, 196, 197,
	197, 198, 199, 199, 200, 201, 201, 202, 202, 203, 204, 204, 205, 205, 206, 206,
	207, 208, 208, 209, 209, 210, 210, 211, 212, 212, 213, 213, 214, 214, 215, 215,
	216, 217, 217, 218, 218, 219, 219, 220, 220, 221, 221, 222, 222, 223, 223, 224,
	224, 225, 226, 226, 227, 227, 228, 228, 229, 229, 230, 230, 231, 231, 232, 232,
	233, 233, 234, 234, 235, 235, 236, 236, 237, 237, 237, 238, 238, 239, 239, 240,
	240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 245, 246, 246, 247, 247,
	248, 248, 249, 249, 250, 250, 251, 251, 251, 252, 252, 253, 253, 254, 254, 255,
};

void image_colors_apply_table(uint8_t *p_bytes, int64_t p_size, int64_t p_pixel_size, const uint8_t *p_table) {
	for (int64_t i = 0; i + p_pixel_size <= p_size; i += p_pixel_size) {
		p_bytes[i] = p_table[p_bytes[i]];
		p_bytes[i + 1] = p_table[p_bytes[i + 1]];
		p_bytes[i + 2] = p_table[p_bytes[i + 2]];
	}
}

// Linear light to sRGB for one channel of a high-dynamic-range colour.
float image_colors_linear_channel_to_srgb(float p_value) {
	if (p_value < 0.0031308f) {
		return p_value * 12.92f;
	}
	return float(1.055 * double(std::pow(p_value, 0.41666666f)) - 0.055);
}

// 127.5 + 127.5 * c, truncated and held within a byte.
uint8_t image_colors_normal_byte(float p_component) {
	const double value = 127.5 + 127.5 * double(p_component);
	return value <= 0.0 ? 0 : (value >= 255.0 ? 255 : uint8_t(value));
}

} // namespace

void Image::srgb_to_linear() {
	if (data.is_empty()) {
		return;
	}
	FAIL_COND(format != FORMAT_RGB8 && format != FORMAT_RGBA8);
	image_colors_apply_table(data.ptrw(), data.size(), format == FORMAT_RGBA8 ? 4 : 3, IMAGE_SRGB_TO_LINEAR);
}

void Image::linear_to_srgb() {
	if (data.is_empty()) {
		return;
	}
	FAIL_COND(format != FORMAT_RGB8 && format != FORMAT_RGBA8);
	image_colors_apply_table(data.ptrw(), data.size(), format == FORMAT_RGBA8 ? 4 : 3, IMAGE_LINEAR_TO_SRGB);
}

Ref<Image> Image::rgbe_to_srgb() {
	if (data.is_empty()) {
		return Ref<Image>();
	}
	FAIL_COND_V(format != FORMAT_RGBE9995, Ref<Image>());

	Ref<Image> converted;
	converted.instantiate();
	converted->initialize_data(width, height, false, FORMAT_RGB8);
	for (int32_t y = 0; y < height; y++) {
		for (int32_t x = 0; x < width; x++) {
			Color color = get_pixel(x, y);
			color.r = image_colors_linear_channel_to_srgb(color.r);
			color.g = image_colors_linear_channel_to_srgb(color.g);
			color.b = image_colors_linear_channel_to_srgb(color.b);
			converted->set_pixel(x, y, color);
		}
	}
	if (mipmaps) {
		converted->generate_mipmaps();
	}
	return converted;
}

void Image::premultiply_alpha() {
	if (data.is_empty() || format != FORMAT_RGBA8) {
		return;
	}
	uint8_t *bytes = data.ptrw();
	const int64_t count = int64_t(width) * height;
	for (int64_t i = 0; i < count; i++) {
		uint8_t *pixel = bytes + i * 4;
		const uint32_t alpha = pixel[3];
		for (int32_t c = 0; c < 3; c++) {
			pixel[c] = uint8_t((pixel[c] * alpha + 255) >> 8);
		}
	}
}

void Image::fix_alpha_edges() {
	if (data.is_empty() || format != FORMAT_RGBA8) {
		return;
	}
	constexpr int32_t ALPHA_DONOR = 20;
	constexpr int32_t RADIUS = 4;
	// Reads go to the pixels as they were before the pass, never to one fixed earlier in it.
	const Vector<uint8_t> snapshot = data;
	uint8_t *bytes = data.ptrw();
	const uint8_t *before = snapshot.ptr();
	for (int32_t y = 0; y < height; y++) {
		for (int32_t x = 0; x < width; x++) {
			const int64_t index = (int64_t(y) * width + x) * 4;
			if (before[index + 3] >= ALPHA_DONOR) {
				continue;
			}
			int32_t best_distance = 2147483647;
			int64_t donor = -1;
			for (int32_t row = std::max(0, y - RADIUS); row <= std::min(height - 1, y + RADIUS); row++) {
				for (int32_t col = std::max(0, x - RADIUS); col <= std::min(width - 1, x + RADIUS); col++) {
					const int64_t candidate = (int64_t(row) * width + col) * 4;
					if (before[candidate + 3] < ALPHA_DONOR) {
						continue;
					}
					const int32_t distance = (y - row) * (y - row) + (x - col) * (x - col);
					if (distance < best_distance) {
						best_distance = distance;
						donor = candidate;
					}
				}
			}
			if (donor >= 0) {
				memcpy(bytes + index, before + donor, 3);
			}
		}
	}
}

void Image::bump_map_to_normal_map(float p_bump_scale) {
	FAIL_COND(is_compressed());
	clear_mipmaps();
	convert(FORMAT_RF);

	Vector<uint8_t> result;
	const int64_t pixel_count = int64_t(width) * height;
	if (!data.is_empty()) {
		FAIL_COND(result.resize(pixel_count * 4) != OK);
	}
	const uint8_t *rp = data.is_empty() ? nullptr : data.ptr();
	FAIL_NULL(rp);

	const auto height_at = [rp, this](int32_t p_x, int32_t p_y) {
		float value = 0.0f;
		memcpy(&value, rp + (int64_t(p_y) * width + p_x) * 4, sizeof(float));
		return value;
	};
	uint8_t *out = result.ptrw();
	for (int32_t ty = 0; ty < height; ty++) {
		const int32_t py = ty + 1 < height ? ty + 1 : 0;
		for (int32_t tx = 0; tx < width; tx++) {
			const int32_t px = tx + 1 < width ? tx + 1 : 0;
			const float here = height_at(tx, ty);
			const float a = (height_at(px, ty) - here) * p_bump_scale;
			const float u = (here - height_at(tx, py)) * p_bump_scale;
			float n[3] = { -a, -u, 1.0f };
			uint8_t *pixel = out + (int64_t(ty) * width + tx) * 4;
			const float length_squared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
			if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2]) || length_squared == 0.0f) {
				pixel[0] = pixel[1] = pixel[2] = 127;
				pixel[3] = 255;
				continue;
			}
			const float length = std::sqrt(length_squared);
			for (int32_t c = 0; c < 3; c++) {
				pixel[c] = image_colors_normal_byte(n[c] / length);
			}
			pixel[3] = 255;
		}
	}
	format = FORMAT_RGBA8;
	data = result;
}

void Image::normal_map_to_xy() {
	convert(FORMAT_RGBA8);
	if (format != FORMAT_RGBA8) {
		return; // The conversion refused a compressed image.
	}
	if (!data.is_empty()) {
		uint8_t *bytes = data.ptrw();
		for (int64_t i = 0; i + 4 <= data.size(); i += 4) {
			const uint8_t red = bytes[i];
			const uint8_t green = bytes[i + 1];
			bytes[i] = green;
			bytes[i + 2] = green;
			bytes[i + 3] = red;
		}
	}
	convert(FORMAT_LA8);
}

void Image::convert_rg_to_ra_rgba8() {
	FAIL_COND(format != FORMAT_RGBA8);
	FAIL_COND(data.is_empty());
	uint8_t *bytes = data.ptrw();
	for (int64_t i = 0; i + 4 <= data.size(); i += 4) {
		bytes[i + 3] = bytes[i + 1];
		bytes[i + 1] = 0;
		bytes[i + 2] = 0;
	}
}

void Image::convert_ra_rgba8_to_rg() {
	FAIL_COND(format != FORMAT_RGBA8);
	FAIL_COND(data.is_empty());
	uint8_t *bytes = data.ptrw();
	for (int64_t i = 0; i + 4 <= data.size(); i += 4) {
		bytes[i + 1] = bytes[i + 3];
		bytes[i + 2] = 0;
		bytes[i + 3] = 255;
	}
}

void Image::convert_rgba8_to_bgra8() {
	FAIL_COND(format != FORMAT_RGBA8);
	FAIL_COND(data.is_empty());
	uint8_t *bytes = data.ptrw();
	for (int64_t i = 0; i + 4 <= data.size(); i += 4) {
		std::swap(bytes[i], bytes[i + 2]);
	}
}

void Image::zero_all_pixels() {
	if (data.is_empty()) {
		return;
	}
	memset(data.ptrw(), 0, size_t(data.size()));
}
