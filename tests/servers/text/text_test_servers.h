#pragma once

#include "servers/text/register_text_types.h"
#include "servers/text/text_server_dummy.h"

#include "tests/core/object/object_test_access.h"

#include <vector>

// The text classes are registered once per process, as start-up does; tests that read or call their
// bindings ask for it first.
inline void ensure_text_types_registered() {
	ensure_object_model_ready();
	static const bool registered = (register_text_types(), true);
	(void)registered;
}

// A dummy whose glyph buffers, counts and carets the test sets, and which keeps the arguments of the
// last word-break or drawing call.
class RecordingTextServer : public TextServerDummy {
public:
	std::vector<Glyph> glyphs;
	std::vector<Glyph> ellipsis;
	int64_t glyph_count = -2; // -2: the size of `glyphs`.
	int64_t ellipsis_count = -2; // -2: the size of `ellipsis`.
	CaretInfo caret;
	String name = "Recording";
	mutable Array last_args;

	String get_name() const override { return name; }

	const Glyph *shaped_text_get_glyphs(const RID &p_shaped) const override {
		return glyphs.empty() ? nullptr : glyphs.data();
	}

	const Glyph *shaped_text_sort_logical(const RID &p_shaped) override {
		return glyphs.empty() ? nullptr : glyphs.data();
	}

	int64_t shaped_text_get_glyph_count(const RID &p_shaped) const override {
		return glyph_count == -2 ? int64_t(glyphs.size()) : glyph_count;
	}

	const Glyph *shaped_text_get_ellipsis_glyphs(const RID &p_shaped) const override {
		return ellipsis.empty() ? nullptr : ellipsis.data();
	}

	int64_t shaped_text_get_ellipsis_glyph_count(const RID &p_shaped) const override {
		return ellipsis_count == -2 ? int64_t(ellipsis.size()) : ellipsis_count;
	}

	void shaped_text_get_carets(const RID &p_shaped, int64_t p_pos, CaretInfo *r_caret) const override {
		*r_caret = caret;
	}

	PackedInt32Array shaped_text_get_word_breaks(const RID &p_shaped, BitField<GraphemeFlag> p_grapheme_flags,
			BitField<GraphemeFlag> p_skip_grapheme_flags) const override {
		last_args = Array({ p_shaped, int64_t(p_grapheme_flags), int64_t(p_skip_grapheme_flags) });
		return PackedInt32Array();
	}

	void shaped_text_draw(const RID &p_shaped, const RID &p_canvas, const Vector2 &p_pos, double p_clip_l,
			double p_clip_r, const Color &p_color, float p_oversampling) const override {
		last_args = Array({ p_shaped, p_canvas, p_pos, p_clip_l, p_clip_r, p_color, p_oversampling });
	}

	void font_draw_glyph(const RID &p_font_rid, const RID &p_canvas, int64_t p_size, const Vector2 &p_pos,
			int64_t p_index, const Color &p_color, float p_oversampling) const override {
		last_args = Array({ p_font_rid, p_canvas, p_size, p_pos, p_index, p_color, p_oversampling });
	}
};
