#include "core/variant/array.h"

#include "core/math/transform_2d.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ArrNode : public Object {
	OVCLASS(ArrNode, Object);
};

class ArrNode3D : public ArrNode {
	OVCLASS(ArrNode3D, ArrNode);
};

const char *const READ_ONLY = "Array is in read-only state.";

class ArrayTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<ArrNode>();
			ClassDB::register_class<ArrNode3D>();
		}
	}

	static Array typed_array(Variant::Type p_type, const StringName &p_class = StringName()) {
		Array array;
		array.set_typed(uint32_t(p_type), p_class, Variant());
		return array;
	}

	static std::string out_of_bounds(int p_index, int p_size) {
		return "The calculated index " + std::to_string(p_index) + " is out of bounds (the array has " +
				std::to_string(p_size) + " elements). Leaving the array untouched.";
	}
};

TEST_F(ArrayTest, HandlesShareElementsAndAssignSharesTheBuffer) {
	Array a;
	Array b = a;
	b.push_back(1);
	EXPECT_EQ(a.size(), 1);

	Array c;
	c.assign(a);
	EXPECT_FALSE(c.shares_data_with(a));
	int64_t count = 0;
	EXPECT_EQ(c.elements_view(count), a.elements_view(count));
	c[0] = 2;
	EXPECT_EQ(int64_t(a[0]), 1);
	EXPECT_EQ(int64_t(c[0]), 2);
}

TEST_F(ArrayTest, InsertCountsNegativePositionsFromTheEnd) {
	Array array = { "a", "b", "c" };
	EXPECT_EQ(array.insert(-1, "v"), OK);
	EXPECT_TRUE(array == Array({ "a", "b", "v", "c" }));

	Array appended = { "a", "b", "c" };
	EXPECT_EQ(appended.insert(3, "v"), OK);
	EXPECT_TRUE(appended == Array({ "a", "b", "c", "v" }));
}

TEST_F(ArrayTest, InsertAndRemoveOutOfRangeReportTheCalculatedIndex) {
	struct Case {
		int position;
		int calculated;
	};
	for (const Case &c : { Case{ 4, 4 }, Case{ -4, -1 } }) {
		ErrorCapture errors;
		Array array = { "a", "b", "c" };
		EXPECT_EQ(array.insert(c.position, "v"), ERR_INVALID_PARAMETER);
		ASSERT_EQ(errors.count(), 1);
		EXPECT_EQ(errors.last().function, "insert");
		EXPECT_EQ(errors.last().error, "Index p_pos = " + std::to_string(c.calculated) +
						" is out of bounds (_p->array.size() + 1 = 4).");
		EXPECT_EQ(errors.last().message, out_of_bounds(c.calculated, 3));
		EXPECT_EQ(array.size(), 3);
	}

	ErrorCapture errors;
	Array array = { "a", "b", "c" };
	array.remove_at(3);
	EXPECT_EQ(array.size(), 3);
	EXPECT_EQ(errors.last().error, "Index p_pos = 3 is out of bounds (_p->array.size() = 3).");
	EXPECT_EQ(errors.last().message, out_of_bounds(3, 3));
	array.remove_at(-1);
	EXPECT_TRUE(array == Array({ "a", "b" }));
}

TEST_F(ArrayTest, EraseMatchesByValueEqualityOnly) {
	Array array = { StringName("x"), "x", 1 };
	array.erase("x");
	ASSERT_EQ(array.size(), 2);
	EXPECT_EQ(array[0].get_type(), Variant::STRING_NAME);
	array.erase("missing");
	EXPECT_EQ(array.size(), 2);
}

TEST_F(ArrayTest, FillSetAndAppendArray) {
	Array array = { 1, 2, 3 };
	array.fill(0);
	EXPECT_TRUE(array == Array({ 0, 0, 0 }));
	array.set(1, 5);
	EXPECT_EQ(int64_t(array.get(1)), 5);
	array.append_array(array);
	EXPECT_TRUE(array == Array({ 0, 5, 0, 0, 5, 0 }));
	array.clear();
	EXPECT_TRUE(array.is_empty());
}

TEST_F(ArrayTest, TypedResizeGivesDefaultsOfTheElementType) {
	Array transforms = typed_array(Variant::TRANSFORM2D);
	EXPECT_EQ(transforms.resize(3), OK);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(transforms[i].get_type(), Variant::TRANSFORM2D);
		EXPECT_TRUE(Transform2D(transforms[i]) == Transform2D());
	}

	Array arrays = typed_array(Variant::ARRAY);
	EXPECT_EQ(arrays.resize(3), OK);
	EXPECT_FALSE(arrays[0].is_same(arrays[1]));
	EXPECT_FALSE(arrays[1].is_same(arrays[2]));

	Array objects = typed_array(Variant::OBJECT);
	EXPECT_EQ(objects.resize(3), OK);
	EXPECT_EQ(objects[2].get_type(), Variant::NIL);

	ErrorCapture errors;
	EXPECT_EQ(objects.resize(-1), ERR_INVALID_PARAMETER);
	EXPECT_EQ(objects.size(), 3);
	EXPECT_EQ(objects.reserve(-1), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "reserve"));
}

TEST_F(ArrayTest, TypedPushBackConvertsOrRejects) {
	Array floats = typed_array(Variant::FLOAT);
	floats.push_back(2);
	EXPECT_EQ(floats[0].get_type(), Variant::FLOAT);

	ErrorCapture errors;
	Array ints = typed_array(Variant::INT);
	ints.push_back("text");
	EXPECT_EQ(ints.size(), 0);
	ASSERT_EQ(errors.count(), 2);
	EXPECT_EQ(errors.reports()[0].message,
			"Attempted to push_back a variable of type 'String' into a TypedArray of type 'int'.");
	EXPECT_EQ(errors.last().error, "Condition \"!_p->typed.validate(value, \"push_back\")\" is true.");
	EXPECT_EQ(errors.last().function, "push_back");

	EXPECT_EQ(ints.insert(0, "text"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error,
			"Condition \"!_p->typed.validate(value, \"insert\")\" is true. Returning: ERR_INVALID_PARAMETER");

	ints.push_back(1);
	Array mixed = { 2, "x" };
	ints.append_array(mixed);
	EXPECT_EQ(errors.last().error, "Condition \"!_p->typed.validate(write[i], \"append_array\")\" is true.");
	EXPECT_EQ(ints.size(), 1);
}

TEST_F(ArrayTest, ReadOnlyRefusesChanges) {
	Array array = { 1, 2 };
	array.make_read_only();
	ErrorCapture errors;
	array.push_back(3);
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true.", "push_back"));
	EXPECT_EQ(errors.last().message, READ_ONLY);
	EXPECT_EQ(array.resize(5), ERR_LOCKED);
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true. Returning: ERR_LOCKED", "resize"));
	EXPECT_EQ(array.reserve(5), ERR_LOCKED);
	EXPECT_EQ(array.insert(0, 1), ERR_LOCKED);
	array.clear();
	array.fill(0);
	array.erase(1);
	array.remove_at(0);
	array.set(0, 9);
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true.", "set"));
	EXPECT_TRUE(array == Array({ 1, 2 }));

	errors.clear();
	array[0] = 10;
	for (Variant &element : array) {
		element = 11;
	}
	EXPECT_EQ(int64_t(static_cast<const Array &>(array)[0]), 1);
	EXPECT_EQ(errors.count(), 0);

	array.assign(Array({ 7 }));
	EXPECT_TRUE(array == Array({ 7 }));
	EXPECT_TRUE(Array::new_read_only().is_read_only());
}

TEST_F(ArrayTest, SetTypedChecksInOrder) {
	ErrorCapture errors;

	Array read_only;
	read_only.make_read_only();
	read_only.set_typed(Variant::INT, StringName(), Variant());
	EXPECT_EQ(errors.last().message, READ_ONLY);

	Array filled = { 1 };
	filled.set_typed(Variant::INT, StringName(), Variant());
	EXPECT_EQ(errors.last().error, "Condition \"_p->array.size() > 0\" is true.");
	EXPECT_EQ(errors.last().message, "Type can only be set when array is empty.");

	Array shared;
	Array other_handle = shared;
	shared.set_typed(Variant::INT, StringName(), Variant());
	EXPECT_EQ(errors.last().error, "Condition \"_p->refcount.get() > 1\" is true.");
	EXPECT_EQ(errors.last().message, "Type can only be set when array has no more than one user.");

	Array twice = typed_array(Variant::INT);
	twice.set_typed(Variant::FLOAT, StringName(), Variant());
	EXPECT_EQ(errors.last().message, "Type can only be set once.");
	EXPECT_EQ(twice.get_typed_builtin(), uint32_t(Variant::INT));

	Array class_name;
	class_name.set_typed(Variant::INT, "ArrNode", Variant());
	EXPECT_EQ(errors.last().message, "Class names can only be set for type OBJECT");
	EXPECT_FALSE(class_name.is_typed());
	EXPECT_EQ(errors.count(), 5);

	// Typing with Nil passes every check: the array stays untyped but is named as typed.
	errors.clear();
	Array nil_typed;
	nil_typed.set_typed(Variant::NIL, StringName(), Variant());
	EXPECT_FALSE(nil_typed.is_typed());
	EXPECT_EQ(errors.count(), 0);
	nil_typed.set_typed(Variant::INT, StringName(), Variant());
	EXPECT_TRUE(nil_typed.is_typed());
	nil_typed.push_back("x");
	EXPECT_EQ(errors.reports()[0].message, "Attempted to push_back a variable of type 'String' into a TypedArray of type 'int'.");
}

TEST_F(ArrayTest, TypedGettersAndElementType) {
	Array nodes = typed_array(Variant::OBJECT, "ArrNode");
	EXPECT_TRUE(nodes.is_typed());
	EXPECT_EQ(nodes.get_typed_class_name(), StringName("ArrNode"));
	EXPECT_EQ(nodes.get_typed_script().get_type(), Variant::OBJECT);
	const ContainerElementType element_type = nodes.get_typed_element_type();
	EXPECT_EQ(element_type.builtin_type, int32_t(Variant::OBJECT));

	Array same;
	same.set_typed(element_type);
	EXPECT_TRUE(same.is_same_typed(nodes));
	EXPECT_FALSE(same.is_same_typed(Array()));
}

TEST_F(ArrayTest, AssignConvertsOrLeavesTheArrayUnchanged) {
	Array ints = typed_array(Variant::INT);
	ints.assign(Array({ 1, 2.7 }));
	ASSERT_EQ(ints.size(), 2);
	EXPECT_EQ(ints[1].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(ints[1]), 2);

	ErrorCapture errors;
	ints.assign(Array({ 3, "x" }));
	EXPECT_EQ(errors.last().error, "Method/function failed.");
	EXPECT_EQ(errors.last().message, "Unable to convert array index 1 from \"String\" to \"int\".");
	EXPECT_EQ(ints.size(), 2);
	EXPECT_EQ(int64_t(ints[0]), 1);

	ints.assign(typed_array(Variant::STRING));
	EXPECT_EQ(errors.last().message, "Cannot assign contents of \"Array[String]\" to \"Array[int]\".");
	EXPECT_EQ(ints.size(), 2);

	Array floats = typed_array(Variant::FLOAT);
	Array int_source = typed_array(Variant::INT);
	int_source.push_back(4);
	floats.assign(int_source);
	ASSERT_EQ(floats.size(), 1);
	EXPECT_EQ(floats[0].get_type(), Variant::FLOAT);
}

TEST_F(ArrayTest, TypedCopyConstructorConverts) {
	const Array source = { 1, 2 };
	const Array copy(source, Variant::FLOAT, StringName(), Variant());
	EXPECT_TRUE(copy.is_typed());
	ASSERT_EQ(copy.size(), 2);
	EXPECT_EQ(copy[0].get_type(), Variant::FLOAT);
	EXPECT_EQ(source[0].get_type(), Variant::INT);
}

TEST_F(ArrayTest, AssignNarrowsObjects) {
	ArrNode *base = memnew(ArrNode);
	ArrNode3D *derived = memnew(ArrNode3D);

	Array source = typed_array(Variant::OBJECT, "ArrNode");
	source.push_back(Variant(derived));
	source.push_back(Variant());
	Array target = typed_array(Variant::OBJECT, "ArrNode3D");
	target.assign(source);
	EXPECT_EQ(target.size(), 2);

	source.push_back(Variant(base));
	ErrorCapture errors;
	Array strict = typed_array(Variant::OBJECT, "ArrNode3D");
	strict.assign(source);
	EXPECT_EQ(strict.size(), 0);
	ASSERT_EQ(errors.count(), 2);
	EXPECT_EQ(errors.reports()[0].function, "_internal_validate_object");
	EXPECT_EQ(errors.last().message, "Unable to convert array index 2 from \"Object\" to \"Object\".");

	source.clear();
	target.clear();
	memdelete(base);
	memdelete(derived);
}

TEST_F(ArrayTest, ConstIterationDoesNotCopy) {
	const Array array = { 1, 2, 3 };
	int64_t sum = 0;
	for (const Variant &element : array) {
		sum += int64_t(element);
	}
	EXPECT_EQ(sum, 6);
}

} // namespace
