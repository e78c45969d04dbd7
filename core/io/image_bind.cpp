// The "Image" script class: its methods in their fixed order, the `data` property, the size limits
// and the enums.

#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/variant/dictionary.h"

OV_BIND_ENUM(Image::Format)
OV_BIND_ENUM(Image::Interpolation)
OV_BIND_ENUM(Image::AlphaMode)
OV_BIND_ENUM(Image::CompressMode)
OV_BIND_ENUM(Image::UsedChannels)
OV_BIND_ENUM(Image::CompressSource)
OV_BIND_ENUM(Image::ASTCFormat)
OV_BIND_ENUM(ClockDirection)

namespace {

template <class R, class... P, class... D>
void image_bind_static(const char *p_name, R (*p_function)(P...), const D &...p_defaults) {
	const Variant defaults[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
	const Variant *pointers[sizeof...(D) + 1] = {};
	for (size_t i = 0; i < sizeof...(D); i++) {
		pointers[i] = &defaults[i];
	}
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(Image::get_class_static(), p_function),
			false, p_name, pointers, int(sizeof...(D)));
}

void image_bind_constant(const char *p_enum, const char *p_name, int64_t p_value) {
	ClassDB::bind_integer_constant(Image::get_class_static(), p_enum, p_name, p_value);
}

void image_bind_enums() {
	const char *const formats[] = { "FORMAT_L8", "FORMAT_LA8", "FORMAT_R8", "FORMAT_RG8", "FORMAT_RGB8",
		"FORMAT_RGBA8", "FORMAT_RGBA4444", "FORMAT_RGB565", "FORMAT_RF", "FORMAT_RGF", "FORMAT_RGBF", "FORMAT_RGBAF",
		"FORMAT_RH", "FORMAT_RGH", "FORMAT_RGBH", "FORMAT_RGBAH", "FORMAT_RGBE9995", "FORMAT_DXT1", "FORMAT_DXT3",
		"FORMAT_DXT5", "FORMAT_RGTC_R", "FORMAT_RGTC_RG", "FORMAT_BPTC_RGBA", "FORMAT_BPTC_RGBF",
		"FORMAT_BPTC_RGBFU", "FORMAT_ETC", "FORMAT_ETC2_R11", "FORMAT_ETC2_R11S", "FORMAT_ETC2_RG11",
		"FORMAT_ETC2_RG11S", "FORMAT_ETC2_RGB8", "FORMAT_ETC2_RGBA8", "FORMAT_ETC2_RGB8A1", "FORMAT_ETC2_RA_AS_RG",
		"FORMAT_DXT5_RA_AS_RG", "FORMAT_ASTC_4x4", "FORMAT_ASTC_4x4_HDR", "FORMAT_ASTC_8x8", "FORMAT_ASTC_8x8_HDR",
		"FORMAT_R16", "FORMAT_RG16", "FORMAT_RGB16", "FORMAT_RGBA16", "FORMAT_R16I", "FORMAT_RG16I",
		"FORMAT_RGB16I", "FORMAT_RGBA16I", "FORMAT_MAX" };
	static_assert(sizeof(formats) / sizeof(formats[0]) == Image::FORMAT_MAX + 1);
	for (int64_t i = 0; i <= Image::FORMAT_MAX; i++) {
		image_bind_constant("Format", formats[i], i);
	}

	image_bind_constant("Interpolation", "INTERPOLATE_NEAREST", Image::INTERPOLATE_NEAREST);
	image_bind_constant("Interpolation", "INTERPOLATE_BILINEAR", Image::INTERPOLATE_BILINEAR);
	image_bind_constant("Interpolation", "INTERPOLATE_CUBIC", Image::INTERPOLATE_CUBIC);
	image_bind_constant("Interpolation", "INTERPOLATE_TRILINEAR", Image::INTERPOLATE_TRILINEAR);
	image_bind_constant("Interpolation", "INTERPOLATE_LANCZOS", Image::INTERPOLATE_LANCZOS);

	image_bind_constant("AlphaMode", "ALPHA_NONE", Image::ALPHA_NONE);
	image_bind_constant("AlphaMode", "ALPHA_BIT", Image::ALPHA_BIT);
	image_bind_constant("AlphaMode", "ALPHA_BLEND", Image::ALPHA_BLEND);

	image_bind_constant("CompressMode", "COMPRESS_S3TC", Image::COMPRESS_S3TC);
	image_bind_constant("CompressMode", "COMPRESS_ETC", Image::COMPRESS_ETC);
	image_bind_constant("CompressMode", "COMPRESS_ETC2", Image::COMPRESS_ETC2);
	image_bind_constant("CompressMode", "COMPRESS_BPTC", Image::COMPRESS_BPTC);
	image_bind_constant("CompressMode", "COMPRESS_ASTC", Image::COMPRESS_ASTC);
	image_bind_constant("CompressMode", "COMPRESS_MAX", Image::COMPRESS_MAX);

	image_bind_constant("UsedChannels", "USED_CHANNELS_L", Image::USED_CHANNELS_L);
	image_bind_constant("UsedChannels", "USED_CHANNELS_LA", Image::USED_CHANNELS_LA);
	image_bind_constant("UsedChannels", "USED_CHANNELS_R", Image::USED_CHANNELS_R);
	image_bind_constant("UsedChannels", "USED_CHANNELS_RG", Image::USED_CHANNELS_RG);
	image_bind_constant("UsedChannels", "USED_CHANNELS_RGB", Image::USED_CHANNELS_RGB);
	image_bind_constant("UsedChannels", "USED_CHANNELS_RGBA", Image::USED_CHANNELS_RGBA);

	// The end marker of the sources is not offered to scripts.
	image_bind_constant("CompressSource", "COMPRESS_SOURCE_GENERIC", Image::COMPRESS_SOURCE_GENERIC);
	image_bind_constant("CompressSource", "COMPRESS_SOURCE_SRGB", Image::COMPRESS_SOURCE_SRGB);
	image_bind_constant("CompressSource", "COMPRESS_SOURCE_NORMAL", Image::COMPRESS_SOURCE_NORMAL);

	image_bind_constant("ASTCFormat", "ASTC_FORMAT_4x4", Image::ASTC_FORMAT_4x4);
	image_bind_constant("ASTCFormat", "ASTC_FORMAT_8x8", Image::ASTC_FORMAT_8x8);
}

} // namespace

void Image::_bind_methods() {
	const int64_t bilinear = INTERPOLATE_BILINEAR;
	const int64_t generic = COMPRESS_SOURCE_GENERIC;
	const int64_t astc_4x4 = ASTC_FORMAT_4x4;

	ClassDB::bind_method("get_width", &Image::get_width);
	ClassDB::bind_method("get_height", &Image::get_height);
	ClassDB::bind_method("get_size", &Image::get_size);
	ClassDB::bind_method("has_mipmaps", &Image::has_mipmaps);
	ClassDB::bind_method("get_format", &Image::get_format);
	ClassDB::bind_method("get_data", &Image::get_data);
	ClassDB::bind_method("get_data_size", &Image::get_data_size);
	ClassDB::bind_method("convert", &Image::convert);
	ClassDB::bind_method("get_mipmap_count", &Image::get_mipmap_count);
	ClassDB::bind_method("get_mipmap_offset", &Image::get_mipmap_offset);
	ClassDB::bind_method("resize_to_po2", &Image::resize_to_po2, false, bilinear);
	ClassDB::bind_method("resize", &Image::resize, bilinear);
	ClassDB::bind_method("shrink_x2", &Image::shrink_x2);
	ClassDB::bind_method("crop", &Image::crop);
	ClassDB::bind_method("flip_x", &Image::flip_x);
	ClassDB::bind_method("flip_y", &Image::flip_y);
	ClassDB::bind_method("generate_mipmaps", &Image::generate_mipmaps, false);
	ClassDB::bind_method("clear_mipmaps", &Image::clear_mipmaps);
	image_bind_static("create", &Image::create);
	image_bind_static("create_empty", &Image::create_empty);
	image_bind_static("create_from_data", &Image::create_from_data);
	ClassDB::bind_method("set_data", &Image::set_data);
	ClassDB::bind_method("is_empty", &Image::is_empty);
	ClassDB::bind_method("load", &Image::load);
	image_bind_static("load_from_file", &Image::load_from_file);
	ClassDB::bind_method("save_png", &Image::save_png);
	ClassDB::bind_method("save_png_to_buffer", &Image::save_png_to_buffer);
	ClassDB::bind_method("save_jpg", &Image::save_jpg, 0.75);
	ClassDB::bind_method("save_jpg_to_buffer", &Image::save_jpg_to_buffer, 0.75);
	ClassDB::bind_method("save_exr", &Image::save_exr, false, false, -1.0);
	ClassDB::bind_method("save_exr_to_buffer", &Image::save_exr_to_buffer, false, false, -1.0);
	ClassDB::bind_method("save_dds", &Image::save_dds);
	ClassDB::bind_method("save_dds_to_buffer", &Image::save_dds_to_buffer);
	ClassDB::bind_method("save_webp", &Image::save_webp, false, 0.75);
	ClassDB::bind_method("save_webp_to_buffer", &Image::save_webp_to_buffer, false, 0.75);
	ClassDB::bind_method("detect_alpha", &Image::detect_alpha);
	ClassDB::bind_method("is_invisible", &Image::is_invisible);
	ClassDB::bind_method("detect_used_channels", &Image::detect_used_channels, generic);
	ClassDB::bind_method("compress", &Image::compress, generic, astc_4x4);
	ClassDB::bind_method("compress_from_channels", &Image::compress_from_channels, astc_4x4);
	ClassDB::bind_method("decompress", &Image::decompress);
	ClassDB::bind_method("is_compressed", &Image::is_compressed);
	ClassDB::bind_method("rotate_90", &Image::rotate_90);
	ClassDB::bind_method("rotate_180", &Image::rotate_180);
	ClassDB::bind_method("fix_alpha_edges", &Image::fix_alpha_edges);
	ClassDB::bind_method("premultiply_alpha", &Image::premultiply_alpha);
	ClassDB::bind_method("srgb_to_linear", &Image::srgb_to_linear);
	ClassDB::bind_method("linear_to_srgb", &Image::linear_to_srgb);
	ClassDB::bind_method("normal_map_to_xy", &Image::normal_map_to_xy);
	ClassDB::bind_method("rgbe_to_srgb", &Image::rgbe_to_srgb);
	ClassDB::bind_method("bump_map_to_normal_map", &Image::bump_map_to_normal_map, 1.0);
	ClassDB::bind_method("compute_image_metrics", &Image::compute_image_metrics);
	ClassDB::bind_method("blit_rect", &Image::blit_rect);
	ClassDB::bind_method("blit_rect_mask", &Image::blit_rect_mask);
	ClassDB::bind_method("blend_rect", &Image::blend_rect);
	ClassDB::bind_method("blend_rect_mask", &Image::blend_rect_mask);
	ClassDB::bind_method("fill", &Image::fill);
	ClassDB::bind_method("fill_rect", &Image::fill_rect);
	ClassDB::bind_method("get_used_rect", &Image::get_used_rect);
	ClassDB::bind_method("get_region", &Image::get_region);
	ClassDB::bind_method("copy_from", &Image::copy_internals_from);
	ClassDB::bind_method("_set_data", &Image::_set_data);
	ClassDB::bind_method("_get_data", &Image::_get_data);
	ClassDB::bind_method("get_pixelv", &Image::get_pixelv);
	ClassDB::bind_method("get_pixel", &Image::get_pixel);
	ClassDB::bind_method("set_pixelv", &Image::set_pixelv);
	ClassDB::bind_method("set_pixel", &Image::set_pixel);
	ClassDB::bind_method("adjust_bcs", &Image::adjust_bcs);
	ClassDB::bind_method("load_png_from_buffer", &Image::load_png_from_buffer);
	ClassDB::bind_method("load_jpg_from_buffer", &Image::load_jpg_from_buffer);
	ClassDB::bind_method("load_webp_from_buffer", &Image::load_webp_from_buffer);
	ClassDB::bind_method("load_tga_from_buffer", &Image::load_tga_from_buffer);
	ClassDB::bind_method("load_bmp_from_buffer", &Image::load_bmp_from_buffer);
	ClassDB::bind_method("load_ktx_from_buffer", &Image::load_ktx_from_buffer);
	ClassDB::bind_method("load_dds_from_buffer", &Image::load_dds_from_buffer);
	ClassDB::bind_method("load_exr_from_buffer", &Image::load_exr_from_buffer);
	ClassDB::bind_method("load_svg_from_buffer", &Image::load_svg_from_buffer, 1.0);
	ClassDB::bind_method("load_svg_from_string", &Image::load_svg_from_string, 1.0);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::DICTIONARY, "data", PROPERTY_HINT_NONE, "",
														  PROPERTY_USAGE_STORAGE),
			"_set_data", "_get_data");

	ClassDB::bind_integer_constant(get_class_static(), StringName(), "MAX_WIDTH", MAX_WIDTH);
	ClassDB::bind_integer_constant(get_class_static(), StringName(), "MAX_HEIGHT", MAX_HEIGHT);
	image_bind_enums();
}
