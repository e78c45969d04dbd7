#include "core/math/basis.h"
#include "core/math/quaternion.h"

#include "tests/core/math/math_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float QUATERNION_HALF_PI = float(Math::PI / 2.0);
const Quaternion IDENTITY(0, 0, 0, 1);
} // namespace

TEST(QuaternionSlerp, TakesTheShortestPath) {
	for (float weight : { 0.0f, 0.3f, 0.5f, 1.0f }) {
		EXPECT_EQ(IDENTITY.slerp(Quaternion(0, 0, 0, -1), weight), IDENTITY) << weight;
	}
	const Quaternion quarter(Vector3(0, 0, 1), QUATERNION_HALF_PI);
	expect_near(IDENTITY.slerp(quarter, 0.5f), Quaternion(Vector3(0, 0, 1), QUATERNION_HALF_PI / 2));
	// The negated target is the same rotation and gives the same blend.
	expect_near(IDENTITY.slerp(-quarter, 0.5f), Quaternion(Vector3(0, 0, 1), QUATERNION_HALF_PI / 2));
	EXPECT_EQ(IDENTITY.slerp(quarter, 0.0f), IDENTITY);
	expect_near(IDENTITY.slerp(quarter, 1.0f), quarter);
}

TEST(QuaternionSlerp, WithoutTheFlipNearlyEqualRotationsStay) {
	EXPECT_EQ(IDENTITY.slerpni(Quaternion(0, 0, 0, -1), 0.5f), IDENTITY);
	EXPECT_EQ(IDENTITY.slerpni(Quaternion(0, 0.001f, 0, 0.9999995f), 0.5f), IDENTITY);
	const Quaternion quarter(Vector3(0, 0, 1), QUATERNION_HALF_PI);
	expect_near(IDENTITY.slerpni(quarter, 0.5f), Quaternion(Vector3(0, 0, 1), QUATERNION_HALF_PI / 2));
	// The long way round: halfway to -quarter is not the 45-degree rotation.
	EXPECT_FALSE(IDENTITY.slerpni(-quarter, 0.5f).is_equal_approx(Quaternion(Vector3(0, 0, 1), QUATERNION_HALF_PI / 2)));
}

TEST(QuaternionLogExp, AxisAngleAndTheIdentity) {
	EXPECT_EQ(IDENTITY.get_axis(), Vector3(0, 0, 0));
	EXPECT_EQ(IDENTITY.get_angle(), 0.0f);
	EXPECT_EQ(IDENTITY.log(), Quaternion(0, 0, 0, 0));
	EXPECT_EQ(Quaternion(0, 0, 0, 0).exp(), IDENTITY);
	expect_near(Quaternion(0.5f, 0, 0, 0).exp(), Quaternion(std::sin(0.25f), 0, 0, std::cos(0.25f)));
	const Quaternion q(Vector3(0, 0.6f, 0.8f), 1.2f);
	expect_near(q.get_axis(), Vector3(0, 0.6f, 0.8f));
	EXPECT_NEAR(q.get_angle(), 1.2f, TRIG_TOLERANCE);
	expect_near(q.log().exp(), q);
	EXPECT_EQ(Quaternion(0, 0, 0, -2).get_angle(), 2.0f * float(Math::PI));
	EXPECT_EQ(Quaternion(Vector3(0, 0, 0), 1.0f), Quaternion(0, 0, 0, 0));
	// The axis need not be of unit length.
	expect_near(Quaternion(Vector3(0, 5, 0), 0.5f), Quaternion(Vector3(0, 1, 0), 0.5f));
}

TEST(QuaternionEuler, YXZConvention) {
	expect_near(Quaternion::from_euler(Vector3(0, QUATERNION_HALF_PI, 0)), Quaternion(Vector3(0, 1, 0), QUATERNION_HALF_PI));
	const Vector3 angles(0.3f, -0.7f, 1.1f);
	const Quaternion q = Quaternion::from_euler(angles);
	expect_near(Basis(q), Basis::from_euler(angles, EULER_ORDER_YXZ), 1e-6f);
	expect_near(q.get_euler(), angles, 1e-5f);
	expect_near((q * 3.0f).get_euler(), angles, 1e-5f);
	expect_near(q.get_euler(EULER_ORDER_ZXY), Basis(q).get_euler(EULER_ORDER_ZXY));
}

TEST(QuaternionProduct, ComposesLikeMatrices) {
	const Quaternion a(Vector3(1, 0, 0), 0.7f);
	const Quaternion b(Vector3(0, 0.6f, 0.8f), -1.3f);
	expect_near(Basis(a * b), Basis(a) * Basis(b), 1e-6f);
	expect_near(a * a.inverse(), IDENTITY);
	EXPECT_NEAR(a.angle_to(-a), 0.0f, 1e-3f);
	EXPECT_NEAR(IDENTITY.angle_to(a), 0.7f, TRIG_TOLERANCE);
	EXPECT_EQ(Quaternion(0, 0, 0, 2).normalized(), IDENTITY);
	EXPECT_FALSE(Quaternion(0, 0, 0, 0).normalized().is_finite());
	EXPECT_TRUE(a.is_normalized());
	EXPECT_FALSE((a * 1.1f).is_normalized());
	EXPECT_EQ(Quaternion(Basis::from_scale(Vector3(-1, -1, -1))), Quaternion(0.70710677f, 0, 0, 0));
}

TEST(QuaternionCubic, EndsAreTheNormalisedKeys) {
	const Quaternion from = Quaternion(Vector3(0, 1, 0), 0.2f) * 2.0f;
	const Quaternion to(Vector3(0, 1, 0), 1.0f);
	const Quaternion before(Vector3(0, 1, 0), -0.5f);
	const Quaternion after = -Quaternion(Vector3(0, 1, 0), 1.6f);

	expect_near(from.spherical_cubic_interpolate(to, before, after, 0.0f), Quaternion(Vector3(0, 1, 0), 0.2f));
	expect_near(from.spherical_cubic_interpolate(to, before, after, 1.0f), to);
	expect_near(from.spherical_cubic_interpolate_in_time(to, before, after, 0.0f, 1.0f, -1.0f, 2.0f), Quaternion(Vector3(0, 1, 0), 0.2f));
	expect_near(from.spherical_cubic_interpolate_in_time(to, before, after, 1.0f, 1.0f, -1.0f, 2.0f), to);
	// Keys on one axis at even steps stay on that axis, in between.
	const Quaternion middle = Quaternion(Vector3(0, 1, 0), 0.0f).spherical_cubic_interpolate(
			Quaternion(Vector3(0, 1, 0), 0.4f), Quaternion(Vector3(0, 1, 0), -0.4f), Quaternion(Vector3(0, 1, 0), 0.8f), 0.5f);
	expect_near(middle, Quaternion(Vector3(0, 1, 0), 0.2f));
}

TEST(QuaternionStringForm, ComponentsWithoutTrailingZeros) {
	EXPECT_EQ(ascii_text(IDENTITY), "(0, 0, 0, 1)");
	EXPECT_EQ(ascii_text(Quaternion(0.5f, -1.25f, 0, 1)), "(0.5, -1.25, 0, 1)");
	EXPECT_TRUE(Quaternion(NAN, 0, 0, 1).is_same(Quaternion(NAN, 0, 0, 1)));
	EXPECT_TRUE(Quaternion(1e6f, 0, 0, 1).is_equal_approx(Quaternion(1e6f + 5, 0, 0, 1)));
}
