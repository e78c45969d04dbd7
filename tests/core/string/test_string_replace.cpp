#include "core/string/char_utils.h"
#include "core/string/ustring.h"

#include "string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

struct ReplaceCase {
	const char *text;
	const char *key;
	const char *with;
	const char *expected;
};

TEST(StringReplace, EveryOccurrenceLeftToRight) {
	const ReplaceCase cases[] = {
		{ "aaa", "aa", "b", "ba" }, // Non-overlapping, from the left.
		{ "a.b.c", ".", "::", "a::b::c" },
		{ "a.b.c", ".", "", "abc" },
		{ "..", ".", "", "" },
		{ "abc", "abc", "xyz", "xyz" },
		{ "abc", "", "x", "abc" },
		{ "", "a", "x", "" },
		{ "abab", "ab", "ba", "baba" },
		{ "xaxbx", "x", "[x]", "[x]a[x]b[x]" },
		{ "aXa", "x", "-", "aXa" },
	};
	for (const ReplaceCase &c : cases) {
		SCOPED_TRACE(std::string(c.text) + " / " + c.key + " -> " + c.with);
		EXPECT_EQ(String(c.text).replace(String(c.key), String(c.with)), c.expected);
		EXPECT_EQ(String(c.text).replace(c.key, c.with), c.expected);
	}
	EXPECT_EQ(String("aXa").replacen("x", "-"), "a-a");
	EXPECT_EQ(String("aXax").replacen(String("X"), String("--")), "a--a--");
	EXPECT_EQ(String("ab").replace("b", static_cast<const char *>(nullptr)), "a");
	EXPECT_EQ(String(U"\u00E9t\u00E9").replace(String(U"\u00E9"), String(U"\U0001F600")), String(U"\U0001F600t\U0001F600"));
}

TEST(StringReplace, UnchangedResultsShareTheBuffer) {
	const String text("hello");
	EXPECT_EQ(text.replace("x", "y").ptr(), text.ptr());
	EXPECT_EQ(text.replace(String(), String("y")).ptr(), text.ptr());
	EXPECT_EQ(text.replacen("X", "y").ptr(), text.ptr());
	EXPECT_EQ(text.replace_first("x", "y").ptr(), text.ptr());
	EXPECT_EQ(text.replace_char('x', 'y').ptr(), text.ptr());
	EXPECT_EQ(text.replace_chars("xyz", 'y').ptr(), text.ptr());
	EXPECT_EQ(text.repeat(1).ptr(), text.ptr());
	EXPECT_EQ(text.right(10).ptr(), text.ptr());
	EXPECT_EQ(text.lstrip("x").ptr(), text.ptr());
	EXPECT_EQ(text.rstrip("").ptr(), text.ptr());
	EXPECT_EQ(text.strip_escapes().ptr(), text.ptr());
	EXPECT_EQ(text.trim_prefix("").ptr(), text.ptr());
	EXPECT_EQ(text.trim_suffix("x").ptr(), text.ptr());
	EXPECT_EQ(text.unquote().ptr(), text.ptr());
	EXPECT_EQ(text.dedent().ptr(), text.ptr());
	const String one("x");
	EXPECT_EQ(one.reverse().ptr(), one.ptr());
	EXPECT_EQ(text, "hello");
}

TEST(StringReplace, FirstOccurrenceOnly) {
	EXPECT_EQ(String("a.b.c").replace_first(".", "::"), "a::b.c");
	EXPECT_EQ(String("a.b.c").replace_first(String("b.c"), String()), "a.");
	EXPECT_EQ(String("abc").replace_first("", "x"), "abc");
	EXPECT_EQ(String("abc").replace_first("abc", ""), "");
}

TEST(StringReplace, SingleCharacters) {
	EXPECT_EQ(String("a-b-c").replace_char('-', '+'), "a+b+c");
	EXPECT_EQ(String("a-b-c").replace_char(0, '+'), "a-b-c");
	EXPECT_EQ(String().replace_char('a', 'b'), "");
	EXPECT_EQ(String("a-b_c").replace_chars("-_", ' '), "a b c");
	EXPECT_EQ(String("a-b_c").replace_chars(String("_-"), U'\u00E9'), String(U"a\u00E9b\u00E9c"));
	EXPECT_EQ(String(U"\u00E9a").replace_chars("\xE9", 'e'), "ea"); // Latin-1 keys.
	EXPECT_EQ(String("abc").replace_chars("", 'x'), "abc");
	// One key behaves exactly like replace_char.
	EXPECT_EQ(String("banana").replace_chars("a", 'o'), String("banana").replace_char('a', 'o'));
}

TEST(StringReplace, NulReplacementIsReported) {
	ErrorCapture errors;
	const String text("a-b");
	EXPECT_EQ(text.replace_char('-', 0).ptr(), text.ptr());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "replace_char");
	EXPECT_EQ(errors.last().error, "Condition \"p_with == 0\" is true. Returning: *this");
	EXPECT_EQ(errors.last().message, "`with` must not be the NUL character.");

	EXPECT_EQ(text.replace_chars("-_", 0).ptr(), text.ptr());
	EXPECT_EQ(text.replace_chars(String("-"), 0).ptr(), text.ptr());
	ASSERT_EQ(errors.count(), 3u);
	for (size_t i = 1; i < 3; i++) {
		EXPECT_EQ(errors.reports()[i].function, "_replace_chars_common");
		EXPECT_EQ(errors.reports()[i].error, "Condition \"p_with == 0\" is true. Returning: p_this");
		EXPECT_EQ(errors.reports()[i].message, "`with` must not be the NUL character.");
	}
}

TEST(StringRepeat, CopiesByDoubling) {
	EXPECT_EQ(String("ab").repeat(5), "ababababab");
	EXPECT_EQ(String().repeat(3), "");
	EXPECT_EQ(String("ab").repeat(0), "");
	for (int64_t count = 2; count < 40; count++) {
		std::string expected;
		for (int64_t i = 0; i < count; i++) {
			expected += "xyz";
		}
		EXPECT_EQ(String("xyz").repeat(count), expected.c_str()) << count;
	}
}

TEST(StringRepeat, BadCountsAreRefused) {
	ErrorCapture errors;
	EXPECT_EQ(String("ab").repeat(-1), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "repeat");
	EXPECT_EQ(errors.last().error, "Condition \"p_count < 0\" is true. Returning: \"\"");
	EXPECT_EQ(errors.last().message, "Parameter count should be a positive number.");

	// count × length would leave the 32-bit range, or wrap a 64-bit product: refused, not attempted.
	for (int64_t count : { int64_t(1) << 30, INT64_MAX, INT64_MAX / 2 + 1 }) {
		errors.clear();
		EXPECT_EQ(String("ab").repeat(count), "") << count;
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "repeat");
		EXPECT_EQ(errors.last().message, "The repeated string would be longer than 2147483647 characters.");
	}
}

TEST(StringEdit, ReverseRightAndStrips) {
	EXPECT_EQ(String("abc").reverse(), "cba");
	EXPECT_EQ(String(U"a\U0001F600").reverse(), String(U"\U0001F600a"));
	EXPECT_EQ(String().reverse(), "");

	EXPECT_EQ(String("hello").right(-2), "llo");
	EXPECT_EQ(String("hello").right(2), "lo");
	EXPECT_EQ(String("hello").right(0), "");
	EXPECT_EQ(String("hello").right(-5), "");
	EXPECT_EQ(String("hello").right(10), "hello");

	EXPECT_EQ(String("xxhixx").lstrip("x"), "hixx");
	EXPECT_EQ(String("xxhixx").rstrip("x"), "xxhi");
	EXPECT_EQ(String("xyhiyx").lstrip("yx"), "hiyx");
	EXPECT_EQ(String("xxhixx").lstrip(""), "xxhixx");
	EXPECT_EQ(String("xx").lstrip("x"), "");
	EXPECT_EQ(String("xx").rstrip("x"), "");

	EXPECT_EQ(String("a\tb\nc\x7F" "d").strip_escapes(), "abc\x7F" "d");
	EXPECT_EQ(String(U"\u0001\u00E9\u001F").strip_escapes(), String(U"\u00E9"));
}

TEST(StringEdit, PrefixSuffixAndQuotes) {
	EXPECT_EQ(String("res://a").trim_prefix("res://"), "a");
	EXPECT_EQ(String("res://a").trim_prefix(String("res://")), "a");
	EXPECT_EQ(String("res").trim_prefix("res://"), "res");
	EXPECT_EQ(String("a").trim_prefix(static_cast<const char *>(nullptr)), "a");
	EXPECT_EQ(String("a.txt").trim_suffix(".txt"), "a");
	EXPECT_EQ(String("a.txt").trim_suffix(String("a.txt")), "");
	EXPECT_EQ(String("a.txt").trim_suffix(".png"), "a.txt");
	EXPECT_EQ(String("a").trim_suffix(static_cast<const char *>(nullptr)), "a");

	EXPECT_EQ(String("x").quote(), "\"x\"");
	EXPECT_EQ(String("x").quote("'"), "'x'");
	EXPECT_EQ(String("\"x\"").unquote(), "x");
	EXPECT_EQ(String("'x'").unquote(), "x");
	EXPECT_EQ(String("\"x'").unquote(), "\"x'");
	EXPECT_EQ(String("\"\"").unquote(), "");
}

TEST(StringEdit, IndentAndDedent) {
	EXPECT_EQ(String("a\n\nb").indent("> "), "> a\n\n> b");
	EXPECT_EQ(String("a\n").indent("> "), "> a\n");
	EXPECT_EQ(String("  \nb").indent("\t"), "\t  \n\tb"); // A line of blanks is not empty.
	EXPECT_EQ(String("\n\n").indent("> "), "\n\n");
	EXPECT_EQ(String().indent("> "), "");

	EXPECT_EQ(String("    a\n      b\n  c").dedent(), "a\n  b\nc");
	EXPECT_EQ(String("   \n  a\n  b\n").dedent(), "\na\nb\n"); // The blank first line sets nothing.
	EXPECT_EQ(String("\ta\n  b").dedent(), "a\n  b"); // Only whitespace equal to the first line's goes.
	EXPECT_EQ(String("  a\r\n  b").dedent(), "a\r\nb");
	EXPECT_EQ(String("  a\n \n").dedent(), "a\n\n");
	EXPECT_EQ(String(" ").dedent(), "");
}

struct MatchCase {
	const char *text;
	const char *pattern;
	bool match;
	bool matchn;
};

TEST(StringMatch, Wildcards) {
	const MatchCase cases[] = {
		{ "file.txt", "*.txt", true, true },
		{ "file.txt", "*.TXT", false, true },
		{ "a.b", "a?b", false, false }, // '?' never matches '.'.
		{ "a.b", "a*b", true, true },
		{ "axb", "a?b", true, true },
		{ "ABC", "a*c", false, true },
		{ "", "*", false, false }, // The empty text matches nothing.
		{ "", "", false, false },
		{ "a", "", false, false },
		{ "abc", "*", true, true },
		{ "abc", "**", true, true },
		{ "abc", "abc*", true, true },
		{ "abc", "ab", false, false },
		{ "ab", "abc", false, false },
		{ "ab", "ab?", false, false },
		{ "mississippi", "*sip*", true, true },
		{ "mississippi", "m*iss*ppi", true, true },
		{ "mississippi", "m*x*", false, false },
		{ "aaa", "a*a*a", true, true },
		{ "aa", "a*a*a", false, false },
	};
	for (const MatchCase &c : cases) {
		SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
		EXPECT_EQ(String(c.text).match(c.pattern), c.match);
		EXPECT_EQ(String(c.text).matchn(c.pattern), c.matchn);
	}
	EXPECT_TRUE(String(U"\u00E9T\u00C9").matchn(String(U"\u00C9*\u00E9")));
	EXPECT_FALSE(String(U"\u00E9T\u00C9").match(String(U"\u00C9*\u00E9")));
}

// Tries every way a '*' can match, one unit more at a time.
bool reference_match(const char32_t *p_pattern, const char32_t *p_text, bool p_case_sensitive) {
	switch (*p_pattern) {
		case 0:
			return *p_text == 0;
		case '*':
			for (const char32_t *rest = p_text;; rest++) {
				if (reference_match(p_pattern + 1, rest, p_case_sensitive)) {
					return true;
				}
				if (*rest == 0) {
					return false;
				}
			}
		case '?':
			return *p_text != 0 && *p_text != '.' && reference_match(p_pattern + 1, p_text + 1, p_case_sensitive);
		default:
			if (*p_text == 0) {
				return false;
			}
			if (p_case_sensitive ? *p_pattern != *p_text : upper_case_of(*p_pattern) != upper_case_of(*p_text)) {
				return false;
			}
			return reference_match(p_pattern + 1, p_text + 1, p_case_sensitive);
	}
}

TEST(StringMatch, AgreesWithExhaustiveReference) {
	std::mt19937 random(11);
	auto text_of = [&](const char32_t *p_alphabet, int p_alphabet_size, int p_max) {
		std::u32string text;
		const int length = 1 + int(random() % uint32_t(p_max));
		for (int i = 0; i < length; i++) {
			text += p_alphabet[random() % uint32_t(p_alphabet_size)];
		}
		return text;
	};
	for (int round = 0; round < 20000; round++) {
		const std::u32string text = text_of(U"abA.", 4, 8);
		const std::u32string pattern = text_of(U"aBb.*?", 6, 7);
		const String s(text.c_str());
		const String p(pattern.c_str());
		SCOPED_TRACE(testing::PrintToString(s) + " ~ " + testing::PrintToString(p));
		EXPECT_EQ(s.match(p), reference_match(pattern.c_str(), text.c_str(), true));
		EXPECT_EQ(s.matchn(p), reference_match(pattern.c_str(), text.c_str(), false));
	}
}

TEST(StringMatch, ManyStarsStayFast) {
	// Trying every split would take exponential time here.
	const String text = String("a").repeat(5000);
	EXPECT_FALSE(text.match(String("*a").repeat(30) + "*b"));
	EXPECT_TRUE((text + "b").matchn(String("*A").repeat(30) + "*b"));
}

TEST(StringSimilarity, SharedBigrams) {
	EXPECT_FLOAT_EQ(String().similarity(String()), 1.0f);
	EXPECT_FLOAT_EQ(String("abc").similarity("abc"), 1.0f);
	EXPECT_FLOAT_EQ(String("a").similarity("b"), 0.0f);
	EXPECT_FLOAT_EQ(String("a").similarity("ab"), 0.0f);
	EXPECT_FLOAT_EQ(String("abc").similarity("abd"), 0.5f);
	EXPECT_FLOAT_EQ(String("abc").similarity("ABC"), 0.0f);
	// Each bigram of the receiver counts once, and the other's bigrams are not used up.
	EXPECT_FLOAT_EQ(String("aaa").similarity("aa"), 4.0f / 3.0f);
	EXPECT_FLOAT_EQ(String("aa").similarity("aaa"), 2.0f / 3.0f);
}

TEST(StringUnicodeAt, CheckedAccess) {
	const String text(U"a\U0001F600c");
	EXPECT_EQ(text.unicode_at(1), U'\U0001F600');
	EXPECT_EQ(text.unicode_at(2), U'c');

	ErrorCapture errors;
	EXPECT_EQ(text.unicode_at(-1), 0u); // Negative indices do not count from the end.
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "unicode_at");
	EXPECT_EQ(errors.last().error, "Index p_idx = -1 is out of bounds (length() = 3).");
	EXPECT_EQ(text.unicode_at(3), 0u);
	EXPECT_EQ(errors.last().error, "Index p_idx = 3 is out of bounds (length() = 3).");
	EXPECT_EQ(String().unicode_at(0), 0u);
	EXPECT_EQ(errors.count(), 3u);
}

} // namespace
