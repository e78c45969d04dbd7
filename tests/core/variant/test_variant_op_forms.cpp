#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/narrow_string.h"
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

// The arithmetic, division, remainder, power, sign, bit and formatting operators: what the table
// holds for them, and that their three forms agree bit for bit.

class VariantOperatorFormsTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_string_names_configured();
		ensure_operators_registered();
	}
};

namespace {

const Variant::Operator OPERATORS[] = {
	Variant::OP_ADD,
	Variant::OP_SUBTRACT,
	Variant::OP_MULTIPLY,
	Variant::OP_DIVIDE,
	Variant::OP_NEGATE,
	Variant::OP_POSITIVE,
	Variant::OP_MODULE,
	Variant::OP_POWER,
	Variant::OP_SHIFT_LEFT,
	Variant::OP_SHIFT_RIGHT,
	Variant::OP_BIT_AND,
	Variant::OP_BIT_OR,
	Variant::OP_BIT_XOR,
	Variant::OP_BIT_NEGATE,
};

// Values of every type, with awkward numbers among them.
std::vector<Variant> sample_values() {
	const float nan = std::nanf("");
	std::vector<Variant> values = {
		Variant(),
		true,
		int64_t(0),
		int64_t(7),
		int64_t(-7),
		INT64_MIN,
		int64_t(-1),
		(int64_t(1) << 32) + 3,
		(int64_t(1) << 53) + 1,
		0.5,
		-0.0,
		std::nan(""),
		-1e300,
		String("%s"),
		String("%d|%v"),
		String("text"),
		StringName("%s"),
		Vector2(1.5f, -0.0f),
		Vector2i(INT32_MIN, 7),
		Rect2(1, 2, -3, 4),
		Rect2i(1, 2, 3, 4),
		Vector3(1, nan, -2),
		Vector3i(5, -5, 0),
		Transform2D(Vector2(2, 1), Vector2(0, 3), Vector2(4, -6)),
		Vector4(1, 2, 3, 4),
		Vector4i(9, -9, INT32_MIN, 3),
		Plane(Vector3(0, 1, 0), 2),
		Quaternion(0.5f, -0.5f, 0.5f, 0.5f),
		::AABB(Vector3(1, 2, 3), Vector3(-1, 2, 0.5f)),
		Basis(1, 2, 0, 0, 1, 3, 2, 0, 1),
		Transform3D(Basis(2, 0, 0, 0, 0, -1, 0, 1, 0), Vector3(1, 2, 3)),
		Projection(Vector4(1, 2, 3, 4), Vector4(-0.0f, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(5, 6, 7, 1)),
		Color(0.25f, 0.5f, 0.75f, 1),
		NodePath("a/b"),
		::RID(),
		Variant(static_cast<Object *>(nullptr)),
		Callable(),
		Signal(),
		Dictionary{ { String("k"), int64_t(1) } },
		Array{ int64_t(3), String("x") },
		Array{ Vector2(1, 2) },
		PackedByteArray({ 1, 2 }),
		PackedInt32Array({ -3 }),
		PackedInt64Array({ INT64_MIN }),
		PackedFloat32Array({ -0.0f }),
		PackedFloat64Array({ 0.5 }),
		PackedStringArray({ String("a") }),
		PackedVector2Array({ Vector2(1, 2), Vector2(-3, 0.5f) }),
		PackedVector3Array({ Vector3(1, 2, 3) }),
		PackedColorArray({ Color(1, 0, 0, 1) }),
		PackedVector4Array({ Vector4(1, 2, 3, 4) }),
	};
	return values;
}

} // namespace

TEST_F(VariantOperatorFormsTest, TableHoldsTheRegisteredTriples) {
	const struct {
		Variant::Operator op;
		int count;
	} counts[] = {
		{ Variant::OP_ADD, 27 },
		{ Variant::OP_SUBTRACT, 12 },
		{ Variant::OP_MULTIPLY, 74 },
		{ Variant::OP_DIVIDE, 33 },
		{ Variant::OP_NEGATE, 11 },
		{ Variant::OP_POSITIVE, 11 },
		{ Variant::OP_MODULE, 85 },
		{ Variant::OP_POWER, 4 },
		{ Variant::OP_SHIFT_LEFT, 1 },
		{ Variant::OP_SHIFT_RIGHT, 1 },
		{ Variant::OP_BIT_AND, 1 },
		{ Variant::OP_BIT_OR, 1 },
		{ Variant::OP_BIT_XOR, 1 },
		{ Variant::OP_BIT_NEGATE, 1 },
	};
	for (const auto &c : counts) {
		int registered = 0;
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				const Variant::Type type_a = Variant::Type(a);
				const Variant::Type type_b = Variant::Type(b);
				if (Variant::get_operator_return_type(c.op, type_a, type_b) == Variant::NIL) {
					continue;
				}
				registered++;
				EXPECT_NE(Variant::get_validated_operator_evaluator(c.op, type_a, type_b), nullptr);
				EXPECT_NE(Variant::get_ptr_operator_evaluator(c.op, type_a, type_b), nullptr);
			}
		}
		EXPECT_EQ(registered, c.count) << Variant::get_operator_name(c.op).to_utf8_bytes().get_data();
	}
	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_MULTIPLY, Variant::VECTOR2I, Variant::FLOAT), Variant::VECTOR2);
	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_DIVIDE, Variant::VECTOR3I, Variant::FLOAT), Variant::VECTOR3);
	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_POWER, Variant::INT, Variant::INT), Variant::INT);
	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_ADD, Variant::STRING_NAME, Variant::STRING_NAME), Variant::STRING);
}

// Every registered triple among the samples, through all three forms: the same result bits. Only
// refused operations (zero divisors, failed formats) are left out, as the forms tell those apart
// by design.
TEST_F(VariantOperatorFormsTest, ThreeFormsGiveTheSameBits) {
	ErrorCapture errors;
	const std::vector<Variant> values = sample_values();
	int compared = 0;
	for (const Variant::Operator op : OPERATORS) {
		for (const Variant &left : values) {
			for (const Variant &right : values) {
				if (Variant::get_operator_return_type(op, left.get_type(), right.get_type()) == Variant::NIL) {
					continue;
				}
				bool valid = false;
				const Variant evaluated = evaluate_operator(op, left, right, &valid);
				if (!valid) {
					continue;
				}
				compared++;
				EXPECT_TRUE(SameBits(evaluated, validated_operator(op, left, right)))
						<< Variant::get_operator_name(op).to_utf8_bytes().get_data() << " " << left.get_type() << " "
						<< right.get_type();
				EXPECT_TRUE(SameBits(evaluated, pointer_operator(op, left, right)))
						<< Variant::get_operator_name(op).to_utf8_bytes().get_data() << " " << left.get_type() << " "
						<< right.get_type();
			}
		}
	}
	EXPECT_GT(compared, 0);
	EXPECT_TRUE(errors.empty());
}
