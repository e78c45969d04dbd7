#include "core/math/color.h"
#include "core/variant/array.h"
#include "tests/core/variant/variant_parser_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VP = VariantParser;

// Raw bytes handed out like a file's: each byte one character, decoded as UTF-8 where the format says.
struct ByteStream : public VP::Stream {
	std::string bytes;
	size_t position = 0;

	explicit ByteStream(const std::string &p_bytes) :
			bytes(p_bytes) {}

	uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override {
		uint32_t count = 0;
		while (count < p_num_chars && position < bytes.size()) {
			p_buffer[count++] = char32_t(uint8_t(bytes[position++]));
		}
		return count;
	}
	bool _at_end() const override { return position >= bytes.size(); }
	bool reads_utf8() const override { return true; }
};

// One entry of a file as read_tag_or_assignment gives it.
struct Entry {
	Error error = OK;
	String tag;
	String key;
	Variant value;
	String error_text;
};

std::vector<Entry> read_entries(VP::Stream &p_stream, bool p_simple_tag, int32_t *r_line = nullptr) {
	std::vector<Entry> entries;
	int32_t line = 0;
	while (true) {
		Entry entry;
		VP::ParsedTag tag;
		entry.error = VP::read_tag_or_assignment(&p_stream, line, entry.error_text, tag, entry.key, entry.value,
				nullptr, p_simple_tag);
		entry.tag = tag.name;
		entries.push_back(entry);
		if (entry.error != OK) {
			break;
		}
	}
	if (r_line != nullptr) {
		*r_line = line;
	}
	return entries;
}

std::vector<Entry> read_entries(const String &p_text, bool p_simple_tag) {
	VP::StreamString stream(p_text);
	return read_entries(stream, p_simple_tag);
}

TEST(VariantParserTags, SimpleTagsAndAssignments) {
	ByteStream file("; settings\n[ section one ]\n\nkey = 1\n\"quoted key\" = \"v\"\nspaced key = [1]\n"
					"[a\\]b]\nx=2 ; trailing\n[caf\xC3\xA9]\n");
	int32_t line = 0;
	const std::vector<Entry> entries = read_entries(file, true, &line);
	ASSERT_EQ(entries.size(), 8u);
	EXPECT_EQ(entries[0].tag, String("section one"));
	EXPECT_TRUE(entries[0].key.is_empty());
	EXPECT_EQ(entries[1].key, String("key"));
	EXPECT_TRUE(entries[1].value == Variant(int64_t(1)));
	EXPECT_EQ(entries[2].key, String("quoted key"));
	EXPECT_EQ(entries[3].key, String("spacedkey"));
	EXPECT_EQ(entries[4].tag, String("a\\]b"));
	EXPECT_EQ(entries[5].key, String("x"));
	EXPECT_EQ(entries[6].tag, String(U"caf\u00e9"));
	EXPECT_EQ(entries[7].error, ERR_FILE_EOF);
	EXPECT_EQ(line, 9);
}

TEST(VariantParserTags, QuotedKeyAfterUnquotedTextReplacesIt) {
	const std::vector<Entry> entries = read_entries("ab\"c d\" = 1\n\"\" = 2", true);
	ASSERT_EQ(entries.size(), 3u);
	EXPECT_EQ(entries[0].key, String("c d"));
	EXPECT_TRUE(entries[1].key.is_empty());
	EXPECT_TRUE(entries[1].value == Variant(int64_t(2)));
	EXPECT_EQ(read_entries("\"open = 1", true)[0].error_text, String("Unterminated string"));
}

TEST(VariantParserTags, EmptyAndCommentOnlyInputsEnd) {
	for (const char *text : { "", "; only a comment", "; comment\n\n  \n", "   " }) {
		const std::vector<Entry> entries = read_entries(text, true);
		ASSERT_EQ(entries.size(), 1u) << text;
		EXPECT_EQ(entries[0].error, ERR_FILE_EOF) << text;
		EXPECT_TRUE(entries[0].error_text.is_empty()) << text;
	}
}

TEST(VariantParserTags, ColourAtTheVeryEndIsRead) {
	const std::vector<Entry> entries = read_entries("c = #ff0000", true);
	ASSERT_EQ(entries[0].error, OK);
	EXPECT_TRUE(Color(entries[0].value) == Color(1, 0, 0, 1));
}

TEST(VariantParserTags, FullTags) {
	VP::StreamString stream("[a.b:c x=1 y=\"two\" x=3]\n[empty]\n[n.m=1]");
	int32_t line = 0;
	String error;
	VP::ParsedTag tag;
	ASSERT_EQ(VP::read_tag(&stream, line, error, tag), OK);
	EXPECT_EQ(tag.name, String("a.b:c"));
	EXPECT_EQ(tag.values.size(), 2u);
	EXPECT_TRUE(tag.values["x"] == Variant(int64_t(3)));
	EXPECT_TRUE(tag.values["y"] == Variant("two"));
	ASSERT_EQ(VP::read_tag(&stream, line, error, tag), OK);
	EXPECT_EQ(tag.name, String("empty"));
	EXPECT_EQ(tag.values.size(), 0u);
	EXPECT_EQ(VP::read_tag(&stream, line, error, tag), ERR_PARSE_ERROR);
	EXPECT_EQ(error, String("Expected identifier"));
}

TEST(VariantParserTags, FullTagErrors) {
	struct Case {
		const char *text;
		Error error;
		const char *message;
	};
	const Case cases[] = {
		{ "x", ERR_PARSE_ERROR, "Expected '['" },
		{ "[1]", ERR_PARSE_ERROR, "Expected identifier (tag name)" },
		{ "[tag x 1]", ERR_PARSE_ERROR, "Expected '=' after identifier" },
		{ "[tag x=1 .y=2]", ERR_PARSE_ERROR, "Expected identifier" },
		{ "[tag x=1", ERR_FILE_CORRUPT, "Unexpected EOF while parsing tag 'tag'" },
		{ "[tag x=]", ERR_PARSE_ERROR, "Expected value, got '']''" },
		{ "[tag x=Object(TextProbe,)]", ERR_UNAUTHORIZED, "Object() is not allowed in this text" },
	};
	for (const Case &c : cases) {
		VP::StreamString stream(c.text);
		int32_t line = 0;
		String error;
		VP::ParsedTag tag;
		EXPECT_EQ(VP::read_tag(&stream, line, error, tag), c.error) << c.text;
		EXPECT_EQ(error, String(c.message)) << c.text;
	}
	VP::StreamString empty("  ; nothing\n");
	int32_t line = 0;
	String error;
	VP::ParsedTag tag;
	EXPECT_EQ(VP::read_tag(&empty, line, error, tag), ERR_FILE_EOF);
	VP::StreamString open_simple("[never closed");
	EXPECT_EQ(VP::read_tag(&open_simple, line, error, tag, nullptr, true), ERR_PARSE_ERROR);
	EXPECT_EQ(error, String("Unexpected EOF while parsing simple tag"));
}

TEST(VariantParserTags, StreamValueReadsOneValue) {
	VP::StreamString stream("[1, 2] trailing text");
	Variant value;
	String error;
	int32_t line = 0;
	EXPECT_EQ(VP::read_stream_value(&stream, value, error, line), OK);
	EXPECT_EQ(Array(value).size(), 2);
	VP::StreamString bad("+");
	EXPECT_EQ(VP::read_stream_value(&bad, value, error, line), ERR_PARSE_ERROR);
	EXPECT_EQ(error, String("Unexpected character"));
}

} // namespace
