#include "core/string/ustring.h"

#include "string_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Comparison {
	const char32_t *a;
	const char32_t *b;
	int expected;
};

TEST(StringCaseCompare, CaseSensitiveOrdersByUnsignedUnit) {
	const Comparison cases[] = {
		{ U"a", U"b", -1 },
		{ U"b", U"a", 1 },
		{ U"ab", U"a", 1 },
		{ U"a", U"ab", -1 },
		{ U"", U"", 0 },
		{ U"", U"x", -1 },
		{ U"x", U"", 1 },
		{ U"abc", U"abc", 0 },
		{ U"a", U"B", 1 },
		{ U"\U00010000", U"a", 1 },
	};
	for (const Comparison &c : cases) {
		SCOPED_TRACE(testing::PrintToString(String(c.a)) + " vs " + testing::PrintToString(String(c.b)));
		EXPECT_EQ(String(c.a).casecmp_to(String(c.b)), c.expected);
	}
}

TEST(StringCaseCompare, CaseBlindFoldsThroughUpperCase) {
	const Comparison cases[] = {
		{ U"Hello", U"hELLO", 0 },
		{ U"\u00E9", U"\u00C9", 0 }, // é against É
		{ U"a", U"B", -1 },
		{ U"B", U"a", 1 },
		{ U"abc", U"AB", 1 },
		{ U"", U"A", -1 },
		// ß has no simple upper case, so it keeps its own value: above 'S', below capital ẞ.
		{ U"\u00DF", U"SS", 1 },
		{ U"\u00DF", U"\u1E9E", -1 },
		{ U"\u00DF", U"\u00DF", 0 },
	};
	for (const Comparison &c : cases) {
		SCOPED_TRACE(testing::PrintToString(String(c.a)) + " vs " + testing::PrintToString(String(c.b)));
		EXPECT_EQ(String(c.a).nocasecmp_to(String(c.b)), c.expected);
	}
}

struct NaturalComparison {
	const char32_t *a;
	const char32_t *b;
	int case_sensitive;
	int case_blind;
};

TEST(StringNaturalCompare, NumbersByValueAndLeadingDotsFirst) {
	const NaturalComparison cases[] = {
		{ U"file2", U"file10", -1, -1 },
		{ U"file10", U"file2", 1, 1 },
		{ U"file02", U"file2", 0, 0 },
		{ U"007", U"7", 0, 0 },
		{ U"a1b", U"a01c", -1, -1 },
		{ U"10", U"9", 1, 1 },
		{ U"1", U"a", -1, -1 },
		{ U"a", U"1", 1, 1 },
		{ U"x00y", U"xy", -1, -1 },
		// Digit runs are compared without conversion, so no length overflows.
		{ U"v123456789012345678901234567890", U"v123456789012345678901234567891", -1, -1 },
		{ U"v99999999999999999999", U"v100000000000000000000", -1, -1 },
		{ U".hidden", U"visible", -1, -1 },
		{ U"..a", U".a", -1, -1 },
		{ U".", U"..", -1, -1 },
		{ U"..", U".", 1, 1 },
		{ U".", U".", 1, 1 },
		{ U"", U"", 0, 0 },
		{ U"", U"a", -1, -1 },
		{ U"a", U"", 1, 1 },
		{ U"Item10", U"item9", -1, 1 },
		{ U"ABC", U"abd", -1, -1 },
		{ U"a", U"B", 1, -1 },
	};
	for (const NaturalComparison &c : cases) {
		SCOPED_TRACE(testing::PrintToString(String(c.a)) + " vs " + testing::PrintToString(String(c.b)));
		EXPECT_EQ(String(c.a).naturalcasecmp_to(String(c.b)), c.case_sensitive);
		EXPECT_EQ(String(c.a).naturalnocasecmp_to(String(c.b)), c.case_blind);
	}
}

TEST(StringFileCompare, DotsThenUnderscoresThenNaturalOrder) {
	const NaturalComparison cases[] = {
		{ U"_a", U"b", -1, -1 },
		{ U".a", U"_a", -1, -1 },
		{ U"_a", U".a", 1, 1 },
		{ U"__x", U"_y", -1, -1 },
		{ U"abc", U"_abc", 1, 1 },
		{ U"_abc", U"abc", -1, -1 },
		{ U"__a", U"__b", -1, -1 },
		{ U"_10", U"_9", 1, 1 },
		{ U"_", U"", 1, 1 },
		{ U"", U"_", -1, -1 },
		{ U"_B", U"_a", -1, 1 },
		{ U"file2", U"file10", -1, -1 },
		{ U"file02", U"file2", 0, 0 },
		{ U".", U"..", -1, -1 },
	};
	for (const NaturalComparison &c : cases) {
		SCOPED_TRACE(testing::PrintToString(String(c.a)) + " vs " + testing::PrintToString(String(c.b)));
		EXPECT_EQ(String(c.a).filecasecmp_to(String(c.b)), c.case_sensitive);
		EXPECT_EQ(String(c.a).filenocasecmp_to(String(c.b)), c.case_blind);
	}
}

TEST(StringFileCompare, SortsAFileList) {
	std::vector<String> names = { String("b.txt"), String("a10"), String("_a"), String(".git"), String("A2"),
		String(".."), String("a9") };
	std::sort(names.begin(), names.end(),
			[](const String &p_a, const String &p_b) { return p_a.filenocasecmp_to(p_b) < 0; });
	const std::vector<String> expected = { String(".."), String(".git"), String("_a"), String("A2"), String("a9"),
		String("a10"), String("b.txt") };
	EXPECT_EQ(names, expected);
}

TEST(StringCaseConversion, MapsUnitByUnit) {
	EXPECT_EQ(String(U"stra\u00DFe").to_upper(), String(U"STRA\u00DFE"));
	EXPECT_EQ(String(U"\u00C0\u00C9").to_lower(), String(U"\u00E0\u00E9"));
	EXPECT_EQ(String(U"Hello, World 1!").to_lower(), String("hello, world 1!"));
	EXPECT_EQ(String(U"\U00016EA0\U00016EBB").to_lower(), String(U"\U00016EBB\U00016EBB"));
	// No simple upper case for the ligature, so the length stays.
	EXPECT_EQ(String(U"\uFB00").to_upper(), String(U"\uFB00"));
	EXPECT_TRUE(String().to_lower().is_empty());
	EXPECT_TRUE(String("").to_upper().is_empty());

	const String original("MiXeD");
	const String lowered = original.to_lower();
	EXPECT_EQ(original, String("MiXeD"));
	EXPECT_EQ(lowered, String("mixed"));
}

TEST(StringCaseConversion, HasNoUpperCase) {
	EXPECT_TRUE(String("abc1").has_no_upper_case());
	EXPECT_TRUE(String().has_no_upper_case());
	EXPECT_TRUE(String(U"\u00DF").has_no_upper_case());
	EXPECT_FALSE(String("aBc").has_no_upper_case());
	EXPECT_FALSE(String(U"x\u216B").has_no_upper_case()); // Roman numeral twelve has the Uppercase property
}

} // namespace
