#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"

#include "tests/core/math/math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float TRANSFORMS_HALF_PI = float(Math::PI / 2.0);
constexpr float DEGREE = float(Math::PI / 180.0);

void expect_near(const Transform2D &p_actual, const Transform2D &p_expected, float p_tolerance = TRIG_TOLERANCE) {
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(i);
		::expect_near(p_actual.columns[i], p_expected.columns[i], p_tolerance);
	}
}

void expect_near(const Transform3D &p_actual, const Transform3D &p_expected, float p_tolerance = TRIG_TOLERANCE) {
	::expect_near(p_actual.basis, p_expected.basis, p_tolerance);
	::expect_near(p_actual.origin, p_expected.origin, p_tolerance);
}
} // namespace

TEST(Transform3DInverse, AffineVersusOrthonormal) {
	const Transform3D t(Basis::from_scale(Vector3(2, 2, 2)), Vector3(2, 0, 0));
	const Transform3D affine = t.affine_inverse();
	EXPECT_EQ(affine.basis, Basis::from_scale(Vector3(0.5f, 0.5f, 0.5f)));
	EXPECT_EQ(affine.origin, Vector3(-1, 0, 0));
	const Transform3D plain = t.inverse();
	EXPECT_EQ(plain.basis, Basis::from_scale(Vector3(2, 2, 2)));
	EXPECT_EQ(plain.origin, Vector3(-4, 0, 0));

	const Transform3D general(Basis(2, 1, 0, 0, 3, 1, 1, 0, 4), Vector3(1, -2, 3));
	expect_near(general * general.affine_inverse(), Transform3D(), 1e-5f);
	const Transform3D rotation(Basis(Vector3(0, 1, 0), 0.8f), Vector3(4, 5, 6));
	expect_near(rotation.inverse() * rotation, Transform3D(), 1e-5f);
}

TEST(Transform3DProduct, AppliesTheRightOperandFirst) {
	const Transform3D move(Basis(), Vector3(1, 0, 0));
	const Transform3D turn(Basis(Vector3(0, 0, 1), TRANSFORMS_HALF_PI), Vector3());
	expect_near((turn * move).xform(Vector3()), Vector3(0, 1, 0));
	expect_near((move * turn).xform(Vector3()), Vector3(1, 0, 0));
	Transform3D in_place = turn;
	in_place *= move;
	expect_near(in_place, turn * move);
}

TEST(Transform3DOperations, GlobalAndLocal) {
	const Transform3D t(Basis(), Vector3(1, 0, 0));
	expect_near(t.rotated(Vector3(0, 0, 1), TRANSFORMS_HALF_PI).origin, Vector3(0, 1, 0));
	EXPECT_EQ(t.rotated_local(Vector3(0, 0, 1), TRANSFORMS_HALF_PI).origin, Vector3(1, 0, 0));
	Transform3D rotated_in_place = t;
	rotated_in_place.rotate(Vector3(0, 0, 1), TRANSFORMS_HALF_PI);
	expect_near(rotated_in_place, t.rotated(Vector3(0, 0, 1), TRANSFORMS_HALF_PI));
	rotated_in_place = t;
	rotated_in_place.rotate_basis(Vector3(0, 0, 1), TRANSFORMS_HALF_PI);
	EXPECT_EQ(rotated_in_place.origin, Vector3(1, 0, 0));

	const Transform3D turned(Basis(Vector3(0, 0, 1), TRANSFORMS_HALF_PI), Vector3(1, 2, 3));
	EXPECT_EQ(turned.scaled(Vector3(2, 3, 4)).origin, Vector3(2, 6, 12));
	EXPECT_EQ(turned.scaled_local(Vector3(2, 3, 4)).origin, Vector3(1, 2, 3));
	EXPECT_EQ(turned.translated(Vector3(1, 0, 0)).origin, Vector3(2, 2, 3));
	expect_near(turned.translated_local(Vector3(1, 0, 0)).origin, Vector3(1, 3, 3));
	Transform3D moved = turned;
	moved.translate_local(1, 0, 0);
	expect_near(moved.origin, Vector3(1, 3, 3));
	EXPECT_TRUE(Transform3D(Basis(1, 1, 0, 0, 1, 0, 0, 0, 1), Vector3()).orthonormalized().basis.is_orthonormal());
}

TEST(Transform3DInterpolate, DecomposesBlendsAndRecomposes) {
	const Transform3D mirror(Basis::from_scale(Vector3(-1, 1, 1)), Vector3(2, 0, 0));
	const Transform3D half = Transform3D().interpolate_with(mirror, 0.5f);
	expect_near(half.basis, Basis(0, 0, 0, 0, 0, 0, 0, 0, 0));
	EXPECT_EQ(half.origin, Vector3(1, 0, 0));

	const Transform3D from(Basis(Vector3(0, 1, 0), 0.4f).scaled_local(Vector3(1, 2, 3)), Vector3(1, 2, 3));
	const Transform3D to(Basis(Vector3(1, 0, 0), -1.0f).scaled_local(Vector3(2, 2, 2)), Vector3(-1, 0, 5));
	expect_near(from.interpolate_with(to, 0.0f), from, 1e-5f);
	expect_near(from.interpolate_with(to, 1.0f), to, 1e-5f);
	// Shear is removed.
	const Transform3D sheared(Basis(1, 1, 0, 0, 1, 0, 0, 0, 1), Vector3());
	EXPECT_TRUE(sheared.interpolate_with(sheared, 0.0f).basis.is_orthogonal());
}

TEST(Transform3DLookingAt, KeepsTheOriginAndWarnsWithoutADirection) {
	const Transform3D eye(Basis::from_scale(Vector3(3, 3, 3)), Vector3(0, 0, 5));
	const Transform3D looking = eye.looking_at(Vector3(0, 0, 0));
	expect_near(looking.basis, Basis());
	EXPECT_EQ(looking.origin, Vector3(0, 0, 5));

	Transform3D set;
	set.set_look_at(Vector3(1, 0, 0), Vector3(1, 0, -3));
	expect_near(set, Transform3D(Basis(), Vector3(1, 0, 0)));

	ErrorCapture errors;
	const Transform3D nowhere = Transform3D(Basis(), Vector3(1, 1, 1)).looking_at(Vector3(1, 1, 1));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(nowhere.basis.get_column(1), Vector3(0, 0, 0));
	EXPECT_EQ(nowhere.basis.get_column(2), Vector3(0, 0, 0));
}

TEST(Transform3DStringForm, ColumnsAndOrigin) {
	EXPECT_EQ(ascii_text(Transform3D()), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0), O: (0.0, 0.0, 0.0)]");
	Transform3D t;
	t.origin.y = NAN;
	EXPECT_FALSE(t.is_finite());
	EXPECT_TRUE(t.is_same(t));
	EXPECT_TRUE(t.translated(Vector3(1e-6f, 0, 0)).is_equal_approx(Transform3D(Basis(), Vector3(0, 0, 0))) == false);
}

TEST(Transform2DDecomposition, MirrorsShowOnTheYScale) {
	const Transform2D mirror(Vector2(-1, 0), Vector2(0, 1), Vector2());
	EXPECT_EQ(mirror.determinant(), -1.0f);
	EXPECT_EQ(mirror.get_scale(), Vector2(1, -1));
	EXPECT_EQ(mirror.get_rotation(), float(Math::PI));

	EXPECT_EQ(Transform2D().get_skew(), 0.0f);
	EXPECT_NEAR(Transform2D(Vector2(1, 0), Vector2(1, 1), Vector2()).get_skew(), -float(Math::PI / 4.0), TRIG_TOLERANCE);

	const Transform2D built(0.5f, Vector2(2, 3), 0.2f, Vector2(4, 5));
	EXPECT_NEAR(built.get_rotation(), 0.5f, TRIG_TOLERANCE);
	expect_near(built.get_scale(), Vector2(2, 3), 1e-5f);
	EXPECT_NEAR(built.get_skew(), 0.2f, 1e-5f);
	EXPECT_EQ(built.get_origin(), Vector2(4, 5));

	Transform2D changed = built;
	changed.set_rotation(-1.0f);
	EXPECT_NEAR(changed.get_rotation(), -1.0f, TRIG_TOLERANCE);
	expect_near(changed.get_scale(), Vector2(2, 3), 1e-5f);
	changed.set_scale(Vector2(1, -1));
	expect_near(changed.get_scale(), Vector2(1, -1), 1e-5f);
	changed = built;
	changed.set_skew(0.4f);
	EXPECT_NEAR(changed.get_skew(), 0.4f, 1e-5f);
	expect_near(changed.get_scale(), Vector2(2, 3), 1e-5f);
}

TEST(Transform2DInverse, AffineVersusOrthonormal) {
	const Transform2D t(Vector2(2, 0), Vector2(0, 2), Vector2(2, 0));
	EXPECT_EQ(t.affine_inverse(), Transform2D(Vector2(0.5f, 0), Vector2(0, 0.5f), Vector2(-1, 0)));
	EXPECT_EQ(t.inverse(), Transform2D(Vector2(2, 0), Vector2(0, 2), Vector2(-4, 0)));
	const Transform2D general(0.7f, Vector2(2, -3), 0.3f, Vector2(5, -1));
	expect_near(general * general.affine_inverse(), Transform2D(), 1e-5f);
	EXPECT_FALSE(Transform2D(Vector2(1, 2), Vector2(2, 4), Vector2()).affine_inverse().is_finite());
}

TEST(Transform2DOperations, GlobalLocalAndProduct) {
	const Transform2D t(Vector2(1, 0), Vector2(0, 1), Vector2(1, 0));
	expect_near(t.rotated(TRANSFORMS_HALF_PI).get_origin(), Vector2(0, 1));
	EXPECT_EQ(t.rotated_local(TRANSFORMS_HALF_PI).get_origin(), Vector2(1, 0));
	expect_near(t.rotated_local(TRANSFORMS_HALF_PI).columns[0], Vector2(0, 1));
	EXPECT_EQ(t.scaled(Vector2(2, 3)).get_origin(), Vector2(2, 0));
	EXPECT_EQ(t.scaled_local(Vector2(2, 3)), Transform2D(Vector2(2, 0), Vector2(0, 3), Vector2(1, 0)));
	EXPECT_EQ(t.translated(Vector2(1, 1)).get_origin(), Vector2(2, 1));
	EXPECT_EQ(t.scaled_local(Vector2(2, 3)).translated_local(Vector2(1, 1)).get_origin(), Vector2(3, 3));
	EXPECT_EQ(t.without_origin(), Transform2D());

	const Transform2D turn(TRANSFORMS_HALF_PI, Vector2());
	expect_near((turn * t).xform(Vector2()), Vector2(0, 1));
	expect_near((t * turn).xform(Vector2()), Vector2(1, 0));
	EXPECT_EQ(t.basis_xform(Vector2(3, 4)), Vector2(3, 4));
	expect_near(turn.basis_xform_inv(turn.basis_xform(Vector2(3, 4))), Vector2(3, 4));

	const Transform2D skewed(Vector2(2, 0), Vector2(1, 3), Vector2(7, 7));
	const Transform2D orthonormal = skewed.orthonormalized();
	EXPECT_EQ(orthonormal.columns[0], Vector2(1, 0));
	EXPECT_EQ(orthonormal.columns[1], Vector2(0, 1));
	EXPECT_EQ(orthonormal.get_origin(), Vector2(7, 7));
	EXPECT_EQ(Transform2D(Vector2(), Vector2(), Vector2()).orthonormalized(), Transform2D(Vector2(), Vector2(), Vector2()));
}

TEST(Transform2DInterpolate, AnglesTakeTheShorterArc) {
	const Transform2D from(170.0f * DEGREE, Vector2());
	const Transform2D to(-170.0f * DEGREE, Vector2(2, 2));
	const Transform2D half = from.interpolate_with(to, 0.5f);
	EXPECT_NEAR(Math::abs(half.get_rotation()), float(Math::PI), 1e-5f);
	expect_near(half.get_origin(), Vector2(1, 1));
	expect_near(half.get_scale(), Vector2(1, 1), 1e-5f);

	const Transform2D scaled(0, Vector2(3, -1), 0, Vector2());
	expect_near(Transform2D().interpolate_with(scaled, 0.5f).get_scale(), Vector2(2, 0), 1e-5f);
}

TEST(Transform2DLookingAt, UnitScaleNoSkewSameOrigin) {
	const Transform2D t(0.3f, Vector2(2, 5), 0.4f, Vector2(1, 1));
	const Transform2D looking = t.looking_at(Vector2(1, 4));
	expect_near(looking.get_scale(), Vector2(1, 1), 1e-5f);
	EXPECT_NEAR(looking.get_skew(), 0.0f, 1e-5f);
	EXPECT_EQ(looking.get_origin(), Vector2(1, 1));
	// Without skew the X axis ends up pointing at the target.
	const Transform2D unskewed(0.3f, Vector2(2, 5), 0, Vector2(1, 1));
	EXPECT_NEAR(unskewed.looking_at(Vector2(1, 4)).get_rotation(), TRANSFORMS_HALF_PI, 1e-5f);
	EXPECT_NEAR(unskewed.looking_at(Vector2(-3, 1)).get_rotation(), float(Math::PI), 1e-5f);
}

TEST(Transform2DPredicates, ConformalAndStringForm) {
	const Transform2D rotation(30.0f * DEGREE, Vector2(2, 2), 0, Vector2());
	EXPECT_TRUE(rotation.is_conformal());
	EXPECT_TRUE(rotation.scaled(Vector2(1, -1)).is_conformal());
	EXPECT_FALSE(Transform2D(30.0f * DEGREE, Vector2(2, 3), 0, Vector2()).is_conformal());
	EXPECT_EQ(ascii_text(Transform2D()), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]");
	EXPECT_TRUE(Transform2D().is_equal_approx(Transform2D(Vector2(1, 0.000001f), Vector2(0, 1), Vector2())));
	Transform2D broken;
	broken.columns[2].x = NAN;
	EXPECT_FALSE(broken.is_finite());
	EXPECT_TRUE(broken.is_same(broken));
}
