#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/variant/operator_forms.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// Division, remainder, power, sign and bit operators through the operator table.

class VariantDivisionTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_string_names_configured();
		ensure_operators_registered();
	}
};

namespace {

Variant valid_result(Variant::Operator p_op, const Variant &p_a, const Variant &p_b = Variant()) {
	bool valid = false;
	const Variant result = evaluate_operator(p_op, p_a, p_b, &valid);
	EXPECT_TRUE(valid);
	return result;
}

bool is_negative_zero(double p_value) {
	return p_value == 0.0 && std::signbit(p_value);
}

constexpr int64_t TWO_32 = int64_t(1) << 32;
const double DIVISION_INF = std::numeric_limits<double>::infinity();

} // namespace

TEST_F(VariantDivisionTest, NumberQuotients) {
	EXPECT_EQ(int64_t(valid_result(Variant::OP_DIVIDE, int64_t(7), int64_t(2))), 3);
	EXPECT_EQ(int64_t(valid_result(Variant::OP_DIVIDE, int64_t(-7), int64_t(2))), -3);
	EXPECT_EQ(int64_t(valid_result(Variant::OP_DIVIDE, INT64_MIN, int64_t(-1))), INT64_MIN);
	EXPECT_EQ(double(valid_result(Variant::OP_DIVIDE, 1.0, int64_t(0))), DIVISION_INF);
	EXPECT_TRUE(std::isnan(double(valid_result(Variant::OP_DIVIDE, 0.0, 0.0))));
	EXPECT_EQ(double(valid_result(Variant::OP_DIVIDE, int64_t(1), 2.0)), 0.5);
	EXPECT_EQ(double(valid_result(Variant::OP_DIVIDE, (int64_t(1) << 53) + 1, 1.0)), double(int64_t(1) << 53));
}

// The evaluate form refuses zero divisors with the text in the result; the validated form reports
// and leaves zero; the pointer form leaves zero silently.
TEST_F(VariantDivisionTest, ZeroDivisorsInEachForm) {
	const struct {
		Variant::Operator op;
		Variant left;
		Variant right;
		const char *text;
	} cases[] = {
		{ Variant::OP_DIVIDE, int64_t(7), int64_t(0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Vector2i(1, 1), Vector2i(1, 0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Vector3i(1, 1, 1), int64_t(0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Vector4i(1, 1, 1, 1), TWO_32, "Division by zero error" },
		{ Variant::OP_MODULE, int64_t(5), int64_t(0), "Modulo by zero error" },
		{ Variant::OP_MODULE, Vector3i(7, 8, 9), Vector3i(2, 0, 4), "Modulo by zero error" },
		{ Variant::OP_MODULE, Vector2i(7, 8), TWO_32, "Modulo by zero error" },
	};
	for (const auto &c : cases) {
		bool valid = true;
		const Variant refused = evaluate_operator(c.op, c.left, c.right, &valid);
		EXPECT_FALSE(valid);
		EXPECT_EQ(refused.get_type(), Variant::STRING);
		EXPECT_EQ(String(refused), String(c.text));

		ErrorCapture errors;
		const Variant validated = validated_operator(c.op, c.left, c.right);
		EXPECT_TRUE(validated.is_zero_value());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "validated_evaluate");
		EXPECT_EQ(errors.last().error, "Method/function failed.");
		EXPECT_EQ(errors.last().message, std::string(c.text) + ".");

		errors.clear();
		EXPECT_TRUE(pointer_operator(c.op, c.left, c.right).is_zero_value());
		EXPECT_TRUE(errors.empty());
	}
}

TEST_F(VariantDivisionTest, IntegerVectorQuotients) {
	EXPECT_EQ(Vector2i(valid_result(Variant::OP_DIVIDE, Vector2i(7, -7), int64_t(2))), Vector2i(3, -3));
	EXPECT_EQ(Vector2i(valid_result(Variant::OP_DIVIDE, Vector2i(5, 5), TWO_32 + 2)), Vector2i(2, 2));
	EXPECT_EQ(Vector2i(valid_result(Variant::OP_DIVIDE, Vector2i(INT32_MIN, 4), Vector2i(-1, 2))), Vector2i(INT32_MIN, 2));

	bool valid = true;
	evaluate_operator(Variant::OP_DIVIDE, Vector2i(1, 1), 0.0, &valid);
	EXPECT_FALSE(valid);
	evaluate_operator(Variant::OP_DIVIDE, Vector2i(1, 1), -0.0, &valid);
	EXPECT_FALSE(valid);
	const Vector2 by_nan = valid_result(Variant::OP_DIVIDE, Vector2i(1, 1), std::nan(""));
	EXPECT_TRUE(std::isnan(by_nan.x));
	// The test is made before rounding to 32 bits.
	EXPECT_EQ(Vector2(valid_result(Variant::OP_DIVIDE, Vector2i(1, 1), 1e-50)), Vector2(INFINITY, INFINITY));
	EXPECT_EQ(Vector3(valid_result(Variant::OP_DIVIDE, Vector3(1, 2, 3), int64_t(0))), Vector3(INFINITY, INFINITY, INFINITY));
}

TEST_F(VariantDivisionTest, MatricesQuaternionsAndColoursByNumbers) {
	const Quaternion halved = valid_result(Variant::OP_DIVIDE, Quaternion(0, 0, 0, 2), 2.0);
	EXPECT_EQ(halved, Quaternion(0, 0, 0, 1));
	// Through the reciprocal: 1 / 3 rounded, then a product.
	const Quaternion thirds = valid_result(Variant::OP_DIVIDE, Quaternion(1, 1, 1, 1), 3.0);
	EXPECT_EQ(thirds.x, 1.0f * (1.0f / 3.0f));

	const Color divided = valid_result(Variant::OP_DIVIDE, Color(1, 1, 1, 1), Color(2, 4, 0, 1));
	EXPECT_EQ(divided, Color(0.5f, 0.25f, INFINITY, 1));
	EXPECT_EQ(Color(valid_result(Variant::OP_DIVIDE, Color(1, 0.5f, 0, 1), int64_t(2))), Color(0.5f, 0.25f, 0, 0.5f));

	const Transform2D moved(Vector2(2, 0), Vector2(0, 2), Vector2(4, 6));
	EXPECT_EQ(Transform2D(valid_result(Variant::OP_DIVIDE, moved, 2.0))[2], Vector2(2, 3));
	EXPECT_EQ(Transform2D(valid_result(Variant::OP_DIVIDE, moved, int64_t(2)))[0], Vector2(1, 0));

	const Basis by_zero = valid_result(Variant::OP_DIVIDE, Basis(), int64_t(0));
	EXPECT_EQ(by_zero[0][0], INFINITY);
	EXPECT_TRUE(std::isnan(by_zero[0][1]));
}

TEST_F(VariantDivisionTest, Remainders) {
	EXPECT_EQ(int64_t(valid_result(Variant::OP_MODULE, int64_t(-7), int64_t(3))), -1);
	EXPECT_EQ(int64_t(valid_result(Variant::OP_MODULE, int64_t(7), int64_t(-3))), 1);
	EXPECT_EQ(int64_t(valid_result(Variant::OP_MODULE, INT64_MIN, int64_t(-1))), 0);
	EXPECT_EQ(Vector4i(valid_result(Variant::OP_MODULE, Vector4i(9, -9, 10, 11), int64_t(4))), Vector4i(1, -1, 2, 3));
	EXPECT_EQ(Vector2i(valid_result(Variant::OP_MODULE, Vector2i(7, -7), TWO_32 + 3)), Vector2i(1, -1));
	EXPECT_EQ(Vector3i(valid_result(Variant::OP_MODULE, Vector3i(7, 8, INT32_MIN), Vector3i(2, 3, -1))), Vector3i(1, 2, 0));
	// Only int and the integer vectors have a remainder.
	bool valid = true;
	evaluate_operator(Variant::OP_MODULE, 7.5, 2.0, &valid);
	EXPECT_FALSE(valid);
}

// The vector-by-vector remainder's validated form gives the result its type first.
TEST_F(VariantDivisionTest, ValidatedVectorRemainderRetypesTheResult) {
	Variant result = String("previous");
	validated_operator_into(Variant::OP_MODULE, Vector2i(7, 9), Vector2i(4, 5), result);
	EXPECT_EQ(result.get_type(), Variant::VECTOR2I);
	EXPECT_EQ(Vector2i(result), Vector2i(3, 4));
}

TEST_F(VariantDivisionTest, Powers) {
	const struct {
		int64_t base;
		int64_t exponent;
		int64_t expected;
	} int_cases[] = {
		{ 2, 10, 1024 },
		{ 2, 62, int64_t(1) << 62 },
		{ 2, 63, INT64_MIN },
		{ 2, -1, 0 },
		{ 2, -2, 0 },
		{ 0, -1, INT64_MIN },
		{ 0, 0, 1 },
		{ (int64_t(1) << 53) + 1, 1, int64_t(1) << 53 },
	};
	for (const auto &c : int_cases) {
		const Variant result = valid_result(Variant::OP_POWER, c.base, c.exponent);
		EXPECT_EQ(result.get_type(), Variant::INT);
		EXPECT_EQ(int64_t(result), c.expected) << c.base << " ** " << c.exponent;
	}
	const Variant root = valid_result(Variant::OP_POWER, int64_t(4), 0.5);
	EXPECT_EQ(root.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(root), 2.0);
	EXPECT_TRUE(std::isnan(double(valid_result(Variant::OP_POWER, -8.0, 0.5))));
	EXPECT_EQ(double(valid_result(Variant::OP_POWER, 2.0, int64_t(-2))), 0.25);
	EXPECT_EQ(double(valid_result(Variant::OP_POWER, int64_t(0), -1.0)), DIVISION_INF);
}

TEST_F(VariantDivisionTest, Signs) {
	EXPECT_EQ(int64_t(valid_result(Variant::OP_NEGATE, INT64_MIN)), INT64_MIN);
	EXPECT_TRUE(is_negative_zero(double(valid_result(Variant::OP_NEGATE, 0.0))));
	EXPECT_TRUE(is_negative_zero(double(valid_result(Variant::OP_POSITIVE, -0.0))));
	EXPECT_EQ(Vector2i(valid_result(Variant::OP_NEGATE, Vector2i(INT32_MIN, 5))), Vector2i(INT32_MIN, -5));
	EXPECT_EQ(Color(valid_result(Variant::OP_NEGATE, Color(0.25f, 0.5f, 0.75f, 1))), Color(0.75f, 0.5f, 0.25f, 0));
	const Plane flipped = valid_result(Variant::OP_NEGATE, Plane(Vector3(0, 1, 0), 2));
	EXPECT_EQ(flipped.normal, Vector3(0, -1, 0));
	EXPECT_EQ(flipped.d, -2.0f);
	const Quaternion negated = valid_result(Variant::OP_NEGATE, Quaternion());
	EXPECT_TRUE(std::signbit(negated.x));
	EXPECT_EQ(negated.w, -1.0f);
	EXPECT_EQ(Vector4(valid_result(Variant::OP_POSITIVE, Vector4(1, -2, 3, -4))), Vector4(1, -2, 3, -4));

	// Only the eleven types have a sign, and the right operand must be Nil.
	bool valid = true;
	evaluate_operator(Variant::OP_NEGATE, Basis(), Variant(), &valid);
	EXPECT_FALSE(valid);
	evaluate_operator(Variant::OP_NEGATE, int64_t(1), int64_t(1), &valid);
	EXPECT_FALSE(valid);
}

TEST_F(VariantDivisionTest, ShiftsAndBits) {
	const struct {
		Variant::Operator op;
		int64_t left;
		int64_t right;
		int64_t expected;
	} cases[] = {
		{ Variant::OP_SHIFT_LEFT, 1, 63, INT64_MIN },
		{ Variant::OP_SHIFT_LEFT, 1, 64, 1 },
		{ Variant::OP_SHIFT_LEFT, 1, 65, 2 },
		{ Variant::OP_SHIFT_LEFT, 1, -1, INT64_MIN },
		{ Variant::OP_SHIFT_RIGHT, -16, 2, -4 },
		{ Variant::OP_SHIFT_RIGHT, -1, 100, -1 },
		{ Variant::OP_SHIFT_RIGHT, 256, 68, 16 },
		{ Variant::OP_SHIFT_RIGHT, 5, 64, 5 },
		{ Variant::OP_BIT_AND, 6, 3, 2 },
		{ Variant::OP_BIT_OR, 6, 3, 7 },
		{ Variant::OP_BIT_XOR, 6, 3, 5 },
		{ Variant::OP_BIT_AND, -1, 255, 255 },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(int64_t(valid_result(c.op, c.left, c.right)), c.expected) << c.left << " op " << c.right;
	}
	EXPECT_EQ(int64_t(valid_result(Variant::OP_BIT_NEGATE, int64_t(5))), -6);
	EXPECT_EQ(int64_t(valid_result(Variant::OP_BIT_NEGATE, int64_t(0))), -1);
}
