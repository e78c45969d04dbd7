#include "core/variant/array.h"

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/variant/test_array_callables.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace array_callables;

const double SEARCH_NaN = std::numeric_limits<double>::quiet_NaN();

class ArraySearchTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }

	static Array typed_array(Variant::Type p_type) {
		Array array;
		array.set_typed(uint32_t(p_type), StringName(), Variant());
		return array;
	}
};

TEST_F(ArraySearchTest, StartPositionsOfTheSearches) {
	const Array a = { "v", 1, "v", 2 };
	struct Case {
		int from;
		int find;
		int rfind;
	};
	const Case cases[] = {
		{ 0, 0, 0 },
		{ 1, 2, 0 },
		{ 3, -1, 2 },
		{ -1, -1, 2 }, // rfind: the size is added once.
		{ -3, -1, 0 },
		{ -100, -1, 2 }, // rfind: still negative, so from the last element.
		{ 100, -1, 2 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(a.find("v", c.from), c.find) << c.from;
		EXPECT_EQ(a.rfind("v", c.from), c.rfind) << c.from;
	}
	EXPECT_EQ(Array().find(1), -1);
	EXPECT_EQ(Array().rfind(1), -1);
}

TEST_F(ArraySearchTest, TextsMatchAcrossStringAndStringNameButNumbersKeepTheirType) {
	const Array a = { StringName("key"), 1.0, SEARCH_NaN };
	EXPECT_EQ(a.find(String("key")), 0);
	EXPECT_EQ(Array({ "key" }).find(StringName("key")), 0);
	EXPECT_EQ(a.find(1), -1);
	EXPECT_EQ(a.find(1.0), 1);
	EXPECT_EQ(a.find(SEARCH_NaN), 2);
	EXPECT_EQ(Array({ "a", StringName("a"), "b" }).count("a"), 2);
	EXPECT_TRUE(a.has("key"));
	EXPECT_FALSE(a.has("other"));
}

TEST_F(ArraySearchTest, TypedArraysConvertOrReportTheValueSought) {
	Array floats = typed_array(Variant::FLOAT);
	floats.push_back(2.0);
	EXPECT_EQ(floats.find(2), 0); // The int is sought as a float.

	Array ints = typed_array(Variant::INT);
	ErrorCapture errors;
	EXPECT_EQ(ints.find("x"), -1);
	EXPECT_EQ(errors.count(), 0u); // An empty array answers before validating.
	EXPECT_EQ(ints.count("x"), 0);
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"count\")\" is true. Returning: 0", "count"));
	EXPECT_FALSE(ints.has("x"));
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"use 'has'\")\" is true. Returning: false", "has"));

	ints.push_back(1);
	errors.clear();
	EXPECT_EQ(ints.find("x"), -1);
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"find\")\" is true. Returning: -1", "find"));
	EXPECT_EQ(ints.rfind("x"), -1);
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"rfind\")\" is true. Returning: -1", "rfind"));
}

TEST_F(ArraySearchTest, CustomSearchesStopAtTheFirstMatchOrError) {
	const Array a = { 1, 5, 2, 5 };
	const Callable is_five = unary([](const Variant &p_v) { return Variant(int64_t(p_v) == 5); });
	EXPECT_EQ(a.find_custom(is_five), 1);
	EXPECT_EQ(a.find_custom(is_five, 2), 3);
	EXPECT_EQ(a.find_custom(is_five, -1), -1);
	EXPECT_EQ(a.rfind_custom(is_five), 3);
	EXPECT_EQ(a.rfind_custom(is_five, 2), 1);

	int calls = 0;
	const Callable answers_int = unary([&calls](const Variant &p_v) {
		calls++;
		return Variant(int64_t(p_v));
	});
	ErrorCapture errors;
	EXPECT_EQ(a.find_custom(answers_int), -1);
	EXPECT_EQ(calls, 1);
	EXPECT_TRUE(has_message(errors, "Error on method from 'find_custom': Return type of callable must be boolean.", "find_custom"));
	EXPECT_TRUE(errors.has_error("Condition \"res.get_type() != Variant::Type::BOOL\" is true. Returning: ret"));
	EXPECT_EQ(a.rfind_custom(answers_int), -1);
	EXPECT_TRUE(has_message(errors, "Error on method from 'rfind_custom': Return type of callable must be boolean.", "rfind_custom"));

	errors.clear();
	EXPECT_EQ(a.find_custom(failing_callable()), -1);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: ret", "find_custom"));
	EXPECT_TRUE(has_message_prefix(errors, "Error calling method from 'find_custom': "));
}

TEST_F(ArraySearchTest, APredicateThatEmptiesTheArrayEndsTheSearch) {
	Array a = { 1, 2, 3 };
	const Callable clears = unary([&a](const Variant &p_v) {
		a.clear();
		return Variant(int64_t(p_v) == 3);
	});
	EXPECT_EQ(a.find_custom(clears), -1);
	a = Array({ 1, 2, 3 });
	EXPECT_EQ(a.rfind_custom(clears), 2);
	EXPECT_TRUE(a.is_empty());
}

TEST_F(ArraySearchTest, SingleElementReads) {
	const Array a = { 3, 1, 2 };
	EXPECT_EQ(a.front(), Variant(3));
	EXPECT_EQ(a.back(), Variant(2));
	EXPECT_EQ(Array({ 7 }).pick_random(), Variant(7));
	EXPECT_EQ(a.min(), Variant(1));
	EXPECT_EQ(a.max(), Variant(3));
	EXPECT_EQ(Array({ 1, 1.0 }).min(), Variant(1)); // Among equal elements the earliest wins.

	ErrorCapture errors;
	EXPECT_EQ(Array({ 1, "x" }).min().get_type(), Variant::NIL);
	EXPECT_EQ(Array().max().get_type(), Variant::NIL);
	EXPECT_EQ(errors.count(), 0u);
	for (Variant (Array::*read)() const : { &Array::front, &Array::back, &Array::pick_random }) {
		errors.clear();
		EXPECT_EQ((Array().*read)().get_type(), Variant::NIL);
		EXPECT_TRUE(has_message(errors, "Can't take value from empty array."));
		EXPECT_TRUE(errors.has_error("Condition \"_p->array.is_empty()\" is true. Returning: Variant()"));
	}
}

TEST_F(ArraySearchTest, OrderingIsLexicographicByValueOrder) {
	EXPECT_TRUE(Array({ 1, 2 }) < Array({ 1, 2, 0 }));
	EXPECT_TRUE(Array({ 1 }) < Array({ "a" })); // Types first, by number.
	EXPECT_TRUE(Array({ 2 }) < Array({ 1.5 })); // int before float, whatever the values.
	const Array nan = { SEARCH_NaN };
	EXPECT_FALSE(nan < nan);
	EXPECT_TRUE(nan <= nan);
	EXPECT_TRUE(Array({ 2 }) > Array({ 1 }));
	EXPECT_TRUE(Array({ 1 }) >= Array({ 1 }));
}

TEST_F(ArraySearchTest, SelfContainingArraysEndEveryWalk) {
	Array a;
	a.push_back(a);
	EXPECT_TRUE(a == a);

	ErrorCapture errors;
	EXPECT_FALSE(a < a);
	EXPECT_TRUE(errors.has_error("Max recursion reached"));

	errors.clear();
	const Array copy = a.duplicate(true);
	EXPECT_TRUE(errors.has_error("Max recursion reached", "recursive_duplicate"));
	EXPECT_EQ(copy.size(), 1);
	a.clear();
}

TEST_F(ArraySearchTest, EqualityAndHashIgnoreTheRestriction) {
	Array ints = typed_array(Variant::INT);
	ints.push_back(1);
	const Array plain = { 1 };
	EXPECT_TRUE(ints == plain);
	EXPECT_EQ(ints.hash(), plain.hash());
	EXPECT_EQ(Array().hash(), 0xF4627479u);
	EXPECT_FALSE(Array({ SEARCH_NaN }) == Array({ SEARCH_NaN })); // Elements compare without the NaN rule.
}

TEST_F(ArraySearchTest, ShallowDuplicatesShareUntilWrittenAndKeepTheRestriction) {
	Array source = typed_array(Variant::INT);
	source.push_back(1);
	source.make_read_only();
	Array copy = source.duplicate();
	EXPECT_FALSE(copy.is_read_only());
	EXPECT_TRUE(copy.is_same_typed(source));
	copy.push_back(2);
	EXPECT_EQ(source.size(), 1);
	copy.push_back("x"); // Refused by the copied restriction.
	EXPECT_EQ(copy.size(), 2);
}

TEST_F(ArraySearchTest, DeepDuplicatesCopyNestedContainers) {
	Array inner = { 1 };
	Dictionary dictionary = { { "k", inner } };
	const Array source = { inner, dictionary };
	const Array shallow = source.duplicate(false);
	const Array deep = source.duplicate(true);

	EXPECT_TRUE(Array(shallow[0]).shares_data_with(inner));
	EXPECT_FALSE(Array(deep[0]).shares_data_with(inner));
	EXPECT_FALSE(Dictionary(deep[1]).shares_data_with(dictionary));
	EXPECT_FALSE(Array(Dictionary(deep[1])["k"]).shares_data_with(inner));
	EXPECT_TRUE(deep == source);

	Array typed = typed_array(Variant::ARRAY);
	typed.push_back(inner);
	const Array typed_deep = typed.duplicate_deep(DEEP_DUPLICATE_ALL);
	EXPECT_TRUE(typed_deep.is_same_typed(typed));
	EXPECT_FALSE(Array(typed_deep[0]).shares_data_with(inner));
}

} // namespace
