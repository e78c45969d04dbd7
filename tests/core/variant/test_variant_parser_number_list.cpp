#include "core/math/vector2.h"
#include "tests/core/variant/variant_parser_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <class T>
struct ListResult {
	Error error = OK;
	Vector<T> list;
	String error_text;
	int32_t line = 0;
};

template <class T>
ListResult<T> parse_list(const String &p_text) {
	VariantParser::StreamString stream(p_text);
	ListResult<T> result;
	result.error = VariantParser::parse_number_list<T>(&stream, result.list, result.line, result.error_text);
	return result;
}

// The failure message of a text in every element type; they must agree.
String failure_text(const char *p_text) {
	const ListResult<float> as_float = parse_list<float>(p_text);
	const ListResult<int32_t> as_int32 = parse_list<int32_t>(p_text);
	const ListResult<int64_t> as_int64 = parse_list<int64_t>(p_text);
	const ListResult<double> as_double = parse_list<double>(p_text);
	EXPECT_EQ(as_float.error, ERR_PARSE_ERROR) << p_text;
	EXPECT_EQ(as_int32.error_text, as_float.error_text) << p_text;
	EXPECT_EQ(as_int64.error_text, as_float.error_text) << p_text;
	EXPECT_EQ(as_double.error_text, as_float.error_text) << p_text;
	return as_float.error_text;
}

TEST(VariantParserNumberList, MessageDependsOnPosition) {
	struct Case {
		const char *text;
		const char *message;
	};
	const Case cases[] = {
		{ "1, 2)", "Expected '(' in constructor" },
		{ "", "Expected '(' in constructor" },
		{ "[1]", "Expected '(' in constructor" },
		{ "(1,)", "Expected float in constructor" },
		{ "(,1)", "Expected float in constructor" },
		{ "(1,,2)", "Expected float in constructor" },
		{ "(+1)", "Expected float in constructor" },
		{ "(.5)", "Expected float in constructor" },
		{ "(true)", "Expected float in constructor" },
		{ "(NaN)", "Expected float in constructor" },
		{ "(INF)", "Expected float in constructor" },
		{ "(-nan)", "Expected float in constructor" },
		{ "(\"1\")", "Expected float in constructor" },
		{ "(", "Expected float in constructor" },
		{ "(1,", "Expected float in constructor" },
		{ "(1 2)", "Expected ',' or ')' in constructor" },
		{ "(1", "Expected ',' or ')' in constructor" },
		{ "(1 +", "Expected ',' or ')' in constructor" },
		{ "(1; 2)", "Expected ',' or ')' in constructor" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(failure_text(c.text), String(c.message)) << c.text;
	}
}

TEST(VariantParserNumberList, ValuesBeforeFailureStay) {
	const ListResult<int64_t> result = parse_list<int64_t>("(1, 2, 3 x)");
	EXPECT_EQ(result.error, ERR_PARSE_ERROR);
	ASSERT_EQ(result.list.size(), 3);
	EXPECT_EQ(result.list[2], 3);
}

TEST(VariantParserNumberList, EmptyListAndMinusOneInEveryType) {
	EXPECT_EQ(parse_list<float>("()").list.size(), 0);
	EXPECT_EQ(parse_list<int32_t>("()").error, OK);
	EXPECT_EQ(parse_list<int64_t>("()").error, OK);
	EXPECT_EQ(parse_list<double>("( )").list.size(), 0);
	EXPECT_EQ(parse_list<float>("(-1)").list[0], -1.0f);
	EXPECT_EQ(parse_list<int32_t>("(-1)").list[0], -1);
	EXPECT_EQ(parse_list<int64_t>("(-1)").list[0], -1);
	EXPECT_EQ(parse_list<double>("(-1)").list[0], -1.0);
}

TEST(VariantParserNumberList, Int32Conversions) {
	const ListResult<int32_t> result = parse_list<int32_t>("(1.9, -1.9, inf, -inf, inf_neg, nan, 4294967301)");
	ASSERT_EQ(result.error, OK);
	const int32_t expected[] = { 1, -1, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 5 };
	ASSERT_EQ(result.list.size(), int64_t(std::size(expected)));
	for (size_t i = 0; i < std::size(expected); i++) {
		EXPECT_EQ(result.list[i], expected[i]) << i;
	}
}

TEST(VariantParserNumberList, Int64Conversions) {
	const ListResult<int64_t> result =
			parse_list<int64_t>("(inf, -inf, inf_neg, nan, 9223372036854775807, -9223372036854775808, 0)");
	ASSERT_EQ(result.error, OK);
	const int64_t expected[] = { INT64_MIN, INT64_MIN, INT64_MIN, INT64_MIN, INT64_MAX, INT64_MIN, 0 };
	ASSERT_EQ(result.list.size(), int64_t(std::size(expected)));
	for (size_t i = 0; i < std::size(expected); i++) {
		EXPECT_EQ(result.list[i], expected[i]) << i;
	}
}

TEST(VariantParserNumberList, FloatConversions) {
	const ListResult<float> result = parse_list<float>("(16777217, 1e39, -inf, nan)");
	ASSERT_EQ(result.error, OK);
	EXPECT_EQ(result.list[0], 16777216.0f);
	EXPECT_EQ(result.list[1], std::numeric_limits<float>::infinity());
	EXPECT_EQ(result.list[2], -std::numeric_limits<float>::infinity());
	EXPECT_TRUE(std::isnan(result.list[3]));

	const ListResult<double> doubles = parse_list<double>("(nan, 9007199254740993, 0.1)");
	ASSERT_EQ(doubles.error, OK);
	uint64_t bits = 0;
	std::memcpy(&bits, &doubles.list[0], sizeof(bits));
	EXPECT_EQ(bits, 0x7FF8000000000000ull);
	EXPECT_EQ(doubles.list[1], 9007199254740992.0);
	EXPECT_EQ(doubles.list[2], 0.1);
}

TEST(VariantParserNumberList, LinesAndComments) {
	const ListResult<float> one_line = parse_list<float>("(1, 2, 3)");
	const ListResult<float> spread = parse_list<float>("(1, ; first\n 2 ; second\n\n,3\n)\n\n");
	ASSERT_EQ(spread.error, OK);
	ASSERT_EQ(spread.list.size(), one_line.list.size());
	for (int64_t i = 0; i < spread.list.size(); i++) {
		EXPECT_EQ(spread.list[i], one_line.list[i]);
	}
	EXPECT_EQ(spread.line, 4);
	EXPECT_TRUE(spread.error_text.is_empty());

	const ListResult<float> failing = parse_list<float>("(1,\n2\n x\n)");
	EXPECT_EQ(failing.error, ERR_PARSE_ERROR);
	EXPECT_EQ(failing.line, 2);
}

TEST(VariantParserNumberList, SuccessLeavesErrorTextAlone) {
	VariantParser::StreamString stream("(1, 2)");
	Vector<double> list;
	int32_t line = 0;
	String error_text = "earlier";
	EXPECT_EQ(VariantParser::parse_number_list(&stream, list, line, error_text), OK);
	EXPECT_EQ(error_text, String("earlier"));
}

TEST(VariantParserNumberList, TokenizerErrorGetsPositionMessage) {
	EXPECT_EQ(failure_text("(+)"), String("Expected float in constructor"));
	EXPECT_EQ(failure_text("(1 \"open"), String("Expected ',' or ')' in constructor"));
	EXPECT_EQ(failure_text("+"), String("Expected '(' in constructor"));
}

TEST(VariantParserNumberList, ReadsNothingBeyondTheFailingToken) {
	VariantParser::StreamString stream("(1 x 2)");
	Vector<float> list;
	int32_t line = 0;
	String error_text;
	EXPECT_EQ(VariantParser::parse_number_list(&stream, list, line, error_text), ERR_PARSE_ERROR);
	VariantParser::ValueToken next;
	VariantParser::get_token(&stream, next, line, error_text);
	EXPECT_EQ(next.kind, VariantParser::TOKEN_NUMBER);
	EXPECT_EQ(int64_t(next.value), 2);
}

} // namespace
