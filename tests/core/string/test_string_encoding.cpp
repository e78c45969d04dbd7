#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/string/utf16_string.h"

#include "core/templates/vector.h"

#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

namespace {

const std::string CRITICAL = CRITICAL_UNICODE_REPORT;
const std::string PLAIN = PLAIN_UNICODE_REPORT;

struct Utf8Case {
	std::string bytes;
	int64_t length; // -1: up to the first zero byte.
	std::u32string units;
	Error error;
	std::vector<std::string> reports;
};

String from_units(const std::u32string &p_units) {
	String s;
	s.append_utf32_raw(Span<char32_t>(p_units.data(), p_units.size()));
	return s;
}

std::u16string units_of(const Utf16String &p_text) {
	return std::u16string(p_text.get_data(), size_t(p_text.length()));
}

// Converts with glibc's iconv, the oracle for valid text.
std::string iconv_convert(const char *p_to, const char *p_from, const std::string &p_input) {
	iconv_t cd = iconv_open(p_to, p_from);
	EXPECT_NE(cd, (iconv_t)-1);
	std::string output(p_input.size() * 2 + 16, '\0');
	char *in = const_cast<char *>(p_input.data());
	size_t in_left = p_input.size();
	char *out = output.data();
	size_t out_left = output.size();
	EXPECT_NE(iconv(cd, &in, &in_left, &out, &out_left), (size_t)-1);
	iconv_close(cd);
	output.resize(output.size() - out_left);
	return output;
}

// Every Unicode scalar value once, in order.
std::u32string all_scalar_values() {
	std::u32string units;
	for (char32_t c = 1; c <= 0x10FFFF; c++) {
		if (c < 0xD800 || c > 0xDFFF) {
			units.push_back(c);
		}
	}
	return units;
}

} // namespace

// UTF-8 decoding.

TEST(StringUtf8, DecodingCases) {
	const Utf8Case cases[] = {
		{ "\xEF\xBB\xBF\x41", 4, U"A", OK, {} },
		{ "\xEF\xBB\xBF\x41", -1, U"A", OK, {} },
		{ "\xEF\xBB\xBF", 3, U"", OK, {} },
		{ "\xEF\xBB", 2, U"\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ CRITICAL + "Missing ef bb UTF-8 continuation byte", CRITICAL + "Invalid UTF-8 leading byte (bb)" } },
		{ "\xC3\xA9", -1, U"é", OK, {} },
		{ "\xE2\x82\xAC", -1, U"€", OK, {} },
		{ "\xF0\x9F\x98\x80", -1, U"\U0001F600", OK, {} },
		{ "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", -1, U"\u007F\u0080\u07FF\u0800\uFFFF\U0010FFFF",
				OK, {} },
		{ "\xC0\x80", -1, U"\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ PLAIN + "Overlong encoding (c0 80)", CRITICAL + "Invalid UTF-8 leading byte (80)" } },
		{ "\xED\xA0\x80", -1, U"\uFFFD\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ PLAIN + "Byte a0 is not a correct continuation byte after ed",
						CRITICAL + "Invalid UTF-8 leading byte (a0)", CRITICAL + "Invalid UTF-8 leading byte (80)" } },
		{ "\xE2\x82\x41", -1, U"\uFFFDA", ERR_INVALID_DATA,
				{ PLAIN + "Byte 41 is not a correct continuation byte after e2 82" } },
		{ "\xF5\x80\x80\x80", -1, U"\uFFFD\uFFFD\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ CRITICAL + "Invalid unicode codepoint (1310720)", CRITICAL + "Invalid UTF-8 leading byte (80)",
						CRITICAL + "Invalid UTF-8 leading byte (80)", CRITICAL + "Invalid UTF-8 leading byte (80)" } },
		{ std::string("a\0b", 3), 3, U"a", OK, {} },
		{ "\xC3", 1, U"\uFFFD", ERR_INVALID_DATA, { CRITICAL + "Missing c3 UTF-8 continuation byte" } },
		{ "\xC3\x41", -1, U"\uFFFDA", ERR_INVALID_DATA,
				{ PLAIN + "Byte 41 is not a correct continuation byte after c3" } },
		{ "\xC3\xA9", 1, U"\uFFFD", ERR_INVALID_DATA, { CRITICAL + "Missing c3 UTF-8 continuation byte" } },
		{ "\xE2\x82", -1, U"\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ CRITICAL + "Missing e2 82 UTF-8 continuation byte", CRITICAL + "Invalid UTF-8 leading byte (82)" } },
		{ "\xE0\x80\x80", -1, U"\uFFFD\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ PLAIN + "Byte 80 is not a correct continuation byte after e0",
						CRITICAL + "Invalid UTF-8 leading byte (80)", CRITICAL + "Invalid UTF-8 leading byte (80)" } },
		{ "\xF0\x9F\x98", -1, U"\uFFFD\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ CRITICAL + "Missing f0 9f 98 UTF-8 continuation byte", CRITICAL + "Invalid UTF-8 leading byte (9f)",
						CRITICAL + "Invalid UTF-8 leading byte (98)" } },
		{ "\xF0\x9F\x98\x41", -1, U"\uFFFDA", ERR_INVALID_DATA,
				{ PLAIN + "Byte 41 is not a correct continuation byte after f0 9f 98" } },
		{ "\xF0\x9F\x41", -1, U"\uFFFDA", ERR_INVALID_DATA,
				{ PLAIN + "Byte 41 is not a correct continuation byte after f0 9f" } },
		{ "\xF0\x80\x80\x80", 4, U"\uFFFD\uFFFD\uFFFD\uFFFD", ERR_INVALID_DATA,
				{ PLAIN + "Byte 80 is not a correct continuation byte after f0",
						CRITICAL + "Invalid UTF-8 leading byte (80)", CRITICAL + "Invalid UTF-8 leading byte (80)",
						CRITICAL + "Invalid UTF-8 leading byte (80)" } },
		{ "\xF4\x90\x80\x80", 1, U"\uFFFD", ERR_INVALID_DATA, { CRITICAL + "Missing f4 UTF-8 continuation byte" } },
		{ "\xFFz", -1, U"\uFFFDz", ERR_INVALID_DATA, { CRITICAL + "Invalid UTF-8 leading byte (ff)" } },
	};
	for (const Utf8Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.bytes) + " length " + std::to_string(c.length));
		String s;
		Error err = OK;
		const std::vector<std::string> lines = stderr_lines_of([&] { err = s.append_utf8(c.bytes.data(), c.length); });
		EXPECT_EQ(s, from_units(c.units));
		EXPECT_EQ(err, c.error);
		EXPECT_EQ(lines, c.reports);
	}
}

TEST(StringUtf8, AppendsAfterExistingTextAndRefusesNull) {
	String s = "x";
	EXPECT_EQ(s.append_utf8("\xC3\xA9y"), OK);
	EXPECT_EQ(s, U"xéy");
	EXPECT_EQ(s.size(), 4); // The worst-case buffer was given back.
	EXPECT_EQ(s.append_utf8(nullptr), ERR_INVALID_DATA);
	EXPECT_EQ(s.append_utf8("", -1), OK);
	EXPECT_EQ(s.append_utf8("z", 0), OK);
	EXPECT_EQ(s, U"xéy");

	String empty;
	EXPECT_EQ(empty.append_utf8("\0abc", 4), OK);
	EXPECT_EQ(empty.size(), 0);
}

// UTF-8 encoding.

TEST(StringUtf8, EncodingWithLengthMap) {
	Vector<uint8_t> lengths;
	const NarrowString bytes = String(U"é€").to_utf8_bytes(&lengths);
	EXPECT_EQ(bytes_of(bytes), "\xC3\xA9\xE2\x82\xAC");
	EXPECT_EQ(bytes.get_data()[bytes.length()], '\0');
	ASSERT_EQ(lengths.size(), 2);
	EXPECT_EQ(lengths[0], 2);
	EXPECT_EQ(lengths[1], 3);

	// An empty string leaves the map alone.
	EXPECT_TRUE(String().to_utf8_bytes(&lengths).is_empty());
	EXPECT_EQ(lengths.size(), 2);
	EXPECT_STREQ(String().to_utf8_bytes().get_data(), "");
}

TEST(StringUtf8, EncodingValuesOutsideUnicode) {
	struct Case {
		char32_t unit;
		std::string bytes;
		std::vector<std::string> reports;
	};
	const Case cases[] = {
		{ 0x80000000, "\xEF\xBF\xBD",
				{ CRITICAL + "Invalid unicode codepoint (80000000), cannot represent as UTF-8",
						CRITICAL + "Non scalar value (80000000)" } },
		{ 0xFFFFFFFF, "\xEF\xBF\xBD",
				{ CRITICAL + "Invalid unicode codepoint (ffffffff), cannot represent as UTF-8",
						CRITICAL + "Non scalar value (ffffffff)" } },
		// Surrogates and values above U+10FFFF up to 0x7FFFFFFF keep their bytes with a plain report;
		// the scalar values around them pass silently.
		{ 0xD7FF, "\xED\x9F\xBF", {} },
		{ 0xD800, "\xED\xA0\x80", { PLAIN + "Invalid unicode codepoint (d800)" } },
		{ 0xDFFF, "\xED\xBF\xBF", { PLAIN + "Invalid unicode codepoint (dfff)" } },
		{ 0xE000, "\xEE\x80\x80", {} },
		{ 0x10FFFF, "\xF4\x8F\xBF\xBF", {} },
		{ 0x110000, "\xF4\x90\x80\x80", { PLAIN + "Invalid unicode codepoint (110000)" } },
		{ 0x1FFFFF, "\xF7\xBF\xBF\xBF", { PLAIN + "Invalid unicode codepoint (1fffff)" } },
		{ 0x200000, "\xF8\x88\x80\x80\x80", { PLAIN + "Invalid unicode codepoint (200000)" } },
		{ 0x4000000, "\xFC\x84\x80\x80\x80\x80", { PLAIN + "Invalid unicode codepoint (4000000)" } },
		{ 0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF", { PLAIN + "Invalid unicode codepoint (7fffffff)" } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(uint32_t(c.unit));
		const String s = from_units(std::u32string(1, c.unit));
		Vector<uint8_t> lengths;
		NarrowString bytes;
		const std::vector<std::string> lines = stderr_lines_of([&] { bytes = s.to_utf8_bytes(&lengths); });
		EXPECT_EQ(bytes_of(bytes), c.bytes);
		EXPECT_EQ(lines, c.reports);
		ASSERT_EQ(lengths.size(), 1);
		EXPECT_EQ(lengths[0], c.bytes.size());
	}
}

TEST(StringUtf8, EveryScalarValueMatchesIconvBothWays) {
	const std::u32string units = all_scalar_values();
	const String text = from_units(units);
	const std::string expected = iconv_convert("UTF-8", "UTF-32LE",
			std::string(reinterpret_cast<const char *>(units.data()), units.size() * sizeof(char32_t)));

	const NarrowString encoded = text.to_utf8_bytes();
	ASSERT_EQ(bytes_of(encoded), expected);

	String decoded;
	EXPECT_EQ(decoded.append_utf8(encoded.get_data(), encoded.length()), OK);
	EXPECT_TRUE(decoded == text);
}

// UTF-16.

TEST(StringUtf16, DecodingCases) {
	struct Case {
		std::u16string units;
		int64_t length;
		bool little_endian;
		std::u32string expected;
		Error error;
		std::vector<std::string> reports;
	};
	const Case cases[] = {
		{ u"\uFEFF\u0041", 2, true, U"A", OK, {} },
		{ u"\uFEFF\u0041", 2, false, U"A", OK, {} }, // The mark overrides the default.
		{ u"\uFFFE\u4100", 2, true, U"A", OK, {} },
		{ u"\u4100\u4200", -1, false, U"AB", OK, {} },
		{ u"\u0041", -1, true, U"A", OK, {} },
		{ u"\uFEFF", 1, true, U"", OK, {} },
		{ u"\uFEFF", -1, true, U"", OK, {} },
		{ u"abc", 0, true, U"", OK, {} },
		{ u"\U0001F600", -1, true, U"\U0001F600", OK, {} },
		{ u"\uFFFE\u3dd8\u00de", -1, true, U"\U0001F600", OK, {} },
		{ std::u16string(u"a\0b", 3), 3, true, U"a", OK, {} },
		{ u"\xD800", -1, true, U"\xD800", ERR_PARSE_ERROR, { PLAIN + "Unpaired lead surrogate (d800 [eol])" } },
		{ u"\xD800\u0041", -1, true, U"\xD800\u0041", ERR_PARSE_ERROR,
				{ PLAIN + "Unpaired lead surrogate (d800 [trail?] 41)" } },
		{ u"\xD800\xD801\xDC00", -1, true, U"\xD800\U00010400", ERR_PARSE_ERROR,
				{ PLAIN + "Unpaired lead surrogate (d800 [trail?] d801)" } },
		{ u"\u0041\xDC00", -1, true, U"A\xDC00", ERR_PARSE_ERROR,
				{ PLAIN + "Unpaired trail surrogate (41 [lead?] dc00)" } },
		{ u"\xD83D\xDE00", 1, true, U"\xD83D", ERR_PARSE_ERROR, { PLAIN + "Unpaired lead surrogate (d83d [eol])" } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(from_units(c.expected)));
		String s;
		Error err = OK;
		const std::vector<std::string> lines =
				stderr_lines_of([&] { err = s.append_utf16(c.units.data(), c.length, c.little_endian); });
		EXPECT_EQ(err, c.error);
		EXPECT_EQ(lines, c.reports);
		ASSERT_EQ(s.length(), int64_t(c.expected.size()));
		for (size_t i = 0; i < c.expected.size(); i++) {
			EXPECT_EQ(uint32_t(s[i]), uint32_t(c.expected[i])) << "unit " << i;
		}
		if (c.expected.empty()) {
			EXPECT_EQ(s.size(), 0); // Left untouched.
		}
	}
}

TEST(StringUtf16, AppendsAfterExistingTextAndRefusesNull) {
	String s = "x";
	EXPECT_EQ(s.append_utf16(u"\u00E9y"), OK);
	EXPECT_EQ(s, U"xéy");
	EXPECT_EQ(s.append_utf16(nullptr), ERR_INVALID_DATA);
	EXPECT_EQ(s, U"xéy");
	EXPECT_EQ(String(u"\uFEFFwide"), "wide");
	String assigned = "old";
	assigned = u"new";
	EXPECT_EQ(assigned, "new");
}

TEST(StringUtf16, Encoding) {
	EXPECT_EQ(units_of(String(U"\U0001F600").to_utf16_units()), u"\xD83D\xDE00");
	EXPECT_EQ(units_of(String(U"a\uFFFF\U00010000\U0010FFFF").to_utf16_units()), u"a\uFFFF\U00010000\U0010FFFF");
	EXPECT_TRUE(String().to_utf16_units().is_empty());
	EXPECT_EQ(String().to_utf16_units().get_data()[0], u'\0');

	Utf16String out;
	std::vector<std::string> lines = stderr_lines_of([&] { out = from_units(U"\x110000").to_utf16_units(); });
	EXPECT_EQ(units_of(out), u"\uFFFD");
	EXPECT_EQ(lines,
			(std::vector<std::string>{ CRITICAL + "Invalid unicode codepoint (110000), cannot represent as UTF-16" }));

	lines = stderr_lines_of([&] { out = from_units(U"\xDC00").to_utf16_units(); });
	EXPECT_EQ(units_of(out), u"\xDC00");
	EXPECT_EQ(lines, (std::vector<std::string>{ PLAIN + "Unpaired surrogate (dc00)" }));
}

TEST(StringUtf16, EveryScalarValueMatchesIconvBothWays) {
	const std::u32string units = all_scalar_values();
	const String text = from_units(units);
	const std::string expected = iconv_convert("UTF-16LE", "UTF-32LE",
			std::string(reinterpret_cast<const char *>(units.data()), units.size() * sizeof(char32_t)));

	const Utf16String encoded = text.to_utf16_units();
	ASSERT_EQ(size_t(encoded.length()) * 2, expected.size());
	EXPECT_EQ(memcmp(encoded.get_data(), expected.data(), expected.size()), 0);

	String decoded;
	EXPECT_EQ(decoded.append_utf16(encoded.get_data(), encoded.length()), OK);
	EXPECT_TRUE(decoded == text);
}

// ASCII and Latin-1.

TEST(StringAscii, Decoding) {
	String s;
	EXPECT_EQ(s.append_ascii_span(Span<char>("Hi!", 3)), OK);
	EXPECT_EQ(s, "Hi!");

	Error err = OK;
	String bad;
	std::vector<std::string> lines = stderr_lines_of([&] { err = bad.append_ascii_span(Span<char>("a\xE9", 2)); });
	EXPECT_EQ(err, ERR_INVALID_DATA);
	EXPECT_EQ(bad, U"a\uFFFD");
	EXPECT_EQ(lines, (std::vector<std::string>{ CRITICAL + "Invalid ASCII codepoint (e9)" }));

	// A zero byte is replaced and reported but is not counted as bad data.
	String nul;
	lines = stderr_lines_of([&] { err = nul.append_ascii_span(Span<char>("a\0b", 3)); });
	EXPECT_EQ(err, OK);
	EXPECT_EQ(nul, U"a\uFFFDb");
	EXPECT_EQ(lines, (std::vector<std::string>{ CRITICAL + "Unexpected NUL character" }));
}

TEST(StringAscii, EncodingStrictAndExtended) {
	const String e_acute = U"é";
	NarrowString strict;
	std::vector<std::string> lines = stderr_lines_of([&] { strict = e_acute.to_ascii_bytes(); });
	EXPECT_EQ(bytes_of(strict), " ");
	EXPECT_EQ(lines,
			(std::vector<std::string>{ PLAIN + "Invalid unicode codepoint (e9), cannot represent as ASCII/Latin-1" }));

	lines = stderr_lines_of([&] { EXPECT_EQ(bytes_of(e_acute.to_ascii_bytes(true)), "\xE9"); });
	EXPECT_TRUE(lines.empty());

	NarrowString mixed;
	lines = stderr_lines_of([&] { mixed = String(U"aĀ€b").to_ascii_bytes(true); });
	EXPECT_EQ(bytes_of(mixed), "a  b");
	EXPECT_EQ(mixed.length(), 4);
	EXPECT_EQ(lines.size(), 2u);

	EXPECT_TRUE(String().to_ascii_bytes().is_empty());
	EXPECT_STREQ(String().to_ascii_bytes().get_data(), "");
}
