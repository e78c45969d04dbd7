#include "core/io/image.h"

#include "core/io/image_pixel_codec.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

#include <bit>
#include <cstring>

// Channel copies move 16- and 32-bit values with memcpy: the stored bytes are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// Converts a run of pixels of one level; source and target never overlap.
typedef void (*RunConverter)(const uint8_t *p_src, uint8_t *p_dst, size_t p_pixels);

// The 8-bit family: each source pixel is widened to R, G, B, A and narrowed to the target, grey
// targets taking a weighted luminance (weights summing to 65536, so grey stays grey exactly).
template <Image::Format S>
inline void widen_8bit(const uint8_t *p_pixel, uint32_t &r_r, uint32_t &r_g, uint32_t &r_b, uint32_t &r_a) {
	if constexpr (S == Image::FORMAT_L8 || S == Image::FORMAT_LA8) {
		r_r = r_g = r_b = p_pixel[0];
		r_a = S == Image::FORMAT_LA8 ? p_pixel[1] : 255;
	} else {
		r_r = p_pixel[0];
		r_g = S == Image::FORMAT_R8 ? 0 : p_pixel[1];
		r_b = S == Image::FORMAT_RGB8 || S == Image::FORMAT_RGBA8 ? p_pixel[2] : 0;
		r_a = S == Image::FORMAT_RGBA8 ? p_pixel[3] : 255;
	}
}

template <Image::Format D>
inline void narrow_8bit(uint8_t *p_pixel, uint32_t p_r, uint32_t p_g, uint32_t p_b, uint32_t p_a) {
	if constexpr (D == Image::FORMAT_L8 || D == Image::FORMAT_LA8) {
		p_pixel[0] = uint8_t((13938 * p_r + 46869 * p_g + 4729 * p_b + 32768) >> 16);
		if constexpr (D == Image::FORMAT_LA8) {
			p_pixel[1] = uint8_t(p_a);
		}
	} else {
		p_pixel[0] = uint8_t(p_r);
		if constexpr (D != Image::FORMAT_R8) {
			p_pixel[1] = uint8_t(p_g);
		}
		if constexpr (D == Image::FORMAT_RGB8 || D == Image::FORMAT_RGBA8) {
			p_pixel[2] = uint8_t(p_b);
		}
		if constexpr (D == Image::FORMAT_RGBA8) {
			p_pixel[3] = uint8_t(p_a);
		}
	}
}

template <Image::Format S, Image::Format D>
void convert_8bit_run(const uint8_t *p_src, uint8_t *p_dst, size_t p_pixels) {
	constexpr size_t SRC_BYTES = image_codec::pixel_bytes(S);
	constexpr size_t DST_BYTES = image_codec::pixel_bytes(D);
	for (size_t i = 0; i < p_pixels; i++) {
		uint32_t r, g, b, a;
		widen_8bit<S>(p_src + i * SRC_BYTES, r, g, b, a);
		narrow_8bit<D>(p_dst + i * DST_BYTES, r, g, b, a);
	}
}

#define IMAGE_CONVERT_8BIT_ROW(m_src)                                                                           \
	{ &convert_8bit_run<Image::Format(m_src), Image::FORMAT_L8>,                                                \
		&convert_8bit_run<Image::Format(m_src), Image::FORMAT_LA8>,                                             \
		&convert_8bit_run<Image::Format(m_src), Image::FORMAT_R8>,                                              \
		&convert_8bit_run<Image::Format(m_src), Image::FORMAT_RG8>,                                             \
		&convert_8bit_run<Image::Format(m_src), Image::FORMAT_RGB8>,                                            \
		&convert_8bit_run<Image::Format(m_src), Image::FORMAT_RGBA8> }

// Indexed by the format values, which run from FORMAT_L8 (0) to FORMAT_RGBA8 (5).
constexpr RunConverter CONVERT_8BIT[6][6] = {
	IMAGE_CONVERT_8BIT_ROW(0),
	IMAGE_CONVERT_8BIT_ROW(1),
	IMAGE_CONVERT_8BIT_ROW(2),
	IMAGE_CONVERT_8BIT_ROW(3),
	IMAGE_CONVERT_8BIT_ROW(4),
	IMAGE_CONVERT_8BIT_ROW(5),
};
#undef IMAGE_CONVERT_8BIT_ROW

// The families whose channels are copied bit for bit; missing green and blue get ZERO, a missing
// alpha ONE. Half floats move as raw patterns.
struct FloatFamily {
	using T = float;
	static constexpr T ZERO = 0.0f;
	static constexpr T ONE = 1.0f;
};
struct HalfFamily {
	using T = uint16_t;
	static constexpr T ZERO = 0x0000;
	static constexpr T ONE = 0x3C00;
};
struct Unorm16Family {
	using T = uint16_t;
	static constexpr T ZERO = 0;
	static constexpr T ONE = 65535;
};
struct Uint16Family {
	using T = uint16_t;
	static constexpr T ZERO = 0;
	static constexpr T ONE = 1;
};

template <class Family, int32_t SRC_CHANNELS, int32_t DST_CHANNELS>
void copy_channels_run(const uint8_t *p_src, uint8_t *p_dst, size_t p_pixels) {
	using T = typename Family::T;
	constexpr size_t SRC_BYTES = sizeof(T) * SRC_CHANNELS;
	constexpr size_t DST_BYTES = sizeof(T) * DST_CHANNELS;
	T pixel[4] = { Family::ZERO, Family::ZERO, Family::ZERO, Family::ONE };
	for (size_t i = 0; i < p_pixels; i++) {
		memcpy(pixel, p_src + i * SRC_BYTES, SRC_BYTES);
		memcpy(p_dst + i * DST_BYTES, pixel, DST_BYTES);
	}
}

#define IMAGE_COPY_CHANNELS_ROW(m_src)                                                                          \
	{ &copy_channels_run<Family, m_src, 1>, &copy_channels_run<Family, m_src, 2>,                               \
		&copy_channels_run<Family, m_src, 3>, &copy_channels_run<Family, m_src, 4> }

template <class Family>
RunConverter pick_channel_copy(int32_t p_src_channels, int32_t p_dst_channels) {
	static constexpr RunConverter TABLE[4][4] = {
		IMAGE_COPY_CHANNELS_ROW(1),
		IMAGE_COPY_CHANNELS_ROW(2),
		IMAGE_COPY_CHANNELS_ROW(3),
		IMAGE_COPY_CHANNELS_ROW(4),
	};
	return TABLE[p_src_channels - 1][p_dst_channels - 1];
}
#undef IMAGE_COPY_CHANNELS_ROW

enum class Family {
	NONE,
	UNORM8,
	FLOAT32,
	HALF,
	UNORM16,
	UINT16,
};

// The direct-conversion family of a format and its channel count (1 to 4).
Family family_of(Image::Format p_format, int32_t &r_channels) {
	if (p_format >= Image::FORMAT_L8 && p_format <= Image::FORMAT_RGBA8) {
		r_channels = 0; // Not used: the 8-bit table is indexed by format.
		return Family::UNORM8;
	}
	struct Range {
		Image::Format first;
		Family family;
	};
	static constexpr Range RANGES[] = {
		{ Image::FORMAT_RF, Family::FLOAT32 },
		{ Image::FORMAT_RH, Family::HALF },
		{ Image::FORMAT_R16, Family::UNORM16 },
		{ Image::FORMAT_R16I, Family::UINT16 },
	};
	for (const Range &range : RANGES) {
		if (p_format >= range.first && p_format < range.first + 4) {
			r_channels = p_format - range.first + 1;
			return range.family;
		}
	}
	return Family::NONE;
}

// The fast path between two formats of one family, or null when the pair takes the colour path.
RunConverter find_direct_converter(Image::Format p_src, Image::Format p_dst) {
	int32_t src_channels = 0;
	int32_t dst_channels = 0;
	const Family family = family_of(p_src, src_channels);
	if (family == Family::NONE || family != family_of(p_dst, dst_channels)) {
		return nullptr;
	}
	switch (family) {
		case Family::UNORM8:
			return CONVERT_8BIT[p_src][p_dst];
		case Family::FLOAT32:
			return pick_channel_copy<FloatFamily>(src_channels, dst_channels);
		case Family::HALF:
			return pick_channel_copy<HalfFamily>(src_channels, dst_channels);
		case Family::UNORM16:
			return pick_channel_copy<Unorm16Family>(src_channels, dst_channels);
		case Family::UINT16:
			return pick_channel_copy<Uint16Family>(src_channels, dst_channels);
		case Family::NONE:
			break;
	}
	return nullptr;
}

// The colour path: pixels are read into colours and written back in chunks, with one reader and
// one writer loop per format instead of a format switch per pixel.
typedef void (*ColorReader)(const uint8_t *p_src, Color *p_dst, size_t p_pixels);
typedef void (*ColorWriter)(const Color *p_src, uint8_t *p_dst, size_t p_pixels);

template <Image::Format F>
void read_colors(const uint8_t *p_src, Color *p_dst, size_t p_pixels) {
	for (size_t i = 0; i < p_pixels; i++) {
		p_dst[i] = image_codec::decode<F>(p_src + i * image_codec::pixel_bytes(F));
	}
}

template <Image::Format F>
void write_colors(const Color *p_src, uint8_t *p_dst, size_t p_pixels) {
	for (size_t i = 0; i < p_pixels; i++) {
		image_codec::encode<F>(p_dst + i * image_codec::pixel_bytes(F), p_src[i]);
	}
}

void convert_through_colors(const uint8_t *p_src, Image::Format p_src_format, uint8_t *p_dst,
		Image::Format p_dst_format, size_t p_pixels) {
	ColorReader reader = nullptr;
	ColorWriter writer = nullptr;
	image_codec::visit_uncompressed_format(p_src_format, [&]<Image::Format F>() { reader = &read_colors<F>; });
	image_codec::visit_uncompressed_format(p_dst_format, [&]<Image::Format F>() { writer = &write_colors<F>; });
	const size_t src_bytes = image_codec::pixel_bytes(p_src_format);
	const size_t dst_bytes = image_codec::pixel_bytes(p_dst_format);
	constexpr size_t CHUNK = 256;
	Color colors[CHUNK];
	for (size_t done = 0; done < p_pixels; done += CHUNK) {
		const size_t count = p_pixels - done < CHUNK ? p_pixels - done : CHUNK;
		reader(p_src + done * src_bytes, colors, count);
		writer(colors, p_dst + done * dst_bytes, count);
	}
}

} // namespace

Error Image::_convert_levels(const Vector<uint8_t> &p_src, Format p_src_format, int32_t p_width, int32_t p_height,
		bool p_mipmaps, Format p_dst_format, Vector<uint8_t> &r_dst) {
	Vector<uint8_t> converted;
	// Every byte of every level is written below.
	const Error err = converted.resize_uninitialized(get_image_data_size(p_width, p_height, p_dst_format, p_mipmaps));
	FAIL_COND_V(err != OK, err);

	const uint8_t *src = p_src.ptr();
	uint8_t *dst = converted.ptrw();
	const RunConverter direct = find_direct_converter(p_src_format, p_dst_format);
	const int32_t levels = p_mipmaps ? get_image_required_mipmaps(p_width, p_height, p_src_format) : 0;
	for (int32_t level = 0; level <= levels; level++) {
		int64_t src_offset = 0;
		int64_t dst_offset = 0;
		int64_t size = 0;
		int32_t level_width = 0;
		int32_t level_height = 0;
		_level_layout(p_width, p_height, p_src_format, level, src_offset, size, level_width, level_height);
		_level_layout(p_width, p_height, p_dst_format, level, dst_offset, size, level_width, level_height);
		const size_t pixels = size_t(level_width) * size_t(level_height);
		if (direct != nullptr) {
			direct(src + src_offset, dst + dst_offset, pixels);
		} else {
			convert_through_colors(src + src_offset, p_src_format, dst + dst_offset, p_dst_format, pixels);
		}
	}
	r_dst = converted;
	return OK;
}

void Image::convert(Format p_new_format) {
	FAIL_INDEX_MSG(p_new_format, FORMAT_MAX,
			vformat("The Image format specified (%d) is out of range. See Image's Format enum.",
					int32_t(p_new_format)));
	FAIL_COND_MSG(Image::is_format_compressed(format) || Image::is_format_compressed(p_new_format),
			"Cannot convert to (or from) compressed formats. Use compress() and decompress() instead.");
	if (data.is_empty() || p_new_format == format) {
		return;
	}

	Vector<uint8_t> converted;
	if (_convert_levels(data, format, width, height, mipmaps, p_new_format, converted) != OK) {
		return;
	}
	data = converted;
	format = p_new_format;
}
