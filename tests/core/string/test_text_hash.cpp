#include "core/string/text_hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename Hash, typename Unit>
Hash plain_recurrence(const std::vector<Unit> &p_units) {
	Hash hash = 5381;
	for (Unit unit : p_units) {
		hash = hash * 33 + Hash(std::make_unsigned_t<Unit>(unit));
	}
	return hash;
}

static_assert(text_hash("") == 5381);
static_assert(text_hash("a") == 177670);
static_assert(text_hash(U"ab") == 5863208);

TEST(TextHash, KnownValuesInEveryForm) {
	struct Case {
		const char *bytes;
		const char16_t *utf16;
		const char32_t *utf32;
		int length;
		uint32_t expected;
	};
	const Case cases[] = {
		{ "", u"", U"", 0, 5381u },
		{ "a", u"a", U"a", 1, 177670u },
		{ "ab", u"ab", U"ab", 2, 5863208u },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.bytes);
		EXPECT_EQ(text_hash(c.bytes), c.expected);
		EXPECT_EQ(text_hash(c.utf16), c.expected);
		EXPECT_EQ(text_hash(c.utf32), c.expected);
		EXPECT_EQ(text_hash(c.bytes, c.length), c.expected);
		EXPECT_EQ(text_hash(c.utf16, c.length), c.expected);
		EXPECT_EQ(text_hash(c.utf32, c.length), c.expected);
		EXPECT_EQ(text_hash_64(c.bytes), uint64_t(c.expected));
		EXPECT_EQ(text_hash_64(c.utf32, c.length), uint64_t(c.expected));
	}
}

TEST(TextHash, SameCodePointsHashAlikeAcrossUnitWidths) {
	// Latin-1 bytes above 127 must be read as unsigned, or 'é' would hash differently as a byte.
	const char latin1[] = "h\xE9llo \xFF";
	const char16_t utf16[] = u"h\u00E9llo \u00FF";
	const char32_t utf32[] = U"h\u00E9llo \u00FF";
	const uint32_t expected = text_hash(latin1);
	EXPECT_EQ(text_hash(utf16), expected);
	EXPECT_EQ(text_hash(utf32), expected);
	EXPECT_EQ(text_hash(latin1, 7), expected);
	EXPECT_EQ(text_hash(utf16, 7), expected);
	EXPECT_EQ(text_hash(utf32, 7), expected);
	EXPECT_EQ(text_hash_64(latin1), text_hash_64(utf16));
	EXPECT_EQ(text_hash_64(utf16, 7), text_hash_64(utf32));
	EXPECT_EQ(text_hash("\xE9"), 5381u * 33 + 0xE9);
	EXPECT_EQ(text_hash(u"\xFFFF"), 5381u * 33 + 0xFFFF);
}

TEST(TextHash, CountedFormsEqualTheRecurrenceForEveryRemainder) {
	std::vector<char32_t> units;
	for (int count = 0; count <= 9; count++) {
		SCOPED_TRACE(count);
		EXPECT_EQ(text_hash(units.data(), count), (plain_recurrence<uint32_t>(units)));
		EXPECT_EQ(text_hash_64(units.data(), count), (plain_recurrence<uint64_t>(units)));
		units.push_back(char32_t(0x10000 + count * 7919));
	}
}

TEST(TextHash, CountedFormsHashZeroUnitsAndIgnoreNonPositiveCounts) {
	const char with_zero[] = { 'a', 0, 'b' };
	EXPECT_EQ(text_hash(with_zero, 3), (plain_recurrence<uint32_t>(std::vector<char>{ 'a', 0, 'b' })));
	EXPECT_EQ(text_hash(with_zero), 177670u);
	EXPECT_EQ(text_hash("abc", 0), 5381u);
	EXPECT_EQ(text_hash("abc", -1), 5381u);
	EXPECT_EQ(text_hash(static_cast<const char *>(nullptr)), 5381u);
	EXPECT_EQ(text_hash(static_cast<const char32_t *>(nullptr), 4), 5381u);
}

TEST(TextHash, LongTextWrapsModuloTheHashWidth) {
	std::vector<char32_t> units;
	std::vector<char> bytes;
	for (int i = 0; i < 1000; i++) {
		units.push_back(char32_t('a' + i % 26));
		bytes.push_back(char('a' + i % 26));
	}
	const uint32_t expected_32 = plain_recurrence<uint32_t>(units);
	const uint64_t expected_64 = plain_recurrence<uint64_t>(units);
	// Without wrapping the two widths would agree.
	EXPECT_NE(uint64_t(expected_32), expected_64);

	EXPECT_EQ(text_hash(units.data(), 1000), expected_32);
	EXPECT_EQ(text_hash(bytes.data(), 1000), expected_32);
	EXPECT_EQ(text_hash_64(units.data(), 1000), expected_64);
	units.push_back(0);
	bytes.push_back(0);
	EXPECT_EQ(text_hash(units.data()), expected_32);
	EXPECT_EQ(text_hash(bytes.data()), expected_32);
	EXPECT_EQ(text_hash_64(units.data()), expected_64);
}

} // namespace
