#include "core/object/object.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes through the value's shared record, as a script's `value[i] = x` does.
void write_element(Variant &r_value, int64_t p_index, const Variant &p_element) {
	bool valid = false;
	bool oob = false;
	r_value.set_indexed(p_index, p_element, valid, oob);
	ASSERT_TRUE(valid);
}

Variant element(const Variant &p_value, int64_t p_index) {
	bool valid = false;
	bool oob = false;
	return p_value.get_indexed(p_index, valid, oob);
}

TEST(VariantDuplicateTest, ShallowCopiesShareNestedContainersDeepCopiesDoNot) {
	Array inner;
	inner.push_back(1);
	Array outer;
	outer.push_back(inner);
	Dictionary map;
	map["list"] = inner;

	const Variant shallow_array = Variant(outer).duplicate();
	const Variant deep_array = Variant(outer).duplicate(true);
	const Variant shallow_map = Variant(map).duplicate();
	const Variant deep_map = Variant(map).duplicate_deep(DEEP_DUPLICATE_NONE);
	inner.push_back(2);

	EXPECT_EQ(Array(shallow_array).size(), 1);
	EXPECT_EQ(Array(Array(shallow_array)[0]).size(), 2);
	EXPECT_EQ(Array(Array(deep_array)[0]).size(), 1);
	EXPECT_EQ(Array(Dictionary(shallow_map)["list"]).size(), 2);
	EXPECT_EQ(Array(Dictionary(deep_map)["list"]).size(), 1);
}

TEST(VariantDuplicateTest, PackedArraysAlwaysGetAValueOfTheirOwn) {
	PackedInt32Array numbers;
	numbers.push_back(1);
	numbers.push_back(2);
	Variant original = numbers;
	const Variant shared = original;
	const Variant shallow = original.duplicate();
	const Variant deep = original.duplicate(true);
	write_element(original, 0, 9);

	EXPECT_EQ(element(shared, 0), Variant(9));
	EXPECT_EQ(element(shallow, 0), Variant(1));
	EXPECT_EQ(element(deep, 0), Variant(1));
	EXPECT_EQ(shallow.get_type(), Variant::PACKED_INT32_ARRAY);

	// Inside a deeply duplicated array too.
	Array holder;
	holder.push_back(shared);
	const Array copy = Variant(holder).duplicate(true);
	Variant in_holder = holder[0];
	write_element(in_holder, 1, 7);
	EXPECT_EQ(element(holder[0], 1), Variant(7));
	EXPECT_EQ(element(copy[0], 1), Variant(2));
}

TEST(VariantDuplicateTest, ObjectsAndPlainValuesAreCopiedAsTheyAre) {
	Object *object = memnew(Object);
	const Variant held = object;
	EXPECT_EQ(held.duplicate(true).get_live_object(), object);
	EXPECT_EQ(Variant(String("text")).duplicate(true), Variant(String("text")));
	EXPECT_EQ(Variant().duplicate(true).get_type(), Variant::NIL);
	memdelete(object);
}

TEST(VariantDuplicateTest, UnknownSubResourceModesAreRefused) {
	Array list;
	list.push_back(1);
	for (const int32_t mode : { 3, -1 }) {
		ErrorCapture errors;
		const Variant result = Variant(list).duplicate_deep(DeepDuplicateMode(mode));
		EXPECT_EQ(result.get_type(), Variant::NIL);
		const std::string expected = "Index p_deep_subresources_mode = " + std::to_string(uint32_t(mode)) +
				" is out of bounds (RESOURCE_DEEP_DUPLICATE_MAX = 3).";
		EXPECT_TRUE(errors.has_error(expected, "duplicate_deep"));
	}
	EXPECT_EQ(Array(Variant(list).duplicate_deep(DEEP_DUPLICATE_ALL)).size(), 1);
}

} // namespace
