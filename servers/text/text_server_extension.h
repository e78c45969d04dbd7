#pragma once

// The text server whose operations a script or a native extension supplies. Each operation offers the
// call to the script attached to the object (as the operation's name with a leading underscore), then
// to the object's extension class; when neither supplies it, the operation answers a neutral value,
// or runs the shared implementation of TextServer where there is one. The advanced server and the
// dummy derive from it.

// The overrides describe their arguments, among them images, where they are declared.
#include "core/io/image.h"
#include "core/object/ov_virtual.h"
#include "servers/text/text_server.h"
#include "servers/text/text_server_bound_enum_names.h"

class TextServerExtension : public TextServer {
	OVCLASS(TextServerExtension, TextServer);

protected:
	static void _bind_methods();

public:
	// The script and extension overrides, one per operation, in the operations' order.
	OVVIRTUAL(_has_feature, bool(Feature))
	OVVIRTUAL(_get_name, String())
	OVVIRTUAL(_get_features, int64_t())
	OVVIRTUAL(_free_rid, void(RID))
	OVVIRTUAL(_has, bool(RID))
	OVVIRTUAL(_load_support_data, bool(String))
	OVVIRTUAL(_get_support_data_filename, String())
	OVVIRTUAL(_get_support_data_info, String())
	OVVIRTUAL(_save_support_data, bool(String))
	OVVIRTUAL(_get_support_data, PackedByteArray())
	OVVIRTUAL(_is_locale_using_support_data, bool(String))
	OVVIRTUAL(_is_locale_right_to_left, bool(String))
	OVVIRTUAL(_name_to_tag, int64_t(String))
	OVVIRTUAL(_tag_to_name, String(int64_t))
	OVVIRTUAL(_create_font, RID())
	OVVIRTUAL(_create_font_linked_variation, RID(RID))
	OVVIRTUAL(_font_set_data, void(RID, PackedByteArray))
	OVVIRTUAL(_font_set_data_ptr, void(RID, const uint8_t *, int64_t))
	OVVIRTUAL(_font_set_face_index, void(RID, int64_t))
	OVVIRTUAL(_font_get_face_index, int64_t(RID))
	OVVIRTUAL(_font_get_face_count, int64_t(RID))
	OVVIRTUAL(_font_set_style, void(RID, BitField<FontStyle>))
	OVVIRTUAL(_font_get_style, BitField<FontStyle>(RID))
	OVVIRTUAL(_font_set_name, void(RID, String))
	OVVIRTUAL(_font_get_name, String(RID))
	OVVIRTUAL(_font_get_ot_name_strings, Dictionary(RID))
	OVVIRTUAL(_font_set_style_name, void(RID, String))
	OVVIRTUAL(_font_get_style_name, String(RID))
	OVVIRTUAL(_font_set_weight, void(RID, int64_t))
	OVVIRTUAL(_font_get_weight, int64_t(RID))
	OVVIRTUAL(_font_set_stretch, void(RID, int64_t))
	OVVIRTUAL(_font_get_stretch, int64_t(RID))
	OVVIRTUAL(_font_set_antialiasing, void(RID, FontAntialiasing))
	OVVIRTUAL(_font_get_antialiasing, FontAntialiasing(RID))
	OVVIRTUAL(_font_set_disable_embedded_bitmaps, void(RID, bool))
	OVVIRTUAL(_font_get_disable_embedded_bitmaps, bool(RID))
	OVVIRTUAL(_font_set_generate_mipmaps, void(RID, bool))
	OVVIRTUAL(_font_get_generate_mipmaps, bool(RID))
	OVVIRTUAL(_font_set_multichannel_signed_distance_field, void(RID, bool))
	OVVIRTUAL(_font_is_multichannel_signed_distance_field, bool(RID))
	OVVIRTUAL(_font_set_msdf_pixel_range, void(RID, int64_t))
	OVVIRTUAL(_font_get_msdf_pixel_range, int64_t(RID))
	OVVIRTUAL(_font_set_msdf_size, void(RID, int64_t))
	OVVIRTUAL(_font_get_msdf_size, int64_t(RID))
	OVVIRTUAL(_font_set_fixed_size, void(RID, int64_t))
	OVVIRTUAL(_font_get_fixed_size, int64_t(RID))
	OVVIRTUAL(_font_set_fixed_size_scale_mode, void(RID, FixedSizeScaleMode))
	OVVIRTUAL(_font_get_fixed_size_scale_mode, FixedSizeScaleMode(RID))
	OVVIRTUAL(_font_set_allow_system_fallback, void(RID, bool))
	OVVIRTUAL(_font_is_allow_system_fallback, bool(RID))
	OVVIRTUAL(_font_clear_system_fallback_cache, void())
	OVVIRTUAL(_font_set_force_autohinter, void(RID, bool))
	OVVIRTUAL(_font_is_force_autohinter, bool(RID))
	OVVIRTUAL(_font_set_modulate_color_glyphs, void(RID, bool))
	OVVIRTUAL(_font_is_modulate_color_glyphs, bool(RID))
	OVVIRTUAL(_font_get_palette_count, int64_t(RID))
	OVVIRTUAL(_font_get_palette_name, String(RID, int64_t))
	OVVIRTUAL(_font_get_palette_colors, PackedColorArray(RID, int64_t))
	OVVIRTUAL(_font_set_palette_custom_colors, void(RID, PackedColorArray))
	OVVIRTUAL(_font_get_palette_custom_colors, PackedColorArray(RID))
	OVVIRTUAL(_font_get_used_palette, int64_t(RID))
	OVVIRTUAL(_font_set_used_palette, void(RID, int64_t))
	OVVIRTUAL(_font_set_hinting, void(RID, Hinting))
	OVVIRTUAL(_font_get_hinting, Hinting(RID))
	OVVIRTUAL(_font_set_subpixel_positioning, void(RID, SubpixelPositioning))
	OVVIRTUAL(_font_get_subpixel_positioning, SubpixelPositioning(RID))
	OVVIRTUAL(_font_set_keep_rounding_remainders, void(RID, bool))
	OVVIRTUAL(_font_get_keep_rounding_remainders, bool(RID))
	OVVIRTUAL(_font_set_embolden, void(RID, double))
	OVVIRTUAL(_font_get_embolden, double(RID))
	OVVIRTUAL(_font_set_spacing, void(RID, SpacingType, int64_t))
	OVVIRTUAL(_font_get_spacing, int64_t(RID, SpacingType))
	OVVIRTUAL(_font_set_baseline_offset, void(RID, double))
	OVVIRTUAL(_font_get_baseline_offset, double(RID))
	OVVIRTUAL(_font_set_transform, void(RID, Transform2D))
	OVVIRTUAL(_font_get_transform, Transform2D(RID))
	OVVIRTUAL(_font_set_variation_coordinates, void(RID, Dictionary))
	OVVIRTUAL(_font_get_variation_coordinates, Dictionary(RID))
	OVVIRTUAL(_font_set_oversampling, void(RID, double))
	OVVIRTUAL(_font_get_oversampling, double(RID))
	OVVIRTUAL(_font_get_size_cache_list, TypedArray<Vector2i>(RID))
	OVVIRTUAL(_font_clear_size_cache, void(RID))
	OVVIRTUAL(_font_remove_size_cache, void(RID, Vector2i))
	OVVIRTUAL(_font_get_size_cache_info, TypedArray<Dictionary>(RID))
	OVVIRTUAL(_font_set_ascent, void(RID, int64_t, double))
	OVVIRTUAL(_font_get_ascent, double(RID, int64_t))
	OVVIRTUAL(_font_set_descent, void(RID, int64_t, double))
	OVVIRTUAL(_font_get_descent, double(RID, int64_t))
	OVVIRTUAL(_font_set_underline_position, void(RID, int64_t, double))
	OVVIRTUAL(_font_get_underline_position, double(RID, int64_t))
	OVVIRTUAL(_font_set_underline_thickness, void(RID, int64_t, double))
	OVVIRTUAL(_font_get_underline_thickness, double(RID, int64_t))
	OVVIRTUAL(_font_set_scale, void(RID, int64_t, double))
	OVVIRTUAL(_font_get_scale, double(RID, int64_t))
	OVVIRTUAL(_font_get_texture_count, int64_t(RID, Vector2i))
	OVVIRTUAL(_font_clear_textures, void(RID, Vector2i))
	OVVIRTUAL(_font_remove_texture, void(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_set_texture_image, void(RID, Vector2i, int64_t, Ref<Image>))
	OVVIRTUAL(_font_get_texture_image, Ref<Image>(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_set_texture_offsets, void(RID, Vector2i, int64_t, PackedInt32Array))
	OVVIRTUAL(_font_get_texture_offsets, PackedInt32Array(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_get_glyph_list, PackedInt32Array(RID, Vector2i))
	OVVIRTUAL(_font_clear_glyphs, void(RID, Vector2i))
	OVVIRTUAL(_font_remove_glyph, void(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_get_glyph_advance, Vector2(RID, int64_t, int64_t))
	OVVIRTUAL(_font_set_glyph_advance, void(RID, int64_t, int64_t, Vector2))
	OVVIRTUAL(_font_get_glyph_offset, Vector2(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_set_glyph_offset, void(RID, Vector2i, int64_t, Vector2))
	OVVIRTUAL(_font_get_glyph_size, Vector2(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_set_glyph_size, void(RID, Vector2i, int64_t, Vector2))
	OVVIRTUAL(_font_get_glyph_uv_rect, Rect2(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_set_glyph_uv_rect, void(RID, Vector2i, int64_t, Rect2))
	OVVIRTUAL(_font_get_glyph_texture_idx, int64_t(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_set_glyph_texture_idx, void(RID, Vector2i, int64_t, int64_t))
	OVVIRTUAL(_font_get_glyph_texture_rid, RID(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_get_glyph_texture_size, Vector2(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_get_glyph_contours, Dictionary(RID, int64_t, int64_t))
	OVVIRTUAL(_font_get_kerning_list, TypedArray<Vector2i>(RID, int64_t))
	OVVIRTUAL(_font_clear_kerning_map, void(RID, int64_t))
	OVVIRTUAL(_font_remove_kerning, void(RID, int64_t, Vector2i))
	OVVIRTUAL(_font_set_kerning, void(RID, int64_t, Vector2i, Vector2))
	OVVIRTUAL(_font_get_kerning, Vector2(RID, int64_t, Vector2i))
	OVVIRTUAL(_font_get_glyph_index, int64_t(RID, int64_t, int64_t, int64_t))
	OVVIRTUAL(_font_get_char_from_glyph_index, int64_t(RID, int64_t, int64_t))
	OVVIRTUAL(_font_has_char, bool(RID, int64_t))
	OVVIRTUAL(_font_get_supported_chars, String(RID))
	OVVIRTUAL(_font_get_supported_glyphs, PackedInt32Array(RID))
	OVVIRTUAL(_font_render_range, void(RID, Vector2i, int64_t, int64_t))
	OVVIRTUAL(_font_render_glyph, void(RID, Vector2i, int64_t))
	OVVIRTUAL(_font_draw_glyph, void(RID, RID, int64_t, Vector2, int64_t, Color, float))
	OVVIRTUAL(_font_draw_glyph_outline, void(RID, RID, int64_t, int64_t, Vector2, int64_t, Color, float))
	OVVIRTUAL(_font_is_language_supported, bool(RID, String))
	OVVIRTUAL(_font_set_language_support_override, void(RID, String, bool))
	OVVIRTUAL(_font_get_language_support_override, bool(RID, String))
	OVVIRTUAL(_font_remove_language_support_override, void(RID, String))
	OVVIRTUAL(_font_get_language_support_overrides, PackedStringArray(RID))
	OVVIRTUAL(_font_is_script_supported, bool(RID, String))
	OVVIRTUAL(_font_set_script_support_override, void(RID, String, bool))
	OVVIRTUAL(_font_get_script_support_override, bool(RID, String))
	OVVIRTUAL(_font_remove_script_support_override, void(RID, String))
	OVVIRTUAL(_font_get_script_support_overrides, PackedStringArray(RID))
	OVVIRTUAL(_font_set_opentype_feature_overrides, void(RID, Dictionary))
	OVVIRTUAL(_font_get_opentype_feature_overrides, Dictionary(RID))
	OVVIRTUAL(_font_supported_feature_list, Dictionary(RID))
	OVVIRTUAL(_font_supported_variation_list, Dictionary(RID))
	OVVIRTUAL(_font_get_global_oversampling, double())
	OVVIRTUAL(_font_set_global_oversampling, void(double))
	OVVIRTUAL(_reference_oversampling_level, void(double))
	OVVIRTUAL(_unreference_oversampling_level, void(double))
	OVVIRTUAL(_get_hex_code_box_size, Vector2(int64_t, int64_t))
	OVVIRTUAL(_draw_hex_code_box, void(RID, int64_t, Vector2, int64_t, Color))
	OVVIRTUAL(_create_shaped_text, RID(Direction, Orientation))
	OVVIRTUAL(_shaped_text_clear, void(RID))
	OVVIRTUAL(_shaped_text_duplicate, RID(RID))
	OVVIRTUAL(_shaped_text_set_direction, void(RID, Direction))
	OVVIRTUAL(_shaped_text_get_direction, Direction(RID))
	OVVIRTUAL(_shaped_text_get_inferred_direction, Direction(RID))
	OVVIRTUAL(_shaped_text_set_bidi_override, void(RID, Array))
	OVVIRTUAL(_shaped_text_set_custom_punctuation, void(RID, String))
	OVVIRTUAL(_shaped_text_get_custom_punctuation, String(RID))
	OVVIRTUAL(_shaped_text_set_custom_ellipsis, void(RID, int64_t))
	OVVIRTUAL(_shaped_text_get_custom_ellipsis, int64_t(RID))
	OVVIRTUAL(_shaped_text_set_orientation, void(RID, Orientation))
	OVVIRTUAL(_shaped_text_get_orientation, Orientation(RID))
	OVVIRTUAL(_shaped_text_set_preserve_invalid, void(RID, bool))
	OVVIRTUAL(_shaped_text_get_preserve_invalid, bool(RID))
	OVVIRTUAL(_shaped_text_set_preserve_control, void(RID, bool))
	OVVIRTUAL(_shaped_text_get_preserve_control, bool(RID))
	OVVIRTUAL(_shaped_text_set_spacing, void(RID, SpacingType, int64_t))
	OVVIRTUAL(_shaped_text_get_spacing, int64_t(RID, SpacingType))
	OVVIRTUAL(_shaped_text_add_string, bool(RID, String, TypedArray<RID>, int64_t, Dictionary, String, Variant))
	OVVIRTUAL(_shaped_text_add_object, bool(RID, Variant, Vector2, InlineAlignment, int64_t, double))
	OVVIRTUAL(_shaped_text_resize_object, bool(RID, Variant, Vector2, InlineAlignment, double))
	OVVIRTUAL(_shaped_text_has_object, bool(RID, Variant))
	OVVIRTUAL_REQUIRED(_shaped_get_text, String(RID))
	OVVIRTUAL(_shaped_get_span_count, int64_t(RID))
	OVVIRTUAL(_shaped_get_span_meta, Variant(RID, int64_t))
	OVVIRTUAL(_shaped_get_span_embedded_object, Variant(RID, int64_t))
	OVVIRTUAL_REQUIRED(_shaped_get_span_text, String(RID, int64_t))
	OVVIRTUAL_REQUIRED(_shaped_get_span_object, Variant(RID, int64_t))
	OVVIRTUAL(_shaped_set_span_update_font, void(RID, int64_t, TypedArray<RID>, int64_t, Dictionary))
	OVVIRTUAL(_shaped_get_run_count, int64_t(RID))
	OVVIRTUAL(_shaped_get_run_text, String(RID, int64_t))
	OVVIRTUAL(_shaped_get_run_range, Vector2i(RID, int64_t))
	OVVIRTUAL(_shaped_get_run_glyph_range, Vector2i(RID, int64_t))
	OVVIRTUAL(_shaped_get_run_font_rid, RID(RID, int64_t))
	OVVIRTUAL(_shaped_get_run_font_size, int32_t(RID, int64_t))
	OVVIRTUAL(_shaped_get_run_language, String(RID, int64_t))
	OVVIRTUAL(_shaped_get_run_direction, Direction(RID, int64_t))
	OVVIRTUAL(_shaped_get_run_object, Variant(RID, int64_t))
	OVVIRTUAL(_shaped_text_substr, RID(RID, int64_t, int64_t))
	OVVIRTUAL(_shaped_text_get_parent, RID(RID))
	OVVIRTUAL(_shaped_text_fit_to_width, double(RID, double, BitField<JustificationFlag>))
	OVVIRTUAL(_shaped_text_tab_align, double(RID, PackedFloat32Array))
	OVVIRTUAL(_shaped_text_shape, bool(RID))
	OVVIRTUAL(_shaped_text_update_breaks, bool(RID))
	OVVIRTUAL(_shaped_text_update_justification_ops, bool(RID))
	OVVIRTUAL(_shaped_text_is_ready, bool(RID))
	OVVIRTUAL(_shaped_text_get_glyphs, const Glyph *(RID))
	OVVIRTUAL(_shaped_text_sort_logical, const Glyph *(RID))
	OVVIRTUAL(_shaped_text_get_glyph_count, int64_t(RID))
	OVVIRTUAL(_shaped_text_get_range, Vector2i(RID))
	OVVIRTUAL(_shaped_text_get_line_breaks_adv,
			PackedInt32Array(RID, PackedFloat32Array, int64_t, bool, BitField<LineBreakFlag>))
	OVVIRTUAL(_shaped_text_get_line_breaks, PackedInt32Array(RID, double, int64_t, BitField<LineBreakFlag>))
	OVVIRTUAL(_shaped_text_get_word_breaks, PackedInt32Array(RID, BitField<GraphemeFlag>, BitField<GraphemeFlag>))
	OVVIRTUAL(_shaped_text_get_trim_pos, int64_t(RID))
	OVVIRTUAL(_shaped_text_get_ellipsis_pos, int64_t(RID))
	OVVIRTUAL(_shaped_text_get_ellipsis_glyphs, const Glyph *(RID))
	OVVIRTUAL(_shaped_text_get_ellipsis_glyph_count, int64_t(RID))
	OVVIRTUAL(_shaped_text_overrun_trim_to_width, void(RID, double, BitField<TextOverrunFlag>))
	OVVIRTUAL(_shaped_text_get_objects, Array(RID))
	OVVIRTUAL(_shaped_text_get_object_rect, Rect2(RID, Variant))
	OVVIRTUAL(_shaped_text_get_object_range, Vector2i(RID, Variant))
	OVVIRTUAL(_shaped_text_get_object_glyph, int64_t(RID, Variant))
	OVVIRTUAL(_shaped_text_get_size, Vector2(RID))
	OVVIRTUAL(_shaped_text_get_ascent, double(RID))
	OVVIRTUAL(_shaped_text_get_descent, double(RID))
	OVVIRTUAL(_shaped_text_get_width, double(RID))
	OVVIRTUAL(_shaped_text_get_underline_position, double(RID))
	OVVIRTUAL(_shaped_text_get_underline_thickness, double(RID))
	OVVIRTUAL(_shaped_text_get_dominant_direction_in_range, Direction(RID, int64_t, int64_t))
	OVVIRTUAL(_shaped_text_get_carets, void(RID, int64_t, CaretInfo *))
	OVVIRTUAL(_shaped_text_get_selection, PackedVector2Array(RID, int64_t, int64_t))
	OVVIRTUAL(_shaped_text_hit_test_grapheme, int64_t(RID, double))
	OVVIRTUAL(_shaped_text_hit_test_position, int64_t(RID, double))
	OVVIRTUAL(_shaped_text_get_grapheme_bounds, Vector2(RID, int64_t))
	OVVIRTUAL(_shaped_text_next_grapheme_pos, int64_t(RID, int64_t))
	OVVIRTUAL(_shaped_text_prev_grapheme_pos, int64_t(RID, int64_t))
	OVVIRTUAL(_shaped_text_get_character_breaks, PackedInt32Array(RID))
	OVVIRTUAL(_shaped_text_next_character_pos, int64_t(RID, int64_t))
	OVVIRTUAL(_shaped_text_prev_character_pos, int64_t(RID, int64_t))
	OVVIRTUAL(_shaped_text_closest_character_pos, int64_t(RID, int64_t))
	OVVIRTUAL(_shaped_text_draw, void(RID, RID, Vector2, double, double, Color, float))
	OVVIRTUAL(_shaped_text_draw_outline, void(RID, RID, Vector2, double, double, int64_t, Color, float))
	OVVIRTUAL(_format_number, String(String, String))
	OVVIRTUAL(_parse_number, String(String, String))
	OVVIRTUAL(_percent_sign, String(String))
	OVVIRTUAL(_string_get_word_breaks, PackedInt32Array(String, String, int64_t))
	OVVIRTUAL(_string_get_character_breaks, PackedInt32Array(String, String))
	OVVIRTUAL(_is_confusable, int64_t(String, PackedStringArray))
	OVVIRTUAL(_spoof_check, bool(String))
	OVVIRTUAL(_strip_diacritics, String(String))
	OVVIRTUAL(_is_valid_identifier, bool(String))
	OVVIRTUAL(_is_valid_letter, bool(uint64_t))
	OVVIRTUAL(_string_to_upper, String(String, String))
	OVVIRTUAL(_string_to_lower, String(String, String))
	OVVIRTUAL(_string_to_title, String(String, String))
	OVVIRTUAL(_cleanup, void())

	bool has_feature(Feature p_feature) const override;
	String get_name() const override;
	int64_t get_features() const override;
	void free_rid(const RID &p_rid) override;
	bool has(const RID &p_rid) override;
	bool load_support_data(const String &p_filename) override;
	String get_support_data_filename() const override;
	String get_support_data_info() const override;
	bool save_support_data(const String &p_filename) const override;
	PackedByteArray get_support_data() const override;
	bool is_locale_using_support_data(const String &p_locale) const override;
	bool is_locale_right_to_left(const String &p_locale) const override;
	int64_t name_to_tag(const String &p_text) const override;
	String tag_to_name(int64_t p_tag) const override;
	RID create_font() override;
	RID create_font_linked_variation(const RID &p_font_rid) override;
	void font_set_data(const RID &p_font_rid, const PackedByteArray &p_data) override;
	void font_set_data_ptr(const RID &p_font_rid, const uint8_t *p_data, int64_t p_data_size) override;
	void font_set_face_index(const RID &p_font_rid, int64_t p_face_index) override;
	int64_t font_get_face_index(const RID &p_font_rid) const override;
	int64_t font_get_face_count(const RID &p_font_rid) const override;
	void font_set_style(const RID &p_font_rid, BitField<FontStyle> p_style) override;
	BitField<FontStyle> font_get_style(const RID &p_font_rid) const override;
	void font_set_name(const RID &p_font_rid, const String &p_name) override;
	String font_get_name(const RID &p_font_rid) const override;
	Dictionary font_get_ot_name_strings(const RID &p_font_rid) const override;
	void font_set_style_name(const RID &p_font_rid, const String &p_style_name) override;
	String font_get_style_name(const RID &p_font_rid) const override;
	void font_set_weight(const RID &p_font_rid, int64_t p_weight) override;
	int64_t font_get_weight(const RID &p_font_rid) const override;
	void font_set_stretch(const RID &p_font_rid, int64_t p_stretch) override;
	int64_t font_get_stretch(const RID &p_font_rid) const override;
	void font_set_antialiasing(const RID &p_font_rid, FontAntialiasing p_antialiasing) override;
	FontAntialiasing font_get_antialiasing(const RID &p_font_rid) const override;
	void font_set_disable_embedded_bitmaps(const RID &p_font_rid, bool p_disable_embedded_bitmaps) override;
	bool font_get_disable_embedded_bitmaps(const RID &p_font_rid) const override;
	void font_set_generate_mipmaps(const RID &p_font_rid, bool p_generate_mipmaps) override;
	bool font_get_generate_mipmaps(const RID &p_font_rid) const override;
	void font_set_multichannel_signed_distance_field(
			const RID &p_font_rid, bool p_multichannel_signed_distance_field) override;
	bool font_is_multichannel_signed_distance_field(const RID &p_font_rid) const override;
	void font_set_msdf_pixel_range(const RID &p_font_rid, int64_t p_msdf_pixel_range) override;
	int64_t font_get_msdf_pixel_range(const RID &p_font_rid) const override;
	void font_set_msdf_size(const RID &p_font_rid, int64_t p_msdf_size) override;
	int64_t font_get_msdf_size(const RID &p_font_rid) const override;
	void font_set_fixed_size(const RID &p_font_rid, int64_t p_fixed_size) override;
	int64_t font_get_fixed_size(const RID &p_font_rid) const override;
	void font_set_fixed_size_scale_mode(const RID &p_font_rid, FixedSizeScaleMode p_fixed_size_scale_mode) override;
	FixedSizeScaleMode font_get_fixed_size_scale_mode(const RID &p_font_rid) const override;
	void font_set_allow_system_fallback(const RID &p_font_rid, bool p_allow_system_fallback) override;
	bool font_is_allow_system_fallback(const RID &p_font_rid) const override;
	void font_clear_system_fallback_cache() override;
	void font_set_force_autohinter(const RID &p_font_rid, bool p_force_autohinter) override;
	bool font_is_force_autohinter(const RID &p_font_rid) const override;
	void font_set_modulate_color_glyphs(const RID &p_font_rid, bool p_modulate_color_glyphs) override;
	bool font_is_modulate_color_glyphs(const RID &p_font_rid) const override;
	int64_t font_get_palette_count(const RID &p_font_rid) const override;
	String font_get_palette_name(const RID &p_font_rid, int64_t p_palette_index) const override;
	PackedColorArray font_get_palette_colors(const RID &p_font_rid, int64_t p_palette_index) const override;
	void font_set_palette_custom_colors(
			const RID &p_font_rid, const PackedColorArray &p_palette_custom_colors) override;
	PackedColorArray font_get_palette_custom_colors(const RID &p_font_rid) const override;
	int64_t font_get_used_palette(const RID &p_font_rid) const override;
	void font_set_used_palette(const RID &p_font_rid, int64_t p_palette_index) override;
	void font_set_hinting(const RID &p_font_rid, Hinting p_hinting) override;
	Hinting font_get_hinting(const RID &p_font_rid) const override;
	void font_set_subpixel_positioning(const RID &p_font_rid, SubpixelPositioning p_subpixel_positioning) override;
	SubpixelPositioning font_get_subpixel_positioning(const RID &p_font_rid) const override;
	void font_set_keep_rounding_remainders(const RID &p_font_rid, bool p_keep_rounding_remainders) override;
	bool font_get_keep_rounding_remainders(const RID &p_font_rid) const override;
	void font_set_embolden(const RID &p_font_rid, double p_embolden) override;
	double font_get_embolden(const RID &p_font_rid) const override;
	void font_set_spacing(const RID &p_font_rid, SpacingType p_spacing_type, int64_t p_value) override;
	int64_t font_get_spacing(const RID &p_font_rid, SpacingType p_spacing_type) const override;
	void font_set_baseline_offset(const RID &p_font_rid, double p_baseline_offset) override;
	double font_get_baseline_offset(const RID &p_font_rid) const override;
	void font_set_transform(const RID &p_font_rid, const Transform2D &p_transform) override;
	Transform2D font_get_transform(const RID &p_font_rid) const override;
	void font_set_variation_coordinates(const RID &p_font_rid, const Dictionary &p_variation_coordinates) override;
	Dictionary font_get_variation_coordinates(const RID &p_font_rid) const override;
	void font_set_oversampling(const RID &p_font_rid, double p_oversampling) override;
	double font_get_oversampling(const RID &p_font_rid) const override;
	TypedArray<Vector2i> font_get_size_cache_list(const RID &p_font_rid) const override;
	void font_clear_size_cache(const RID &p_font_rid) override;
	void font_remove_size_cache(const RID &p_font_rid, const Vector2i &p_size) override;
	TypedArray<Dictionary> font_get_size_cache_info(const RID &p_font_rid) const override;
	void font_set_ascent(const RID &p_font_rid, int64_t p_size, double p_ascent) override;
	double font_get_ascent(const RID &p_font_rid, int64_t p_size) const override;
	void font_set_descent(const RID &p_font_rid, int64_t p_size, double p_descent) override;
	double font_get_descent(const RID &p_font_rid, int64_t p_size) const override;
	void font_set_underline_position(const RID &p_font_rid, int64_t p_size, double p_underline_position) override;
	double font_get_underline_position(const RID &p_font_rid, int64_t p_size) const override;
	void font_set_underline_thickness(const RID &p_font_rid, int64_t p_size, double p_underline_thickness) override;
	double font_get_underline_thickness(const RID &p_font_rid, int64_t p_size) const override;
	void font_set_scale(const RID &p_font_rid, int64_t p_size, double p_scale) override;
	double font_get_scale(const RID &p_font_rid, int64_t p_size) const override;
	int64_t font_get_texture_count(const RID &p_font_rid, const Vector2i &p_size) const override;
	void font_clear_textures(const RID &p_font_rid, const Vector2i &p_size) override;
	void font_remove_texture(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) override;
	void font_set_texture_image(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index,
			const Ref<Image> &p_texture_image) override;
	Ref<Image> font_get_texture_image(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) const override;
	void font_set_texture_offsets(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index,
			const PackedInt32Array &p_texture_offsets) override;
	PackedInt32Array font_get_texture_offsets(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) const override;
	PackedInt32Array font_get_glyph_list(const RID &p_font_rid, const Vector2i &p_size) const override;
	void font_clear_glyphs(const RID &p_font_rid, const Vector2i &p_size) override;
	void font_remove_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) override;
	Vector2 font_get_glyph_advance(const RID &p_font_rid, int64_t p_size, int64_t p_glyph) const override;
	void font_set_glyph_advance(
			const RID &p_font_rid, int64_t p_size, int64_t p_glyph, const Vector2 &p_glyph_advance) override;
	Vector2 font_get_glyph_offset(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const override;
	void font_set_glyph_offset(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_offset) override;
	Vector2 font_get_glyph_size(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const override;
	void font_set_glyph_size(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_size) override;
	Rect2 font_get_glyph_uv_rect(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const override;
	void font_set_glyph_uv_rect(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Rect2 &p_glyph_uv_rect) override;
	int64_t font_get_glyph_texture_idx(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const override;
	void font_set_glyph_texture_idx(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, int64_t p_glyph_texture_idx) override;
	RID font_get_glyph_texture_rid(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const override;
	Vector2 font_get_glyph_texture_size(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const override;
	Dictionary font_get_glyph_contours(const RID &p_font_rid, int64_t p_size, int64_t p_index) const override;
	TypedArray<Vector2i> font_get_kerning_list(const RID &p_font_rid, int64_t p_size) const override;
	void font_clear_kerning_map(const RID &p_font_rid, int64_t p_size) override;
	void font_remove_kerning(const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair) override;
	void font_set_kerning(
			const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair, const Vector2 &p_kerning) override;
	Vector2 font_get_kerning(const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair) const override;
	int64_t font_get_glyph_index(
			const RID &p_font_rid, int64_t p_size, int64_t p_char, int64_t p_variation_selector) const override;
	int64_t font_get_char_from_glyph_index(const RID &p_font_rid, int64_t p_size, int64_t p_glyph_index) const override;
	bool font_has_char(const RID &p_font_rid, int64_t p_char) const override;
	String font_get_supported_chars(const RID &p_font_rid) const override;
	PackedInt32Array font_get_supported_glyphs(const RID &p_font_rid) const override;
	void font_render_range(const RID &p_font_rid, const Vector2i &p_size, int64_t p_start, int64_t p_end) override;
	void font_render_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) override;
	void font_draw_glyph(const RID &p_font_rid, const RID &p_canvas, int64_t p_size, const Vector2 &p_pos,
			int64_t p_index, const Color &p_color, float p_oversampling) const override;
	void font_draw_glyph_outline(const RID &p_font_rid, const RID &p_canvas, int64_t p_size, int64_t p_outline_size,
			const Vector2 &p_pos, int64_t p_index, const Color &p_color, float p_oversampling) const override;
	bool font_is_language_supported(const RID &p_font_rid, const String &p_language) const override;
	void font_set_language_support_override(const RID &p_font_rid, const String &p_language, bool p_supported) override;
	bool font_get_language_support_override(const RID &p_font_rid, const String &p_language) override;
	void font_remove_language_support_override(const RID &p_font_rid, const String &p_language) override;
	PackedStringArray font_get_language_support_overrides(const RID &p_font_rid) override;
	bool font_is_script_supported(const RID &p_font_rid, const String &p_script) const override;
	void font_set_script_support_override(const RID &p_font_rid, const String &p_script, bool p_supported) override;
	bool font_get_script_support_override(const RID &p_font_rid, const String &p_script) override;
	void font_remove_script_support_override(const RID &p_font_rid, const String &p_script) override;
	PackedStringArray font_get_script_support_overrides(const RID &p_font_rid) override;
	void font_set_opentype_feature_overrides(
			const RID &p_font_rid, const Dictionary &p_opentype_feature_overrides) override;
	Dictionary font_get_opentype_feature_overrides(const RID &p_font_rid) const override;
	Dictionary font_supported_feature_list(const RID &p_font_rid) const override;
	Dictionary font_supported_variation_list(const RID &p_font_rid) const override;
	double font_get_global_oversampling() const override;
	void font_set_global_oversampling(double p_oversampling) override;
	void reference_oversampling_level(double p_oversampling) override;
	void unreference_oversampling_level(double p_oversampling) override;
	Vector2 get_hex_code_box_size(int64_t p_size, int64_t p_index) const override;
	void draw_hex_code_box(const RID &p_canvas, int64_t p_size, const Vector2 &p_pos, int64_t p_index,
			const Color &p_color) const override;
	RID create_shaped_text(Direction p_direction, Orientation p_orientation) override;
	void shaped_text_clear(const RID &p_shaped) override;
	RID shaped_text_duplicate(const RID &p_shaped) override;
	void shaped_text_set_direction(const RID &p_shaped, Direction p_direction) override;
	Direction shaped_text_get_direction(const RID &p_shaped) const override;
	Direction shaped_text_get_inferred_direction(const RID &p_shaped) const override;
	void shaped_text_set_bidi_override(const RID &p_shaped, const Array &p_bidi_override) override;
	void shaped_text_set_custom_punctuation(const RID &p_shaped, const String &p_custom_punctuation) override;
	String shaped_text_get_custom_punctuation(const RID &p_shaped) const override;
	void shaped_text_set_custom_ellipsis(const RID &p_shaped, int64_t p_custom_ellipsis) override;
	int64_t shaped_text_get_custom_ellipsis(const RID &p_shaped) const override;
	void shaped_text_set_orientation(const RID &p_shaped, Orientation p_orientation) override;
	Orientation shaped_text_get_orientation(const RID &p_shaped) const override;
	void shaped_text_set_preserve_invalid(const RID &p_shaped, bool p_preserve_invalid) override;
	bool shaped_text_get_preserve_invalid(const RID &p_shaped) const override;
	void shaped_text_set_preserve_control(const RID &p_shaped, bool p_preserve_control) override;
	bool shaped_text_get_preserve_control(const RID &p_shaped) const override;
	void shaped_text_set_spacing(const RID &p_shaped, SpacingType p_spacing_type, int64_t p_value) override;
	int64_t shaped_text_get_spacing(const RID &p_shaped, SpacingType p_spacing_type) const override;
	bool shaped_text_add_string(const RID &p_shaped, const String &p_text, const TypedArray<RID> &p_fonts,
			int64_t p_size, const Dictionary &p_opentype_features, const String &p_language,
			const Variant &p_meta) override;
	bool shaped_text_add_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
			InlineAlignment p_inline_align, int64_t p_length, double p_baseline) override;
	bool shaped_text_resize_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
			InlineAlignment p_inline_align, double p_baseline) override;
	bool shaped_text_has_object(const RID &p_shaped, const Variant &p_key) const override;
	String shaped_get_text(const RID &p_shaped) const override;
	int64_t shaped_get_span_count(const RID &p_shaped) const override;
	Variant shaped_get_span_meta(const RID &p_shaped, int64_t p_index) const override;
	Variant shaped_get_span_embedded_object(const RID &p_shaped, int64_t p_index) const override;
	String shaped_get_span_text(const RID &p_shaped, int64_t p_index) const override;
	Variant shaped_get_span_object(const RID &p_shaped, int64_t p_index) const override;
	void shaped_set_span_update_font(const RID &p_shaped, int64_t p_index, const TypedArray<RID> &p_fonts,
			int64_t p_size, const Dictionary &p_opentype_features) override;
	int64_t shaped_get_run_count(const RID &p_shaped) const override;
	String shaped_get_run_text(const RID &p_shaped, int64_t p_index) const override;
	Vector2i shaped_get_run_range(const RID &p_shaped, int64_t p_index) const override;
	Vector2i shaped_get_run_glyph_range(const RID &p_shaped, int64_t p_index) const override;
	RID shaped_get_run_font_rid(const RID &p_shaped, int64_t p_index) const override;
	int32_t shaped_get_run_font_size(const RID &p_shaped, int64_t p_index) const override;
	String shaped_get_run_language(const RID &p_shaped, int64_t p_index) const override;
	Direction shaped_get_run_direction(const RID &p_shaped, int64_t p_index) const override;
	Variant shaped_get_run_object(const RID &p_shaped, int64_t p_index) const override;
	RID shaped_text_substr(const RID &p_shaped, int64_t p_start, int64_t p_length) const override;
	RID shaped_text_get_parent(const RID &p_shaped) const override;
	double shaped_text_fit_to_width(
			const RID &p_shaped, double p_width, BitField<JustificationFlag> p_justification_flags) override;
	double shaped_text_tab_align(const RID &p_shaped, const PackedFloat32Array &p_tab_stops) override;
	bool shaped_text_shape(const RID &p_shaped) override;
	bool shaped_text_update_breaks(const RID &p_shaped) override;
	bool shaped_text_update_justification_ops(const RID &p_shaped) override;
	bool shaped_text_is_ready(const RID &p_shaped) const override;
	const Glyph *shaped_text_get_glyphs(const RID &p_shaped) const override;
	const Glyph *shaped_text_sort_logical(const RID &p_shaped) override;
	int64_t shaped_text_get_glyph_count(const RID &p_shaped) const override;
	Vector2i shaped_text_get_range(const RID &p_shaped) const override;
	PackedInt32Array shaped_text_get_line_breaks_adv(const RID &p_shaped, const PackedFloat32Array &p_width,
			int64_t p_start, bool p_once, BitField<LineBreakFlag> p_break_flags) const override;
	PackedInt32Array shaped_text_get_line_breaks(
			const RID &p_shaped, double p_width, int64_t p_start, BitField<LineBreakFlag> p_break_flags) const override;
	PackedInt32Array shaped_text_get_word_breaks(const RID &p_shaped, BitField<GraphemeFlag> p_grapheme_flags,
			BitField<GraphemeFlag> p_skip_grapheme_flags) const override;
	int64_t shaped_text_get_trim_pos(const RID &p_shaped) const override;
	int64_t shaped_text_get_ellipsis_pos(const RID &p_shaped) const override;
	const Glyph *shaped_text_get_ellipsis_glyphs(const RID &p_shaped) const override;
	int64_t shaped_text_get_ellipsis_glyph_count(const RID &p_shaped) const override;
	void shaped_text_overrun_trim_to_width(
			const RID &p_shaped, double p_width, BitField<TextOverrunFlag> p_trim_flags) override;
	Array shaped_text_get_objects(const RID &p_shaped) const override;
	Rect2 shaped_text_get_object_rect(const RID &p_shaped, const Variant &p_key) const override;
	Vector2i shaped_text_get_object_range(const RID &p_shaped, const Variant &p_key) const override;
	int64_t shaped_text_get_object_glyph(const RID &p_shaped, const Variant &p_key) const override;
	Vector2 shaped_text_get_size(const RID &p_shaped) const override;
	double shaped_text_get_ascent(const RID &p_shaped) const override;
	double shaped_text_get_descent(const RID &p_shaped) const override;
	double shaped_text_get_width(const RID &p_shaped) const override;
	double shaped_text_get_underline_position(const RID &p_shaped) const override;
	double shaped_text_get_underline_thickness(const RID &p_shaped) const override;
	Direction shaped_text_get_dominant_direction_in_range(
			const RID &p_shaped, int64_t p_start, int64_t p_end) const override;
	void shaped_text_get_carets(const RID &p_shaped, int64_t p_pos, CaretInfo *r_caret) const override;
	PackedVector2Array shaped_text_get_selection(const RID &p_shaped, int64_t p_start, int64_t p_end) const override;
	int64_t shaped_text_hit_test_grapheme(const RID &p_shaped, double p_coord) const override;
	int64_t shaped_text_hit_test_position(const RID &p_shaped, double p_coord) const override;
	Vector2 shaped_text_get_grapheme_bounds(const RID &p_shaped, int64_t p_pos) const override;
	int64_t shaped_text_next_grapheme_pos(const RID &p_shaped, int64_t p_pos) const override;
	int64_t shaped_text_prev_grapheme_pos(const RID &p_shaped, int64_t p_pos) const override;
	PackedInt32Array shaped_text_get_character_breaks(const RID &p_shaped) const override;
	int64_t shaped_text_next_character_pos(const RID &p_shaped, int64_t p_pos) const override;
	int64_t shaped_text_prev_character_pos(const RID &p_shaped, int64_t p_pos) const override;
	int64_t shaped_text_closest_character_pos(const RID &p_shaped, int64_t p_pos) const override;
	void shaped_text_draw(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos, double p_clip_l,
			double p_clip_r, const Color &p_color, float p_oversampling) const override;
	void shaped_text_draw_outline(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos, double p_clip_l,
			double p_clip_r, int64_t p_outline_size, const Color &p_color, float p_oversampling) const override;
	String format_number(const String &p_string, const String &p_language) const override;
	String parse_number(const String &p_string, const String &p_language) const override;
	String percent_sign(const String &p_language) const override;
	PackedInt32Array string_get_word_breaks(
			const String &p_string, const String &p_language, int64_t p_chars_per_line) const override;
	PackedInt32Array string_get_character_breaks(const String &p_string, const String &p_language) const override;
	int64_t is_confusable(const String &p_string, const PackedStringArray &p_dict) const override;
	bool spoof_check(const String &p_string) const override;
	String strip_diacritics(const String &p_string) const override;
	bool is_valid_identifier(const String &p_string) const override;
	bool is_valid_letter(uint64_t p_unicode) const override;
	String string_to_upper(const String &p_string, const String &p_language) const override;
	String string_to_lower(const String &p_string, const String &p_language) const override;
	String string_to_title(const String &p_string, const String &p_language) const override;
	void cleanup() override;

	TextServerExtension();
	~TextServerExtension() override;
};
