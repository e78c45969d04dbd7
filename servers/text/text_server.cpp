#include "servers/text/text_server.h"

#include "core/io/image.h"

TextServer::TextServer() {}

TextServer::~TextServer() {}

bool TextServer::is_locale_using_support_data(const String &p_locale) const {
	return false;
}

Dictionary TextServer::font_get_ot_name_strings(const RID &p_font_rid) const {
	return Dictionary();
}

void TextServer::font_clear_system_fallback_cache() {}

double TextServer::font_get_global_oversampling() const {
	return 1.0;
}

void TextServer::font_set_global_oversampling(double p_oversampling) {}

void TextServer::reference_oversampling_level(double p_oversampling) {}

void TextServer::unreference_oversampling_level(double p_oversampling) {}

int64_t TextServer::is_confusable(const String &p_string, const PackedStringArray &p_dict) const {
	return -1;
}

bool TextServer::spoof_check(const String &p_string) const {
	return false;
}

void TextServer::cleanup() {}

// Stand-in: the shared algorithms below (tags, the hex code box, breaks, carets and hit tests, glyph
// drawing, numbers, identifiers and structured text) come with their own change. Until then each
// answers as it would on a server with no glyphs: empty, neutral or its input unchanged.

int64_t TextServer::name_to_tag(const String &p_text) const {
	return 0;
}

String TextServer::tag_to_name(int64_t p_tag) const {
	return String();
}

Vector2 TextServer::get_hex_code_box_size(int64_t p_size, int64_t p_index) const {
	return Vector2();
}

void TextServer::draw_hex_code_box(
		const RID &p_canvas, int64_t p_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color) const {}

PackedInt32Array TextServer::shaped_text_get_line_breaks_adv(const RID &p_shaped, const PackedFloat32Array &p_width,
		int64_t p_start, bool p_once, BitField<LineBreakFlag> p_break_flags) const {
	return PackedInt32Array();
}

PackedInt32Array TextServer::shaped_text_get_line_breaks(
		const RID &p_shaped, double p_width, int64_t p_start, BitField<LineBreakFlag> p_break_flags) const {
	return PackedInt32Array();
}

PackedInt32Array TextServer::shaped_text_get_word_breaks(const RID &p_shaped, BitField<GraphemeFlag> p_grapheme_flags,
		BitField<GraphemeFlag> p_skip_grapheme_flags) const {
	return PackedInt32Array();
}

TextServer::Direction TextServer::shaped_text_get_dominant_direction_in_range(
		const RID &p_shaped, int64_t p_start, int64_t p_end) const {
	return DIRECTION_AUTO;
}

void TextServer::shaped_text_get_carets(const RID &p_shaped, int64_t p_pos, CaretInfo *r_caret) const {
	if (r_caret != nullptr) {
		*r_caret = CaretInfo();
	}
}

PackedVector2Array TextServer::shaped_text_get_selection(const RID &p_shaped, int64_t p_start, int64_t p_end) const {
	return PackedVector2Array();
}

int64_t TextServer::shaped_text_hit_test_grapheme(const RID &p_shaped, double p_coord) const {
	return -1;
}

int64_t TextServer::shaped_text_hit_test_position(const RID &p_shaped, double p_coord) const {
	return -1;
}

Vector2 TextServer::shaped_text_get_grapheme_bounds(const RID &p_shaped, int64_t p_pos) const {
	return Vector2();
}

int64_t TextServer::shaped_text_next_grapheme_pos(const RID &p_shaped, int64_t p_pos) const {
	return p_pos;
}

int64_t TextServer::shaped_text_prev_grapheme_pos(const RID &p_shaped, int64_t p_pos) const {
	return p_pos;
}

int64_t TextServer::shaped_text_next_character_pos(const RID &p_shaped, int64_t p_pos) const {
	return p_pos;
}

int64_t TextServer::shaped_text_prev_character_pos(const RID &p_shaped, int64_t p_pos) const {
	return p_pos;
}

int64_t TextServer::shaped_text_closest_character_pos(const RID &p_shaped, int64_t p_pos) const {
	return p_pos;
}

void TextServer::shaped_text_draw(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos, double p_clip_l,
		double p_clip_r, const Color &p_color, float p_oversampling) const {}

void TextServer::shaped_text_draw_outline(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos,
		double p_clip_l, double p_clip_r, int64_t p_outline_size, const Color &p_color, float p_oversampling) const {}

String TextServer::format_number(const String &p_string, const String &p_language) const {
	return p_string;
}

String TextServer::parse_number(const String &p_string, const String &p_language) const {
	return p_string;
}

String TextServer::percent_sign(const String &p_language) const {
	return "%";
}

PackedInt32Array TextServer::string_get_character_breaks(const String &p_string, const String &p_language) const {
	return PackedInt32Array();
}

String TextServer::strip_diacritics(const String &p_string) const {
	return p_string;
}

bool TextServer::is_valid_identifier(const String &p_string) const {
	return false;
}

bool TextServer::is_valid_letter(uint64_t p_unicode) const {
	return false;
}

TypedArray<Vector3i> TextServer::parse_structured_text(
		StructuredTextParser p_parser_type, const Array &p_args, const String &p_text) const {
	return TypedArray<Vector3i>();
}

// The older signatures: the argument they lacked takes its neutral value.

void TextServer::_font_draw_glyph_compat(const RID &p_font_rid, const RID &p_canvas, int64_t p_size,
		const Vector2 &p_pos, int64_t p_index, const Color &p_color) const {
	font_draw_glyph(p_font_rid, p_canvas, p_size, p_pos, p_index, p_color, 0.0);
}

void TextServer::_font_draw_glyph_outline_compat(const RID &p_font_rid, const RID &p_canvas, int64_t p_size,
		int64_t p_outline_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color) const {
	font_draw_glyph_outline(p_font_rid, p_canvas, p_size, p_outline_size, p_pos, p_index, p_color, 0.0);
}

void TextServer::_shaped_text_draw_compat(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos,
		double p_clip_l, double p_clip_r, const Color &p_color) const {
	shaped_text_draw(p_shaped, p_canvas, p_pos, p_clip_l, p_clip_r, p_color, 0.0);
}

void TextServer::_shaped_text_draw_outline_compat(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos,
		double p_clip_l, double p_clip_r, int64_t p_outline_size, const Color &p_color) const {
	shaped_text_draw_outline(p_shaped, p_canvas, p_pos, p_clip_l, p_clip_r, p_outline_size, p_color, 0.0);
}

PackedInt32Array TextServer::_shaped_text_get_word_breaks_compat(
		const RID &p_shaped, BitField<GraphemeFlag> p_grapheme_flags) const {
	return shaped_text_get_word_breaks(p_shaped, p_grapheme_flags, 0);
}

// The script wrappers over the raw buffers. They read exactly the count the server reports: a server
// whose count exceeds its buffer is at fault, and the wrappers cannot tell.

namespace {

Dictionary text_server_glyph_to_dictionary(const Glyph &p_glyph) {
	Dictionary glyph;
	glyph["start"] = int64_t(p_glyph.start);
	glyph["end"] = int64_t(p_glyph.end);
	glyph["repeat"] = int64_t(p_glyph.repeat);
	glyph["count"] = int64_t(p_glyph.count);
	glyph["flags"] = int64_t(p_glyph.flags);
	glyph["offset"] = Vector2(p_glyph.x_off, p_glyph.y_off);
	glyph["advance"] = double(p_glyph.advance);
	glyph["font_rid"] = p_glyph.font_rid;
	glyph["font_size"] = int64_t(p_glyph.font_size);
	glyph["index"] = int64_t(p_glyph.index);
	glyph["span_index"] = int64_t(p_glyph.span_index);
	return glyph;
}

void text_server_append_glyphs(Array &r_array, const Glyph *p_glyphs, int64_t p_count) {
	for (int64_t i = 0; i < p_count; i++) {
		r_array.push_back(text_server_glyph_to_dictionary(p_glyphs[i]));
	}
}

} // namespace

TypedArray<Dictionary> TextServer::_shaped_text_get_glyphs_wrapper(const RID &p_shaped) const {
	TypedArray<Dictionary> result;
	const Glyph *glyphs = shaped_text_get_glyphs(p_shaped);
	const int64_t count = shaped_text_get_glyph_count(p_shaped);
	if (count > 0) {
		text_server_append_glyphs(result, glyphs, count);
	}
	return result;
}

TypedArray<Dictionary> TextServer::_shaped_text_sort_logical_wrapper(const RID &p_shaped) {
	Array collected;
	const Glyph *glyphs = shaped_text_sort_logical(p_shaped);
	const int64_t count = shaped_text_get_glyph_count(p_shaped);
	if (count > 0) {
		text_server_append_glyphs(collected, glyphs, count);
	}
	return TypedArray<Dictionary>(collected);
}

TypedArray<Dictionary> TextServer::_shaped_text_get_ellipsis_glyphs_wrapper(const RID &p_shaped) const {
	TypedArray<Dictionary> result;
	const Glyph *glyphs = shaped_text_get_ellipsis_glyphs(p_shaped);
	const int64_t count = shaped_text_get_ellipsis_glyph_count(p_shaped);
	if (count > 0) {
		text_server_append_glyphs(result, glyphs, count);
	}
	return result;
}

bool TextServer::shaped_text_has_visible_chars(const RID &p_shaped) const {
	const int64_t count = shaped_text_get_glyph_count(p_shaped);
	if (count == 0) {
		return false;
	}
	const Glyph *glyphs = shaped_text_get_glyphs(p_shaped);
	for (int64_t i = 0; i < count; i++) {
		if (glyphs[i].index != 0 && (glyphs[i].flags & GRAPHEME_IS_VIRTUAL) != GRAPHEME_IS_VIRTUAL) {
			return true;
		}
	}
	return false;
}

Dictionary TextServer::_shaped_text_get_carets_wrapper(const RID &p_shaped, int64_t p_pos) const {
	Dictionary carets;
	CaretInfo caret;
	shaped_text_get_carets(p_shaped, p_pos, &caret);
	carets["leading_rect"] = caret.leading_caret;
	carets["leading_direction"] = int64_t(caret.leading_direction);
	carets["trailing_rect"] = caret.trailing_caret;
	carets["trailing_direction"] = int64_t(caret.trailing_direction);
	return carets;
}

bool Glyph::operator==(const Glyph &p_other) const {
	return start == p_other.start && font_rid == p_other.font_rid && font_size == p_other.font_size &&
			index == p_other.index;
}

bool GlyphCompare::operator()(const Glyph &p_a, const Glyph &p_b) const {
	if (p_a.start != p_b.start) {
		return p_a.start < p_b.start;
	}
	if (p_a.count != p_b.count) {
		return p_a.count > p_b.count;
	}
	return (p_b.flags & TextServer::GRAPHEME_IS_VIRTUAL) != TextServer::GRAPHEME_IS_VIRTUAL;
}

bool GlyphCompareReverse::operator()(const Glyph &p_a, const Glyph &p_b) const {
	if (p_a.start != p_b.start) {
		return p_a.start > p_b.start;
	}
	if (p_a.count != p_b.count) {
		return p_a.count < p_b.count;
	}
	return (p_b.flags & TextServer::GRAPHEME_IS_VIRTUAL) == TextServer::GRAPHEME_IS_VIRTUAL;
}
