#include "core/variant/array.h"
#include "core/variant/container_visit_budget.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

// Depth-limit reports a single walk may send at most, plus the one sent when its visits run out.
constexpr size_t MAX_REPORTS_PER_WALK =
		size_t(ContainerVisitBudget::VISITS / ContainerVisitBudget::REPORT_VISITS) + 1;

// An array whose `p_copies` elements are the array itself.
Array self_holding_array(int p_copies) {
	Array array;
	for (int i = 0; i < p_copies; i++) {
		array.push_back(array);
	}
	return array;
}

} // namespace

TEST(ContainerRecursion, AnArrayHoldingItselfStopsAtTheDepthLimit) {
	Array array = self_holding_array(1);
	ErrorCapture errors;
	const uint32_t first = array.hash();
	EXPECT_EQ(array.hash(), first);
	EXPECT_TRUE(errors.has_error("Max recursion reached", "recursive_hash"));
	array.clear();
}

TEST(ContainerRecursion, HoldingItselfTwiceStillEndsWithBoundedReports) {
	Array array = self_holding_array(2);
	Array other = self_holding_array(2);
	Dictionary dictionary;
	dictionary["a"] = dictionary;
	dictionary["b"] = dictionary;

	ErrorCapture errors;
	const uint32_t first = array.hash();
	EXPECT_LE(errors.count(), MAX_REPORTS_PER_WALK);
	EXPECT_EQ(array.hash(), first); // Each walk starts with the whole budget.
	EXPECT_EQ(other.hash(), first);

	errors.clear();
	EXPECT_TRUE(array == other); // Two structures alike to the depth limit compare equal.
	EXPECT_LE(errors.count(), MAX_REPORTS_PER_WALK);

	errors.clear();
	const uint32_t dictionary_hash = dictionary.hash();
	EXPECT_LE(errors.count(), MAX_REPORTS_PER_WALK);
	EXPECT_EQ(dictionary.hash(), dictionary_hash);

	array.clear();
	other.clear();
	dictionary.clear();
}

TEST(ContainerRecursion, OrdinaryNestingIsUntouchedByTheBudget) {
	const auto build = [] {
		Array outer;
		for (int i = 0; i < 1000; i++) {
			Array inner;
			inner.push_back(i);
			outer.push_back(inner);
		}
		return outer;
	};
	const Array outer = build();
	const Array copy = build();
	ErrorCapture errors;
	EXPECT_EQ(outer.hash(), copy.hash());
	EXPECT_TRUE(outer == copy);
	EXPECT_EQ(errors.count(), 0u);
}
