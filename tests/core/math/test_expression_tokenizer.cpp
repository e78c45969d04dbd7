#include "core/math/expression.h"
#include "core/string/narrow_string.h"

#include "expression_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Token = Expression::Token;

class ExpressionTokenizer : public testing::Test {
protected:
	Ref<ExpressionTokenReader> reader;

	static void SetUpTestSuite() { ensure_expression_tables(); }
	void SetUp() override {
		ensure_expression_tables();
		reader.instantiate();
	}

	std::vector<Token> tokens(const String &p_text) { return reader->read_all(p_text); }

	std::vector<Expression::TokenType> types(const String &p_text) {
		std::vector<Expression::TokenType> result;
		for (const Token &token : tokens(p_text)) {
			result.push_back(token.type);
		}
		return result;
	}
};

std::string tokenizer_text_of(const String &p_text) {
	return std::string(p_text.to_utf8_bytes().get_data());
}

TEST_F(ExpressionTokenizer, NumbersInEveryForm) {
	struct Case {
		const char *text;
		Variant value;
	};
	const Case cases[] = {
		{ "0x1F", int64_t(31) },
		{ "0XfF", int64_t(255) },
		{ "0b101", int64_t(5) },
		{ "42", int64_t(42) },
		{ "1e3", 1000.0 },
		{ "1.", 1.0 },
		{ "1e+5", 100000.0 },
		{ "2.5e-1", 0.25 },
		{ ".5", 0.5 },
	};
	for (const Case &c : cases) {
		const std::vector<Token> read = tokens(c.text);
		ASSERT_EQ(read.size(), 2u) << c.text;
		EXPECT_EQ(read[0].type, Expression::TK_CONSTANT) << c.text;
		EXPECT_EQ(read[0].value.get_type(), c.value.get_type()) << c.text;
		EXPECT_TRUE(read[0].value == c.value) << c.text;
		EXPECT_EQ(read[1].type, Expression::TK_EOF) << c.text;
	}
}

TEST_F(ExpressionTokenizer, NumbersEndWhereTheirFormEnds) {
	// 1e5+3: the sign after exponent digits starts a new token.
	std::vector<Token> read = tokens("1e5+3");
	ASSERT_EQ(read.size(), 4u);
	EXPECT_TRUE(read[0].value == Variant(100000.0));
	EXPECT_EQ(read[1].type, Expression::TK_OP_ADD);
	EXPECT_TRUE(read[2].value == Variant(int64_t(3)));

	// 0x1.5: the integer 1, then the float .5.
	read = tokens("0x1.5");
	ASSERT_EQ(read.size(), 3u);
	EXPECT_TRUE(read[0].value == Variant(int64_t(1)));
	EXPECT_TRUE(read[1].value == Variant(0.5));

	// 1_000: the integer 1, then the identifier _000.
	read = tokens("1_000");
	ASSERT_EQ(read.size(), 3u);
	EXPECT_TRUE(read[0].value == Variant(int64_t(1)));
	EXPECT_EQ(read[1].type, Expression::TK_IDENTIFIER);
	EXPECT_TRUE(String(read[1].value) == "_000");

	// A period followed by a name is an access, not a number.
	EXPECT_EQ(types("a.b"), (std::vector<Expression::TokenType>{ Expression::TK_IDENTIFIER, Expression::TK_PERIOD,
									Expression::TK_IDENTIFIER, Expression::TK_EOF }));
}

TEST_F(ExpressionTokenizer, MalformedHexReachesTheTotalReader) {
	ErrorCapture errors;
	const std::vector<Token> read = tokens("0x0x1");
	ASSERT_EQ(read.size(), 2u);
	EXPECT_TRUE(read[0].value == Variant(int64_t(0)));
	EXPECT_GE(errors.count(), 1u);
}

TEST_F(ExpressionTokenizer, WordsAreKeywordsTypesFunctionsOrIdentifiers) {
	struct Case {
		const char *text;
		Expression::TokenType type;
	};
	const Case cases[] = {
		{ "in", Expression::TK_OP_IN },
		{ "not", Expression::TK_OP_NOT },
		{ "and", Expression::TK_OP_AND },
		{ "or", Expression::TK_OP_OR },
		{ "self", Expression::TK_SELF },
		{ "null", Expression::TK_CONSTANT },
		{ "int", Expression::TK_BASIC_TYPE },
		{ "Vector2", Expression::TK_BASIC_TYPE },
		{ "sin", Expression::TK_BUILTIN_FUNC },
		{ "max", Expression::TK_BUILTIN_FUNC },
		{ "Pi", Expression::TK_IDENTIFIER },
		{ "TRUE", Expression::TK_IDENTIFIER },
		{ "_x9", Expression::TK_IDENTIFIER },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(tokens(c.text)[0].type, c.type) << c.text;
	}
	EXPECT_TRUE(tokens("int")[0].value == Variant(int64_t(Variant::INT)));
	EXPECT_TRUE(tokens("true")[0].value == Variant(true));
	EXPECT_TRUE(tokens("PI")[0].value == Variant(3.141592653589793));
	EXPECT_TRUE(tokens("TAU")[0].value == Variant(6.283185307179586));
	EXPECT_TRUE(std::isinf(double(tokens("INF")[0].value)));
	EXPECT_TRUE(std::isnan(double(tokens("NAN")[0].value)));
	// Unicode letters start and continue names.
	const std::vector<Token> unicode = tokens(U"\u00e9t\u00e9 = ");
	EXPECT_EQ(unicode[0].type, Expression::TK_IDENTIFIER);
	EXPECT_TRUE(String(unicode[0].value) == String(U"\u00e9t\u00e9"));
}

TEST_F(ExpressionTokenizer, OperatorsAndTheirPairs) {
	using T = Expression::TokenType;
	EXPECT_EQ(types("{}[]():,+-/%^~"),
			(std::vector<T>{ Expression::TK_CURLY_BRACKET_OPEN, Expression::TK_CURLY_BRACKET_CLOSE,
					Expression::TK_BRACKET_OPEN, Expression::TK_BRACKET_CLOSE, Expression::TK_PARENTHESIS_OPEN,
					Expression::TK_PARENTHESIS_CLOSE, Expression::TK_COLON, Expression::TK_COMMA, Expression::TK_OP_ADD,
					Expression::TK_OP_SUB, Expression::TK_OP_DIV, Expression::TK_OP_MOD, Expression::TK_OP_BIT_XOR,
					Expression::TK_OP_BIT_INVERT, Expression::TK_EOF }));
	EXPECT_EQ(types("! != & && | || * ** < <= << > >= >> =="),
			(std::vector<T>{ Expression::TK_OP_NOT, Expression::TK_OP_NOT_EQUAL, Expression::TK_OP_BIT_AND,
					Expression::TK_OP_AND, Expression::TK_OP_BIT_OR, Expression::TK_OP_OR, Expression::TK_OP_MUL,
					Expression::TK_OP_POW, Expression::TK_OP_LESS, Expression::TK_OP_LESS_EQUAL,
					Expression::TK_OP_SHIFT_LEFT, Expression::TK_OP_GREATER, Expression::TK_OP_GREATER_EQUAL,
					Expression::TK_OP_SHIFT_RIGHT, Expression::TK_OP_EQUAL, Expression::TK_EOF }));
	// Control characters between tokens are skipped.
	EXPECT_EQ(types(U"\t1\n\r\u0001+\u001f2 "), (std::vector<T>{ Expression::TK_CONSTANT, Expression::TK_OP_ADD,
														  Expression::TK_CONSTANT, Expression::TK_EOF }));
}

TEST_F(ExpressionTokenizer, InputsTakeTheirDigitsAndSaturate) {
	std::vector<Token> read = tokens("$12+");
	EXPECT_EQ(read[0].type, Expression::TK_INPUT);
	EXPECT_TRUE(read[0].value == Variant(int64_t(12)));
	EXPECT_EQ(read[1].type, Expression::TK_OP_ADD);

	std::string many = "$";
	many.append(100000, '9');
	read = tokens(String(many.c_str()));
	EXPECT_EQ(read[0].type, Expression::TK_INPUT);
	EXPECT_TRUE(read[0].value == Variant(int64_t(INT32_MAX)));
	EXPECT_EQ(read[1].type, Expression::TK_EOF);
}

TEST_F(ExpressionTokenizer, StringsAndTheirEscapes) {
	struct Case {
		String text;
		String value;
	};
	const Case cases[] = {
		{ "'abc'", "abc" },
		{ "\"abc\"", "abc" },
		{ "\"it's\"", "it's" },
		{ "'\\q\\\\\\'\\\"'", "q\\'\"" },
		{ "'\\b\\f\\n\\r\\t'", String(U"\b\f\n\r\t") },
		{ "'\\u00e9\\u00E9'", String(U"\u00e9\u00e9") },
		{ "'\\U01F600'", String(U"\U0001F600") },
		{ "'\\uD83D\\uDE00'", String(U"\U0001F600") },
	};
	for (const Case &c : cases) {
		const std::vector<Token> read = tokens(c.text);
		ASSERT_EQ(read[0].type, Expression::TK_CONSTANT) << tokenizer_text_of(c.text);
		EXPECT_TRUE(String(read[0].value) == c.value) << tokenizer_text_of(c.text);
		EXPECT_EQ(read[1].type, Expression::TK_EOF) << tokenizer_text_of(c.text);
	}
	// A value above U+10FFFF is kept as it is.
	const std::vector<Token> beyond = tokens("'\\UFFFFFF'");
	ASSERT_EQ(beyond[0].type, Expression::TK_CONSTANT);
	const String kept = beyond[0].value;
	ASSERT_EQ(kept.length(), 1);
	EXPECT_EQ(uint32_t(kept[0]), 0xFFFFFFu);
}

TEST_F(ExpressionTokenizer, EveryLexicalErrorText) {
	struct Case {
		String text;
		const char *error;
	};
	const Case cases[] = {
		{ "a=b", "Expected '='" },
		{ "$x", "Expected number after '$'" },
		{ "$", "Expected number after '$'" },
		{ "'abc", "Unterminated String" },
		{ "'ab\\", "Unterminated String" },
		{ "'\\u12", "Unterminated String" },
		{ "'\\u12g4'", "Malformed hex constant in string" },
		{ "'\\uDE00'", "Invalid UTF-16 sequence in string, unpaired trail surrogate" },
		{ "'\\uD83Dx'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uD83D'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uD83D\\uD83D'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uD83D\\n'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ String(U"1 \u00a0"), "Unexpected character." },
		{ "#", "Unexpected character." },
	};
	for (const Case &c : cases) {
		const std::vector<Token> read = tokens(c.text);
		EXPECT_EQ(read.back().type, Expression::TK_ERROR) << tokenizer_text_of(c.text);
		EXPECT_EQ(tokenizer_text_of(reader->error()), c.error) << tokenizer_text_of(c.text);
	}
}

TEST_F(ExpressionTokenizer, TheFirstErrorStays) {
	tokens("= #");
	EXPECT_EQ(tokenizer_text_of(reader->error()), "Expected '='");
	EXPECT_EQ(reader->read_next().type, Expression::TK_ERROR);
	EXPECT_EQ(tokenizer_text_of(reader->error()), "Expected '='");
}

TEST_F(ExpressionTokenizer, AZeroInsideTheTextReadsAsTheEnd) {
	const char32_t text[] = { '1', '2', 0, '+', '3' };
	String with_zero;
	with_zero.append_utf32_raw(Span<char32_t>(text, 5));
	const std::vector<Token> read = tokens(with_zero);
	ASSERT_EQ(read.size(), 2u);
	EXPECT_TRUE(read[0].value == Variant(int64_t(12)));
	EXPECT_EQ(read[1].type, Expression::TK_EOF);
}

} // namespace
