#include "core/templates/span.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Span, ViewsElementsWithoutOwningThem) {
	const char32_t text[] = { U'a', U'\u00e9', U'c' }; // Need not end in a zero.
	const Span<char32_t> span(text, 3);
	EXPECT_EQ(span.size(), 3u);
	EXPECT_FALSE(span.is_empty());
	EXPECT_EQ(span.ptr(), text);
	EXPECT_EQ(span[1], U'\u00e9');
	char32_t sum = 0;
	for (char32_t c : span) {
		sum += c;
	}
	EXPECT_EQ(sum, U'a' + U'\u00e9' + U'c');

	const Span<char32_t> empty;
	EXPECT_TRUE(empty.is_empty());
	EXPECT_EQ(empty.begin(), empty.end());
}

TEST(SpanDeathTest, IndexAtOrPastTheLengthIsFatal) {
	const int32_t values[] = { 1, 2 };
	const Span<int32_t> span(values, 2);
	EXPECT_DEATH((void)span[2], "FATAL: Condition \"p_idx >= _len\" is true\\.");
	EXPECT_DEATH((void)span[uint64_t(-1)], "FATAL: Condition \"p_idx >= _len\" is true\\.");
}
