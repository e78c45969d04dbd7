#include "core/io/image_pixel_codec.h"

Color Image::_get_color_at_ofs(const uint8_t *p_ptr, uint32_t p_ofs) const {
	Color color;
	const bool decoded = image_codec::visit_uncompressed_format(format, [&]<Image::Format F>() {
		color = image_codec::decode<F>(p_ptr + size_t(p_ofs) * image_codec::pixel_bytes(F));
	});
	if (!decoded) {
		FAIL_FUNC_V_MSG(Color(), "Can't get_pixel() on compressed image, sorry.");
	}
	return color;
}

void Image::_set_color_at_ofs(uint8_t *p_ptr, uint32_t p_ofs, const Color &p_color) const {
	const bool encoded = image_codec::visit_uncompressed_format(format, [&]<Image::Format F>() {
		image_codec::encode<F>(p_ptr + size_t(p_ofs) * image_codec::pixel_bytes(F), p_color);
	});
	if (!encoded) {
		FAIL_FUNC_MSG("Can't set_pixel() on compressed image, sorry.");
	}
}
