#include "core/string/ustring.h"

#include "string_test_support.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
	const char32_t *text;
	const char32_t *expected;
};

void expect_style(String (String::*p_style)() const, std::initializer_list<WordCase> p_cases) {
	for (const WordCase &c : p_cases) {
		SCOPED_TRACE(testing::PrintToString(String(c.text)));
		EXPECT_EQ((String(c.text).*p_style)(), String(c.expected));
	}
}

TEST(StringWords, SpaceCompoundWords) {
	expect_style(&String::space_compound_words,
			{
					{ U"HelloWorld", U"hello world" },
					{ U"HTTPRequest", U"http request" }, // The acronym's last capital starts the next word.
					{ U"snake_case-name", U"snake case name" },
					{ U"Vector3D", U"vector 3d" }, // A capital after a digit stays joined unless a word follows.
					{ U"node2D", U"node 2d" },
					{ U"2D", U"2d" },
					{ U"loadV2Data", U"load v 2 data" }, // A letter before a digit always splits.
					{ U"2Dcase", U"2 dcase" },
					{ U"3ab", U"3 ab" },
					{ U"a  b", U"a  b" },
					{ U"a\tb", U"a b" },
					{ U"a\u2010b\u2011c", U"a b c" },
					{ U"\u00C9t\u00E9Ok", U"\u00E9t\u00E9 ok" },
					{ U"X", U"x" },
					{ U"", U"" },
			});
	const String plain("plain");
	EXPECT_EQ(plain.space_compound_words(), "plain");
	EXPECT_EQ(plain, "plain");
}

TEST(StringWords, Capitalize) {
	expect_style(&String::capitalize,
			{
					{ U"some_property_name", U"Some Property Name" },
					{ U"camelCaseName", U"Camel Case Name" },
					{ U"  x  ", U"X" },
					{ U"a__b", U"A B" }, // Runs of separators leave no empty words.
					{ U"_private", U"Private" },
					{ U"HTTPRequest2D", U"Http Request 2d" },
					{ U"", U"" },
					{ U"__", U"" },
			});
}

TEST(StringWords, CamelAndPascalCase) {
	expect_style(&String::to_camel_case,
			{
					{ U"some_name", U"someName" },
					{ U"SomeName", U"someName" },
					{ U"__some__name__", U"someName" },
					{ U"HTTPRequest", U"httpRequest" },
					{ U"", U"" },
			});
	expect_style(&String::to_pascal_case,
			{
					{ U"some_name", U"SomeName" },
					{ U"some-name", U"SomeName" },
					{ U"vector3", U"Vector3" },
					{ U"", U"" },
			});
}

TEST(StringWords, SnakeAndKebabCase) {
	expect_style(&String::to_snake_case,
			{
					{ U"SomeName", U"some_name" },
					{ U"HTTPRequest", U"http_request" },
					{ U"-x", U"_x" }, // Not trimmed.
					{ U"a b", U"a_b" },
					{ U"Node2D", U"node_2d" },
					{ U"", U"" },
			});
	expect_style(&String::to_kebab_case,
			{
					{ U"SomeName", U"some-name" },
					{ U"some_name_", U"some-name-" },
					{ U"", U"" },
			});
}

} // namespace
