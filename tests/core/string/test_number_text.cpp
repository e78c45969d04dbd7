#include "core/string/grisu2.h"
#include "core/string/number_formatting.h"
#include "core/string/number_parsing.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

int64_t int_of(const std::u32string &p_text) {
	return to_int_before_point(p_text.data(), int(p_text.size()));
}
int64_t strict_int_of(const std::u32string &p_text, bool p_clamp = false) {
	return to_int(p_text.c_str(), int(p_text.size()), p_clamp);
}
int64_t hex_of(const std::u32string &p_text) {
	return hex_to_int(p_text.data(), int(p_text.size()));
}
int64_t bin_of(const std::u32string &p_text) {
	return bin_to_int(p_text.data(), int(p_text.size()));
}

std::string shortest(double p_value) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH];
	return std::string(buffer, write_shortest_double(buffer, p_value));
}
std::string shortest(float p_value) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH];
	return std::string(buffer, write_shortest_float(buffer, p_value));
}

// write_num with its retry for long texts, as String::num does it.
std::string num_text(double p_value, int p_decimals = -1) {
	char buffer[NUM_TEXT_BUFFER_SIZE];
	const int length = write_num(buffer, NUM_TEXT_BUFFER_SIZE, p_value, p_decimals);
	if (length < NUM_TEXT_BUFFER_SIZE) {
		return std::string(buffer, length);
	}
	std::vector<char> large(length + 1);
	const int final_length = write_num(large.data(), length + 1, p_value, p_decimals);
	return std::string(large.data(), final_length);
}

template <typename F>
std::string real_text(F p_value, bool p_trailing) {
	char buffer[NUM_TEXT_BUFFER_SIZE];
	const int length = write_real_text(buffer, NUM_TEXT_BUFFER_SIZE, p_value, p_trailing);
	EXPECT_LT(length, NUM_TEXT_BUFFER_SIZE);
	return std::string(buffer, length);
}

template <typename F>
std::string scientific(F p_value) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH];
	return std::string(buffer, write_num_scientific(buffer, p_value));
}

std::string int64_text(int64_t p_value, int p_base = 10, bool p_capitalize = false) {
	char buffer[INT_TEXT_MAX_LENGTH];
	return std::string(buffer, num_int64(buffer, p_value, p_base, p_capitalize));
}

uint64_t bits_of(double p_value) {
	uint64_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return bits;
}
uint32_t bits_of(float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return bits;
}

const std::string TOO_LARGE = " as a 64-bit signed integer, since the value is too large.";
const std::string TOO_SMALL = " as a 64-bit signed integer, since the value is too small.";

} // namespace

// The reader behind String::to_int: digits anywhere before the first '.', a '-' before any non-zero
// digit flips the sign.
TEST(NumberTextIntReaders, LenientReaderOfCodePoints) {
	struct Case {
		std::u32string text;
		int64_t expected;
	};
	const Case cases[] = {
		{ U"", 0 },
		{ U"abc12.7", 12 },
		{ U"-12", -12 },
		{ U".5", 0 },
		{ U"--5", 5 },
		{ U"-0-5", 5 }, // The second '-' comes while the value is still 0.
		{ U"5-3", 53 },
		{ U"1 000 000", 1000000 },
		{ U"9223372036854775807", INT64_MAX },
		{ U"-9223372036854775808", INT64_MIN },
		{ U"00000000000000000000000042", 42 },
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		EXPECT_EQ(int_of(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
	}
	EXPECT_TRUE(errors.empty());
}

TEST(NumberTextIntReaders, LenientReaderReportsOverflowQuotingTheWholeText) {
	ErrorCapture errors;
	EXPECT_EQ(int_of(U"9223372036854775808.25"), INT64_MAX);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Cannot represent 9223372036854775808.25" + TOO_LARGE);
	EXPECT_EQ(errors.last().function, "_to_int");

	EXPECT_EQ(int_of(U"-9223372036854775809"), INT64_MIN);
	EXPECT_TRUE(errors.has_error("Cannot represent -9223372036854775809" + TOO_SMALL, "_to_int"));

	// Non-ASCII text is quoted as UTF-8.
	errors.clear();
	EXPECT_EQ(int_of(U"\u00e9 99999999999999999999"), INT64_MAX);
	EXPECT_EQ(errors.last().error, "Cannot represent \xC3\xA9 99999999999999999999" + TOO_LARGE);
}

TEST(NumberTextIntReaders, ByteAndUtf16FormsHonourTheirLength) {
	ErrorCapture errors;
	// A negative length stops at the first '.' or zero unit; an explicit one reads through a '.'.
	EXPECT_EQ(to_int("12.5"), 12);
	EXPECT_EQ(to_int("12.5", 4), 125);
	EXPECT_EQ(to_int("123456", 3), 123);
	EXPECT_EQ(to_int(u"-7.9"), -7);
	EXPECT_EQ(to_int(u"-7.9", 4), -79);
	EXPECT_EQ(to_int(static_cast<const char *>(nullptr)), 0);
	// A Latin-1 byte is not a digit, whatever its sign as a char.
	EXPECT_EQ(to_int("\xB2" "3"), 3);
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(to_int("x99999999999999999999y"), INT64_MAX);
	EXPECT_EQ(errors.last().error, "Cannot represent x99999999999999999999y" + TOO_LARGE);
	EXPECT_EQ(errors.last().function, "_to_int");
	EXPECT_EQ(to_int("\xE9-99999999999999999999"), INT64_MIN);
	EXPECT_EQ(errors.last().error, "Cannot represent \xC3\xA9-99999999999999999999" + TOO_SMALL);
	// UTF-16 pairs are joined in the quote: U+1F600.
	EXPECT_EQ(to_int(u"\U0001F60099999999999999999999"), INT64_MAX);
	EXPECT_EQ(errors.last().error, "Cannot represent \xF0\x9F\x98\x80" "99999999999999999999" + TOO_LARGE);
}

TEST(NumberTextIntReaders, StrictReader) {
	struct Case {
		std::u32string text;
		int64_t expected;
	};
	const Case cases[] = {
		{ U"", 0 },
		{ U"  +42x", 42 },
		{ U"-x", 0 },
		{ U"+", 0 },
		{ U"abc", 0 },
		{ U"a-12b34", -12 },
		{ U"1.5", 1 },
		{ U"9223372036854775807", INT64_MAX },
		{ U"-9223372036854775808", INT64_MIN },
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		EXPECT_EQ(strict_int_of(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
	}
	// The length and a zero unit both end the text.
	EXPECT_EQ(to_int(U"12345", 3), 123);
	EXPECT_EQ(to_int(U"12\0" U"345", 5), 12);
	EXPECT_EQ(to_int(U"-", 1), 0);
	EXPECT_EQ(to_int(static_cast<const char32_t *>(nullptr), 4), 0);
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(strict_int_of(U"9223372036854775808"), INT64_MAX);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Cannot represent 9223372036854775808" + TOO_LARGE);
	EXPECT_EQ(errors.last().function, "to_int");
	EXPECT_EQ(strict_int_of(U" -9223372036854775809 "), INT64_MIN);
	EXPECT_EQ(errors.last().error, "Cannot represent  -9223372036854775809 " + TOO_SMALL);

	// Clamping splitters ask for the extreme without a report.
	errors.clear();
	EXPECT_EQ(strict_int_of(U"99999999999999999999", true), INT64_MAX);
	EXPECT_EQ(strict_int_of(U"-99999999999999999999", true), INT64_MIN);
	EXPECT_TRUE(errors.empty());
}

TEST(NumberTextIntReaders, HexadecimalAndBinary) {
	ErrorCapture errors;
	EXPECT_EQ(hex_of(U"0xff"), 255);
	EXPECT_EQ(hex_of(U"-0X10"), -16);
	EXPECT_EQ(hex_of(U"ff"), 255);
	EXPECT_EQ(hex_of(U"DeadBeef"), 0xDEADBEEF);
	EXPECT_EQ(hex_of(U""), 0);
	EXPECT_EQ(hex_of(U"7fffffffffffffff"), INT64_MAX);
	// The most negative value is representable and draws no report.
	EXPECT_EQ(hex_of(U"-8000000000000000"), INT64_MIN);
	EXPECT_EQ(hex_of(U"-0x8000000000000000"), INT64_MIN);
	EXPECT_EQ(bin_of(U"0b101"), 5);
	EXPECT_EQ(bin_of(U"-11"), -3);
	EXPECT_EQ(bin_of(U"0B11"), 3);
	EXPECT_EQ(bin_of(U"102"), 0);
	EXPECT_EQ(bin_of(U"-1" + std::u32string(63, U'0')), INT64_MIN);
	EXPECT_EQ(bin_of(std::u32string(63, U'1')), INT64_MAX);
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(hex_of(U"fg"), 0);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Invalid hexadecimal notation character \"g\" (U+0067) in string \"fg\".");
	EXPECT_EQ(errors.last().function, "hex_to_int");
	// "0x" is too short for the prefix rule.
	EXPECT_EQ(hex_of(U"0x"), 0);
	EXPECT_EQ(errors.last().error, "Invalid hexadecimal notation character \"x\" (U+0078) in string \"0x\".");
	EXPECT_EQ(hex_of(U"1\u20ac"), 0);
	EXPECT_EQ(errors.last().error,
			"Invalid hexadecimal notation character \"\xE2\x82\xAC\" (U+20AC) in string \"1\xE2\x82\xAC\".");

	errors.clear();
	EXPECT_EQ(hex_of(U"8000000000000000"), INT64_MAX);
	EXPECT_TRUE(errors.has_error("Cannot represent 8000000000000000" + TOO_LARGE, "hex_to_int"));
	EXPECT_EQ(hex_of(U"-8000000000000001"), INT64_MIN);
	EXPECT_TRUE(errors.has_error("Cannot represent -8000000000000001" + TOO_SMALL, "hex_to_int"));
	EXPECT_EQ(hex_of(U"-80000000000000000"), INT64_MIN);
	EXPECT_EQ(errors.count(), 3u);

	errors.clear();
	const std::u32string two_to_63 = U"1" + std::u32string(63, U'0');
	EXPECT_EQ(bin_of(two_to_63), INT64_MAX);
	EXPECT_EQ(bin_of(U"-" + two_to_63 + U"1"), INT64_MIN);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].function, "bin_to_int");
	EXPECT_EQ(errors.reports()[0].error, "Cannot represent " + std::string(two_to_63.begin(), two_to_63.end()) + TOO_LARGE);
}

TEST(NumberTextIntReaders, ValidityTests) {
	auto valid = [](const std::u32string &p_text) { return is_valid_int(p_text.data(), int(p_text.size())); };
	auto numeric = [](const std::u32string &p_text) { return looks_numeric(p_text.data(), int(p_text.size())); };
	EXPECT_TRUE(valid(U"+5"));
	EXPECT_TRUE(valid(U"-0"));
	EXPECT_TRUE(valid(U"7"));
	EXPECT_TRUE(valid(U"99999999999999999999999"));
	EXPECT_FALSE(valid(U"+"));
	EXPECT_FALSE(valid(U"5+"));
	EXPECT_FALSE(valid(U""));
	EXPECT_FALSE(valid(U"1.0"));
	EXPECT_FALSE(valid(U"--1"));

	EXPECT_TRUE(numeric(U"-"));
	EXPECT_TRUE(numeric(U"."));
	EXPECT_TRUE(numeric(U"-1.5"));
	EXPECT_TRUE(numeric(U"42"));
	EXPECT_FALSE(numeric(U"1.2.3"));
	EXPECT_FALSE(numeric(U"1e5"));
	EXPECT_FALSE(numeric(U""));
	EXPECT_FALSE(numeric(U"+1"));
}

TEST(NumberTextStrtod, ValuesAndEndPositions) {
	struct Case {
		std::u32string text;
		double expected;
		int end; // Units used.
	};
	const Case cases[] = {
		{ U" \t1.5", 1.5, 5 },
		{ U"\n-2", -2.0, 3 },
		{ U"1e3", 1000.0, 3 },
		{ U"+2.5E+2x", 250.0, 7 },
		{ U"1.5e", 1.5, 3 },
		{ U"1.5e+", 1.5, 3 },
		{ U"7E-x", 7.0, 1 },
		{ U"5.", 5.0, 2 },
		{ U".25", 0.25, 3 },
		{ U"1.2.3", 1.2, 3 },
		{ U"12abc", 12.0, 2 },
		{ U"0", 0.0, 1 },
		{ U"1e-3", 0.001, 4 },
		// Only space, tab and line feed are blanks.
		{ U"\r1", 0.0, 0 },
		{ U"  x", 0.0, 0 },
		{ U".", 0.0, 0 },
		{ U"e5", 0.0, 0 },
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		const char32_t *end = nullptr;
		EXPECT_EQ(built_in_strtod(c.text.c_str(), &end), c.expected) << std::string(c.text.begin(), c.text.end());
		EXPECT_EQ(end - c.text.c_str(), c.end) << std::string(c.text.begin(), c.text.end());
	}
	// Without digits: zero, negative after '-', and the end at the very start, before the blanks.
	const char32_t *end = nullptr;
	const char32_t *minus = U"  -";
	const double negative_zero = built_in_strtod(minus, &end);
	EXPECT_EQ(negative_zero, 0.0);
	EXPECT_TRUE(std::signbit(negative_zero));
	EXPECT_EQ(end, minus);
	EXPECT_EQ(built_in_strtod(U"3"), 3.0);
	EXPECT_EQ(built_in_strtod(static_cast<const char32_t *>(nullptr), &end), 0.0);
	EXPECT_EQ(end, nullptr);
	EXPECT_TRUE(errors.empty());
}

TEST(NumberTextStrtod, ScalingFollowsTheTable) {
	// A negative exponent divides by the product of the table entries.
	EXPECT_EQ(built_in_strtod(U"0.1"), 1.0 / 1e1);
	EXPECT_EQ(built_in_strtod(U"0.3"), 3.0 / 1e1);
	EXPECT_EQ(built_in_strtod(U"1e-5"), 1.0 / (1e1 * 1e4));
	EXPECT_EQ(built_in_strtod(U"3e300"), 3.0 * (1e4 * 1e8 * 1e32 * 1e256));
	// Only 18 significant digits are read: h * 1e9 + l, then the scale.
	EXPECT_EQ(built_in_strtod(U"1234567890123456789"), (1e9 * 123456789.0 + 12345678.0) * 1e1);
	EXPECT_EQ(built_in_strtod(U"12345678901234567890123"),
			(1e9 * 123456789.0 + 12345678.0) * (1e1 * 1e4));
}

TEST(NumberTextStrtod, LeadingZerosDoNotUseUpTheDigitLimit) {
	// 22 zeros before the digits: a plain 18-digit cut would read only zeros.
	const std::u32string text = U"0." + std::u32string(21, U'0') + U"123";
	EXPECT_EQ(built_in_strtod(text.c_str()), 123.0 / (1e8 * 1e16));
	EXPECT_EQ(built_in_strtod(U"000000000000000000000000000042"), 42.0);
	EXPECT_EQ(built_in_strtod(U"0.000"), 0.0);
}

TEST(NumberTextStrtod, HugeExponentsWarnAndClamp) {
	ErrorCapture errors;
	EXPECT_EQ(built_in_strtod(U"1e600"), std::numeric_limits<double>::infinity());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Exponent too high");
	EXPECT_EQ(errors.last().function, "built_in_strtod");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);

	EXPECT_EQ(built_in_strtod(U"-1e-600"), -0.0);
	// Exponent digits that overflow any integer saturate instead of wrapping around.
	EXPECT_EQ(built_in_strtod(U"1e99999999999999999999999"), std::numeric_limits<double>::infinity());
	EXPECT_EQ(built_in_strtod(U"1e-99999999999999999999999"), 0.0);
	EXPECT_EQ(errors.count(), 4u);

	// The digits of the mantissa count toward the exponent: 1e511 is reached without a warning.
	errors.clear();
	EXPECT_EQ(built_in_strtod(U"0.001e514"), 1.0 * (1e1 * 1e2 * 1e4 * 1e8 * 1e16 * 1e32 * 1e64 * 1e128 * 1e256));
	EXPECT_TRUE(errors.empty());
}

TEST(NumberTextStrtod, ByteAndUtf16Forms) {
	const char *end = nullptr;
	const char *text = " -12.5e1z";
	EXPECT_EQ(built_in_strtod(text, &end), -125.0);
	EXPECT_EQ(end, text + 8);
	const char16_t *end16 = nullptr;
	const char16_t *text16 = u"1.5e";
	EXPECT_EQ(built_in_strtod(text16, &end16), 1.5);
	EXPECT_EQ(end16, text16 + 3);
	// Bytes above 0x7F are neither digits nor blanks.
	EXPECT_EQ(built_in_strtod("\xB9"), 0.0);
	EXPECT_EQ(built_in_strtod("\xA0" "1"), 0.0);
}

TEST(NumberTextShortest, Layout) {
	struct Case {
		double value;
		const char *expected;
	};
	const Case cases[] = {
		{ 0.1, "0.1" },
		{ 1.0, "1" },
		{ -0.0, "-0" },
		{ 0.0, "0" },
		{ 100.0, "100" },
		{ -2.5, "-2.5" },
		{ 123.45, "123.45" },
		{ 1e14, "100000000000000" },
		{ 123456789012345.0, "123456789012345" },
		{ 1e15, "1e+15" },
		{ 1234567890123456.0, "1.234567890123456e+15" },
		{ 1e20, "1e+20" },
		{ 1e100, "1e+100" },
		{ 0.001, "0.001" },
		{ 0.0001, "0.0001" },
		{ 0.00012, "0.00012" },
		{ 0.00001, "1e-05" },
		{ 1.5e-7, "1.5e-07" },
		{ 1.7976931348623157e308, "1.7976931348623157e+308" },
		{ -1.7976931348623157e308, "-1.7976931348623157e+308" },
		{ 5e-324, "5e-324" },
		{ 2.2250738585072014e-308, "2.2250738585072014e-308" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(shortest(c.value), c.expected);
	}
	// A float has its own shortest digits, not those of the double it widens to.
	EXPECT_EQ(shortest(0.1f), "0.1");
	EXPECT_EQ(shortest(-0.0f), "-0");
	EXPECT_EQ(shortest(16777216.0f), "16777216");
	EXPECT_EQ(shortest(std::numeric_limits<float>::max()), "3.4028235e+38");
	EXPECT_EQ(shortest(std::numeric_limits<float>::denorm_min()), "1e-45");
	EXPECT_EQ(shortest(double(0.1f)), "0.10000000149011612");
}

TEST(NumberTextShortest, DigitsAndExponent) {
	char digits[17];
	int length = 0;
	int exponent = 0;
	grisu2_digits(digits, length, exponent, 1.7976931348623157e308);
	EXPECT_EQ(std::string(digits, length), "17976931348623157");
	EXPECT_EQ(exponent, 292);
	grisu2_digits(digits, length, exponent, 5e-324);
	EXPECT_EQ(std::string(digits, length), "5");
	EXPECT_EQ(exponent, -324);
	grisu2_digits(digits, length, exponent, 0.1f);
	EXPECT_EQ(std::string(digits, length), "1");
	EXPECT_EQ(exponent, -1);
	grisu2_digits(digits, length, exponent, 1000.0);
	EXPECT_EQ(std::string(digits, length), "1");
	EXPECT_EQ(exponent, 3);
}

// glibc's correctly rounded strtod is the oracle: Grisu2 is not always the shortest, so the texts are
// compared by what they read back as, not digit by digit.
TEST(NumberTextShortest, RoundTripsThroughAnExactReader) {
	std::vector<double> doubles = {
		std::numeric_limits<double>::denorm_min(),
		std::nextafter(std::numeric_limits<double>::min(), 0.0), // Largest subnormal.
		std::numeric_limits<double>::min(),
		std::numeric_limits<double>::max(),
		std::nextafter(std::numeric_limits<double>::max(), 0.0),
		std::numeric_limits<double>::epsilon(),
		1.0 / 3.0,
		9007199254740993.0,
		0.3,
		2.0 / 3.0 * 1e-300,
	};
	for (int e = -1074; e <= 1023; e++) {
		doubles.push_back(std::ldexp(1.0, e));
		doubles.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
	}
	for (int e = -323; e <= 308; e++) {
		doubles.push_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
	}
	std::mt19937_64 random(20240611);
	for (int i = 0; i < 200000; i++) {
		const uint64_t bits = random();
		double value;
		memcpy(&value, &bits, sizeof(value));
		if (std::isfinite(value)) {
			doubles.push_back(value);
		}
	}
	int failures = 0;
	for (const double value : doubles) {
		for (const double signed_value : { value, -value }) {
			const std::string text = shortest(signed_value);
			ASSERT_LE(text.size(), size_t(SHORTEST_TEXT_MAX_LENGTH));
			const double back = std::strtod(text.c_str(), nullptr);
			if (bits_of(back) != bits_of(signed_value) && ++failures < 10) {
				ADD_FAILURE() << text << " does not read back as " << signed_value;
			}
		}
	}
	EXPECT_EQ(failures, 0);
}

TEST(NumberTextShortest, FloatRoundTripsThroughAnExactReader) {
	std::vector<float> floats = {
		std::numeric_limits<float>::denorm_min(),
		std::numeric_limits<float>::min(),
		std::nextafter(std::numeric_limits<float>::min(), 0.0f),
		std::numeric_limits<float>::max(),
		0.1f,
		1.0f / 3.0f,
	};
	for (int e = -149; e <= 127; e++) {
		floats.push_back(std::ldexp(1.0f, e));
		floats.push_back(std::nextafter(std::ldexp(1.0f, e), 0.0f));
	}
	std::mt19937 random(77);
	for (int i = 0; i < 200000; i++) {
		const uint32_t bits = random();
		float value;
		memcpy(&value, &bits, sizeof(value));
		if (std::isfinite(value)) {
			floats.push_back(value);
		}
	}
	int failures = 0;
	for (const float value : floats) {
		const std::string text = shortest(value);
		ASSERT_LE(text.size(), size_t(SHORTEST_TEXT_MAX_LENGTH));
		char digits[17];
		int length = 0;
		int exponent = 0;
		if (value != 0.0f) {
			grisu2_digits(digits, length, exponent, std::fabs(value));
			EXPECT_LE(length, 9);
		}
		const float back = std::strtof(text.c_str(), nullptr);
		if (bits_of(back) != bits_of(value) && ++failures < 10) {
			ADD_FAILURE() << text << " does not read back as " << value;
		}
	}
	EXPECT_EQ(failures, 0);
}

TEST(NumberTextWriters, FixedPoint) {
	struct Case {
		double value;
		int decimals;
		const char *expected;
	};
	const Case cases[] = {
		{ 1.0, -1, "1.0" },
		{ 2.5, 3, "2.5" },
		{ 3.14159, 2, "3.14" },
		{ 123.456, -1, "123.456" },
		{ 0.00001, -1, "0.00001" },
		{ 1e20, -1, "100000000000000000000" },
		{ 1e15, -1, "1000000000000000" },
		{ 1e-20, -1, "0.0" },
		{ -0.0, -1, "-0.0" },
		{ 0.0, 0, "0" },
		{ 2.5, 0, "2" },
		{ -7.25, 1, "-7.2" },
		{ 1.0 / 3.0, 40, "0.33333333333333331482961625624739" }, // Capped at 32 decimals.
		{ 12345.678, -1, "12345.678" },
		{ std::nan(""), -1, "nan" },
		{ std::numeric_limits<double>::infinity(), 3, "inf" },
		{ -std::numeric_limits<double>::infinity(), -1, "-inf" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(num_text(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
	}
}

TEST(NumberTextWriters, LongFixedPointTextsAskForALargerBuffer) {
	char buffer[NUM_TEXT_BUFFER_SIZE];
	// 309 integral digits, '.', 32 decimals.
	EXPECT_EQ(write_num(buffer, NUM_TEXT_BUFFER_SIZE, 1e308, 32), 342);
	char exact[400];
	snprintf(exact, sizeof(exact), "%.0f.0", 1e308);
	EXPECT_EQ(num_text(1e308, 32), exact);
	EXPECT_EQ(num_text(-1.7976931348623157e308, 32).size(), size_t(1 + 309 + 2));
	char small[4];
	EXPECT_EQ(write_num(small, sizeof(small), 12.5, 1), 4);
	EXPECT_EQ(write_num(small, sizeof(small), 2.5, 1), 3);
	EXPECT_STREQ(small, "2.5");
}

TEST(NumberTextWriters, RealText) {
	EXPECT_EQ(real_text(5.0, true), "5.0");
	EXPECT_EQ(real_text(5.0, false), "5");
	EXPECT_EQ(real_text(-3.0, true), "-3.0");
	EXPECT_EQ(real_text(0.1, false), "0.1");
	EXPECT_EQ(real_text(123.456, false), "123.456");
	EXPECT_EQ(real_text(1.0 / 3.0, false), "0.33333333333333");
	EXPECT_EQ(real_text(1000.0 / 3.0, false), "333.333333333333");
	EXPECT_EQ(real_text(0.1f, false), "0.1");
	EXPECT_EQ(real_text(1.0f / 3.0f, false), "0.333333");
	EXPECT_EQ(real_text(1024.5f, true), "1024.5");
	EXPECT_EQ(real_text(std::nan(""), true), "nan");
	EXPECT_EQ(real_text(-std::numeric_limits<float>::infinity(), true), "-inf");
	// Integral values past the int64_t range are written by num with no decimals.
	EXPECT_EQ(real_text(1e19, false), "10000000000000000000");
	EXPECT_EQ(real_text(1e19, true), "10000000000000000000.0");
	EXPECT_EQ(real_text(-9223372036854775808.0, false), "-9223372036854775808");
	EXPECT_EQ(real_text(9007199254740992.0, false), "9007199254740992");
	EXPECT_EQ(real_text(std::numeric_limits<float>::max(), true), "340282346638528859811704183484516925440.0");
}

TEST(NumberTextWriters, Scientific) {
	EXPECT_EQ(scientific(1e20), "1e+20");
	EXPECT_EQ(scientific(0.0001), "0.0001");
	EXPECT_EQ(scientific(0.00001), "1e-05");
	EXPECT_EQ(scientific(-0.0), "-0");
	EXPECT_EQ(scientific(5e-324), "5e-324");
	EXPECT_EQ(scientific(1.7976931348623157e308), "1.7976931348623157e+308");
	EXPECT_EQ(scientific(0.1f), "0.1");
	EXPECT_EQ(scientific(std::numeric_limits<double>::infinity()), "inf");
	EXPECT_EQ(scientific(-std::numeric_limits<float>::infinity()), "-inf");
	EXPECT_EQ(scientific(std::nan("")), "nan");
}

TEST(NumberTextWriters, Integers) {
	ErrorCapture errors;
	EXPECT_EQ(int64_text(-255, 16), "-ff");
	EXPECT_EQ(int64_text(-255, 16, true), "-FF");
	EXPECT_EQ(int64_text(0), "0");
	EXPECT_EQ(int64_text(35, 36), "z");
	EXPECT_EQ(int64_text(INT64_MIN), "-9223372036854775808");
	EXPECT_EQ(int64_text(INT64_MAX), "9223372036854775807");
	EXPECT_EQ(int64_text(INT64_MIN, 2), "-1" + std::string(63, '0'));
	char buffer[INT_TEXT_MAX_LENGTH];
	EXPECT_EQ(std::string(buffer, num_uint64(buffer, UINT64_MAX, 2)), std::string(64, '1'));
	EXPECT_EQ(std::string(buffer, num_uint64(buffer, UINT64_MAX, 16, true)), "FFFFFFFFFFFFFFFF");
	EXPECT_EQ(std::string(buffer, int_to_string(buffer, -42)), "-42");
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(num_int64(buffer, 5, 1), 0);
	EXPECT_TRUE(errors.has_error("Cannot convert to base 1, since the value is less than 2.", "num_int64"));
	EXPECT_EQ(num_int64(buffer, 5, 37), 0);
	EXPECT_TRUE(errors.has_error("Cannot convert to base 37, since the value is greater than 36.", "num_int64"));
	EXPECT_EQ(num_uint64(buffer, 5, -3), 0);
	EXPECT_TRUE(errors.has_error("Cannot convert to base -3, since the value is less than 2.", "num_uint64"));
	EXPECT_EQ(errors.count(), 3u);
}

TEST(NumberTextWriters, DecimalCharCount) {
	const int64_t values[] = { 0, 9, 10, 99, 100, -1, -9, -10, 999999999999999999, 1000000000000000000, INT64_MAX,
		INT64_MIN, INT64_MIN + 1 };
	char buffer[INT_TEXT_MAX_LENGTH];
	for (const int64_t value : values) {
		EXPECT_EQ(decimal_char_count(value), int_to_string(buffer, value)) << value;
	}
	EXPECT_EQ(decimal_char_count(INT64_MIN), 20);
}

TEST(NumberTextHex, EncodeAndDecode) {
	const uint8_t bytes[] = { 0x0A, 0xFF, 0x00, 0x7E };
	char text[8];
	EXPECT_EQ(hex_encode_bytes(text, bytes, 4), 8);
	EXPECT_EQ(std::string(text, 8), "0aff007e");
	EXPECT_EQ(hex_encode_bytes(text, bytes, 0), 0);
	EXPECT_EQ(hex_encode_bytes(text, bytes, -1), 0);

	ErrorCapture errors;
	uint8_t decoded[4] = {};
	EXPECT_EQ(hex_decode(decoded, U"0aFF", 4), OK);
	EXPECT_EQ(decoded[0], 0x0A);
	EXPECT_EQ(decoded[1], 0xFF);
	EXPECT_EQ(hex_decode(decoded, U"", 0), OK);
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(hex_decode(decoded, U"abc", 3), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().error, "Hexadecimal string of uneven length.");
	EXPECT_EQ(errors.last().function, "hex_decode");
	EXPECT_EQ(hex_decode(decoded, U"zz", 2), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().error, "Invalid hexadecimal character \"z\" at index 0.");
	EXPECT_EQ(hex_decode(decoded, U"00a\u00e9", 4), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().error, "Invalid hexadecimal character \"\xC3\xA9\" at index 3.");
	EXPECT_EQ(errors.count(), 3u);
}
