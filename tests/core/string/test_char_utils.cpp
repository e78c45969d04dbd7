#include "core/string/char_utils.h"
#include "core/string/unicode_case_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(UnicodeCaseTables, HaveTheGeneratedCountsAndRows) {
	EXPECT_EQ(UPPER_CASE_TABLE_SIZE, 1505);
	EXPECT_EQ(LOWER_CASE_TABLE_SIZE, 1488);
	EXPECT_EQ(UPPER_CASE_RANGES_SIZE, 660);
	EXPECT_EQ(LOWER_CASE_RANGES_SIZE, 677);

	auto row = [](auto p_row) { return std::pair<int32_t, int32_t>(p_row.code_point, p_row.mapped); };
	auto range = [](auto p_row) { return std::pair<int32_t, int32_t>(p_row.first, p_row.last); };
	using Row = std::pair<int32_t, int32_t>;
	EXPECT_EQ(row(upper_case_table[0]), Row(0x61, 0x41));
	EXPECT_EQ(row(upper_case_table[UPPER_CASE_TABLE_SIZE - 1]), Row(0x1E943, 0x1E921));
	EXPECT_EQ(row(lower_case_table[0]), Row(0x41, 0x61));
	EXPECT_EQ(row(lower_case_table[LOWER_CASE_TABLE_SIZE - 1]), Row(0x1E921, 0x1E943));
	EXPECT_EQ(range(upper_case_ranges[0]), Row(0x41, 0x5A));
	EXPECT_EQ(range(upper_case_ranges[1]), Row(0xC0, 0xD6));
	EXPECT_EQ(range(upper_case_ranges[2]), Row(0xD8, 0xDE));
	EXPECT_EQ(range(upper_case_ranges[UPPER_CASE_RANGES_SIZE - 1]), Row(0x1F170, 0x1F189));
	const Row lower_firsts[] = { { 0x61, 0x7A }, { 0xAA, 0xAA }, { 0xB5, 0xB5 }, { 0xBA, 0xBA }, { 0xDF, 0xF6 } };
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(range(lower_case_ranges[i]), lower_firsts[i]);
	}
	EXPECT_EQ(range(lower_case_ranges[LOWER_CASE_RANGES_SIZE - 1]), Row(0x1E922, 0x1E943));
}

// Bisection is only right over strictly increasing keys and disjoint ranges.
TEST(UnicodeCaseTables, AreSortedWithoutDuplicates) {
	for (int i = 1; i < UPPER_CASE_TABLE_SIZE; i++) {
		ASSERT_LT(upper_case_table[i - 1].code_point, upper_case_table[i].code_point) << i;
	}
	for (int i = 1; i < LOWER_CASE_TABLE_SIZE; i++) {
		ASSERT_LT(lower_case_table[i - 1].code_point, lower_case_table[i].code_point) << i;
	}
	for (const auto *ranges : { upper_case_ranges, lower_case_ranges }) {
		const int size = ranges == upper_case_ranges ? UPPER_CASE_RANGES_SIZE : LOWER_CASE_RANGES_SIZE;
		for (int i = 0; i < size; i++) {
			ASSERT_LE(ranges[i].first, ranges[i].last) << i;
			if (i > 0) {
				ASSERT_LT(ranges[i - 1].last + 1, ranges[i].first) << i;
			}
		}
	}
}

TEST(CaseMapping, MapsThroughTheSimpleTables) {
	struct Case {
		char32_t c;
		char32_t upper;
		char32_t lower;
	};
	const Case cases[] = {
		{ 'a', 'A', 'a' },
		{ 'Z', 'Z', 'z' },
		{ '1', '1', '1' },
		{ 0xE9, 0xC9, 0xE9 }, // é
		{ 0xC9, 0xC9, 0xE9 }, // É
		{ 0xDF, 0xDF, 0xDF }, // ß has only a multi-character upper case
		{ 0xB5, 0x39C, 0xB5 }, // micro sign
		{ 0x130, 0x130, 0x69 }, // dotted capital I lower-cases to plain i
		{ 0x216B, 0x216B, 0x217B }, // Roman numeral twelve
		{ 0x16EBB, 0x16EA0, 0x16EBB }, // Beria Erfe
		{ 0x16EA0, 0x16EA0, 0x16EBB },
		{ 0xA7CF, 0xA7CE, 0xA7CF },
		{ 0xA7D2, 0xA7D2, 0xA7D3 },
		{ 0xA7D4, 0xA7D4, 0xA7D5 },
		{ 0x1E943, 0x1E921, 0x1E943 }, // last rows of both tables
		{ 0x1E921, 0x1E921, 0x1E943 },
		{ 0x10FFFF, 0x10FFFF, 0x10FFFF },
		{ 0, 0, 0 },
		{ 0x80000000u, 0x80000000u, 0x80000000u }, // negative as a signed key
		{ 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(uint32_t(c.c));
		EXPECT_EQ(upper_case_of(c.c), c.upper);
		EXPECT_EQ(lower_case_of(c.c), c.lower);
	}
}

char32_t mapped_by_table(const CaseMapping *p_table, int p_rows, char32_t p_char) {
	const CaseMapping *end = p_table + p_rows;
	const CaseMapping *row = std::lower_bound(p_table, end, int32_t(p_char),
			[](const CaseMapping &p_row, int32_t p_key) { return p_row.code_point < p_key; });
	return row != end && row->code_point == int32_t(p_char) ? char32_t(row->mapped) : p_char;
}

bool in_table_ranges(const CodePointRange *p_ranges, int p_rows, char32_t p_char) {
	const CodePointRange *end = p_ranges + p_rows;
	const CodePointRange *row = std::lower_bound(p_ranges, end, int32_t(p_char),
			[](const CodePointRange &p_row, int32_t p_key) { return p_row.last < p_key; });
	return row != end && row->first <= int32_t(p_char);
}

// Every code point, shortcuts included, answers what the tables say.
TEST(CaseMapping, AgreesWithTheTablesForEveryCodePoint) {
	for (char32_t c = 0; c <= 0x10FFFF; c++) {
		ASSERT_EQ(upper_case_of(c), mapped_by_table(upper_case_table, UPPER_CASE_TABLE_SIZE, c)) << uint32_t(c);
		ASSERT_EQ(lower_case_of(c), mapped_by_table(lower_case_table, LOWER_CASE_TABLE_SIZE, c)) << uint32_t(c);
		ASSERT_EQ(is_upper_case(c), in_table_ranges(upper_case_ranges, UPPER_CASE_RANGES_SIZE, c)) << uint32_t(c);
		ASSERT_EQ(is_lower_case(c), in_table_ranges(lower_case_ranges, LOWER_CASE_RANGES_SIZE, c)) << uint32_t(c);
	}
}

TEST(CaseClasses, FollowTheUppercaseAndLowercaseProperties) {
	struct Case {
		char32_t c;
		bool upper;
		bool lower;
	};
	const Case cases[] = {
		{ 'A', true, false },
		{ 'Z', true, false },
		{ '[', false, false },
		{ '@', false, false },
		{ 'a', false, true },
		{ '1', false, false },
		{ 0xAA, false, true }, // feminine ordinal indicator
		{ 0xDF, false, true }, // ß
		{ 0xD7, false, false }, // multiplication sign, between two upper-case ranges
		{ 0x216B, true, false }, // Roman numeral twelve: Uppercase without being a letter
		{ 0x217B, false, true },
		{ 0x1F170, true, false }, // first and last of the last upper-case range
		{ 0x1F189, true, false },
		{ 0x1F18A, false, false },
		{ 0x1E943, false, true },
		{ 0x1E944, false, false },
		{ 0x295, false, false }, // lost Lowercase in Unicode 16
		{ 0x80000000u, false, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(uint32_t(c.c));
		EXPECT_EQ(is_upper_case(c.c), c.upper);
		EXPECT_EQ(is_lower_case(c.c), c.lower);
	}
}

TEST(CharClasses, DigitsLettersAndWhiteSpace) {
	int digits = 0;
	int letters = 0;
	int white_space = 0;
	for (char32_t c = 0; c <= 0x10FFFF; c++) {
		digits += is_digit(c);
		letters += is_ascii_letter(c);
		white_space += is_white_space(c);
	}
	EXPECT_EQ(digits, 10);
	EXPECT_EQ(letters, 52);
	EXPECT_EQ(white_space, 26);

	EXPECT_TRUE(is_digit('0'));
	EXPECT_TRUE(is_digit('9'));
	EXPECT_FALSE(is_digit(0x660)); // Arabic-Indic zero
	EXPECT_TRUE(is_ascii_letter('A'));
	EXPECT_TRUE(is_ascii_letter('z'));
	EXPECT_FALSE(is_ascii_letter(0xE9));
	for (char32_t c : { 0x09u, 0x0Du, 0x20u, 0x85u, 0xA0u, 0x1680u, 0x2000u, 0x200Bu, 0x2028u, 0x2029u, 0x202Fu, 0x205Fu,
				 0x3000u }) {
		EXPECT_TRUE(is_white_space(c)) << uint32_t(c);
	}
	for (char32_t c : { 0x08u, 0x0Eu, 0x1Fu, 0x200Cu, 0xFEFFu }) {
		EXPECT_FALSE(is_white_space(c)) << uint32_t(c);
	}
}

} // namespace
