// The String methods that escape and validate text, read numbers, pad and trim affixes.

#include "tests/core/variant/test_builtin_call_string_cases.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

TEST(StringMethods, XmlEscaping) {
	expect_string_cases({
			{ U"a<b>&c'\"", "xml_escape", {}, text(U"a&lt;b&gt;&amp;c'\"") },
			{ U"a<b>&c'\"", "xml_escape", { true }, text(U"a&lt;b&gt;&amp;c&apos;&quot;") },
			{ U"&amp;", "xml_escape", {}, text(U"&amp;amp;") },
			{ U"&lt;&#65;&#x42;&gt;&apos;&quot;", "xml_unescape", {}, text(U"<AB>'\"") },
			{ U"&amp;lt;", "xml_unescape", {}, text(U"&lt;") },
			// Zero, an upper-case X, an unterminated entity and values outside Unicode stay as text.
			{ U"&#0;&#x0;&#X41;&lt", "xml_unescape", {}, text(U"&#0;&#x0;&#X41;&lt") },
			{ U"&#xD800;&#x110000;&#4294967295;", "xml_unescape", {}, text(U"&#xD800;&#x110000;&#4294967295;") },
			{ U"&#x1F600;", "xml_unescape", {}, text(U"\U0001F600") },
	});
}

TEST(StringMethods, UriEncodingAndDecoding) {
	expect_string_cases({
			{ U"a b/é", "uri_encode", {}, text(U"a%20b%2F%C3%A9") },
			{ U"-._~", "uri_encode", {}, text(U"-._~") },
			{ U"a%20b+c", "uri_decode", {}, text(U"a b c") },
			{ U"a%20b+c", "uri_file_decode", {}, text(U"a b+c") },
			{ U"%C3%A9", "uri_decode", {}, text(U"é") },
			// Hexadecimal digits of either case form an escape, as URIs allow.
			{ U"%2f%2F", "uri_decode", {}, text(U"//") },
			{ U"%G1", "uri_decode", {}, text(U"%G1") },
			{ U"a%4", "uri_decode", {}, text(U"a%4") },
			{ U"a%", "uri_file_decode", {}, text(U"a%") },
	});
}

TEST(StringMethods, CAndJsonEscaping) {
	expect_string_cases({
			{ U"\t\"", "c_escape", {}, text(U"\\t\\\"") },
			{ U"\\\a\b\v\f\r\n'", "c_escape", {}, text(U"\\\\\\a\\b\\v\\f\\r\\n\\'") },
			// One left-to-right pass: an escaped backslash before a letter stays a backslash and the
			// letter, so that unescaping undoes escaping.
			{ U"\\\\n", "c_unescape", {}, text(U"\\n") },
			{ U"\\t\\\"\\'", "c_unescape", {}, text(U"\t\"'") },
			// The vertical tab has no short escape in JSON: it is written as a code.
			{ U"/\a\v", "json_escape", {}, text(U"/\a\\u000b") },
			{ U"\\\"\b\f\n\r\t", "json_escape", {}, text(U"\\\\\\\"\\b\\f\\n\\r\\t") },
	});
}

TEST(StringMethods, Sanitisers) {
	expect_string_cases({
			{ U"a.b:c/d%e@\"", "validate_node_name", {}, text(U"a_b_c_d_e__") },
			{ U"plain", "validate_node_name", {}, text(U"plain") },
			{ U"  a:b?.txt  ", "validate_filename", {}, text(U"a_b_.txt") },
			{ U"\\*|<>\"/", "validate_filename", {}, text(U"_______") },
	});
}

TEST(StringMethods, IdentifierTests) {
	expect_string_cases({
			{ U"_a1", "is_valid_ascii_identifier", {}, true },
			{ U"1a", "is_valid_ascii_identifier", {}, false },
			{ U"", "is_valid_ascii_identifier", {}, false },
			{ U"a-b", "is_valid_ascii_identifier", {}, false },
			{ U"é", "is_valid_ascii_identifier", {}, false },
			{ U"_a1", "is_valid_identifier", {}, true },
			{ U"é", "is_valid_identifier", {}, false },
			{ U"é", "is_valid_unicode_identifier", {}, true },
			{ U"_x", "is_valid_unicode_identifier", {}, true },
			{ U"aé٣", "is_valid_unicode_identifier", {}, true },
			{ U"1a", "is_valid_unicode_identifier", {}, false },
			{ U"", "is_valid_unicode_identifier", {}, false },
			{ U"a b", "is_valid_unicode_identifier", {}, false },
	});
}

TEST(StringMethods, NumberForms) {
	const std::vector<std::pair<const char32_t *, bool>> ints = { { U"+", false }, { U"-", false }, { U"-12", true },
		{ U"+7", true }, { U"1 ", false }, { U"1.0", false }, { U"12345678901234567890", true }, { U"", false } };
	const std::vector<std::pair<const char32_t *, bool>> float_forms = { { U"1e", true }, { U"1e+", true },
		{ U"e1", false }, { U".", false }, { U"1e5.5", false }, { U"1.2.3", false }, { U"inf", false },
		{ U".5", true }, { U"5.", true }, { U"-1.5E-3", true } };
	const std::vector<std::pair<const char32_t *, bool>> colors = { { U"#ABC", true }, { U"abcd", true },
		{ U"#a0b1c2d3", true }, { U"#abcde", false }, { U"#", false }, { U"ab", false } };
	const std::vector<std::pair<const char32_t *, bool>> filenames = { { U"a.txt", true }, { U"", false },
		{ U" a.txt", false }, { U"a.txt ", false }, { U"a/b", false }, { U"a:b", false }, { U"50%", false },
		{ U"a\"b", false } };
	std::vector<StringMethodCase> cases;
	for (const auto &[input, valid] : ints) {
		cases.push_back({ input, "is_valid_int", {}, valid });
	}
	for (const auto &[input, valid] : float_forms) {
		cases.push_back({ input, "is_valid_float", {}, valid });
	}
	for (const auto &[input, valid] : colors) {
		cases.push_back({ input, "is_valid_html_color", {}, valid });
	}
	for (const auto &[input, valid] : filenames) {
		cases.push_back({ input, "is_valid_filename", {}, valid });
	}
	const std::vector<StringMethodCase> hex = {
		{ U"1F", "is_valid_hex_number", {}, true },
		{ U"0x1F", "is_valid_hex_number", { true }, true },
		{ U"-0xff", "is_valid_hex_number", { true }, true },
		{ U"0X1F", "is_valid_hex_number", { true }, false },
		{ U"0x", "is_valid_hex_number", { true }, false },
		{ U"1F", "is_valid_hex_number", { true }, false },
		{ U"0x1F", "is_valid_hex_number", {}, false },
		{ U"+", "is_valid_hex_number", {}, false },
		{ U"+", "is_valid_hex_number", { true }, false },
	};
	cases.insert(cases.end(), hex.begin(), hex.end());
	expect_string_cases(cases);
}

TEST(StringMethods, IpAddresses) {
	const std::vector<std::pair<const char32_t *, bool>> addresses = { { U"192.168.0.1", true },
		{ U"001.002.003.004", true }, { U"256.1.1.1", false }, { U"1.2.3", false }, { U"1.2.3.4.", false },
		{ U"1..2.3", false }, { U"::", true }, { U"::1", true }, { U"1::", true }, { U"1:2:3:4:5:6:7:8", true },
		{ U"1::2::3", false }, { U":1", false }, { U"1:", false }, { U"12345::1", false },
		{ U"1:2:3:4:5:6:7:8:9", false }, { U"::ffff:1.2.3.4", true }, { U"::fffe:1.2.3.4", false },
		{ U"1:0:0:0:0:ffff:1.2.3.4", false }, { U"0000:0000:0000:0000:0000:0000:0000:00001", false },
		{ U"", false } };
	std::vector<StringMethodCase> cases;
	for (const auto &[input, valid] : addresses) {
		cases.push_back({ input, "is_valid_ip_address", {}, valid });
	}
	expect_string_cases(cases);
}

TEST(StringMethods, IntegerReaders) {
	expect_string_cases({
			{ U"12.9", "to_int", {}, int64_t(12) },
			{ U"a1b2", "to_int", {}, int64_t(12) },
			{ U"1e5", "to_int", {}, int64_t(15) },
			{ U"--5", "to_int", {}, int64_t(5) },
			{ U"0-5", "to_int", {}, int64_t(-5) },
			{ U"5-", "to_int", {}, int64_t(5) },
			{ U"", "to_int", {}, int64_t(0) },
			{ U".", "to_int", {}, int64_t(0) },
			{ U"9223372036854775807", "to_int", {}, INT64_MAX },
			{ U"-9223372036854775808", "to_int", {}, INT64_MIN },
			{ U"0xff", "hex_to_int", {}, int64_t(255) },
			{ U"FF", "hex_to_int", {}, int64_t(255) },
			{ U"0XfF", "hex_to_int", {}, int64_t(255) },
			{ U"-0x10", "hex_to_int", {}, int64_t(-16) },
			{ U"-0x", "hex_to_int", {}, int64_t(0) },
			{ U"-", "hex_to_int", {}, int64_t(0) },
			{ U"-0x8000000000000000", "hex_to_int", {}, INT64_MIN },
			{ U"0b101", "bin_to_int", {}, int64_t(5) },
			{ U"101", "bin_to_int", {}, int64_t(5) },
			{ U"-0B11", "bin_to_int", {}, int64_t(-3) },
			{ U"102", "bin_to_int", {}, int64_t(0) },
	});
}

TEST(StringMethods, IntegerReadersReportOverflowAndBadDigits) {
	struct Report {
		const char *input;
		const char *method;
		int64_t value;
		std::string message;
	};
	const std::string prefix = "Cannot represent ";
	const Report reports[] = {
		{ "9223372036854775808", "to_int", INT64_MAX,
				prefix + "9223372036854775808 as a 64-bit signed integer, since the value is too large." },
		{ "99999999999999999999", "to_int", INT64_MAX,
				prefix + "99999999999999999999 as a 64-bit signed integer, since the value is too large." },
		{ "-9223372036854775809", "to_int", INT64_MIN,
				prefix + "-9223372036854775809 as a 64-bit signed integer, since the value is too small." },
		{ "0x8000000000000000", "hex_to_int", INT64_MAX,
				prefix + "0x8000000000000000 as a 64-bit signed integer, since the value is too large." },
		{ "+ff", "hex_to_int", 0, "Invalid hexadecimal notation character \"+\" (U+002B) in string \"+ff\"." },
	};
	for (const Report &r : reports) {
		for (const Variant &base : { Variant(String(r.input)), Variant(StringName(r.input)) }) {
			ErrorCapture errors;
			EXPECT_TRUE(same_variant(call_string_method(base, r.method, {}), r.value)) << r.input;
			ASSERT_EQ(errors.count(), 1u) << r.input;
			EXPECT_EQ(errors.last().text(), r.message);
		}
	}
	ErrorCapture errors;
	call_string_method(String("102"), "bin_to_int", {});
	call_string_method(String("-9223372036854775808"), "to_int", {});
	EXPECT_TRUE(errors.empty());
}

TEST(StringMethods, FloatReader) {
	expect_string_cases({
			{ U"  1.5e3x", "to_float", {}, 1500.0 },
			{ U"1.5e", "to_float", {}, 1.5 },
			{ U"2E-2", "to_float", {}, 0.02 },
			{ U"abc", "to_float", {}, 0.0 },
			{ U"\r1", "to_float", {}, 0.0 },
			{ U"1e-400", "to_float", {}, 0.0 },
			{ U"", "to_float", {}, 0.0 },
	});
	const double negative_zero = call_string_method(String("-abc"), "to_float", {});
	EXPECT_EQ(negative_zero, 0.0);
	EXPECT_TRUE(std::signbit(negative_zero));

	ErrorCapture errors;
	const double huge = call_string_method(StringName("1e999"), "to_float", {});
	EXPECT_EQ(huge, std::numeric_limits<double>::infinity());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Exponent too high");
	EXPECT_EQ(errors.last().function, "built_in_strtod");
	EXPECT_EQ(double(call_string_method(String("1e-600"), "to_float", {})), 0.0);
	EXPECT_EQ(errors.count(), 2u);
}

TEST(StringMethods, PaddingAndAffixes) {
	expect_string_cases({
			{ U"5", "lpad", { 3 }, text(U"  5") },
			{ U"5", "lpad", { 3, text(U"ab") }, text(U"abab5") },
			{ U"5", "lpad", { 3, text(U"") }, text(U"5") },
			{ U"12345", "lpad", { 3 }, text(U"12345") },
			{ U"5", "rpad", { 3 }, text(U"5  ") },
			{ U"5", "rpad", { 3, 0 }, text(U"500") },
			{ U"ab", "lpad", { 4 }, text(U"  ab") },
			// Only the low 32 bits count: 2^32 + 3 pads as 3, and 2^32 - 1 is -1.
			{ U"5", "lpad", { int64_t(4294967299) }, text(U"  5") },
			{ U"5", "rpad", { int64_t(4294967295) }, text(U"5") },
			{ U"1.5", "pad_decimals", { 3 }, text(U"1.500") },
			{ U"1.239", "pad_decimals", { 2 }, text(U"1.23") },
			{ U"7", "pad_decimals", { 2 }, text(U"7.00") },
			{ U"7.5", "pad_decimals", { 0 }, text(U"7") },
			{ U"7", "pad_decimals", { 0 }, text(U"7") },
			{ U"7", "pad_decimals", { -1 }, text(U"7") },
			{ U"5.5", "pad_zeros", { 3 }, text(U"005.5") },
			{ U"-5", "pad_zeros", { 3 }, text(U"-005") },
			{ U".5", "pad_zeros", { 3 }, text(U".5") },
			{ U"123", "pad_zeros", { 2 }, text(U"123") },
			{ U"abc", "pad_zeros", { 2 }, text(U"abc00") },
			{ U"foobar", "trim_prefix", { text(U"foo") }, text(U"bar") },
			{ U"foobar", "trim_prefix", { text(U"bar") }, text(U"foobar") },
			{ U"foobar", "trim_prefix", { text(U"") }, text(U"foobar") },
			{ U"foobar", "trim_suffix", { text(U"bar") }, text(U"foo") },
			{ U"12ab", "trim_prefix", { 12 }, text(U"ab") },
	});

	// Padding past the length limit is refused, not wrapped.
	ErrorCapture errors;
	EXPECT_TRUE(same_variant(call_string_method(String("5"), "lpad", { INT32_MAX, text(U"ab") }), text(U"")));
	EXPECT_TRUE(same_variant(call_string_method(StringName("5"), "rpad", { INT32_MAX, text(U"ab") }), text(U"")));
	EXPECT_EQ(errors.count(), 2u);
}

TEST(StringMethods, EmptyNamesGiveNeutralResults) {
	for (const char *test : { "is_valid_int", "is_valid_float", "is_valid_html_color", "is_valid_ip_address",
				 "is_valid_filename", "is_valid_ascii_identifier", "is_valid_unicode_identifier" }) {
		EXPECT_TRUE(same_variant(call_string_method(StringName(), test, {}), false)) << test;
	}
	EXPECT_TRUE(same_variant(call_string_method(StringName(), "is_valid_hex_number", { true }), false));
	EXPECT_TRUE(same_variant(call_string_method(StringName("0x1F"), "is_valid_hex_number", { true }), true));
	for (const char *reader : { "to_int", "hex_to_int", "bin_to_int" }) {
		EXPECT_TRUE(same_variant(call_string_method(StringName(), reader, {}), int64_t(0))) << reader;
	}
	EXPECT_TRUE(same_variant(call_string_method(StringName(), "to_float", {}), 0.0));
}
