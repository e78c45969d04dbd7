#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/variant/operator_forms.h"
#include "tests/core/variant/test_variant_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Sums, differences, products and concatenation through the operator table.

class VariantArithmeticTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_string_names_configured();
		ensure_operators_registered();
	}
};

namespace {

Variant add(const Variant &p_a, const Variant &p_b) {
	bool valid = false;
	const Variant result = evaluate_operator(Variant::OP_ADD, p_a, p_b, &valid);
	EXPECT_TRUE(valid);
	return result;
}

Variant multiply(const Variant &p_a, const Variant &p_b) {
	bool valid = false;
	const Variant result = evaluate_operator(Variant::OP_MULTIPLY, p_a, p_b, &valid);
	EXPECT_TRUE(valid);
	return result;
}

constexpr int64_t TWO_53 = int64_t(1) << 53;

template <class T>
bool same_elements(const Vector<T> &p_a, const Vector<T> &p_b) {
	return same_bits(Variant(p_a), Variant(p_b));
}

bool same_float(float p_a, float p_b) {
	return memcmp(&p_a, &p_b, sizeof(float)) == 0;
}

} // namespace

TEST_F(VariantArithmeticTest, IntegersWrapAndMixedNumbersUseDoubles) {
	EXPECT_EQ(int64_t(add(INT64_MAX, int64_t(1))), INT64_MIN);
	EXPECT_EQ(int64_t(evaluate_operator(Variant::OP_SUBTRACT, INT64_MIN, int64_t(1))), INT64_MAX);
	EXPECT_EQ(int64_t(multiply(int64_t(1) << 32, int64_t(1) << 32)), 0);
	const Variant mixed = add(TWO_53 + 1, 0.0);
	EXPECT_EQ(mixed.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(mixed), double(TWO_53));
	EXPECT_EQ(double(evaluate_operator(Variant::OP_SUBTRACT, 1.5, int64_t(2))), -0.5);
	EXPECT_EQ(double(evaluate_operator(Variant::OP_SUBTRACT, int64_t(2), 1.5)), 0.5);
	EXPECT_EQ(add(int64_t(1), int64_t(2)).get_type(), Variant::INT);
}

TEST_F(VariantArithmeticTest, VectorsWorkPerComponentInTheirOwnPrecision) {
	EXPECT_EQ(Vector2i(add(Vector2i(INT32_MAX, 0), Vector2i(1, 0))), Vector2i(INT32_MIN, 0));
	// An int meets integer components with its low 32 bits.
	EXPECT_EQ(Vector2i(multiply((int64_t(1) << 32) + 2, Vector2i(3, 1))), Vector2i(6, 2));
	EXPECT_EQ(Vector2i(multiply(Vector2i(3, 1), (int64_t(1) << 32) + 2)), Vector2i(6, 2));
	// An int meets float components with one rounding, straight from 64 bits.
	const Vector2 rounded = multiply(TWO_53 + (int64_t(1) << 29) + 1, Vector2(1, 1));
	EXPECT_EQ(rounded.x, float(TWO_53 + (int64_t(1) << 30)));
	// A float scalar is rounded to 32 bits before the product.
	EXPECT_EQ(Vector2(multiply(1.0 + std::ldexp(1.0, -24), Vector2(3, 3))), Vector2(3, 3));
	const Variant widened = multiply(Vector2i((1 << 24) + 1, 3), 1.0);
	EXPECT_EQ(widened.get_type(), Variant::VECTOR2);
	EXPECT_EQ(Vector2(widened), Vector2(float(1 << 24), 3));
	EXPECT_EQ(Vector3(evaluate_operator(Variant::OP_SUBTRACT, Vector3(1, 2, 3), Vector3(1, 1, 1))), Vector3(0, 1, 2));
	EXPECT_EQ(Vector4i(multiply(Vector4i(1, 2, 3, 4), Vector4i(2, 2, 2, 2))), Vector4i(2, 4, 6, 8));
	EXPECT_EQ(Color(add(Color(0.5f, 0.5f, 0.5f, 1), Color(1, 0, 0, 1))), Color(1.5f, 0.5f, 0.5f, 2));
	EXPECT_EQ(Quaternion(add(Quaternion(1, 2, 3, 4), Quaternion(1, 1, 1, 1))), Quaternion(2, 3, 4, 5));
}

TEST_F(VariantArithmeticTest, UnregisteredPairsAreRefused) {
	const Variant pairs[][2] = {
		{ String("a"), int64_t(1) },
		{ Vector2(1, 1), Vector2i(1, 1) },
		{ Vector2(1, 1), int64_t(1) },
		{ PackedByteArray(), PackedInt32Array() },
		{ Array(), PackedByteArray() },
	};
	for (const auto &pair : pairs) {
		bool valid = true;
		EXPECT_EQ(evaluate_operator(Variant::OP_ADD, pair[0], pair[1], &valid).get_type(), Variant::NIL);
		EXPECT_FALSE(valid);
	}
}

TEST_F(VariantArithmeticTest, TextConcatenationGivesAString) {
	EXPECT_EQ(String(add(String("ab"), String("cd"))), String("abcd"));
	const Variant names = add(StringName("ab"), StringName("cd"));
	EXPECT_EQ(names.get_type(), Variant::STRING);
	EXPECT_EQ(String(names), String("abcd"));
	EXPECT_EQ(String(add(StringName(), String("x"))), String("x"));
	EXPECT_EQ(String(add(String("x"), StringName("y"))), String("xy"));
}

TEST_F(VariantArithmeticTest, ArrayConcatenationTypingAndSharing) {
	Array typed_one;
	typed_one.set_typed(Variant::INT, StringName(), Variant());
	typed_one.push_back(int64_t(1));
	Array typed_two;
	typed_two.set_typed(Variant::INT, StringName(), Variant());
	typed_two.push_back(int64_t(2));
	const Array untyped = { int64_t(3) };

	const Array both = add(typed_one, typed_two);
	EXPECT_TRUE(both.is_typed());
	EXPECT_EQ(both.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(both.size(), 2);
	EXPECT_FALSE(Array(add(typed_one, untyped)).is_typed());
	EXPECT_FALSE(Array(add(untyped, typed_one)).is_typed());

	// a + a leaves a alone.
	const Array a = { String("x") };
	const Array twice = add(a, a);
	EXPECT_EQ(twice.size(), 2);
	EXPECT_EQ(a.size(), 1);

	// Nested arrays are shared, not duplicated.
	Array inner = { int64_t(1) };
	const Array outer = { inner };
	Array sum = add(outer, Array());
	Array first = sum[0];
	first.push_back(int64_t(2));
	EXPECT_EQ(inner.size(), 2);
}

TEST_F(VariantArithmeticTest, PackedConcatenationSharesUntilWritten) {
	const PackedInt32Array left = { 1, 2 };
	const Variant sum = add(left, PackedInt32Array());
	EXPECT_EQ(VariantTestAccess::wrapped_array<int32_t>(sum).ptr(), left.ptr());
	VariantTestAccess::wrapped_array<int32_t>(sum).set(0, 9);
	EXPECT_EQ(left[0], 1);
	EXPECT_TRUE(same_elements(PackedInt32Array(add(PackedInt32Array(), PackedInt32Array({ 3 }))), PackedInt32Array({ 3 })));
	const PackedStringArray texts = add(PackedStringArray({ String("a") }), PackedStringArray({ String("b"), String("c") }));
	EXPECT_TRUE(same_elements(texts, PackedStringArray({ String("a"), String("b"), String("c") })));
}

// A result whose packed-array wrapper another value shares gets a wrapper of its own, in the
// evaluate form and (where the table writes in place) in the validated form alike.
TEST_F(VariantArithmeticTest, SharedResultWrappersAreNeverWritten) {
	const Variant operand = PackedByteArray({ 1, 2 });
	Variant result = PackedByteArray({ 7 });
	const Variant other = result;
	bool valid = false;
	Variant::evaluate(Variant::OP_ADD, operand, operand, result, valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(same_elements(PackedByteArray(other), PackedByteArray({ 7 })));
	EXPECT_TRUE(same_elements(PackedByteArray(result), PackedByteArray({ 1, 2, 1, 2 })));

	Variant shared = PackedVector2Array({ Vector2(5, 5) });
	const Variant sharer = shared;
	Transform2D doubled;
	doubled[0] = Vector2(2, 0);
	doubled[1] = Vector2(0, 2);
	validated_operator_into(Variant::OP_MULTIPLY, doubled, PackedVector2Array({ Vector2(1, 1) }), shared);
	EXPECT_TRUE(same_elements(PackedVector2Array(sharer), PackedVector2Array({ Vector2(5, 5) })));
	EXPECT_TRUE(same_elements(PackedVector2Array(shared), PackedVector2Array({ Vector2(2, 2) })));

	// An unshared wrapper is written in place.
	Variant alone = PackedByteArray({ 0 });
	const Variant::PackedArrayRefBase *wrapper = VariantTestAccess::wrapper(alone);
	validated_operator_into(Variant::OP_ADD, operand, operand, alone);
	EXPECT_EQ(VariantTestAccess::wrapper(alone), wrapper);
	EXPECT_EQ(PackedByteArray(alone).size(), 4);
}

TEST_F(VariantArithmeticTest, ProductsWithTransformsAndColours) {
	Transform2D scale_two;
	scale_two[0] = Vector2(2, 0);
	scale_two[1] = Vector2(0, 2);
	// Backward products do not undo scaling.
	EXPECT_EQ(Vector2(multiply(Vector2(2, 0), scale_two)), Vector2(4, 0));
	EXPECT_EQ(Vector2(multiply(scale_two, Vector2(1, 3))), Vector2(2, 6));
	const Transform2D doubled = multiply(Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(1, 2)), int64_t(2));
	EXPECT_EQ(doubled[2], Vector2(2, 4));

	EXPECT_EQ(Color(multiply(Color(0.5f, 0.5f, 0.5f, 1), int64_t(2))), Color(1, 1, 1, 2));
	EXPECT_EQ(Color(multiply(2.0, Color(0.5f, 0.5f, 0.5f, 1))), Color(1, 1, 1, 2));
	EXPECT_EQ(Quaternion(multiply(int64_t(3), Quaternion(1, 2, 3, 4))), Quaternion(3, 6, 9, 12));
	EXPECT_EQ(Quaternion(multiply(Quaternion(1, 2, 3, 4), int64_t(3))), Quaternion(3, 6, 9, 12));
	EXPECT_EQ(Quaternion(multiply(Quaternion(1, 2, 3, 4), (int64_t(1) << 24) + 1)).x, float(1 << 24));
	EXPECT_EQ(Vector3(multiply(Quaternion(), Vector3(1, 2, 3))), Vector3(1, 2, 3));

	// A quarter turn about z and back.
	const float h = std::sqrt(0.5f);
	const Quaternion turn(0, 0, h, h);
	const Vector3 turned = multiply(turn, Vector3(1, 0, 0));
	EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
	EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
	const Vector3 back = multiply(turned, turn);
	EXPECT_NEAR(back.x, 1.0f, 1e-6f);
	EXPECT_NEAR(back.y, 0.0f, 1e-6f);
}

TEST_F(VariantArithmeticTest, BoxesPlanesAndProjections) {
	const ::AABB box = multiply(Transform3D(), ::AABB(Vector3(), Vector3(-1, -1, -1)));
	EXPECT_EQ(box.position, Vector3(-1, -1, -1));
	EXPECT_EQ(box.size, Vector3(1, 1, 1));
	const ::AABB back = multiply(::AABB(Vector3(), Vector3(-1, -1, -1)), Transform3D());
	EXPECT_EQ(back.position, Vector3(-1, -1, -1));
	EXPECT_EQ(back.size, Vector3(1, 1, 1));

	const Rect2 rect = multiply(Transform2D(), Rect2(Vector2(0, 0), Vector2(-2, -3)));
	EXPECT_EQ(rect.position, Vector2(-2, -3));
	EXPECT_EQ(rect.size, Vector2(2, 3));

	Transform3D zero_basis;
	zero_basis.basis = Basis(0, 0, 0, 0, 0, 0, 0, 0, 0);
	const Plane flat = multiply(zero_basis, Plane(Vector3(0, 1, 0), 2));
	EXPECT_EQ(flat.normal, Vector3(0, 0, 0));
	EXPECT_EQ(flat.d, 0.0f);

	Transform3D moved;
	moved.origin = Vector3(0, 3, 0);
	const Plane up = multiply(moved, Plane(Vector3(0, 1, 0), 2));
	EXPECT_EQ(up.normal, Vector3(0, 1, 0));
	EXPECT_EQ(up.d, 5.0f);
	const Plane down = multiply(Plane(Vector3(0, 1, 0), 2), moved);
	EXPECT_EQ(down.d, -1.0f);

	// Every term of each element is -0: the sum starts from +0.
	Projection negative_zeros;
	for (int i = 0; i < 4; i++) {
		negative_zeros[i] = Vector4(-0.0f, -0.0f, -0.0f, -0.0f);
	}
	Projection ones;
	for (int i = 0; i < 4; i++) {
		ones[i] = Vector4(1, 1, 1, 1);
	}
	const Projection product = multiply(negative_zeros, ones);
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			EXPECT_TRUE(same_float(product[i][j], 0.0f)) << i << "," << j;
		}
	}
}

TEST_F(VariantArithmeticTest, PackedVectorProductsLeaveTheOperand) {
	const PackedVector3Array points = { Vector3(1, 2, 3) };
	Transform3D moved;
	moved.origin = Vector3(1, 1, 1);
	EXPECT_TRUE(same_elements(PackedVector3Array(multiply(moved, points)), PackedVector3Array({ Vector3(2, 3, 4) })));
	EXPECT_TRUE(same_elements(PackedVector3Array(multiply(points, moved)), PackedVector3Array({ Vector3(0, 1, 2) })));
	EXPECT_TRUE(same_elements(points, PackedVector3Array({ Vector3(1, 2, 3) })));
	EXPECT_TRUE(PackedVector2Array(multiply(PackedVector2Array(), Transform2D())).is_empty());
}

// The evaluate form into a result of the result type overwrites its pooled block in place.
TEST_F(VariantArithmeticTest, PooledResultIsReused) {
	Variant result = Transform3D();
	const void *block = VariantTestAccess::payload_pointer(result);
	bool valid = false;
	Variant::evaluate(Variant::OP_MULTIPLY, Transform3D(), 2.0, result, valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(VariantTestAccess::payload_pointer(result), block);
	EXPECT_EQ(Transform3D(result).basis[0][0], 2.0f);
}
