#include "core/string/append_indent.h"

#include "core/string/ustring.h"

#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(AppendIndentTest, AppendsTheTextCountTimes) {
	String target = "x";
	append_indent(target, "\t", 3);
	EXPECT_EQ(target, String("x\t\t\t"));
	append_indent(target, "ab", 2);
	EXPECT_EQ(target, String("x\t\t\tabab"));
	for (const int32_t count : { 0, -3 }) {
		append_indent(target, "\t", count);
		EXPECT_EQ(target, String("x\t\t\tabab"));
	}
	append_indent(target, "", 5);
	EXPECT_EQ(target, String("x\t\t\tabab"));
}

} // namespace
