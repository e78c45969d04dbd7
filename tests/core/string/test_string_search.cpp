#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include "string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> as_std(const Vector<T> &p_vector) {
	std::vector<T> items;
	for (int64_t i = 0; i < p_vector.size(); i++) {
		items.push_back(p_vector[i]);
	}
	return items;
}

std::vector<String> strings(std::initializer_list<const char32_t *> p_items) {
	std::vector<String> items;
	for (const char32_t *item : p_items) {
		items.push_back(String(item));
	}
	return items;
}

Vector<String> keys_of(std::initializer_list<const char *> p_keys) {
	Vector<String> keys;
	for (const char *key : p_keys) {
		keys.push_back(String(key));
	}
	return keys;
}

struct FindCase {
	const char *text;
	const char *needle;
	int64_t from;
	int64_t expected;
};

TEST(StringSearchFind, ForwardStartRule) {
	const FindCase cases[] = {
		{ "hello", "lo", 0, 3 },
		{ "hello", "lo", 4, -1 }, // Past the last start that fits.
		{ "hello", "lo", 3, 3 },
		{ "hello", "", 0, -1 },
		{ "hello", "lo", -2, 3 }, // -2 starts at 2.
		{ "hello", "lo", -1, 3 }, // -1 is the last possible start.
		{ "hello", "he", -4, 0 },
		{ "hello", "he", -5, -1 },
		{ "hello", "hello!", 0, -1 },
		{ "", "a", 0, -1 },
		{ "abcabc", "c", 3, 5 },
		{ "aaab", "aab", 0, 1 },
		{ "hello", "l", INT64_MIN, -1 },
	};
	for (const FindCase &c : cases) {
		SCOPED_TRACE(std::string(c.text) + " / " + c.needle + " from " + std::to_string(c.from));
		EXPECT_EQ(String(c.text).find(String(c.needle), c.from), c.expected);
		EXPECT_EQ(String(c.text).find(c.needle, c.from), c.expected);
	}
}

TEST(StringSearchFind, BackwardStartRule) {
	const FindCase cases[] = {
		{ "hello", "l", -1, 3 },
		{ "hello", "l", 2, 2 },
		{ "hello", "l", 1, -1 },
		{ "hello", "lo", -1, 3 },
		{ "hello", "he", -1, 0 },
		{ "hello", "l", 5, -1 }, // Outside the text.
		{ "hello", "", -1, -1 },
		{ "abab", "ab", -2, 0 },
	};
	for (const FindCase &c : cases) {
		SCOPED_TRACE(std::string(c.text) + " / " + c.needle + " from " + std::to_string(c.from));
		EXPECT_EQ(String(c.text).rfind(String(c.needle), c.from), c.expected);
		EXPECT_EQ(String(c.text).rfind(c.needle, c.from), c.expected);
	}
}

TEST(StringSearchFind, CaseInsensitiveFormsFoldBothSides) {
	EXPECT_EQ(String("hello").findn("LO"), 3);
	EXPECT_EQ(String("HeLLo").findn(String("ll")), 2);
	EXPECT_EQ(String("hello").find("LO"), -1);
	EXPECT_EQ(String("LoLo").rfindn("lo"), 2);
	EXPECT_EQ(String(U"\u00C9T\u00C9").findn(String(U"\u00E9")), 0);
	EXPECT_EQ(String(U"\u00C9T\u00C9").rfindn(String(U"\u00E9")), 2);
	EXPECT_TRUE(String("Hello").containsn("ELL"));
	EXPECT_FALSE(String("Hello").contains("ELL"));
}

TEST(StringSearchFind, ByteNeedlesAreLatin1) {
	EXPECT_EQ(String(U"caf\u00E9").find("\xE9"), 3);
	EXPECT_EQ(String(U"caf\u00E9!").rfind("\xE9!"), 3);
	EXPECT_EQ(String("abc").find(static_cast<const char *>(nullptr)), -1);
}

TEST(StringSearchFind, SingleCharacters) {
	const String hello("hello");
	EXPECT_EQ(hello.find_character('o', -1), 4);
	EXPECT_EQ(hello.find_character('l'), 2);
	EXPECT_EQ(hello.find_character('l', 3), 3);
	EXPECT_EQ(hello.find_character('h', -6), -1);
	EXPECT_EQ(hello.find_character('h', 9), -1);
	EXPECT_EQ(hello.find_char('e'), 1);
	EXPECT_EQ(hello.rfind_character('l'), 3);
	EXPECT_EQ(hello.rfind_character('l', 2), 2);
	EXPECT_EQ(hello.rfind_character('o', 5), -1);
	EXPECT_EQ(hello.rfind_character('h', -6), -1);
	EXPECT_EQ(String().find_character('a'), -1);
	EXPECT_EQ(String().rfind_character('a'), -1);
}

// Every search form against std::u32string over short texts of a tiny alphabet, so that repeats and
// overlaps come up often.
TEST(StringSearchFind, AgreesWithStandardStringSearch) {
	std::mt19937 random(7);
	auto text_of = [&](int p_max) {
		std::u32string text;
		const int length = int(random() % uint32_t(p_max + 1));
		for (int i = 0; i < length; i++) {
			text += U"ab"[random() % 2];
		}
		return text;
	};
	for (int round = 0; round < 2000; round++) {
		const std::u32string text = text_of(8);
		const std::u32string needle = text_of(3);
		const String s(text.c_str(), int64_t(text.size()));
		const String n(needle.c_str(), int64_t(needle.size()));
		const int64_t from = int64_t(random() % 10);
		SCOPED_TRACE(testing::PrintToString(s) + " / " + testing::PrintToString(n) + " from " + std::to_string(from));

		int64_t expected_find = -1;
		int64_t expected_rfind = -1;
		if (!needle.empty() && from <= int64_t(text.size()) - int64_t(needle.size())) {
			const size_t found = text.find(needle, size_t(from));
			expected_find = found == std::u32string::npos ? -1 : int64_t(found);
			const size_t rfound = text.rfind(needle, size_t(from));
			expected_rfind = rfound == std::u32string::npos ? -1 : int64_t(rfound);
		}
		EXPECT_EQ(s.find(n, from), expected_find);
		EXPECT_EQ(s.rfind(n, from), expected_rfind);

		int64_t expected_count = 0;
		if (!needle.empty()) {
			for (size_t at = text.find(needle); at != std::u32string::npos; at = text.find(needle, at + needle.size())) {
				expected_count++;
			}
		}
		EXPECT_EQ(s.count(n), expected_count);
	}
}

struct CountCase {
	const char *text;
	const char *what;
	int64_t from;
	int64_t to;
	int64_t expected;
};

TEST(StringSearchCount, NonOverlappingWithinRange) {
	const CountCase cases[] = {
		{ "aaaa", "aa", 0, 0, 2 }, // Occurrences do not overlap.
		{ "aaaa", "aa", 1, 3, 1 },
		{ "aaaa", "a", 2, 0, 2 }, // to 0 means the end.
		{ "aaaa", "a", 2, 2, 0 },
		{ "aaaa", "a", 3, 1, 0 },
		{ "aaaa", "a", -1, 0, 0 },
		{ "aaaa", "a", 0, -1, 0 },
		{ "aaaa", "a", 0, 99, 4 },
		{ "aaaa", "a", 9, 0, 0 },
		{ "aaaa", "", 0, 0, 0 },
		{ "a", "aa", 0, 0, 0 },
		{ "abcabc", "bc", 0, 5, 1 }, // The second one ends past `to`.
	};
	for (const CountCase &c : cases) {
		SCOPED_TRACE(std::string(c.text) + " / " + c.what + " " + std::to_string(c.from) + ".." + std::to_string(c.to));
		EXPECT_EQ(String(c.text).count(String(c.what), c.from, c.to), c.expected);
		EXPECT_EQ(String(c.text).count(c.what, c.from, c.to), c.expected);
	}
	EXPECT_EQ(String("aAa").countn("A"), 3);
	EXPECT_EQ(String("aAa").countn(String("a"), 1), 2);
	EXPECT_EQ(String("aAa").count("A"), 1);
}

TEST(StringSearchFindAnyOf, FirstPositionThenFirstKeyInOrder) {
	const String text("say hello, world");
	int64_t key = -1;
	EXPECT_EQ(text.find_any_of(keys_of({ "world", "hell", "hello" }), 0, &key), 4);
	EXPECT_EQ(key, 1); // Both "hell" and "hello" match there; the earlier key wins.
	EXPECT_EQ(text.find_any_of(keys_of({ "o" }), 9, &key), 12);
	EXPECT_EQ(key, 0);
	EXPECT_EQ(text.find_any_of(keys_of({ "world!" }), 0), -1); // Would run past the end.
	EXPECT_EQ(text.find_any_of(keys_of({ "say" }), -1), -1);
	EXPECT_EQ(text.find_any_of(Vector<String>(), 0), -1);
	EXPECT_EQ(String().find_any_of(keys_of({ "" }), 0), -1);
	EXPECT_EQ(text.find_any_of(keys_of({ "x", "" }), 3, &key), 3); // An empty key matches at once.
	EXPECT_EQ(key, 1);
}

TEST(StringSearchAffixes, PrefixSuffixAndQuotes) {
	const String hello("hello");
	EXPECT_TRUE(hello.begins_with(""));
	EXPECT_TRUE(hello.begins_with(String()));
	EXPECT_TRUE(hello.begins_with("he"));
	EXPECT_FALSE(hello.begins_with("hello!"));
	EXPECT_FALSE(hello.begins_with(static_cast<const char *>(nullptr)));
	EXPECT_TRUE(hello.ends_with("lo"));
	EXPECT_TRUE(hello.ends_with(String("hello")));
	EXPECT_TRUE(hello.ends_with(""));
	EXPECT_FALSE(hello.ends_with("xhello"));
	EXPECT_FALSE(hello.ends_with(static_cast<const char *>(nullptr)));
	EXPECT_TRUE(String().begins_with(""));
	EXPECT_TRUE(String(U"\u00E9t\u00E9").ends_with("\xE9"));

	EXPECT_TRUE(String("\"x\"").is_wrapped_in("\""));
	EXPECT_TRUE(String("\"").is_wrapped_in("\"")); // The one unit both begins and ends it.
	EXPECT_TRUE(String("\"x\"").has_quotes());
	EXPECT_TRUE(String("'x'").has_quotes());
	EXPECT_FALSE(String("\"x'").has_quotes());
	EXPECT_FALSE(String("x").has_quotes());
}

TEST(StringSearchAffixes, Subsequences) {
	EXPECT_TRUE(String("ace").is_subsequence_of("abcde"));
	EXPECT_FALSE(String("aec").is_subsequence_of("abcde"));
	EXPECT_TRUE(String().is_subsequence_of("abc"));
	EXPECT_TRUE(String().is_subsequence_of(String()));
	EXPECT_FALSE(String("abcd").is_subsequence_of("abc"));
	EXPECT_FALSE(String("ACE").is_subsequence_of("abcde"));
	EXPECT_TRUE(String("ACE").is_subsequence_ofn("abcde"));
	EXPECT_FALSE(String("aa").is_subsequence_of("ab"));
}

TEST(StringSearchSlices, FieldsBetweenSplitters) {
	const String text("a,b,,c");
	EXPECT_EQ(text.get_slice_count(","), 4);
	EXPECT_EQ(text.get_slice_count(String(",")), 4);
	EXPECT_EQ(text.get_slice_count(""), 0);
	EXPECT_EQ(String().get_slice_count(","), 0);
	EXPECT_EQ(String("abc").get_slice_count(","), 1);

	EXPECT_EQ(text.get_slice(",", 0), "a");
	EXPECT_EQ(text.get_slice(",", 2), "");
	EXPECT_EQ(text.get_slice(",", 3), "c");
	EXPECT_EQ(text.get_slice(",", 4), "");
	EXPECT_EQ(text.get_slice(",", -1), "");
	EXPECT_EQ(String("a::b::c").get_slice(String("::"), 1), "b");
	// Without any splitter the whole text is every field.
	const String abc("abc");
	EXPECT_EQ(abc.get_slice(",", 7), "abc");
	EXPECT_EQ(abc.get_slice(",", 0).ptr(), abc.ptr());
	EXPECT_EQ(abc.get_slice("", 0), "");

	EXPECT_EQ(String("a,b").get_slicec(',', 1), "b");
	EXPECT_EQ(text.get_slicec(',', 2), "");
	EXPECT_EQ(text.get_slicec(',', 3), "c");
	EXPECT_EQ(text.get_slicec(',', 4), ""); // Fewer fields than asked for.
	EXPECT_EQ(abc.get_slicec(',', 0), "abc");
	EXPECT_EQ(abc.get_slicec(',', 1), "");
	EXPECT_EQ(abc.get_slicec(',', -1), "");
}

struct SplitCase {
	const char32_t *text;
	const char32_t *splitter;
	bool allow_empty;
	int64_t maxsplit;
	std::vector<String> expected;
};

TEST(StringSearchSplit, FromTheLeft) {
	const SplitCase cases[] = {
		{ U"a,b,,c", U",", true, 0, strings({ U"a", U"b", U"", U"c" }) },
		{ U"a,b,,c", U",", false, 0, strings({ U"a", U"b", U"c" }) },
		{ U"a,b,,c", U",", true, 1, strings({ U"a", U"b,,c" }) },
		{ U"a,b,,c", U",", true, 2, strings({ U"a", U"b", U",c" }) },
		// The empty field is skipped before the limit is tested, and does not count toward it.
		{ U"a,,b", U",", false, 1, strings({ U"a", U"b" }) },
		{ U",a,", U",", true, 0, strings({ U"", U"a", U"" }) },
		{ U",a,", U",", false, 0, strings({ U"a" }) },
		{ U"", U",", true, 0, strings({ U"" }) },
		{ U"", U",", false, 0, strings({}) },
		{ U"abc", U"", true, 0, strings({ U"a", U"b", U"c" }) },
		{ U"abc", U"", true, 2, strings({ U"a", U"b", U"c" }) },
		{ U"abc", U"", true, 1, strings({ U"a", U"bc" }) },
		{ U"a--b--", U"--", true, 0, strings({ U"a", U"b", U"" }) },
		{ U"abc", U",", false, 0, strings({ U"abc" }) },
	};
	for (const SplitCase &c : cases) {
		const String text(c.text);
		SCOPED_TRACE(testing::PrintToString(text) + " at " + testing::PrintToString(String(c.splitter)) +
				(c.allow_empty ? " allowing empty" : "") + " maxsplit " + std::to_string(c.maxsplit));
		EXPECT_EQ(as_std(text.split(String(c.splitter), c.allow_empty, c.maxsplit)), c.expected);
		const std::string narrow = bytes_of(String(c.splitter).to_ascii_bytes());
		EXPECT_EQ(as_std(text.split(narrow.c_str(), c.allow_empty, c.maxsplit)), c.expected);
	}
	EXPECT_EQ(as_std(String("a b").split()), strings({ U"a", U" ", U"b" }));
}

TEST(StringSearchSplit, FromTheRight) {
	const SplitCase cases[] = {
		{ U"a,b,c", U",", true, 1, strings({ U"a,b", U"c" }) },
		{ U"a,b,c", U",", true, 0, strings({ U"a", U"b", U"c" }) },
		{ U"a,b,,c", U",", false, 0, strings({ U"a", U"b", U"c" }) },
		{ U",a", U",", false, 0, strings({ U"a" }) },
		{ U",a", U",", true, 0, strings({ U"", U"a" }) },
		{ U"a,", U",", true, 0, strings({ U"a", U"" }) },
		{ U"a,,", U",", false, 1, strings({ U"a" }) },
		{ U"abc", U",", true, 0, strings({ U"abc" }) },
		{ U"", U",", true, 0, strings({ U"" }) },
		{ U"", U",", false, 0, strings({}) },
		{ U"abc", U"", true, 0, strings({ U"a", U"b", U"c" }) },
		{ U"abc", U"", true, 1, strings({ U"ab", U"c" }) },
		// Unlike split, the empty text at the empty splitter keeps its one field.
		{ U"", U"", false, 0, strings({ U"" }) },
		{ U"a--b--c", U"--", true, 1, strings({ U"a--b", U"c" }) },
		{ U"aaa", U"aa", true, 0, strings({ U"a", U"" }) }, // Matches are taken from the right.
	};
	for (const SplitCase &c : cases) {
		const String text(c.text);
		SCOPED_TRACE(testing::PrintToString(text) + " at " + testing::PrintToString(String(c.splitter)) +
				(c.allow_empty ? " allowing empty" : "") + " maxsplit " + std::to_string(c.maxsplit));
		EXPECT_EQ(as_std(text.rsplit(String(c.splitter), c.allow_empty, c.maxsplit)), c.expected);
		const std::string narrow = bytes_of(String(c.splitter).to_ascii_bytes());
		EXPECT_EQ(as_std(text.rsplit(narrow.c_str(), c.allow_empty, c.maxsplit)), c.expected);
	}
}

TEST(StringSearchSplit, Whitespace) {
	EXPECT_EQ(as_std(String("  a \t b  ").split_whitespace()), strings({ U"a", U"b" }));
	EXPECT_EQ(as_std(String("a b c").split_whitespace(1)), strings({ U"a", U"b c" }));
	EXPECT_EQ(as_std(String("a b  c  ").split_whitespace(1)), strings({ U"a", U"b  c  " }));
	EXPECT_EQ(as_std(String("a\x01" "b").split_whitespace()), strings({ U"a", U"b" }));
	EXPECT_EQ(as_std(String(U"a\u00A0b").split_whitespace()), strings({ U"a\u00A0b" })); // Only units up to 0x20.
	EXPECT_EQ(as_std(String(" \n ").split_whitespace()), strings({}));
	EXPECT_EQ(as_std(String().split_whitespace()), strings({}));
}

TEST(StringSearchSplit, Numbers) {
	EXPECT_EQ(as_std(String("1.5,,2").split_floats(",")), (std::vector<double>{ 1.5, 0.0, 2.0 }));
	EXPECT_EQ(as_std(String("1.5,,2").split_floats(",", false)), (std::vector<double>{ 1.5, 2.0 }));
	// Each number sees only its own field: "2e" must not read on into "3".
	EXPECT_EQ(as_std(String("1e2,2e,3").split_floats(",")), (std::vector<double>{ 100.0, 2.0, 3.0 }));
	EXPECT_EQ(as_std(String("-1 -2.5").split_floats(" ")), (std::vector<double>{ -1.0, -2.5 }));
	EXPECT_EQ(as_std(String().split_floats(",")), (std::vector<double>{}));
	// An empty splitter never occurs, so the whole text is one number.
	EXPECT_EQ(as_std(String("1,2").split_floats("")), (std::vector<double>{ 1.0 }));

	EXPECT_EQ(as_std(String("1,-2,,x7").split_integers(",")), (std::vector<int32_t>{ 1, -2, 0, 7 }));
	EXPECT_EQ(as_std(String("1,-2,,x7").split_integers(",", false)), (std::vector<int32_t>{ 1, -2, 7 }));
	EXPECT_EQ(as_std(String("12 34").split_integers(" ")), (std::vector<int32_t>{ 12, 34 }));
	// The low 32 bits of the wider value.
	EXPECT_EQ(as_std(String("4294967297,2147483648").split_integers(",")), (std::vector<int32_t>{ 1, INT32_MIN }));

	ErrorCapture errors;
	EXPECT_EQ(as_std(String("99999999999999999999").split_integers(",")), (std::vector<int32_t>{ -1 }));
	EXPECT_EQ(errors.count(), 1u);
}

TEST(StringSearchSplit, NumbersAtAnyOfSeveralSplitters) {
	const Vector<String> splitters = keys_of({ ",", ";;" });
	EXPECT_EQ(as_std(String("1,2;;3,,4").split_floats_multi(splitters)), (std::vector<float>{ 1, 2, 3, 0, 4 }));
	EXPECT_EQ(as_std(String("1,2;;3,,4").split_floats_multi(splitters, false)), (std::vector<float>{ 1, 2, 3, 4 }));
	EXPECT_EQ(as_std(String("0.1").split_floats_multi(splitters)), (std::vector<float>{ 0.1f }));
	EXPECT_EQ(as_std(String("1;;-2").split_integers_multi(splitters)), (std::vector<int32_t>{ 1, -2 }));
	EXPECT_EQ(as_std(String("1;2").split_integers_multi(Vector<String>())), (std::vector<int32_t>{ 1 }));
	// An empty splitter would match everywhere without ever moving on; it is left out.
	EXPECT_EQ(as_std(String("5,6").split_integers_multi(keys_of({ "", "," }))), (std::vector<int32_t>{ 5, 6 }));
	EXPECT_EQ(as_std(String("5,6").split_floats_multi(keys_of({ "" }))), (std::vector<float>{ 5 }));
}

TEST(StringSearchJoin, JoinBigramsAndStrip) {
	EXPECT_EQ(String(", ").join(keys_of({ "a", "b", "c" })), "a, b, c");
	EXPECT_EQ(String(", ").join(Vector<String>()), "");
	EXPECT_EQ(String("").join(keys_of({ "a", "", "c" })), "ac");
	EXPECT_EQ(String("-").join(keys_of({ "", "" })), "-");
	const Vector<String> one = keys_of({ "only" });
	EXPECT_EQ(String(", ").join(one).ptr(), one[0].ptr());

	EXPECT_EQ(as_std(String("abc").bigrams()), strings({ U"ab", U"bc" }));
	EXPECT_EQ(as_std(String("a").bigrams()), strings({}));

	EXPECT_EQ(String(" \t x \n").strip_edges(), "x");
	EXPECT_EQ(String(" \t x \n").strip_edges(true, false), "x \n");
	EXPECT_EQ(String(" \t x \n").strip_edges(false, true), " \t x");
	EXPECT_EQ(String(" \x01 ").strip_edges(), "");
	EXPECT_EQ(String(U"\u00A0x").strip_edges(), String(U"\u00A0x"));
	const String clean("x y");
	EXPECT_EQ(clean.strip_edges().ptr(), clean.ptr());
}

TEST(StringSearchJoin, NumberedLines) {
	EXPECT_EQ(String("a\nb").numbered_lines(), "   1 | a\n   2 | b");
	EXPECT_EQ(String("").numbered_lines(), "   1 | ");
	EXPECT_EQ(String("x\n").numbered_lines(), "   1 | x\n   2 | ");
	const String many = String("\n").repeat(10000);
	EXPECT_TRUE(many.numbered_lines().ends_with("\n10001 | "));
}

struct UrlCase {
	const char32_t *url;
	Error error;
	const char32_t *scheme;
	const char32_t *host;
	int port;
	const char32_t *path;
	const char32_t *fragment;
};

TEST(StringSearchUrl, SplitsIntoParts) {
	const UrlCase cases[] = {
		{ U"RES://u@Srv:8080/p?q#frag", OK, U"res://", U"srv", 8080, U"/p?q", U"frag" }, // User information.
		{ U"res://[::1]:80/", OK, U"res://", U"::1", 80, U"/", U"" },
		{ U"res://[::1]/x", OK, U"res://", U"::1", 0, U"/x", U"" },
		{ U"res://a:b:c/", ERR_INVALID_PARAMETER, U"res://", U"", 0, U"/", U"" }, // Two colons.
		{ U"res://h:0/", ERR_INVALID_PARAMETER, U"res://", U"h", 0, U"/", U"" },
		{ U"res://h:65536", ERR_INVALID_PARAMETER, U"res://", U"h", 65536, U"", U"" }, // Kept in the output.
		{ U"res://h:-5", ERR_INVALID_PARAMETER, U"res://", U"h", -5, U"", U"" },
		{ U"res://h:65535", OK, U"res://", U"h", 65535, U"", U"" },
		{ U"res://h:8x", ERR_INVALID_PARAMETER, U"res://", U"h", 0, U"", U"" },
		{ U"res://h:", ERR_INVALID_PARAMETER, U"res://", U"h", 0, U"", U"" },
		{ U"res://h:99999999999999999999999", ERR_INVALID_PARAMETER, U"res://", U"h", INT32_MAX, U"", U"" },
		{ U"h", OK, U"", U"h", 0, U"", U"" },
		{ U"res://:80", ERR_INVALID_PARAMETER, U"res://", U"", 0, U"", U"" }, // Empty host.
		{ U"res://", ERR_INVALID_PARAMETER, U"res://", U"", 0, U"", U"" },
		{ U"res://[::1", ERR_INVALID_PARAMETER, U"res://", U"", 0, U"", U"" },
		{ U"a b://h", ERR_INVALID_PARAMETER, U"", U"a b", 0, U"//h", U"" }, // Not a scheme: "a b:" is a host with an empty port.
		{ U"://h", OK, U"://", U"h", 0, U"", U"" },
		{ U"wss://x.org#a/b", OK, U"wss://", U"x.org", 0, U"", U"a/b" },
		{ U"h/a@b", OK, U"", U"h", 0, U"/a@b", U"" },
		{ U"https://user:pw@H.com", OK, U"https://", U"h.com", 0, U"", U"" },
	};
	for (const UrlCase &c : cases) {
		SCOPED_TRACE(testing::PrintToString(String(c.url)));
		String scheme("old");
		String host("old");
		int port = 77;
		String path("old");
		String fragment("old");
		EXPECT_EQ(String(c.url).split_url(scheme, host, port, path, fragment), c.error);
		EXPECT_EQ(scheme, String(c.scheme));
		EXPECT_EQ(host, String(c.host));
		EXPECT_EQ(port, c.port);
		EXPECT_EQ(path, String(c.path));
		EXPECT_EQ(fragment, String(c.fragment));
	}
}

TEST(StringSearchUrl, ReportsNothing) {
	ErrorCapture errors;
	String scheme, host, path, fragment;
	int port = 0;
	EXPECT_EQ(String("x://h:123456789012345678901234567890").split_url(scheme, host, port, path, fragment), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.empty());
}

} // namespace
