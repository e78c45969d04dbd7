#include "core/math/basis.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"

#include "tests/core/math/math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr float VECTORS_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float VECTORS_INF = std::numeric_limits<float>::infinity();
constexpr int32_t VECTORS_I32_MIN = std::numeric_limits<int32_t>::min();
constexpr int32_t VECTORS_I32_MAX = std::numeric_limits<int32_t>::max();
} // namespace

TEST(VectorNormalize, ZeroInfiniteAndNaNVectorsBecomeZero) {
	EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
	for (const Vector2 &v : { Vector2(0, 0), Vector2(VECTORS_INF, 1), Vector2(VECTORS_NaN, 0), Vector2(1, -VECTORS_INF) }) {
		EXPECT_EQ(v.normalized(), Vector2(0, 0));
	}
	for (const Vector3 &v : { Vector3(0, 0, 0), Vector3(1, VECTORS_INF, 0), Vector3(0, 0, VECTORS_NaN) }) {
		EXPECT_EQ(v.normalized(), Vector3(0, 0, 0));
	}
	for (const Vector4 &v : { Vector4(0, 0, 0, 0), Vector4(1, 0, 0, -VECTORS_INF), Vector4(VECTORS_NaN, 1, 1, 1) }) {
		EXPECT_EQ(v.normalized(), Vector4(0, 0, 0, 0));
	}
	EXPECT_EQ(Vector3(0, -2, 0).normalized(), Vector3(0, -1, 0));
	EXPECT_EQ(Vector4(0, 0, 0, 5).normalized(), Vector4(0, 0, 0, 1));
	// Directions between equal or broken points are zero too.
	EXPECT_EQ(Vector2(1, 1).direction_to(Vector2(1, 1)), Vector2());
	EXPECT_EQ(Vector3(1, 1, 1).direction_to(Vector3(VECTORS_NaN, 0, 0)), Vector3());

	EXPECT_TRUE(Vector2(1, 0.0004f).is_normalized());
	EXPECT_FALSE(Vector2(0.9f, 0).is_normalized());
	EXPECT_TRUE(Vector3(0, 0, 1).is_normalized());
	EXPECT_FALSE(Vector4(1, 1, 0, 0).is_normalized());
}

TEST(VectorAxisIndex, TiesGoLaterForTheMinimumAndEarlierForTheMaximum) {
	EXPECT_EQ(Vector4(1, 1, 0, 0).min_axis_index(), Vector4::AXIS_W);
	EXPECT_EQ(Vector4(1, 1, 0, 0).max_axis_index(), Vector4::AXIS_X);
	EXPECT_EQ(Vector2(1, 1).min_axis_index(), Vector2::AXIS_Y);
	EXPECT_EQ(Vector2(1, 1).max_axis_index(), Vector2::AXIS_X);
	EXPECT_EQ(Vector3(2, 2, 2).min_axis_index(), Vector3::AXIS_Z);
	EXPECT_EQ(Vector3(2, 2, 2).max_axis_index(), Vector3::AXIS_X);
	EXPECT_EQ(Vector3(1, 1, 5).min_axis_index(), Vector3::AXIS_Y);
	EXPECT_EQ(Vector3(5, 1, 5).max_axis_index(), Vector3::AXIS_X);
	EXPECT_EQ(Vector2i(3, 3).min_axis_index(), Vector2i::AXIS_Y);
	EXPECT_EQ(Vector3i(7, 7, 1).max_axis_index(), Vector3i::AXIS_X);
	EXPECT_EQ(Vector4i(0, 4, 4, 0).min_axis_index(), Vector4i::AXIS_W);
	EXPECT_EQ(Vector4i(0, 4, 4, 0).max_axis_index(), Vector4i::AXIS_Y);
}

TEST(VectorComponentwise, RoundingSignMinMaxAndClamp) {
	EXPECT_EQ(Vector2(1.5f, -1.5f).round(), Vector2(2, -2));
	const Vector2 sign = Vector2(0, -0.0f).sign();
	EXPECT_EQ(sign, Vector2(0, 0));
	EXPECT_EQ(Vector3(VECTORS_NaN, -3, 2).sign(), Vector3(0, -1, 1));
	EXPECT_FALSE(std::signbit(Vector2(-2.0f, 1).abs().x));
	EXPECT_EQ(Vector3(-1.5f, 1.5f, 2.0f).floor(), Vector3(-2, 1, 2));
	EXPECT_EQ(Vector4(-1.5f, 1.5f, 2.0f, 0.1f).ceil(), Vector4(-1, 2, 2, 1));

	// A NaN in the receiver gives the argument's component.
	EXPECT_EQ(Vector2(VECTORS_NaN, 1).min(Vector2(0, 0)), Vector2(0, 0));
	EXPECT_EQ(Vector2(VECTORS_NaN, 1).max(Vector2(0, 0)), Vector2(0, 1));
	EXPECT_EQ(Vector3(1, 5, -1).minf(2), Vector3(1, 2, -1));
	EXPECT_EQ(Vector4(1, 5, -1, 3).maxf(2), Vector4(2, 5, 2, 3));
	EXPECT_EQ(Vector3(-5, 0.5f, 5).clampf(0, 1), Vector3(0, 0.5f, 1));
	EXPECT_EQ(Vector2i(-5, 9).clampi(0, 3), Vector2i(0, 3));
	EXPECT_EQ(Vector3i(1, 2, 3).clamp(Vector3i(2, 2, 2), Vector3i(2, 2, 2)), Vector3i(2, 2, 2));
	EXPECT_EQ(Vector4i(1, -2, 3, -4).abs(), Vector4i(1, 2, 3, 4));
	EXPECT_EQ(Vector4i(1, -2, 0, VECTORS_I32_MIN).sign(), Vector4i(1, -1, 0, -1));

	EXPECT_EQ(Vector2(-1, 4).posmod(3), Vector2(2, 1));
	EXPECT_EQ(Vector3(-1, 4, -3).posmodv(Vector3(3, -3, 3)), Vector3(2, -2, 0));
	EXPECT_EQ(Vector2(2.5f, -2.5f).snappedf(1), Vector2(3, -2));
	EXPECT_EQ(Vector4(0.26f, 1, 1, 1).snapped(Vector4(0.25f, 0, 1, 2)), Vector4(0.25f, 1, 1, 2));
}

TEST(VectorMovement, MoveTowardLimitLengthAndProjections) {
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(0, 0.000005f), 0), Vector2(0, 0.000005f));
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(0, 10), 4), Vector2(0, 4));
	EXPECT_EQ(Vector3(0, 0, 0).move_toward(Vector3(0, 3, 0), 5), Vector3(0, 3, 0));
	EXPECT_EQ(Vector2(3, 4).limit_length(1), Vector2(0.6f, 0.8f));
	EXPECT_EQ(Vector3(0, 0.5f, 0).limit_length(1), Vector3(0, 0.5f, 0));
	EXPECT_EQ(Vector3(0, 0, 0).limit_length(1), Vector3(0, 0, 0));

	const Vector3 normal(0, 1, 0);
	EXPECT_EQ(Vector3(1, -2, 3).slide(normal), Vector3(1, 0, 3));
	EXPECT_EQ(Vector3(1, -2, 3).reflect(normal), Vector3(-1, -2, -3));
	EXPECT_EQ(Vector3(1, -2, 3).bounce(normal), Vector3(1, 2, 3));
	EXPECT_EQ(Vector2(2, 3).project(Vector2(0, 2)), Vector2(0, 3));
	EXPECT_TRUE(std::isnan(Vector3(1, 0, 0).project(Vector3()).x)); // Not checked: 0 / 0.
	EXPECT_EQ(Vector3(2, 0, -4).inverse(), Vector3(0.5f, VECTORS_INF, -0.25f));

	const Vector2 start(0, 0), c1(1, 2), c2(3, 2), end(4, 0);
	EXPECT_EQ(start.bezier_interpolate(c1, c2, end, 0), start);
	EXPECT_EQ(start.bezier_interpolate(c1, c2, end, 1), end);
	EXPECT_EQ(start.bezier_interpolate(c1, c2, end, 0.5f), Vector2(2, 1.5f));
	EXPECT_EQ(start.bezier_derivative(c1, c2, end, 0), (c1 - start) * 3);
	EXPECT_EQ(start.bezier_derivative(c1, c2, end, 1), (end - c2) * 3);
}

TEST(VectorAngles, Vector2RotationsAndSlerp) {
	const float half_pi = float(Math::PI / 2.0);
	expect_near(Vector2(1, 0).rotated(half_pi), Vector2(0, 1));
	EXPECT_NEAR(Vector2(0, 1).angle(), half_pi, TRIG_TOLERANCE);
	EXPECT_NEAR(Vector2(1, 0).angle_to(Vector2(0, -1)), -half_pi, TRIG_TOLERANCE);
	EXPECT_NEAR(Vector2(1, 1).angle_to_point(Vector2(1, 3)), half_pi, TRIG_TOLERANCE);
	expect_near(Vector2::from_angle(half_pi), Vector2(0, 1));
	EXPECT_EQ(Vector2(2, 3).cross(Vector2(4, 5)), -2.0f);
	EXPECT_EQ(Vector2(2, 3).orthogonal(), Vector2(3, -2));
	EXPECT_EQ(Vector2(3, 2).aspect(), 1.5f);

	const float c = float(std::cos(Math::PI / 4.0));
	expect_near(Vector2(1, 0).slerp(Vector2(0, 2), 0.5f), Vector2(1.5f * c, 1.5f * c));
	EXPECT_EQ(Vector2(0, 0).slerp(Vector2(2, 0), 0.5f), Vector2(1, 0));
}

TEST(VectorAngles, Vector3RotationsSlerpAndOuter) {
	const float half_pi = float(Math::PI / 2.0);
	expect_near(Vector3(1, 0, 0).rotated(Vector3(0, 0, 1), half_pi), Vector3(0, 1, 0));
	EXPECT_EQ(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), Vector3(0, 0, 1));
	EXPECT_NEAR(Vector3(1, 0, 0).angle_to(Vector3(0, 3, 0)), half_pi, TRIG_TOLERANCE);
	EXPECT_NEAR(Vector3(1, 0, 0).signed_angle_to(Vector3(0, 1, 0), Vector3(0, 0, -1)), -half_pi, TRIG_TOLERANCE);
	EXPECT_NEAR(Vector3(1, 0, 0).signed_angle_to(Vector3(0, 1, 0), Vector3(0, 0, 1)), half_pi, TRIG_TOLERANCE);

	const float c = float(std::cos(Math::PI / 4.0));
	expect_near(Vector3(1, 0, 0).slerp(Vector3(0, 0, 3), 0.5f), Vector3(2 * c, 0, 2 * c));
	// Without a plane to turn in (a zero or a parallel vector) the blend is linear.
	EXPECT_EQ(Vector3(1, 0, 0).slerp(Vector3(3, 0, 0), 0.5f), Vector3(2, 0, 0));
	EXPECT_EQ(Vector3(0, 0, 0).slerp(Vector3(0, 2, 0), 0.25f), Vector3(0, 0.5f, 0));

	const Basis outer = Vector3(1, 2, 3).outer(Vector3(4, 5, 6));
	EXPECT_EQ(outer.rows[0], Vector3(4, 5, 6));
	EXPECT_EQ(outer.rows[1], Vector3(8, 10, 12));
	EXPECT_EQ(outer.rows[2], Vector3(12, 15, 18));
}

TEST(VectorAngles, AnyPerpendicularReportsAZeroVector) {
	for (const Vector3 &v : { Vector3(0, 0, 2), Vector3(1, 0, 0), Vector3(0.3f, -0.2f, 5) }) {
		const Vector3 p = v.get_any_perpendicular();
		EXPECT_NEAR(p.dot(v), 0.0f, 1e-6f);
		EXPECT_NEAR(p.length(), 1.0f, 1e-6f);
	}
	ErrorCapture errors;
	EXPECT_EQ(Vector3(0, 0, 0).get_any_perpendicular(), Vector3(0, 0, 0));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "The Vector3 must not be zero.");
	EXPECT_EQ(errors.last().function, "get_any_perpendicular");
}

TEST(VectorOctahedron, EncodingRoundTrips) {
	for (Vector3 n : { Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(1, 2, 3), Vector3(-1, 0.5f, -2), Vector3(0.3f, -1, -0.1f) }) {
		n.normalize();
		const Vector2 encoded = n.octahedron_encode();
		EXPECT_GE(encoded.x, 0.0f);
		EXPECT_LE(encoded.x, 1.0f);
		EXPECT_GE(encoded.y, 0.0f);
		EXPECT_LE(encoded.y, 1.0f);
		expect_near(Vector3::octahedron_decode(encoded), n, 1e-5f);

		for (float tangent_sign : { 1.0f, -1.0f }) {
			float decoded_sign = 0;
			const Vector2 tangent = n.octahedron_tangent_encode(tangent_sign);
			const Vector3 decoded = Vector3::octahedron_tangent_decode(tangent, &decoded_sign);
			EXPECT_EQ(decoded_sign, tangent_sign);
			EXPECT_TRUE(decoded.is_normalized());
		}
	}
}

TEST(VectorInteger, LengthsDoNotOverflow) {
	EXPECT_EQ(Vector2i(46341, 46341).length_squared(), int64_t(4294976562));
	EXPECT_DOUBLE_EQ(Vector2i(3, 4).length(), 5.0);
	EXPECT_EQ(Vector3i(1, 2, 2).distance_squared_to(Vector3i(1, 2, -1)), 9);
	EXPECT_DOUBLE_EQ(Vector4i(1, 1, 1, 1).length(), 2.0);
	// Sums past 64 bits: the length stays exact, the 64-bit square wraps.
	EXPECT_DOUBLE_EQ(Vector2i(VECTORS_I32_MIN, 0).distance_to(Vector2i(VECTORS_I32_MAX, 0)), 4294967295.0);
	EXPECT_EQ(Vector2i(VECTORS_I32_MIN, 0).distance_squared_to(Vector2i(VECTORS_I32_MAX, 0)), int64_t(-8589934591));
	EXPECT_DOUBLE_EQ(Vector4i(VECTORS_I32_MIN, VECTORS_I32_MIN, VECTORS_I32_MIN, VECTORS_I32_MIN).length(), 4294967296.0);
	EXPECT_EQ(Vector2i(3, 2).aspect(), 1.5f);
}

TEST(VectorInteger, ArithmeticWrapsAndDivisionIsChecked) {
	EXPECT_EQ(Vector2i(VECTORS_I32_MAX, 1) + Vector2i(1, 1), Vector2i(VECTORS_I32_MIN, 2));
	EXPECT_EQ(Vector3i(VECTORS_I32_MIN, 0, 0) - Vector3i(1, 0, 0), Vector3i(VECTORS_I32_MAX, 0, 0));
	EXPECT_EQ(Vector4i(65536, 2, 3, 4) * 65536, Vector4i(0, 131072, 196608, 262144));
	EXPECT_EQ(-Vector2i(VECTORS_I32_MIN, 5), Vector2i(VECTORS_I32_MIN, -5));
	EXPECT_EQ(Vector2i(7, -7) / 2, Vector2i(3, -3));
	EXPECT_EQ(Vector2i(7, -7) % 2, Vector2i(1, -1));
	EXPECT_EQ(Vector2i(1, 1) / Vector2i(1, 0), Vector2i(1, 0));
	EXPECT_EQ(Vector3i(VECTORS_I32_MIN, 6, 1) / -1, Vector3i(VECTORS_I32_MIN, -6, -1));
	EXPECT_EQ(Vector3i(VECTORS_I32_MIN, 6, 1) % -1, Vector3i(0, 0, 0));
	EXPECT_EQ(Vector4i(5, 5, 5, 5) % Vector4i(0, 2, 0, 3), Vector4i(0, 1, 0, 2));

	EXPECT_EQ(Vector2i(7, -7).snappedi(5), Vector2i(5, -5));
	EXPECT_EQ(Vector2i(7, -7).snappedi(0), Vector2i(7, -7));
	EXPECT_EQ(Vector3i(8, 1, 1).snapped(Vector3i(16, 1, 0)), Vector3i(16, 1, 1));
	// A snapped value past the 32-bit range goes through the one conversion: the most negative value.
	EXPECT_EQ(Vector2i(VECTORS_I32_MAX, 0).snappedi(2), Vector2i(VECTORS_I32_MIN, 0));
	EXPECT_EQ(Vector4i(1, 2, 3, 4).mini(2), Vector4i(1, 2, 2, 2));
	EXPECT_EQ(Vector4i(1, 2, 3, 4).maxi(2), Vector4i(2, 2, 3, 4));
}

TEST(VectorConversion, FloatToIntegerTruncatesThroughTheOneHelper) {
	EXPECT_EQ(Vector2i(Vector2(-1.7f, 2.9f)), Vector2i(-1, 2));
	EXPECT_EQ(Vector2i(Vector2(VECTORS_NaN, 1e10f)), Vector2i(VECTORS_I32_MIN, VECTORS_I32_MIN));
	EXPECT_EQ(Vector3i(Vector3(-0.5f, 1e38f, -VECTORS_INF)), Vector3i(0, VECTORS_I32_MIN, VECTORS_I32_MIN));
	EXPECT_EQ(Vector4i(Vector4(1.9f, -1.9f, 0, 2147483520.0f)), Vector4i(1, -1, 0, 2147483520));
	EXPECT_EQ(Vector2(Vector2i(3, -4)), Vector2(3, -4));
	EXPECT_EQ(Vector3(Vector3i(VECTORS_I32_MAX, 0, 1)), Vector3(2147483648.0f, 0, 1));
	EXPECT_EQ(Vector4(Vector4i(1, 2, 3, 4)), Vector4(1, 2, 3, 4));
}

TEST(VectorOrdering, ComparesComponentsInOrder) {
	EXPECT_TRUE(Vector2(1, 5) < Vector2(2, 0));
	EXPECT_TRUE(Vector2(1, 1) < Vector2(1, 2));
	EXPECT_FALSE(Vector2(1, 2) < Vector2(1, 2));
	EXPECT_TRUE(Vector2(1, 2) <= Vector2(1, 2));
	EXPECT_TRUE(Vector3(0, 0, 1) > Vector3(0, 0, 0));
	EXPECT_TRUE(Vector4i(0, 0, 0, -1) < Vector4i(0, 0, 0, 0));
	EXPECT_TRUE(Vector3i(1, 0, 0) >= Vector3i(0, 9, 9));
	EXPECT_TRUE(Vector3(VECTORS_NaN, 0, 0).is_same(Vector3(VECTORS_NaN, 0, 0)));
	EXPECT_FALSE(Vector3(VECTORS_NaN, 0, 0) == Vector3(VECTORS_NaN, 0, 0));
	EXPECT_TRUE(Vector2(1e6f, 0).is_equal_approx(Vector2(1e6f + 5, 0.000009f)));
}

TEST(VectorStringForm, FloatComponentsKeepTheirDecimalPart) {
	EXPECT_EQ(ascii_text(Vector2(1, 2)), "(1.0, 2.0)");
	EXPECT_EQ(ascii_text(Vector2(1, 2.5f)), "(1.0, 2.5)");
	EXPECT_EQ(ascii_text(Vector3(0.1f, -3, VECTORS_NaN)), "(0.1, -3.0, nan)");
	EXPECT_EQ(ascii_text(Vector4(0, -VECTORS_INF, VECTORS_INF, 123.456f)), "(0.0, -inf, inf, 123.456)");
	EXPECT_EQ(ascii_text(Vector2i(1, 2)), "(1, 2)");
	EXPECT_EQ(ascii_text(Vector3i(0, -7, 12)), "(0, -7, 12)");
	EXPECT_EQ(ascii_text(Vector4i(-1, 0, VECTORS_I32_MIN, VECTORS_I32_MAX)), "(-1, 0, -2147483648, 2147483647)");
}
