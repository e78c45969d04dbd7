#include "core/io/image.h"

#include "core/io/image_loader.h"
#include "core/io/resource_uid.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

#include <cstdint>

// Files and encoded bytes reach images only through the loader registry and the hooks the format
// drivers and modules install at start-up.

Image::ImageMemLoadFunc Image::_tga_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_bmp_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_ktx_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_dds_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_exr_mem_loader_func = nullptr;
Image::ScalableImageMemLoadFunc Image::_svg_scalable_mem_loader_func = nullptr;

Image::SavePNGFunc Image::save_png_func = nullptr;
Image::SavePNGBufferFunc Image::save_png_buffer_func = nullptr;
Image::SaveJPGFunc Image::save_jpg_func = nullptr;
Image::SaveJPGBufferFunc Image::save_jpg_buffer_func = nullptr;
Image::SaveWebPFunc Image::save_webp_func = nullptr;
Image::SaveWebPBufferFunc Image::save_webp_buffer_func = nullptr;
Image::SaveDDSFunc Image::save_dds_func = nullptr;
Image::SaveDDSBufferFunc Image::save_dds_buffer_func = nullptr;
Image::SaveEXRFunc Image::save_exr_func = nullptr;
Image::SaveEXRBufferFunc Image::save_exr_buffer_func = nullptr;

namespace {

// The decoders take the byte count as a signed 32-bit number.
constexpr int64_t IMAGE_LOAD_MAX_BUFFER = INT32_MAX;

// "The <name> module isn't enabled." with the hint naming the build option that brings it in.
String image_load_module_missing(const char *p_name, const char *p_option) {
	return vformat("The %s module isn't enabled. Recompile the Orvel editor or export template binary with the "
				   "`%s` build option.",
			p_name, p_option);
}

} // namespace

Ref<Image> Image::load_from_file(const String &p_path) {
	const String path = ResourceUID::ensure_path(p_path);
	Ref<Image> image;
	image.instantiate();
	const Error err = ImageLoader::load_image(path, image);
	if (err != OK) {
		FAIL_FUNC_V_MSG(Ref<Image>(), vformat("Failed to load image. Error %d", int32_t(err)));
	}
	return image;
}

Error Image::load(const String &p_path) {
	const String path = ResourceUID::ensure_path(p_path);
	// The registry fills the image through a reference; this image takes the result.
	Ref<Image> loaded = _shared_copy();
	const Error err = ImageLoader::load_image(path, loaded);
	copy_internals_from(loaded);
	return err;
}

Error Image::save_png(const String &p_path) const {
	if (save_png_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return save_png_func(p_path, _shared_copy());
}

Vector<uint8_t> Image::save_png_to_buffer() const {
	if (save_png_buffer_func == nullptr) {
		return Vector<uint8_t>();
	}
	return save_png_buffer_func(_shared_copy());
}

Error Image::save_jpg(const String &p_path, float p_quality) const {
	if (save_jpg_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return save_jpg_func(p_path, _shared_copy(), p_quality);
}

Vector<uint8_t> Image::save_jpg_to_buffer(float p_quality) const {
	if (save_jpg_buffer_func == nullptr) {
		return Vector<uint8_t>();
	}
	return save_jpg_buffer_func(_shared_copy(), p_quality);
}

Error Image::save_webp(const String &p_path, bool p_lossy, float p_quality) const {
	if (save_webp_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	FAIL_COND_V_MSG(p_lossy && !(0.0f <= p_quality && p_quality <= 1.0f), ERR_INVALID_PARAMETER,
			vformat("The WebP lossy quality was set to %f, which is not valid. WebP lossy quality must be between 0.0 "
					"and 1.0 (inclusive).",
					p_quality));
	return save_webp_func(p_path, _shared_copy(), p_lossy, p_quality);
}

Vector<uint8_t> Image::save_webp_to_buffer(bool p_lossy, float p_quality) const {
	if (save_webp_buffer_func == nullptr) {
		return Vector<uint8_t>();
	}
	FAIL_COND_V_MSG(p_lossy && !(0.0f <= p_quality && p_quality <= 1.0f), Vector<uint8_t>(),
			vformat("The WebP lossy quality was set to %f, which is not valid. WebP lossy quality must be between 0.0 "
					"and 1.0 (inclusive).",
					p_quality));
	return save_webp_buffer_func(_shared_copy(), p_lossy, p_quality);
}

Error Image::save_dds(const String &p_path) const {
	if (save_dds_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return save_dds_func(p_path, _shared_copy());
}

Vector<uint8_t> Image::save_dds_to_buffer() const {
	if (save_dds_buffer_func == nullptr) {
		return Vector<uint8_t>();
	}
	return save_dds_buffer_func(_shared_copy());
}

Error Image::save_exr(const String &p_path, bool p_grayscale, bool p_flag, float p_limit) const {
	if (save_exr_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return save_exr_func(p_path, _shared_copy(), p_grayscale, p_flag, p_limit);
}

Vector<uint8_t> Image::save_exr_to_buffer(bool p_grayscale, bool p_flag, float p_limit) const {
	if (save_exr_buffer_func == nullptr) {
		return Vector<uint8_t>();
	}
	return save_exr_buffer_func(_shared_copy(), p_grayscale, p_flag, p_limit);
}

Error Image::_load_from_buffer(const Vector<uint8_t> &p_array, ImageMemLoadFunc p_loader) {
	const int64_t buffer_size = p_array.size();
	FAIL_COND_V(buffer_size == 0, ERR_INVALID_PARAMETER);
	FAIL_NULL_V(p_loader, ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(buffer_size > IMAGE_LOAD_MAX_BUFFER, ERR_INVALID_PARAMETER,
			"Encoded images larger than 2147483647 bytes cannot be decoded.");

	const Ref<Image> image = p_loader(p_array.ptr(), int32_t(buffer_size));
	FAIL_COND_V(image.is_null(), ERR_PARSE_ERROR);
	copy_internals_from(image);
	return OK;
}

Error Image::load_png_from_buffer(const Vector<uint8_t> &p_array) {
	return _load_from_buffer(p_array, _png_mem_loader_func);
}

Error Image::load_jpg_from_buffer(const Vector<uint8_t> &p_array) {
	return _load_from_buffer(p_array, _jpg_mem_loader_func);
}

Error Image::load_webp_from_buffer(const Vector<uint8_t> &p_array) {
	return _load_from_buffer(p_array, _webp_mem_loader_func);
}

Error Image::load_tga_from_buffer(const Vector<uint8_t> &p_array) {
	FAIL_NULL_V_MSG(_tga_mem_loader_func, ERR_UNAVAILABLE, image_load_module_missing("TGA", "module_tga_enabled=yes"));
	return _load_from_buffer(p_array, _tga_mem_loader_func);
}

Error Image::load_bmp_from_buffer(const Vector<uint8_t> &p_array) {
	FAIL_NULL_V_MSG(_bmp_mem_loader_func, ERR_UNAVAILABLE, image_load_module_missing("BMP", "module_bmp_enabled=yes"));
	return _load_from_buffer(p_array, _bmp_mem_loader_func);
}

Error Image::load_ktx_from_buffer(const Vector<uint8_t> &p_array) {
	FAIL_NULL_V_MSG(_ktx_mem_loader_func, ERR_UNAVAILABLE, image_load_module_missing("KTX", "module_ktx_enabled=yes"));
	return _load_from_buffer(p_array, _ktx_mem_loader_func);
}

Error Image::load_dds_from_buffer(const Vector<uint8_t> &p_array) {
	FAIL_NULL_V_MSG(_dds_mem_loader_func, ERR_UNAVAILABLE, image_load_module_missing("DDS", "module_dds_enabled=yes"));
	return _load_from_buffer(p_array, _dds_mem_loader_func);
}

Error Image::load_exr_from_buffer(const Vector<uint8_t> &p_array) {
	FAIL_NULL_V_MSG(_exr_mem_loader_func, ERR_UNAVAILABLE,
			image_load_module_missing("TinyEXR", "tinyexr_export_templates=yes"));
	return _load_from_buffer(p_array, _exr_mem_loader_func);
}

Error Image::load_svg_from_buffer(const Vector<uint8_t> &p_array, float p_scale) {
	FAIL_NULL_V_MSG(_svg_scalable_mem_loader_func, ERR_UNAVAILABLE,
			image_load_module_missing("SVG", "module_svg_enabled=yes"));
	const int64_t buffer_size = p_array.size();
	FAIL_COND_V(buffer_size == 0, ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(buffer_size > IMAGE_LOAD_MAX_BUFFER, ERR_INVALID_PARAMETER,
			"Encoded images larger than 2147483647 bytes cannot be decoded.");

	const Ref<Image> image = _svg_scalable_mem_loader_func(p_array.ptr(), int32_t(buffer_size), p_scale);
	FAIL_COND_V(image.is_null(), ERR_PARSE_ERROR);
	copy_internals_from(image);
	return OK;
}

Error Image::load_svg_from_string(const String &p_svg_str, float p_scale) {
	return load_svg_from_buffer(p_svg_str.to_utf8_buffer(), p_scale);
}
