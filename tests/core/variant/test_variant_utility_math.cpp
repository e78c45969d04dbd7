// The math utility functions through the registry: results, result types and the argument checks
// of the polymorphic ones.

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/quaternion.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/string/narrow_string.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using CallError = Callable::CallError;

namespace {

constexpr double PI = 3.141592653589793;
constexpr double UTILITY_MATH_INF = std::numeric_limits<double>::infinity();
constexpr double UTILITY_MATH_NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t INT64_LOWEST = std::numeric_limits<int64_t>::min();

struct UtilityCase {
	const char *name;
	std::vector<Variant> args;
	Variant expected; // Type and value; NaN matches NaN.
};

void expect_cases(const std::vector<UtilityCase> &p_cases) {
	for (const UtilityCase &c : p_cases) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : c.args) {
			pointers.push_back(&arg);
		}
		Variant result;
		CallError error;
		Variant::call_utility_function(StringName(c.name), &result, pointers.data(), int32_t(pointers.size()), error);
		EXPECT_EQ(error.error, CallError::CALL_OK) << c.name;
		EXPECT_TRUE(same_value(result, c.expected))
				<< c.name << ": got " << String(result).to_utf8_bytes().get_data() << " of type " << result.get_type()
				<< ", expected " << String(c.expected).to_utf8_bytes().get_data();
	}
}

void expect_invalid_argument(const UtilityCallResult &p_result, int32_t p_argument, int32_t p_expected) {
	EXPECT_EQ(p_result.error.error, CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(p_result.error.argument, p_argument);
	EXPECT_EQ(p_result.error.expected, p_expected);
}

const String NUMERIC_MESSAGE = String("Argument \"x\" must be \"int\", \"float\", \"Vector2\", \"Vector2i\", \"Vector3\", "
									  "\"Vector3i\", \"Vector4\", or \"Vector4i\".");

} // namespace

using UtilityMath = UtilityFunctionTest;

TEST_F(UtilityMath, TrigonometryAndDomainGuards) {
	expect_cases({
			{ "asin", { 2.0 }, PI / 2.0 },
			{ "asin", { -2.0 }, -PI / 2.0 },
			{ "asin", { UTILITY_MATH_NaN }, UTILITY_MATH_NaN },
			{ "acos", { 2.0 }, 0.0 },
			{ "acos", { -2.0 }, PI },
			{ "acosh", { 0.5 }, 0.0 },
			{ "atanh", { 1.0 }, UTILITY_MATH_INF },
			{ "atanh", { -1.0 }, -UTILITY_MATH_INF },
			{ "atanh", { 3.0 }, UTILITY_MATH_INF },
			{ "atan2", { 1.0, -1.0 }, std::atan2(1.0, -1.0) },
			{ "sqrt", { -1.0 }, UTILITY_MATH_NaN },
			{ "log", { 0.0 }, -UTILITY_MATH_INF },
			{ "sin", { String("1.5") }, std::sin(1.5) },
			{ "sin", { Vector2(1, 2) }, 0.0 },
			{ "cosh", { true }, std::cosh(1.0) },
	});
}

TEST_F(UtilityMath, Remainders) {
	expect_cases({
			{ "fmod", { 7.0, -3.0 }, 1.0 },
			{ "fposmod", { -7.0, 3.0 }, 2.0 },
			{ "fposmod", { 7.0, -3.0 }, -2.0 },
			{ "fposmod", { -1e-20, 1.0 }, 1.0 },
			{ "fposmod", { 5.0, 0.0 }, UTILITY_MATH_NaN },
			{ "posmod", { -7, 3 }, int64_t(2) },
			{ "posmod", { 7, -3 }, int64_t(-2) },
			{ "posmod", { -6, 3 }, int64_t(0) },
			// The machine remainder of this pair traps; the mathematical one is 0.
			{ "posmod", { INT64_LOWEST, -1 }, int64_t(0) },
	});
	EXPECT_FALSE(std::signbit(double(utility("fposmod", { -0.0, 3.0 }))));
}

TEST_F(UtilityMath, PosmodByZeroReportsInEveryEntry) {
	const char *const message = "Division by zero in posmod is undefined. Returning 0 as fallback.";
	ErrorCapture errors;
	const UtilityCallResult general = call_utility("posmod", { 5, 0 });
	EXPECT_EQ(general.error.error, CallError::CALL_OK);
	EXPECT_TRUE(same_value(general.value, Variant(int64_t(0))));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_y == 0\" is true. Returning: 0");
	EXPECT_EQ(errors.last().message, message);
	EXPECT_EQ(errors.last().function, "posmod");

	const Variant five = 5, zero = 0;
	const Variant *args[] = { &five, &zero };
	Variant validated;
	Variant::get_validated_utility_function("posmod")(&validated, args, 2);
	EXPECT_TRUE(same_value(validated, Variant(int64_t(0))));
	EXPECT_EQ(errors.count(), 2u);

	const int64_t raw_five = 5, raw_zero = 0;
	const void *raw_args[] = { &raw_five, &raw_zero };
	int64_t raw_result = -1;
	Variant::get_ptr_utility_function("posmod")(&raw_result, raw_args, 2);
	EXPECT_EQ(raw_result, 0);
	EXPECT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.last().message, message);
}

TEST_F(UtilityMath, PolymorphicRoundingKeepsTheType) {
	expect_cases({
			{ "floor", { 5 }, int64_t(5) },
			{ "floor", { 5.7 }, 5.0 },
			{ "floor", { Vector2(1.5f, -1.5f) }, Vector2(1, -2) },
			{ "ceil", { Vector3i(1, 2, 3) }, Vector3i(1, 2, 3) },
			{ "ceil", { Vector4(0.5f, -0.5f, 1, 2) }, Vector4(1, -0.0f, 1, 2) },
			{ "round", { 2.5 }, 3.0 },
			{ "round", { -2.5 }, -3.0 },
			{ "round", { Vector2(0.5f, -0.5f) }, Vector2(1, -1) },
			{ "roundi", { -2.5 }, int64_t(-3) },
			{ "abs", { Vector2i(-2147483647 - 1, -3) }, Vector2i(-2147483647 - 1, 3) },
			{ "abs", { INT64_LOWEST }, INT64_LOWEST },
			{ "absi", { INT64_LOWEST }, INT64_LOWEST },
			{ "abs", { -2.5 }, 2.5 },
			{ "absf", { true }, 1.0 },
			{ "absi", { true }, int64_t(1) },
			{ "sign", { -3 }, int64_t(-1) },
			{ "sign", { UTILITY_MATH_NaN }, 0.0 },
			{ "sign", { Vector4(2, -2, 0, 0.5f) }, Vector4(1, -1, 0, 1) },
			{ "sign", { Vector3i(-5, 0, 9) }, Vector3i(-1, 0, 1) },
	});
	EXPECT_FALSE(std::signbit(double(utility("absf", { -0.0 }))));
	EXPECT_FALSE(std::signbit(double(utility("sign", { -0.0 }))));
	EXPECT_TRUE(std::signbit(double(utility("round", { -0.4 }))));
}

TEST_F(UtilityMath, FloatToIntFollowsTheOneConversionRule) {
	expect_cases({
			{ "floori", { UTILITY_MATH_NaN }, INT64_LOWEST },
			{ "floori", { UTILITY_MATH_INF }, INT64_LOWEST },
			{ "floori", { 1e300 }, INT64_LOWEST },
			{ "floori", { -0.5 }, int64_t(-1) },
			{ "ceili", { -0.5 }, int64_t(0) },
			{ "snappedi", { 1e300, 1 }, INT64_LOWEST },
			// An int argument given as a float is truncated the same way.
			{ "absi", { 1e300 }, INT64_LOWEST },
			{ "absi", { -7.9 }, int64_t(7) },
	});
}

TEST_F(UtilityMath, PolymorphicFunctionsRefuseOtherTypes) {
	for (const char *name : { "floor", "ceil", "round", "abs", "sign" }) {
		for (const Variant &bad : { Variant(true), Variant(String("1.5")), Variant(Color(1, 0, 0)) }) {
			const UtilityCallResult result = call_utility(name, { bad });
			expect_invalid_argument(result, 0, Variant::NIL);
			EXPECT_TRUE(same_value(result.value, Variant(NUMERIC_MESSAGE))) << name;
		}
	}
	// The validated call falls back silently to the same result.
	const Variant text = String("1.5");
	const Variant *args[] = { &text };
	Variant validated;
	Variant::get_validated_utility_function("floor")(&validated, args, 1);
	EXPECT_TRUE(same_value(validated, Variant(NUMERIC_MESSAGE)));
}

TEST_F(UtilityMath, SnappedFollowsTheStepType) {
	expect_cases({
			{ "snapped", { 7, 5 }, int64_t(5) },
			{ "snapped", { 7.5, 5 }, int64_t(10) },
			{ "snapped", { -7.5, 5.0 }, -5.0 },
			{ "snapped", { 0.35, 0.1 }, 0.30000000000000004 },
			{ "snapped", { 7.4, 0 }, int64_t(7) },
			{ "snapped", { 2.7, 1 }, int64_t(3) },
			{ "snapped", { 3, 0.5 }, 3.0 },
			{ "snapped", { int64_t(9007199254740993), 1 }, int64_t(9007199254740992) },
			{ "snapped", { Vector2i(7, -7), Vector2i(5, 5) }, Vector2i(5, -5) },
			{ "snappedf", { 7.4, 0.0 }, 7.4 },
			{ "snappedf", { 7.4, UTILITY_MATH_NaN }, UTILITY_MATH_NaN },
	});

	const UtilityCallResult vector_with_float = call_utility("snapped", { Vector2(1, 2), 1.0 });
	expect_invalid_argument(vector_with_float, 1, Variant::VECTOR2);
	EXPECT_EQ(vector_with_float.value.get_type(), Variant::NIL);

	const UtilityCallResult text_step = call_utility("snapped", { 3, String("1") });
	expect_invalid_argument(text_step, 1, Variant::NIL);
	EXPECT_TRUE(same_value(text_step.value, Variant(String("Argument \"step\" must be \"int\" or \"float\"."))));

	const UtilityCallResult text_value = call_utility("snapped", { String("3"), 1 });
	expect_invalid_argument(text_value, 0, Variant::NIL);
	EXPECT_TRUE(same_value(text_value.value, Variant(NUMERIC_MESSAGE)));
}

TEST_F(UtilityMath, Classification) {
	expect_cases({
			{ "is_equal_approx", { 1.0, 1.000009 }, true },
			// The tolerance comes from the first argument.
			{ "is_equal_approx", { 1000010.00005, 1000000.0 }, true },
			{ "is_equal_approx", { 1000000.0, 1000010.00005 }, false },
			{ "is_equal_approx", { UTILITY_MATH_INF, UTILITY_MATH_INF }, true },
			{ "is_equal_approx", { UTILITY_MATH_INF, -UTILITY_MATH_INF }, false },
			{ "is_equal_approx", { UTILITY_MATH_NaN, UTILITY_MATH_NaN }, false },
			{ "is_zero_approx", { 0.00001 }, false },
			{ "is_zero_approx", { 0.0000099 }, true },
			{ "is_inf", { -UTILITY_MATH_INF }, true },
			{ "is_nan", { UTILITY_MATH_NaN }, true },
			{ "is_finite", { UTILITY_MATH_NaN }, false },
			{ "is_finite", { std::numeric_limits<double>::denorm_min() }, true },
	});
}

TEST_F(UtilityMath, EaseAndStepDecimals) {
	expect_cases({
			{ "ease", { 0.5, 2.0 }, 0.25 },
			{ "ease", { 0.5, 0.5 }, 0.75 },
			{ "ease", { 0.25, -2.0 }, 0.125 },
			{ "ease", { 0.75, -2.0 }, 0.875 },
			{ "ease", { 0.3, 0.0 }, 0.0 },
			{ "ease", { 0.3, UTILITY_MATH_NaN }, 0.0 },
			{ "ease", { -1.0, 2.0 }, 0.0 },
			{ "ease", { 2.0, 2.0 }, 1.0 },
			{ "ease", { String("0.5"), 2.0 }, 0.25 },
			{ "step_decimals", { 0.5 }, int64_t(1) },
			{ "step_decimals", { -0.25 }, int64_t(1) },
			{ "step_decimals", { 1e-11 }, int64_t(0) },
			{ "step_decimals", { 0.05 }, int64_t(2) },
			{ "step_decimals", { 0.0001 }, int64_t(4) },
			{ "step_decimals", { 3000000000.5 }, int64_t(0) },
	});
}

TEST_F(UtilityMath, LerpTypeRules) {
	expect_cases({
			{ "lerp", { 1, 3, 0.5 }, 2.0 },
			{ "lerp", { 0.0, 10.0, 1.5 }, 15.0 },
			{ "lerp", { Vector2(0, 0), Vector2(2, 4), 0.5 }, Vector2(1, 2) },
			{ "lerp", { Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 0.5 }, Color(0.5f, 0.25f, 0, 0.5f) },
			{ "lerp", { Quaternion(), Quaternion(), 0.25 }, Quaternion() },
			{ "lerpf", { 0.0, 10.0, -0.5 }, -5.0 },
	});

	const UtilityCallResult mixed = call_utility("lerp", { 1, 3.0, 0.5 });
	expect_invalid_argument(mixed, 1, Variant::INT);
	EXPECT_EQ(mixed.value.get_type(), Variant::NIL);

	for (const Variant &from : { Variant(String("a")), Variant(Vector2i(1, 2)), Variant(Vector4i()) }) {
		const UtilityCallResult refused = call_utility("lerp", { from, from, 0.5 });
		expect_invalid_argument(refused, 0, Variant::NIL);
		EXPECT_TRUE(same_value(refused.value,
				Variant(String("Argument \"from\" must be \"int\", \"float\", \"Vector2\", \"Vector3\", \"Vector4\", "
							   "\"Color\", \"Quaternion\", \"Basis\", \"Transform2D\", or \"Transform3D\"."))));
	}
}

TEST_F(UtilityMath, CubicBezierAndAngles) {
	expect_cases({
			{ "cubic_interpolate", { 0.0, 1.0, 0.0, 1.0, 0.5 }, 0.5 },
			{ "cubic_interpolate", { 2.0, 5.0, -1.0, 9.0, 0.0 }, 2.0 },
			{ "cubic_interpolate", { 2.0, 5.0, -1.0, 9.0, 1.0 }, 5.0 },
			{ "bezier_interpolate", { 0.0, 1.0, 2.0, 3.0, 0.5 }, 1.5 },
			{ "bezier_derivative", { 0.0, 1.0, 2.0, 3.0, 0.5 }, 3.0 },
			{ "angle_difference", { 0.0, 3.0 * PI / 2.0 }, -PI / 2.0 },
			{ "angle_difference", { 0.0, PI }, -PI },
			{ "angle_difference", { PI, 0.0 }, PI },
			{ "angle_difference", { 0.0, -3.0 * PI / 2.0 }, PI / 2.0 },
			{ "deg_to_rad", { 180.0 }, PI },
			{ "rad_to_deg", { PI }, 180.0 },
			{ "linear_to_db", { 1.0 }, 0.0 },
			{ "linear_to_db", { 0.0 }, -UTILITY_MATH_INF },
			{ "linear_to_db", { -1.0 }, UTILITY_MATH_NaN },
			{ "db_to_linear", { 0.0 }, 1.0 },
	});
	// No wrapping: the short way through 0 ends below it.
	EXPECT_NEAR(double(utility("lerp_angle", { 0.1, 2.0 * PI - 0.1, 1.0 })), -0.1, 1e-12);
	EXPECT_NEAR(double(utility("lerp_angle", { 0.1, 2.0 * PI - 0.1, 0.5 })), 0.0, 1e-12);
	// Even key times give the uniform curve.
	EXPECT_NEAR(double(utility("cubic_interpolate_in_time", { 1.0, 3.0, -2.0, 8.0, 0.3, 1.0, -1.0, 2.0 })),
			double(utility("cubic_interpolate", { 1.0, 3.0, -2.0, 8.0, 0.3 })), 1e-12);
	const double angle_in_time = utility("cubic_interpolate_angle_in_time", { 0.1, 2.0 * PI - 0.1, 0.1, 2.0 * PI - 0.1, 0.5, 1.0, -1.0, 2.0 });
	EXPECT_NEAR(angle_in_time, 0.0, 1e-9);
}

TEST_F(UtilityMath, StepsAndMoves) {
	expect_cases({
			{ "smoothstep", { 0.0, 1.0, 0.25 }, 0.15625 },
			{ "smoothstep", { 1.0, 0.0, 0.25 }, 0.84375 },
			{ "smoothstep", { 0.0, 0.0, 0.0 }, 0.0 },
			{ "smoothstep", { 0.0, 0.0, 1.0 }, 1.0 },
			{ "smoothstep", { 2.0, 2.0, 1.0 }, 0.0 },
			{ "inverse_lerp", { 2.0, 4.0, 3.0 }, 0.5 },
			{ "remap", { 5.0, 0.0, 10.0, 100.0, 200.0 }, 150.0 },
			{ "move_toward", { 0.0, 10.0, 3.0 }, 3.0 },
			{ "move_toward", { 0.0, 10.0, 20.0 }, 10.0 },
			{ "move_toward", { 0.0, 10.0, -3.0 }, -3.0 },
			{ "move_toward", { 5.0, 5.0, -1.0 }, 5.0 },
			{ "rotate_toward", { 0.0, PI / 2.0, 0.1 }, 0.1 },
			{ "rotate_toward", { 0.0, PI / 2.0, 10.0 }, PI / 2.0 },
			{ "rotate_toward", { 0.0, PI / 2.0, -10.0 }, -PI / 2.0 },
			{ "rotate_toward", { 0.0, -PI / 2.0, 0.1 }, -0.1 },
	});
}

TEST_F(UtilityMath, Wrapping) {
	expect_cases({
			{ "wrapi", { 7, 0, 5 }, int64_t(2) },
			{ "wrapi", { -1, 0, 5 }, int64_t(4) },
			{ "wrapi", { -7, -5, 5 }, int64_t(3) },
			{ "wrapi", { 3, 5, 5 }, int64_t(5) },
			{ "wrapi", { 0, 10, 0 }, int64_t(10) },
			{ "wrapi", { 5, 10, 0 }, int64_t(5) },
			{ "wrapi", { int64_t(5000000000), 0, 10 }, int64_t(0) },
			// Range -1 with value - min the most negative value: the remainder by -1 is 0.
			{ "wrapi", { INT64_LOWEST, 0, -1 }, int64_t(0) },
			{ "wrapi", { int64_t(-1), std::numeric_limits<int64_t>::max(), int64_t(9223372036854775806) },
					std::numeric_limits<int64_t>::max() },
			{ "wrapf", { 7.5, 0.0, 5.0 }, 2.5 },
			{ "wrapf", { -1.0, 0.0, 5.0 }, 4.0 },
			{ "wrapf", { 5.0, 0.0, 5.0 }, 0.0 },
			{ "wrapf", { 4.999999, 0.0, 5.0 }, 0.0 },
			{ "wrapf", { 3.0, 1.0, 1.000001 }, 1.0 },
			{ "wrap", { 7, 0, 5 }, int64_t(2) },
			{ "wrap", { 7.5, 0, 5 }, 2.5 },
			{ "wrap", { 7, 0, 5.0 }, 2.0 },
			// Three ints wrap on their low 32 bits: 5000000000 is 705032704 there.
			{ "wrap", { int64_t(5000000000), 0, 10 }, int64_t(4) },
	});

	const UtilityCallResult text_value = call_utility("wrap", { String("a"), 0, 5 });
	expect_invalid_argument(text_value, 0, Variant::FLOAT);
	EXPECT_EQ(text_value.value.get_type(), Variant::NIL);
	expect_invalid_argument(call_utility("wrap", { 1, String("a"), 2 }), 1, Variant::INT);
	expect_invalid_argument(call_utility("wrap", { 1.5, 0, Vector2() }), 2, Variant::FLOAT);
}

TEST_F(UtilityMath, MaxAndMinKeepTheWinnersType) {
	// The generic forms compare through the operator table; a registration regression must fail here.
	ASSERT_TRUE(comparison_operators_registered());
	expect_cases({
			{ "max", { 1, 2.5, 2 }, 2.5 },
			{ "max", { 3, 3.0 }, int64_t(3) },
			{ "min", { 1, 2.5 }, int64_t(1) },
			{ "min", { 4.0, 4, -1 }, int64_t(-1) },
			{ "max", { UTILITY_MATH_NaN, 1.0 }, UTILITY_MATH_NaN },
			{ "maxf", { UTILITY_MATH_NaN, 1.0 }, 1.0 },
			{ "maxf", { 1.0, UTILITY_MATH_NaN }, UTILITY_MATH_NaN },
			{ "maxi", { -1, 2 }, int64_t(2) },
			{ "mini", { -1, 2 }, int64_t(-1) },
	});
	EXPECT_TRUE(std::signbit(double(utility("maxf", { 0.0, -0.0 }))));

	for (const char *name : { "max", "min" }) {
		const UtilityCallResult none = call_utility(name, {});
		EXPECT_EQ(none.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
		EXPECT_EQ(none.error.expected, 2);
		EXPECT_EQ(none.value.get_type(), Variant::NIL);

		const UtilityCallResult text = call_utility(name, { 1, String("a") });
		expect_invalid_argument(text, 1, Variant::FLOAT);
		EXPECT_EQ(text.value.get_type(), Variant::NIL);
		expect_invalid_argument(call_utility(name, { true, 1 }), 0, Variant::FLOAT);
	}
}

TEST_F(UtilityMath, ClampAgainstClampiAndClampf) {
	// The generic forms compare through the operator table; a registration regression must fail here.
	ASSERT_TRUE(comparison_operators_registered());
	expect_cases({
			{ "clamp", { 5, 0, 3 }, int64_t(3) },
			{ "clamp", { -1, 0.5, 3 }, 0.5 },
			// min above max: the generic form ends at max, the typed ones at min.
			{ "clamp", { 5, 10, 0 }, int64_t(0) },
			{ "clampi", { 5, 10, 0 }, int64_t(10) },
			{ "clampf", { 5.0, 10.0, 0.0 }, 10.0 },
			{ "clamp", { String("b"), String("a"), String("c") }, String("b") },
			{ "clampf", { UTILITY_MATH_NaN, 0.0, 1.0 }, UTILITY_MATH_NaN },
	});
	const UtilityCallResult refused = call_utility("clamp", { 1, String("a"), 2 });
	expect_invalid_argument(refused, 1, Variant::INT);
	EXPECT_EQ(refused.value.get_type(), Variant::NIL);
	expect_invalid_argument(call_utility("clamp", { 1, 0, String("a") }), 2, Variant::INT);
}

TEST_F(UtilityMath, NearestPowerOfTwoAndPingpong) {
	expect_cases({
			{ "nearest_po2", { 0 }, int64_t(0) },
			{ "nearest_po2", { 1 }, int64_t(1) },
			{ "nearest_po2", { 3 }, int64_t(4) },
			{ "nearest_po2", { 1025 }, int64_t(2048) },
			{ "nearest_po2", { -5 }, int64_t(0) },
			{ "nearest_po2", { int64_t(4611686018427387904) }, int64_t(4611686018427387904) },
			{ "nearest_po2", { int64_t(4611686018427387905) }, INT64_LOWEST },
			{ "nearest_po2", { INT64_LOWEST }, INT64_LOWEST },
			{ "pingpong", { 5.0, 3.0 }, 1.0 },
			{ "pingpong", { 3.0, 3.0 }, 3.0 },
			{ "pingpong", { 6.0, 3.0 }, 0.0 },
			{ "pingpong", { -1.0, 3.0 }, 1.0 },
			{ "pingpong", { 7.0, 0.0 }, 0.0 },
			{ "pingpong", { 5.0, -3.0 }, 1.0 },
	});
}
