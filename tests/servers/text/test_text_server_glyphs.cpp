// The glyph and caret records and the script forms of a server's raw buffers.

#include "servers/text/text_server.h"

#include "tests/servers/text/text_test_servers.h"
#include "tests/support/bound_method_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

Glyph text_glyph(int32_t p_start, int32_t p_index, uint16_t p_flags = 0, uint8_t p_count = 1) {
	Glyph glyph;
	glyph.start = p_start;
	glyph.end = p_start + 1;
	glyph.index = p_index;
	glyph.flags = p_flags;
	glyph.count = p_count;
	return glyph;
}

TEST(TextServerGlyph, DefaultsAreTheEmptyGlyph) {
	const Glyph glyph;
	EXPECT_EQ(glyph.start, -1);
	EXPECT_EQ(glyph.end, -1);
	EXPECT_EQ(glyph.count, 0);
	EXPECT_EQ(glyph.repeat, 1);
	EXPECT_EQ(glyph.flags, 0);
	EXPECT_EQ(glyph.advance, 0.f);
	EXPECT_FALSE(glyph.font_rid.is_valid());
	EXPECT_EQ(glyph.font_size, 0);
	EXPECT_EQ(glyph.index, 0);
}

TEST(TextServerGlyph, EqualityLooksAtStartFontSizeAndIndexOnly) {
	const Glyph base = text_glyph(3, 40);
	Glyph other = base;
	other.end = 9;
	other.flags = TextServer::GRAPHEME_IS_VIRTUAL;
	other.x_off = 2.5f;
	other.y_off = -1.f;
	other.advance = 7.f;
	other.count = 4;
	other.repeat = 2;
	other.span_index = 6;
	EXPECT_TRUE(base == other);
	EXPECT_FALSE(base != other);

	Glyph moved = base;
	moved.start = 4;
	Glyph other_font = base;
	other_font.font_rid = RID::from_uint64(9);
	Glyph other_size = base;
	other_size.font_size = 12;
	Glyph other_index = base;
	other_index.index = 41;
	for (const Glyph &differing : { moved, other_font, other_size, other_index }) {
		EXPECT_FALSE(base == differing);
		EXPECT_TRUE(base != differing);
	}
}

TEST(TextServerGlyph, OrderingPredicatesOnEqualStarts) {
	const GlyphCompare before;
	const GlyphCompareReverse after;
	// Different starts: by start.
	EXPECT_TRUE(before(text_glyph(1, 5), text_glyph(2, 5)));
	EXPECT_FALSE(after(text_glyph(1, 5), text_glyph(2, 5)));
	// Equal starts: the grapheme's first glyph (the larger count) first.
	EXPECT_TRUE(before(text_glyph(1, 5, 0, 3), text_glyph(1, 5, 0, 1)));
	EXPECT_FALSE(before(text_glyph(1, 5, 0, 1), text_glyph(1, 5, 0, 3)));
	EXPECT_TRUE(after(text_glyph(1, 5, 0, 1), text_glyph(1, 5, 0, 3)));
	// Equal starts and counts: decided by whether the second glyph is virtual.
	const Glyph real = text_glyph(1, 5);
	const Glyph virtual_glyph = text_glyph(1, 5, TextServer::GRAPHEME_IS_VIRTUAL);
	EXPECT_TRUE(before(virtual_glyph, real));
	EXPECT_FALSE(before(real, virtual_glyph));
	EXPECT_TRUE(before(real, real));
	EXPECT_TRUE(after(real, virtual_glyph));
	EXPECT_FALSE(after(virtual_glyph, real));

	std::vector<Glyph> run = { text_glyph(2, 1), text_glyph(0, 2), text_glyph(1, 3) };
	std::sort(run.begin(), run.end(), GlyphCompare());
	EXPECT_EQ(run[0].start, 0);
	EXPECT_EQ(run[2].start, 2);
}

class TextServerWrapperTest : public testing::Test {
protected:
	Ref<RecordingTextServer> server;
	const RID shaped = RID::from_uint64(3);

	void SetUp() override {
		ensure_text_types_registered();
		server = Ref<RecordingTextServer>(memnew(RecordingTextServer));
	}

	Variant call(const char *p_method, std::initializer_list<Variant> p_args) {
		return call_bound(server.ptr(), "TextServer", p_method, p_args);
	}

	static void expect_empty_dictionary_array(const Variant &p_value) {
		ASSERT_EQ(p_value.get_type(), Variant::ARRAY);
		const Array array = p_value;
		EXPECT_TRUE(array.is_empty());
		EXPECT_TRUE(array.is_typed());
		EXPECT_EQ(array.get_typed_builtin(), uint32_t(Variant::DICTIONARY));
	}
};

TEST_F(TextServerWrapperTest, NoGlyphsGiveEmptyTypedArraysAndNoVisibleCharacters) {
	expect_empty_dictionary_array(call("shaped_text_get_glyphs", { shaped }));
	expect_empty_dictionary_array(call("shaped_text_sort_logical", { shaped }));
	expect_empty_dictionary_array(call("shaped_text_get_ellipsis_glyphs", { shaped }));
	EXPECT_EQ(call("shaped_text_has_visible_chars", { shaped }), Variant(false));

	// A negative count is no buffer: the pointer is not read.
	server->glyph_count = -1;
	server->ellipsis_count = -1;
	expect_empty_dictionary_array(call("shaped_text_get_glyphs", { shaped }));
	expect_empty_dictionary_array(call("shaped_text_get_ellipsis_glyphs", { shaped }));
	EXPECT_EQ(call("shaped_text_has_visible_chars", { shaped }), Variant(false));
}

TEST_F(TextServerWrapperTest, GlyphsThatAreMissingOrVirtualAreNotVisible) {
	server->glyphs = { text_glyph(0, 0), text_glyph(1, 12, TextServer::GRAPHEME_IS_VIRTUAL),
		text_glyph(2, 0, TextServer::GRAPHEME_IS_VIRTUAL) };
	EXPECT_EQ(call("shaped_text_has_visible_chars", { shaped }), Variant(false));
	server->glyphs.push_back(text_glyph(3, 12, TextServer::GRAPHEME_IS_SPACE));
	EXPECT_EQ(call("shaped_text_has_visible_chars", { shaped }), Variant(true));
	// Only the reported count is read.
	server->glyph_count = 3;
	EXPECT_EQ(call("shaped_text_has_visible_chars", { shaped }), Variant(false));
}

TEST_F(TextServerWrapperTest, EachGlyphBecomesADictionaryOfElevenKeys) {
	Glyph glyph = text_glyph(4, 77, TextServer::GRAPHEME_IS_RTL, 2);
	glyph.end = 6;
	glyph.repeat = 3;
	glyph.x_off = 1.5f;
	glyph.y_off = -2.f;
	glyph.advance = 9.25f;
	glyph.font_rid = RID::from_uint64(8);
	glyph.font_size = 14;
	glyph.span_index = 1;
	server->glyphs = { glyph, text_glyph(6, 78) };
	server->ellipsis = { text_glyph(9, 5) };

	const Array glyphs = call("shaped_text_get_glyphs", { shaped });
	ASSERT_EQ(glyphs.size(), 2);
	const Dictionary first = glyphs[0];
	const Array keys = first.keys();
	EXPECT_EQ(keys,
			Array({ "start", "end", "repeat", "count", "flags", "offset", "advance", "font_rid", "font_size", "index",
					"span_index" }));
	EXPECT_EQ(first["start"], Variant(4));
	EXPECT_EQ(first["end"], Variant(6));
	EXPECT_EQ(first["repeat"], Variant(3));
	EXPECT_EQ(first["count"], Variant(2));
	EXPECT_EQ(first["flags"], Variant(int64_t(TextServer::GRAPHEME_IS_RTL)));
	EXPECT_EQ(first["offset"], Variant(Vector2(1.5f, -2.f)));
	EXPECT_EQ(first["advance"].get_type(), Variant::FLOAT);
	EXPECT_EQ(double(first["advance"]), 9.25);
	EXPECT_EQ(first["font_rid"], Variant(RID::from_uint64(8)));
	EXPECT_EQ(first["font_size"], Variant(14));
	EXPECT_EQ(first["index"], Variant(77));
	EXPECT_EQ(first["span_index"], Variant(1));

	const Array sorted = call("shaped_text_sort_logical", { shaped });
	EXPECT_TRUE(sorted.is_typed());
	EXPECT_EQ(sorted, glyphs);

	const Array ellipsis = call("shaped_text_get_ellipsis_glyphs", { shaped });
	ASSERT_EQ(ellipsis.size(), 1);
	EXPECT_EQ(Dictionary(ellipsis[0])["start"], Variant(9));
}

TEST_F(TextServerWrapperTest, CaretsBecomeADictionaryOfFourKeys) {
	server->caret.leading_caret = Rect2(1, 2, 3, 4);
	server->caret.trailing_caret = Rect2(5, 6, 7, 8);
	server->caret.leading_direction = TextServer::DIRECTION_RTL;
	server->caret.trailing_direction = TextServer::DIRECTION_LTR;
	const Dictionary carets = call("shaped_text_get_carets", { shaped, 2 });
	EXPECT_EQ(carets.keys(), Array({ "leading_rect", "leading_direction", "trailing_rect", "trailing_direction" }));
	EXPECT_EQ(carets["leading_rect"], Variant(Rect2(1, 2, 3, 4)));
	EXPECT_EQ(carets["leading_direction"], Variant(2));
	EXPECT_EQ(carets["trailing_rect"], Variant(Rect2(5, 6, 7, 8)));
	EXPECT_EQ(carets["trailing_direction"], Variant(1));
}

} // namespace
