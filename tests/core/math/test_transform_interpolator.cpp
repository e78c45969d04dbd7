#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/transform_interpolator.h"

#include "tests/core/math/math_test_support.h"

#include <gtest/gtest.h>

namespace {
constexpr float INTERPOLATOR_HALF_PI = float(Math::PI / 2.0);
typedef TransformInterpolator TI;
} // namespace

TEST(TransformInterpolatorMethod, ChoosesPerPairOfBases) {
	const Basis quarter_y(Vector3(0, 1, 0), INTERPOLATOR_HALF_PI);
	EXPECT_EQ(TI::find_method(quarter_y, quarter_y), TI::INTERP_LERP);
	EXPECT_EQ(TI::find_method(Basis(), quarter_y), TI::INTERP_SLERP);
	const Basis scaled_identity = Basis::from_scale(Vector3(2, 2, 2));
	const Basis scaled_rotation = quarter_y.scaled_local(Vector3(2, 2, 2));
	EXPECT_EQ(TI::find_method(scaled_identity, scaled_rotation), TI::INTERP_SCALED_SLERP);
	// Each basis is tested on its own: the second one's method wins.
	EXPECT_EQ(TI::find_method(scaled_identity, quarter_y), TI::INTERP_SLERP);

	Quaternion q;
	EXPECT_EQ(TI::test_basis(Basis::from_scale(Vector3(1, 0.001f, 1)), q), TI::INTERP_LERP);
	EXPECT_EQ(TI::test_basis(Basis::from_scale(Vector3(-1, 1, 1)), q), TI::INTERP_LERP);
	EXPECT_EQ(TI::test_basis(Basis(1, 0.5f, 0, 0, 1, 0, 0, 0, 1), q), TI::INTERP_LERP);
	EXPECT_EQ(TI::test_basis(quarter_y, q), TI::INTERP_SLERP);
	expect_near(q, Quaternion(Vector3(0, 1, 0), INTERPOLATOR_HALF_PI));
}

TEST(TransformInterpolatorBlend, EachMethodKeepsWhatItShould) {
	const Basis quarter_y(Vector3(0, 1, 0), INTERPOLATOR_HALF_PI);
	Basis result;
	for (float fraction : { 0.0f, 0.25f, 1.0f }) {
		TI::interpolate_basis(quarter_y, quarter_y, result, fraction);
		expect_near(result, quarter_y);
	}
	TI::interpolate_basis(Basis(), quarter_y, result, 0.5f);
	expect_near(result, Basis(Vector3(0, 1, 0), INTERPOLATOR_HALF_PI / 2));

	const Basis scaled_identity = Basis::from_scale(Vector3(2, 2, 2));
	const Basis scaled_rotation = quarter_y.scaled_local(Vector3(2, 2, 2));
	for (float fraction : { 0.0f, 0.3f, 0.5f, 1.0f }) {
		TI::interpolate_basis(scaled_identity, scaled_rotation, result, fraction);
		expect_near(result.get_scale_unsigned(), Vector3(2, 2, 2), 1e-5f);
	}
	expect_near(result, scaled_rotation, 1e-5f);

	// A mirror falls back to the element-wise blend; a row through zero keeps 0.0001 on the diagonal.
	const Basis mirror = Basis::from_scale(Vector3(-1, 1, 1));
	EXPECT_EQ(TI::find_method(Basis(), mirror), TI::INTERP_LERP);
	TI::interpolate_basis(Basis(), mirror, result, 0.5f);
	EXPECT_EQ(result.rows[0], Vector3(0.0001f, 0, 0));
	EXPECT_EQ(result.rows[1], Vector3(0, 1, 0));
}

TEST(TransformInterpolatorBlend, Transforms3DBlendTheOriginLinearly) {
	const Transform3D prev(Basis(), Vector3(0, 0, 0));
	const Transform3D curr(Basis(Vector3(0, 1, 0), INTERPOLATOR_HALF_PI), Vector3(4, 0, -2));
	Transform3D result;
	TI::interpolate_transform_3d(prev, curr, result, 0.25f);
	EXPECT_EQ(result.origin, Vector3(1, 0, -0.5f));
	expect_near(result.basis, Basis(Vector3(0, 1, 0), INTERPOLATOR_HALF_PI / 4));
	TI::interpolate_transform_3d_via_method(prev, curr, result, 0.5f, TI::INTERP_LERP);
	expect_near(result.basis, Basis().lerp(curr.basis, 0.5f));
	// The result may be one of the inputs.
	Transform3D in_place = prev;
	TI::interpolate_transform_3d(in_place, curr, in_place, 1.0f);
	expect_near(in_place.basis, curr.basis);
}

TEST(TransformInterpolatorBlend, Transforms2DDoNotBlendAcrossAHandednessFlip) {
	const Transform2D prev(0.2f, Vector2(1, 1), 0, Vector2(0, 0));
	const Transform2D mirror(Vector2(-1, 0), Vector2(0, 1), Vector2(2, 4));
	Transform2D result;
	TI::interpolate_transform_2d(prev, mirror, result, 0.5f);
	EXPECT_EQ(result.columns[0], mirror.columns[0]);
	EXPECT_EQ(result.columns[1], mirror.columns[1]);
	EXPECT_EQ(result.get_origin(), Vector2(1, 2));

	const Transform2D curr(0.6f, Vector2(1, 1), 0, Vector2(2, 4));
	TI::interpolate_transform_2d(prev, curr, result, 0.5f);
	EXPECT_TRUE(result.is_equal_approx(prev.interpolate_with(curr, 0.5f)));
}

TEST(TransformInterpolatorHelpers, RawConversionsAndChecks) {
	Vector3 zero;
	EXPECT_EQ(TI::vec3_normalize(zero), 0.0f);
	EXPECT_EQ(zero, Vector3());
	Vector3 v(0, 3, 4);
	EXPECT_EQ(TI::vec3_normalize(v), 5.0f);
	EXPECT_EQ(v, Vector3(0, 0.6f, 0.8f));

	Basis b = Basis(Vector3(1, 0, 0), 0.3f).scaled_local(Vector3(2, 3, 4));
	expect_near(TI::basis_orthonormalize(b), Vector3(2, 3, 4), 1e-5f);
	expect_near(b, Basis(Vector3(1, 0, 0), 0.3f), 1e-6f);

	for (const Quaternion &q : { Quaternion(Vector3(1, 0, 0), 3.0f), Quaternion(Vector3(0, 0.6f, 0.8f), 1.0f) }) {
		expect_near(TI::basis_to_quat_raw(Basis(q)), q, 1e-6f);
	}
	expect_near(TI::quat_slerp_raw(Quaternion(), Quaternion(0, 0, 0, -1), 0.5f), Quaternion());
	expect_near(TI::basis_slerp_raw(Basis(), Basis(Vector3(0, 0, 1), INTERPOLATOR_HALF_PI), 0.5f), Basis(Vector3(0, 0, 1), INTERPOLATOR_HALF_PI / 2));

	EXPECT_TRUE(TI::basis_is_orthogonal(Basis(Vector3(0, 1, 0), 1.0f)));
	EXPECT_FALSE(TI::basis_is_orthogonal(Basis::from_scale(Vector3(1, 1.02f, 1))));
	EXPECT_TRUE(TI::basis_is_orthogonal(Basis::from_scale(Vector3(1, 1.004f, 1))));
	EXPECT_TRUE(TI::basis_is_orthogonal_any_scale(Basis(Vector3(0, 1, 0), 1.0f)));
	EXPECT_FALSE(TI::basis_is_orthogonal_any_scale(Basis::from_scale(Vector3(1, 0, 1))));
	EXPECT_FALSE(TI::basis_is_orthogonal_any_scale(Basis::from_scale(Vector3(1, 1, -1))));

	const Transform3D t(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(1, 1, 1));
	EXPECT_EQ(TI::checksum_transform_3d(t), 3.0f - 6.0f + 15.0f - 24.0f);
}
