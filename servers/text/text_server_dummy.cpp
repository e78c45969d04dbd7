#include "servers/text/text_server_dummy.h"

#include "core/io/image.h"

// Nothing is kept, so any RID and any value is accepted and nothing is reported.

bool TextServerDummy::has_feature(Feature p_feature) const {
	return false;
}

String TextServerDummy::get_name() const {
	return "Dummy";
}

int64_t TextServerDummy::get_features() const {
	return 0;
}

void TextServerDummy::free_rid(const RID &p_rid) {}

bool TextServerDummy::has(const RID &p_rid) {
	return false;
}

RID TextServerDummy::create_font() {
	return RID();
}

RID TextServerDummy::create_shaped_text(Direction p_direction, Orientation p_orientation) {
	return RID();
}

RID TextServerDummy::shaped_text_duplicate(const RID &p_shaped) {
	return RID();
}

RID TextServerDummy::shaped_text_substr(const RID &p_shaped, int64_t p_start, int64_t p_length) const {
	return RID();
}

RID TextServerDummy::shaped_text_get_parent(const RID &p_shaped) const {
	return RID();
}

void TextServerDummy::font_set_fixed_size(const RID &p_font_rid, int64_t p_fixed_size) {}

void TextServerDummy::font_set_fixed_size_scale_mode(
		const RID &p_font_rid, FixedSizeScaleMode p_fixed_size_scale_mode) {}

int64_t TextServerDummy::font_get_fixed_size(const RID &p_font_rid) const {
	return 0;
}

TextServer::FixedSizeScaleMode TextServerDummy::font_get_fixed_size_scale_mode(const RID &p_font_rid) const {
	return FixedSizeScaleMode();
}

TypedArray<Vector2i> TextServerDummy::font_get_size_cache_list(const RID &p_font_rid) const {
	return TypedArray<Vector2i>();
}

TypedArray<Dictionary> TextServerDummy::font_get_size_cache_info(const RID &p_font_rid) const {
	return TypedArray<Dictionary>();
}

void TextServerDummy::font_clear_size_cache(const RID &p_font_rid) {}

void TextServerDummy::font_remove_size_cache(const RID &p_font_rid, const Vector2i &p_size) {}

void TextServerDummy::font_set_ascent(const RID &p_font_rid, int64_t p_size, double p_ascent) {}

void TextServerDummy::font_set_descent(const RID &p_font_rid, int64_t p_size, double p_descent) {}

void TextServerDummy::font_set_underline_position(const RID &p_font_rid, int64_t p_size, double p_underline_position) {}

void TextServerDummy::font_set_underline_thickness(
		const RID &p_font_rid, int64_t p_size, double p_underline_thickness) {}

void TextServerDummy::font_set_scale(const RID &p_font_rid, int64_t p_size, double p_scale) {}

double TextServerDummy::font_get_ascent(const RID &p_font_rid, int64_t p_size) const {
	return 0.0;
}

double TextServerDummy::font_get_descent(const RID &p_font_rid, int64_t p_size) const {
	return 0.0;
}

double TextServerDummy::font_get_underline_position(const RID &p_font_rid, int64_t p_size) const {
	return 0.0;
}

double TextServerDummy::font_get_underline_thickness(const RID &p_font_rid, int64_t p_size) const {
	return 0.0;
}

double TextServerDummy::font_get_scale(const RID &p_font_rid, int64_t p_size) const {
	return 0.0;
}

int64_t TextServerDummy::font_get_texture_count(const RID &p_font_rid, const Vector2i &p_size) const {
	return 0;
}

void TextServerDummy::font_clear_textures(const RID &p_font_rid, const Vector2i &p_size) {}

void TextServerDummy::font_remove_texture(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) {}

void TextServerDummy::font_set_texture_image(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index, const Ref<Image> &p_texture_image) {}

Ref<Image> TextServerDummy::font_get_texture_image(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) const {
	return Ref<Image>();
}

PackedInt32Array TextServerDummy::font_get_glyph_list(const RID &p_font_rid, const Vector2i &p_size) const {
	return PackedInt32Array();
}

PackedInt32Array TextServerDummy::font_get_supported_glyphs(const RID &p_font_rid) const {
	return PackedInt32Array();
}

void TextServerDummy::font_clear_glyphs(const RID &p_font_rid, const Vector2i &p_size) {}

void TextServerDummy::font_remove_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) {}

void TextServerDummy::font_set_glyph_advance(
		const RID &p_font_rid, int64_t p_size, int64_t p_glyph, const Vector2 &p_glyph_advance) {}

void TextServerDummy::font_set_glyph_offset(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_offset) {}

void TextServerDummy::font_set_glyph_size(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Vector2 &p_glyph_size) {}

void TextServerDummy::font_set_glyph_uv_rect(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, const Rect2 &p_glyph_uv_rect) {}

void TextServerDummy::font_set_glyph_texture_idx(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph, int64_t p_glyph_texture_idx) {}

Vector2 TextServerDummy::font_get_glyph_advance(const RID &p_font_rid, int64_t p_size, int64_t p_glyph) const {
	return Vector2();
}

Vector2 TextServerDummy::font_get_glyph_offset(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	return Vector2();
}

Vector2 TextServerDummy::font_get_glyph_size(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	return Vector2();
}

Vector2 TextServerDummy::font_get_glyph_texture_size(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	return Vector2();
}

Rect2 TextServerDummy::font_get_glyph_uv_rect(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	return Rect2();
}

int64_t TextServerDummy::font_get_glyph_texture_idx(
		const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	return 0;
}

int64_t TextServerDummy::font_get_glyph_index(
		const RID &p_font_rid, int64_t p_size, int64_t p_char, int64_t p_variation_selector) const {
	return 0;
}

int64_t TextServerDummy::font_get_char_from_glyph_index(
		const RID &p_font_rid, int64_t p_size, int64_t p_glyph_index) const {
	return 0;
}

RID TextServerDummy::font_get_glyph_texture_rid(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const {
	return RID();
}

bool TextServerDummy::font_has_char(const RID &p_font_rid, int64_t p_char) const {
	return false;
}

String TextServerDummy::font_get_supported_chars(const RID &p_font_rid) const {
	return String();
}

void TextServerDummy::font_draw_glyph(const RID &p_font_rid, const RID &p_canvas, int64_t p_size, const Vector2 &p_pos,
		int64_t p_index, const Color &p_color, float p_oversampling) const {}

void TextServerDummy::font_draw_glyph_outline(const RID &p_font_rid, const RID &p_canvas, int64_t p_size,
		int64_t p_outline_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color,
		float p_oversampling) const {}

void TextServerDummy::shaped_text_clear(const RID &p_shaped) {}

void TextServerDummy::shaped_set_span_update_font(const RID &p_shaped, int64_t p_index, const TypedArray<RID> &p_fonts,
		int64_t p_size, const Dictionary &p_opentype_features) {}

bool TextServerDummy::shaped_text_add_string(const RID &p_shaped, const String &p_text, const TypedArray<RID> &p_fonts,
		int64_t p_size, const Dictionary &p_opentype_features, const String &p_language, const Variant &p_meta) {
	return false;
}

bool TextServerDummy::shaped_text_add_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
		InlineAlignment p_inline_align, int64_t p_length, double p_baseline) {
	return false;
}

bool TextServerDummy::shaped_text_resize_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
		InlineAlignment p_inline_align, double p_baseline) {
	return false;
}

bool TextServerDummy::shaped_text_has_object(const RID &p_shaped, const Variant &p_key) const {
	return false;
}

int64_t TextServerDummy::shaped_get_span_count(const RID &p_shaped) const {
	return 0;
}

Variant TextServerDummy::shaped_get_span_meta(const RID &p_shaped, int64_t p_index) const {
	return Variant();
}

Variant TextServerDummy::shaped_get_span_embedded_object(const RID &p_shaped, int64_t p_index) const {
	return Variant();
}

bool TextServerDummy::shaped_text_shape(const RID &p_shaped) {
	return false;
}

bool TextServerDummy::shaped_text_is_ready(const RID &p_shaped) const {
	return false;
}

const Glyph *TextServerDummy::shaped_text_get_glyphs(const RID &p_shaped) const {
	return nullptr;
}

const Glyph *TextServerDummy::shaped_text_sort_logical(const RID &p_shaped) {
	return nullptr;
}

const Glyph *TextServerDummy::shaped_text_get_ellipsis_glyphs(const RID &p_shaped) const {
	return nullptr;
}

int64_t TextServerDummy::shaped_text_get_glyph_count(const RID &p_shaped) const {
	return 0;
}

int64_t TextServerDummy::shaped_text_get_ellipsis_glyph_count(const RID &p_shaped) const {
	return -1;
}

int64_t TextServerDummy::shaped_text_get_trim_pos(const RID &p_shaped) const {
	return -1;
}

int64_t TextServerDummy::shaped_text_get_ellipsis_pos(const RID &p_shaped) const {
	return -1;
}

int64_t TextServerDummy::shaped_text_get_object_glyph(const RID &p_shaped, const Variant &p_key) const {
	return -1;
}

Vector2i TextServerDummy::shaped_text_get_range(const RID &p_shaped) const {
	return Vector2i();
}

Vector2i TextServerDummy::shaped_text_get_object_range(const RID &p_shaped, const Variant &p_key) const {
	return Vector2i();
}

Array TextServerDummy::shaped_text_get_objects(const RID &p_shaped) const {
	return Array();
}

Rect2 TextServerDummy::shaped_text_get_object_rect(const RID &p_shaped, const Variant &p_key) const {
	return Rect2();
}

Vector2 TextServerDummy::shaped_text_get_size(const RID &p_shaped) const {
	return Vector2();
}

double TextServerDummy::shaped_text_get_ascent(const RID &p_shaped) const {
	return 0.0;
}

double TextServerDummy::shaped_text_get_descent(const RID &p_shaped) const {
	return 0.0;
}

double TextServerDummy::shaped_text_get_width(const RID &p_shaped) const {
	return 0.0;
}

double TextServerDummy::shaped_text_get_underline_position(const RID &p_shaped) const {
	return 0.0;
}

double TextServerDummy::shaped_text_get_underline_thickness(const RID &p_shaped) const {
	return 0.0;
}
