#include "core/templates/sort_array.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The element at p_nth is the one a full sort puts there, nothing before it is greater and nothing
// after it smaller.
void expect_selected(const std::vector<int32_t> &p_input, int64_t p_nth) {
	std::vector<int32_t> values = p_input;
	SortArray<int32_t> selector;
	selector.nth_element(0, int64_t(values.size()), p_nth, values.data());

	std::vector<int32_t> sorted = p_input;
	std::sort(sorted.begin(), sorted.end());
	ASSERT_EQ(values[size_t(p_nth)], sorted[size_t(p_nth)]);
	for (int64_t i = 0; i < p_nth; i++) {
		ASSERT_LE(values[size_t(i)], values[size_t(p_nth)]);
	}
	for (size_t i = size_t(p_nth) + 1; i < values.size(); i++) {
		ASSERT_GE(values[i], values[size_t(p_nth)]);
	}
	std::sort(values.begin(), values.end());
	ASSERT_EQ(values, sorted); // Only a permutation.
}

} // namespace

TEST(SortArraySelect, PutsTheNthElementInPlace) {
	std::mt19937 rng(8);
	for (size_t count : { size_t(1), size_t(2), size_t(3), size_t(4), size_t(17), size_t(100), size_t(1000) }) {
		for (int32_t range : { 3, 1000000 }) {
			std::uniform_int_distribution<int32_t> dist(0, range - 1);
			std::vector<int32_t> values(count);
			for (int32_t &v : values) {
				v = dist(rng);
			}
			for (int64_t nth : { int64_t(0), int64_t(count / 2), int64_t(count - 1) }) {
				SCOPED_TRACE(testing::Message() << count << " values below " << range << ", place " << nth);
				expect_selected(values, nth);
			}
		}
	}
}

TEST(SortArraySelect, OrderedAndOrganPipeInputs) {
	std::vector<int32_t> ascending(513);
	std::vector<int32_t> descending(513);
	std::vector<int32_t> organ_pipe(513);
	for (int32_t i = 0; i < 513; i++) {
		ascending[size_t(i)] = i;
		descending[size_t(i)] = 513 - i;
		organ_pipe[size_t(i)] = i < 256 ? i : 512 - i;
	}
	for (const std::vector<int32_t> *input : { &ascending, &descending, &organ_pipe }) {
		expect_selected(*input, 256);
		expect_selected(*input, 7);
	}
}

TEST(SortArraySelect, SubrangesLeaveTheRestAlone) {
	std::vector<int32_t> values = { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
	SortArray<int32_t> selector;
	selector.nth_element(2, 8, 5, values.data());
	EXPECT_EQ(values[0], 9);
	EXPECT_EQ(values[1], 8);
	EXPECT_EQ(values[8], 1);
	EXPECT_EQ(values[9], 0);
	EXPECT_EQ(values[5], 5); // The fourth smallest of 7 … 2.
	// An empty range or a place at its end does nothing.
	selector.nth_element(3, 3, 3, values.data());
	selector.nth_element(0, 4, 4, values.data());
	EXPECT_EQ(values[0], 9);
}
