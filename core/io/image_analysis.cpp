#include "core/io/image.h"

#include "core/config/project_settings.h"
#include "core/io/image_pixel_codec.h"
#include "core/math/color.h"
#include "core/string/ustring.h"

#include <cstring>

Image::ImageDecompressFunc Image::_image_decompress_bc_func = nullptr;
Image::ImageDecompressFunc Image::_image_decompress_bptc_func = nullptr;
Image::ImageDecompressFunc Image::_image_decompress_etc1_func = nullptr;
Image::ImageDecompressFunc Image::_image_decompress_etc2_func = nullptr;
Image::ImageDecompressFunc Image::_image_decompress_astc_func = nullptr;

Image::ImageCompressChannelsFunc Image::_image_compress_bc_func = nullptr;
Image::ImageCompressFunc Image::_image_compress_etc1_func = nullptr;
Image::ImageCompressChannelsFunc Image::_image_compress_etc2_func = nullptr;
Image::ImageCompressExtraFunc Image::_image_compress_bptc_func = nullptr;
Image::ImageCompressASTCFunc Image::_image_compress_astc_func = nullptr;
Image::ImageCompressDeviceFunc Image::_image_compress_bc_rd_func = nullptr;
Image::ImageCompressDeviceFunc Image::_image_compress_bptc_rd_func = nullptr;

namespace {

bool analysis_compress_with_gpu() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const char *name = "rendering/textures/vram_compression/compress_with_gpu";
	return settings != nullptr && settings->has_setting(name) && bool(settings->get_setting_with_override(name));
}

// The component masks by format: R 1, G 2, B 4, A 8; luminance counts as RGB.
constexpr uint8_t ANALYSIS_COMPONENT_MASKS[Image::FORMAT_MAX] = {
	7, 15, 1, 3, 7, 15, 15, 7, // L8 … RGB565
	1, 3, 7, 15, // RF … RGBAF
	1, 3, 7, 15, // RH … RGBAH
	7, // RGBE9995
	7, 15, 15, 1, 3, // DXT1, DXT3, DXT5, RGTC_R, RGTC_RG
	15, 7, 7, // BPTC_RGBA, BPTC_RGBF, BPTC_RGBFU
	7, 1, 1, 3, 3, 7, 15, 15, 3, // ETC … ETC2_RA_AS_RG
	3, // DXT5_RA_AS_RG
	15, 15, 15, 15, // ASTC
	1, 3, 7, 15, // R16 … RGBA16
	1, 3, 7, 15, // R16I … RGBA16I
};

bool analysis_has_alpha_format(Image::Format p_format) {
	switch (p_format) {
		case Image::FORMAT_RGBA8:
		case Image::FORMAT_RGBA4444:
		case Image::FORMAT_RGBAF:
		case Image::FORMAT_RGBAH:
		case Image::FORMAT_RGBA16:
		case Image::FORMAT_RGBA16I:
			return true;
		default:
			return false;
	}
}

// Whether every alpha value of `p_count` pixels is zero once masked.
template <typename T>
bool analysis_all_alpha_zero(const uint8_t *p_bytes, int64_t p_count, int64_t p_pixel_size, int64_t p_alpha_offset,
		T p_mask) {
	for (int64_t i = 0; i < p_count; i++) {
		T value;
		memcpy(&value, p_bytes + i * p_pixel_size + p_alpha_offset, sizeof(T));
		if ((value & p_mask) != 0) {
			return false;
		}
	}
	return true;
}

// Whether any of `p_count` words, read as unsigned, lies above `p_limit`.
template <typename T>
bool analysis_any_word_above(const uint8_t *p_bytes, int64_t p_count, T p_limit) {
	for (int64_t i = 0; i < p_count; i++) {
		T value;
		memcpy(&value, p_bytes + i * int64_t(sizeof(T)), sizeof(T));
		if (value > p_limit) {
			return true;
		}
	}
	return false;
}

} // namespace

Error Image::compress(CompressMode p_mode, CompressSource p_source, ASTCFormat p_astc_format) {
	FAIL_INDEX_V_MSG(p_mode, COMPRESS_MAX, ERR_INVALID_PARAMETER, "Invalid compress mode.");
	FAIL_INDEX_V_MSG(p_source, COMPRESS_SOURCE_MAX, ERR_INVALID_PARAMETER, "Invalid compress source.");
	return _compress_from_channels(p_mode, detect_used_channels(p_source), p_astc_format, 0);
}

Error Image::compress_from_channels(CompressMode p_mode, UsedChannels p_channels, ASTCFormat p_astc_format) {
	// A mode past the end would otherwise do nothing and claim success.
	FAIL_INDEX_V_MSG(p_mode, COMPRESS_MAX, ERR_INVALID_PARAMETER, "Invalid compress mode.");
	return _compress_from_channels(p_mode, p_channels, p_astc_format, 0);
}

Error Image::_compress_from_channels(CompressMode p_mode, UsedChannels p_channels, ASTCFormat p_astc_format,
		int32_t p_extra) {
	FAIL_COND_V(data.is_empty(), ERR_INVALID_DATA);
	if (analysis_compress_with_gpu()) {
		if (p_mode == COMPRESS_S3TC && _image_compress_bc_rd_func != nullptr &&
				_image_compress_bc_rd_func(this, p_channels, p_extra) == OK) {
			return OK;
		}
		if (p_mode == COMPRESS_BPTC && format >= FORMAT_RF && format <= FORMAT_RGBE9995 &&
				_image_compress_bptc_rd_func != nullptr && _image_compress_bptc_rd_func(this, p_channels, p_extra) == OK) {
			return OK;
		}
	}
	switch (p_mode) {
		case COMPRESS_S3TC:
			FAIL_NULL_V(_image_compress_bc_func, ERR_UNAVAILABLE);
			_image_compress_bc_func(this, p_channels);
			break;
		case COMPRESS_ETC:
			FAIL_NULL_V(_image_compress_etc1_func, ERR_UNAVAILABLE);
			_image_compress_etc1_func(this);
			break;
		case COMPRESS_ETC2:
			FAIL_NULL_V(_image_compress_etc2_func, ERR_UNAVAILABLE);
			_image_compress_etc2_func(this, p_channels);
			break;
		case COMPRESS_BPTC:
			FAIL_NULL_V(_image_compress_bptc_func, ERR_UNAVAILABLE);
			_image_compress_bptc_func(this, p_channels, p_extra);
			break;
		case COMPRESS_ASTC:
			FAIL_NULL_V(_image_compress_astc_func, ERR_UNAVAILABLE);
			_image_compress_astc_func(this, p_astc_format);
			break;
		default:
			FAIL_FUNC_V(ERR_INVALID_PARAMETER);
	}
	return OK;
}

Error Image::decompress() {
	ImageDecompressFunc decoder = nullptr;
	if (format >= FORMAT_DXT1 && format <= FORMAT_RGTC_RG) {
		decoder = _image_decompress_bc_func;
	} else if (format >= FORMAT_BPTC_RGBA && format <= FORMAT_BPTC_RGBFU) {
		decoder = _image_decompress_bptc_func;
	} else if (format == FORMAT_ETC) {
		decoder = _image_decompress_etc1_func;
	} else if (format >= FORMAT_ETC2_R11 && format <= FORMAT_ETC2_RA_AS_RG) {
		decoder = _image_decompress_etc2_func;
	} else if (format == FORMAT_DXT5_RA_AS_RG) {
		decoder = _image_decompress_bc_func;
	} else if (format >= FORMAT_ASTC_4x4 && format <= FORMAT_ASTC_8x8_HDR) {
		decoder = _image_decompress_astc_func;
	}
	if (decoder == nullptr) {
		return ERR_UNAVAILABLE;
	}
	decoder(this);
	return OK;
}

bool Image::can_decompress(const String &p_format_tag) {
	if (p_format_tag == "astc") {
		return _image_decompress_astc_func != nullptr;
	}
	if (p_format_tag == "bptc") {
		return _image_decompress_bptc_func != nullptr;
	}
	if (p_format_tag == "etc2") {
		return _image_decompress_etc2_func != nullptr;
	}
	if (p_format_tag == "s3tc") {
		return _image_decompress_bc_func != nullptr;
	}
	return false;
}

Image::UsedChannels Image::detect_used_channels(CompressSource p_source) const {
	FAIL_COND_V(data.is_empty(), USED_CHANNELS_RGBA);
	FAIL_COND_V(is_compressed(), USED_CHANNELS_RGBA);
	if (p_source == COMPRESS_SOURCE_NORMAL) {
		return USED_CHANNELS_RG;
	}
	switch (format) {
		case FORMAT_R8:
		case FORMAT_RF:
		case FORMAT_RH:
		case FORMAT_R16:
		case FORMAT_R16I:
			return USED_CHANNELS_R;
		case FORMAT_L8:
			return USED_CHANNELS_L;
		default:
			break;
	}
	if (int64_t(width) * height == 0) {
		return USED_CHANNELS_L;
	}

	bool r = false;
	bool g = false;
	bool b = false;
	bool alpha = false;
	bool not_grey = false;
	const bool alpha_possible = analysis_has_alpha_format(format);
	const uint32_t pixel_count = uint32_t(width) * uint32_t(height);
	for (uint32_t i = 0; i < pixel_count; i++) {
		const Color c = _get_color_at_ofs(data.ptr(), i);
		r = r || double(c.r) > 0.001;
		g = g || double(c.g) > 0.001;
		b = b || double(c.b) > 0.001;
		alpha = alpha || double(c.a) < 0.999;
		not_grey = not_grey || !(c.r == c.b && c.r == c.g && c.b == c.g);
		if (r && g && b && not_grey && (alpha || !alpha_possible)) {
			break;
		}
	}

	if (!not_grey) {
		return alpha ? USED_CHANNELS_LA : USED_CHANNELS_L;
	}
	if (alpha) {
		return USED_CHANNELS_RGBA;
	}
	if (b || p_source == COMPRESS_SOURCE_SRGB) {
		return USED_CHANNELS_RGB;
	}
	return g ? USED_CHANNELS_RG : USED_CHANNELS_R;
}

Image::AlphaMode Image::detect_alpha() const {
	if (data.is_empty()) {
		return ALPHA_NONE;
	}
	if (format == FORMAT_DXT3 || format == FORMAT_DXT5) {
		return ALPHA_BLEND;
	}
	if (format != FORMAT_LA8 && format != FORMAT_RGBA8) {
		return ALPHA_NONE;
	}
	const int64_t pixel_size = get_format_pixel_size(format);
	const int64_t count = get_image_data_size(width, height, format, false) / pixel_size;
	const uint8_t *alpha = data.ptr() + pixel_size - 1;
	bool bit = false;
	for (int64_t i = 0; i < count; i++) {
		const uint8_t value = alpha[i * pixel_size];
		if (value >= 2 && value <= 253) {
			return ALPHA_BLEND;
		}
		bit = bit || value <= 1;
	}
	return bit ? ALPHA_BIT : ALPHA_NONE;
}

bool Image::is_invisible() const {
	const int64_t size = get_image_data_size(width, height, format, false);
	if (size == 0 || data.is_empty()) {
		return true;
	}
	const int64_t pixel_size = get_format_pixel_size(format);
	const int64_t count = size / pixel_size;
	const uint8_t *bytes = data.ptr();
	switch (format) {
		case FORMAT_LA8:
			return analysis_all_alpha_zero<uint8_t>(bytes, count, 2, 1, 0xFF);
		case FORMAT_RGBA8:
			return analysis_all_alpha_zero<uint8_t>(bytes, count, 4, 3, 0xFF);
		case FORMAT_RGBA4444:
			return analysis_all_alpha_zero<uint16_t>(bytes, count, 2, 0, 0x000F);
		case FORMAT_RGBAF:
			return analysis_all_alpha_zero<uint32_t>(bytes, count, 16, 12, 0x7FFFFFFFu);
		case FORMAT_RGBAH:
			return analysis_all_alpha_zero<uint16_t>(bytes, count, 8, 6, 0x7FFF);
		case FORMAT_RGBA16:
		case FORMAT_RGBA16I:
			return analysis_all_alpha_zero<uint16_t>(bytes, count, 8, 6, 0xFFFF);
		default:
			return false;
	}
}

bool Image::detect_signed(bool p_include_mipmaps) const {
	FAIL_COND_V(is_compressed(), false);
	const bool is_float = format >= FORMAT_RF && format <= FORMAT_RGBAF;
	const bool is_half = format >= FORMAT_RH && format <= FORMAT_RGBAH;
	if ((!is_float && !is_half) || data.is_empty()) {
		return false;
	}
	const int64_t word_size = is_float ? 4 : 2;
	const int64_t channels = is_float ? format - 7 : format - 11;
	const int64_t count = p_include_mipmaps ? data.size() / word_size : channels * width * height;
	return is_float ? analysis_any_word_above<uint32_t>(data.ptr(), count, 0x80000000u)
					: analysis_any_word_above<uint16_t>(data.ptr(), count, 0x8000);
}

uint32_t Image::get_format_component_mask(Format p_format) {
	if (uint32_t(p_format) >= uint32_t(FORMAT_MAX)) {
		FAIL_FUNC_V_MSG(15, "Unhandled format.");
	}
	return ANALYSIS_COMPONENT_MASKS[p_format];
}

void Image::convert_to_used_channels() {
	convert(Format(detect_used_channels(COMPRESS_SOURCE_GENERIC)));
}
