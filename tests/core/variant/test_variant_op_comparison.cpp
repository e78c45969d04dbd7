#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector4.h"
#include "core/math/vector3i.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/variant/operator_forms.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Equality and ordering through the operator table, each case in all three forms.

class VariantComparisonTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_string_names_configured();
		ensure_operators_registered();
	}
};

namespace {

const double COMPARISON_NAN_VALUE = std::nan("");

// The answer of an operator in all three forms, which must agree; -1 when unregistered.
int truth(Variant::Operator p_op, const Variant &p_a, const Variant &p_b) {
	bool valid = false;
	const Variant checked = evaluate_operator(p_op, p_a, p_b, &valid);
	if (!valid) {
		EXPECT_EQ(Variant::get_ptr_operator_evaluator(p_op, p_a.get_type(), p_b.get_type()), nullptr);
		return -1;
	}
	EXPECT_EQ(checked.get_type(), Variant::BOOL);
	const Variant validated = validated_operator(p_op, p_a, p_b);
	const Variant pointer = pointer_operator(p_op, p_a, p_b);
	EXPECT_EQ(bool(checked), bool(validated)) << int(p_op);
	EXPECT_EQ(bool(checked), bool(pointer)) << int(p_op);
	return bool(checked) ? 1 : 0;
}

void expect_equal(const Variant &p_a, const Variant &p_b, bool p_equal) {
	EXPECT_EQ(truth(Variant::OP_EQUAL, p_a, p_b), p_equal ? 1 : 0);
	EXPECT_EQ(truth(Variant::OP_NOT_EQUAL, p_a, p_b), p_equal ? 0 : 1);
}

// The four orderings as "<, <=, >, >=", each 1, 0 or -1 (unregistered).
std::vector<int> orderings(const Variant &p_a, const Variant &p_b) {
	return { truth(Variant::OP_LESS, p_a, p_b), truth(Variant::OP_LESS_EQUAL, p_a, p_b),
		truth(Variant::OP_GREATER, p_a, p_b), truth(Variant::OP_GREATER_EQUAL, p_a, p_b) };
}

Array array_of(std::initializer_list<Variant> p_values) {
	Array array;
	for (const Variant &value : p_values) {
		array.push_back(value);
	}
	return array;
}

int registered_pairs(Variant::Operator p_op) {
	int count = 0;
	for (int a = 0; a < Variant::VARIANT_MAX; a++) {
		for (int b = 0; b < Variant::VARIANT_MAX; b++) {
			count += Variant::get_validated_operator_evaluator(p_op, Variant::Type(a), Variant::Type(b)) != nullptr;
		}
	}
	return count;
}

} // namespace

TEST_F(VariantComparisonTest, EqualityCoversItsPairsAndOrderingsTheirs) {
	EXPECT_EQ(registered_pairs(Variant::OP_EQUAL), 119);
	EXPECT_EQ(registered_pairs(Variant::OP_NOT_EQUAL), 119);
	EXPECT_EQ(registered_pairs(Variant::OP_LESS), 15);
	EXPECT_EQ(registered_pairs(Variant::OP_GREATER), 15);
	EXPECT_EQ(registered_pairs(Variant::OP_LESS_EQUAL), 14);
	EXPECT_EQ(registered_pairs(Variant::OP_GREATER_EQUAL), 14);
	// Pairs without an evaluator.
	EXPECT_EQ(truth(Variant::OP_EQUAL, Vector2(), Vector2i()), -1);
	EXPECT_EQ(truth(Variant::OP_EQUAL, int64_t(1), true), -1);
	EXPECT_EQ(truth(Variant::OP_LESS_EQUAL, true, true), -1);
	EXPECT_EQ(truth(Variant::OP_LESS, String("a"), StringName("b")), -1);
}

TEST_F(VariantComparisonTest, NilEqualsOnlyNilAndTheNullObject) {
	expect_equal(Variant(), Variant(), true);
	for (const Variant &other : { Variant(int64_t(0)), Variant(false), Variant(String()), Variant(StringName()),
				 Variant(Array()), Variant(Dictionary()) }) {
		expect_equal(Variant(), other, false);
		expect_equal(other, Variant(), false);
	}
	expect_equal(Variant(), Variant(static_cast<Object *>(nullptr)), true);
	EXPECT_EQ(truth(Variant::OP_NOT, Variant(), Variant()), 1);
	EXPECT_EQ(truth(Variant::OP_OR, Variant(), Variant()), 0);
}

TEST_F(VariantComparisonTest, FreedObjectsEqualNilWhenLookedUp) {
	Object *first = memnew(Object);
	Object *second = memnew(Object);
	const Variant a(first);
	const Variant b(second);
	expect_equal(a, a, true);
	expect_equal(a, b, false);
	expect_equal(a, Variant(), false);
	memdelete(first);
	memdelete(second);
	bool valid = false;
	EXPECT_TRUE(bool(evaluate_operator(Variant::OP_EQUAL, a, Variant(), &valid)));
	EXPECT_TRUE(bool(validated_operator(Variant::OP_EQUAL, a, Variant())));
	EXPECT_TRUE(bool(evaluate_operator(Variant::OP_EQUAL, a, b)));
	EXPECT_TRUE(bool(validated_operator(Variant::OP_NOT_EQUAL, a, Variant(static_cast<Object *>(nullptr)))) == false);
	// The pointer form compares the pointers it is given and looks nothing up.
	EXPECT_FALSE(bool(pointer_operator(Variant::OP_EQUAL, a, Variant())));
	EXPECT_FALSE(bool(pointer_operator(Variant::OP_EQUAL, a, b)));
	bool result = false;
	Variant::get_ptr_operator_evaluator(Variant::OP_EQUAL, Variant::OBJECT, Variant::NIL)(nullptr, nullptr, &result);
	EXPECT_TRUE(result);
}

TEST_F(VariantComparisonTest, NumbersAndFloatsFollowIeee) {
	expect_equal(int64_t(1), 1.0, true);
	expect_equal(int64_t(9007199254740993), 9007199254740992.0, true);
	expect_equal(9007199254740992.0, int64_t(9007199254740993), true);
	expect_equal(COMPARISON_NAN_VALUE, COMPARISON_NAN_VALUE, false);
	expect_equal(0.0, -0.0, true);
	const Variant nan_vector = Vector2(float(COMPARISON_NAN_VALUE), 0);
	expect_equal(nan_vector, nan_vector, false);
	PackedVector2Array nan_vectors;
	nan_vectors.push_back(Vector2(float(COMPARISON_NAN_VALUE), 0));
	expect_equal(nan_vectors, nan_vectors, false);
	PackedFloat64Array doubles;
	doubles.push_back(COMPARISON_NAN_VALUE);
	PackedFloat64Array doubles_copy = doubles;
	doubles_copy.push_back(1.0);
	doubles_copy.resize(1);
	expect_equal(doubles, doubles_copy, true);
	PackedFloat32Array zero;
	zero.push_back(0.0f);
	PackedFloat32Array negative_zero;
	negative_zero.push_back(-0.0f);
	expect_equal(zero, negative_zero, false);
	expect_equal(PackedFloat32Array(), PackedFloat32Array(), true);
	expect_equal(zero, PackedFloat32Array(), false);
}

TEST_F(VariantComparisonTest, TextsCompareAcrossStringAndName) {
	expect_equal(String(), StringName(), true);
	expect_equal(StringName(), String("a"), false);
	expect_equal(String("a"), StringName("a"), true);
	expect_equal(String("A"), String("a"), false);
	expect_equal(StringName("a"), StringName("a"), true);
	expect_equal(NodePath("a/b"), NodePath("a/b"), true);
	expect_equal(array_of({ int64_t(1), String("x") }), array_of({ int64_t(1), String("x") }), true);
	expect_equal(array_of({ int64_t(1) }), array_of({ 1.0 }), false);
}

TEST_F(VariantComparisonTest, BoolPointerFormReadsAnyNonzeroByteAsTrue) {
	const uint8_t two = 2;
	const uint8_t one = 1;
	bool result = false;
	Variant::get_ptr_operator_evaluator(Variant::OP_EQUAL, Variant::BOOL, Variant::BOOL)(&two, &one, &result);
	EXPECT_TRUE(result);
	expect_equal(true, false, false);
}

TEST_F(VariantComparisonTest, NumberAndTextOrderings) {
	using V = std::vector<int>;
	EXPECT_EQ(orderings(int64_t(1), 1.5), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(int64_t(2), 2.0), V({ 0, 1, 0, 1 }));
	EXPECT_EQ(orderings(int64_t(9007199254740993), 9007199254740992.0), V({ 0, 1, 0, 1 }));
	EXPECT_EQ(orderings(COMPARISON_NAN_VALUE, COMPARISON_NAN_VALUE), V({ 0, 0, 0, 0 }));
	EXPECT_EQ(orderings(COMPARISON_NAN_VALUE, 1.0), V({ 0, 0, 0, 0 }));
	EXPECT_EQ(orderings(false, true), V({ 1, -1, 0, -1 }));
	EXPECT_EQ(orderings(true, true), V({ 0, -1, 0, -1 }));
	EXPECT_EQ(orderings(String("Z"), String("a")), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(String("ab"), String("abc")), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(String("b"), String("abc")), V({ 0, 0, 1, 1 }));
	EXPECT_EQ(orderings(String(), String()), V({ 0, 1, 0, 1 }));
	EXPECT_EQ(orderings(String(U"é"), String("z")), V({ 0, 0, 1, 1 }));
	EXPECT_EQ(orderings(StringName(), StringName("a")), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(StringName("a"), StringName("a")), V({ 0, 1, 0, 1 }));
	EXPECT_EQ(orderings(RID::from_uint64(uint64_t(1) << 63), RID::from_uint64(1)), V({ 0, 0, 1, 1 }));
}

TEST_F(VariantComparisonTest, VectorOrderingsDecideAtTheFirstUnequalPair) {
	using V = std::vector<int>;
	const float nan = float(COMPARISON_NAN_VALUE);
	EXPECT_EQ(orderings(Vector2(1, 5), Vector2(2, 0)), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(Vector2(1, 5), Vector2(1, 6)), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(Vector2(1, 5), Vector2(1, 5)), V({ 0, 1, 0, 1 }));
	EXPECT_EQ(orderings(Vector2(nan, 0), Vector2(nan, 1)), V({ 0, 0, 0, 0 }));
	EXPECT_EQ(orderings(Vector2(nan, 0), Vector2(nan, 0)), V({ 0, 0, 0, 0 }));
	EXPECT_EQ(orderings(Vector2(-0.0f, 1), Vector2(0.0f, 2)), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(Vector3i(-1, 0, 0), Vector3i(0, 0, 0)), V({ 1, 1, 0, 0 }));
	EXPECT_EQ(orderings(Vector4i(1, 2, 3, 4), Vector4i(1, 2, 3, 4)), V({ 0, 1, 0, 1 }));
}

TEST_F(VariantComparisonTest, ArrayOrderingsUseTheValueOrdering) {
	using V = std::vector<int>;
	EXPECT_EQ(orderings(Array(), Array()), V({ 0, 1, 0, 1 }));
	EXPECT_EQ(orderings(array_of({ int64_t(1), int64_t(2) }), array_of({ int64_t(1), int64_t(3) }))[0], 1);
	EXPECT_EQ(orderings(array_of({ int64_t(1), int64_t(2) }), array_of({ int64_t(1), int64_t(2), int64_t(0) }))[0], 1);
	EXPECT_EQ(orderings(Array(), array_of({ Variant() }))[0], 1);
	EXPECT_EQ(orderings(array_of({ int64_t(3) }), array_of({ int64_t(1), int64_t(2) }))[0], 0);
	EXPECT_EQ(orderings(array_of({ int64_t(2) }), array_of({ 1.5 }))[0], 1);
	EXPECT_EQ(orderings(array_of({ 1.5 }), array_of({ int64_t(2) }))[0], 0);
	EXPECT_EQ(orderings(array_of({ COMPARISON_NAN_VALUE }), array_of({ COMPARISON_NAN_VALUE }))[1], 1);
	EXPECT_EQ(orderings(array_of({ Color(1, 0, 0), int64_t(1) }), array_of({ Color(0, 1, 0), int64_t(2) }))[0], 1);
	EXPECT_EQ(orderings(array_of({ array_of({ int64_t(1) }) }), array_of({ array_of({ int64_t(2) }) }))[0], 1);
}

TEST_F(VariantComparisonTest, SelfContainingArraysStopOrderingAtTheDepthLimit) {
	Array a;
	a.push_back(int64_t(1));
	a.push_back(a);
	Array b;
	b.push_back(int64_t(1));
	b.push_back(b);
	ErrorCapture errors;
	bool valid = false;
	const Variant less = evaluate_operator(Variant::OP_LESS, a, b, &valid);
	EXPECT_TRUE(valid);
	EXPECT_FALSE(bool(less));
	EXPECT_TRUE(errors.has_error("Max recursion reached", "operator<"));
	a.clear();
	b.clear();
}

TEST_F(VariantComparisonTest, LogicUsesTheTruthOfEachType) {
	EXPECT_EQ(truth(Variant::OP_OR, COMPARISON_NAN_VALUE, false), 1);
	EXPECT_EQ(truth(Variant::OP_NOT, COMPARISON_NAN_VALUE, Variant()), 0);
	EXPECT_EQ(truth(Variant::OP_OR, -0.0, false), 0);
	EXPECT_EQ(truth(Variant::OP_NOT, -0.0, Variant()), 1);
	EXPECT_EQ(truth(Variant::OP_XOR, true, true), 0);
	EXPECT_EQ(truth(Variant::OP_XOR, int64_t(5), 0.0), 1);
	EXPECT_EQ(truth(Variant::OP_AND, int64_t(5), true), 1);
	EXPECT_EQ(truth(Variant::OP_AND, Variant(), Variant()), -1);
	EXPECT_EQ(truth(Variant::OP_XOR, Variant(), Variant()), -1);
	EXPECT_EQ(truth(Variant::OP_AND, String("x"), true), -1);
	EXPECT_EQ(truth(Variant::OP_NOT, true, true), -1);
}

TEST_F(VariantComparisonTest, NotIsTrueForTheDefaultOfEachType) {
	struct Case {
		Variant value;
		int expected;
	};
	Array typed;
	typed.set_typed(Variant::INT, StringName(), Variant());
	const Case cases[] = {
		{ Transform2D(), 1 },
		{ Transform2D(0, 0, 0, 0, 0, 0), 0 },
		{ Basis(), 1 },
		{ Basis(0, 0, 0, 0, 0, 0, 0, 0, 0), 0 },
		{ Transform3D(), 1 },
		{ Projection(), 1 },
		{ Projection(Vector4(), Vector4(), Vector4(), Vector4()), 0 },
		{ Quaternion(0, 0, 0, 0), 0 },
		{ Quaternion(0, 0, 0, 1), 1 },
		{ Color(0, 0, 0, 0), 0 },
		{ Color(0, 0, 0, 1), 1 },
		{ Vector2(float(COMPARISON_NAN_VALUE), 0), 0 },
		{ String(), 1 },
		{ String(" "), 0 },
		{ typed, 1 },
		{ array_of({ Variant() }), 0 },
		{ NodePath(String()), 1 },
		{ PackedByteArray(), 1 },
		{ Variant(static_cast<Object *>(nullptr)), 1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(truth(Variant::OP_NOT, c.value, Variant()), c.expected) << int(c.value.get_type());
	}
}

TEST_F(VariantComparisonTest, FreedObjectsAreFalseUnlessOnlyThePointerIsTested) {
	Object *object = memnew(Object);
	const Variant held(object);
	EXPECT_EQ(truth(Variant::OP_OR, held, false), 1);
	memdelete(object);
	EXPECT_TRUE(bool(evaluate_operator(Variant::OP_NOT, held, Variant())));
	EXPECT_TRUE(bool(validated_operator(Variant::OP_NOT, held, Variant())));
	EXPECT_FALSE(bool(evaluate_operator(Variant::OP_OR, held, false)));
	EXPECT_FALSE(bool(validated_operator(Variant::OP_OR, held, false)));
	EXPECT_TRUE(bool(pointer_operator(Variant::OP_OR, held, false)));
	EXPECT_FALSE(bool(pointer_operator(Variant::OP_NOT, held, Variant())));
	// A null pointer to the object pointer is the null object.
	bool result = true;
	Variant::get_ptr_operator_evaluator(Variant::OP_NOT, Variant::OBJECT, Variant::NIL)(nullptr, nullptr, &result);
	EXPECT_TRUE(result);
}

TEST_F(VariantComparisonTest, PointerFormsWithNilReadOnlyTheOtherSide) {
	const bool yes = true;
	bool result = true;
	Variant::get_ptr_operator_evaluator(Variant::OP_AND, Variant::BOOL, Variant::NIL)(&yes, nullptr, &result);
	EXPECT_FALSE(result);
	Variant::get_ptr_operator_evaluator(Variant::OP_OR, Variant::NIL, Variant::BOOL)(nullptr, &yes, &result);
	EXPECT_TRUE(result);
	EXPECT_EQ(truth(Variant::OP_AND, Variant(), true), 0);
}

TEST_F(VariantComparisonTest, ContainmentInTextsAndPackedArrays) {
	EXPECT_EQ(truth(Variant::OP_IN, String(), String()), 0);
	EXPECT_EQ(truth(Variant::OP_IN, String(), String("abc")), 0);
	EXPECT_EQ(truth(Variant::OP_IN, String("bc"), StringName("abc")), 1);
	EXPECT_EQ(truth(Variant::OP_IN, String("BC"), String("abc")), 0);
	PackedStringArray strings;
	strings.push_back(String());
	strings.push_back(String("name"));
	EXPECT_EQ(truth(Variant::OP_IN, String(), strings), 1);
	EXPECT_EQ(truth(Variant::OP_IN, StringName("name"), strings), 1);
	PackedFloat64Array doubles;
	doubles.push_back(1.0);
	doubles.push_back(0.0);
	doubles.push_back(COMPARISON_NAN_VALUE);
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(1), doubles), 1);
	EXPECT_EQ(truth(Variant::OP_IN, -0.0, doubles), 1);
	EXPECT_EQ(truth(Variant::OP_IN, COMPARISON_NAN_VALUE, doubles), 0);
	PackedByteArray bytes;
	bytes.push_back(44);
	bytes.push_back(255);
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(300), bytes), 1);
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(-1), bytes), 1);
	EXPECT_EQ(truth(Variant::OP_IN, 255.9, bytes), 1);
	PackedInt32Array ints;
	ints.push_back(2);
	ints.push_back(-2);
	ints.push_back(1);
	EXPECT_EQ(truth(Variant::OP_IN, 2.9, ints), 1);
	EXPECT_EQ(truth(Variant::OP_IN, -2.9, ints), 1);
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(4294967297), ints), 1);
	PackedFloat32Array floats;
	floats.push_back(16777216.0f);
	floats.push_back(0.1f);
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(16777217), floats), 1);
	EXPECT_EQ(truth(Variant::OP_IN, 0.1, floats), 1);
	PackedVector2Array vectors;
	vectors.push_back(Vector2(float(COMPARISON_NAN_VALUE), 0));
	EXPECT_EQ(truth(Variant::OP_IN, Vector2(float(COMPARISON_NAN_VALUE), 0), vectors), 0);
	EXPECT_EQ(truth(Variant::OP_IN, Vector2i(), vectors), -1);
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(1), String("1")), -1);
}

TEST_F(VariantComparisonTest, ContainmentInArraysAndDictionaries) {
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(1), array_of({ 1.0 })), 0);
	EXPECT_EQ(truth(Variant::OP_IN, COMPARISON_NAN_VALUE, array_of({ COMPARISON_NAN_VALUE })), 1);
	EXPECT_EQ(truth(Variant::OP_IN, String("a"), array_of({ StringName("a") })), 1);
	Dictionary dictionary;
	dictionary[Variant()] = int64_t(5);
	EXPECT_EQ(truth(Variant::OP_IN, Variant(), dictionary), 1);
	EXPECT_EQ(truth(Variant::OP_IN, int64_t(5), dictionary), 0);

	Array typed;
	typed.set_typed(Variant::INT, StringName(), Variant());
	{
		ErrorCapture errors;
		EXPECT_EQ(truth(Variant::OP_IN, String("x"), typed), 0);
		EXPECT_EQ(errors.count(), 0);
	}
	typed.push_back(int64_t(1));
	ErrorCapture errors;
	bool valid = false;
	EXPECT_FALSE(bool(evaluate_operator(Variant::OP_IN, String("x"), typed, &valid)));
	EXPECT_TRUE(valid);
	EXPECT_GE(errors.count(), 1);
}

TEST_F(VariantComparisonTest, ContainmentInAFreedObjectFails) {
	Object *object = memnew(Object);
	const Variant held(object);
	memdelete(object);
	ErrorCapture errors;
	bool valid = true;
	const Variant checked = evaluate_operator(Variant::OP_IN, String("name"), held, &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(String(checked), String("Invalid base object for 'in'"));
	EXPECT_FALSE(bool(validated_operator(Variant::OP_IN, String("name"), held)));
	EXPECT_TRUE(errors.has_error("Method/function failed.", "validated_evaluate"));
	EXPECT_EQ(errors.last().message, "Invalid base object for 'in'.");
	bool result = true;
	const String name("name");
	Variant::get_ptr_operator_evaluator(Variant::OP_IN, Variant::STRING, Variant::OBJECT)(&name, nullptr, &result);
	EXPECT_FALSE(result);
}

TEST_F(VariantComparisonTest, TheTableHoldsEachOperatorsTriples) {
	const int expected[Variant::OP_MAX] = { 119, 119, 15, 14, 15, 14, 27, 12, 74, 33, 11, 11, 85, 4, 1, 1, 1, 1, 1, 1,
		24, 25, 24, 39, 100 };
	int total = 0;
	for (int op = 0; op < Variant::OP_MAX; op++) {
		const int count = registered_pairs(Variant::Operator(op));
		EXPECT_EQ(count, expected[op]) << op;
		total += count;
	}
	EXPECT_EQ(total, 771);
}

TEST_F(VariantComparisonTest, TheThreeFormsAgreeOnEveryTripleForDefaultOperands) {
	for (int op = 0; op < Variant::OP_MAX; op++) {
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				const Variant::Operator oper = Variant::Operator(op);
				if (Variant::get_validated_operator_evaluator(oper, Variant::Type(a), Variant::Type(b)) == nullptr) {
					bool valid = true;
					Variant left;
					Variant right;
					retype_result(left, Variant::Type(a));
					retype_result(right, Variant::Type(b));
					EXPECT_EQ(evaluate_operator(oper, left, right, &valid).get_type(), Variant::NIL);
					EXPECT_FALSE(valid);
					continue;
				}
				Variant left;
				Variant right;
				retype_result(left, Variant::Type(a));
				retype_result(right, Variant::Type(b));
				bool valid = false;
				ErrorCapture errors;
				const Variant checked = evaluate_operator(oper, left, right, &valid);
				if (!valid) {
					continue; // A refused divisor: the forms differ by design.
				}
				EXPECT_TRUE(SameBits(checked, validated_operator(oper, left, right)))
						<< op << " " << a << " " << b;
				EXPECT_TRUE(SameBits(checked, pointer_operator(oper, left, right))) << op << " " << a << " " << b;
			}
		}
	}
}
