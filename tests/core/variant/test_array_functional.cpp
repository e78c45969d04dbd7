#include "core/variant/array.h"

#include "core/math/math_funcs.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/variant/test_array_callables.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace array_callables;

const double FUNCTIONAL_NaN = std::numeric_limits<double>::quiet_NaN();
const char *const FUNCTIONAL_READ_ONLY = "Array is in read-only state.";

class ArrayFunctionalTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }

	static Array range(int p_count) {
		Array array;
		for (int i = 0; i < p_count; i++) {
			array.push_back(i);
		}
		return array;
	}

	static Array typed_array(Variant::Type p_type) {
		Array array;
		array.set_typed(uint32_t(p_type), StringName(), Variant());
		return array;
	}

	// The elements' texts, sorted, to tell whether one array is a permutation of another.
	static std::vector<std::string> sorted_texts(const Array &p_array) {
		std::vector<std::string> texts;
		for (int i = 0; i < p_array.size(); i++) {
			texts.push_back(String(p_array[i]).to_utf8_bytes().get_data());
		}
		std::sort(texts.begin(), texts.end());
		return texts;
	}
};

TEST_F(ArrayFunctionalTest, SliceBoundsAndSteps) {
	const Array a = range(10);
	struct Case {
		int begin;
		int end;
		int step;
		Array expected;
	};
	const Case cases[] = {
		{ 2, 8, 2, { 2, 4, 6 } },
		{ 8, 2, -2, { 8, 6, 4 } },
		{ 9, -11, -1, { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 } },
		{ -3, INT32_MAX, 1, { 7, 8, 9 } },
		{ 0, 10, 4, { 0, 4, 8 } },
		{ 10, 20, 1, {} },
		{ -11, 0, -1, {} },
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		EXPECT_EQ(a.slice(c.begin, c.end, c.step), c.expected) << c.begin << " " << c.end << " " << c.step;
	}
	EXPECT_EQ(errors.count(), 0u);

	EXPECT_TRUE(a.slice(1, 2, 0).is_empty());
	EXPECT_TRUE(has_message(errors, "Slice step cannot be zero."));
	EXPECT_TRUE(a.slice(5, 2, 1).is_empty());
	EXPECT_TRUE(has_message(errors, "Slice step is positive, but bounds are decreasing."));
	EXPECT_TRUE(a.slice(2, 5, -1).is_empty());
	EXPECT_TRUE(has_message(errors, "Slice step is negative, but bounds are increasing."));
}

TEST_F(ArrayFunctionalTest, SliceKeepsTheRestrictionAndCanCopyDeeply) {
	Array ints = typed_array(Variant::INT);
	ints.push_back(1);
	EXPECT_TRUE(ints.slice(0).is_same_typed(ints));
	EXPECT_TRUE(ints.slice(5).is_same_typed(ints));

	const Array inner = { 1 };
	const Array outer = { inner };
	EXPECT_TRUE(Array(outer.slice(0)[0]).shares_data_with(inner));
	EXPECT_FALSE(Array(outer.slice(0, 1, 1, true)[0]).shares_data_with(inner));
}

TEST_F(ArrayFunctionalTest, FilterMapAndTheirErrors) {
	Array ints = typed_array(Variant::INT);
	for (int i = 0; i < 6; i++) {
		ints.push_back(i);
	}
	const Array even = ints.filter(unary([](const Variant &p_v) { return Variant(int64_t(p_v) % 2 == 0); }));
	EXPECT_EQ(even, Array({ 0, 2, 4 }));
	EXPECT_TRUE(even.is_same_typed(ints));

	const Array texts = ints.map(unary([](const Variant &p_v) { return Variant(String::num_int64(int64_t(p_v))); }));
	EXPECT_EQ(texts.size(), 6);
	EXPECT_FALSE(texts.is_typed());
	EXPECT_EQ(texts[5], Variant("5"));

	ErrorCapture errors;
	const Array filtered = ints.filter(failing_callable());
	EXPECT_TRUE(filtered.is_empty());
	EXPECT_FALSE(filtered.is_typed());
	EXPECT_TRUE(has_message_prefix(errors, "Error calling method from 'filter': "));
	EXPECT_TRUE(ints.map(failing_callable()).is_empty());
	EXPECT_TRUE(has_message_prefix(errors, "Error calling method from 'map': "));
}

TEST_F(ArrayFunctionalTest, ReduceAnyAll) {
	const Callable add = binary([](const Variant &p_a, const Variant &p_b) { return Variant(int64_t(p_a) + int64_t(p_b)); });
	EXPECT_EQ(Array({ 1, 2, 3 }).reduce(add, Variant()), Variant(6));
	EXPECT_EQ(Array({ 1, 2, 3 }).reduce(add, 10), Variant(16));
	EXPECT_EQ(Array().reduce(add, Variant()).get_type(), Variant::NIL);

	const Callable positive = unary([](const Variant &p_v) { return Variant(int64_t(p_v) > 0); });
	EXPECT_FALSE(Array().any(positive));
	EXPECT_TRUE(Array().all(positive));
	EXPECT_TRUE(Array({ -1, 1 }).any(positive));
	EXPECT_FALSE(Array({ -1, 1 }).all(positive));

	ErrorCapture errors;
	EXPECT_EQ(Array({ 1, 2 }).reduce(failing_callable(), Variant()).get_type(), Variant::NIL);
	EXPECT_TRUE(has_message_prefix(errors, "Error calling method from 'reduce': "));
	EXPECT_FALSE(Array({ 1 }).any(failing_callable()));
	EXPECT_TRUE(has_message_prefix(errors, "Error calling method from 'any': "));
	EXPECT_FALSE(Array({ 1 }).all(failing_callable()));
	EXPECT_TRUE(has_message_prefix(errors, "Error calling method from 'all': "));
}

TEST_F(ArrayFunctionalTest, CallbacksThatChangeTheArrayAreSafe) {
	Array a = range(8);
	// Each callback empties the source; the walks end and read no freed element.
	const Callable clears = unary([&a](const Variant &p_v) {
		a.clear();
		return Variant(true);
	});
	EXPECT_EQ(a.filter(clears), Array({ 0 }));
	a = range(8);
	const Array mapped = a.map(clears);
	EXPECT_EQ(mapped.size(), 8); // Sized once from the source; the walk ended after one call.
	EXPECT_EQ(mapped[0], Variant(true));

	a = range(4);
	const Callable grows = unary([&a](const Variant &p_v) {
		if (a.size() < 8) {
			a.push_back(100);
		}
		return Variant(true);
	});
	const Array all = a.filter(grows);
	EXPECT_EQ(all.size(), 8); // The result follows the grown source without leaving its bounds.

	a = range(8);
	const Callable clears_on_compare = binary([&a](const Variant &p_a, const Variant &p_b) {
		a.clear();
		return Variant(int64_t(p_a) < int64_t(p_b));
	});
	a.sort_custom(clears_on_compare);
	EXPECT_EQ(a.size(), 8); // The sorted buffer is stored back.
	a = range(8);
	EXPECT_EQ(a.bsearch_custom(3, clears_on_compare), 3);
}

TEST_F(ArrayFunctionalTest, SortOrdersByTheLessThanOperator) {
	Array a = { 3, 1.5, 2, -7, 10, 0.25 };
	a.sort();
	EXPECT_EQ(a, Array({ -7, 0.25, 1.5, 2, 3, 10 }));

	Array texts = { "b", "Z", "a" };
	texts.sort();
	EXPECT_EQ(texts, Array({ "Z", "a", "b" }));

	Array big;
	for (int i = 0; i < 1000; i++) {
		big.push_back((i * 7919) % 1000);
	}
	big.sort();
	for (int i = 0; i < 1000; i++) {
		ASSERT_EQ(big[i], Variant(i));
	}
}

TEST_F(ArrayFunctionalTest, SortOfIncomparableValuesStaysAPermutation) {
	Array mixed;
	for (int i = 0; i < 300; i++) {
		switch (i % 3) {
			case 0:
				mixed.push_back((i * 37) % 101);
				break;
			case 1:
				mixed.push_back(String::num_int64(i % 17));
				break;
			default:
				mixed.push_back(i % 2 ? FUNCTIONAL_NaN : double(i % 13));
				break;
		}
	}
	const std::vector<std::string> before = sorted_texts(mixed);
	ErrorCapture errors;
	mixed.sort();
	EXPECT_EQ(sorted_texts(mixed), before);
	EXPECT_EQ(errors.count(), 0u); // The plain sort never reports.
}

TEST_F(ArrayFunctionalTest, SortCustomWithABrokenComparatorReportsAndKeepsThePermutation) {
	Array a = range(100);
	const std::vector<std::string> before = sorted_texts(a);
	ErrorCapture errors;
	a.sort_custom(binary([](const Variant &, const Variant &) { return Variant(true); }));
	EXPECT_TRUE(errors.has_error("bad comparison function; sorting will be broken"));
	EXPECT_EQ(sorted_texts(a), before);

	Array b = { 3, 1, 2 };
	b.sort_custom(binary([](const Variant &p_a, const Variant &p_b) { return Variant(int64_t(p_a) > int64_t(p_b)); }));
	EXPECT_EQ(b, Array({ 3, 2, 1 }));

	errors.clear();
	b.sort_custom(failing_callable());
	EXPECT_TRUE(has_message_prefix(errors, "Error calling compare method: "));
	EXPECT_EQ(sorted_texts(b), sorted_texts(Array({ 1, 2, 3 })));
}

TEST_F(ArrayFunctionalTest, BinarySearches) {
	const Array a = { 1, 2, 2, 2, 3 };
	EXPECT_EQ(a.bsearch(2, true), 1);
	EXPECT_EQ(a.bsearch(2, false), 4);
	EXPECT_EQ(a.bsearch(0), 0);
	EXPECT_EQ(a.bsearch(9), 5);
	EXPECT_EQ(Array().bsearch(9), 0);
	// No int is less or greater than a text.
	EXPECT_EQ(a.bsearch("x", true), 0);
	EXPECT_EQ(a.bsearch("x", false), 5);

	const Callable less = binary([](const Variant &p_a, const Variant &p_b) { return Variant(int64_t(p_a) < int64_t(p_b)); });
	EXPECT_EQ(a.bsearch_custom(2, less, true), 1);
	EXPECT_EQ(a.bsearch_custom(2, less, false), 4);

	Array floats = typed_array(Variant::FLOAT);
	floats.push_front(2); // Converted on the way in.
	floats.push_front(1);
	EXPECT_EQ(floats[0].get_type(), Variant::FLOAT);
	EXPECT_EQ(floats.bsearch(2, false), 2);

	Array ints = typed_array(Variant::INT);
	ErrorCapture errors;
	EXPECT_EQ(ints.bsearch("x"), -1);
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"binary search\")\" is true. Returning: -1"));
	EXPECT_EQ(ints.bsearch_custom("x", less), -1);
	ints.push_front("x");
	EXPECT_TRUE(ints.is_empty());
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"push_front\")\" is true."));
}

TEST_F(ArrayFunctionalTest, ShuffleReverseAndPops) {
	Math::seed(7);
	Array a = range(20);
	a.shuffle();
	EXPECT_EQ(sorted_texts(a), sorted_texts(range(20)));
	EXPECT_NE(a, range(20));

	// A single element draws no number, so the generator's sequence is untouched.
	Math::seed(11);
	const uint32_t first = Math::rand();
	Math::seed(11);
	Array one = { 1 };
	one.shuffle();
	EXPECT_EQ(Math::rand(), first);

	Array r = { 1, 2, 3, 4, 5 };
	r.reverse();
	EXPECT_EQ(r, Array({ 5, 4, 3, 2, 1 }));

	Array p = { 1, 2, 3, 4 };
	EXPECT_EQ(p.pop_front(), Variant(1));
	EXPECT_EQ(p.pop_back(), Variant(4));
	EXPECT_EQ(p, Array({ 2, 3 }));
	EXPECT_EQ(Array().pop_back().get_type(), Variant::NIL);
	EXPECT_EQ(Array().pop_front().get_type(), Variant::NIL);
}

TEST_F(ArrayFunctionalTest, PopAtCountsFromTheEndAndReportsOutOfRange) {
	Array a = { 1, 2, 3 };
	EXPECT_EQ(a.pop_at(-1), Variant(3));
	EXPECT_EQ(a, Array({ 1, 2 }));

	ErrorCapture errors;
	EXPECT_EQ(Array().pop_at(0).get_type(), Variant::NIL);
	EXPECT_EQ(errors.count(), 0u);
	Array b = { 1, 2, 3 };
	for (const int pos : { 3, -4 }) {
		errors.clear();
		EXPECT_EQ(b.pop_at(pos).get_type(), Variant::NIL);
		const int calculated = pos < 0 ? pos + 3 : pos;
		EXPECT_TRUE(has_message(errors,
				"The calculated index " + std::to_string(calculated) +
						" is out of bounds (the array has 3 elements). Leaving the array untouched and returning `null`.",
				"pop_at"));
	}
	EXPECT_EQ(b.size(), 3);
}

TEST_F(ArrayFunctionalTest, ReadOnlyArraysRefuseEveryReordering) {
	Array a = { 2, 1 };
	a.make_read_only();
	ErrorCapture errors;
	a.sort();
	a.sort_custom(binary([](const Variant &, const Variant &) { return Variant(true); }));
	a.shuffle();
	a.reverse();
	a.push_front(0);
	EXPECT_EQ(a.pop_back().get_type(), Variant::NIL);
	EXPECT_EQ(a.pop_front().get_type(), Variant::NIL);
	EXPECT_EQ(a.pop_at(0).get_type(), Variant::NIL);
	EXPECT_EQ(errors.count(), 8u);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.message, FUNCTIONAL_READ_ONLY);
	}
	EXPECT_EQ(a, Array({ 2, 1 }));
}

} // namespace
