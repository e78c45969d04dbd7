#include "core/string/narrow_string.h"
#include "core/string/number_formatting.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

std::string text_of(const String &p_string) {
	return std::string(p_string.to_utf8_bytes().get_data());
}

} // namespace

TEST(StringNumbers, IntegerReaders) {
	ErrorCapture errors;
	EXPECT_EQ(String("abc12.7").to_int(), 12);
	EXPECT_EQ(String("-12").to_int(), -12);
	EXPECT_EQ(String(".5").to_int(), 0);
	EXPECT_EQ(String().to_int(), 0);
	EXPECT_EQ(String("-9223372036854775808").to_int(), INT64_MIN);
	EXPECT_EQ(String::to_int("7.5"), 7);
	EXPECT_EQ(String::to_int(u"-3"), -3);
	EXPECT_EQ(String::to_int(U"  +42x"), 42);
	EXPECT_EQ(String("0xff").hex_to_int(), 255);
	EXPECT_EQ(String("-8000000000000000").hex_to_int(), INT64_MIN);
	EXPECT_EQ(String("0b101").bin_to_int(), 5);
	EXPECT_TRUE(String("+5").is_valid_int());
	EXPECT_FALSE(String("5+").is_valid_int());
	EXPECT_TRUE(String("-1.5").looks_numeric());
	EXPECT_FALSE(String("1e5").looks_numeric());
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(String("9223372036854775808").to_int(), INT64_MAX);
	EXPECT_TRUE(errors.has_error(
			"Cannot represent 9223372036854775808 as a 64-bit signed integer, since the value is too large.",
			"_to_int"));
	EXPECT_EQ(String::to_int(U"-9223372036854775809"), INT64_MIN);
	EXPECT_TRUE(errors.has_error(
			"Cannot represent -9223372036854775809 as a 64-bit signed integer, since the value is too small.",
			"to_int"));
	EXPECT_EQ(String("fg").hex_to_int(), 0);
	EXPECT_TRUE(errors.has_error("Invalid hexadecimal notation character \"g\" (U+0067) in string \"fg\".",
			"hex_to_int"));
	EXPECT_EQ(errors.count(), 3u);
}

TEST(StringNumbers, FloatReaders) {
	ErrorCapture errors;
	EXPECT_EQ(String(" \t1.5").to_float(), 1.5);
	EXPECT_EQ(String("1e3").to_float(), 1000.0);
	EXPECT_EQ(String().to_float(), 0.0);
	EXPECT_EQ(String::to_float("0.1"), 1.0 / 1e1);

	const char32_t *end = nullptr;
	const char32_t *text = U"1.5e";
	EXPECT_EQ(String::to_float(text, &end), 1.5);
	EXPECT_EQ(end, text + 3);
	const char16_t *end16 = nullptr;
	const char16_t *minus = u"-";
	const double zero = String::to_float(minus, &end16);
	EXPECT_EQ(zero, 0.0);
	EXPECT_TRUE(std::signbit(zero));
	EXPECT_EQ(end16, minus);
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(String("1e600").to_float(), std::numeric_limits<double>::infinity());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Exponent too high");
	EXPECT_EQ(errors.last().function, "built_in_strtod");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
}

TEST(StringNumbers, Writers) {
	EXPECT_EQ(text_of(String::num(1.0)), "1.0");
	EXPECT_EQ(text_of(String::num(3.14159, 2)), "3.14");
	EXPECT_EQ(text_of(String::num(1e20)), "100000000000000000000");
	EXPECT_EQ(text_of(String::num(0.00001)), "0.00001");
	EXPECT_EQ(text_of(String::num(-0.0)), "-0.0");
	EXPECT_EQ(text_of(String::num(std::nan(""))), "nan");
	EXPECT_EQ(String::num(1e308, 32).length(), 311);

	EXPECT_EQ(text_of(String::real_to_text(5.0, true)), "5.0");
	EXPECT_EQ(text_of(String::real_to_text(5.0, false)), "5");
	EXPECT_EQ(text_of(String::real_to_text(0.1f, false)), "0.1");
	EXPECT_EQ(text_of(String::real_to_text(1e19, true)), "10000000000000000000.0");

	EXPECT_EQ(text_of(String::num_scientific(1e20)), "1e+20");
	EXPECT_EQ(text_of(String::num_scientific(0.00001)), "1e-05");
	EXPECT_EQ(text_of(String::num_scientific(-0.0)), "-0");
	EXPECT_EQ(text_of(String::num_scientific(5e-324)), "5e-324");
	EXPECT_EQ(text_of(String::num_scientific(1.7976931348623157e308)), "1.7976931348623157e+308");
	EXPECT_EQ(text_of(String::num_scientific(0.1f)), "0.1");
	EXPECT_EQ(text_of(String::num_scientific(-std::numeric_limits<double>::infinity())), "-inf");

	EXPECT_EQ(text_of(String::num_int64(-255, 16)), "-ff");
	EXPECT_EQ(text_of(String::num_int64(-255, 16, true)), "-FF");
	EXPECT_EQ(text_of(String::num_int64(INT64_MIN)), "-9223372036854775808");
	EXPECT_EQ(text_of(String::num_uint64(UINT64_MAX, 2)), std::string(64, '1'));
	EXPECT_EQ(text_of(int_to_string(-42)), "-42");
	EXPECT_EQ(decimal_char_count(INT64_MIN), 20);

	ErrorCapture errors;
	EXPECT_TRUE(String::num_int64(5, 1).is_empty());
	EXPECT_TRUE(errors.has_error("Cannot convert to base 1, since the value is less than 2.", "num_int64"));
	EXPECT_TRUE(String::num_uint64(5, 37).is_empty());
	EXPECT_TRUE(errors.has_error("Cannot convert to base 37, since the value is greater than 36.", "num_uint64"));
}

// The shortest text reads back exactly through glibc's correctly rounded reader.
TEST(StringNumbers, ScientificTextRoundTrips) {
	std::mt19937_64 random(5);
	for (int i = 0; i < 20000; i++) {
		const uint64_t bits = random();
		double value;
		memcpy(&value, &bits, sizeof(value));
		if (!std::isfinite(value)) {
			continue;
		}
		const std::string text = text_of(String::num_scientific(value));
		const double back = std::strtod(text.c_str(), nullptr);
		ASSERT_EQ(memcmp(&back, &value, sizeof(value)), 0) << text;
	}
}

TEST(StringNumbers, HexBytes) {
	const uint8_t bytes[] = { 0x0A, 0xFF, 0x00 };
	EXPECT_EQ(text_of(String::hex_encode_bytes(bytes, 3)), "0aff00");
	EXPECT_TRUE(String::hex_encode_bytes(bytes, 0).is_empty());
	uint8_t digest[16];
	for (int i = 0; i < 16; i++) {
		digest[i] = uint8_t(i * 17);
	}
	EXPECT_EQ(text_of(String::md5(digest)), "00112233445566778899aabbccddeeff");

	ErrorCapture errors;
	const Vector<uint8_t> decoded = String("0aFF").hex_decode();
	ASSERT_EQ(decoded.size(), 2);
	EXPECT_EQ(decoded[0], 0x0A);
	EXPECT_EQ(decoded[1], 0xFF);
	EXPECT_TRUE(String().hex_decode().is_empty());
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(String("abc").hex_decode().is_empty());
	EXPECT_TRUE(errors.has_error("Hexadecimal string of uneven length.", "hex_decode"));
	EXPECT_TRUE(String("zz").hex_decode().is_empty());
	EXPECT_TRUE(errors.has_error("Invalid hexadecimal character \"z\" at index 0.", "hex_decode"));
	EXPECT_EQ(errors.count(), 2u);
}
