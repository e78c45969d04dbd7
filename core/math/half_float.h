#pragma once

#include <bit>
#include <cstdint>

// IEEE 754 binary16 ("half") conversions, shared by image data and file reading and writing.
namespace Math {

// Narrows by cutting the mantissa to ten bits, never rounding. Magnitudes below 2^-14 become +0 (no
// subnormal halves are produced), magnitudes of 65536 and above become infinity with their sign,
// and a NaN stays a NaN with all ten mantissa bits set.
constexpr uint16_t float_to_half(float p_value) {
	const uint32_t bits = std::bit_cast<uint32_t>(p_value);
	const uint32_t sign = (bits >> 16) & 0x8000;
	const uint32_t exponent = (bits >> 23) & 0xFF;
	const uint32_t mantissa = bits & 0x7FFFFF;
	if (exponent >= 143) {
		const bool is_nan = exponent == 0xFF && mantissa != 0;
		return uint16_t(sign | 0x7C00 | (is_nan ? 0x3FF : 0));
	}
	if (exponent <= 112) {
		return 0;
	}
	return uint16_t(sign | ((exponent - 112) << 10) | (mantissa >> 13));
}

// Widens exactly: subnormal halves, signed zeros, infinities and NaN payloads included.
constexpr float half_to_float(uint16_t p_half) {
	const uint32_t sign = uint32_t(p_half & 0x8000) << 16;
	uint32_t exponent = (p_half >> 10) & 0x1F;
	uint32_t mantissa = p_half & 0x3FF;
	uint32_t bits = 0;
	if (exponent == 0x1F) {
		bits = sign | 0x7F800000 | (mantissa << 13);
	} else if (exponent != 0) {
		bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
	} else if (mantissa == 0) {
		bits = sign;
	} else {
		// A subnormal half is mantissa * 2^-24: move its leading bit up to the implicit position.
		exponent = 113;
		while ((mantissa & 0x400) == 0) {
			mantissa <<= 1;
			exponent--;
		}
		bits = sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
	}
	return std::bit_cast<float>(bits);
}

} // namespace Math
