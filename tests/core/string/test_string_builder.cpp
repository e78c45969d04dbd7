#include "core/string/string_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(StringBuilder, JoinsByteAndStringPiecesInAppendOrder) {
	StringBuilder builder;
	builder.append("ab").append(String("cd")).append("e");
	EXPECT_EQ(builder.get_string_length(), 5);
	EXPECT_TRUE(builder.as_string() == "abcde");
	// Joining does not clear: a later piece extends the same text.
	builder.append(String(U"\u00e9\U0001F600"));
	EXPECT_TRUE(builder.as_string() == String(U"abcde\u00e9\U0001F600"));
	EXPECT_EQ(builder.as_string().length(), 7);
}

TEST(StringBuilder, NothingOrOnlyEmptyPiecesGiveTheEmptyString) {
	StringBuilder builder;
	EXPECT_TRUE(builder.as_string().is_empty());
	builder.append("").append(String()).append("");
	EXPECT_EQ(builder.get_string_length(), 0);
	EXPECT_TRUE(builder.as_string().is_empty());
	// Empty pieces between real ones leave nothing behind.
	builder.append("x").append("").append(String()).append("y");
	EXPECT_TRUE(builder.as_string() == "xy");
}

TEST(StringBuilder, BytesAboveAsciiBecomeLatin1CodePoints) {
	StringBuilder builder;
	const char bytes[] = { 'a', char(0xE9), char(0xFF), 0 };
	builder.append(bytes);
	const String joined = builder.as_string();
	ASSERT_EQ(joined.length(), 3);
	EXPECT_EQ(uint32_t(joined[1]), 0xE9u);
	EXPECT_EQ(uint32_t(joined[2]), 0xFFu);
}

} // namespace
