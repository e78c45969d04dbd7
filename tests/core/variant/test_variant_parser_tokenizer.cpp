#include "core/math/color.h"
#include "tests/core/variant/variant_parser_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using VP = VariantParser;

// Raw bytes handed out like a file's: each byte one character, decoded as UTF-8 in strings.
struct TokenizerByteStream : public VariantParser::Stream {
	std::string bytes;
	size_t position = 0;

	explicit TokenizerByteStream(const std::string &p_bytes) :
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

String single_string(const TokenizedText &p_result) {
	EXPECT_EQ(p_result.error, OK);
	EXPECT_GE(p_result.tokens.size(), 1u);
	return p_result.tokens[0].value;
}

TEST(VariantParserTokenizer, PunctuationKinds) {
	const TokenizedText result = tokenize("{ } [ ] ( ) : , . =");
	const VP::TokenKind expected[] = { VP::TOKEN_OPEN_BRACE, VP::TOKEN_CLOSE_BRACE, VP::TOKEN_OPEN_BRACKET,
		VP::TOKEN_CLOSE_BRACKET, VP::TOKEN_OPEN_PAREN, VP::TOKEN_CLOSE_PAREN, VP::TOKEN_COLON, VP::TOKEN_COMMA,
		VP::TOKEN_PERIOD, VP::TOKEN_EQUAL, VP::TOKEN_EOF };
	ASSERT_EQ(result.tokens.size(), std::size(expected));
	for (size_t i = 0; i < std::size(expected); i++) {
		EXPECT_EQ(result.tokens[i].kind, expected[i]) << i;
	}
}

TEST(VariantParserTokenizer, KindNamesForMessages) {
	EXPECT_STREQ(VP::token_kind_names[VP::TOKEN_CLOSE_BRACE], "'}'");
	EXPECT_STREQ(VP::token_kind_names[VP::TOKEN_STRING_NAME], "string_name");
	EXPECT_STREQ(VP::token_kind_names[VP::TOKEN_EOF], "EOF");
	EXPECT_STREQ(VP::token_kind_names[VP::TOKEN_ERROR], "ERROR");
}

TEST(VariantParserTokenizer, ErrorMessages) {
	struct Case {
		const char32_t *text;
		const char *message;
	};
	const Case cases[] = {
		{ U"& \"x\"", "Expected '\"' after '&'" },
		{ U"@", "Expected '\"' after '&'" },
		{ U"\"abc", "Unterminated string" },
		{ U"\"abc\\", "Unterminated string" },
		{ U"\"\\u12", "Unterminated string" },
		{ U"\"\\u12g4\"", "Malformed hex constant in string" },
		{ U"\"\\uD83D\"", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ U"\"\\uD83Dx\"", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ U"\"\\uD83D\\u0041\"", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ U"\"\\uD83D\\uD83D\"", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ U"\"\\uDE00\"", "Invalid UTF-16 sequence in string, unpaired trail surrogate" },
		{ U"+5", "Unexpected character" },
		{ U"- 5", "Unexpected character" },
		{ U"-", "Unexpected character" },
		{ U"$", "Unexpected character" },
		{ U"\u00e9", "Unexpected character" },
	};
	for (const Case &c : cases) {
		const TokenizedText result = tokenize(String(c.text));
		EXPECT_EQ(result.error, ERR_PARSE_ERROR) << String(c.text).to_utf8_bytes().get_data();
		EXPECT_EQ(result.tokens.back().kind, VP::TOKEN_ERROR);
		EXPECT_EQ(result.error_text, String(c.message)) << String(c.text).to_utf8_bytes().get_data();
	}
}

TEST(VariantParserTokenizer, Numbers) {
	const TokenizedText result = tokenize("0x10 1e5-3 1. 1.5.3 -5 7E+2");
	ASSERT_EQ(result.error, OK);
	const std::vector<Variant> expected_values = { int64_t(0), "x10", 100000.0, int64_t(-3), 1.0, 1.5, Variant(),
		int64_t(3), int64_t(-5), 700.0 };
	const VP::TokenKind expected_kinds[] = { VP::TOKEN_NUMBER, VP::TOKEN_IDENTIFIER, VP::TOKEN_NUMBER, VP::TOKEN_NUMBER,
		VP::TOKEN_NUMBER, VP::TOKEN_NUMBER, VP::TOKEN_PERIOD, VP::TOKEN_NUMBER, VP::TOKEN_NUMBER, VP::TOKEN_NUMBER };
	ASSERT_EQ(result.tokens.size(), expected_values.size() + 1);
	for (size_t i = 0; i < expected_values.size(); i++) {
		EXPECT_EQ(result.tokens[i].kind, expected_kinds[i]) << i;
		if (expected_kinds[i] != VP::TOKEN_PERIOD) {
			EXPECT_EQ(result.tokens[i].value.get_type(), expected_values[i].get_type()) << i;
			EXPECT_TRUE(result.tokens[i].value == expected_values[i]) << i;
		}
	}
}

TEST(VariantParserTokenizer, IntegerOverflowReportsAndClamps) {
	ErrorCapture errors;
	const TokenizedText result = tokenize("9223372036854775808");
	ASSERT_EQ(result.error, OK);
	EXPECT_EQ(int64_t(result.tokens[0].value), INT64_MAX);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(),
			"Cannot represent 9223372036854775808 as a 64-bit signed integer, since the value is too large.");
}

TEST(VariantParserTokenizer, IdentifiersKeepLeadingMinus) {
	const TokenizedText result = tokenize("-inf _a1 -x");
	ASSERT_EQ(result.tokens.size(), 4u);
	EXPECT_EQ(result.tokens[0].kind, VP::TOKEN_IDENTIFIER);
	EXPECT_EQ(String(result.tokens[0].value), String("-inf"));
	EXPECT_EQ(String(result.tokens[1].value), String("_a1"));
	EXPECT_EQ(String(result.tokens[2].value), String("-x"));
}

TEST(VariantParserTokenizer, StringEscapes) {
	EXPECT_EQ(single_string(tokenize(U"\"\\uD83D\\uDE00\"")), String(U"\U0001F600"));
	EXPECT_EQ(single_string(tokenize(U"\"\\U01F600\"")), String(U"\U0001F600"));
	EXPECT_EQ(single_string(tokenize(U"\"\\b\\t\\n\\f\\r\\a\\v\"")), String(U"\b\t\n\f\r\a\v"));
	EXPECT_EQ(single_string(tokenize(U"\"\\\\ \\\" \\' \\0 \\q\"")), String(U"\\ \" ' 0 q"));
	EXPECT_EQ(single_string(tokenize(U"\"\\u00e9\"")), String(U"\u00e9"));
	EXPECT_EQ(single_string(tokenize(U"\"tab\there\"")), String(U"tab\there"));
}

TEST(VariantParserTokenizer, StringNames) {
	const TokenizedText result = tokenize("&\"a\" @\"a\"");
	ASSERT_EQ(result.error, OK);
	for (int i = 0; i < 2; i++) {
		EXPECT_EQ(result.tokens[i].kind, VP::TOKEN_STRING_NAME);
		EXPECT_EQ(result.tokens[i].value.get_type(), Variant::STRING_NAME);
		EXPECT_EQ(StringName(result.tokens[i].value), StringName("a"));
	}
}

TEST(VariantParserTokenizer, RawNewlineInStringCountsLineEscapedDoesNot) {
	TokenizedText result = tokenize("\"a\nb\"");
	EXPECT_EQ(result.line, 1);
	EXPECT_EQ(single_string(result), String("a\nb"));
	result = tokenize("\"a\\nb\"");
	EXPECT_EQ(result.line, 0);
	EXPECT_EQ(single_string(result), String("a\nb"));
	result = tokenize("; comment\n\n1 ; trailing comment");
	EXPECT_EQ(result.line, 2);
	ASSERT_EQ(result.tokens.size(), 2u);
	EXPECT_EQ(result.tokens[1].kind, VP::TOKEN_EOF);
}

TEST(VariantParserTokenizer, PunctuationKeepsPreviousValue) {
	VP::StreamString stream("\"kept\" , ]");
	VP::ValueToken token;
	int32_t line = 0;
	String error;
	VP::get_token(&stream, token, line, error);
	VP::get_token(&stream, token, line, error);
	EXPECT_EQ(token.kind, VP::TOKEN_COMMA);
	EXPECT_EQ(String(token.value), String("kept"));
	VP::get_token(&stream, token, line, error);
	EXPECT_EQ(token.kind, VP::TOKEN_CLOSE_BRACKET);
	EXPECT_EQ(String(token.value), String("kept"));
}

TEST(VariantParserTokenizer, ColoursEndAtInputEndToo) {
	for (const char *text : { "#ff0000", "#ff0000 ", "#ff0000,", "\n#ff0000" }) {
		const TokenizedText result = tokenize(text);
		ASSERT_EQ(result.error, OK) << text;
		EXPECT_EQ(result.tokens[0].kind, VP::TOKEN_COLOR) << text;
		EXPECT_TRUE(Color(result.tokens[0].value) == Color(1, 0, 0, 1)) << text;
	}
	ErrorCapture errors;
	const TokenizedText bad = tokenize("#12345 ");
	EXPECT_EQ(bad.tokens[0].kind, VP::TOKEN_COLOR);
	EXPECT_TRUE(Color(bad.tokens[0].value) == Color());
	EXPECT_EQ(errors.count(), 1u);
}

TEST(VariantParserTokenizer, ZeroCharacterEndsInputOutsideStrings) {
	// A zero unit cannot be appended to a String, so build the buffer by hand.
	String zero_outside;
	zero_outside.resize(5);
	zero_outside.set(0, '1');
	zero_outside.set(1, ' ');
	zero_outside.set(2, 0);
	zero_outside.set(3, '2');
	zero_outside.set(4, 0);
	TokenizedText result = tokenize(zero_outside);
	ASSERT_EQ(result.tokens.size(), 2u);
	EXPECT_EQ(result.tokens[1].kind, VP::TOKEN_EOF);

	String zero_inside;
	zero_inside.resize(4);
	zero_inside.set(0, '"');
	zero_inside.set(1, 0);
	zero_inside.set(2, '"');
	zero_inside.set(3, 0);
	result = tokenize(zero_inside);
	EXPECT_EQ(result.error_text, String("Unterminated string"));
}

TEST(VariantParserTokenizer, OneCharacterAtATime) {
	VP::StreamString stream("[1, \"two\", #fff]");
	stream.read_ahead = false;
	const TokenizedText result = tokenize(stream);
	ASSERT_EQ(result.error, OK);
	ASSERT_EQ(result.tokens.size(), 8u);
	EXPECT_EQ(String(result.tokens[3].value), String("two"));
	EXPECT_EQ(result.tokens[5].kind, VP::TOKEN_COLOR);
	EXPECT_EQ(result.tokens[7].kind, VP::TOKEN_EOF);
}

TEST(VariantParserTokenizer, LongTextsLeaveTheInlineBuffer) {
	const std::string digits(100, '7');
	const std::string name(200, 'n');
	const TokenizedText result = tokenize(String((digits + ".5 " + name).c_str()));
	ASSERT_EQ(result.error, OK);
	EXPECT_DOUBLE_EQ(double(result.tokens[0].value), std::stod(digits + ".5"));
	EXPECT_EQ(String(result.tokens[1].value), String(name.c_str()));
}

TEST(VariantParserTokenizer, FileBytesDecodeAsUtf8AndEscapesAsCodePoints) {
	TokenizerByteStream raw("\"\xC3\xA9\"");
	EXPECT_EQ(single_string(tokenize(raw)), String(U"\u00e9"));
	TokenizerByteStream escaped("\"a\\u00e9\xC3\xA9 \\U01F600\"");
	EXPECT_EQ(single_string(tokenize(escaped)), String(U"a\u00e9\u00e9 \U0001F600"));
	TokenizerByteStream newline_counted("\"\xC3\xA9\n\"");
	const TokenizedText result = tokenize(newline_counted);
	EXPECT_EQ(result.line, 1);
}

TEST(VariantParserTokenizer, StreamStringReportsBadReads) {
	ErrorCapture errors;
	VP::StreamString stream("abc");
	char32_t buffer[4];
	EXPECT_EQ(stream._read_buffer(buffer, 0), 0u);
	EXPECT_TRUE(errors.has_error("Condition \"!p_num_chars\" is true. Returning: 0", "_read_buffer"));
	EXPECT_EQ(stream._read_buffer(nullptr, 2), 0u);
	EXPECT_TRUE(errors.has_error("Parameter \"p_buffer\" is null.", "_read_buffer"));
	EXPECT_EQ(stream._read_buffer(buffer, 2), 2u);
	EXPECT_EQ(stream._read_buffer(buffer, 3), 1u);
	EXPECT_EQ(buffer[0], U'c');
	EXPECT_EQ(buffer[1], 0u);
}

} // namespace
