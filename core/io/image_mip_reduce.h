#pragma once

// The 2×2 box reduction behind mipmap levels and halving: one loop, `mip_reduce_2x2`, instantiated
// per component type and component count, with one averaging rule per component type and, for
// normal maps, an optional renormalisation of each result texel. Internal to the image sources.

#include "core/io/image_pixel_codec.h"
#include "core/math/color.h"
#include "core/math/half_float.h"
#include "core/math/math_funcs.h"

#include <cstddef>
#include <cstdint>

// Unsigned integers round an exact half up.
inline uint8_t box_average_uint8(uint8_t p_a, uint8_t p_b, uint8_t p_c, uint8_t p_d) {
	return uint8_t((uint32_t(p_a) + p_b + p_c + p_d + 2) >> 2);
}

inline uint16_t box_average_uint16(uint16_t p_a, uint16_t p_b, uint16_t p_c, uint16_t p_d) {
	return uint16_t((uint32_t(p_a) + p_b + p_c + p_d + 2) >> 2);
}

inline float box_average_float(float p_a, float p_b, float p_c, float p_d) {
	return (((p_a + p_b) + p_c) + p_d) * 0.25f;
}

// Widened exactly, averaged in single precision, narrowed by the half rule (cut, not rounded).
inline uint16_t box_average_half(uint16_t p_a, uint16_t p_b, uint16_t p_c, uint16_t p_d) {
	return Math::float_to_half(box_average_float(Math::half_to_float(p_a), Math::half_to_float(p_b),
			Math::half_to_float(p_c), Math::half_to_float(p_d)));
}

// One bit field of four packed units averaged as fractions of its maximum, then scaled back and
// truncated.
inline uint32_t box_average_field(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d, uint32_t p_shift,
		uint32_t p_max) {
	const float max = float(p_max);
	const float average = box_average_float(float((p_a >> p_shift) & p_max) / max,
			float((p_b >> p_shift) & p_max) / max, float((p_c >> p_shift) & p_max) / max,
			float((p_d >> p_shift) & p_max) / max);
	return image_codec::store_normalized(average, double(p_max)) << p_shift;
}

inline uint16_t box_average_rgba4444(uint16_t p_a, uint16_t p_b, uint16_t p_c, uint16_t p_d) {
	return uint16_t(box_average_field(p_a, p_b, p_c, p_d, 0, 15) | box_average_field(p_a, p_b, p_c, p_d, 4, 15) |
			box_average_field(p_a, p_b, p_c, p_d, 8, 15) | box_average_field(p_a, p_b, p_c, p_d, 12, 15));
}

inline uint16_t box_average_rgb565(uint16_t p_a, uint16_t p_b, uint16_t p_c, uint16_t p_d) {
	return uint16_t(box_average_field(p_a, p_b, p_c, p_d, 0, 31) | box_average_field(p_a, p_b, p_c, p_d, 5, 63) |
			box_average_field(p_a, p_b, p_c, p_d, 11, 31));
}

inline uint32_t box_average_rgbe9995(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d) {
	const Color a = Color::from_rgbe9995(p_a);
	const Color b = Color::from_rgbe9995(p_b);
	const Color c = Color::from_rgbe9995(p_c);
	const Color d = Color::from_rgbe9995(p_d);
	return image_codec::encode_rgbe9995(box_average_float(a.r, b.r, c.r, d.r), box_average_float(a.g, b.g, c.g, d.g),
			box_average_float(a.b, b.b, c.b, d.b));
}

// Renormalisation of the first three components of a texel, read as a vector in -1..1. A vector
// that is zero or not finite becomes the zero vector (the middle value of each channel).
inline bool normalize_texel_vector(float &r_x, float &r_y, float &r_z) {
	const float length_squared = (r_x * r_x + r_y * r_y) + r_z * r_z;
	if (!Math::is_finite(r_x) || !Math::is_finite(r_y) || !Math::is_finite(r_z) || length_squared == 0.0f) {
		r_x = r_y = r_z = 0.0f;
		return false;
	}
	const float length = Math::sqrt(length_squared);
	r_x /= length;
	r_y /= length;
	r_z /= length;
	return true;
}

// (n + 1) × 0.5 × max, rounded half away from zero and clamped to 0..max.
inline uint32_t unnormalize_unsigned(float p_component, float p_max) {
	float value = Math::round((p_component + 1.0f) * 0.5f * p_max);
	value = value < 0.0f ? 0.0f : (value > p_max ? p_max : value);
	return Math::float_to_int<uint32_t>(value);
}

template <typename T, uint32_t MAX>
inline void renormalize_texel_unsigned(T *p_texel) {
	constexpr float max = float(MAX);
	float v[3];
	for (int32_t i = 0; i < 3; i++) {
		v[i] = (float(p_texel[i]) / max) * 2.0f - 1.0f;
	}
	normalize_texel_vector(v[0], v[1], v[2]);
	for (int32_t i = 0; i < 3; i++) {
		p_texel[i] = T(unnormalize_unsigned(v[i], max));
	}
}

inline void renormalize_texel_uint8(uint8_t *p_texel) {
	renormalize_texel_unsigned<uint8_t, 255>(p_texel);
}

inline void renormalize_texel_uint16(uint16_t *p_texel) {
	renormalize_texel_unsigned<uint16_t, 65535>(p_texel);
}

inline void renormalize_texel_float(float *p_texel) {
	float v[3];
	for (int32_t i = 0; i < 3; i++) {
		v[i] = p_texel[i] * 2.0f - 1.0f;
	}
	normalize_texel_vector(v[0], v[1], v[2]);
	for (int32_t i = 0; i < 3; i++) {
		p_texel[i] = (v[i] + 1.0f) * 0.5f;
	}
}

inline void renormalize_texel_half(uint16_t *p_texel) {
	float v[3];
	for (int32_t i = 0; i < 3; i++) {
		v[i] = Math::half_to_float(p_texel[i]) * 2.0f - 1.0f;
	}
	normalize_texel_vector(v[0], v[1], v[2]);
	for (int32_t i = 0; i < 3; i++) {
		p_texel[i] = Math::float_to_half((v[i] + 1.0f) * 0.5f);
	}
}

// The plain reduction's "renormaliser": leaves the texel as averaged.
template <typename T>
inline void renormalize_texel_none(T *) {}

// Halves a level of p_width × p_height texels of CHANNELS components (both sides at least 1) into
// max(1, width / 2) × max(1, height / 2) texels. A side of 1 averages each texel with itself; with
// an odd side the last column or row is not read.
template <typename T, uint32_t CHANNELS, T (*AVERAGE)(T, T, T, T),
		void (*RENORMALIZE)(T *) = renormalize_texel_none<T>>
void mip_reduce_2x2(const T *p_src, T *p_dst, uint32_t p_width, uint32_t p_height) {
	const uint32_t dst_width = p_width > 1 ? p_width >> 1 : 1;
	const uint32_t dst_height = p_height > 1 ? p_height >> 1 : 1;
	const size_t right = p_width > 1 ? CHANNELS : 0;
	const size_t down = p_height > 1 ? size_t(p_width) * CHANNELS : 0;
	const size_t src_row_pair = size_t(p_width) * CHANNELS * 2;
	T *dst = p_dst;
	for (uint32_t y = 0; y < dst_height; y++) {
		const T *row = p_src + size_t(y) * src_row_pair;
		for (uint32_t x = 0; x < dst_width; x++) {
			const T *top_left = row + size_t(x) * 2 * CHANNELS;
			const T *top_right = top_left + right;
			const T *bottom_left = top_left + down;
			const T *bottom_right = bottom_left + right;
			for (uint32_t c = 0; c < CHANNELS; c++) {
				dst[c] = AVERAGE(top_left[c], top_right[c], bottom_left[c], bottom_right[c]);
			}
			RENORMALIZE(dst);
			dst += CHANNELS;
		}
	}
}
