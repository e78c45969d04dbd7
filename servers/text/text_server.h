#pragma once

// The engine's interface to fonts and text layout. Fonts and shaped-text buffers live inside a text
// server and are reached through RID handles; every operation on them is a virtual operation here,
// implemented by a concrete server (the dummy, the advanced server, or a script or extension through
// TextServerExtension). The TextServerManager names the primary server the engine uses. The
// enumerations and the two records that cross the interface (Glyph, CaretInfo) are shared by all
// servers; native extensions read the records directly, so their layouts are fixed.

#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/object/ref_counted.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/bit_field.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>

class Image;
struct Glyph;
struct CaretInfo;

class TextServer : public RefCounted {
	OVCLASS(TextServer, RefCounted);

public:
	enum FontAntialiasing {
		FONT_ANTIALIASING_NONE = 0,
		FONT_ANTIALIASING_GRAY = 1,
		FONT_ANTIALIASING_LCD = 2,
	};

	enum FontLCDSubpixelLayout {
		FONT_LCD_SUBPIXEL_LAYOUT_NONE = 0,
		FONT_LCD_SUBPIXEL_LAYOUT_HRGB = 1,
		FONT_LCD_SUBPIXEL_LAYOUT_HBGR = 2,
		FONT_LCD_SUBPIXEL_LAYOUT_VRGB = 3,
		FONT_LCD_SUBPIXEL_LAYOUT_VBGR = 4,
		FONT_LCD_SUBPIXEL_LAYOUT_MAX = 5,
	};

	enum Direction {
		DIRECTION_AUTO = 0,
		DIRECTION_LTR = 1,
		DIRECTION_RTL = 2,
		DIRECTION_INHERITED = 3,
	};

	enum Orientation {
		ORIENTATION_HORIZONTAL = 0,
		ORIENTATION_VERTICAL = 1,
	};

	enum JustificationFlag {
		JUSTIFICATION_NONE = 0,
		JUSTIFICATION_KASHIDA = 1 << 0,
		JUSTIFICATION_WORD_BOUND = 1 << 1,
		JUSTIFICATION_TRIM_EDGE_SPACES = 1 << 2,
		JUSTIFICATION_AFTER_LAST_TAB = 1 << 3,
		JUSTIFICATION_CONSTRAIN_ELLIPSIS = 1 << 4,
		JUSTIFICATION_SKIP_LAST_LINE = 1 << 5,
		JUSTIFICATION_SKIP_LAST_LINE_WITH_VISIBLE_CHARS = 1 << 6,
		JUSTIFICATION_DO_NOT_SKIP_SINGLE_LINE = 1 << 7,
	};

	enum AutowrapMode {
		AUTOWRAP_OFF = 0,
		AUTOWRAP_ARBITRARY = 1,
		AUTOWRAP_WORD = 2,
		AUTOWRAP_WORD_SMART = 3,
	};

	enum LineBreakFlag {
		BREAK_NONE = 0,
		BREAK_MANDATORY = 1 << 0,
		BREAK_WORD_BOUND = 1 << 1,
		BREAK_GRAPHEME_BOUND = 1 << 2,
		BREAK_ADAPTIVE = 1 << 3,
		BREAK_TRIM_EDGE_SPACES = 1 << 4,
		BREAK_TRIM_INDENT = 1 << 5,
		BREAK_TRIM_START_EDGE_SPACES = 1 << 6,
		BREAK_TRIM_END_EDGE_SPACES = 1 << 7,
	};

	enum VisibleCharactersBehavior {
		VC_CHARS_BEFORE_SHAPING = 0,
		VC_CHARS_AFTER_SHAPING = 1,
		VC_GLYPHS_AUTO = 2,
		VC_GLYPHS_LTR = 3,
		VC_GLYPHS_RTL = 4,
	};

	enum OverrunBehavior {
		OVERRUN_NO_TRIMMING = 0,
		OVERRUN_TRIM_CHAR = 1,
		OVERRUN_TRIM_WORD = 2,
		OVERRUN_TRIM_ELLIPSIS = 3,
		OVERRUN_TRIM_WORD_ELLIPSIS = 4,
		OVERRUN_TRIM_ELLIPSIS_FORCE = 5,
		OVERRUN_TRIM_WORD_ELLIPSIS_FORCE = 6,
	};

	enum TextOverrunFlag {
		OVERRUN_NO_TRIM = 0,
		OVERRUN_TRIM = 1 << 0,
		OVERRUN_TRIM_WORD_ONLY = 1 << 1,
		OVERRUN_ADD_ELLIPSIS = 1 << 2,
		OVERRUN_ENFORCE_ELLIPSIS = 1 << 3,
		OVERRUN_JUSTIFICATION_AWARE = 1 << 4,
		OVERRUN_SHORT_STRING_ELLIPSIS = 1 << 5,
	};

	enum GraphemeFlag {
		GRAPHEME_IS_VALID = 1 << 0,
		GRAPHEME_IS_RTL = 1 << 1,
		GRAPHEME_IS_VIRTUAL = 1 << 2,
		GRAPHEME_IS_SPACE = 1 << 3,
		GRAPHEME_IS_BREAK_HARD = 1 << 4,
		GRAPHEME_IS_BREAK_SOFT = 1 << 5,
		GRAPHEME_IS_TAB = 1 << 6,
		GRAPHEME_IS_ELONGATION = 1 << 7,
		GRAPHEME_IS_PUNCTUATION = 1 << 8,
		GRAPHEME_IS_UNDERSCORE = 1 << 9,
		GRAPHEME_IS_CONNECTED = 1 << 10,
		GRAPHEME_IS_SAFE_TO_INSERT_TATWEEL = 1 << 11,
		GRAPHEME_IS_EMBEDDED_OBJECT = 1 << 12,
		GRAPHEME_IS_SOFT_HYPHEN = 1 << 13,
	};

	enum Hinting {
		HINTING_NONE = 0,
		HINTING_LIGHT = 1,
		HINTING_NORMAL = 2,
	};

	// The two size limits are font sizes, not positioning modes: above them the finer positioning of
	// SUBPIXEL_POSITIONING_AUTO is not worth its cache.
	enum SubpixelPositioning {
		SUBPIXEL_POSITIONING_DISABLED = 0,
		SUBPIXEL_POSITIONING_AUTO = 1,
		SUBPIXEL_POSITIONING_ONE_HALF = 2,
		SUBPIXEL_POSITIONING_ONE_QUARTER = 3,
		SUBPIXEL_POSITIONING_ONE_HALF_MAX_SIZE = 20,
		SUBPIXEL_POSITIONING_ONE_QUARTER_MAX_SIZE = 16,
	};

	// Single bits, yet a plain enumeration for scripts: get_features answers their union.
	enum Feature {
		FEATURE_SIMPLE_LAYOUT = 1 << 0,
		FEATURE_BIDI_LAYOUT = 1 << 1,
		FEATURE_VERTICAL_LAYOUT = 1 << 2,
		FEATURE_SHAPING = 1 << 3,
		FEATURE_KASHIDA_JUSTIFICATION = 1 << 4,
		FEATURE_BREAK_ITERATORS = 1 << 5,
		FEATURE_FONT_BITMAP = 1 << 6,
		FEATURE_FONT_DYNAMIC = 1 << 7,
		FEATURE_FONT_MSDF = 1 << 8,
		FEATURE_FONT_SYSTEM = 1 << 9,
		FEATURE_FONT_VARIABLE = 1 << 10,
		FEATURE_CONTEXT_SENSITIVE_CASE_CONVERSION = 1 << 11,
		FEATURE_USE_SUPPORT_DATA = 1 << 12,
		FEATURE_UNICODE_IDENTIFIERS = 1 << 13,
		FEATURE_UNICODE_SECURITY = 1 << 14,
	};

	enum ContourPointTag {
		CONTOUR_CURVE_TAG_ON = 0x01,
		CONTOUR_CURVE_TAG_OFF_CONIC = 0x00,
		CONTOUR_CURVE_TAG_OFF_CUBIC = 0x02,
	};

	enum SpacingType {
		SPACING_GLYPH = 0,
		SPACING_SPACE = 1,
		SPACING_TOP = 2,
		SPACING_BOTTOM = 3,
		SPACING_MAX = 4,
	};

	enum FontStyle {
		FONT_BOLD = 1 << 0,
		FONT_ITALIC = 1 << 1,
		FONT_FIXED_WIDTH = 1 << 2,
	};

	enum StructuredTextParser {
		STRUCTURED_TEXT_DEFAULT = 0,
		STRUCTURED_TEXT_URI = 1,
		STRUCTURED_TEXT_FILE = 2,
		STRUCTURED_TEXT_EMAIL = 3,
		STRUCTURED_TEXT_LIST = 4,
		STRUCTURED_TEXT_OVSCRIPT = 5,
		STRUCTURED_TEXT_CUSTOM = 6,
	};

	enum FixedSizeScaleMode {
		FIXED_SIZE_SCALE_DISABLE = 0,
		FIXED_SIZE_SCALE_INTEGER_ONLY = 1,
		FIXED_SIZE_SCALE_ENABLED = 2,
	};

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

	// The older draw and word-break signatures, kept for scripts written against them.
	void _font_draw_glyph_compat(const RID &p_font_rid, const RID &p_canvas, int64_t p_size, const Vector2 &p_pos,
			int64_t p_index, const Color &p_color) const;
	void _font_draw_glyph_outline_compat(const RID &p_font_rid, const RID &p_canvas, int64_t p_size,
			int64_t p_outline_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color) const;
	void _shaped_text_draw_compat(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos, double p_clip_l,
			double p_clip_r, const Color &p_color) const;
	void _shaped_text_draw_outline_compat(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos,
			double p_clip_l, double p_clip_r, int64_t p_outline_size, const Color &p_color) const;
	PackedInt32Array _shaped_text_get_word_breaks_compat(
			const RID &p_shaped, BitField<GraphemeFlag> p_grapheme_flags) const;

	// The script forms of the raw glyph and caret operations, bound under the raw operations' names.
	TypedArray<Dictionary> _shaped_text_get_glyphs_wrapper(const RID &p_shaped) const;
	TypedArray<Dictionary> _shaped_text_sort_logical_wrapper(const RID &p_shaped);
	TypedArray<Dictionary> _shaped_text_get_ellipsis_glyphs_wrapper(const RID &p_shaped) const;
	Dictionary _shaped_text_get_carets_wrapper(const RID &p_shaped, int64_t p_pos) const;

public:
	// The operations, in the order extensions see them. Those with a body here are the shared
	// implementations, written over the others; every server may replace them.
	virtual bool has_feature(Feature p_feature) const = 0;
	virtual String get_name() const = 0;
	virtual int64_t get_features() const = 0;
	virtual void free_rid(const RID &p_rid) = 0;
	virtual bool has(const RID &p_rid) = 0;
	virtual bool load_support_data(const String &p_filename) = 0;
	virtual String get_support_data_filename() const = 0;
	virtual String get_support_data_info() const = 0;
	virtual bool save_support_data(const String &p_filename) const = 0;
	virtual PackedByteArray get_support_data() const = 0;
	virtual bool is_locale_using_support_data(const String &p_locale) const;
	virtual bool is_locale_right_to_left(const String &p_locale) const = 0;
	virtual int64_t name_to_tag(const String &p_text) const;
	virtual String tag_to_name(int64_t p_tag) const;
	virtual RID create_font() = 0;
	virtual RID create_font_linked_variation(const RID &p_font_rid) = 0;
	virtual void font_set_data(const RID &p_font_rid, const PackedByteArray &p_data) = 0;
	virtual void font_set_data_ptr(const RID &p_font_rid, const uint8_t *p_data, int64_t p_data_size) = 0;
	virtual void font_set_face_index(const RID &p_font_rid, int64_t p_face_index) = 0;
	virtual int64_t font_get_face_index(const RID &p_font_rid) const = 0;
	virtual int64_t font_get_face_count(const RID &p_font_rid) const = 0;
	virtual void font_set_style(const RID &p_font_rid, BitField<FontStyle> p_style) = 0;
	virtual BitField<FontStyle> font_get_style(const RID &p_font_rid) const = 0;
	virtual void font_set_name(const RID &p_font_rid, const String &p_name) = 0;
	virtual String font_get_name(const RID &p_font_rid) const = 0;
	virtual Dictionary font_get_ot_name_strings(const RID &p_font_rid) const;
	virtual void font_set_style_name(const RID &p_font_rid, const String &p_style_name) = 0;
	virtual String font_get_style_name(const RID &p_font_rid) const = 0;
	virtual void font_set_weight(const RID &p_font_rid, int64_t p_weight) = 0;
	virtual int64_t font_get_weight(const RID &p_font_rid) const = 0;
	virtual void font_set_stretch(const RID &p_font_rid, int64_t p_stretch) = 0;
	virtual int64_t font_get_stretch(const RID &p_font_rid) const = 0;
	virtual void font_set_antialiasing(const RID &p_font_rid, FontAntialiasing p_antialiasing) = 0;
	virtual FontAntialiasing font_get_antialiasing(const RID &p_font_rid) const = 0;
	virtual void font_set_disable_embedded_bitmaps(const RID &p_font_rid, bool p_disable_embedded_bitmaps) = 0;
	virtual bool font_get_disable_embedded_bitmaps(const RID &p_font_rid) const = 0;
	virtual void font_set_generate_mipmaps(const RID &p_font_rid, bool p_generate_mipmaps) = 0;
	virtual bool font_get_generate_mipmaps(const RID &p_font_rid) const = 0;
	virtual void font_set_multichannel_signed_distance_field(
			const RID &p_font_rid, bool p_multichannel_signed_distance_field) = 0;
	virtual bool font_is_multichannel_signed_distance_field(const RID &p_font_rid) const = 0;
	virtual void font_set_msdf_pixel_range(const RID &p_font_rid, int64_t p_msdf_pixel_range) = 0;
	virtual int64_t font_get_msdf_pixel_range(const RID &p_font_rid) const = 0;
	virtual void font_set_msdf_size(const RID &p_font_rid, int64_t p_msdf_size) = 0;
	virtual int64_t font_get_msdf_size(const RID &p_font_rid) const = 0;
	virtual void font_set_fixed_size(const RID &p_font_rid, int64_t p_fixed_size) = 0;
	virtual int64_t font_get_fixed_size(const RID &p_font_rid) const = 0;
	virtual void font_set_fixed_size_scale_mode(const RID &p_font_rid, FixedSizeScaleMode p_fixed_size_scale_mode) = 0;
	virtual FixedSizeScaleMode font_get_fixed_size_scale_mode(const RID &p_font_rid) const = 0;
	virtual void font_set_allow_system_fallback(const RID &p_font_rid, bool p_allow_system_fallback) = 0;
	virtual bool font_is_allow_system_fallback(const RID &p_font_rid) const = 0;
	virtual void font_clear_system_fallback_cache();
	virtual void font_set_force_autohinter(const RID &p_font_rid, bool p_force_autohinter) = 0;
	virtual bool font_is_force_autohinter(const RID &p_font_rid) const = 0;
	virtual void font_set_modulate_color_glyphs(const RID &p_font_rid, bool p_modulate_color_glyphs) = 0;
	virtual bool font_is_modulate_color_glyphs(const RID &p_font_rid) const = 0;
	virtual int64_t font_get_palette_count(const RID &p_font_rid) const = 0;
	virtual String font_get_palette_name(const RID &p_font_rid, int64_t p_palette_index) const = 0;
	virtual PackedColorArray font_get_palette_colors(const RID &p_font_rid, int64_t p_palette_index) const = 0;
	virtual void font_set_palette_custom_colors(
			const RID &p_font_rid, const PackedColorArray &p_palette_custom_colors) = 0;
	virtual PackedColorArray font_get_palette_custom_colors(const RID &p_font_rid) const = 0;
	virtual int64_t font_get_used_palette(const RID &p_font_rid) const = 0;
	virtual void font_set_used_palette(const RID &p_font_rid, int64_t p_palette_index) = 0;
	virtual void font_set_hinting(const RID &p_font_rid, Hinting p_hinting) = 0;
	virtual Hinting font_get_hinting(const RID &p_font_rid) const = 0;
	virtual void font_set_subpixel_positioning(const RID &p_font_rid, SubpixelPositioning p_subpixel_positioning) = 0;
	virtual SubpixelPositioning font_get_subpixel_positioning(const RID &p_font_rid) const = 0;
	virtual void font_set_keep_rounding_remainders(const RID &p_font_rid, bool p_keep_rounding_remainders) = 0;
	virtual bool font_get_keep_rounding_remainders(const RID &p_font_rid) const = 0;
	virtual void font_set_embolden(const RID &p_font_rid, double p_embolden) = 0;
	virtual double font_get_embolden(const RID &p_font_rid) const = 0;
	virtual void font_set_spacing(const RID &p_font_rid, SpacingType p_spacing_type, int64_t p_value) = 0;
	virtual int64_t font_get_spacing(const RID &p_font_rid, SpacingType p_spacing_type) const = 0;
	virtual void font_set_baseline_offset(const RID &p_font_rid, double p_baseline_offset) = 0;
	virtual double font_get_baseline_offset(const RID &p_font_rid) const = 0;
	virtual void font_set_transform(const RID &p_font_rid, const Transform2D &p_transform) = 0;
	virtual Transform2D font_get_transform(const RID &p_font_rid) const = 0;
	virtual void font_set_variation_coordinates(const RID &p_font_rid, const Dictionary &p_variation_coordinates) = 0;
	virtual Dictionary font_get_variation_coordinates(const RID &p_font_rid) const = 0;
	virtual void font_set_oversampling(const RID &p_font_rid, double p_oversampling) = 0;
	virtual double font_get_oversampling(const RID &p_font_rid) const = 0;
	virtual TypedArray<Vector2i> font_get_size_cache_list(const RID &p_font_rid) const = 0;
	virtual void font_clear_size_cache(const RID &p_font_rid) = 0;
	virtual void font_remove_size_cache(const RID &p_font_rid, const Vector2i &p_size) = 0;
	virtual TypedArray<Dictionary> font_get_size_cache_info(const RID &p_font_rid) const = 0;
	virtual void font_set_ascent(const RID &p_font_rid, int64_t p_size, double p_ascent) = 0;
	virtual double font_get_ascent(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_descent(const RID &p_font_rid, int64_t p_size, double p_descent) = 0;
	virtual double font_get_descent(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_underline_position(const RID &p_font_rid, int64_t p_size, double p_underline_position) = 0;
	virtual double font_get_underline_position(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_underline_thickness(const RID &p_font_rid, int64_t p_size, double p_underline_thickness) = 0;
	virtual double font_get_underline_thickness(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_scale(const RID &p_font_rid, int64_t p_size, double p_scale) = 0;
	virtual double font_get_scale(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual int64_t font_get_texture_count(const RID &p_font_rid, const Vector2i &p_size) const = 0;
	virtual void font_clear_textures(const RID &p_font_rid, const Vector2i &p_size) = 0;
	virtual void font_remove_texture(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) = 0;
	virtual void font_set_texture_image(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index,
			const Ref<Image> &p_texture_image) = 0;
	virtual Ref<Image> font_get_texture_image(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) const = 0;
	virtual void font_set_texture_offsets(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index,
			const PackedInt32Array &p_texture_offsets) = 0;
	virtual PackedInt32Array font_get_texture_offsets(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) const = 0;
	virtual PackedInt32Array font_get_glyph_list(const RID &p_font_rid, const Vector2i &p_size) const = 0;
	virtual void font_clear_glyphs(const RID &p_font_rid, const Vector2i &p_size) = 0;
	virtual void font_remove_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) = 0;
	virtual Vector2 font_get_glyph_advance(const RID &p_font_rid, int64_t p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_advance(
			const RID &p_font_rid, int64_t p_size, int64_t p_glyph, const Vector2 &p_glyph_advance) = 0;
	virtual Vector2 font_get_glyph_offset(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_offset(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_offset) = 0;
	virtual Vector2 font_get_glyph_size(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_size(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_size) = 0;
	virtual Rect2 font_get_glyph_uv_rect(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_uv_rect(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Rect2 &p_glyph_uv_rect) = 0;
	virtual int64_t font_get_glyph_texture_idx(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_texture_idx(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, int64_t p_glyph_texture_idx) = 0;
	virtual RID font_get_glyph_texture_rid(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual Vector2 font_get_glyph_texture_size(
			const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual Dictionary font_get_glyph_contours(const RID &p_font_rid, int64_t p_size, int64_t p_index) const = 0;
	virtual TypedArray<Vector2i> font_get_kerning_list(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_clear_kerning_map(const RID &p_font_rid, int64_t p_size) = 0;
	virtual void font_remove_kerning(const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair) = 0;
	virtual void font_set_kerning(
			const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair, const Vector2 &p_kerning) = 0;
	virtual Vector2 font_get_kerning(const RID &p_font_rid, int64_t p_size, const Vector2i &p_glyph_pair) const = 0;
	virtual int64_t font_get_glyph_index(
			const RID &p_font_rid, int64_t p_size, int64_t p_char, int64_t p_variation_selector) const = 0;
	virtual int64_t font_get_char_from_glyph_index(
			const RID &p_font_rid, int64_t p_size, int64_t p_glyph_index) const = 0;
	virtual bool font_has_char(const RID &p_font_rid, int64_t p_char) const = 0;
	virtual String font_get_supported_chars(const RID &p_font_rid) const = 0;
	virtual PackedInt32Array font_get_supported_glyphs(const RID &p_font_rid) const = 0;
	virtual void font_render_range(const RID &p_font_rid, const Vector2i &p_size, int64_t p_start, int64_t p_end) = 0;
	virtual void font_render_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) = 0;
	virtual void font_draw_glyph(const RID &p_font_rid, const RID &p_canvas, int64_t p_size, const Vector2 &p_pos,
			int64_t p_index, const Color &p_color, float p_oversampling) const = 0;
	virtual void font_draw_glyph_outline(const RID &p_font_rid, const RID &p_canvas, int64_t p_size,
			int64_t p_outline_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color,
			float p_oversampling) const = 0;
	virtual bool font_is_language_supported(const RID &p_font_rid, const String &p_language) const = 0;
	virtual void font_set_language_support_override(
			const RID &p_font_rid, const String &p_language, bool p_supported) = 0;
	virtual bool font_get_language_support_override(const RID &p_font_rid, const String &p_language) = 0;
	virtual void font_remove_language_support_override(const RID &p_font_rid, const String &p_language) = 0;
	virtual PackedStringArray font_get_language_support_overrides(const RID &p_font_rid) = 0;
	virtual bool font_is_script_supported(const RID &p_font_rid, const String &p_script) const = 0;
	virtual void font_set_script_support_override(const RID &p_font_rid, const String &p_script, bool p_supported) = 0;
	virtual bool font_get_script_support_override(const RID &p_font_rid, const String &p_script) = 0;
	virtual void font_remove_script_support_override(const RID &p_font_rid, const String &p_script) = 0;
	virtual PackedStringArray font_get_script_support_overrides(const RID &p_font_rid) = 0;
	virtual void font_set_opentype_feature_overrides(
			const RID &p_font_rid, const Dictionary &p_opentype_feature_overrides) = 0;
	virtual Dictionary font_get_opentype_feature_overrides(const RID &p_font_rid) const = 0;
	virtual Dictionary font_supported_feature_list(const RID &p_font_rid) const = 0;
	virtual Dictionary font_supported_variation_list(const RID &p_font_rid) const = 0;
	virtual double font_get_global_oversampling() const;
	virtual void font_set_global_oversampling(double p_oversampling);
	virtual void reference_oversampling_level(double p_oversampling);
	virtual void unreference_oversampling_level(double p_oversampling);
	virtual Vector2 get_hex_code_box_size(int64_t p_size, int64_t p_index) const;
	virtual void draw_hex_code_box(
			const RID &p_canvas, int64_t p_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color) const;
	virtual RID create_shaped_text(Direction p_direction, Orientation p_orientation) = 0;
	virtual void shaped_text_clear(const RID &p_shaped) = 0;
	virtual RID shaped_text_duplicate(const RID &p_shaped) = 0;
	virtual void shaped_text_set_direction(const RID &p_shaped, Direction p_direction) = 0;
	virtual Direction shaped_text_get_direction(const RID &p_shaped) const = 0;
	virtual Direction shaped_text_get_inferred_direction(const RID &p_shaped) const = 0;
	virtual void shaped_text_set_bidi_override(const RID &p_shaped, const Array &p_bidi_override) = 0;
	virtual void shaped_text_set_custom_punctuation(const RID &p_shaped, const String &p_custom_punctuation) = 0;
	virtual String shaped_text_get_custom_punctuation(const RID &p_shaped) const = 0;
	virtual void shaped_text_set_custom_ellipsis(const RID &p_shaped, int64_t p_custom_ellipsis) = 0;
	virtual int64_t shaped_text_get_custom_ellipsis(const RID &p_shaped) const = 0;
	virtual void shaped_text_set_orientation(const RID &p_shaped, Orientation p_orientation) = 0;
	virtual Orientation shaped_text_get_orientation(const RID &p_shaped) const = 0;
	virtual void shaped_text_set_preserve_invalid(const RID &p_shaped, bool p_preserve_invalid) = 0;
	virtual bool shaped_text_get_preserve_invalid(const RID &p_shaped) const = 0;
	virtual void shaped_text_set_preserve_control(const RID &p_shaped, bool p_preserve_control) = 0;
	virtual bool shaped_text_get_preserve_control(const RID &p_shaped) const = 0;
	virtual void shaped_text_set_spacing(const RID &p_shaped, SpacingType p_spacing_type, int64_t p_value) = 0;
	virtual int64_t shaped_text_get_spacing(const RID &p_shaped, SpacingType p_spacing_type) const = 0;
	virtual bool shaped_text_add_string(const RID &p_shaped, const String &p_text, const TypedArray<RID> &p_fonts,
			int64_t p_size, const Dictionary &p_opentype_features, const String &p_language, const Variant &p_meta) = 0;
	virtual bool shaped_text_add_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
			InlineAlignment p_inline_align, int64_t p_length, double p_baseline) = 0;
	virtual bool shaped_text_resize_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
			InlineAlignment p_inline_align, double p_baseline) = 0;
	virtual bool shaped_text_has_object(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual String shaped_get_text(const RID &p_shaped) const = 0;
	virtual int64_t shaped_get_span_count(const RID &p_shaped) const = 0;
	virtual Variant shaped_get_span_meta(const RID &p_shaped, int64_t p_index) const = 0;
	virtual Variant shaped_get_span_embedded_object(const RID &p_shaped, int64_t p_index) const = 0;
	virtual String shaped_get_span_text(const RID &p_shaped, int64_t p_index) const = 0;
	virtual Variant shaped_get_span_object(const RID &p_shaped, int64_t p_index) const = 0;
	virtual void shaped_set_span_update_font(const RID &p_shaped, int64_t p_index, const TypedArray<RID> &p_fonts,
			int64_t p_size, const Dictionary &p_opentype_features) = 0;
	virtual int64_t shaped_get_run_count(const RID &p_shaped) const = 0;
	virtual String shaped_get_run_text(const RID &p_shaped, int64_t p_index) const = 0;
	virtual Vector2i shaped_get_run_range(const RID &p_shaped, int64_t p_index) const = 0;
	virtual Vector2i shaped_get_run_glyph_range(const RID &p_shaped, int64_t p_index) const = 0;
	virtual RID shaped_get_run_font_rid(const RID &p_shaped, int64_t p_index) const = 0;
	virtual int32_t shaped_get_run_font_size(const RID &p_shaped, int64_t p_index) const = 0;
	virtual String shaped_get_run_language(const RID &p_shaped, int64_t p_index) const = 0;
	virtual Direction shaped_get_run_direction(const RID &p_shaped, int64_t p_index) const = 0;
	virtual Variant shaped_get_run_object(const RID &p_shaped, int64_t p_index) const = 0;
	virtual RID shaped_text_substr(const RID &p_shaped, int64_t p_start, int64_t p_length) const = 0;
	virtual RID shaped_text_get_parent(const RID &p_shaped) const = 0;
	virtual double shaped_text_fit_to_width(
			const RID &p_shaped, double p_width, BitField<JustificationFlag> p_justification_flags) = 0;
	virtual double shaped_text_tab_align(const RID &p_shaped, const PackedFloat32Array &p_tab_stops) = 0;
	virtual bool shaped_text_shape(const RID &p_shaped) = 0;
	virtual bool shaped_text_update_breaks(const RID &p_shaped) = 0;
	virtual bool shaped_text_update_justification_ops(const RID &p_shaped) = 0;
	virtual bool shaped_text_is_ready(const RID &p_shaped) const = 0;
	virtual const Glyph *shaped_text_get_glyphs(const RID &p_shaped) const = 0;
	virtual const Glyph *shaped_text_sort_logical(const RID &p_shaped) = 0;
	virtual int64_t shaped_text_get_glyph_count(const RID &p_shaped) const = 0;
	virtual Vector2i shaped_text_get_range(const RID &p_shaped) const = 0;
	virtual PackedInt32Array shaped_text_get_line_breaks_adv(const RID &p_shaped, const PackedFloat32Array &p_width,
			int64_t p_start, bool p_once, BitField<LineBreakFlag> p_break_flags) const;
	virtual PackedInt32Array shaped_text_get_line_breaks(
			const RID &p_shaped, double p_width, int64_t p_start, BitField<LineBreakFlag> p_break_flags) const;
	virtual PackedInt32Array shaped_text_get_word_breaks(const RID &p_shaped, BitField<GraphemeFlag> p_grapheme_flags,
			BitField<GraphemeFlag> p_skip_grapheme_flags) const;
	virtual int64_t shaped_text_get_trim_pos(const RID &p_shaped) const = 0;
	virtual int64_t shaped_text_get_ellipsis_pos(const RID &p_shaped) const = 0;
	virtual const Glyph *shaped_text_get_ellipsis_glyphs(const RID &p_shaped) const = 0;
	virtual int64_t shaped_text_get_ellipsis_glyph_count(const RID &p_shaped) const = 0;
	virtual void shaped_text_overrun_trim_to_width(
			const RID &p_shaped, double p_width, BitField<TextOverrunFlag> p_trim_flags) = 0;
	virtual Array shaped_text_get_objects(const RID &p_shaped) const = 0;
	virtual Rect2 shaped_text_get_object_rect(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual Vector2i shaped_text_get_object_range(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual int64_t shaped_text_get_object_glyph(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual Vector2 shaped_text_get_size(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_ascent(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_descent(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_width(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_underline_position(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_underline_thickness(const RID &p_shaped) const = 0;
	virtual Direction shaped_text_get_dominant_direction_in_range(
			const RID &p_shaped, int64_t p_start, int64_t p_end) const;
	virtual void shaped_text_get_carets(const RID &p_shaped, int64_t p_pos, CaretInfo *r_caret) const;
	virtual PackedVector2Array shaped_text_get_selection(const RID &p_shaped, int64_t p_start, int64_t p_end) const;
	virtual int64_t shaped_text_hit_test_grapheme(const RID &p_shaped, double p_coord) const;
	virtual int64_t shaped_text_hit_test_position(const RID &p_shaped, double p_coord) const;
	virtual Vector2 shaped_text_get_grapheme_bounds(const RID &p_shaped, int64_t p_pos) const;
	virtual int64_t shaped_text_next_grapheme_pos(const RID &p_shaped, int64_t p_pos) const;
	virtual int64_t shaped_text_prev_grapheme_pos(const RID &p_shaped, int64_t p_pos) const;
	virtual PackedInt32Array shaped_text_get_character_breaks(const RID &p_shaped) const = 0;
	virtual int64_t shaped_text_next_character_pos(const RID &p_shaped, int64_t p_pos) const;
	virtual int64_t shaped_text_prev_character_pos(const RID &p_shaped, int64_t p_pos) const;
	virtual int64_t shaped_text_closest_character_pos(const RID &p_shaped, int64_t p_pos) const;
	virtual void shaped_text_draw(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos, double p_clip_l,
			double p_clip_r, const Color &p_color, float p_oversampling) const;
	virtual void shaped_text_draw_outline(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos,
			double p_clip_l, double p_clip_r, int64_t p_outline_size, const Color &p_color, float p_oversampling) const;
	virtual String format_number(const String &p_string, const String &p_language) const;
	virtual String parse_number(const String &p_string, const String &p_language) const;
	virtual String percent_sign(const String &p_language) const;
	virtual PackedInt32Array string_get_word_breaks(
			const String &p_string, const String &p_language, int64_t p_chars_per_line) const = 0;
	virtual PackedInt32Array string_get_character_breaks(const String &p_string, const String &p_language) const;
	virtual int64_t is_confusable(const String &p_string, const PackedStringArray &p_dict) const;
	virtual bool spoof_check(const String &p_string) const;
	virtual String strip_diacritics(const String &p_string) const;
	virtual bool is_valid_identifier(const String &p_string) const;
	virtual bool is_valid_letter(uint64_t p_unicode) const;
	virtual String string_to_upper(const String &p_string, const String &p_language) const = 0;
	virtual String string_to_lower(const String &p_string, const String &p_language) const = 0;
	virtual String string_to_title(const String &p_string, const String &p_language) const = 0;
	virtual void cleanup();

	// Whether the buffer has a glyph that draws something (a real glyph index that is not virtual).
	bool shaped_text_has_visible_chars(const RID &p_shaped) const;
	// Ranges of structured text (paths, addresses, lists) that are laid out as separate runs.
	TypedArray<Vector3i> parse_structured_text(
			StructuredTextParser p_parser_type, const Array &p_args, const String &p_text) const;

	TextServer();
	~TextServer() override;
};

// One glyph of a shaped-text buffer. Native extensions read and write these records in place, so the
// layout is fixed (48 bytes); span_index is not part of the published declaration.
struct Glyph {
	int32_t start = -1; // First source-text offset of the glyph's grapheme.
	int32_t end = -1; // Source-text offset after the grapheme.
	uint8_t count = 0; // Glyphs in the grapheme; kept in its first glyph.
	uint8_t repeat = 1; // How many times the glyph is drawn in a row.
	uint16_t flags = 0; // GraphemeFlag bits.
	float x_off = 0.f;
	float y_off = 0.f;
	float advance = 0.f; // Advance along the line.
	RID font_rid; // The font that supplies the glyph.
	int32_t font_size = 0;
	int32_t index = 0; // Glyph index in the font; 0 is the missing glyph.
	int32_t span_index = -1; // The span that produced the glyph.

	// The same glyph of the same font at the same place; the layout fields do not count.
	bool operator==(const Glyph &p_other) const;

	bool operator!=(const Glyph &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Glyph) == 48);
static_assert(offsetof(Glyph, end) == 4);
static_assert(offsetof(Glyph, count) == 8);
static_assert(offsetof(Glyph, repeat) == 9);
static_assert(offsetof(Glyph, flags) == 10);
static_assert(offsetof(Glyph, x_off) == 12);
static_assert(offsetof(Glyph, y_off) == 16);
static_assert(offsetof(Glyph, advance) == 20);
static_assert(offsetof(Glyph, font_rid) == 24);
static_assert(offsetof(Glyph, font_size) == 32);
static_assert(offsetof(Glyph, index) == 36);
static_assert(offsetof(Glyph, span_index) == 40);

// Visual-order sort predicate: by start, then the grapheme's first glyph (the larger count) first,
// then real glyphs before virtual ones.
struct GlyphCompare {
	bool operator()(const Glyph &p_a, const Glyph &p_b) const;
};

// The reverse of GlyphCompare, for right-to-left runs.
struct GlyphCompareReverse {
	bool operator()(const Glyph &p_a, const Glyph &p_b) const;
};

// The carets at one position of a shaped-text buffer; 40 bytes, read by native extensions.
struct CaretInfo {
	Rect2 leading_caret;
	Rect2 trailing_caret;
	TextServer::Direction leading_direction = TextServer::DIRECTION_AUTO;
	TextServer::Direction trailing_direction = TextServer::DIRECTION_AUTO;
};

static_assert(sizeof(CaretInfo) == 40);
static_assert(sizeof(TextServer::Direction) == 4);
static_assert(offsetof(CaretInfo, trailing_caret) == 16);
static_assert(offsetof(CaretInfo, leading_direction) == 32);
static_assert(offsetof(CaretInfo, trailing_direction) == 36);
