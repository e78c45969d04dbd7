// The String methods that make byte buffers, the static constructors that format numbers, and the
// name's own hash.

#include "tests/core/os/test_os.h"
#include "tests/core/string/string_test_support.h"
#include "tests/core/variant/test_builtin_call_string_cases.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

String from_units(std::initializer_list<char32_t> p_units) {
	String s;
	for (const char32_t unit : p_units) {
		s.append_utf32_raw(Span<char32_t>(&unit, 1));
	}
	return s;
}

// The general call of a static String method.
Variant call_static(const char *p_name, const std::vector<Variant> &p_args) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Variant result;
	Callable::CallError error;
	Variant::call_static(Variant::STRING, p_name, pointers.data(), int(pointers.size()), result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_name;
	return result;
}

struct StaticCase {
	const char *name;
	std::vector<Variant> args;
	const char32_t *expected;
};

void expect_static_cases(const std::vector<StaticCase> &p_cases) {
	for (const StaticCase &c : p_cases) {
		const Variant result = call_static(c.name, c.args);
		EXPECT_TRUE(same_variant(result, String(c.expected)))
				<< c.name << "(" << (c.args.empty() ? std::string() : utf8_of(c.args[0])) << "): got '"
				<< utf8_of(result)
				<< "', expected '" << String(c.expected).to_utf8_bytes().get_data() << "'";
	}
}

// The Unicode report lines written while a method runs on both base types, which must agree.
std::vector<std::string> buffer_reports(const String &p_text, const char *p_method, const Variant &p_expected) {
	std::vector<std::string> lines;
	for (const Variant &base : { Variant(p_text), Variant(StringName(p_text)) }) {
		Variant result;
		lines = stderr_lines_of([&] { result = call_string_method(base, p_method, {}); });
		EXPECT_TRUE(same_variant(result, p_expected)) << p_method;
	}
	return lines;
}

const std::string BUFFERS_CRITICAL = CRITICAL_UNICODE_REPORT;
const std::string BUFFERS_PLAIN = PLAIN_UNICODE_REPORT;

} // namespace

TEST(StringMethods, ByteBuffers) {
	expect_string_cases({
			{ U"AB", "to_ascii_buffer", {}, bytes({ 0x41, 0x42 }) },
			{ U"", "to_ascii_buffer", {}, bytes({}) },
			{ U"é€\U0001F600", "to_utf8_buffer", {},
					bytes({ 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80 }) },
			{ U"A€", "to_utf16_buffer", {}, bytes({ 0x41, 0x00, 0xAC, 0x20 }) },
			{ U"\U0001F600", "to_utf16_buffer", {}, bytes({ 0x3D, 0xD8, 0x00, 0xDE }) },
			{ U"A", "to_utf32_buffer", {}, bytes({ 0x41, 0x00, 0x00, 0x00 }) },
			{ U"\U0001F600", "to_utf32_buffer", {}, bytes({ 0x00, 0xF6, 0x01, 0x00 }) },
			{ U"", "to_utf8_buffer", {}, bytes({}) },
	});
	for (const char32_t *sample : { U"", U"A€", U"\U0001F600x", U"straße" }) {
		const String s = sample;
		EXPECT_TRUE(same_variant(call_string_method(s, "to_wchar_buffer", {}),
				call_string_method(s, "to_utf16_buffer", {})));
	}
}

TEST(StringMethods, ByteBuffersReportWhatTheyReplace) {
	EXPECT_EQ(buffer_reports(String(U"é"), "to_ascii_buffer", bytes({ 0x20 })),
			std::vector<std::string>{ BUFFERS_PLAIN + "Invalid unicode codepoint (e9), cannot represent as ASCII/Latin-1" });
	EXPECT_EQ(buffer_reports(from_units({ 0xD800 }), "to_utf8_buffer", bytes({ 0xED, 0xA0, 0x80 })),
			std::vector<std::string>{ BUFFERS_PLAIN + "Invalid unicode codepoint (d800)" });
	EXPECT_EQ(buffer_reports(from_units({ 0xDC00 }), "to_utf16_buffer", bytes({ 0x00, 0xDC })),
			std::vector<std::string>{ BUFFERS_PLAIN + "Unpaired surrogate (dc00)" });
	EXPECT_EQ(buffer_reports(from_units({ 0x110000 }), "to_utf16_buffer", bytes({ 0xFD, 0xFF })),
			std::vector<std::string>{ BUFFERS_CRITICAL + "Invalid unicode codepoint (110000), cannot represent as UTF-16" });
}

TEST(StringMethods, HexDecode) {
	expect_string_cases({
			{ U"48656c6C6F", "hex_decode", {}, bytes({ 0x48, 0x65, 0x6C, 0x6C, 0x6F }) },
			{ U"", "hex_decode", {}, bytes({}) },
	});
	struct Bad {
		const char *input;
		std::string message;
	};
	const Bad bad[] = {
		{ "abc", "Hexadecimal string of uneven length." },
		{ "zz", "Invalid hexadecimal character \"z\" at index 0." },
		{ "0g", "Invalid hexadecimal character \"g\" at index 1." },
	};
	for (const Bad &b : bad) {
		for (const Variant &base : { Variant(String(b.input)), Variant(StringName(b.input)) }) {
			ErrorCapture errors;
			EXPECT_TRUE(same_variant(call_string_method(base, "hex_decode", {}), bytes({}))) << b.input;
			ASSERT_EQ(errors.count(), 1u) << b.input;
			EXPECT_EQ(errors.last().text(), b.message);
		}
	}
}

TEST(StringMethods, MultibyteBufferGoesThroughTheOsLayer) {
	// Without a platform layer there is no conversion.
	EXPECT_TRUE(same_variant(call_string_method(String("AB"), "to_multibyte_char_buffer", { text(U"utf-8") }),
			bytes({})));

	TestOS os;
	expect_string_cases({
			{ U"AB", "to_multibyte_char_buffer", { text(U"utf-8") }, bytes({ 0x41, 0x42, 0x00 }) },
			{ U"é", "to_multibyte_char_buffer", { text(U"UTF-8") }, bytes({ 0xC3, 0xA9, 0x00 }) },
	});
	ErrorCapture errors;
	const Variant unknown = call_string_method(StringName("AB"), "to_multibyte_char_buffer",
			{ text(U"no-such-encoding") });
	EXPECT_TRUE(same_variant(unknown, bytes({})));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"encoding\" is null.");
	EXPECT_EQ(errors.last().text(), "Conversion failed: Unknown encoding");
	EXPECT_EQ(errors.last().function, "string_to_multibyte");
}

TEST(StringMethods, Num) {
	expect_static_cases({
			{ "num", { 2.0 }, U"2.0" },
			{ "num", { 0.1 + 0.2 }, U"0.3" },
			{ "num", { 1.0 / 3.0 }, U"0.33333333333333" },
			{ "num", { 123456.789 }, U"123456.789" },
			{ "num", { 1e15 }, U"1000000000000000" },
			{ "num", { 3.14159, 2 }, U"3.14" },
			{ "num", { 2.5, 3 }, U"2.5" },
			{ "num", { 7.0, 0 }, U"7" },
			{ "num", { 0.1, 40 }, U"0.10000000000000000555111512312578" },
			// The decimals take the low 32 bits: 2^32 + 2 acts as 2.
			{ "num", { 3.14159, int64_t(4294967298) }, U"3.14" },
			{ "num", { std::nan("") }, U"nan" },
			{ "num", { -std::numeric_limits<double>::infinity() }, U"-inf" },
			{ "num", { -0.0 }, U"-0.0" },
			{ "num", { 5 }, U"5.0" },
	});
}

TEST(StringMethods, NumScientific) {
	expect_static_cases({
			{ "num_scientific", { 0.1 }, U"0.1" },
			{ "num_scientific", { 100.5 }, U"100.5" },
			{ "num_scientific", { 1e14 }, U"100000000000000" },
			{ "num_scientific", { 1e15 }, U"1e+15" },
			{ "num_scientific", { 0.0001 }, U"0.0001" },
			{ "num_scientific", { 0.00001 }, U"1e-05" },
			{ "num_scientific", { 1.5e300 }, U"1.5e+300" },
			{ "num_scientific", { -2.5 }, U"-2.5" },
			{ "num_scientific", { 0.0 }, U"0" },
			{ "num_scientific", { -0.0 }, U"-0" },
	});
}

TEST(StringMethods, IntegerDigits) {
	expect_static_cases({
			{ "num_int64", { 255, 16 }, U"ff" },
			{ "num_int64", { 255, 16, true }, U"FF" },
			{ "num_int64", { -255, 16 }, U"-ff" },
			{ "num_int64", { 0 }, U"0" },
			{ "num_int64", { INT64_MIN }, U"-9223372036854775808" },
			{ "num_int64", { 35, 36 }, U"z" },
			{ "num_int64", { 255, int64_t(4294967306) }, U"255" },
			{ "num_uint64", { -1 }, U"18446744073709551615" },
			{ "num_uint64", { -1, 16 }, U"ffffffffffffffff" },
	});
	struct Bad {
		const char *name;
		int64_t base;
		std::string message;
	};
	const Bad bad[] = {
		{ "num_int64", 1, "Cannot convert to base 1, since the value is less than 2." },
		{ "num_int64", 37, "Cannot convert to base 37, since the value is greater than 36." },
		{ "num_uint64", -1, "Cannot convert to base -1, since the value is less than 2." },
	};
	for (const Bad &b : bad) {
		ErrorCapture errors;
		EXPECT_TRUE(same_variant(call_static(b.name, { 5, b.base }), String()));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().text(), b.message);
	}
}

TEST(StringMethods, Chr) {
	expect_static_cases({
			{ "chr", { 65 }, U"A" },
			{ "chr", { 0x1F600 }, U"\U0001F600" },
			{ "chr", { int64_t(0x100000041) }, U"A" },
	});
	for (const int64_t invalid : { int64_t(0), int64_t(0xD800), int64_t(0x110000), int64_t(0x80000000) }) {
		Variant result;
		const std::vector<std::string> lines = stderr_lines_of([&] { result = call_static("chr", { invalid }); });
		EXPECT_TRUE(same_variant(result, String(U"\uFFFD"))) << invalid;
		ASSERT_EQ(lines.size(), 1u) << invalid;
		EXPECT_EQ(lines[0].rfind(BUFFERS_CRITICAL, 0), 0u) << lines[0];
	}
}

TEST(StringMethods, HumanizeSize) {
	expect_static_cases({
			{ "humanize_size", { 0 }, U"0 B" },
			{ "humanize_size", { 1024 }, U"1024 B" },
			{ "humanize_size", { 1025 }, U"1.00 KiB" },
			{ "humanize_size", { 1536 }, U"1.50 KiB" },
			{ "humanize_size", { 1048575 }, U"1023.9 KiB" },
			{ "humanize_size", { 1048576 }, U"1024 KiB" },
			{ "humanize_size", { 123456789 }, U"117.7 MiB" },
			{ "humanize_size", { -1 }, U"16.00 EiB" },
	});
}

// The static constructors' validated and pointer entries give what the general call gives.
TEST(StringMethods, StaticEntriesAgree) {
	const Variant value = 255.5;
	const Variant decimals = 1;
	const Variant *args[] = { &value, &decimals };
	Variant validated = String("old");
	Variant::get_validated_builtin_method(Variant::STRING, "num")(nullptr, args, 2, &validated);
	EXPECT_TRUE(same_variant(validated, String("255.5")));

	const int64_t number = -1;
	const int64_t base = 16;
	const uint8_t capital = 1;
	const void *raw[] = { &number, &base, &capital };
	String result;
	Variant::get_ptr_builtin_method(Variant::STRING, "num_uint64")(nullptr, raw, &result, 3);
	EXPECT_EQ(result, String("FFFFFFFFFFFFFFFF"));
	const int64_t code = 0x100000041;
	const void *chr_args[] = { &code };
	Variant::get_ptr_builtin_method(Variant::STRING, "chr")(nullptr, chr_args, &result, 1);
	EXPECT_EQ(result, String("A"));
}
