#include "core/math/basis.h"

#include "tests/core/math/math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float HALF_PI = float(Math::PI / 2.0);
constexpr EulerOrder ORDERS[] = { EULER_ORDER_XYZ, EULER_ORDER_XZY, EULER_ORDER_YXZ, EULER_ORDER_YZX, EULER_ORDER_ZXY, EULER_ORDER_ZYX };
// The axis (0 = x) of the middle rotation of each order, which locks at +-90 degrees.
constexpr int MIDDLE_AXIS[] = { 1, 2, 0, 2, 0, 1 };
} // namespace

TEST(BasisEuler, RoundTripsInEveryOrder) {
	const Vector3 angles(0.3f, -0.7f, 1.1f);
	for (EulerOrder order : ORDERS) {
		SCOPED_TRACE(order);
		const Basis b = Basis::from_euler(angles, order);
		EXPECT_TRUE(b.is_rotation());
		expect_near(b.get_euler(order), angles, 1e-5f);
	}
	// The orders differ: YXZ is Y * X * Z.
	const Basis y = Basis::from_euler(Vector3(0, angles.y, 0));
	const Basis x = Basis::from_euler(Vector3(angles.x, 0, 0));
	const Basis z = Basis::from_euler(Vector3(0, 0, angles.z));
	expect_near(Basis::from_euler(angles, EULER_ORDER_YXZ), y * x * z);
	expect_near(Basis::from_euler(angles, EULER_ORDER_ZYX), z * y * x);
	EXPECT_FALSE(Basis::from_euler(angles, EULER_ORDER_XYZ).is_equal_approx(Basis::from_euler(angles, EULER_ORDER_ZYX)));
}

TEST(BasisEuler, GimbalLockStillRebuildsTheSameMatrix) {
	for (int i = 0; i < 6; i++) {
		for (float middle : { HALF_PI, -HALF_PI }) {
			SCOPED_TRACE(testing::Message() << "order " << i << " middle " << middle);
			Vector3 angles(0.4f, 0.4f, 0.4f);
			angles[MIDDLE_AXIS[i]] = middle;
			const Basis locked = Basis::from_euler(angles, ORDERS[i]);
			const Vector3 euler = locked.get_euler(ORDERS[i]);
			EXPECT_EQ(euler[MIDDLE_AXIS[i]], middle);
			expect_near(Basis::from_euler(euler, ORDERS[i]), locked, 1e-5f);
		}
	}
	const Basis r02_one(0, 0, 1, 0.6f, 0.8f, 0, -0.8f, 0.6f, 0);
	EXPECT_EQ(r02_one.get_euler(EULER_ORDER_XYZ), Vector3(std::atan2(0.6f, 0.8f), HALF_PI, 0));
	Basis nan_basis = r02_one;
	nan_basis.rows[0][2] = NAN;
	EXPECT_EQ(nan_basis.get_euler(EULER_ORDER_XYZ).y, HALF_PI);
}

TEST(BasisEuler, SingleAxisRotationsKeepTheirPrecision) {
	// Near 90 degrees the asin form loses about four digits; the single-axis shortcuts do not.
	const Vector3 about_y = Basis::from_euler(Vector3(0, 1.57f, 0), EULER_ORDER_XYZ).get_euler(EULER_ORDER_XYZ);
	EXPECT_EQ(about_y.x, 0.0f);
	EXPECT_NEAR(about_y.y, 1.57f, 1e-6f);
	EXPECT_EQ(about_y.z, 0.0f);
	const Vector3 about_x = Basis::from_euler(Vector3(1.57f, 0, 0), EULER_ORDER_YXZ).get_euler(EULER_ORDER_YXZ);
	EXPECT_NEAR(about_x.x, 1.57f, 1e-6f);
	EXPECT_EQ(about_x.y, 0.0f);
	EXPECT_EQ(about_x.z, 0.0f);
	EXPECT_EQ(Basis::from_euler(Vector3(0, 0.5f, 0), EULER_ORDER_XYZ).get_euler(EULER_ORDER_XYZ), Vector3(0, std::atan2(std::sin(0.5f), std::cos(0.5f)), 0));
}

TEST(BasisEuler, InvalidOrdersAreReported) {
	ErrorCapture errors;
	const Basis b = Basis::from_euler(Vector3(0.1f, 0.2f, 0.3f));
	for (int order : { 6, -1 }) {
		EXPECT_EQ(b.get_euler(EulerOrder(order)), Vector3(0, 0, 0));
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Vector3()");
		EXPECT_EQ(errors.last().message, "Invalid parameter for get_euler(order)");
		EXPECT_EQ(errors.last().function, "get_euler");
	}
	EXPECT_EQ(Basis::from_euler(Vector3(1, 2, 3), EulerOrder(6)), Basis());
	EXPECT_EQ(errors.last().error, "Method/function failed.");
	EXPECT_EQ(errors.last().message, "Invalid Euler order parameter.");
	EXPECT_EQ(errors.last().function, "set_euler");
	Basis kept = b;
	kept.set_euler(Vector3(1, 2, 3), EulerOrder(-1));
	EXPECT_EQ(kept, b);
	EXPECT_EQ(errors.count(), 4u);
}

TEST(BasisScale, SignedScaleAndItsSplit) {
	EXPECT_EQ(Basis::from_scale(Vector3(2, 3, -4)).get_scale(), Vector3(-2, -3, -4));
	EXPECT_EQ(Basis::from_scale(Vector3(2, 0, 4)).get_scale(), Vector3(0, 0, 0));
	EXPECT_EQ(Basis::from_scale(Vector3(2, 3, -4)).get_scale_unsigned(), Vector3(2, 3, 4));

	const Basis rotation(Vector3(0, 0, 1), 0.6f);
	const Basis scaled = rotation * Basis::from_scale(Vector3(2, 3, 4));
	expect_near(scaled.get_scale(), Vector3(2, 3, 4), 1e-5f);
	EXPECT_EQ(Basis::from_scale(Vector3(2, 3, -4)).get_scale_local(), Vector3(-2, -3, -4));
	EXPECT_EQ(Basis(1, 1, 0, 0, 1, 0, 0, 0, 1).get_scale_local(), Vector3(Math::sqrt(2.0f), 1, 1));
	EXPECT_NEAR(Basis::from_scale(Vector3(1, 2, 3)).get_mean_scale(), 2.0f, 1e-6f);

	Basis split;
	expect_near(scaled.split_rotation_and_scale(split), Vector3(2, 3, 4), 1e-5f);
	expect_near(split, rotation, 1e-5f);

	Basis composed;
	composed.set_axis_angle_scale(Vector3(0, 0, 1), 0.6f, Vector3(2, 3, 4));
	expect_near(composed, scaled);
	composed.set_quaternion_scale(Quaternion(Vector3(0, 0, 1), 0.6f), Vector3(2, 3, 4));
	expect_near(composed, scaled);
	composed.set_euler_scale(Vector3(0, 0, 0.6f), Vector3(2, 3, 4));
	expect_near(composed, scaled);

	EXPECT_EQ(Basis().scaled(Vector3(1, 2, 3)).rows[1], Vector3(0, 2, 0));
	EXPECT_EQ(Basis(1, 1, 0, 0, 1, 0, 0, 0, 1).scaled_local(Vector3(1, 2, 3)).rows[0], Vector3(1, 2, 0));
	EXPECT_EQ(Basis().scaled_orthogonal(Vector3(2, 3, 4)), Basis::from_scale(Vector3(2, 3, 4)));
	// Sheared axes keep their directions.
	const Basis sheared(1, 1, 0, 0, 1, 0, 0, 0, 1);
	const Basis stretched = sheared.scaled_orthogonal(Vector3(2, 2, 2));
	for (int i = 0; i < 3; i++) {
		EXPECT_NEAR(stretched.get_column(i).cross(sheared.get_column(i)).length(), 0.0f, 1e-5f);
	}
}

TEST(BasisOrthonormalize, DegenerateColumnsBecomeZero) {
	const Basis b = Basis(1, 0, 1, 0, 0, 1, 0, 0, 0).orthonormalized();
	EXPECT_TRUE(b.is_finite());
	EXPECT_EQ(b.get_column(1), Vector3(0, 0, 0));
	const Basis skewed = Basis(2, 1, 0, 0, 3, 0, 0, 0, -1).orthonormalized();
	EXPECT_TRUE(skewed.is_orthonormal());
	EXPECT_EQ(skewed.get_column(0), Vector3(1, 0, 0));
	// Orthogonalising keeps the column lengths, their directions as far as possible, and a mirror.
	const Basis mirrored(2, 1, 0, 0, 3, 0, 0, 0, -1);
	const Basis kept = mirrored.orthogonalized();
	EXPECT_TRUE(kept.is_orthogonal());
	expect_near(kept.get_scale(), mirrored.get_scale(), 1e-5f);
	EXPECT_LT(kept.determinant(), 0.0f);
	EXPECT_EQ(kept.get_column(0), Vector3(2, 0, 0));
	EXPECT_EQ(kept.get_column(2), Vector3(0, 0, -1));
	EXPECT_EQ(Basis::from_scale(Vector3(2, 0, 1)).orthogonalized(), Basis::from_scale(Vector3(0, 0, 0)));
}

TEST(BasisQuaternion, RotationPartRemovesTheReflection) {
	const Basis mirror = Basis::from_scale(Vector3(-1, -1, -1));
	EXPECT_EQ(mirror.get_rotation_quaternion(), Quaternion(0, 0, 0, 1));
	EXPECT_EQ(mirror.get_quaternion(), Quaternion(0.70710677f, 0, 0, 0));

	for (const Quaternion &q : { Quaternion(Vector3(1, 0, 0), 2.5f), Quaternion(Vector3(0, 0.6f, 0.8f), -1.0f),
				 Quaternion(Vector3(0, 1, 0), 3.1f) }) {
		expect_near(Basis(q).get_quaternion(), q, 1e-6f);
	}
	// A non-unit quaternion still gives a pure rotation.
	expect_near(Basis(Quaternion(0, 0, 0, 2)), Basis());
	EXPECT_FALSE(Basis(Quaternion(0, 0, 0, 0)).is_finite());
}

TEST(BasisAxisAngle, IdentityHalfTurnAndGeneralRotations) {
	Vector3 axis;
	real_t angle = -1;
	Basis().get_axis_angle(axis, angle);
	EXPECT_EQ(axis, Vector3(0, 1, 0));
	EXPECT_EQ(angle, 0.0f);

	Basis::from_scale(Vector3(1, -1, -1)).get_axis_angle(axis, angle);
	EXPECT_EQ(axis, Vector3(1, 0, 0));
	EXPECT_EQ(angle, float(Math::PI));

	Basis(Vector3(0, 0.6f, 0.8f), 0.5f).get_axis_angle(axis, angle);
	expect_near(axis, Vector3(0, 0.6f, 0.8f));
	EXPECT_NEAR(angle, 0.5f, TRIG_TOLERANCE);

	(Basis(Vector3(1, 0, 0), 0.7f) * Basis::from_scale(Vector3(2, 2, 2))).get_rotation_axis_angle(axis, angle);
	expect_near(axis, Vector3(1, 0, 0));
	EXPECT_NEAR(angle, 0.7f, TRIG_TOLERANCE);
	Basis(Vector3(1, 0, 0), 0.7f).get_rotation_axis_angle_local(axis, angle);
	expect_near(axis, Vector3(-1, 0, 0));
	EXPECT_NEAR(angle, -0.7f, TRIG_TOLERANCE);
}

TEST(BasisRotation, GlobalLocalAndFromTo) {
	const Basis start(Vector3(0, 1, 0), 0.3f);
	const Basis turn(Vector3(1, 0, 0), 0.5f);
	expect_near(start.rotated(Vector3(1, 0, 0), 0.5f), turn * start);
	expect_near(start.rotated_local(Vector3(1, 0, 0), 0.5f), start * turn);
	expect_near(start.rotated(Quaternion(Vector3(1, 0, 0), 0.5f)), turn * start);
	expect_near(start.rotated(Vector3(0.5f, 0, 0), EULER_ORDER_XYZ), turn * start);

	Basis b;
	b.rotate_from_to(Vector3(1, 0, 0), Vector3(0, 1, 0));
	expect_near(b.xform(Vector3(1, 0, 0)), Vector3(0, 1, 0));
	b = Basis();
	b.rotate_from_to(Vector3(1, 0, 0), Vector3(2, 0, 0));
	EXPECT_EQ(b, Basis());

	expect_near(turn.xform_inv(turn.xform(Vector3(1, 2, 3))), Vector3(1, 2, 3), 1e-5f);
	EXPECT_EQ(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9).transposed().rows[0], Vector3(1, 4, 7));
	EXPECT_EQ(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9).tdoty(Vector3(1, 1, 1)), 15.0f);
}

TEST(BasisInverse, AdjugateOverDeterminant) {
	const Basis b(2, 1, 0, 0, 3, 1, 1, 0, 4);
	EXPECT_EQ(b.determinant(), 25.0f);
	expect_near(b * b.inverse(), Basis(), 1e-6f);
	expect_near(b.inverse() * b, Basis(), 1e-6f);
	EXPECT_FALSE(Basis(1, 2, 3, 2, 4, 6, 0, 0, 1).inverse().is_finite());
}

TEST(BasisPredicates, Table) {
	struct Case {
		Basis basis;
		bool orthogonal, orthonormal, conformal, diagonal, rotation;
	};
	const Case cases[] = {
		{ Basis(), true, true, true, true, true },
		{ Basis(Vector3(0, 1, 0), 1.0f), true, true, true, false, true },
		{ Basis::from_scale(Vector3(2, 2, 2)), true, false, true, true, false },
		{ Basis::from_scale(Vector3(1, 2, 1)), true, false, false, true, false },
		{ Basis::from_scale(Vector3(-1, 1, 1)), true, true, true, true, false },
		{ Basis(1, 1, 0, 0, 1, 0, 0, 0, 1), false, false, false, false, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(ascii_text(c.basis));
		EXPECT_EQ(c.basis.is_orthogonal(), c.orthogonal);
		EXPECT_EQ(c.basis.is_orthonormal(), c.orthonormal);
		EXPECT_EQ(c.basis.is_conformal(), c.conformal);
		EXPECT_EQ(c.basis.is_diagonal(), c.diagonal);
		EXPECT_EQ(c.basis.is_rotation(), c.rotation);
	}
	Basis with_nan;
	with_nan.rows[1][2] = NAN;
	EXPECT_FALSE(with_nan.is_finite());
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_FALSE(with_nan == with_nan);
}

TEST(BasisLookingAt, ColinearUpWarnsOnceAndStillGivesARotation) {
	expect_near(Basis::looking_at(Vector3(0, 0, -5)), Basis());
	expect_near(Basis::looking_at(Vector3(0, 0, 5), Vector3(0, 1, 0), true), Basis());

	ErrorCapture errors;
	const Basis b = Basis::looking_at(Vector3(0, 1, 0), Vector3(0, 1, 0));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.last().function, "looking_at");
	EXPECT_TRUE(b.is_orthonormal());
	EXPECT_EQ(b.get_column(2), Vector3(0, -1, 0));

	errors.clear();
	const Basis without_up = Basis::looking_at(Vector3(1, 0, 0), Vector3(0, 0, 0));
	EXPECT_TRUE(errors.has_error("Condition \"is_zero_approx()\" is true. Returning: Vector3(0, 0, 0)", "get_any_perpendicular"));
	EXPECT_EQ(without_up.get_column(0), Vector3(0, 0, 0));
}

TEST(BasisBlend, SlerpAndLerp) {
	expect_near(Basis().slerp(Basis(Vector3(0, 0, 1), HALF_PI), 0.5f), Basis(Vector3(0, 0, 1), HALF_PI / 2), 1e-6f);
	// Row lengths blend linearly.
	expect_near(Basis().slerp(Basis::from_scale(Vector3(3, 3, 3)), 0.5f), Basis::from_scale(Vector3(2, 2, 2)), 1e-6f);
	EXPECT_EQ(Basis().lerp(Basis::from_scale(Vector3(3, 3, 3)), 0.5f), Basis::from_scale(Vector3(2, 2, 2)));
}

TEST(BasisDiagonalize, JacobiRotations) {
	Basis diagonal = Basis::from_scale(Vector3(1, 2, 3));
	EXPECT_EQ(diagonal.diagonalize(), Basis());
	EXPECT_EQ(diagonal, Basis::from_scale(Vector3(1, 2, 3)));

	Basis symmetric(2, 1, 0, 1, 2, 0, 0, 0, 3);
	const Basis rotation = symmetric.diagonalize();
	const float c = std::cos(float(Math::PI / 4.0));
	const float s = std::sin(float(Math::PI / 4.0));
	expect_near(rotation, Basis(c, -s, 0, s, c, 0, 0, 0, 1));
	expect_near(symmetric, Basis::from_scale(Vector3(1, 3, 3)), 1e-5f);

	// A general symmetric matrix converges, and the rotation undoes the diagonalisation.
	const Basis original(4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 5);
	Basis work = original;
	const Basis accumulated = work.diagonalize();
	EXPECT_TRUE(work.is_diagonal());
	expect_near(accumulated.transposed() * work * accumulated, original, 1e-4f);
}

TEST(BasisSphericalHarmonics, RotationKeepsEachBandsEnergy) {
	const float coefficients[9] = { 0.5f, 0.1f, -0.2f, 0.3f, 0.05f, -0.4f, 0.25f, 0.7f, -0.15f };
	float unchanged[9];
	std::copy(coefficients, coefficients + 9, unchanged);
	Basis().rotate_spherical_harmonics(unchanged);
	for (int i = 0; i < 9; i++) {
		EXPECT_NEAR(unchanged[i], coefficients[i], 1e-6f) << i;
	}

	float rotated[9];
	std::copy(coefficients, coefficients + 9, rotated);
	Basis::from_euler(Vector3(0.3f, 1.2f, -0.8f)).rotate_spherical_harmonics(rotated);
	const auto band_energy = [](const float *p_c, int p_first, int p_count) {
		float sum = 0;
		for (int i = p_first; i < p_first + p_count; i++) {
			sum += p_c[i] * p_c[i];
		}
		return sum;
	};
	EXPECT_EQ(rotated[0], coefficients[0]);
	EXPECT_NEAR(band_energy(rotated, 1, 3), band_energy(coefficients, 1, 3), 1e-5f);
	EXPECT_NEAR(band_energy(rotated, 4, 5), band_energy(coefficients, 4, 5), 1e-5f);
}

TEST(BasisStringForm, ColumnsWithDecimalParts) {
	EXPECT_EQ(ascii_text(Basis()), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0)]");
	EXPECT_EQ(ascii_text(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9.5f)), "[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.5)]");
}
