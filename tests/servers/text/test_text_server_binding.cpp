// The text server as scripts see it: every bound operation with its argument types, defaults, result
// and const flag, the operations left to the engine, the calls that fill defaults or take the older
// signatures, the enumerations, and the records published to native extensions.

#include "servers/text/text_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/templates/list.h"

#include "tests/servers/display/bound_method_description.h"
#include "tests/servers/text/text_test_servers.h"
#include "tests/support/bound_method_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The bound operations in binding order, written from the script interface's lists. Enumerations read
// "TextServer.Enum"; int64 is an int for scripts, and double a float.
const char *const text_binding_expected[] = {
	"has_feature(TextServer.Feature) -> bool const",
	"get_name() -> String const",
	"get_features() -> int const",
	"load_support_data(String) -> bool",
	"get_support_data_filename() -> String const",
	"get_support_data_info() -> String const",
	"save_support_data(String) -> bool const",
	"get_support_data() -> PackedByteArray const",
	"is_locale_using_support_data(String) -> bool const",
	"is_locale_right_to_left(String) -> bool const",
	"name_to_tag(String) -> int const",
	"tag_to_name(int) -> String const",
	"has(RID) -> bool",
	"free_rid(RID)",
	"create_font() -> RID",
	"create_font_linked_variation(RID) -> RID",
	"font_set_data(RID, PackedByteArray)",
	"font_set_face_index(RID, int)",
	"font_get_face_index(RID) -> int const",
	"font_get_face_count(RID) -> int const",
	"font_set_style(RID, BitField<TextServer.FontStyle>)",
	"font_get_style(RID) -> BitField<TextServer.FontStyle> const",
	"font_set_name(RID, String)",
	"font_get_name(RID) -> String const",
	"font_get_ot_name_strings(RID) -> Dictionary const",
	"font_set_style_name(RID, String)",
	"font_get_style_name(RID) -> String const",
	"font_set_weight(RID, int)",
	"font_get_weight(RID) -> int const",
	"font_set_stretch(RID, int)",
	"font_get_stretch(RID) -> int const",
	"font_set_antialiasing(RID, TextServer.FontAntialiasing)",
	"font_get_antialiasing(RID) -> TextServer.FontAntialiasing const",
	"font_set_disable_embedded_bitmaps(RID, bool)",
	"font_get_disable_embedded_bitmaps(RID) -> bool const",
	"font_set_generate_mipmaps(RID, bool)",
	"font_get_generate_mipmaps(RID) -> bool const",
	"font_set_multichannel_signed_distance_field(RID, bool)",
	"font_is_multichannel_signed_distance_field(RID) -> bool const",
	"font_set_msdf_pixel_range(RID, int)",
	"font_get_msdf_pixel_range(RID) -> int const",
	"font_set_msdf_size(RID, int)",
	"font_get_msdf_size(RID) -> int const",
	"font_set_fixed_size(RID, int)",
	"font_get_fixed_size(RID) -> int const",
	"font_set_fixed_size_scale_mode(RID, TextServer.FixedSizeScaleMode)",
	"font_get_fixed_size_scale_mode(RID) -> TextServer.FixedSizeScaleMode const",
	"font_set_allow_system_fallback(RID, bool)",
	"font_is_allow_system_fallback(RID) -> bool const",
	"font_clear_system_fallback_cache()",
	"font_set_force_autohinter(RID, bool)",
	"font_is_force_autohinter(RID) -> bool const",
	"font_set_modulate_color_glyphs(RID, bool)",
	"font_is_modulate_color_glyphs(RID) -> bool const",
	"font_get_palette_count(RID) -> int const",
	"font_get_palette_name(RID, int) -> String const",
	"font_get_palette_colors(RID, int) -> PackedColorArray const",
	"font_set_palette_custom_colors(RID, PackedColorArray)",
	"font_get_palette_custom_colors(RID) -> PackedColorArray const",
	"font_get_used_palette(RID) -> int const",
	"font_set_used_palette(RID, int)",
	"font_set_hinting(RID, TextServer.Hinting)",
	"font_get_hinting(RID) -> TextServer.Hinting const",
	"font_set_subpixel_positioning(RID, TextServer.SubpixelPositioning)",
	"font_get_subpixel_positioning(RID) -> TextServer.SubpixelPositioning const",
	"font_set_keep_rounding_remainders(RID, bool)",
	"font_get_keep_rounding_remainders(RID) -> bool const",
	"font_set_embolden(RID, float)",
	"font_get_embolden(RID) -> float const",
	"font_set_spacing(RID, TextServer.SpacingType, int)",
	"font_get_spacing(RID, TextServer.SpacingType) -> int const",
	"font_set_baseline_offset(RID, float)",
	"font_get_baseline_offset(RID) -> float const",
	"font_set_transform(RID, Transform2D)",
	"font_get_transform(RID) -> Transform2D const",
	"font_set_variation_coordinates(RID, Dictionary)",
	"font_get_variation_coordinates(RID) -> Dictionary const",
	"font_set_oversampling(RID, float)",
	"font_get_oversampling(RID) -> float const",
	"font_get_size_cache_list(RID) -> Array[Vector2i] const",
	"font_clear_size_cache(RID)",
	"font_remove_size_cache(RID, Vector2i)",
	"font_get_size_cache_info(RID) -> Array[Dictionary] const",
	"font_set_ascent(RID, int, float)",
	"font_get_ascent(RID, int) -> float const",
	"font_set_descent(RID, int, float)",
	"font_get_descent(RID, int) -> float const",
	"font_set_underline_position(RID, int, float)",
	"font_get_underline_position(RID, int) -> float const",
	"font_set_underline_thickness(RID, int, float)",
	"font_get_underline_thickness(RID, int) -> float const",
	"font_set_scale(RID, int, float)",
	"font_get_scale(RID, int) -> float const",
	"font_get_texture_count(RID, Vector2i) -> int const",
	"font_clear_textures(RID, Vector2i)",
	"font_remove_texture(RID, Vector2i, int)",
	"font_set_texture_image(RID, Vector2i, int, Image)",
	"font_get_texture_image(RID, Vector2i, int) -> Image const",
	"font_set_texture_offsets(RID, Vector2i, int, PackedInt32Array)",
	"font_get_texture_offsets(RID, Vector2i, int) -> PackedInt32Array const",
	"font_get_glyph_list(RID, Vector2i) -> PackedInt32Array const",
	"font_clear_glyphs(RID, Vector2i)",
	"font_remove_glyph(RID, Vector2i, int)",
	"font_get_glyph_advance(RID, int, int) -> Vector2 const",
	"font_set_glyph_advance(RID, int, int, Vector2)",
	"font_get_glyph_offset(RID, Vector2i, int) -> Vector2 const",
	"font_set_glyph_offset(RID, Vector2i, int, Vector2)",
	"font_get_glyph_size(RID, Vector2i, int) -> Vector2 const",
	"font_set_glyph_size(RID, Vector2i, int, Vector2)",
	"font_get_glyph_uv_rect(RID, Vector2i, int) -> Rect2 const",
	"font_set_glyph_uv_rect(RID, Vector2i, int, Rect2)",
	"font_get_glyph_texture_idx(RID, Vector2i, int) -> int const",
	"font_set_glyph_texture_idx(RID, Vector2i, int, int)",
	"font_get_glyph_texture_rid(RID, Vector2i, int) -> RID const",
	"font_get_glyph_texture_size(RID, Vector2i, int) -> Vector2 const",
	"font_get_glyph_contours(RID, int, int) -> Dictionary const",
	"font_get_kerning_list(RID, int) -> Array[Vector2i] const",
	"font_clear_kerning_map(RID, int)",
	"font_remove_kerning(RID, int, Vector2i)",
	"font_set_kerning(RID, int, Vector2i, Vector2)",
	"font_get_kerning(RID, int, Vector2i) -> Vector2 const",
	"font_get_glyph_index(RID, int, int, int) -> int const",
	"font_get_char_from_glyph_index(RID, int, int) -> int const",
	"font_has_char(RID, int) -> bool const",
	"font_get_supported_chars(RID) -> String const",
	"font_get_supported_glyphs(RID) -> PackedInt32Array const",
	"font_render_range(RID, Vector2i, int, int)",
	"font_render_glyph(RID, Vector2i, int)",
	"font_draw_glyph(RID, RID, int, Vector2, int, Color=Color(1, 1, 1, 1), float=0.0) const",
	"font_draw_glyph_outline(RID, RID, int, int, Vector2, int, Color=Color(1, 1, 1, 1), float=0.0) const",
	"font_is_language_supported(RID, String) -> bool const",
	"font_set_language_support_override(RID, String, bool)",
	"font_get_language_support_override(RID, String) -> bool",
	"font_remove_language_support_override(RID, String)",
	"font_get_language_support_overrides(RID) -> PackedStringArray",
	"font_is_script_supported(RID, String) -> bool const",
	"font_set_script_support_override(RID, String, bool)",
	"font_get_script_support_override(RID, String) -> bool",
	"font_remove_script_support_override(RID, String)",
	"font_get_script_support_overrides(RID) -> PackedStringArray",
	"font_set_opentype_feature_overrides(RID, Dictionary)",
	"font_get_opentype_feature_overrides(RID) -> Dictionary const",
	"font_supported_feature_list(RID) -> Dictionary const",
	"font_supported_variation_list(RID) -> Dictionary const",
	"font_get_global_oversampling() -> float const",
	"font_set_global_oversampling(float)",
	"get_hex_code_box_size(int, int) -> Vector2 const",
	"draw_hex_code_box(RID, int, Vector2, int, Color) const",
	"create_shaped_text(TextServer.Direction=0, TextServer.Orientation=0) -> RID",
	"shaped_text_clear(RID)",
	"shaped_text_duplicate(RID) -> RID",
	"shaped_text_set_direction(RID, TextServer.Direction=0)",
	"shaped_text_get_direction(RID) -> TextServer.Direction const",
	"shaped_text_get_inferred_direction(RID) -> TextServer.Direction const",
	"shaped_text_set_bidi_override(RID, Array)",
	"shaped_text_set_custom_punctuation(RID, String)",
	"shaped_text_get_custom_punctuation(RID) -> String const",
	"shaped_text_set_custom_ellipsis(RID, int)",
	"shaped_text_get_custom_ellipsis(RID) -> int const",
	"shaped_text_set_orientation(RID, TextServer.Orientation=0)",
	"shaped_text_get_orientation(RID) -> TextServer.Orientation const",
	"shaped_text_set_preserve_invalid(RID, bool)",
	"shaped_text_get_preserve_invalid(RID) -> bool const",
	"shaped_text_set_preserve_control(RID, bool)",
	"shaped_text_get_preserve_control(RID) -> bool const",
	"shaped_text_set_spacing(RID, TextServer.SpacingType, int)",
	"shaped_text_get_spacing(RID, TextServer.SpacingType) -> int const",
	"shaped_text_add_string(RID, String, Array[RID], int, Dictionary={}, String=\"\", Variant=null) -> bool",
	"shaped_text_add_object(RID, Variant, Vector2, InlineAlignment=5, int=1, float=0.0) -> bool",
	"shaped_text_resize_object(RID, Variant, Vector2, InlineAlignment=5, float=0.0) -> bool",
	"shaped_text_has_object(RID, Variant) -> bool const",
	"shaped_get_text(RID) -> String const",
	"shaped_get_span_count(RID) -> int const",
	"shaped_get_span_meta(RID, int) -> Variant const",
	"shaped_get_span_embedded_object(RID, int) -> Variant const",
	"shaped_get_span_text(RID, int) -> String const",
	"shaped_get_span_object(RID, int) -> Variant const",
	"shaped_set_span_update_font(RID, int, Array[RID], int, Dictionary={})",
	"shaped_get_run_count(RID) -> int const",
	"shaped_get_run_text(RID, int) -> String const",
	"shaped_get_run_range(RID, int) -> Vector2i const",
	"shaped_get_run_glyph_range(RID, int) -> Vector2i const",
	"shaped_get_run_font_rid(RID, int) -> RID const",
	"shaped_get_run_font_size(RID, int) -> int const",
	"shaped_get_run_language(RID, int) -> String const",
	"shaped_get_run_direction(RID, int) -> TextServer.Direction const",
	"shaped_get_run_object(RID, int) -> Variant const",
	"shaped_text_substr(RID, int, int) -> RID const",
	"shaped_text_get_parent(RID) -> RID const",
	"shaped_text_fit_to_width(RID, float, BitField<TextServer.JustificationFlag>=3) -> float",
	"shaped_text_tab_align(RID, PackedFloat32Array) -> float",
	"shaped_text_shape(RID) -> bool",
	"shaped_text_is_ready(RID) -> bool const",
	"shaped_text_has_visible_chars(RID) -> bool const",
	"shaped_text_get_glyphs(RID) -> Array[Dictionary] const",
	"shaped_text_sort_logical(RID) -> Array[Dictionary]",
	"shaped_text_get_glyph_count(RID) -> int const",
	"shaped_text_get_range(RID) -> Vector2i const",
	"shaped_text_get_line_breaks_adv(RID, PackedFloat32Array, int=0, bool=true, BitField<TextServer.LineBreakFlag>=3) "
	"-> PackedInt32Array const",
	"shaped_text_get_line_breaks(RID, float, int=0, BitField<TextServer.LineBreakFlag>=3) -> PackedInt32Array const",
	"shaped_text_get_word_breaks(RID, BitField<TextServer.GraphemeFlag>=264, BitField<TextServer.GraphemeFlag>=4) -> "
	"PackedInt32Array const",
	"shaped_text_get_trim_pos(RID) -> int const",
	"shaped_text_get_ellipsis_pos(RID) -> int const",
	"shaped_text_get_ellipsis_glyphs(RID) -> Array[Dictionary] const",
	"shaped_text_get_ellipsis_glyph_count(RID) -> int const",
	"shaped_text_overrun_trim_to_width(RID, float=0, BitField<TextServer.TextOverrunFlag>=0)",
	"shaped_text_get_objects(RID) -> Array const",
	"shaped_text_get_object_rect(RID, Variant) -> Rect2 const",
	"shaped_text_get_object_range(RID, Variant) -> Vector2i const",
	"shaped_text_get_object_glyph(RID, Variant) -> int const",
	"shaped_text_get_size(RID) -> Vector2 const",
	"shaped_text_get_ascent(RID) -> float const",
	"shaped_text_get_descent(RID) -> float const",
	"shaped_text_get_width(RID) -> float const",
	"shaped_text_get_underline_position(RID) -> float const",
	"shaped_text_get_underline_thickness(RID) -> float const",
	"shaped_text_get_carets(RID, int) -> Dictionary const",
	"shaped_text_get_selection(RID, int, int) -> PackedVector2Array const",
	"shaped_text_hit_test_grapheme(RID, float) -> int const",
	"shaped_text_hit_test_position(RID, float) -> int const",
	"shaped_text_get_grapheme_bounds(RID, int) -> Vector2 const",
	"shaped_text_next_grapheme_pos(RID, int) -> int const",
	"shaped_text_prev_grapheme_pos(RID, int) -> int const",
	"shaped_text_get_character_breaks(RID) -> PackedInt32Array const",
	"shaped_text_next_character_pos(RID, int) -> int const",
	"shaped_text_prev_character_pos(RID, int) -> int const",
	"shaped_text_closest_character_pos(RID, int) -> int const",
	"shaped_text_draw(RID, RID, Vector2, float=-1.0, float=-1.0, Color=Color(1, 1, 1, 1), float=0.0) const",
	"shaped_text_draw_outline(RID, RID, Vector2, float=-1.0, float=-1.0, int=1, Color=Color(1, 1, 1, 1), float=0.0) "
	"const",
	"shaped_text_get_dominant_direction_in_range(RID, int, int) -> TextServer.Direction const",
	"format_number(String, String=\"\") -> String const",
	"parse_number(String, String=\"\") -> String const",
	"percent_sign(String=\"\") -> String const",
	"string_get_word_breaks(String, String=\"\", int=0) -> PackedInt32Array const",
	"string_get_character_breaks(String, String=\"\") -> PackedInt32Array const",
	"is_confusable(String, PackedStringArray) -> int const",
	"spoof_check(String) -> bool const",
	"strip_diacritics(String) -> String const",
	"is_valid_identifier(String) -> bool const",
	"is_valid_letter(int) -> bool const",
	"string_to_upper(String, String=\"\") -> String const",
	"string_to_lower(String, String=\"\") -> String const",
	"string_to_title(String, String=\"\") -> String const",
	"parse_structured_text(TextServer.StructuredTextParser, Array, String) -> Array[Vector3i] const",
};

Variant text_binding_call_compat(Object *p_object, const char *p_method, std::initializer_list<Variant> p_args) {
	const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes("TextServer", p_method);
	EXPECT_EQ(hashes.size(), 1) << p_method;
	if (hashes.size() != 1) {
		return Variant();
	}
	MethodBind *compat = ClassDB::get_method_with_compatibility("TextServer", p_method, hashes[0]);
	EXPECT_NE(compat, nullptr) << p_method;
	EXPECT_NE(compat, ClassDB::get_method("TextServer", p_method)) << p_method;
	if (compat == nullptr) {
		return Variant();
	}
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Callable::CallError error;
	const Variant result = compat->call(p_object, pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_method;
	return result;
}

class TextServerBindingTest : public testing::Test {
protected:
	void SetUp() override { ensure_text_types_registered(); }
};

TEST_F(TextServerBindingTest, EveryOperationIsBoundWithItsTypesDefaultsAndConstness) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("TextServer", &methods, true);
	std::vector<std::string> described;
	for (const List<MethodInfo>::Element *method = methods.front(); method; method = method->next()) {
		MethodBind *bind = ClassDB::get_method("TextServer", method->get().name);
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_instance_class(), StringName("TextServer")) << bound_method_text(String(bind->get_name()));
		EXPECT_EQ(bind->get_hint_flags() & ~uint32_t(METHOD_FLAG_CONST), uint32_t(METHOD_FLAGS_DEFAULT))
				<< bound_method_text(String(bind->get_name()));
		described.push_back(describe_bound_method(bind));
	}
	const std::vector<std::string> expected(std::begin(text_binding_expected), std::end(text_binding_expected));
	ASSERT_EQ(expected.size(), 244u);
	for (size_t i = 0; i < std::min(expected.size(), described.size()); i++) {
		EXPECT_EQ(described[i], expected[i]) << "bind " << i;
	}
	EXPECT_EQ(described.size(), expected.size());
}

TEST_F(TextServerBindingTest, EngineOnlyOperationsStayUnboundAndTheClassIsAbstract) {
	const char *const unbound[] = { "font_set_data_ptr", "reference_oversampling_level",
		"unreference_oversampling_level", "shaped_text_update_breaks", "shaped_text_update_justification_ops",
		"cleanup" };
	for (const char *name : unbound) {
		EXPECT_FALSE(ClassDB::has_method("TextServer", name)) << name;
	}
	EXPECT_TRUE(ClassDB::is_abstract("TextServer"));
	EXPECT_FALSE(ClassDB::can_instantiate("TextServer"));
	EXPECT_TRUE(ClassDB::can_instantiate("TextServerExtension"));
	EXPECT_TRUE(ClassDB::can_instantiate("TextServerDummy"));
	EXPECT_TRUE(ClassDB::can_instantiate("TextServerManager"));
	EXPECT_EQ(ClassDB::get_parent_class("TextServerDummy"), StringName("TextServerExtension"));
	EXPECT_EQ(ClassDB::get_parent_class("TextServerExtension"), StringName("TextServer"));
	EXPECT_EQ(ClassDB::get_parent_class("TextServer"), StringName("RefCounted"));
}

TEST_F(TextServerBindingTest, MissingArgumentsTakeTheDefaults) {
	Ref<RecordingTextServer> server = memnew(RecordingTextServer);
	const RID shaped = RID::from_uint64(5);
	const RID canvas = RID::from_uint64(6);

	call_bound(server.ptr(), "TextServer", "shaped_text_get_word_breaks", { shaped });
	EXPECT_EQ(server->last_args, Array({ shaped, 264, 4 }));

	call_bound(server.ptr(), "TextServer", "shaped_text_draw", { shaped, canvas, Vector2(1, 2) });
	EXPECT_EQ(server->last_args, Array({ shaped, canvas, Vector2(1, 2), -1.0, -1.0, Color(1, 1, 1, 1), 0.0 }));

	call_bound(server.ptr(), "TextServer", "font_draw_glyph", { shaped, canvas, 16, Vector2(), 3 });
	EXPECT_EQ(server->last_args, Array({ shaped, canvas, 16, Vector2(), 3, Color(1, 1, 1, 1), 0.0 }));
}

TEST_F(TextServerBindingTest, OlderSignaturesFixTheArgumentTheyLacked) {
	Ref<RecordingTextServer> server = memnew(RecordingTextServer);
	const RID shaped = RID::from_uint64(5);
	const RID canvas = RID::from_uint64(6);

	text_binding_call_compat(server.ptr(), "shaped_text_get_word_breaks", { shaped, 8 });
	EXPECT_EQ(server->last_args, Array({ shaped, 8, 0 }));
	text_binding_call_compat(server.ptr(), "shaped_text_get_word_breaks", { shaped });
	EXPECT_EQ(server->last_args, Array({ shaped, 264, 0 }));

	text_binding_call_compat(
			server.ptr(), "shaped_text_draw", { shaped, canvas, Vector2(), 2.0, 3.0, Color(1, 0, 0, 1) });
	EXPECT_EQ(server->last_args, Array({ shaped, canvas, Vector2(), 2.0, 3.0, Color(1, 0, 0, 1), 0.0 }));

	text_binding_call_compat(server.ptr(), "font_draw_glyph", { shaped, canvas, 12, Vector2(), 7 });
	EXPECT_EQ(server->last_args, Array({ shaped, canvas, 12, Vector2(), 7, Color(1, 1, 1, 1), 0.0 }));

	EXPECT_EQ(ClassDB::get_method_compatibility_hashes("TextServer", "font_draw_glyph_outline").size(), 1);
	EXPECT_EQ(ClassDB::get_method_compatibility_hashes("TextServer", "shaped_text_draw_outline").size(), 1);
}

TEST_F(TextServerBindingTest, EnumerationsAreRegisteredInOrderWithTheirValuesAndKinds) {
	List<StringName> enums;
	ClassDB::get_enum_list("TextServer", &enums, true);
	std::vector<std::string> names;
	for (const List<StringName>::Element *e = enums.front(); e; e = e->next()) {
		names.push_back(bound_method_text(String(e->get())));
	}
	const std::vector<std::string> expected_enums = { "FontAntialiasing", "FontLCDSubpixelLayout", "Direction",
		"Orientation", "JustificationFlag", "AutowrapMode", "LineBreakFlag", "VisibleCharactersBehavior",
		"OverrunBehavior", "TextOverrunFlag", "GraphemeFlag", "Hinting", "SubpixelPositioning", "Feature",
		"ContourPointTag", "SpacingType", "FontStyle", "StructuredTextParser", "FixedSizeScaleMode" };
	EXPECT_EQ(names, expected_enums);

	const char *const bit_fields[] = { "JustificationFlag", "LineBreakFlag", "TextOverrunFlag", "GraphemeFlag",
		"FontStyle" };
	for (const std::string &name : expected_enums) {
		const bool expected_bit_field =
				std::find(std::begin(bit_fields), std::end(bit_fields), name) != std::end(bit_fields);
		EXPECT_EQ(ClassDB::is_enum_bitfield("TextServer", StringName(name.c_str()), true), expected_bit_field) << name;
	}

	List<String> constants;
	ClassDB::get_integer_constant_list("TextServer", &constants, true);
	EXPECT_EQ(constants.size(), 115);
	EXPECT_EQ(constants.front()->get(), "FONT_ANTIALIASING_NONE");
	EXPECT_EQ(constants.back()->get(), "FIXED_SIZE_SCALE_ENABLED");

	const struct {
		const char *name;
		int64_t value;
		const char *enumeration;
	} cases[] = {
		{ "SUBPIXEL_POSITIONING_ONE_HALF_MAX_SIZE", 20, "SubpixelPositioning" },
		{ "SUBPIXEL_POSITIONING_ONE_QUARTER_MAX_SIZE", 16, "SubpixelPositioning" },
		{ "CONTOUR_CURVE_TAG_ON", 1, "ContourPointTag" },
		{ "CONTOUR_CURVE_TAG_OFF_CONIC", 0, "ContourPointTag" },
		{ "FEATURE_UNICODE_SECURITY", 16384, "Feature" },
		{ "GRAPHEME_IS_SOFT_HYPHEN", 8192, "GraphemeFlag" },
		{ "JUSTIFICATION_DO_NOT_SKIP_SINGLE_LINE", 128, "JustificationFlag" },
		{ "BREAK_TRIM_END_EDGE_SPACES", 128, "LineBreakFlag" },
		{ "OVERRUN_SHORT_STRING_ELLIPSIS", 32, "TextOverrunFlag" },
		{ "FONT_FIXED_WIDTH", 4, "FontStyle" },
		{ "STRUCTURED_TEXT_OVSCRIPT", 5, "StructuredTextParser" },
		{ "FONT_LCD_SUBPIXEL_LAYOUT_MAX", 5, "FontLCDSubpixelLayout" },
		{ "SPACING_MAX", 4, "SpacingType" },
	};

	for (const auto &c : cases) {
		EXPECT_EQ(ClassDB::get_integer_constant("TextServer", c.name), c.value) << c.name;
		EXPECT_EQ(ClassDB::get_integer_constant_enum("TextServer", c.name, true), StringName(c.enumeration)) << c.name;
	}

	List<StringName> contour;
	ClassDB::get_enum_constants("TextServer", "ContourPointTag", &contour, true);
	std::vector<std::string> contour_names;
	for (const List<StringName>::Element *e = contour.front(); e; e = e->next()) {
		contour_names.push_back(bound_method_text(String(e->get())));
	}
	EXPECT_EQ(contour_names,
			(std::vector<std::string>{
					"CONTOUR_CURVE_TAG_ON", "CONTOUR_CURVE_TAG_OFF_CONIC", "CONTOUR_CURVE_TAG_OFF_CUBIC" }));
	EXPECT_FALSE(ClassDB::has_integer_constant("TextServer", "GRAPHEME_IS_NONE", true));
}

TEST_F(TextServerBindingTest, TheRecordsArePublishedToNativeExtensions) {
	EXPECT_EQ(ClassDB::get_native_struct_size("Glyph"), 48u);
	EXPECT_EQ(ClassDB::get_native_struct_code("Glyph"),
			"int start = -1;int end = -1;uint8_t count = 0;uint8_t repeat = 1;uint16_t flags = 0;float x_off = 0.f;"
			"float y_off = 0.f;float advance = 0.f;RID font_rid;int font_size = 0;int32_t index = 0");
	EXPECT_EQ(ClassDB::get_native_struct_size("CaretInfo"), 40u);
	EXPECT_EQ(ClassDB::get_native_struct_code("CaretInfo"),
			"Rect2 leading_caret;Rect2 trailing_caret;TextServer::Direction leading_direction;TextServer::Direction "
			"trailing_direction");
}

} // namespace
