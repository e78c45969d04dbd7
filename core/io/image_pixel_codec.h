#pragma once

// The one conversion between stored pixels of the 25 uncompressed image formats and `Color`.
// Internal to the image sources: each format's reader and writer is a template, so bulk loops can be
// specialised per format and single pixels dispatched with one switch.

#include "core/io/image.h"
#include "core/math/color.h"
#include "core/math/half_float.h"
#include "core/math/math_funcs.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace image_codec {

// Multi-byte values are little-endian in every format.
inline uint16_t load_u16(const uint8_t *p_bytes) {
	return uint16_t(p_bytes[0] | (p_bytes[1] << 8));
}
inline void store_u16(uint8_t *p_bytes, uint32_t p_value) {
	p_bytes[0] = uint8_t(p_value);
	p_bytes[1] = uint8_t(p_value >> 8);
}
inline uint32_t load_u32(const uint8_t *p_bytes) {
	return uint32_t(p_bytes[0]) | (uint32_t(p_bytes[1]) << 8) | (uint32_t(p_bytes[2]) << 16) |
			(uint32_t(p_bytes[3]) << 24);
}
inline void store_u32(uint8_t *p_bytes, uint32_t p_value) {
	p_bytes[0] = uint8_t(p_value);
	p_bytes[1] = uint8_t(p_value >> 8);
	p_bytes[2] = uint8_t(p_value >> 16);
	p_bytes[3] = uint8_t(p_value >> 24);
}
inline float load_f32(const uint8_t *p_bytes) {
	return std::bit_cast<float>(load_u32(p_bytes));
}
inline void store_f32(uint8_t *p_bytes, float p_value) {
	store_u32(p_bytes, std::bit_cast<uint32_t>(p_value));
}

// A normalised channel: c × scale in double precision, clamped to 0..scale and truncated, never
// rounded. NaN stores 0.
inline uint32_t store_normalized(float p_channel, double p_scale) {
	double scaled = double(p_channel) * p_scale;
	if (scaled < 0.0) {
		scaled = 0.0;
	}
	if (scaled > p_scale) {
		scaled = p_scale;
	}
	return Math::float_to_int<uint32_t>(scaled);
}

// An integer channel: the value itself, clamped to 0..65535 in single precision and truncated.
inline uint32_t store_integer16(float p_channel) {
	float value = p_channel;
	if (value < 0.0f) {
		value = 0.0f;
	}
	if (value > 65535.0f) {
		value = 65535.0f;
	}
	return Math::float_to_int<uint32_t>(value);
}

// Nine-bit mantissas per channel with one five-bit exponent. The exponent comes from the largest
// channel (at least 2^-16), rounded at its ninth significant bit; adding the power of two E to a
// channel leaves that channel's mantissa in the low bits of the sum.
inline uint32_t encode_rgbe9995(float p_red, float p_green, float p_blue) {
	constexpr float MAX_VALUE = 65408.0f; // 0x1FF × 2^7.
	// A NaN channel counts as 0.
	auto clamp_channel = [](float p_value) {
		return p_value > 0.0f ? (p_value < MAX_VALUE ? p_value : MAX_VALUE) : 0.0f;
	};
	const float red = clamp_channel(p_red);
	const float green = clamp_channel(p_green);
	const float blue = clamp_channel(p_blue);
	float largest = 1.0f / 65536.0f;
	largest = red > largest ? red : largest;
	largest = green > largest ? green : largest;
	largest = blue > largest ? blue : largest;

	const uint32_t scale_bits = (std::bit_cast<uint32_t>(largest) + 0x07804000u) & 0x7F800000u;
	const float scale = std::bit_cast<float>(scale_bits);
	const uint32_t r = std::bit_cast<uint32_t>(red + scale);
	const uint32_t g = std::bit_cast<uint32_t>(green + scale);
	const uint32_t b = std::bit_cast<uint32_t>(blue + scale);
	return ((scale_bits << 4) + 0x10000000u) | (b << 18) | (g << 9) | (r & 0x1FFu);
}

// How the channels of a format are stored.
enum class ChannelKind {
	UNORM8,
	RGBA4444,
	RGB565,
	FLOAT32,
	HALF,
	RGBE9995,
	UNORM16,
	UINT16,
};

struct PixelLayout {
	ChannelKind kind;
	int32_t channels; // Stored channels, for the kinds that store them one by one.
	bool luminance; // One grey value stands for red, green and blue.
};

constexpr PixelLayout pixel_layout(Image::Format p_format) {
	switch (p_format) {
		case Image::FORMAT_L8:
			return { ChannelKind::UNORM8, 1, true };
		case Image::FORMAT_LA8:
			return { ChannelKind::UNORM8, 2, true };
		case Image::FORMAT_R8:
			return { ChannelKind::UNORM8, 1, false };
		case Image::FORMAT_RG8:
			return { ChannelKind::UNORM8, 2, false };
		case Image::FORMAT_RGB8:
			return { ChannelKind::UNORM8, 3, false };
		case Image::FORMAT_RGBA8:
			return { ChannelKind::UNORM8, 4, false };
		case Image::FORMAT_RGBA4444:
			return { ChannelKind::RGBA4444, 1, false };
		case Image::FORMAT_RGB565:
			return { ChannelKind::RGB565, 1, false };
		case Image::FORMAT_RF:
			return { ChannelKind::FLOAT32, 1, false };
		case Image::FORMAT_RGF:
			return { ChannelKind::FLOAT32, 2, false };
		case Image::FORMAT_RGBF:
			return { ChannelKind::FLOAT32, 3, false };
		case Image::FORMAT_RGBAF:
			return { ChannelKind::FLOAT32, 4, false };
		case Image::FORMAT_RH:
			return { ChannelKind::HALF, 1, false };
		case Image::FORMAT_RGH:
			return { ChannelKind::HALF, 2, false };
		case Image::FORMAT_RGBH:
			return { ChannelKind::HALF, 3, false };
		case Image::FORMAT_RGBAH:
			return { ChannelKind::HALF, 4, false };
		case Image::FORMAT_RGBE9995:
			return { ChannelKind::RGBE9995, 1, false };
		case Image::FORMAT_R16:
			return { ChannelKind::UNORM16, 1, false };
		case Image::FORMAT_RG16:
			return { ChannelKind::UNORM16, 2, false };
		case Image::FORMAT_RGB16:
			return { ChannelKind::UNORM16, 3, false };
		case Image::FORMAT_RGBA16:
			return { ChannelKind::UNORM16, 4, false };
		case Image::FORMAT_R16I:
			return { ChannelKind::UINT16, 1, false };
		case Image::FORMAT_RG16I:
			return { ChannelKind::UINT16, 2, false };
		case Image::FORMAT_RGB16I:
			return { ChannelKind::UINT16, 3, false };
		case Image::FORMAT_RGBA16I:
			return { ChannelKind::UINT16, 4, false };
		default:
			return { ChannelKind::UNORM8, 0, false }; // Compressed: no pixel encoding.
	}
}

// Bytes of one pixel of an uncompressed format.
constexpr size_t pixel_bytes(Image::Format p_format) {
	const PixelLayout layout = pixel_layout(p_format);
	switch (layout.kind) {
		case ChannelKind::UNORM8:
			return size_t(layout.channels);
		case ChannelKind::RGBA4444:
		case ChannelKind::RGB565:
			return 2;
		case ChannelKind::FLOAT32:
			return 4 * size_t(layout.channels);
		case ChannelKind::RGBE9995:
			return 4;
		case ChannelKind::HALF:
		case ChannelKind::UNORM16:
		case ChannelKind::UINT16:
			return 2 * size_t(layout.channels);
	}
	return 0;
}

// Reads one pixel. Channels the format lacks read as 0, alpha as 1.
template <Image::Format F>
inline Color decode(const uint8_t *p_pixel) {
	constexpr PixelLayout layout = pixel_layout(F);
	Color color(0.0f, 0.0f, 0.0f, 1.0f);
	if constexpr (layout.kind == ChannelKind::UNORM8 && layout.luminance) {
		const float grey = float(p_pixel[0]) / 255.0f;
		color = Color(grey, grey, grey, layout.channels == 2 ? float(p_pixel[1]) / 255.0f : 1.0f);
	} else if constexpr (layout.kind == ChannelKind::UNORM8) {
		for (int32_t i = 0; i < layout.channels; i++) {
			color[i] = float(p_pixel[i]) / 255.0f;
		}
	} else if constexpr (layout.kind == ChannelKind::RGBA4444) {
		const uint32_t v = load_u16(p_pixel);
		color = Color(float(v >> 12) / 15.0f, float((v >> 8) & 15) / 15.0f, float((v >> 4) & 15) / 15.0f,
				float(v & 15) / 15.0f);
	} else if constexpr (layout.kind == ChannelKind::RGB565) {
		const uint32_t v = load_u16(p_pixel);
		color = Color(float(v >> 11) / 31.0f, float((v >> 5) & 63) / 63.0f, float(v & 31) / 31.0f, 1.0f);
	} else if constexpr (layout.kind == ChannelKind::FLOAT32) {
		for (int32_t i = 0; i < layout.channels; i++) {
			color[i] = load_f32(p_pixel + 4 * i);
		}
	} else if constexpr (layout.kind == ChannelKind::HALF) {
		for (int32_t i = 0; i < layout.channels; i++) {
			color[i] = Math::half_to_float(load_u16(p_pixel + 2 * i));
		}
	} else if constexpr (layout.kind == ChannelKind::RGBE9995) {
		color = Color::from_rgbe9995(load_u32(p_pixel));
	} else if constexpr (layout.kind == ChannelKind::UNORM16) {
		for (int32_t i = 0; i < layout.channels; i++) {
			color[i] = float(load_u16(p_pixel + 2 * i)) / 65535.0f;
		}
	} else {
		for (int32_t i = 0; i < layout.channels; i++) {
			color[i] = float(load_u16(p_pixel + 2 * i));
		}
	}
	return color;
}

// Writes one pixel. Channels the format lacks are dropped; grey formats store the colour's value
// (its largest channel), not a weighted luminance.
template <Image::Format F>
inline void encode(uint8_t *p_pixel, const Color &p_color) {
	constexpr PixelLayout layout = pixel_layout(F);
	if constexpr (layout.kind == ChannelKind::UNORM8 && layout.luminance) {
		p_pixel[0] = uint8_t(store_normalized(p_color.get_v(), 255.0));
		if constexpr (layout.channels == 2) {
			p_pixel[1] = uint8_t(store_normalized(p_color.a, 255.0));
		}
	} else if constexpr (layout.kind == ChannelKind::UNORM8) {
		for (int32_t i = 0; i < layout.channels; i++) {
			p_pixel[i] = uint8_t(store_normalized(p_color[i], 255.0));
		}
	} else if constexpr (layout.kind == ChannelKind::RGBA4444) {
		store_u16(p_pixel, (store_normalized(p_color.r, 15.0) << 12) | (store_normalized(p_color.g, 15.0) << 8) |
						(store_normalized(p_color.b, 15.0) << 4) | store_normalized(p_color.a, 15.0));
	} else if constexpr (layout.kind == ChannelKind::RGB565) {
		store_u16(p_pixel, (store_normalized(p_color.r, 31.0) << 11) | (store_normalized(p_color.g, 63.0) << 5) |
						store_normalized(p_color.b, 31.0));
	} else if constexpr (layout.kind == ChannelKind::FLOAT32) {
		for (int32_t i = 0; i < layout.channels; i++) {
			store_f32(p_pixel + 4 * i, p_color[i]);
		}
	} else if constexpr (layout.kind == ChannelKind::HALF) {
		for (int32_t i = 0; i < layout.channels; i++) {
			store_u16(p_pixel + 2 * i, Math::float_to_half(p_color[i]));
		}
	} else if constexpr (layout.kind == ChannelKind::RGBE9995) {
		store_u32(p_pixel, encode_rgbe9995(p_color.r, p_color.g, p_color.b));
	} else if constexpr (layout.kind == ChannelKind::UNORM16) {
		for (int32_t i = 0; i < layout.channels; i++) {
			store_u16(p_pixel + 2 * i, store_normalized(p_color[i], 65535.0));
		}
	} else {
		for (int32_t i = 0; i < layout.channels; i++) {
			store_u16(p_pixel + 2 * i, store_integer16(p_color[i]));
		}
	}
}

// Calls `p_visit.template operator()<F>()` with the uncompressed format as a template argument;
// false for a compressed or unknown format.
template <typename Visitor>
inline bool visit_uncompressed_format(Image::Format p_format, Visitor &&p_visit) {
#define IMAGE_CODEC_CASE(m_format)                      \
	case Image::m_format:                               \
		p_visit.template operator()<Image::m_format>(); \
		return true;
	switch (p_format) {
		IMAGE_CODEC_CASE(FORMAT_L8)
		IMAGE_CODEC_CASE(FORMAT_LA8)
		IMAGE_CODEC_CASE(FORMAT_R8)
		IMAGE_CODEC_CASE(FORMAT_RG8)
		IMAGE_CODEC_CASE(FORMAT_RGB8)
		IMAGE_CODEC_CASE(FORMAT_RGBA8)
		IMAGE_CODEC_CASE(FORMAT_RGBA4444)
		IMAGE_CODEC_CASE(FORMAT_RGB565)
		IMAGE_CODEC_CASE(FORMAT_RF)
		IMAGE_CODEC_CASE(FORMAT_RGF)
		IMAGE_CODEC_CASE(FORMAT_RGBF)
		IMAGE_CODEC_CASE(FORMAT_RGBAF)
		IMAGE_CODEC_CASE(FORMAT_RH)
		IMAGE_CODEC_CASE(FORMAT_RGH)
		IMAGE_CODEC_CASE(FORMAT_RGBH)
		IMAGE_CODEC_CASE(FORMAT_RGBAH)
		IMAGE_CODEC_CASE(FORMAT_RGBE9995)
		IMAGE_CODEC_CASE(FORMAT_R16)
		IMAGE_CODEC_CASE(FORMAT_RG16)
		IMAGE_CODEC_CASE(FORMAT_RGB16)
		IMAGE_CODEC_CASE(FORMAT_RGBA16)
		IMAGE_CODEC_CASE(FORMAT_R16I)
		IMAGE_CODEC_CASE(FORMAT_RG16I)
		IMAGE_CODEC_CASE(FORMAT_RGB16I)
		IMAGE_CODEC_CASE(FORMAT_RGBA16I)
		default:
			return false;
	}
#undef IMAGE_CODEC_CASE
}

} // namespace image_codec
