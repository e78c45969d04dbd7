#include "core/io/image.h"

#include "core/io/image_mip_reduce.h"

namespace {

// One level step: source level bytes, destination level bytes, source width and height.
typedef void (*LevelReducer)(const uint8_t *p_src, uint8_t *p_dst, uint32_t p_width, uint32_t p_height);

template <typename T, uint32_t CHANNELS, T (*AVERAGE)(T, T, T, T),
		void (*RENORMALIZE)(T *) = renormalize_texel_none<T>>
void reduce_level(const uint8_t *p_src, uint8_t *p_dst, uint32_t p_width, uint32_t p_height) {
	// Level offsets are multiples of the pixel size and the buffer comes from the heap, so the
	// components are aligned.
	mip_reduce_2x2<T, CHANNELS, AVERAGE, RENORMALIZE>(reinterpret_cast<const T *>(p_src), reinterpret_cast<T *>(p_dst),
			p_width, p_height);
}

template <uint32_t CHANNELS>
LevelReducer pick_uint8(bool p_renormalize) {
	if constexpr (CHANNELS >= 3) {
		if (p_renormalize) {
			return &reduce_level<uint8_t, CHANNELS, box_average_uint8, renormalize_texel_uint8>;
		}
	}
	return &reduce_level<uint8_t, CHANNELS, box_average_uint8>;
}

template <uint32_t CHANNELS>
LevelReducer pick_uint16(bool p_renormalize) {
	if constexpr (CHANNELS >= 3) {
		if (p_renormalize) {
			return &reduce_level<uint16_t, CHANNELS, box_average_uint16, renormalize_texel_uint16>;
		}
	}
	return &reduce_level<uint16_t, CHANNELS, box_average_uint16>;
}

template <uint32_t CHANNELS>
LevelReducer pick_float(bool p_renormalize) {
	if constexpr (CHANNELS >= 3) {
		if (p_renormalize) {
			return &reduce_level<float, CHANNELS, box_average_float, renormalize_texel_float>;
		}
	}
	return &reduce_level<float, CHANNELS, box_average_float>;
}

template <uint32_t CHANNELS>
LevelReducer pick_half(bool p_renormalize) {
	if constexpr (CHANNELS >= 3) {
		if (p_renormalize) {
			return &reduce_level<uint16_t, CHANNELS, box_average_half, renormalize_texel_half>;
		}
	}
	return &reduce_level<uint16_t, CHANNELS, box_average_half>;
}

// The reducer of a format; renormalisation only where the format has three or four channels of a
// kind that allows it. Null for compressed formats.
LevelReducer find_level_reducer(Image::Format p_format, bool p_renormalize) {
	switch (p_format) {
		case Image::FORMAT_L8:
		case Image::FORMAT_R8:
			return pick_uint8<1>(p_renormalize);
		case Image::FORMAT_LA8:
		case Image::FORMAT_RG8:
			return pick_uint8<2>(p_renormalize);
		case Image::FORMAT_RGB8:
			return pick_uint8<3>(p_renormalize);
		case Image::FORMAT_RGBA8:
			return pick_uint8<4>(p_renormalize);
		case Image::FORMAT_RGBA4444:
			return &reduce_level<uint16_t, 1, box_average_rgba4444>;
		case Image::FORMAT_RGB565:
			return &reduce_level<uint16_t, 1, box_average_rgb565>;
		case Image::FORMAT_RF:
			return pick_float<1>(p_renormalize);
		case Image::FORMAT_RGF:
			return pick_float<2>(p_renormalize);
		case Image::FORMAT_RGBF:
			return pick_float<3>(p_renormalize);
		case Image::FORMAT_RGBAF:
			return pick_float<4>(p_renormalize);
		case Image::FORMAT_RH:
			return pick_half<1>(p_renormalize);
		case Image::FORMAT_RGH:
			return pick_half<2>(p_renormalize);
		case Image::FORMAT_RGBH:
			return pick_half<3>(p_renormalize);
		case Image::FORMAT_RGBAH:
			return pick_half<4>(p_renormalize);
		case Image::FORMAT_RGBE9995:
			return &reduce_level<uint32_t, 1, box_average_rgbe9995>;
		case Image::FORMAT_R16:
		case Image::FORMAT_R16I:
			return pick_uint16<1>(p_renormalize);
		case Image::FORMAT_RG16:
		case Image::FORMAT_RG16I:
			return pick_uint16<2>(p_renormalize);
		case Image::FORMAT_RGB16:
		case Image::FORMAT_RGB16I:
			return pick_uint16<3>(p_renormalize);
		case Image::FORMAT_RGBA16:
		case Image::FORMAT_RGBA16I:
			return pick_uint16<4>(p_renormalize);
		default:
			return nullptr;
	}
}

} // namespace

void Image::_generate_levels(uint8_t *p_data, int32_t p_width, int32_t p_height, Format p_format,
		bool p_renormalize) {
	const LevelReducer reducer = find_level_reducer(p_format, p_renormalize);
	if (reducer == nullptr) {
		return;
	}
	const int32_t levels = get_image_required_mipmaps(p_width, p_height, p_format);
	for (int32_t level = 1; level <= levels; level++) {
		int64_t src_offset = 0;
		int64_t dst_offset = 0;
		int64_t size = 0;
		int32_t src_width = 0;
		int32_t src_height = 0;
		int32_t dst_width = 0;
		int32_t dst_height = 0;
		_level_layout(p_width, p_height, p_format, level - 1, src_offset, size, src_width, src_height);
		_level_layout(p_width, p_height, p_format, level, dst_offset, size, dst_width, dst_height);
		reducer(p_data + src_offset, p_data + dst_offset, uint32_t(src_width), uint32_t(src_height));
	}
}

void Image::_reduce_level(const uint8_t *p_src, uint8_t *p_dst, int32_t p_width, int32_t p_height,
		Format p_format) {
	const LevelReducer reducer = find_level_reducer(p_format, false);
	if (reducer != nullptr) {
		reducer(p_src, p_dst, uint32_t(p_width), uint32_t(p_height));
	}
}

Error Image::generate_mipmaps(bool p_renormalize) {
	FAIL_COND_V_MSG(is_compressed(), ERR_UNAVAILABLE, "Cannot generate mipmaps from compressed image formats.");
	FAIL_COND_V_MSG(width == 0 || height == 0, ERR_UNCONFIGURED,
			"Cannot generate mipmaps with width or height equal to 0.");

	// Level 0 stays; the levels after it are all rewritten. Growing exactly avoids the usual slack.
	const int64_t size = get_image_data_size(width, height, format, true);
	Error err = data.reserve_exact(size);
	FAIL_COND_V(err != OK, err);
	err = data.resize_uninitialized(size);
	FAIL_COND_V(err != OK, err);
	_generate_levels(data.ptrw(), width, height, format, p_renormalize);
	mipmaps = true;
	return OK;
}
