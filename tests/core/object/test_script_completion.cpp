#include "core/object/script_language.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef ScriptLanguage::CodeCompletionOption Option;

std::vector<int64_t> values_of(const TypedArray<int64_t> &p_array) {
	std::vector<int64_t> values;
	for (int i = 0; i < p_array.size(); i++) {
		values.push_back(int64_t(p_array[i]));
	}
	return values;
}

Option option_with(const char *p_display, std::vector<Pair<int, int>> p_matches) {
	Option option(p_display, ScriptLanguage::CODE_COMPLETION_KIND_FUNCTION);
	for (const Pair<int, int> &segment : p_matches) {
		option.matches.push_back(segment);
	}
	return option;
}

TEST(ScriptCompletionTest, TheRankingKeyOfTypedText) {
	struct Case {
		const char *display;
		const char *base;
		std::vector<Pair<int, int>> matches;
		std::vector<int64_t> key;
	};
	const Case cases[] = {
		{ "get_node", "", {}, { 1024 } },
		{ "get_node", "Get", { { 0, 3 } }, { 1, 0, 1, 1024, 0 } },
		{ "get_node", "nd", { { 4, 1 }, { 6, 1 } }, { 2, 1, 0, 1024, 4 } },
		// Segments beyond either text count every pair as differing and read nothing outside.
		{ "ab", "abc", { { 0, 3 } }, { 1, 0, 1, 1024, 0 } },
		{ "ab", "x", { { -2, 3 }, { 50, 2 } }, { 2, 1, 5, 1024, -2 } },
		// Without segments the start test fails and the first start is 0.
		{ "ab", "a", {}, { 0, 1, 0, 1024, 0 } },
	};
	for (const Case &c : cases) {
		Option option = option_with(c.display, c.matches);
		EXPECT_EQ(values_of(option.get_option_characteristics(c.base)), c.key) << c.display << " / " << c.base;
	}
}

TEST(ScriptCompletionTest, TheKeyIsCachedUntilTheMatchesChange) {
	Option option = option_with("get_node", { { 0, 3 } });
	option.location = ScriptLanguage::LOCATION_LOCAL;
	const TypedArray<int64_t> first = option.get_option_characteristics("get");
	const TypedArray<int64_t> again = option.get_option_characteristics("something else");
	EXPECT_TRUE(first.shares_data_with(again));
	EXPECT_EQ(values_of(again), (std::vector<int64_t>{ 1, 0, 0, 0, 0 }));

	option.matches.push_back(Pair<int, int>(4, 1));
	option.matches_dirty = true;
	EXPECT_EQ(values_of(option.get_option_characteristics("getn")), (std::vector<int64_t>{ 2, 0, 0, 0, 0 }));
}

TEST(ScriptCompletionTest, TheCachedKeyWarnsWhileStale) {
	Option option = option_with("get_node", { { 0, 3 } });
	ErrorCapture errors;
	EXPECT_EQ(option.get_option_cached_characteristics().size(), 0);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Characteristics are not up to date.");
	EXPECT_EQ(errors.last().function, "get_option_cached_characteristics");

	option.get_option_characteristics("g");
	errors.clear();
	option.clear_characteristics();
	EXPECT_EQ(option.get_option_cached_characteristics().size(), 0);
	EXPECT_TRUE(errors.empty());
}

} // namespace
