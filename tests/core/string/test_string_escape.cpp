#include "core/templates/vector.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> to_std(const Vector<uint8_t> &p_bytes) {
	return std::vector<uint8_t>(p_bytes.ptr(), p_bytes.ptr() + p_bytes.size());
}

struct EscapeTextCase {
	const char32_t *text;
	const char32_t *expected;
};

} // namespace

TEST(StringEscape, CEscape) {
	EXPECT_EQ(String("a\tb\"c").c_escape(), String("a\\tb\\\"c"));
	EXPECT_EQ(String("\a\b\f\n\r\t\v'\\").c_escape(), String("\\a\\b\\f\\n\\r\\t\\v\\'\\\\"));
	EXPECT_EQ(String("a\\b\"").c_escape_multiline(), String("a\\\\b\\\""));
	EXPECT_EQ(String("line\nnext").c_escape_multiline(), String("line\nnext"));
	const String plain = U"plain t\u00e9xt";
	EXPECT_EQ(plain.c_escape().ptr(), plain.ptr());
}

TEST(StringEscape, CUnescape) {
	const EscapeTextCase cases[] = {
		{ U"a\\tb\\\"c", U"a\tb\"c" },
		{ U"\\a\\b\\f\\n\\r\\t\\v\\'\\\"\\\\", U"\a\b\f\n\r\t\v'\"\\" },
		// An escaped backslash before a letter stays a backslash and the letter.
		{ U"\\\\n", U"\\n" },
		{ U"\\\\\\n", U"\\\n" },
		{ U"C:\\\\temp\\\\new", U"C:\\temp\\new" },
		// Other backslashes are kept as written.
		{ U"\\q\\x41\\", U"\\q\\x41\\" },
		{ U"\\", U"\\" },
		{ U"", U"" },
	};
	for (const EscapeTextCase &c : cases) {
		EXPECT_EQ(String(c.text).c_unescape(), String(c.expected));
	}
}

// c_unescape undoes c_escape for any text, backslashes before escape letters included.
TEST(StringEscape, CEscapeRoundTrip) {
	const char32_t alphabet[] = U"\\abfnrtvq'\"\a\b\f\n\r\t\v x\u00e9";
	std::mt19937 random(7);
	for (int round = 0; round < 2000; round++) {
		std::u32string text;
		const int length = int(random() % 12);
		for (int i = 0; i < length; i++) {
			text.push_back(alphabet[random() % (sizeof(alphabet) / sizeof(char32_t) - 1)]);
		}
		const String original(text.c_str(), int64_t(text.size()));
		ASSERT_EQ(original.c_escape().c_unescape(), original) << original.c_escape().to_utf8_bytes().get_data();
	}
}

TEST(StringEscape, JsonEscape) {
	EXPECT_EQ(String("a\\b\"c").json_escape(), String("a\\\\b\\\"c"));
	EXPECT_EQ(String("\b\f\n\r\t").json_escape(), String("\\b\\f\\n\\r\\t"));
	EXPECT_EQ(String("\v").json_escape(), String("\\u000b"));
	// Other control characters, the apostrophe and '/' stay.
	EXPECT_EQ(String("\a'/").json_escape(), String("\a'/"));
}

TEST(StringEscape, XmlEscape) {
	EXPECT_EQ(String("a<b & 'c'").xml_escape(), String("a&lt;b &amp; 'c'"));
	EXPECT_EQ(String("a<b & 'c'").xml_escape(true), String("a&lt;b &amp; &apos;c&apos;"));
	EXPECT_EQ(String("\"&amp;\"").xml_escape(true), String("&quot;&amp;amp;&quot;"));
	EXPECT_EQ(String("x>y").xml_escape(), String("x&gt;y"));
}

TEST(StringEscape, XmlUnescape) {
	const EscapeTextCase cases[] = {
		{ U"&lt;&#65;&#x42;&unknown;&#0;&#x;", U"<AB&unknown;&#0;&#x;" },
		{ U"&lt", U"&lt" },
		{ U"a &amp; b &gt; c &apos;d&apos; &quot;e&quot;", U"a & b > c 'd' \"e\"" },
		{ U"&#x1F600;&#128512;", U"\U0001F600\U0001F600" },
		{ U"&#x00000041;&#0065;", U"AA" },
		{ U"&#x41", U"&#x41" },
		{ U"&#x4G;&#6a;&#;", U"&#x4G;&#6a;&#;" },
		{ U"&#X41;", U"&#X41;" },
		// Surrogates and values beyond U+10FFFF are no characters: left as written.
		{ U"&#xD800;&#55296;&#x110000;&#1114112;", U"&#xD800;&#55296;&#x110000;&#1114112;" },
		{ U"&#x10FFFF;", U"\U0010FFFF" },
		{ U"&#xFFFFFFFF;&#4294967295;&#99999999999999999999;", U"&#xFFFFFFFF;&#4294967295;&#99999999999999999999;" },
		{ U"&amp;lt;", U"&lt;" },
		{ U"&&lt;", U"&<" },
		{ U"", U"" },
	};
	ErrorCapture errors;
	for (const EscapeTextCase &c : cases) {
		const String result = String(c.text).xml_unescape();
		EXPECT_EQ(result, String(c.expected));
		EXPECT_TRUE(result.is_valid_string());
	}
	EXPECT_TRUE(errors.empty());
}

TEST(StringEscape, UriEncodeAndDecode) {
	EXPECT_EQ(String(U"a b/\u00fc").uri_encode(), String("a%20b%2F%C3%BC"));
	EXPECT_EQ(String("AZaz09-._~").uri_encode(), String("AZaz09-._~"));
	EXPECT_EQ(String("a%20b+c").uri_decode(), String("a b c"));
	EXPECT_EQ(String("a%20b+c").uri_file_decode(), String("a b+c"));
	EXPECT_EQ(String("%2f%2F").uri_decode(), String("//"));
	EXPECT_EQ(String("%zz % %2").uri_decode(), String("%zz % %2"));
	EXPECT_EQ(String("%C3%BC").uri_decode(), String(U"\u00fc"));
	EXPECT_EQ(String(U"\u00fc").uri_decode(), String(U"\u00fc"));
	const String text = U"x \u00e9/\U0001F600?";
	EXPECT_EQ(text.uri_encode().uri_decode(), text);
}

TEST(StringEscape, UriDecodeOfBadUtf8Reports) {
	const std::vector<std::string> lines = stderr_lines_of([] { EXPECT_EQ(String("%C3").uri_decode(), String(U"\uFFFD")); });
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(lines[0].rfind(CRITICAL_UNICODE_REPORT, 0), 0u);
}

TEST(StringEscape, EncodePropertyName) {
	EXPECT_EQ(String("name").encode_property_name(), String("name"));
	EXPECT_EQ(String("my key").encode_property_name(), String("\"my key\""));
	EXPECT_EQ(String(U"\u00fc").encode_property_name(), String(U"\"\u00fc\""));
	EXPECT_EQ(String("a\"b").encode_property_name(), String("\"a\\\"b\""));
	EXPECT_EQ(String().encode_property_name(), String());
	for (const char *quoted : { "a;b", "a=b", "a[0]", "\t" }) {
		const String name = quoted;
		EXPECT_EQ(name.encode_property_name(), "\"" + name.c_escape_multiline() + "\"") << quoted;
	}
}

TEST(StringValidators, AsciiIdentifiers) {
	EXPECT_FALSE(String("1a").is_valid_ascii_identifier());
	EXPECT_TRUE(String("_a1").is_valid_ascii_identifier());
	EXPECT_TRUE(String("Name").is_valid_ascii_identifier());
	EXPECT_FALSE(String("").is_valid_ascii_identifier());
	EXPECT_FALSE(String("a-b").is_valid_ascii_identifier());
	EXPECT_FALSE(String(U"\u00e9").is_valid_ascii_identifier());
	EXPECT_EQ(String("1a-b").validate_ascii_identifier(), String("_1a_b"));
	EXPECT_EQ(String("").validate_ascii_identifier(), String("_"));
	EXPECT_EQ(String(U"caf\u00e9").validate_ascii_identifier(), String("caf_"));
	const String valid = "ok_1";
	EXPECT_EQ(valid.validate_ascii_identifier().ptr(), valid.ptr());
}

TEST(StringValidators, UnicodeIdentifiers) {
	EXPECT_TRUE(String(U"caf\u00e9").is_valid_unicode_identifier());
	EXPECT_TRUE(String(U"_\u0661").is_valid_unicode_identifier());
	EXPECT_TRUE(String(U"\u540d\u524d").is_valid_unicode_identifier());
	EXPECT_TRUE(String(U"x\u00b7y").is_valid_unicode_identifier()); // U+00B7 continues only.
	EXPECT_FALSE(String(U"\u00b7y").is_valid_unicode_identifier());
	EXPECT_FALSE(String(U"\u0661x").is_valid_unicode_identifier()); // A digit does not start one.
	EXPECT_FALSE(String(U"a b").is_valid_unicode_identifier());
	EXPECT_FALSE(String("").is_valid_unicode_identifier());
	EXPECT_FALSE(String(U"\U0001F600").is_valid_unicode_identifier());
	// The last ranges of both tables.
	EXPECT_TRUE(String(U"\U00033479").is_valid_unicode_identifier());
	EXPECT_FALSE(String(U"\U0003347A").is_valid_unicode_identifier());
	EXPECT_TRUE(String(U"a\U000E01EF").is_valid_unicode_identifier());
	EXPECT_FALSE(String(U"a\U000E01F0").is_valid_unicode_identifier());

	EXPECT_EQ(String(U"1\u00e9-x").validate_unicode_identifier(), String(U"_1\u00e9_x"));
	EXPECT_EQ(String("").validate_unicode_identifier(), String("_"));
	EXPECT_EQ(String(U"\u00b7a").validate_unicode_identifier(), String(U"_\u00b7a"));
}

TEST(StringValidators, HexNumbers) {
	for (const char *valid : { "0x1F", "-0xff", "+0xA", "0x0" }) {
		EXPECT_TRUE(String(valid).is_valid_hex_number(true)) << valid;
	}
	for (const char *invalid : { "0X1F", "0x", "1F", "-0x", "0", "", "0xg", "--0x1" }) {
		EXPECT_FALSE(String(invalid).is_valid_hex_number(true)) << invalid;
	}
	for (const char *valid : { "1F", "+a", "-00", "f" }) {
		EXPECT_TRUE(String(valid).is_valid_hex_number(false)) << valid;
	}
	for (const char *invalid : { "+", "-", "", "0x1", "g", "1 " }) {
		EXPECT_FALSE(String(invalid).is_valid_hex_number(false)) << invalid;
	}
}

TEST(StringValidators, Floats) {
	for (const char *valid : { "1", "-1.5", ".5", "5.", "1e5", "1E-5", "1e", "+2.5e+3", "007" }) {
		EXPECT_TRUE(String(valid).is_valid_float()) << valid;
	}
	for (const char *invalid : { ".", "e5", "1e5.0", "1.2.3", "--1", "inf", "", "+", "1e5e", "1e+-5", "1 " }) {
		EXPECT_FALSE(String(invalid).is_valid_float()) << invalid;
	}
}

TEST(StringValidators, WellFormedTextAndStandIns) {
	EXPECT_TRUE(String().is_valid_string());
	EXPECT_TRUE(String(U"a\U0010FFFF\uE000").is_valid_string());
	String surrogate = "ab";
	surrogate.set(1, 0xD800);
	EXPECT_FALSE(surrogate.is_valid_string());
	String beyond = "ab";
	beyond.set(0, 0x110000);
	EXPECT_FALSE(beyond.is_valid_string());
	for (const char *colour : { "#ff0000", "f00", "#F00A", "12345678" }) {
		EXPECT_TRUE(String(colour).is_valid_html_color()) << colour;
	}
	for (const char *other : { "", "#", "red", "#ff000", "#gg0000" }) {
		EXPECT_FALSE(String(other).is_valid_html_color()) << other;
	}
}

TEST(StringBuffers, Encodings) {
	EXPECT_EQ(to_std(String("A").to_utf32_buffer()), (std::vector<uint8_t>{ 65, 0, 0, 0 }));
	EXPECT_EQ(to_std(String("A").to_utf16_buffer()), (std::vector<uint8_t>{ 65, 0 }));
	EXPECT_EQ(to_std(String(U"\U0001F600").to_utf32_buffer()), (std::vector<uint8_t>{ 0x00, 0xF6, 0x01, 0x00 }));
	EXPECT_EQ(to_std(String(U"\U0001F600").to_utf16_buffer()), (std::vector<uint8_t>{ 0x3D, 0xD8, 0x00, 0xDE }));
	EXPECT_EQ(to_std(String(U"\U0001F600").to_wchar_buffer()), to_std(String(U"\U0001F600").to_utf16_buffer()));
	EXPECT_EQ(to_std(String(U"a\u00fc").to_utf8_buffer()), (std::vector<uint8_t>{ 'a', 0xC3, 0xBC }));
	EXPECT_EQ(to_std(String("abc").to_ascii_buffer()), (std::vector<uint8_t>{ 'a', 'b', 'c' }));
	for (const String &empty : { String(), String("") }) {
		EXPECT_TRUE(empty.to_ascii_buffer().is_empty());
		EXPECT_TRUE(empty.to_utf8_buffer().is_empty());
		EXPECT_TRUE(empty.to_utf16_buffer().is_empty());
		EXPECT_TRUE(empty.to_utf32_buffer().is_empty());
		EXPECT_TRUE(empty.to_wchar_buffer().is_empty());
	}
	// Code pages come from the operating-system layer; the base layer converts none.
	EXPECT_TRUE(String("abc").to_multibyte_char_buffer("CP1252").is_empty());
}

TEST(StringBuffers, AsciiReportsWiderCodePoints) {
	Vector<uint8_t> bytes;
	const std::vector<std::string> lines = stderr_lines_of([&bytes] { bytes = String(U"a\u00e9").to_ascii_buffer(); });
	EXPECT_EQ(to_std(bytes), (std::vector<uint8_t>{ 'a', ' ' }));
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0], PLAIN_UNICODE_REPORT + "Invalid unicode codepoint (e9), cannot represent as ASCII/Latin-1");
}
