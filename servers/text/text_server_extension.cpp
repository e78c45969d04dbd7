#include "servers/text/text_server_extension.h"

#include "core/io/image.h"
#include "core/object/class_db.h"

TextServerExtension::TextServerExtension() {}

TextServerExtension::~TextServerExtension() {}

// The overridable operations as scripts and extensions see them.
void TextServerExtension::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(Feature)>::describe("_has_feature"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String()>::describe("_get_name"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t()>::describe("_get_features"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID)>::describe("_free_rid"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_has"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(String)>::describe("_load_support_data"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String()>::describe("_get_support_data_filename"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String()>::describe("_get_support_data_info"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(String)>::describe("_save_support_data"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<PackedByteArray()>::describe("_get_support_data"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(String)>::describe("_is_locale_using_support_data"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(String)>::describe("_is_locale_right_to_left"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(String)>::describe("_name_to_tag"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(int64_t)>::describe("_tag_to_name"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<RID()>::describe("_create_font"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<RID(RID)>::describe("_create_font_linked_variation"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, PackedByteArray)>::describe("_font_set_data"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, const uint8_t *, int64_t)>::describe("_font_set_data_ptr"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_set_face_index"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_face_index"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_face_count"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, BitField<FontStyle>)>::describe("_font_set_style"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<BitField<FontStyle>(RID)>::describe("_font_get_style"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, String)>::describe("_font_set_name"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID)>::describe("_font_get_name"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Dictionary(RID)>::describe("_font_get_ot_name_strings"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, String)>::describe("_font_set_style_name"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID)>::describe("_font_get_style_name"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_set_weight"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_weight"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_set_stretch"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_stretch"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, FontAntialiasing)>::describe("_font_set_antialiasing"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<FontAntialiasing(RID)>::describe("_font_get_antialiasing"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, bool)>::describe("_font_set_disable_embedded_bitmaps"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_font_get_disable_embedded_bitmaps"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, bool)>::describe("_font_set_generate_mipmaps"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_font_get_generate_mipmaps"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, bool)>::describe("_font_set_multichannel_signed_distance_field"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<bool(RID)>::describe("_font_is_multichannel_signed_distance_field"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_set_msdf_pixel_range"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_msdf_pixel_range"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_set_msdf_size"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_msdf_size"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_set_fixed_size"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_fixed_size"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, FixedSizeScaleMode)>::describe("_font_set_fixed_size_scale_mode"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<FixedSizeScaleMode(RID)>::describe("_font_get_fixed_size_scale_mode"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, bool)>::describe("_font_set_allow_system_fallback"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_font_is_allow_system_fallback"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void()>::describe("_font_clear_system_fallback_cache"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, bool)>::describe("_font_set_force_autohinter"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_font_is_force_autohinter"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, bool)>::describe("_font_set_modulate_color_glyphs"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_font_is_modulate_color_glyphs"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_palette_count"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID, int64_t)>::describe("_font_get_palette_name"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedColorArray(RID, int64_t)>::describe("_font_get_palette_colors"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, PackedColorArray)>::describe("_font_set_palette_custom_colors"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedColorArray(RID)>::describe("_font_get_palette_custom_colors"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_font_get_used_palette"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_set_used_palette"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Hinting)>::describe("_font_set_hinting"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Hinting(RID)>::describe("_font_get_hinting"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, SubpixelPositioning)>::describe("_font_set_subpixel_positioning"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<SubpixelPositioning(RID)>::describe("_font_get_subpixel_positioning"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, bool)>::describe("_font_set_keep_rounding_remainders"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_font_get_keep_rounding_remainders"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, double)>::describe("_font_set_embolden"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID)>::describe("_font_get_embolden"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, SpacingType, int64_t)>::describe("_font_set_spacing"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID, SpacingType)>::describe("_font_get_spacing"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, double)>::describe("_font_set_baseline_offset"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID)>::describe("_font_get_baseline_offset"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Transform2D)>::describe("_font_set_transform"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Transform2D(RID)>::describe("_font_get_transform"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Dictionary)>::describe("_font_set_variation_coordinates"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Dictionary(RID)>::describe("_font_get_variation_coordinates"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, double)>::describe("_font_set_oversampling"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID)>::describe("_font_get_oversampling"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<TypedArray<Vector2i>(RID)>::describe("_font_get_size_cache_list"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID)>::describe("_font_clear_size_cache"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Vector2i)>::describe("_font_remove_size_cache"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<TypedArray<Dictionary>(RID)>::describe("_font_get_size_cache_info"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t, double)>::describe("_font_set_ascent"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID, int64_t)>::describe("_font_get_ascent"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t, double)>::describe("_font_set_descent"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID, int64_t)>::describe("_font_get_descent"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t, double)>::describe("_font_set_underline_position"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<double(RID, int64_t)>::describe("_font_get_underline_position"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t, double)>::describe("_font_set_underline_thickness"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<double(RID, int64_t)>::describe("_font_get_underline_thickness"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t, double)>::describe("_font_set_scale"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID, int64_t)>::describe("_font_get_scale"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID, Vector2i)>::describe("_font_get_texture_count"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Vector2i)>::describe("_font_clear_textures"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Vector2i, int64_t)>::describe("_font_remove_texture"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Vector2i, int64_t, Ref<Image>)>::describe("_font_set_texture_image"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Ref<Image>(RID, Vector2i, int64_t)>::describe("_font_get_texture_image"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<void(RID, Vector2i, int64_t, PackedInt32Array)>::describe("_font_set_texture_offsets"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedInt32Array(RID, Vector2i, int64_t)>::describe("_font_get_texture_offsets"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedInt32Array(RID, Vector2i)>::describe("_font_get_glyph_list"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Vector2i)>::describe("_font_clear_glyphs"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Vector2i, int64_t)>::describe("_font_remove_glyph"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2(RID, int64_t, int64_t)>::describe("_font_get_glyph_advance"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t, int64_t, Vector2)>::describe("_font_set_glyph_advance"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2(RID, Vector2i, int64_t)>::describe("_font_get_glyph_offset"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Vector2i, int64_t, Vector2)>::describe("_font_set_glyph_offset"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2(RID, Vector2i, int64_t)>::describe("_font_get_glyph_size"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Vector2i, int64_t, Vector2)>::describe("_font_set_glyph_size"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Rect2(RID, Vector2i, int64_t)>::describe("_font_get_glyph_uv_rect"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Vector2i, int64_t, Rect2)>::describe("_font_set_glyph_uv_rect"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, Vector2i, int64_t)>::describe("_font_get_glyph_texture_idx"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Vector2i, int64_t, int64_t)>::describe("_font_set_glyph_texture_idx"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<RID(RID, Vector2i, int64_t)>::describe("_font_get_glyph_texture_rid"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2(RID, Vector2i, int64_t)>::describe("_font_get_glyph_texture_size"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Dictionary(RID, int64_t, int64_t)>::describe("_font_get_glyph_contours"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<TypedArray<Vector2i>(RID, int64_t)>::describe("_font_get_kerning_list"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, int64_t)>::describe("_font_clear_kerning_map"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t, Vector2i)>::describe("_font_remove_kerning"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t, Vector2i, Vector2)>::describe("_font_set_kerning"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2(RID, int64_t, Vector2i)>::describe("_font_get_kerning"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, int64_t, int64_t, int64_t)>::describe("_font_get_glyph_index"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, int64_t, int64_t)>::describe("_font_get_char_from_glyph_index"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID, int64_t)>::describe("_font_has_char"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID)>::describe("_font_get_supported_chars"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedInt32Array(RID)>::describe("_font_get_supported_glyphs"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Vector2i, int64_t, int64_t)>::describe("_font_render_range"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Vector2i, int64_t)>::describe("_font_render_glyph"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<void(RID, RID, int64_t, Vector2, int64_t, Color, float)>::describe("_font_draw_glyph"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<void(RID, RID, int64_t, int64_t, Vector2, int64_t, Color, float)>::describe(
					"_font_draw_glyph_outline"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID, String)>::describe("_font_is_language_supported"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, String, bool)>::describe("_font_set_language_support_override"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<bool(RID, String)>::describe("_font_get_language_support_override"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, String)>::describe("_font_remove_language_support_override"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedStringArray(RID)>::describe("_font_get_language_support_overrides"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID, String)>::describe("_font_is_script_supported"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, String, bool)>::describe("_font_set_script_support_override"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<bool(RID, String)>::describe("_font_get_script_support_override"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, String)>::describe("_font_remove_script_support_override"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedStringArray(RID)>::describe("_font_get_script_support_overrides"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Dictionary)>::describe("_font_set_opentype_feature_overrides"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Dictionary(RID)>::describe("_font_get_opentype_feature_overrides"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Dictionary(RID)>::describe("_font_supported_feature_list"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Dictionary(RID)>::describe("_font_supported_variation_list"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double()>::describe("_font_get_global_oversampling"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(double)>::describe("_font_set_global_oversampling"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(double)>::describe("_reference_oversampling_level"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(double)>::describe("_unreference_oversampling_level"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2(int64_t, int64_t)>::describe("_get_hex_code_box_size"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t, Vector2, int64_t, Color)>::describe("_draw_hex_code_box"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<RID(Direction, Orientation)>::describe("_create_shaped_text"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID)>::describe("_shaped_text_clear"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<RID(RID)>::describe("_shaped_text_duplicate"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Direction)>::describe("_shaped_text_set_direction"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Direction(RID)>::describe("_shaped_text_get_direction"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Direction(RID)>::describe("_shaped_text_get_inferred_direction"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(RID, Array)>::describe("_shaped_text_set_bidi_override"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, String)>::describe("_shaped_text_set_custom_punctuation"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID)>::describe("_shaped_text_get_custom_punctuation"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t)>::describe("_shaped_text_set_custom_ellipsis"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_shaped_text_get_custom_ellipsis"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, Orientation)>::describe("_shaped_text_set_orientation"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Orientation(RID)>::describe("_shaped_text_get_orientation"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, bool)>::describe("_shaped_text_set_preserve_invalid"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_shaped_text_get_preserve_invalid"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, bool)>::describe("_shaped_text_set_preserve_control"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_shaped_text_get_preserve_control"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, SpacingType, int64_t)>::describe("_shaped_text_set_spacing"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, SpacingType)>::describe("_shaped_text_get_spacing"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<bool(RID, String, TypedArray<RID>, int64_t, Dictionary, String, Variant)>::describe(
					"_shaped_text_add_string"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<bool(RID, Variant, Vector2, InlineAlignment, int64_t, double)>::describe(
					"_shaped_text_add_object"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<bool(RID, Variant, Vector2, InlineAlignment, double)>::describe(
					"_shaped_text_resize_object"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID, Variant)>::describe("_shaped_text_has_object"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID)>::describe("_shaped_get_text"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_shaped_get_span_count"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Variant(RID, int64_t)>::describe("_shaped_get_span_meta"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Variant(RID, int64_t)>::describe("_shaped_get_span_embedded_object"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID, int64_t)>::describe("_shaped_get_span_text"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Variant(RID, int64_t)>::describe("_shaped_get_span_object"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<void(RID, int64_t, TypedArray<RID>, int64_t, Dictionary)>::describe(
					"_shaped_set_span_update_font"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_shaped_get_run_count"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID, int64_t)>::describe("_shaped_get_run_text"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Vector2i(RID, int64_t)>::describe("_shaped_get_run_range"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2i(RID, int64_t)>::describe("_shaped_get_run_glyph_range"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<RID(RID, int64_t)>::describe("_shaped_get_run_font_rid"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int32_t(RID, int64_t)>::describe("_shaped_get_run_font_size"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(RID, int64_t)>::describe("_shaped_get_run_language"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Direction(RID, int64_t)>::describe("_shaped_get_run_direction"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Variant(RID, int64_t)>::describe("_shaped_get_run_object"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<RID(RID, int64_t, int64_t)>::describe("_shaped_text_substr"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<RID(RID)>::describe("_shaped_text_get_parent"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<double(RID, double, BitField<JustificationFlag>)>::describe(
					"_shaped_text_fit_to_width"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<double(RID, PackedFloat32Array)>::describe("_shaped_text_tab_align"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_shaped_text_shape"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_shaped_text_update_breaks"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_shaped_text_update_justification_ops"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(RID)>::describe("_shaped_text_is_ready"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<const Glyph *(RID)>::describe("_shaped_text_get_glyphs"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<const Glyph *(RID)>::describe("_shaped_text_sort_logical"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_shaped_text_get_glyph_count"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Vector2i(RID)>::describe("_shaped_text_get_range"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<PackedInt32Array(RID, PackedFloat32Array, int64_t, bool,
					BitField<LineBreakFlag>)>::describe("_shaped_text_get_line_breaks_adv"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<PackedInt32Array(RID, double, int64_t, BitField<LineBreakFlag>)>::describe(
					"_shaped_text_get_line_breaks"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<PackedInt32Array(RID, BitField<GraphemeFlag>, BitField<GraphemeFlag>)>::describe(
					"_shaped_text_get_word_breaks"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_shaped_text_get_trim_pos"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<int64_t(RID)>::describe("_shaped_text_get_ellipsis_pos"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<const Glyph *(RID)>::describe("_shaped_text_get_ellipsis_glyphs"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID)>::describe("_shaped_text_get_ellipsis_glyph_count"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<void(RID, double, BitField<TextOverrunFlag>)>::describe(
					"_shaped_text_overrun_trim_to_width"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Array(RID)>::describe("_shaped_text_get_objects"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Rect2(RID, Variant)>::describe("_shaped_text_get_object_rect"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2i(RID, Variant)>::describe("_shaped_text_get_object_range"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, Variant)>::describe("_shaped_text_get_object_glyph"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Vector2(RID)>::describe("_shaped_text_get_size"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID)>::describe("_shaped_text_get_ascent"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID)>::describe("_shaped_text_get_descent"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID)>::describe("_shaped_text_get_width"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<double(RID)>::describe("_shaped_text_get_underline_position"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<double(RID)>::describe("_shaped_text_get_underline_thickness"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<Direction(RID, int64_t, int64_t)>::describe(
					"_shaped_text_get_dominant_direction_in_range"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<void(RID, int64_t, CaretInfo *)>::describe("_shaped_text_get_carets"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<PackedVector2Array(RID, int64_t, int64_t)>::describe("_shaped_text_get_selection"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, double)>::describe("_shaped_text_hit_test_grapheme"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, double)>::describe("_shaped_text_hit_test_position"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<Vector2(RID, int64_t)>::describe("_shaped_text_get_grapheme_bounds"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, int64_t)>::describe("_shaped_text_next_grapheme_pos"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, int64_t)>::describe("_shaped_text_prev_grapheme_pos"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedInt32Array(RID)>::describe("_shaped_text_get_character_breaks"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, int64_t)>::describe("_shaped_text_next_character_pos"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, int64_t)>::describe("_shaped_text_prev_character_pos"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(RID, int64_t)>::describe("_shaped_text_closest_character_pos"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<void(RID, RID, Vector2, double, double, Color, float)>::describe("_shaped_text_draw"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<void(RID, RID, Vector2, double, double, int64_t, Color, float)>::describe(
					"_shaped_text_draw_outline"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(String, String)>::describe("_format_number"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(String, String)>::describe("_parse_number"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(String)>::describe("_percent_sign"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedInt32Array(String, String, int64_t)>::describe("_string_get_word_breaks"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<PackedInt32Array(String, String)>::describe("_string_get_character_breaks"));
	ClassDB::add_virtual_method(
			name, OVVirtualSignature<int64_t(String, PackedStringArray)>::describe("_is_confusable"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(String)>::describe("_spoof_check"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(String)>::describe("_strip_diacritics"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(String)>::describe("_is_valid_identifier"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<bool(uint64_t)>::describe("_is_valid_letter"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(String, String)>::describe("_string_to_upper"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(String, String)>::describe("_string_to_lower"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<String(String, String)>::describe("_string_to_title"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void()>::describe("_cleanup"));
}

bool TextServerExtension::has_feature(Feature p_feature) const {
	bool ret = false;
	if (_ov_call__has_feature(ret, p_feature)) {
		return ret;
	}
	return false;
}

String TextServerExtension::get_name() const {
	String ret{};
	if (_ov_call__get_name(ret)) {
		return ret;
	}
	return String();
}

int64_t TextServerExtension::get_features() const {
	int64_t ret = {};
	if (_ov_call__get_features(ret)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::free_rid(const RID &p_rid) {
	_ov_call__free_rid(p_rid);
}

bool TextServerExtension::has(const RID &p_rid) {
	bool ret = false;
	if (_ov_call__has(ret, p_rid)) {
		return ret;
	}
	return false;
}

bool TextServerExtension::load_support_data(const String &p_filename) {
	bool ret = false;
	if (_ov_call__load_support_data(ret, p_filename)) {
		return ret;
	}
	return false;
}

String TextServerExtension::get_support_data_filename() const {
	String ret{};
	if (_ov_call__get_support_data_filename(ret)) {
		return ret;
	}
	return String();
}

String TextServerExtension::get_support_data_info() const {
	String ret{};
	if (_ov_call__get_support_data_info(ret)) {
		return ret;
	}
	return String();
}

bool TextServerExtension::save_support_data(const String &p_filename) const {
	bool ret = false;
	if (_ov_call__save_support_data(ret, p_filename)) {
		return ret;
	}
	return false;
}

PackedByteArray TextServerExtension::get_support_data() const {
	PackedByteArray ret{};
	if (_ov_call__get_support_data(ret)) {
		return ret;
	}
	return PackedByteArray();
}

bool TextServerExtension::is_locale_using_support_data(const String &p_locale) const {
	bool ret = false;
	if (_ov_call__is_locale_using_support_data(ret, p_locale)) {
		return ret;
	}
	return TextServer::is_locale_using_support_data(p_locale);
}

bool TextServerExtension::is_locale_right_to_left(const String &p_locale) const {
	bool ret = false;
	if (_ov_call__is_locale_right_to_left(ret, p_locale)) {
		return ret;
	}
	return false;
}

int64_t TextServerExtension::name_to_tag(const String &p_text) const {
	int64_t ret = {};
	if (_ov_call__name_to_tag(ret, p_text)) {
		return ret;
	}
	return TextServer::name_to_tag(p_text);
}

String TextServerExtension::tag_to_name(int64_t p_tag) const {
	String ret{};
	if (_ov_call__tag_to_name(ret, p_tag)) {
		return ret;
	}
	return TextServer::tag_to_name(p_tag);
}

RID TextServerExtension::create_font() {
	RID ret{};
	if (_ov_call__create_font(ret)) {
		return ret;
	}
	return RID();
}

RID TextServerExtension::create_font_linked_variation(const RID &p_font_rid) {
	RID ret{};
	if (_ov_call__create_font_linked_variation(ret, p_font_rid)) {
		return ret;
	}
	return RID();
}

void TextServerExtension::font_set_data(const RID &p_font_rid, const PackedByteArray &p_data) {
	_ov_call__font_set_data(p_font_rid, p_data);
}

void TextServerExtension::font_set_data_ptr(const RID &p_font_rid, const uint8_t *p_data, int64_t p_data_size) {
	_ov_call__font_set_data_ptr(p_font_rid, p_data, p_data_size);
}

void TextServerExtension::font_set_face_index(const RID &p_font_rid, int64_t p_face_index) {
	_ov_call__font_set_face_index(p_font_rid, p_face_index);
}

int64_t TextServerExtension::font_get_face_index(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_face_index(ret, p_font_rid)) {
		return ret;
	}
	return 0;
}

int64_t TextServerExtension::font_get_face_count(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_face_count(ret, p_font_rid)) {
		return ret;
	}
	return 1;
}

void TextServerExtension::font_set_style(const RID &p_font_rid, BitField<FontStyle> p_style) {
	_ov_call__font_set_style(p_font_rid, p_style);
}

BitField<TextServer::FontStyle> TextServerExtension::font_get_style(const RID &p_font_rid) const {
	BitField<FontStyle> ret = {};
	if (_ov_call__font_get_style(ret, p_font_rid)) {
		return ret;
	}
	return BitField<FontStyle>();
}

void TextServerExtension::font_set_name(const RID &p_font_rid, const String &p_name) {
	_ov_call__font_set_name(p_font_rid, p_name);
}

String TextServerExtension::font_get_name(const RID &p_font_rid) const {
	String ret{};
	if (_ov_call__font_get_name(ret, p_font_rid)) {
		return ret;
	}
	return String();
}

Dictionary TextServerExtension::font_get_ot_name_strings(const RID &p_font_rid) const {
	Dictionary ret{};
	if (_ov_call__font_get_ot_name_strings(ret, p_font_rid)) {
		return ret;
	}
	return TextServer::font_get_ot_name_strings(p_font_rid);
}

void TextServerExtension::font_set_style_name(const RID &p_font_rid, const String &p_style_name) {
	_ov_call__font_set_style_name(p_font_rid, p_style_name);
}

String TextServerExtension::font_get_style_name(const RID &p_font_rid) const {
	String ret{};
	if (_ov_call__font_get_style_name(ret, p_font_rid)) {
		return ret;
	}
	return String();
}

void TextServerExtension::font_set_weight(const RID &p_font_rid, int64_t p_weight) {
	_ov_call__font_set_weight(p_font_rid, p_weight);
}

int64_t TextServerExtension::font_get_weight(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_weight(ret, p_font_rid)) {
		return ret;
	}
	return 400;
}

void TextServerExtension::font_set_stretch(const RID &p_font_rid, int64_t p_stretch) {
	_ov_call__font_set_stretch(p_font_rid, p_stretch);
}

int64_t TextServerExtension::font_get_stretch(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_stretch(ret, p_font_rid)) {
		return ret;
	}
	return 100;
}

void TextServerExtension::font_set_antialiasing(const RID &p_font_rid, FontAntialiasing p_antialiasing) {
	_ov_call__font_set_antialiasing(p_font_rid, p_antialiasing);
}

TextServer::FontAntialiasing TextServerExtension::font_get_antialiasing(const RID &p_font_rid) const {
	FontAntialiasing ret = {};
	if (_ov_call__font_get_antialiasing(ret, p_font_rid)) {
		return ret;
	}
	return FontAntialiasing();
}

void TextServerExtension::font_set_disable_embedded_bitmaps(const RID &p_font_rid, bool p_disable_embedded_bitmaps) {
	_ov_call__font_set_disable_embedded_bitmaps(p_font_rid, p_disable_embedded_bitmaps);
}

bool TextServerExtension::font_get_disable_embedded_bitmaps(const RID &p_font_rid) const {
	bool ret = false;
	if (_ov_call__font_get_disable_embedded_bitmaps(ret, p_font_rid)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_set_generate_mipmaps(const RID &p_font_rid, bool p_generate_mipmaps) {
	_ov_call__font_set_generate_mipmaps(p_font_rid, p_generate_mipmaps);
}

bool TextServerExtension::font_get_generate_mipmaps(const RID &p_font_rid) const {
	bool ret = false;
	if (_ov_call__font_get_generate_mipmaps(ret, p_font_rid)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_set_multichannel_signed_distance_field(
		const RID &p_font_rid, bool p_multichannel_signed_distance_field) {
	_ov_call__font_set_multichannel_signed_distance_field(p_font_rid, p_multichannel_signed_distance_field);
}

bool TextServerExtension::font_is_multichannel_signed_distance_field(const RID &p_font_rid) const {
	bool ret = false;
	if (_ov_call__font_is_multichannel_signed_distance_field(ret, p_font_rid)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_set_msdf_pixel_range(const RID &p_font_rid, int64_t p_msdf_pixel_range) {
	_ov_call__font_set_msdf_pixel_range(p_font_rid, p_msdf_pixel_range);
}

int64_t TextServerExtension::font_get_msdf_pixel_range(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_msdf_pixel_range(ret, p_font_rid)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::font_set_msdf_size(const RID &p_font_rid, int64_t p_msdf_size) {
	_ov_call__font_set_msdf_size(p_font_rid, p_msdf_size);
}

int64_t TextServerExtension::font_get_msdf_size(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_msdf_size(ret, p_font_rid)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::font_set_fixed_size(const RID &p_font_rid, int64_t p_fixed_size) {
	_ov_call__font_set_fixed_size(p_font_rid, p_fixed_size);
}

int64_t TextServerExtension::font_get_fixed_size(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_fixed_size(ret, p_font_rid)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::font_set_fixed_size_scale_mode(
		const RID &p_font_rid, FixedSizeScaleMode p_fixed_size_scale_mode) {
	_ov_call__font_set_fixed_size_scale_mode(p_font_rid, p_fixed_size_scale_mode);
}

TextServer::FixedSizeScaleMode TextServerExtension::font_get_fixed_size_scale_mode(const RID &p_font_rid) const {
	FixedSizeScaleMode ret = {};
	if (_ov_call__font_get_fixed_size_scale_mode(ret, p_font_rid)) {
		return ret;
	}
	return FixedSizeScaleMode();
}

void TextServerExtension::font_set_allow_system_fallback(const RID &p_font_rid, bool p_allow_system_fallback) {
	_ov_call__font_set_allow_system_fallback(p_font_rid, p_allow_system_fallback);
}

bool TextServerExtension::font_is_allow_system_fallback(const RID &p_font_rid) const {
	bool ret = false;
	if (_ov_call__font_is_allow_system_fallback(ret, p_font_rid)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_clear_system_fallback_cache() {
	if (!_ov_call__font_clear_system_fallback_cache()) {
		TextServer::font_clear_system_fallback_cache();
	}
}

void TextServerExtension::font_set_force_autohinter(const RID &p_font_rid, bool p_force_autohinter) {
	_ov_call__font_set_force_autohinter(p_font_rid, p_force_autohinter);
}

bool TextServerExtension::font_is_force_autohinter(const RID &p_font_rid) const {
	bool ret = false;
	if (_ov_call__font_is_force_autohinter(ret, p_font_rid)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_set_modulate_color_glyphs(const RID &p_font_rid, bool p_modulate_color_glyphs) {
	_ov_call__font_set_modulate_color_glyphs(p_font_rid, p_modulate_color_glyphs);
}

bool TextServerExtension::font_is_modulate_color_glyphs(const RID &p_font_rid) const {
	bool ret = false;
	if (_ov_call__font_is_modulate_color_glyphs(ret, p_font_rid)) {
		return ret;
	}
	return false;
}

int64_t TextServerExtension::font_get_palette_count(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_palette_count(ret, p_font_rid)) {
		return ret;
	}
	return 0;
}

String TextServerExtension::font_get_palette_name(const RID &p_font_rid, int64_t p_palette_index) const {
	String ret{};
	if (_ov_call__font_get_palette_name(ret, p_font_rid, p_palette_index)) {
		return ret;
	}
	return String();
}

PackedColorArray TextServerExtension::font_get_palette_colors(const RID &p_font_rid, int64_t p_palette_index) const {
	PackedColorArray ret{};
	if (_ov_call__font_get_palette_colors(ret, p_font_rid, p_palette_index)) {
		return ret;
	}
	return PackedColorArray();
}

void TextServerExtension::font_set_palette_custom_colors(
		const RID &p_font_rid, const PackedColorArray &p_palette_custom_colors) {
	_ov_call__font_set_palette_custom_colors(p_font_rid, p_palette_custom_colors);
}

PackedColorArray TextServerExtension::font_get_palette_custom_colors(const RID &p_font_rid) const {
	PackedColorArray ret{};
	if (_ov_call__font_get_palette_custom_colors(ret, p_font_rid)) {
		return ret;
	}
	return PackedColorArray();
}

int64_t TextServerExtension::font_get_used_palette(const RID &p_font_rid) const {
	int64_t ret = {};
	if (_ov_call__font_get_used_palette(ret, p_font_rid)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::font_set_used_palette(const RID &p_font_rid, int64_t p_palette_index) {
	_ov_call__font_set_used_palette(p_font_rid, p_palette_index);
}

void TextServerExtension::font_set_hinting(const RID &p_font_rid, Hinting p_hinting) {
	_ov_call__font_set_hinting(p_font_rid, p_hinting);
}

TextServer::Hinting TextServerExtension::font_get_hinting(const RID &p_font_rid) const {
	Hinting ret = {};
	if (_ov_call__font_get_hinting(ret, p_font_rid)) {
		return ret;
	}
	return Hinting();
}

void TextServerExtension::font_set_subpixel_positioning(
		const RID &p_font_rid, SubpixelPositioning p_subpixel_positioning) {
	_ov_call__font_set_subpixel_positioning(p_font_rid, p_subpixel_positioning);
}

TextServer::SubpixelPositioning TextServerExtension::font_get_subpixel_positioning(const RID &p_font_rid) const {
	SubpixelPositioning ret = {};
	if (_ov_call__font_get_subpixel_positioning(ret, p_font_rid)) {
		return ret;
	}
	return SubpixelPositioning();
}

void TextServerExtension::font_set_keep_rounding_remainders(const RID &p_font_rid, bool p_keep_rounding_remainders) {
	_ov_call__font_set_keep_rounding_remainders(p_font_rid, p_keep_rounding_remainders);
}

bool TextServerExtension::font_get_keep_rounding_remainders(const RID &p_font_rid) const {
	bool ret = false;
	if (_ov_call__font_get_keep_rounding_remainders(ret, p_font_rid)) {
		return ret;
	}
	return true;
}

void TextServerExtension::font_set_embolden(const RID &p_font_rid, double p_embolden) {
	_ov_call__font_set_embolden(p_font_rid, p_embolden);
}

double TextServerExtension::font_get_embolden(const RID &p_font_rid) const {
	double ret = 0.0;
	if (_ov_call__font_get_embolden(ret, p_font_rid)) {
		return ret;
	}
	return 0.0;
}

void TextServerExtension::font_set_spacing(const RID &p_font_rid, SpacingType p_spacing_type, int64_t p_value) {
	_ov_call__font_set_spacing(p_font_rid, p_spacing_type, p_value);
}

int64_t TextServerExtension::font_get_spacing(const RID &p_font_rid, SpacingType p_spacing_type) const {
	int64_t ret = {};
	if (_ov_call__font_get_spacing(ret, p_font_rid, p_spacing_type)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::font_set_baseline_offset(const RID &p_font_rid, double p_baseline_offset) {
	_ov_call__font_set_baseline_offset(p_font_rid, p_baseline_offset);
}

double TextServerExtension::font_get_baseline_offset(const RID &p_font_rid) const {
	double ret = 0.0;
	if (_ov_call__font_get_baseline_offset(ret, p_font_rid)) {
		return ret;
	}
	return 0.0;
}

void TextServerExtension::font_set_transform(const RID &p_font_rid, const Transform2D &p_transform) {
	_ov_call__font_set_transform(p_font_rid, p_transform);
}

Transform2D TextServerExtension::font_get_transform(const RID &p_font_rid) const {
	Transform2D ret{};
	if (_ov_call__font_get_transform(ret, p_font_rid)) {
		return ret;
	}
	return Transform2D();
}

void TextServerExtension::font_set_variation_coordinates(
		const RID &p_font_rid, const Dictionary &p_variation_coordinates) {
	_ov_call__font_set_variation_coordinates(p_font_rid, p_variation_coordinates);
}

Dictionary TextServerExtension::font_get_variation_coordinates(const RID &p_font_rid) const {
	Dictionary ret{};
	if (_ov_call__font_get_variation_coordinates(ret, p_font_rid)) {
		return ret;
	}
	return Dictionary();
}

void TextServerExtension::font_set_oversampling(const RID &p_font_rid, double p_oversampling) {
	_ov_call__font_set_oversampling(p_font_rid, p_oversampling);
}

double TextServerExtension::font_get_oversampling(const RID &p_font_rid) const {
	double ret = 0.0;
	if (_ov_call__font_get_oversampling(ret, p_font_rid)) {
		return ret;
	}
	return -1.0;
}

TypedArray<Vector2i> TextServerExtension::font_get_size_cache_list(const RID &p_font_rid) const {
	TypedArray<Vector2i> ret{};
	if (_ov_call__font_get_size_cache_list(ret, p_font_rid)) {
		return ret;
	}
	return TypedArray<Vector2i>();
}

void TextServerExtension::font_clear_size_cache(const RID &p_font_rid) {
	_ov_call__font_clear_size_cache(p_font_rid);
}

void TextServerExtension::font_remove_size_cache(const RID &p_font_rid, const Vector2i &p_size) {
	_ov_call__font_remove_size_cache(p_font_rid, p_size);
}

TypedArray<Dictionary> TextServerExtension::font_get_size_cache_info(const RID &p_font_rid) const {
	TypedArray<Dictionary> ret{};
	if (_ov_call__font_get_size_cache_info(ret, p_font_rid)) {
		return ret;
	}
	return TypedArray<Dictionary>();
}

void TextServerExtension::font_set_ascent(const RID &p_font_rid, int64_t p_size, double p_ascent) {
	_ov_call__font_set_ascent(p_font_rid, p_size, p_ascent);
}

double TextServerExtension::font_get_ascent(const RID &p_font_rid, int64_t p_size) const {
	double ret = 0.0;
	if (_ov_call__font_get_ascent(ret, p_font_rid, p_size)) {
		return ret;
	}
	return 0.0;
}

void TextServerExtension::font_set_descent(const RID &p_font_rid, int64_t p_size, double p_descent) {
	_ov_call__font_set_descent(p_font_rid, p_size, p_descent);
}

double TextServerExtension::font_get_descent(const RID &p_font_rid, int64_t p_size) const {
	double ret = 0.0;
	if (_ov_call__font_get_descent(ret, p_font_rid, p_size)) {
		return ret;
	}
	return 0.0;
}

void TextServerExtension::font_set_underline_position(
		const RID &p_font_rid, int64_t p_size, double p_underline_position) {
	_ov_call__font_set_underline_position(p_font_rid, p_size, p_underline_position);
}

double TextServerExtension::font_get_underline_position(const RID &p_font_rid, int64_t p_size) const {
	double ret = 0.0;
	if (_ov_call__font_get_underline_position(ret, p_font_rid, p_size)) {
		return ret;
	}
	return 0.0;
}

void TextServerExtension::font_set_underline_thickness(
		const RID &p_font_rid, int64_t p_size, double p_underline_thickness) {
	_ov_call__font_set_underline_thickness(p_font_rid, p_size, p_underline_thickness);
}

double TextServerExtension::font_get_underline_thickness(const RID &p_font_rid, int64_t p_size) const {
	double ret = 0.0;
	if (_ov_call__font_get_underline_thickness(ret, p_font_rid, p_size)) {
		return ret;
	}
	return 0.0;
}

void TextServerExtension::font_set_scale(const RID &p_font_rid, int64_t p_size, double p_scale) {
	_ov_call__font_set_scale(p_font_rid, p_size, p_scale);
}

double TextServerExtension::font_get_scale(const RID &p_font_rid, int64_t p_size) const {
	double ret = 0.0;
	if (_ov_call__font_get_scale(ret, p_font_rid, p_size)) {
		return ret;
	}
	return 0.0;
}

int64_t TextServerExtension::font_get_texture_count(const RID &p_font_rid, const Vector2i &p_size) const {
	int64_t ret = {};
	if (_ov_call__font_get_texture_count(ret, p_font_rid, p_size)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::font_clear_textures(const RID &p_font_rid, const Vector2i &p_size) {
	_ov_call__font_clear_textures(p_font_rid, p_size);
}

void TextServerExtension::font_remove_texture(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) {
	_ov_call__font_remove_texture(p_font_rid, p_size, p_texture_index);
}

void TextServerExtension::font_set_texture_image(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index, const Ref<Image> &p_texture_image) {
	_ov_call__font_set_texture_image(p_font_rid, p_size, p_texture_index, p_texture_image);
}

Ref<Image> TextServerExtension::font_get_texture_image(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) const {
	Ref<Image> ret{};
	if (_ov_call__font_get_texture_image(ret, p_font_rid, p_size, p_texture_index)) {
		return ret;
	}
	return Ref<Image>();
}

void TextServerExtension::font_set_texture_offsets(const RID &p_font_rid, const Vector2i &p_size,
		int64_t p_texture_index, const PackedInt32Array &p_texture_offsets) {
	_ov_call__font_set_texture_offsets(p_font_rid, p_size, p_texture_index, p_texture_offsets);
}

PackedInt32Array TextServerExtension::font_get_texture_offsets(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) const {
	PackedInt32Array ret{};
	if (_ov_call__font_get_texture_offsets(ret, p_font_rid, p_size, p_texture_index)) {
		return ret;
	}
	return PackedInt32Array();
}

PackedInt32Array TextServerExtension::font_get_glyph_list(const RID &p_font_rid, const Vector2i &p_size) const {
	PackedInt32Array ret{};
	if (_ov_call__font_get_glyph_list(ret, p_font_rid, p_size)) {
		return ret;
	}
	return PackedInt32Array();
}

void TextServerExtension::font_clear_glyphs(const RID &p_font_rid, const Vector2i &p_size) {
	_ov_call__font_clear_glyphs(p_font_rid, p_size);
}

void TextServerExtension::font_remove_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) {
	_ov_call__font_remove_glyph(p_font_rid, p_size, p_glyph);
}

Vector2 TextServerExtension::font_get_glyph_advance(const RID &p_font_rid, int64_t p_size, int64_t p_glyph) const {
	Vector2 ret{};
	if (_ov_call__font_get_glyph_advance(ret, p_font_rid, p_size, p_glyph)) {
		return ret;
	}
	return Vector2();
}

void TextServerExtension::font_set_glyph_advance(
		const RID &p_font_rid, int64_t p_size, int64_t p_glyph, const Vector2 &p_glyph_advance) {
	_ov_call__font_set_glyph_advance(p_font_rid, p_size, p_glyph, p_glyph_advance);
}

Vector2 TextServerExtension::font_get_glyph_offset(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	Vector2 ret{};
	if (_ov_call__font_get_glyph_offset(ret, p_font_rid, p_size, p_glyph)) {
		return ret;
	}
	return Vector2();
}

void TextServerExtension::font_set_glyph_offset(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_offset) {
	_ov_call__font_set_glyph_offset(p_font_rid, p_size, p_glyph, p_glyph_offset);
}

Vector2 TextServerExtension::font_get_glyph_size(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	Vector2 ret{};
	if (_ov_call__font_get_glyph_size(ret, p_font_rid, p_size, p_glyph)) {
		return ret;
	}
	return Vector2();
}

void TextServerExtension::font_set_glyph_size(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_size) {
	_ov_call__font_set_glyph_size(p_font_rid, p_size, p_glyph, p_glyph_size);
}

Rect2 TextServerExtension::font_get_glyph_uv_rect(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	Rect2 ret{};
	if (_ov_call__font_get_glyph_uv_rect(ret, p_font_rid, p_size, p_glyph)) {
		return ret;
	}
	return Rect2();
}

void TextServerExtension::font_set_glyph_uv_rect(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Rect2 &p_glyph_uv_rect) {
	_ov_call__font_set_glyph_uv_rect(p_font_rid, p_size, p_glyph, p_glyph_uv_rect);
}

int64_t TextServerExtension::font_get_glyph_texture_idx(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	int64_t ret = {};
	if (_ov_call__font_get_glyph_texture_idx(ret, p_font_rid, p_size, p_glyph)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::font_set_glyph_texture_idx(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, int64_t p_glyph_texture_idx) {
	_ov_call__font_set_glyph_texture_idx(p_font_rid, p_size, p_glyph, p_glyph_texture_idx);
}

RID TextServerExtension::font_get_glyph_texture_rid(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	RID ret{};
	if (_ov_call__font_get_glyph_texture_rid(ret, p_font_rid, p_size, p_glyph)) {
		return ret;
	}
	return RID();
}

Vector2 TextServerExtension::font_get_glyph_texture_size(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	Vector2 ret{};
	if (_ov_call__font_get_glyph_texture_size(ret, p_font_rid, p_size, p_glyph)) {
		return ret;
	}
	return Vector2();
}

Dictionary TextServerExtension::font_get_glyph_contours(const RID &p_font_rid, int64_t p_size, int64_t p_index) const {
	Dictionary ret{};
	if (_ov_call__font_get_glyph_contours(ret, p_font_rid, p_size, p_index)) {
		return ret;
	}
	return Dictionary();
}

TypedArray<Vector2i> TextServerExtension::font_get_kerning_list(const RID &p_font_rid, int64_t p_size) const {
	TypedArray<Vector2i> ret{};
	if (_ov_call__font_get_kerning_list(ret, p_font_rid, p_size)) {
		return ret;
	}
	return TypedArray<Vector2i>();
}

void TextServerExtension::font_clear_kerning_map(const RID &p_font_rid, int64_t p_size) {
	_ov_call__font_clear_kerning_map(p_font_rid, p_size);
}

void TextServerExtension::font_remove_kerning(const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair) {
	_ov_call__font_remove_kerning(p_font_rid, p_size, p_glyph_pair);
}

void TextServerExtension::font_set_kerning(
		const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair, const Vector2 &p_kerning) {
	_ov_call__font_set_kerning(p_font_rid, p_size, p_glyph_pair, p_kerning);
}

Vector2 TextServerExtension::font_get_kerning(
		const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair) const {
	Vector2 ret{};
	if (_ov_call__font_get_kerning(ret, p_font_rid, p_size, p_glyph_pair)) {
		return ret;
	}
	return Vector2();
}

int64_t TextServerExtension::font_get_glyph_index(
		const RID &p_font_rid, int64_t p_size, int64_t p_char, int64_t p_variation_selector) const {
	int64_t ret = {};
	if (_ov_call__font_get_glyph_index(ret, p_font_rid, p_size, p_char, p_variation_selector)) {
		return ret;
	}
	return 0;
}

int64_t TextServerExtension::font_get_char_from_glyph_index(
		const RID &p_font_rid, int64_t p_size, int64_t p_glyph_index) const {
	int64_t ret = {};
	if (_ov_call__font_get_char_from_glyph_index(ret, p_font_rid, p_size, p_glyph_index)) {
		return ret;
	}
	return 0;
}

bool TextServerExtension::font_has_char(const RID &p_font_rid, int64_t p_char) const {
	bool ret = false;
	if (_ov_call__font_has_char(ret, p_font_rid, p_char)) {
		return ret;
	}
	return false;
}

String TextServerExtension::font_get_supported_chars(const RID &p_font_rid) const {
	String ret{};
	if (_ov_call__font_get_supported_chars(ret, p_font_rid)) {
		return ret;
	}
	return String();
}

PackedInt32Array TextServerExtension::font_get_supported_glyphs(const RID &p_font_rid) const {
	PackedInt32Array ret{};
	if (_ov_call__font_get_supported_glyphs(ret, p_font_rid)) {
		return ret;
	}
	return PackedInt32Array();
}

void TextServerExtension::font_render_range(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_start, int64_t p_end) {
	_ov_call__font_render_range(p_font_rid, p_size, p_start, p_end);
}

void TextServerExtension::font_render_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) {
	_ov_call__font_render_glyph(p_font_rid, p_size, p_glyph);
}

void TextServerExtension::font_draw_glyph(const RID &p_font_rid, const RID &p_canvas, int64_t p_size,
		const Vector2 &p_pos, int64_t p_index, const Color &p_color, float p_oversampling) const {
	_ov_call__font_draw_glyph(p_font_rid, p_canvas, p_size, p_pos, p_index, p_color, p_oversampling);
}

void TextServerExtension::font_draw_glyph_outline(const RID &p_font_rid, const RID &p_canvas, int64_t p_size,
		int64_t p_outline_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color,
		float p_oversampling) const {
	_ov_call__font_draw_glyph_outline(
			p_font_rid, p_canvas, p_size, p_outline_size, p_pos, p_index, p_color, p_oversampling);
}

bool TextServerExtension::font_is_language_supported(const RID &p_font_rid, const String &p_language) const {
	bool ret = false;
	if (_ov_call__font_is_language_supported(ret, p_font_rid, p_language)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_set_language_support_override(
		const RID &p_font_rid, const String &p_language, bool p_supported) {
	_ov_call__font_set_language_support_override(p_font_rid, p_language, p_supported);
}

bool TextServerExtension::font_get_language_support_override(const RID &p_font_rid, const String &p_language) {
	bool ret = false;
	if (_ov_call__font_get_language_support_override(ret, p_font_rid, p_language)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_remove_language_support_override(const RID &p_font_rid, const String &p_language) {
	_ov_call__font_remove_language_support_override(p_font_rid, p_language);
}

PackedStringArray TextServerExtension::font_get_language_support_overrides(const RID &p_font_rid) {
	PackedStringArray ret{};
	if (_ov_call__font_get_language_support_overrides(ret, p_font_rid)) {
		return ret;
	}
	return PackedStringArray();
}

bool TextServerExtension::font_is_script_supported(const RID &p_font_rid, const String &p_script) const {
	bool ret = false;
	if (_ov_call__font_is_script_supported(ret, p_font_rid, p_script)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_set_script_support_override(
		const RID &p_font_rid, const String &p_script, bool p_supported) {
	_ov_call__font_set_script_support_override(p_font_rid, p_script, p_supported);
}

bool TextServerExtension::font_get_script_support_override(const RID &p_font_rid, const String &p_script) {
	bool ret = false;
	if (_ov_call__font_get_script_support_override(ret, p_font_rid, p_script)) {
		return ret;
	}
	return false;
}

void TextServerExtension::font_remove_script_support_override(const RID &p_font_rid, const String &p_script) {
	_ov_call__font_remove_script_support_override(p_font_rid, p_script);
}

PackedStringArray TextServerExtension::font_get_script_support_overrides(const RID &p_font_rid) {
	PackedStringArray ret{};
	if (_ov_call__font_get_script_support_overrides(ret, p_font_rid)) {
		return ret;
	}
	return PackedStringArray();
}

void TextServerExtension::font_set_opentype_feature_overrides(
		const RID &p_font_rid, const Dictionary &p_opentype_feature_overrides) {
	_ov_call__font_set_opentype_feature_overrides(p_font_rid, p_opentype_feature_overrides);
}

Dictionary TextServerExtension::font_get_opentype_feature_overrides(const RID &p_font_rid) const {
	Dictionary ret{};
	if (_ov_call__font_get_opentype_feature_overrides(ret, p_font_rid)) {
		return ret;
	}
	return Dictionary();
}

Dictionary TextServerExtension::font_supported_feature_list(const RID &p_font_rid) const {
	Dictionary ret{};
	if (_ov_call__font_supported_feature_list(ret, p_font_rid)) {
		return ret;
	}
	return Dictionary();
}

Dictionary TextServerExtension::font_supported_variation_list(const RID &p_font_rid) const {
	Dictionary ret{};
	if (_ov_call__font_supported_variation_list(ret, p_font_rid)) {
		return ret;
	}
	return Dictionary();
}

double TextServerExtension::font_get_global_oversampling() const {
	double ret = 0.0;
	if (_ov_call__font_get_global_oversampling(ret)) {
		return ret;
	}
	return TextServer::font_get_global_oversampling();
}

void TextServerExtension::font_set_global_oversampling(double p_oversampling) {
	if (!_ov_call__font_set_global_oversampling(p_oversampling)) {
		TextServer::font_set_global_oversampling(p_oversampling);
	}
}

void TextServerExtension::reference_oversampling_level(double p_oversampling) {
	if (!_ov_call__reference_oversampling_level(p_oversampling)) {
		TextServer::reference_oversampling_level(p_oversampling);
	}
}

void TextServerExtension::unreference_oversampling_level(double p_oversampling) {
	if (!_ov_call__unreference_oversampling_level(p_oversampling)) {
		TextServer::unreference_oversampling_level(p_oversampling);
	}
}

Vector2 TextServerExtension::get_hex_code_box_size(int64_t p_size, int64_t p_index) const {
	Vector2 ret{};
	if (_ov_call__get_hex_code_box_size(ret, p_size, p_index)) {
		return ret;
	}
	return TextServer::get_hex_code_box_size(p_size, p_index);
}

void TextServerExtension::draw_hex_code_box(
		const RID &p_canvas, int64_t p_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color) const {
	if (!_ov_call__draw_hex_code_box(p_canvas, p_size, p_pos, p_index, p_color)) {
		TextServer::draw_hex_code_box(p_canvas, p_size, p_pos, p_index, p_color);
	}
}

RID TextServerExtension::create_shaped_text(Direction p_direction, Orientation p_orientation) {
	RID ret{};
	if (_ov_call__create_shaped_text(ret, p_direction, p_orientation)) {
		return ret;
	}
	return RID();
}

void TextServerExtension::shaped_text_clear(const RID &p_shaped) {
	_ov_call__shaped_text_clear(p_shaped);
}

RID TextServerExtension::shaped_text_duplicate(const RID &p_shaped) {
	RID ret{};
	if (_ov_call__shaped_text_duplicate(ret, p_shaped)) {
		return ret;
	}
	return RID();
}

void TextServerExtension::shaped_text_set_direction(const RID &p_shaped, Direction p_direction) {
	_ov_call__shaped_text_set_direction(p_shaped, p_direction);
}

TextServer::Direction TextServerExtension::shaped_text_get_direction(const RID &p_shaped) const {
	Direction ret = {};
	if (_ov_call__shaped_text_get_direction(ret, p_shaped)) {
		return ret;
	}
	return Direction();
}

TextServer::Direction TextServerExtension::shaped_text_get_inferred_direction(const RID &p_shaped) const {
	Direction ret = {};
	if (_ov_call__shaped_text_get_inferred_direction(ret, p_shaped)) {
		return ret;
	}
	return DIRECTION_LTR;
}

void TextServerExtension::shaped_text_set_bidi_override(const RID &p_shaped, const Array &p_bidi_override) {
	_ov_call__shaped_text_set_bidi_override(p_shaped, p_bidi_override);
}

void TextServerExtension::shaped_text_set_custom_punctuation(const RID &p_shaped, const String &p_custom_punctuation) {
	_ov_call__shaped_text_set_custom_punctuation(p_shaped, p_custom_punctuation);
}

String TextServerExtension::shaped_text_get_custom_punctuation(const RID &p_shaped) const {
	String ret{};
	if (_ov_call__shaped_text_get_custom_punctuation(ret, p_shaped)) {
		return ret;
	}
	return String();
}

void TextServerExtension::shaped_text_set_custom_ellipsis(const RID &p_shaped, int64_t p_custom_ellipsis) {
	_ov_call__shaped_text_set_custom_ellipsis(p_shaped, p_custom_ellipsis);
}

int64_t TextServerExtension::shaped_text_get_custom_ellipsis(const RID &p_shaped) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_get_custom_ellipsis(ret, p_shaped)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::shaped_text_set_orientation(const RID &p_shaped, Orientation p_orientation) {
	_ov_call__shaped_text_set_orientation(p_shaped, p_orientation);
}

TextServer::Orientation TextServerExtension::shaped_text_get_orientation(const RID &p_shaped) const {
	Orientation ret = {};
	if (_ov_call__shaped_text_get_orientation(ret, p_shaped)) {
		return ret;
	}
	return Orientation();
}

void TextServerExtension::shaped_text_set_preserve_invalid(const RID &p_shaped, bool p_preserve_invalid) {
	_ov_call__shaped_text_set_preserve_invalid(p_shaped, p_preserve_invalid);
}

bool TextServerExtension::shaped_text_get_preserve_invalid(const RID &p_shaped) const {
	bool ret = false;
	if (_ov_call__shaped_text_get_preserve_invalid(ret, p_shaped)) {
		return ret;
	}
	return false;
}

void TextServerExtension::shaped_text_set_preserve_control(const RID &p_shaped, bool p_preserve_control) {
	_ov_call__shaped_text_set_preserve_control(p_shaped, p_preserve_control);
}

bool TextServerExtension::shaped_text_get_preserve_control(const RID &p_shaped) const {
	bool ret = false;
	if (_ov_call__shaped_text_get_preserve_control(ret, p_shaped)) {
		return ret;
	}
	return false;
}

void TextServerExtension::shaped_text_set_spacing(const RID &p_shaped, SpacingType p_spacing_type, int64_t p_value) {
	_ov_call__shaped_text_set_spacing(p_shaped, p_spacing_type, p_value);
}

int64_t TextServerExtension::shaped_text_get_spacing(const RID &p_shaped, SpacingType p_spacing_type) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_get_spacing(ret, p_shaped, p_spacing_type)) {
		return ret;
	}
	return 0;
}

bool TextServerExtension::shaped_text_add_string(const RID &p_shaped, const String &p_text,
		const TypedArray<RID> &p_fonts, int64_t p_size, const Dictionary &p_opentype_features, const String &p_language,
		const Variant &p_meta) {
	bool ret = false;
	if (_ov_call__shaped_text_add_string(
				ret, p_shaped, p_text, p_fonts, p_size, p_opentype_features, p_language, p_meta)) {
		return ret;
	}
	return false;
}

bool TextServerExtension::shaped_text_add_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
		InlineAlignment p_inline_align, int64_t p_length, double p_baseline) {
	bool ret = false;
	if (_ov_call__shaped_text_add_object(ret, p_shaped, p_key, p_size, p_inline_align, p_length, p_baseline)) {
		return ret;
	}
	return false;
}

bool TextServerExtension::shaped_text_resize_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
		InlineAlignment p_inline_align, double p_baseline) {
	bool ret = false;
	if (_ov_call__shaped_text_resize_object(ret, p_shaped, p_key, p_size, p_inline_align, p_baseline)) {
		return ret;
	}
	return false;
}

bool TextServerExtension::shaped_text_has_object(const RID &p_shaped, const Variant &p_key) const {
	bool ret = false;
	if (_ov_call__shaped_text_has_object(ret, p_shaped, p_key)) {
		return ret;
	}
	return false;
}

String TextServerExtension::shaped_get_text(const RID &p_shaped) const {
	String ret{};
	if (_ov_call__shaped_get_text(ret, p_shaped)) {
		return ret;
	}
	return String();
}

int64_t TextServerExtension::shaped_get_span_count(const RID &p_shaped) const {
	int64_t ret = {};
	if (_ov_call__shaped_get_span_count(ret, p_shaped)) {
		return ret;
	}
	return 0;
}

Variant TextServerExtension::shaped_get_span_meta(const RID &p_shaped, int64_t p_index) const {
	Variant ret{};
	if (_ov_call__shaped_get_span_meta(ret, p_shaped, p_index)) {
		return ret;
	}
	return Variant();
}

Variant TextServerExtension::shaped_get_span_embedded_object(const RID &p_shaped, int64_t p_index) const {
	Variant ret{};
	if (_ov_call__shaped_get_span_embedded_object(ret, p_shaped, p_index)) {
		return ret;
	}
	return Variant();
}

String TextServerExtension::shaped_get_span_text(const RID &p_shaped, int64_t p_index) const {
	String ret{};
	if (_ov_call__shaped_get_span_text(ret, p_shaped, p_index)) {
		return ret;
	}
	return String();
}

Variant TextServerExtension::shaped_get_span_object(const RID &p_shaped, int64_t p_index) const {
	Variant ret{};
	if (_ov_call__shaped_get_span_object(ret, p_shaped, p_index)) {
		return ret;
	}
	return Variant();
}

void TextServerExtension::shaped_set_span_update_font(const RID &p_shaped, int64_t p_index,
		const TypedArray<RID> &p_fonts, int64_t p_size, const Dictionary &p_opentype_features) {
	_ov_call__shaped_set_span_update_font(p_shaped, p_index, p_fonts, p_size, p_opentype_features);
}

int64_t TextServerExtension::shaped_get_run_count(const RID &p_shaped) const {
	int64_t ret = {};
	if (_ov_call__shaped_get_run_count(ret, p_shaped)) {
		return ret;
	}
	return 0;
}

String TextServerExtension::shaped_get_run_text(const RID &p_shaped, int64_t p_index) const {
	String ret{};
	if (_ov_call__shaped_get_run_text(ret, p_shaped, p_index)) {
		return ret;
	}
	return String();
}

Vector2i TextServerExtension::shaped_get_run_range(const RID &p_shaped, int64_t p_index) const {
	Vector2i ret{};
	if (_ov_call__shaped_get_run_range(ret, p_shaped, p_index)) {
		return ret;
	}
	return Vector2i();
}

Vector2i TextServerExtension::shaped_get_run_glyph_range(const RID &p_shaped, int64_t p_index) const {
	Vector2i ret{};
	if (_ov_call__shaped_get_run_glyph_range(ret, p_shaped, p_index)) {
		return ret;
	}
	return Vector2i();
}

RID TextServerExtension::shaped_get_run_font_rid(const RID &p_shaped, int64_t p_index) const {
	RID ret{};
	if (_ov_call__shaped_get_run_font_rid(ret, p_shaped, p_index)) {
		return ret;
	}
	return RID();
}

int32_t TextServerExtension::shaped_get_run_font_size(const RID &p_shaped, int64_t p_index) const {
	int32_t ret = {};
	if (_ov_call__shaped_get_run_font_size(ret, p_shaped, p_index)) {
		return ret;
	}
	return 0;
}

String TextServerExtension::shaped_get_run_language(const RID &p_shaped, int64_t p_index) const {
	String ret{};
	if (_ov_call__shaped_get_run_language(ret, p_shaped, p_index)) {
		return ret;
	}
	return String();
}

TextServer::Direction TextServerExtension::shaped_get_run_direction(const RID &p_shaped, int64_t p_index) const {
	Direction ret = {};
	if (_ov_call__shaped_get_run_direction(ret, p_shaped, p_index)) {
		return ret;
	}
	return DIRECTION_LTR;
}

Variant TextServerExtension::shaped_get_run_object(const RID &p_shaped, int64_t p_index) const {
	Variant ret{};
	if (_ov_call__shaped_get_run_object(ret, p_shaped, p_index)) {
		return ret;
	}
	return Variant();
}

RID TextServerExtension::shaped_text_substr(const RID &p_shaped, int64_t p_start, int64_t p_length) const {
	RID ret{};
	if (_ov_call__shaped_text_substr(ret, p_shaped, p_start, p_length)) {
		return ret;
	}
	return RID();
}

RID TextServerExtension::shaped_text_get_parent(const RID &p_shaped) const {
	RID ret{};
	if (_ov_call__shaped_text_get_parent(ret, p_shaped)) {
		return ret;
	}
	return RID();
}

double TextServerExtension::shaped_text_fit_to_width(
		const RID &p_shaped, double p_width, BitField<JustificationFlag> p_justification_flags) {
	double ret = 0.0;
	if (_ov_call__shaped_text_fit_to_width(ret, p_shaped, p_width, p_justification_flags)) {
		return ret;
	}
	return 0.0;
}

double TextServerExtension::shaped_text_tab_align(const RID &p_shaped, const PackedFloat32Array &p_tab_stops) {
	double ret = 0.0;
	if (_ov_call__shaped_text_tab_align(ret, p_shaped, p_tab_stops)) {
		return ret;
	}
	return 0.0;
}

bool TextServerExtension::shaped_text_shape(const RID &p_shaped) {
	bool ret = false;
	if (_ov_call__shaped_text_shape(ret, p_shaped)) {
		return ret;
	}
	return false;
}

bool TextServerExtension::shaped_text_update_breaks(const RID &p_shaped) {
	bool ret = false;
	if (_ov_call__shaped_text_update_breaks(ret, p_shaped)) {
		return ret;
	}
	return false;
}

bool TextServerExtension::shaped_text_update_justification_ops(const RID &p_shaped) {
	bool ret = false;
	if (_ov_call__shaped_text_update_justification_ops(ret, p_shaped)) {
		return ret;
	}
	return false;
}

bool TextServerExtension::shaped_text_is_ready(const RID &p_shaped) const {
	bool ret = false;
	if (_ov_call__shaped_text_is_ready(ret, p_shaped)) {
		return ret;
	}
	return false;
}

const Glyph *TextServerExtension::shaped_text_get_glyphs(const RID &p_shaped) const {
	const Glyph *ret = nullptr;
	if (_ov_call__shaped_text_get_glyphs(ret, p_shaped)) {
		return ret;
	}
	return nullptr;
}

const Glyph *TextServerExtension::shaped_text_sort_logical(const RID &p_shaped) {
	const Glyph *ret = nullptr;
	if (_ov_call__shaped_text_sort_logical(ret, p_shaped)) {
		return ret;
	}
	return nullptr;
}

int64_t TextServerExtension::shaped_text_get_glyph_count(const RID &p_shaped) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_get_glyph_count(ret, p_shaped)) {
		return ret;
	}
	return 0;
}

Vector2i TextServerExtension::shaped_text_get_range(const RID &p_shaped) const {
	Vector2i ret{};
	if (_ov_call__shaped_text_get_range(ret, p_shaped)) {
		return ret;
	}
	return Vector2i();
}

PackedInt32Array TextServerExtension::shaped_text_get_line_breaks_adv(const RID &p_shaped,
		const PackedFloat32Array &p_width, int64_t p_start, bool p_once, BitField<LineBreakFlag> p_break_flags) const {
	PackedInt32Array ret{};
	if (_ov_call__shaped_text_get_line_breaks_adv(ret, p_shaped, p_width, p_start, p_once, p_break_flags)) {
		return ret;
	}
	return TextServer::shaped_text_get_line_breaks_adv(p_shaped, p_width, p_start, p_once, p_break_flags);
}

PackedInt32Array TextServerExtension::shaped_text_get_line_breaks(
		const RID &p_shaped, double p_width, int64_t p_start, BitField<LineBreakFlag> p_break_flags) const {
	PackedInt32Array ret{};
	if (_ov_call__shaped_text_get_line_breaks(ret, p_shaped, p_width, p_start, p_break_flags)) {
		return ret;
	}
	return TextServer::shaped_text_get_line_breaks(p_shaped, p_width, p_start, p_break_flags);
}

PackedInt32Array TextServerExtension::shaped_text_get_word_breaks(const RID &p_shaped,
		BitField<GraphemeFlag> p_grapheme_flags, BitField<GraphemeFlag> p_skip_grapheme_flags) const {
	PackedInt32Array ret{};
	if (_ov_call__shaped_text_get_word_breaks(ret, p_shaped, p_grapheme_flags, p_skip_grapheme_flags)) {
		return ret;
	}
	return TextServer::shaped_text_get_word_breaks(p_shaped, p_grapheme_flags, p_skip_grapheme_flags);
}

int64_t TextServerExtension::shaped_text_get_trim_pos(const RID &p_shaped) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_get_trim_pos(ret, p_shaped)) {
		return ret;
	}
	return 0;
}

int64_t TextServerExtension::shaped_text_get_ellipsis_pos(const RID &p_shaped) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_get_ellipsis_pos(ret, p_shaped)) {
		return ret;
	}
	return 0;
}

const Glyph *TextServerExtension::shaped_text_get_ellipsis_glyphs(const RID &p_shaped) const {
	const Glyph *ret = nullptr;
	if (_ov_call__shaped_text_get_ellipsis_glyphs(ret, p_shaped)) {
		return ret;
	}
	return nullptr;
}

int64_t TextServerExtension::shaped_text_get_ellipsis_glyph_count(const RID &p_shaped) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_get_ellipsis_glyph_count(ret, p_shaped)) {
		return ret;
	}
	return 0;
}

void TextServerExtension::shaped_text_overrun_trim_to_width(
		const RID &p_shaped, double p_width, BitField<TextOverrunFlag> p_trim_flags) {
	_ov_call__shaped_text_overrun_trim_to_width(p_shaped, p_width, p_trim_flags);
}

Array TextServerExtension::shaped_text_get_objects(const RID &p_shaped) const {
	Array ret{};
	if (_ov_call__shaped_text_get_objects(ret, p_shaped)) {
		return ret;
	}
	return Array();
}

Rect2 TextServerExtension::shaped_text_get_object_rect(const RID &p_shaped, const Variant &p_key) const {
	Rect2 ret{};
	if (_ov_call__shaped_text_get_object_rect(ret, p_shaped, p_key)) {
		return ret;
	}
	return Rect2();
}

Vector2i TextServerExtension::shaped_text_get_object_range(const RID &p_shaped, const Variant &p_key) const {
	Vector2i ret{};
	if (_ov_call__shaped_text_get_object_range(ret, p_shaped, p_key)) {
		return ret;
	}
	return Vector2i();
}

int64_t TextServerExtension::shaped_text_get_object_glyph(const RID &p_shaped, const Variant &p_key) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_get_object_glyph(ret, p_shaped, p_key)) {
		return ret;
	}
	return 0;
}

Vector2 TextServerExtension::shaped_text_get_size(const RID &p_shaped) const {
	Vector2 ret{};
	if (_ov_call__shaped_text_get_size(ret, p_shaped)) {
		return ret;
	}
	return Vector2();
}

double TextServerExtension::shaped_text_get_ascent(const RID &p_shaped) const {
	double ret = 0.0;
	if (_ov_call__shaped_text_get_ascent(ret, p_shaped)) {
		return ret;
	}
	return 0.0;
}

double TextServerExtension::shaped_text_get_descent(const RID &p_shaped) const {
	double ret = 0.0;
	if (_ov_call__shaped_text_get_descent(ret, p_shaped)) {
		return ret;
	}
	return 0.0;
}

double TextServerExtension::shaped_text_get_width(const RID &p_shaped) const {
	double ret = 0.0;
	if (_ov_call__shaped_text_get_width(ret, p_shaped)) {
		return ret;
	}
	return 0.0;
}

double TextServerExtension::shaped_text_get_underline_position(const RID &p_shaped) const {
	double ret = 0.0;
	if (_ov_call__shaped_text_get_underline_position(ret, p_shaped)) {
		return ret;
	}
	return 0.0;
}

double TextServerExtension::shaped_text_get_underline_thickness(const RID &p_shaped) const {
	double ret = 0.0;
	if (_ov_call__shaped_text_get_underline_thickness(ret, p_shaped)) {
		return ret;
	}
	return 0.0;
}

TextServer::Direction TextServerExtension::shaped_text_get_dominant_direction_in_range(
		const RID &p_shaped, int64_t p_start, int64_t p_end) const {
	Direction ret = {};
	if (_ov_call__shaped_text_get_dominant_direction_in_range(ret, p_shaped, p_start, p_end)) {
		return ret;
	}
	return TextServer::shaped_text_get_dominant_direction_in_range(p_shaped, p_start, p_end);
}

void TextServerExtension::shaped_text_get_carets(const RID &p_shaped, int64_t p_pos, CaretInfo *r_caret) const {
	if (!_ov_call__shaped_text_get_carets(p_shaped, p_pos, r_caret)) {
		TextServer::shaped_text_get_carets(p_shaped, p_pos, r_caret);
	}
}

PackedVector2Array TextServerExtension::shaped_text_get_selection(
		const RID &p_shaped, int64_t p_start, int64_t p_end) const {
	PackedVector2Array ret{};
	if (_ov_call__shaped_text_get_selection(ret, p_shaped, p_start, p_end)) {
		return ret;
	}
	return TextServer::shaped_text_get_selection(p_shaped, p_start, p_end);
}

int64_t TextServerExtension::shaped_text_hit_test_grapheme(const RID &p_shaped, double p_coord) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_hit_test_grapheme(ret, p_shaped, p_coord)) {
		return ret;
	}
	return TextServer::shaped_text_hit_test_grapheme(p_shaped, p_coord);
}

int64_t TextServerExtension::shaped_text_hit_test_position(const RID &p_shaped, double p_coord) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_hit_test_position(ret, p_shaped, p_coord)) {
		return ret;
	}
	return TextServer::shaped_text_hit_test_position(p_shaped, p_coord);
}

Vector2 TextServerExtension::shaped_text_get_grapheme_bounds(const RID &p_shaped, int64_t p_pos) const {
	Vector2 ret{};
	if (_ov_call__shaped_text_get_grapheme_bounds(ret, p_shaped, p_pos)) {
		return ret;
	}
	return TextServer::shaped_text_get_grapheme_bounds(p_shaped, p_pos);
}

int64_t TextServerExtension::shaped_text_next_grapheme_pos(const RID &p_shaped, int64_t p_pos) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_next_grapheme_pos(ret, p_shaped, p_pos)) {
		return ret;
	}
	return TextServer::shaped_text_next_grapheme_pos(p_shaped, p_pos);
}

int64_t TextServerExtension::shaped_text_prev_grapheme_pos(const RID &p_shaped, int64_t p_pos) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_prev_grapheme_pos(ret, p_shaped, p_pos)) {
		return ret;
	}
	return TextServer::shaped_text_prev_grapheme_pos(p_shaped, p_pos);
}

PackedInt32Array TextServerExtension::shaped_text_get_character_breaks(const RID &p_shaped) const {
	PackedInt32Array ret{};
	if (_ov_call__shaped_text_get_character_breaks(ret, p_shaped)) {
		return ret;
	}
	return PackedInt32Array();
}

int64_t TextServerExtension::shaped_text_next_character_pos(const RID &p_shaped, int64_t p_pos) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_next_character_pos(ret, p_shaped, p_pos)) {
		return ret;
	}
	return TextServer::shaped_text_next_character_pos(p_shaped, p_pos);
}

int64_t TextServerExtension::shaped_text_prev_character_pos(const RID &p_shaped, int64_t p_pos) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_prev_character_pos(ret, p_shaped, p_pos)) {
		return ret;
	}
	return TextServer::shaped_text_prev_character_pos(p_shaped, p_pos);
}

int64_t TextServerExtension::shaped_text_closest_character_pos(const RID &p_shaped, int64_t p_pos) const {
	int64_t ret = {};
	if (_ov_call__shaped_text_closest_character_pos(ret, p_shaped, p_pos)) {
		return ret;
	}
	return TextServer::shaped_text_closest_character_pos(p_shaped, p_pos);
}

void TextServerExtension::shaped_text_draw(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos,
		double p_clip_l, double p_clip_r, const Color &p_color, float p_oversampling) const {
	if (!_ov_call__shaped_text_draw(p_shaped, p_canvas, p_pos, p_clip_l, p_clip_r, p_color, p_oversampling)) {
		TextServer::shaped_text_draw(p_shaped, p_canvas, p_pos, p_clip_l, p_clip_r, p_color, p_oversampling);
	}
}

void TextServerExtension::shaped_text_draw_outline(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos,
		double p_clip_l, double p_clip_r, int64_t p_outline_size, const Color &p_color, float p_oversampling) const {
	if (!_ov_call__shaped_text_draw_outline(
				p_shaped, p_canvas, p_pos, p_clip_l, p_clip_r, p_outline_size, p_color, p_oversampling)) {
		TextServer::shaped_text_draw_outline(
				p_shaped, p_canvas, p_pos, p_clip_l, p_clip_r, p_outline_size, p_color, p_oversampling);
	}
}

String TextServerExtension::format_number(const String &p_string, const String &p_language) const {
	String ret{};
	if (_ov_call__format_number(ret, p_string, p_language)) {
		return ret;
	}
	return TextServer::format_number(p_string, p_language);
}

String TextServerExtension::parse_number(const String &p_string, const String &p_language) const {
	String ret{};
	if (_ov_call__parse_number(ret, p_string, p_language)) {
		return ret;
	}
	return TextServer::parse_number(p_string, p_language);
}

String TextServerExtension::percent_sign(const String &p_language) const {
	String ret{};
	if (_ov_call__percent_sign(ret, p_language)) {
		return ret;
	}
	return TextServer::percent_sign(p_language);
}

PackedInt32Array TextServerExtension::string_get_word_breaks(
		const String &p_string, const String &p_language, int64_t p_chars_per_line) const {
	PackedInt32Array ret{};
	if (_ov_call__string_get_word_breaks(ret, p_string, p_language, p_chars_per_line)) {
		return ret;
	}
	return PackedInt32Array();
}

PackedInt32Array TextServerExtension::string_get_character_breaks(
		const String &p_string, const String &p_language) const {
	PackedInt32Array ret{};
	if (_ov_call__string_get_character_breaks(ret, p_string, p_language)) {
		return ret;
	}
	return TextServer::string_get_character_breaks(p_string, p_language);
}

int64_t TextServerExtension::is_confusable(const String &p_string, const PackedStringArray &p_dict) const {
	int64_t ret = {};
	if (_ov_call__is_confusable(ret, p_string, p_dict)) {
		return ret;
	}
	return TextServer::is_confusable(p_string, p_dict);
}

bool TextServerExtension::spoof_check(const String &p_string) const {
	bool ret = false;
	if (_ov_call__spoof_check(ret, p_string)) {
		return ret;
	}
	return TextServer::spoof_check(p_string);
}

String TextServerExtension::strip_diacritics(const String &p_string) const {
	String ret{};
	if (_ov_call__strip_diacritics(ret, p_string)) {
		return ret;
	}
	return TextServer::strip_diacritics(p_string);
}

bool TextServerExtension::is_valid_identifier(const String &p_string) const {
	bool ret = false;
	if (_ov_call__is_valid_identifier(ret, p_string)) {
		return ret;
	}
	return TextServer::is_valid_identifier(p_string);
}

bool TextServerExtension::is_valid_letter(uint64_t p_unicode) const {
	bool ret = false;
	if (_ov_call__is_valid_letter(ret, p_unicode)) {
		return ret;
	}
	return TextServer::is_valid_letter(p_unicode);
}

String TextServerExtension::string_to_upper(const String &p_string, const String &p_language) const {
	String ret{};
	if (_ov_call__string_to_upper(ret, p_string, p_language)) {
		return ret;
	}
	return p_string;
}

String TextServerExtension::string_to_lower(const String &p_string, const String &p_language) const {
	String ret{};
	if (_ov_call__string_to_lower(ret, p_string, p_language)) {
		return ret;
	}
	return p_string;
}

String TextServerExtension::string_to_title(const String &p_string, const String &p_language) const {
	String ret{};
	if (_ov_call__string_to_title(ret, p_string, p_language)) {
		return ret;
	}
	return p_string;
}

void TextServerExtension::cleanup() {
	if (!_ov_call__cleanup()) {
		TextServer::cleanup();
	}
}
