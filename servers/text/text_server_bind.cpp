// The text server's script interface: its operations with their defaults, the older signatures kept
// for scripts written against them, and the enumerations.

#include "servers/text/text_server.h"

#include "core/io/image.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/string/string_name.h"
#include "servers/text/text_server_bound_enum_names.h"

// Enumeration and flag defaults are stored as their integer values. The raw glyph and caret operations
// are bound through their script wrappers; the operations that take native pointers or only serve the
// engine (font data from memory, oversampling levels, break updates, cleanup) are not bound.
void TextServer::_bind_methods() {
	ClassDB::bind_method("has_feature", &TextServer::has_feature);
	ClassDB::bind_method("get_name", &TextServer::get_name);
	ClassDB::bind_method("get_features", &TextServer::get_features);
	ClassDB::bind_method("load_support_data", &TextServer::load_support_data);
	ClassDB::bind_method("get_support_data_filename", &TextServer::get_support_data_filename);
	ClassDB::bind_method("get_support_data_info", &TextServer::get_support_data_info);
	ClassDB::bind_method("save_support_data", &TextServer::save_support_data);
	ClassDB::bind_method("get_support_data", &TextServer::get_support_data);
	ClassDB::bind_method("is_locale_using_support_data", &TextServer::is_locale_using_support_data);
	ClassDB::bind_method("is_locale_right_to_left", &TextServer::is_locale_right_to_left);
	ClassDB::bind_method("name_to_tag", &TextServer::name_to_tag);
	ClassDB::bind_method("tag_to_name", &TextServer::tag_to_name);
	ClassDB::bind_method("has", &TextServer::has);
	ClassDB::bind_method("free_rid", &TextServer::free_rid);
	ClassDB::bind_method("create_font", &TextServer::create_font);
	ClassDB::bind_method("create_font_linked_variation", &TextServer::create_font_linked_variation);
	ClassDB::bind_method("font_set_data", &TextServer::font_set_data);
	ClassDB::bind_method("font_set_face_index", &TextServer::font_set_face_index);
	ClassDB::bind_method("font_get_face_index", &TextServer::font_get_face_index);
	ClassDB::bind_method("font_get_face_count", &TextServer::font_get_face_count);
	ClassDB::bind_method("font_set_style", &TextServer::font_set_style);
	ClassDB::bind_method("font_get_style", &TextServer::font_get_style);
	ClassDB::bind_method("font_set_name", &TextServer::font_set_name);
	ClassDB::bind_method("font_get_name", &TextServer::font_get_name);
	ClassDB::bind_method("font_get_ot_name_strings", &TextServer::font_get_ot_name_strings);
	ClassDB::bind_method("font_set_style_name", &TextServer::font_set_style_name);
	ClassDB::bind_method("font_get_style_name", &TextServer::font_get_style_name);
	ClassDB::bind_method("font_set_weight", &TextServer::font_set_weight);
	ClassDB::bind_method("font_get_weight", &TextServer::font_get_weight);
	ClassDB::bind_method("font_set_stretch", &TextServer::font_set_stretch);
	ClassDB::bind_method("font_get_stretch", &TextServer::font_get_stretch);
	ClassDB::bind_method("font_set_antialiasing", &TextServer::font_set_antialiasing);
	ClassDB::bind_method("font_get_antialiasing", &TextServer::font_get_antialiasing);
	ClassDB::bind_method("font_set_disable_embedded_bitmaps", &TextServer::font_set_disable_embedded_bitmaps);
	ClassDB::bind_method("font_get_disable_embedded_bitmaps", &TextServer::font_get_disable_embedded_bitmaps);
	ClassDB::bind_method("font_set_generate_mipmaps", &TextServer::font_set_generate_mipmaps);
	ClassDB::bind_method("font_get_generate_mipmaps", &TextServer::font_get_generate_mipmaps);
	ClassDB::bind_method(
			"font_set_multichannel_signed_distance_field", &TextServer::font_set_multichannel_signed_distance_field);
	ClassDB::bind_method(
			"font_is_multichannel_signed_distance_field", &TextServer::font_is_multichannel_signed_distance_field);
	ClassDB::bind_method("font_set_msdf_pixel_range", &TextServer::font_set_msdf_pixel_range);
	ClassDB::bind_method("font_get_msdf_pixel_range", &TextServer::font_get_msdf_pixel_range);
	ClassDB::bind_method("font_set_msdf_size", &TextServer::font_set_msdf_size);
	ClassDB::bind_method("font_get_msdf_size", &TextServer::font_get_msdf_size);
	ClassDB::bind_method("font_set_fixed_size", &TextServer::font_set_fixed_size);
	ClassDB::bind_method("font_get_fixed_size", &TextServer::font_get_fixed_size);
	ClassDB::bind_method("font_set_fixed_size_scale_mode", &TextServer::font_set_fixed_size_scale_mode);
	ClassDB::bind_method("font_get_fixed_size_scale_mode", &TextServer::font_get_fixed_size_scale_mode);
	ClassDB::bind_method("font_set_allow_system_fallback", &TextServer::font_set_allow_system_fallback);
	ClassDB::bind_method("font_is_allow_system_fallback", &TextServer::font_is_allow_system_fallback);
	ClassDB::bind_method("font_clear_system_fallback_cache", &TextServer::font_clear_system_fallback_cache);
	ClassDB::bind_method("font_set_force_autohinter", &TextServer::font_set_force_autohinter);
	ClassDB::bind_method("font_is_force_autohinter", &TextServer::font_is_force_autohinter);
	ClassDB::bind_method("font_set_modulate_color_glyphs", &TextServer::font_set_modulate_color_glyphs);
	ClassDB::bind_method("font_is_modulate_color_glyphs", &TextServer::font_is_modulate_color_glyphs);
	ClassDB::bind_method("font_get_palette_count", &TextServer::font_get_palette_count);
	ClassDB::bind_method("font_get_palette_name", &TextServer::font_get_palette_name);
	ClassDB::bind_method("font_get_palette_colors", &TextServer::font_get_palette_colors);
	ClassDB::bind_method("font_set_palette_custom_colors", &TextServer::font_set_palette_custom_colors);
	ClassDB::bind_method("font_get_palette_custom_colors", &TextServer::font_get_palette_custom_colors);
	ClassDB::bind_method("font_get_used_palette", &TextServer::font_get_used_palette);
	ClassDB::bind_method("font_set_used_palette", &TextServer::font_set_used_palette);
	ClassDB::bind_method("font_set_hinting", &TextServer::font_set_hinting);
	ClassDB::bind_method("font_get_hinting", &TextServer::font_get_hinting);
	ClassDB::bind_method("font_set_subpixel_positioning", &TextServer::font_set_subpixel_positioning);
	ClassDB::bind_method("font_get_subpixel_positioning", &TextServer::font_get_subpixel_positioning);
	ClassDB::bind_method("font_set_keep_rounding_remainders", &TextServer::font_set_keep_rounding_remainders);
	ClassDB::bind_method("font_get_keep_rounding_remainders", &TextServer::font_get_keep_rounding_remainders);
	ClassDB::bind_method("font_set_embolden", &TextServer::font_set_embolden);
	ClassDB::bind_method("font_get_embolden", &TextServer::font_get_embolden);
	ClassDB::bind_method("font_set_spacing", &TextServer::font_set_spacing);
	ClassDB::bind_method("font_get_spacing", &TextServer::font_get_spacing);
	ClassDB::bind_method("font_set_baseline_offset", &TextServer::font_set_baseline_offset);
	ClassDB::bind_method("font_get_baseline_offset", &TextServer::font_get_baseline_offset);
	ClassDB::bind_method("font_set_transform", &TextServer::font_set_transform);
	ClassDB::bind_method("font_get_transform", &TextServer::font_get_transform);
	ClassDB::bind_method("font_set_variation_coordinates", &TextServer::font_set_variation_coordinates);
	ClassDB::bind_method("font_get_variation_coordinates", &TextServer::font_get_variation_coordinates);
	ClassDB::bind_method("font_set_oversampling", &TextServer::font_set_oversampling);
	ClassDB::bind_method("font_get_oversampling", &TextServer::font_get_oversampling);
	ClassDB::bind_method("font_get_size_cache_list", &TextServer::font_get_size_cache_list);
	ClassDB::bind_method("font_clear_size_cache", &TextServer::font_clear_size_cache);
	ClassDB::bind_method("font_remove_size_cache", &TextServer::font_remove_size_cache);
	ClassDB::bind_method("font_get_size_cache_info", &TextServer::font_get_size_cache_info);
	ClassDB::bind_method("font_set_ascent", &TextServer::font_set_ascent);
	ClassDB::bind_method("font_get_ascent", &TextServer::font_get_ascent);
	ClassDB::bind_method("font_set_descent", &TextServer::font_set_descent);
	ClassDB::bind_method("font_get_descent", &TextServer::font_get_descent);
	ClassDB::bind_method("font_set_underline_position", &TextServer::font_set_underline_position);
	ClassDB::bind_method("font_get_underline_position", &TextServer::font_get_underline_position);
	ClassDB::bind_method("font_set_underline_thickness", &TextServer::font_set_underline_thickness);
	ClassDB::bind_method("font_get_underline_thickness", &TextServer::font_get_underline_thickness);
	ClassDB::bind_method("font_set_scale", &TextServer::font_set_scale);
	ClassDB::bind_method("font_get_scale", &TextServer::font_get_scale);
	ClassDB::bind_method("font_get_texture_count", &TextServer::font_get_texture_count);
	ClassDB::bind_method("font_clear_textures", &TextServer::font_clear_textures);
	ClassDB::bind_method("font_remove_texture", &TextServer::font_remove_texture);
	ClassDB::bind_method("font_set_texture_image", &TextServer::font_set_texture_image);
	ClassDB::bind_method("font_get_texture_image", &TextServer::font_get_texture_image);
	ClassDB::bind_method("font_set_texture_offsets", &TextServer::font_set_texture_offsets);
	ClassDB::bind_method("font_get_texture_offsets", &TextServer::font_get_texture_offsets);
	ClassDB::bind_method("font_get_glyph_list", &TextServer::font_get_glyph_list);
	ClassDB::bind_method("font_clear_glyphs", &TextServer::font_clear_glyphs);
	ClassDB::bind_method("font_remove_glyph", &TextServer::font_remove_glyph);
	ClassDB::bind_method("font_get_glyph_advance", &TextServer::font_get_glyph_advance);
	ClassDB::bind_method("font_set_glyph_advance", &TextServer::font_set_glyph_advance);
	ClassDB::bind_method("font_get_glyph_offset", &TextServer::font_get_glyph_offset);
	ClassDB::bind_method("font_set_glyph_offset", &TextServer::font_set_glyph_offset);
	ClassDB::bind_method("font_get_glyph_size", &TextServer::font_get_glyph_size);
	ClassDB::bind_method("font_set_glyph_size", &TextServer::font_set_glyph_size);
	ClassDB::bind_method("font_get_glyph_uv_rect", &TextServer::font_get_glyph_uv_rect);
	ClassDB::bind_method("font_set_glyph_uv_rect", &TextServer::font_set_glyph_uv_rect);
	ClassDB::bind_method("font_get_glyph_texture_idx", &TextServer::font_get_glyph_texture_idx);
	ClassDB::bind_method("font_set_glyph_texture_idx", &TextServer::font_set_glyph_texture_idx);
	ClassDB::bind_method("font_get_glyph_texture_rid", &TextServer::font_get_glyph_texture_rid);
	ClassDB::bind_method("font_get_glyph_texture_size", &TextServer::font_get_glyph_texture_size);
	ClassDB::bind_method("font_get_glyph_contours", &TextServer::font_get_glyph_contours);
	ClassDB::bind_method("font_get_kerning_list", &TextServer::font_get_kerning_list);
	ClassDB::bind_method("font_clear_kerning_map", &TextServer::font_clear_kerning_map);
	ClassDB::bind_method("font_remove_kerning", &TextServer::font_remove_kerning);
	ClassDB::bind_method("font_set_kerning", &TextServer::font_set_kerning);
	ClassDB::bind_method("font_get_kerning", &TextServer::font_get_kerning);
	ClassDB::bind_method("font_get_glyph_index", &TextServer::font_get_glyph_index);
	ClassDB::bind_method("font_get_char_from_glyph_index", &TextServer::font_get_char_from_glyph_index);
	ClassDB::bind_method("font_has_char", &TextServer::font_has_char);
	ClassDB::bind_method("font_get_supported_chars", &TextServer::font_get_supported_chars);
	ClassDB::bind_method("font_get_supported_glyphs", &TextServer::font_get_supported_glyphs);
	ClassDB::bind_method("font_render_range", &TextServer::font_render_range);
	ClassDB::bind_method("font_render_glyph", &TextServer::font_render_glyph);
	ClassDB::bind_method("font_draw_glyph", &TextServer::font_draw_glyph, Color(1, 1, 1, 1), 0.0);
	ClassDB::bind_method("font_draw_glyph_outline", &TextServer::font_draw_glyph_outline, Color(1, 1, 1, 1), 0.0);
	ClassDB::bind_method("font_is_language_supported", &TextServer::font_is_language_supported);
	ClassDB::bind_method("font_set_language_support_override", &TextServer::font_set_language_support_override);
	ClassDB::bind_method("font_get_language_support_override", &TextServer::font_get_language_support_override);
	ClassDB::bind_method("font_remove_language_support_override", &TextServer::font_remove_language_support_override);
	ClassDB::bind_method("font_get_language_support_overrides", &TextServer::font_get_language_support_overrides);
	ClassDB::bind_method("font_is_script_supported", &TextServer::font_is_script_supported);
	ClassDB::bind_method("font_set_script_support_override", &TextServer::font_set_script_support_override);
	ClassDB::bind_method("font_get_script_support_override", &TextServer::font_get_script_support_override);
	ClassDB::bind_method("font_remove_script_support_override", &TextServer::font_remove_script_support_override);
	ClassDB::bind_method("font_get_script_support_overrides", &TextServer::font_get_script_support_overrides);
	ClassDB::bind_method("font_set_opentype_feature_overrides", &TextServer::font_set_opentype_feature_overrides);
	ClassDB::bind_method("font_get_opentype_feature_overrides", &TextServer::font_get_opentype_feature_overrides);
	ClassDB::bind_method("font_supported_feature_list", &TextServer::font_supported_feature_list);
	ClassDB::bind_method("font_supported_variation_list", &TextServer::font_supported_variation_list);
	ClassDB::bind_method("font_get_global_oversampling", &TextServer::font_get_global_oversampling);
	ClassDB::bind_method("font_set_global_oversampling", &TextServer::font_set_global_oversampling);
	ClassDB::bind_method("get_hex_code_box_size", &TextServer::get_hex_code_box_size);
	ClassDB::bind_method("draw_hex_code_box", &TextServer::draw_hex_code_box);
	ClassDB::bind_method("create_shaped_text", &TextServer::create_shaped_text, int64_t(DIRECTION_AUTO),
			int64_t(ORIENTATION_HORIZONTAL));
	ClassDB::bind_method("shaped_text_clear", &TextServer::shaped_text_clear);
	ClassDB::bind_method("shaped_text_duplicate", &TextServer::shaped_text_duplicate);
	ClassDB::bind_method("shaped_text_set_direction", &TextServer::shaped_text_set_direction, int64_t(DIRECTION_AUTO));
	ClassDB::bind_method("shaped_text_get_direction", &TextServer::shaped_text_get_direction);
	ClassDB::bind_method("shaped_text_get_inferred_direction", &TextServer::shaped_text_get_inferred_direction);
	ClassDB::bind_method("shaped_text_set_bidi_override", &TextServer::shaped_text_set_bidi_override);
	ClassDB::bind_method("shaped_text_set_custom_punctuation", &TextServer::shaped_text_set_custom_punctuation);
	ClassDB::bind_method("shaped_text_get_custom_punctuation", &TextServer::shaped_text_get_custom_punctuation);
	ClassDB::bind_method("shaped_text_set_custom_ellipsis", &TextServer::shaped_text_set_custom_ellipsis);
	ClassDB::bind_method("shaped_text_get_custom_ellipsis", &TextServer::shaped_text_get_custom_ellipsis);
	ClassDB::bind_method(
			"shaped_text_set_orientation", &TextServer::shaped_text_set_orientation, int64_t(ORIENTATION_HORIZONTAL));
	ClassDB::bind_method("shaped_text_get_orientation", &TextServer::shaped_text_get_orientation);
	ClassDB::bind_method("shaped_text_set_preserve_invalid", &TextServer::shaped_text_set_preserve_invalid);
	ClassDB::bind_method("shaped_text_get_preserve_invalid", &TextServer::shaped_text_get_preserve_invalid);
	ClassDB::bind_method("shaped_text_set_preserve_control", &TextServer::shaped_text_set_preserve_control);
	ClassDB::bind_method("shaped_text_get_preserve_control", &TextServer::shaped_text_get_preserve_control);
	ClassDB::bind_method("shaped_text_set_spacing", &TextServer::shaped_text_set_spacing);
	ClassDB::bind_method("shaped_text_get_spacing", &TextServer::shaped_text_get_spacing);
	ClassDB::bind_method(
			"shaped_text_add_string", &TextServer::shaped_text_add_string, Dictionary(), String(), Variant());
	ClassDB::bind_method("shaped_text_add_object", &TextServer::shaped_text_add_object, int64_t(5), int64_t(1), 0.0);
	ClassDB::bind_method("shaped_text_resize_object", &TextServer::shaped_text_resize_object, int64_t(5), 0.0);
	ClassDB::bind_method("shaped_text_has_object", &TextServer::shaped_text_has_object);
	ClassDB::bind_method("shaped_get_text", &TextServer::shaped_get_text);
	ClassDB::bind_method("shaped_get_span_count", &TextServer::shaped_get_span_count);
	ClassDB::bind_method("shaped_get_span_meta", &TextServer::shaped_get_span_meta);
	ClassDB::bind_method("shaped_get_span_embedded_object", &TextServer::shaped_get_span_embedded_object);
	ClassDB::bind_method("shaped_get_span_text", &TextServer::shaped_get_span_text);
	ClassDB::bind_method("shaped_get_span_object", &TextServer::shaped_get_span_object);
	ClassDB::bind_method("shaped_set_span_update_font", &TextServer::shaped_set_span_update_font, Dictionary());
	ClassDB::bind_method("shaped_get_run_count", &TextServer::shaped_get_run_count);
	ClassDB::bind_method("shaped_get_run_text", &TextServer::shaped_get_run_text);
	ClassDB::bind_method("shaped_get_run_range", &TextServer::shaped_get_run_range);
	ClassDB::bind_method("shaped_get_run_glyph_range", &TextServer::shaped_get_run_glyph_range);
	ClassDB::bind_method("shaped_get_run_font_rid", &TextServer::shaped_get_run_font_rid);
	ClassDB::bind_method("shaped_get_run_font_size", &TextServer::shaped_get_run_font_size);
	ClassDB::bind_method("shaped_get_run_language", &TextServer::shaped_get_run_language);
	ClassDB::bind_method("shaped_get_run_direction", &TextServer::shaped_get_run_direction);
	ClassDB::bind_method("shaped_get_run_object", &TextServer::shaped_get_run_object);
	ClassDB::bind_method("shaped_text_substr", &TextServer::shaped_text_substr);
	ClassDB::bind_method("shaped_text_get_parent", &TextServer::shaped_text_get_parent);
	ClassDB::bind_method("shaped_text_fit_to_width", &TextServer::shaped_text_fit_to_width, int64_t(3));
	ClassDB::bind_method("shaped_text_tab_align", &TextServer::shaped_text_tab_align);
	ClassDB::bind_method("shaped_text_shape", &TextServer::shaped_text_shape);
	ClassDB::bind_method("shaped_text_is_ready", &TextServer::shaped_text_is_ready);
	ClassDB::bind_method("shaped_text_has_visible_chars", &TextServer::shaped_text_has_visible_chars);
	ClassDB::bind_method("shaped_text_get_glyphs", &TextServer::_shaped_text_get_glyphs_wrapper);
	ClassDB::bind_method("shaped_text_sort_logical", &TextServer::_shaped_text_sort_logical_wrapper);
	ClassDB::bind_method("shaped_text_get_glyph_count", &TextServer::shaped_text_get_glyph_count);
	ClassDB::bind_method("shaped_text_get_range", &TextServer::shaped_text_get_range);
	ClassDB::bind_method("shaped_text_get_line_breaks_adv", &TextServer::shaped_text_get_line_breaks_adv, int64_t(0),
			true, int64_t(3));
	ClassDB::bind_method(
			"shaped_text_get_line_breaks", &TextServer::shaped_text_get_line_breaks, int64_t(0), int64_t(3));
	ClassDB::bind_method(
			"shaped_text_get_word_breaks", &TextServer::shaped_text_get_word_breaks, int64_t(264), int64_t(4));
	ClassDB::bind_method("shaped_text_get_trim_pos", &TextServer::shaped_text_get_trim_pos);
	ClassDB::bind_method("shaped_text_get_ellipsis_pos", &TextServer::shaped_text_get_ellipsis_pos);
	ClassDB::bind_method("shaped_text_get_ellipsis_glyphs", &TextServer::_shaped_text_get_ellipsis_glyphs_wrapper);
	ClassDB::bind_method("shaped_text_get_ellipsis_glyph_count", &TextServer::shaped_text_get_ellipsis_glyph_count);
	ClassDB::bind_method("shaped_text_overrun_trim_to_width", &TextServer::shaped_text_overrun_trim_to_width,
			int64_t(0), int64_t(0));
	ClassDB::bind_method("shaped_text_get_objects", &TextServer::shaped_text_get_objects);
	ClassDB::bind_method("shaped_text_get_object_rect", &TextServer::shaped_text_get_object_rect);
	ClassDB::bind_method("shaped_text_get_object_range", &TextServer::shaped_text_get_object_range);
	ClassDB::bind_method("shaped_text_get_object_glyph", &TextServer::shaped_text_get_object_glyph);
	ClassDB::bind_method("shaped_text_get_size", &TextServer::shaped_text_get_size);
	ClassDB::bind_method("shaped_text_get_ascent", &TextServer::shaped_text_get_ascent);
	ClassDB::bind_method("shaped_text_get_descent", &TextServer::shaped_text_get_descent);
	ClassDB::bind_method("shaped_text_get_width", &TextServer::shaped_text_get_width);
	ClassDB::bind_method("shaped_text_get_underline_position", &TextServer::shaped_text_get_underline_position);
	ClassDB::bind_method("shaped_text_get_underline_thickness", &TextServer::shaped_text_get_underline_thickness);
	ClassDB::bind_method("shaped_text_get_carets", &TextServer::_shaped_text_get_carets_wrapper);
	ClassDB::bind_method("shaped_text_get_selection", &TextServer::shaped_text_get_selection);
	ClassDB::bind_method("shaped_text_hit_test_grapheme", &TextServer::shaped_text_hit_test_grapheme);
	ClassDB::bind_method("shaped_text_hit_test_position", &TextServer::shaped_text_hit_test_position);
	ClassDB::bind_method("shaped_text_get_grapheme_bounds", &TextServer::shaped_text_get_grapheme_bounds);
	ClassDB::bind_method("shaped_text_next_grapheme_pos", &TextServer::shaped_text_next_grapheme_pos);
	ClassDB::bind_method("shaped_text_prev_grapheme_pos", &TextServer::shaped_text_prev_grapheme_pos);
	ClassDB::bind_method("shaped_text_get_character_breaks", &TextServer::shaped_text_get_character_breaks);
	ClassDB::bind_method("shaped_text_next_character_pos", &TextServer::shaped_text_next_character_pos);
	ClassDB::bind_method("shaped_text_prev_character_pos", &TextServer::shaped_text_prev_character_pos);
	ClassDB::bind_method("shaped_text_closest_character_pos", &TextServer::shaped_text_closest_character_pos);
	ClassDB::bind_method("shaped_text_draw", &TextServer::shaped_text_draw, -1.0, -1.0, Color(1, 1, 1, 1), 0.0);
	ClassDB::bind_method("shaped_text_draw_outline", &TextServer::shaped_text_draw_outline, -1.0, -1.0, int64_t(1),
			Color(1, 1, 1, 1), 0.0);
	ClassDB::bind_method(
			"shaped_text_get_dominant_direction_in_range", &TextServer::shaped_text_get_dominant_direction_in_range);
	ClassDB::bind_method("format_number", &TextServer::format_number, String());
	ClassDB::bind_method("parse_number", &TextServer::parse_number, String());
	ClassDB::bind_method("percent_sign", &TextServer::percent_sign, String());
	ClassDB::bind_method("string_get_word_breaks", &TextServer::string_get_word_breaks, String(), int64_t(0));
	ClassDB::bind_method("string_get_character_breaks", &TextServer::string_get_character_breaks, String());
	ClassDB::bind_method("is_confusable", &TextServer::is_confusable);
	ClassDB::bind_method("spoof_check", &TextServer::spoof_check);
	ClassDB::bind_method("strip_diacritics", &TextServer::strip_diacritics);
	ClassDB::bind_method("is_valid_identifier", &TextServer::is_valid_identifier);
	ClassDB::bind_method("is_valid_letter", &TextServer::is_valid_letter);
	ClassDB::bind_method("string_to_upper", &TextServer::string_to_upper, String());
	ClassDB::bind_method("string_to_lower", &TextServer::string_to_lower, String());
	ClassDB::bind_method("string_to_title", &TextServer::string_to_title, String());
	ClassDB::bind_method("parse_structured_text", &TextServer::parse_structured_text);

	const StringName name = get_class_static();
	const StringName font_antialiasing_enum = "FontAntialiasing";
	ClassDB::bind_integer_constant(name, font_antialiasing_enum, "FONT_ANTIALIASING_NONE", FONT_ANTIALIASING_NONE);
	ClassDB::bind_integer_constant(name, font_antialiasing_enum, "FONT_ANTIALIASING_GRAY", FONT_ANTIALIASING_GRAY);
	ClassDB::bind_integer_constant(name, font_antialiasing_enum, "FONT_ANTIALIASING_LCD", FONT_ANTIALIASING_LCD);
	const StringName font_lcd_subpixel_layout_enum = "FontLCDSubpixelLayout";
	ClassDB::bind_integer_constant(
			name, font_lcd_subpixel_layout_enum, "FONT_LCD_SUBPIXEL_LAYOUT_NONE", FONT_LCD_SUBPIXEL_LAYOUT_NONE);
	ClassDB::bind_integer_constant(
			name, font_lcd_subpixel_layout_enum, "FONT_LCD_SUBPIXEL_LAYOUT_HRGB", FONT_LCD_SUBPIXEL_LAYOUT_HRGB);
	ClassDB::bind_integer_constant(
			name, font_lcd_subpixel_layout_enum, "FONT_LCD_SUBPIXEL_LAYOUT_HBGR", FONT_LCD_SUBPIXEL_LAYOUT_HBGR);
	ClassDB::bind_integer_constant(
			name, font_lcd_subpixel_layout_enum, "FONT_LCD_SUBPIXEL_LAYOUT_VRGB", FONT_LCD_SUBPIXEL_LAYOUT_VRGB);
	ClassDB::bind_integer_constant(
			name, font_lcd_subpixel_layout_enum, "FONT_LCD_SUBPIXEL_LAYOUT_VBGR", FONT_LCD_SUBPIXEL_LAYOUT_VBGR);
	ClassDB::bind_integer_constant(
			name, font_lcd_subpixel_layout_enum, "FONT_LCD_SUBPIXEL_LAYOUT_MAX", FONT_LCD_SUBPIXEL_LAYOUT_MAX);
	const StringName direction_enum = "Direction";
	ClassDB::bind_integer_constant(name, direction_enum, "DIRECTION_AUTO", DIRECTION_AUTO);
	ClassDB::bind_integer_constant(name, direction_enum, "DIRECTION_LTR", DIRECTION_LTR);
	ClassDB::bind_integer_constant(name, direction_enum, "DIRECTION_RTL", DIRECTION_RTL);
	ClassDB::bind_integer_constant(name, direction_enum, "DIRECTION_INHERITED", DIRECTION_INHERITED);
	const StringName orientation_enum = "Orientation";
	ClassDB::bind_integer_constant(name, orientation_enum, "ORIENTATION_HORIZONTAL", ORIENTATION_HORIZONTAL);
	ClassDB::bind_integer_constant(name, orientation_enum, "ORIENTATION_VERTICAL", ORIENTATION_VERTICAL);
	const StringName justification_flag_enum = "JustificationFlag";
	ClassDB::bind_integer_constant(name, justification_flag_enum, "JUSTIFICATION_NONE", JUSTIFICATION_NONE, true);
	ClassDB::bind_integer_constant(name, justification_flag_enum, "JUSTIFICATION_KASHIDA", JUSTIFICATION_KASHIDA, true);
	ClassDB::bind_integer_constant(
			name, justification_flag_enum, "JUSTIFICATION_WORD_BOUND", JUSTIFICATION_WORD_BOUND, true);
	ClassDB::bind_integer_constant(
			name, justification_flag_enum, "JUSTIFICATION_TRIM_EDGE_SPACES", JUSTIFICATION_TRIM_EDGE_SPACES, true);
	ClassDB::bind_integer_constant(
			name, justification_flag_enum, "JUSTIFICATION_AFTER_LAST_TAB", JUSTIFICATION_AFTER_LAST_TAB, true);
	ClassDB::bind_integer_constant(
			name, justification_flag_enum, "JUSTIFICATION_CONSTRAIN_ELLIPSIS", JUSTIFICATION_CONSTRAIN_ELLIPSIS, true);
	ClassDB::bind_integer_constant(
			name, justification_flag_enum, "JUSTIFICATION_SKIP_LAST_LINE", JUSTIFICATION_SKIP_LAST_LINE, true);
	ClassDB::bind_integer_constant(name, justification_flag_enum, "JUSTIFICATION_SKIP_LAST_LINE_WITH_VISIBLE_CHARS",
			JUSTIFICATION_SKIP_LAST_LINE_WITH_VISIBLE_CHARS, true);
	ClassDB::bind_integer_constant(name, justification_flag_enum, "JUSTIFICATION_DO_NOT_SKIP_SINGLE_LINE",
			JUSTIFICATION_DO_NOT_SKIP_SINGLE_LINE, true);
	const StringName autowrap_mode_enum = "AutowrapMode";
	ClassDB::bind_integer_constant(name, autowrap_mode_enum, "AUTOWRAP_OFF", AUTOWRAP_OFF);
	ClassDB::bind_integer_constant(name, autowrap_mode_enum, "AUTOWRAP_ARBITRARY", AUTOWRAP_ARBITRARY);
	ClassDB::bind_integer_constant(name, autowrap_mode_enum, "AUTOWRAP_WORD", AUTOWRAP_WORD);
	ClassDB::bind_integer_constant(name, autowrap_mode_enum, "AUTOWRAP_WORD_SMART", AUTOWRAP_WORD_SMART);
	const StringName line_break_flag_enum = "LineBreakFlag";
	ClassDB::bind_integer_constant(name, line_break_flag_enum, "BREAK_NONE", BREAK_NONE, true);
	ClassDB::bind_integer_constant(name, line_break_flag_enum, "BREAK_MANDATORY", BREAK_MANDATORY, true);
	ClassDB::bind_integer_constant(name, line_break_flag_enum, "BREAK_WORD_BOUND", BREAK_WORD_BOUND, true);
	ClassDB::bind_integer_constant(name, line_break_flag_enum, "BREAK_GRAPHEME_BOUND", BREAK_GRAPHEME_BOUND, true);
	ClassDB::bind_integer_constant(name, line_break_flag_enum, "BREAK_ADAPTIVE", BREAK_ADAPTIVE, true);
	ClassDB::bind_integer_constant(name, line_break_flag_enum, "BREAK_TRIM_EDGE_SPACES", BREAK_TRIM_EDGE_SPACES, true);
	ClassDB::bind_integer_constant(name, line_break_flag_enum, "BREAK_TRIM_INDENT", BREAK_TRIM_INDENT, true);
	ClassDB::bind_integer_constant(
			name, line_break_flag_enum, "BREAK_TRIM_START_EDGE_SPACES", BREAK_TRIM_START_EDGE_SPACES, true);
	ClassDB::bind_integer_constant(
			name, line_break_flag_enum, "BREAK_TRIM_END_EDGE_SPACES", BREAK_TRIM_END_EDGE_SPACES, true);
	const StringName visible_characters_behavior_enum = "VisibleCharactersBehavior";
	ClassDB::bind_integer_constant(
			name, visible_characters_behavior_enum, "VC_CHARS_BEFORE_SHAPING", VC_CHARS_BEFORE_SHAPING);
	ClassDB::bind_integer_constant(
			name, visible_characters_behavior_enum, "VC_CHARS_AFTER_SHAPING", VC_CHARS_AFTER_SHAPING);
	ClassDB::bind_integer_constant(name, visible_characters_behavior_enum, "VC_GLYPHS_AUTO", VC_GLYPHS_AUTO);
	ClassDB::bind_integer_constant(name, visible_characters_behavior_enum, "VC_GLYPHS_LTR", VC_GLYPHS_LTR);
	ClassDB::bind_integer_constant(name, visible_characters_behavior_enum, "VC_GLYPHS_RTL", VC_GLYPHS_RTL);
	const StringName overrun_behavior_enum = "OverrunBehavior";
	ClassDB::bind_integer_constant(name, overrun_behavior_enum, "OVERRUN_NO_TRIMMING", OVERRUN_NO_TRIMMING);
	ClassDB::bind_integer_constant(name, overrun_behavior_enum, "OVERRUN_TRIM_CHAR", OVERRUN_TRIM_CHAR);
	ClassDB::bind_integer_constant(name, overrun_behavior_enum, "OVERRUN_TRIM_WORD", OVERRUN_TRIM_WORD);
	ClassDB::bind_integer_constant(name, overrun_behavior_enum, "OVERRUN_TRIM_ELLIPSIS", OVERRUN_TRIM_ELLIPSIS);
	ClassDB::bind_integer_constant(
			name, overrun_behavior_enum, "OVERRUN_TRIM_WORD_ELLIPSIS", OVERRUN_TRIM_WORD_ELLIPSIS);
	ClassDB::bind_integer_constant(
			name, overrun_behavior_enum, "OVERRUN_TRIM_ELLIPSIS_FORCE", OVERRUN_TRIM_ELLIPSIS_FORCE);
	ClassDB::bind_integer_constant(
			name, overrun_behavior_enum, "OVERRUN_TRIM_WORD_ELLIPSIS_FORCE", OVERRUN_TRIM_WORD_ELLIPSIS_FORCE);
	const StringName text_overrun_flag_enum = "TextOverrunFlag";
	ClassDB::bind_integer_constant(name, text_overrun_flag_enum, "OVERRUN_NO_TRIM", OVERRUN_NO_TRIM, true);
	ClassDB::bind_integer_constant(name, text_overrun_flag_enum, "OVERRUN_TRIM", OVERRUN_TRIM, true);
	ClassDB::bind_integer_constant(
			name, text_overrun_flag_enum, "OVERRUN_TRIM_WORD_ONLY", OVERRUN_TRIM_WORD_ONLY, true);
	ClassDB::bind_integer_constant(name, text_overrun_flag_enum, "OVERRUN_ADD_ELLIPSIS", OVERRUN_ADD_ELLIPSIS, true);
	ClassDB::bind_integer_constant(
			name, text_overrun_flag_enum, "OVERRUN_ENFORCE_ELLIPSIS", OVERRUN_ENFORCE_ELLIPSIS, true);
	ClassDB::bind_integer_constant(
			name, text_overrun_flag_enum, "OVERRUN_JUSTIFICATION_AWARE", OVERRUN_JUSTIFICATION_AWARE, true);
	ClassDB::bind_integer_constant(
			name, text_overrun_flag_enum, "OVERRUN_SHORT_STRING_ELLIPSIS", OVERRUN_SHORT_STRING_ELLIPSIS, true);
	const StringName grapheme_flag_enum = "GraphemeFlag";
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_VALID", GRAPHEME_IS_VALID, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_RTL", GRAPHEME_IS_RTL, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_VIRTUAL", GRAPHEME_IS_VIRTUAL, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_SPACE", GRAPHEME_IS_SPACE, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_BREAK_HARD", GRAPHEME_IS_BREAK_HARD, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_BREAK_SOFT", GRAPHEME_IS_BREAK_SOFT, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_TAB", GRAPHEME_IS_TAB, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_ELONGATION", GRAPHEME_IS_ELONGATION, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_PUNCTUATION", GRAPHEME_IS_PUNCTUATION, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_UNDERSCORE", GRAPHEME_IS_UNDERSCORE, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_CONNECTED", GRAPHEME_IS_CONNECTED, true);
	ClassDB::bind_integer_constant(
			name, grapheme_flag_enum, "GRAPHEME_IS_SAFE_TO_INSERT_TATWEEL", GRAPHEME_IS_SAFE_TO_INSERT_TATWEEL, true);
	ClassDB::bind_integer_constant(
			name, grapheme_flag_enum, "GRAPHEME_IS_EMBEDDED_OBJECT", GRAPHEME_IS_EMBEDDED_OBJECT, true);
	ClassDB::bind_integer_constant(name, grapheme_flag_enum, "GRAPHEME_IS_SOFT_HYPHEN", GRAPHEME_IS_SOFT_HYPHEN, true);
	const StringName hinting_enum = "Hinting";
	ClassDB::bind_integer_constant(name, hinting_enum, "HINTING_NONE", HINTING_NONE);
	ClassDB::bind_integer_constant(name, hinting_enum, "HINTING_LIGHT", HINTING_LIGHT);
	ClassDB::bind_integer_constant(name, hinting_enum, "HINTING_NORMAL", HINTING_NORMAL);
	const StringName subpixel_positioning_enum = "SubpixelPositioning";
	ClassDB::bind_integer_constant(
			name, subpixel_positioning_enum, "SUBPIXEL_POSITIONING_DISABLED", SUBPIXEL_POSITIONING_DISABLED);
	ClassDB::bind_integer_constant(
			name, subpixel_positioning_enum, "SUBPIXEL_POSITIONING_AUTO", SUBPIXEL_POSITIONING_AUTO);
	ClassDB::bind_integer_constant(
			name, subpixel_positioning_enum, "SUBPIXEL_POSITIONING_ONE_HALF", SUBPIXEL_POSITIONING_ONE_HALF);
	ClassDB::bind_integer_constant(
			name, subpixel_positioning_enum, "SUBPIXEL_POSITIONING_ONE_QUARTER", SUBPIXEL_POSITIONING_ONE_QUARTER);
	ClassDB::bind_integer_constant(name, subpixel_positioning_enum, "SUBPIXEL_POSITIONING_ONE_HALF_MAX_SIZE",
			SUBPIXEL_POSITIONING_ONE_HALF_MAX_SIZE);
	ClassDB::bind_integer_constant(name, subpixel_positioning_enum, "SUBPIXEL_POSITIONING_ONE_QUARTER_MAX_SIZE",
			SUBPIXEL_POSITIONING_ONE_QUARTER_MAX_SIZE);
	const StringName feature_enum = "Feature";
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_SIMPLE_LAYOUT", FEATURE_SIMPLE_LAYOUT);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_BIDI_LAYOUT", FEATURE_BIDI_LAYOUT);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_VERTICAL_LAYOUT", FEATURE_VERTICAL_LAYOUT);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_SHAPING", FEATURE_SHAPING);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_KASHIDA_JUSTIFICATION", FEATURE_KASHIDA_JUSTIFICATION);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_BREAK_ITERATORS", FEATURE_BREAK_ITERATORS);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_FONT_BITMAP", FEATURE_FONT_BITMAP);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_FONT_DYNAMIC", FEATURE_FONT_DYNAMIC);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_FONT_MSDF", FEATURE_FONT_MSDF);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_FONT_SYSTEM", FEATURE_FONT_SYSTEM);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_FONT_VARIABLE", FEATURE_FONT_VARIABLE);
	ClassDB::bind_integer_constant(
			name, feature_enum, "FEATURE_CONTEXT_SENSITIVE_CASE_CONVERSION", FEATURE_CONTEXT_SENSITIVE_CASE_CONVERSION);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_USE_SUPPORT_DATA", FEATURE_USE_SUPPORT_DATA);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_UNICODE_IDENTIFIERS", FEATURE_UNICODE_IDENTIFIERS);
	ClassDB::bind_integer_constant(name, feature_enum, "FEATURE_UNICODE_SECURITY", FEATURE_UNICODE_SECURITY);
	const StringName contour_point_tag_enum = "ContourPointTag";
	ClassDB::bind_integer_constant(name, contour_point_tag_enum, "CONTOUR_CURVE_TAG_ON", CONTOUR_CURVE_TAG_ON);
	ClassDB::bind_integer_constant(
			name, contour_point_tag_enum, "CONTOUR_CURVE_TAG_OFF_CONIC", CONTOUR_CURVE_TAG_OFF_CONIC);
	ClassDB::bind_integer_constant(
			name, contour_point_tag_enum, "CONTOUR_CURVE_TAG_OFF_CUBIC", CONTOUR_CURVE_TAG_OFF_CUBIC);
	const StringName spacing_type_enum = "SpacingType";
	ClassDB::bind_integer_constant(name, spacing_type_enum, "SPACING_GLYPH", SPACING_GLYPH);
	ClassDB::bind_integer_constant(name, spacing_type_enum, "SPACING_SPACE", SPACING_SPACE);
	ClassDB::bind_integer_constant(name, spacing_type_enum, "SPACING_TOP", SPACING_TOP);
	ClassDB::bind_integer_constant(name, spacing_type_enum, "SPACING_BOTTOM", SPACING_BOTTOM);
	ClassDB::bind_integer_constant(name, spacing_type_enum, "SPACING_MAX", SPACING_MAX);
	const StringName font_style_enum = "FontStyle";
	ClassDB::bind_integer_constant(name, font_style_enum, "FONT_BOLD", FONT_BOLD, true);
	ClassDB::bind_integer_constant(name, font_style_enum, "FONT_ITALIC", FONT_ITALIC, true);
	ClassDB::bind_integer_constant(name, font_style_enum, "FONT_FIXED_WIDTH", FONT_FIXED_WIDTH, true);
	const StringName structured_text_parser_enum = "StructuredTextParser";
	ClassDB::bind_integer_constant(
			name, structured_text_parser_enum, "STRUCTURED_TEXT_DEFAULT", STRUCTURED_TEXT_DEFAULT);
	ClassDB::bind_integer_constant(name, structured_text_parser_enum, "STRUCTURED_TEXT_URI", STRUCTURED_TEXT_URI);
	ClassDB::bind_integer_constant(name, structured_text_parser_enum, "STRUCTURED_TEXT_FILE", STRUCTURED_TEXT_FILE);
	ClassDB::bind_integer_constant(name, structured_text_parser_enum, "STRUCTURED_TEXT_EMAIL", STRUCTURED_TEXT_EMAIL);
	ClassDB::bind_integer_constant(name, structured_text_parser_enum, "STRUCTURED_TEXT_LIST", STRUCTURED_TEXT_LIST);
	ClassDB::bind_integer_constant(
			name, structured_text_parser_enum, "STRUCTURED_TEXT_OVSCRIPT", STRUCTURED_TEXT_OVSCRIPT);
	ClassDB::bind_integer_constant(name, structured_text_parser_enum, "STRUCTURED_TEXT_CUSTOM", STRUCTURED_TEXT_CUSTOM);
	const StringName fixed_size_scale_mode_enum = "FixedSizeScaleMode";
	ClassDB::bind_integer_constant(
			name, fixed_size_scale_mode_enum, "FIXED_SIZE_SCALE_DISABLE", FIXED_SIZE_SCALE_DISABLE);
	ClassDB::bind_integer_constant(
			name, fixed_size_scale_mode_enum, "FIXED_SIZE_SCALE_INTEGER_ONLY", FIXED_SIZE_SCALE_INTEGER_ONLY);
	ClassDB::bind_integer_constant(
			name, fixed_size_scale_mode_enum, "FIXED_SIZE_SCALE_ENABLED", FIXED_SIZE_SCALE_ENABLED);
}

void TextServer::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("font_draw_glyph", &TextServer::_font_draw_glyph_compat, Color(1, 1, 1, 1));
	ClassDB::bind_compatibility_method(
			"font_draw_glyph_outline", &TextServer::_font_draw_glyph_outline_compat, Color(1, 1, 1, 1));
	ClassDB::bind_compatibility_method(
			"shaped_text_draw", &TextServer::_shaped_text_draw_compat, -1.0, -1.0, Color(1, 1, 1, 1));
	ClassDB::bind_compatibility_method("shaped_text_draw_outline", &TextServer::_shaped_text_draw_outline_compat, -1.0,
			-1.0, int64_t(1), Color(1, 1, 1, 1));
	ClassDB::bind_compatibility_method(
			"shaped_text_get_word_breaks", &TextServer::_shaped_text_get_word_breaks_compat, int64_t(264));
}
