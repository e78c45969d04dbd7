#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/rect2.h"
#include "core/math/transform_3d.h"
#include "core/templates/vector.h"

#include "tests/core/math/math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Element k in storage order: column k / 4, row k % 4.
float m(const Projection &p_matrix, int p_k) {
	return p_matrix.columns[p_k / 4][p_k % 4];
}

void expect_near(const Vector4 &p_actual, const Vector4 &p_expected, float p_tolerance) {
	EXPECT_NEAR(p_actual.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_actual.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_actual.z, p_expected.z, p_tolerance);
	EXPECT_NEAR(p_actual.w, p_expected.w, p_tolerance);
}

void expect_near(const Projection &p_actual, const Projection &p_expected, float p_tolerance = 1e-5f) {
	for (int i = 0; i < 4; i++) {
		SCOPED_TRACE(i);
		expect_near(p_actual.columns[i], p_expected.columns[i], p_tolerance);
	}
}

// The point the matrix maps p to, after the perspective divide.
Vector3 project(const Projection &p_matrix, const Vector3 &p_point) {
	const Vector4 clip = p_matrix.xform(Vector4(p_point.x, p_point.y, p_point.z, 1));
	return Vector3(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w);
}

Projection with_element(Projection p_matrix, int p_k, float p_value) {
	p_matrix.columns[p_k / 4][p_k % 4] = p_value;
	return p_matrix;
}
} // namespace

TEST(ProjectionPerspective, EntriesAndDerivedValues) {
	const Projection p = Projection::create_perspective(90, 1, 1, 100);
	EXPECT_NEAR(m(p, 0), 1.0f, 1e-6f);
	EXPECT_NEAR(m(p, 5), 1.0f, 1e-6f);
	EXPECT_FLOAT_EQ(m(p, 10), -101.0f / 99.0f);
	EXPECT_EQ(m(p, 11), -1.0f);
	EXPECT_FLOAT_EQ(m(p, 14), -200.0f / 99.0f);
	EXPECT_EQ(m(p, 15), 0.0f);
	for (const int zero : { 1, 2, 3, 4, 6, 7, 8, 9, 12, 13 }) {
		EXPECT_EQ(m(p, zero), 0.0f) << zero;
	}
	EXPECT_NEAR(p.get_z_near(), 1.0f, 1e-5f);
	EXPECT_NEAR(p.get_z_far(), 100.0f, 1e-3f);
	EXPECT_NEAR(p.get_fov(), 90.0f, 1e-4f);
	EXPECT_NEAR(p.get_aspect(), 1.0f, 1e-6f);
	EXPECT_FALSE(p.is_orthogonal());
	EXPECT_NEAR(p.get_lod_multiplier(), 2.0f, 1e-5f);
	const Vector2 half = p.get_viewport_half_extents();
	EXPECT_NEAR(half.x, 1.0f, 1e-5f);
	EXPECT_NEAR(half.y, 1.0f, 1e-5f);
	const Vector2 far_half = p.get_far_plane_half_extents();
	EXPECT_NEAR(far_half.x, 100.0f, 1e-2f);
	EXPECT_EQ(p.get_pixels_per_meter(999), 499);

	// The near plane maps to -1 and the far plane to +1.
	EXPECT_NEAR(project(p, Vector3(0, 0, -1)).z, -1.0f, 1e-5f);
	EXPECT_NEAR(project(p, Vector3(0, 0, -100)).z, 1.0f, 1e-5f);
}

TEST(ProjectionPerspective, FlipFovAndAspect) {
	const Projection wide = Projection::create_perspective(90, 2, 1, 10);
	EXPECT_NEAR(m(wide, 0), 0.5f, 1e-6f);
	EXPECT_NEAR(wide.get_aspect(), 2.0f, 1e-5f);
	// With flip fov the angle is horizontal.
	const Projection flipped = Projection::create_perspective(90, 2, 1, 10, true);
	EXPECT_NEAR(flipped.get_fov(), 90.0f, 1e-3f);
	EXPECT_NEAR(Projection::get_fovy(90, 0.5f), float(2.0 * std::atan(0.5) * 180.0 / Math::PI), 1e-4f);
}

TEST(ProjectionPerspective, DegenerateInputGivesIdentityQuietly) {
	ErrorCapture errors;
	EXPECT_EQ(Projection::create_perspective(90, 0, 1, 100), Projection::IDENTITY);
	EXPECT_EQ(Projection::create_perspective(90, 1, 5, 5), Projection::IDENTITY);
	EXPECT_EQ(Projection::create_perspective(0, 1, 1, 100), Projection::IDENTITY);
	Projection kept = Projection::ZERO;
	kept.set_perspective(0, 1, 1, 100);
	EXPECT_EQ(kept, Projection::ZERO);
	EXPECT_EQ(errors.count(), 0u);
}

TEST(ProjectionFrustum, ChecksRunInOrder) {
	ErrorCapture errors;
	EXPECT_EQ(Projection::create_frustum(1, -1, -1, 1, 1, 10), Projection::IDENTITY);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_right <= p_left\" is true.");
	EXPECT_EQ(errors.last().function, "set_frustum");

	EXPECT_EQ(Projection::create_frustum(1, 1, -1, 1, 1, 10), Projection::IDENTITY);
	EXPECT_EQ(errors.last().error, "Condition \"p_right <= p_left\" is true.");

	// Every check fails here; only the first reports.
	errors.clear();
	EXPECT_EQ(Projection::create_frustum(1, -1, 1, -1, 10, 1), Projection::IDENTITY);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_right <= p_left\" is true.");

	errors.clear();
	EXPECT_EQ(Projection::create_frustum(-1, 1, 1, -1, 10, 1), Projection::IDENTITY);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_top <= p_bottom\" is true.");

	errors.clear();
	Projection kept = Projection::ZERO;
	kept.set_frustum(-1, 1, -1, 1, 10, 1);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_far <= p_near\" is true.");
	EXPECT_EQ(kept, Projection::ZERO);

	// A NaN passes the checks.
	errors.clear();
	EXPECT_FALSE(Projection::create_frustum(NAN, 1, -1, 1, 1, 10).is_same(Projection::IDENTITY));
	EXPECT_EQ(errors.count(), 0u);
}

TEST(ProjectionFrustum, SymmetricFrustumMatchesPerspective) {
	const Projection frustum = Projection::create_frustum(-1, 1, -1, 1, 1, 100);
	expect_near(frustum, Projection::create_perspective(90, 1, 1, 100));
	const Projection off_centre = Projection::create_frustum(-1, 3, -1, 1, 1, 10);
	EXPECT_FLOAT_EQ(m(off_centre, 8), 0.5f);
	EXPECT_NEAR(off_centre.get_fov(), float((std::atan(3.0) + std::atan(1.0)) * 180.0 / Math::PI), 1e-3f);

	const Projection sized = Projection::create_frustum_aspect(2, 2, Vector2(1, 0), 1, 10);
	expect_near(sized, Projection::create_frustum(-1, 3, -1, 1, 1, 10));
	const Projection sized_flipped = Projection::create_frustum_aspect(2, 2, Vector2(), 1, 10, true);
	expect_near(sized_flipped, Projection::create_frustum(-1, 1, -0.5f, 0.5f, 1, 10));
}

TEST(ProjectionOrthogonal, AspectWithAndWithoutFlip) {
	const Projection flipped = Projection::create_orthogonal_aspect(2, 2, 1, 10, true);
	expect_near(flipped, Projection::create_orthogonal(-1, 1, -0.5f, 0.5f, 1, 10));
	const Projection plain = Projection::create_orthogonal_aspect(2, 2, 1, 10, false);
	expect_near(plain, Projection::create_orthogonal(-2, 2, -1, 1, 1, 10));

	EXPECT_TRUE(plain.is_orthogonal());
	EXPECT_NEAR(plain.get_z_near(), 1.0f, 1e-5f);
	EXPECT_NEAR(plain.get_z_far(), 10.0f, 1e-5f);
	expect_near(project(plain, Vector3(2, 1, -1)), Vector3(1, 1, -1), 1e-6f);
	expect_near(project(plain, Vector3(-2, -1, -10)), Vector3(-1, -1, 1), 1e-6f);
}

TEST(ProjectionConstructors, FixedMatrices) {
	expect_near(Projection::create_depth_correction(true),
			Projection(Vector4(1, 0, 0, 0), Vector4(0, -1, 0, 0), Vector4(0, 0, -0.5f, 0), Vector4(0, 0, 0.5f, 1)));
	Projection correction;
	correction.set_depth_correction(false, false, false);
	EXPECT_EQ(correction, Projection::IDENTITY);
	correction.set_depth_correction(false, true, false);
	EXPECT_EQ(m(correction, 10), -1.0f);
	EXPECT_EQ(m(correction, 14), 0.0f);

	Projection bias;
	bias.set_light_bias();
	expect_near(project(bias, Vector3(-1, 1, -1)), Vector3(0, 1, 0), 0);

	const Projection atlas = Projection::create_light_atlas_rect(Rect2(0.25f, 0.5f, 0.5f, 0.25f));
	expect_near(project(atlas, Vector3(1, 1, 7)), Vector3(0.75f, 0.75f, 7), 0);

	const Projection fit = Projection::create_fit_aabb(AABB(Vector3(1, 2, 3), Vector3(2, 4, 8)));
	expect_near(project(fit, Vector3(1, 2, 3)), Vector3(-1, -1, -1), 1e-6f);
	expect_near(project(fit, Vector3(3, 6, 11)), Vector3(1, 1, 1), 1e-6f);

	Projection scale;
	scale.make_scale(Vector3(2, 3, 4));
	EXPECT_EQ(scale, Projection(Vector4(2, 0, 0, 0), Vector4(0, 3, 0, 0), Vector4(0, 0, 4, 0), Vector4(0, 0, 0, 1)));
}

TEST(ProjectionConstructors, StereoEyes) {
	// The centre eye is the plain symmetric frustum.
	const Projection centre = Projection::create_perspective_hmd(90, 1, 1, 100, false, 0, 0.1f, 10);
	expect_near(centre, Projection::create_perspective(90, 1, 1, 100));
	// The left eye's frustum shifts right and the world moves by half the eye distance.
	const Projection left = Projection::create_perspective_hmd(90, 1, 1, 100, false, 1, 0.1f, 10);
	const float shift = 1.0f * 0.05f / 10.0f;
	const Projection shifted = Projection::create_frustum(shift - 1, 1 + shift, -1, 1, 1, 100);
	Projection eye;
	eye.columns[3].x = 0.05f;
	expect_near(left, shifted * eye);
	const Projection right = Projection::create_perspective_hmd(90, 1, 1, 100, false, 2, 0.1f, 10);
	EXPECT_NEAR(m(right, 8), -m(left, 8), 1e-6f);

	EXPECT_EQ(Projection::create_for_hmd(3, 1, 0.064f, 0.12f, 0.04f, 1, 0.1f, 100), Projection::IDENTITY);
	const Projection hmd_left = Projection::create_for_hmd(1, 1, 0.064f, 0.12f, 0.04f, 1, 0.1f, 100);
	const Projection hmd_right = Projection::create_for_hmd(2, 1, 0.064f, 0.12f, 0.04f, 1, 0.1f, 100);
	EXPECT_FALSE(hmd_left.is_orthogonal());
	// The two eyes mirror each other.
	EXPECT_NEAR(m(hmd_left, 8), -m(hmd_right, 8), 1e-6f);
	EXPECT_NEAR(m(hmd_left, 0), m(hmd_right, 0), 1e-6f);
	EXPECT_NEAR(hmd_left.get_z_near(), 0.1f, 1e-6f);
}

TEST(ProjectionEdits, ZnearFlipJitter) {
	const Projection p = Projection::create_perspective(60, 1.5f, 0.5f, 50);
	expect_near(p.perspective_znear_adjusted(2), Projection::create_perspective(60, 1.5f, 2, 50), 1e-5f);
	EXPECT_NEAR(p.perspective_znear_adjusted(2).get_z_near(), 2.0f, 1e-5f);

	const Projection flipped = p.flipped_y();
	EXPECT_EQ(flipped.columns[1], -p.columns[1]);
	EXPECT_EQ(flipped.columns[0], p.columns[0]);

	const Projection jittered = p.jitter_offseted(Vector2(0.25f, -0.5f));
	EXPECT_EQ(m(jittered, 12), 0.25f);
	EXPECT_EQ(m(jittered, 13), -0.5f);
	EXPECT_EQ(jittered.columns[0], p.columns[0]);
}

TEST(ProjectionPlanes, OutsideTheEnumerationIsTheZeroPlane) {
	const Projection p = Projection::create_perspective(90, 1, 1, 100);
	ErrorCapture errors;
	EXPECT_EQ(p.get_projection_plane(6), Plane());
	EXPECT_EQ(p.get_projection_plane(-1), Plane());
	EXPECT_EQ(errors.count(), 0u);

	const Plane near_plane = p.get_projection_plane(Projection::PLANE_NEAR);
	expect_near(near_plane.normal, Vector3(0, 0, 1), 1e-6f);
	EXPECT_NEAR(near_plane.d, -1.0f, 1e-5f);
	const Plane far_plane = p.get_projection_plane(Projection::PLANE_FAR);
	expect_near(far_plane.normal, Vector3(0, 0, -1), 1e-6f);
	EXPECT_NEAR(far_plane.d, 100.0f, 1e-2f);
	const float diagonal = std::sqrt(0.5f);
	expect_near(p.get_projection_plane(Projection::PLANE_LEFT).normal, Vector3(-diagonal, 0, diagonal), 1e-6f);
	expect_near(p.get_projection_plane(Projection::PLANE_RIGHT).normal, Vector3(diagonal, 0, diagonal), 1e-6f);
	expect_near(p.get_projection_plane(Projection::PLANE_TOP).normal, Vector3(0, diagonal, diagonal), 1e-6f);
	expect_near(p.get_projection_plane(Projection::PLANE_BOTTOM).normal, Vector3(0, -diagonal, diagonal), 1e-6f);

	// Points inside the view volume lie under every plane.
	for (int32_t i = 0; i < 6; i++) {
		EXPECT_FALSE(p.get_projection_plane(i).is_point_over(Vector3(0.1f, -0.2f, -5))) << i;
	}
}

TEST(ProjectionPlanes, TransformedIntoTheWorld) {
	const Projection p = Projection::create_perspective(90, 1, 1, 100);
	const Transform3D camera(Basis(Vector3(0, 1, 0), float(Math::PI / 2.0)), Vector3(10, 0, 0));
	const Vector<Plane> planes = p.get_projection_planes(camera);
	ASSERT_EQ(planes.size(), 6);
	// The camera at (10, 0, 0) looks down -X after the quarter turn about Y.
	expect_near(planes[Projection::PLANE_NEAR].normal, Vector3(1, 0, 0), 1e-6f);
	EXPECT_NEAR(planes[Projection::PLANE_NEAR].d, 9.0f, 1e-5f);
	const Vector3 inside = camera.xform(Vector3(0.1f, -0.2f, -5));
	for (int32_t i = 0; i < 6; i++) {
		EXPECT_FALSE(planes[i].is_point_over(inside)) << i;
	}

	// Non-uniform scale keeps the normals of unit length and the planes through the right points.
	const Transform3D stretched(Basis::from_scale(Vector3(1, 1, 4)), Vector3());
	const Vector<Plane> stretched_planes = p.get_projection_planes(stretched);
	EXPECT_NEAR(stretched_planes[Projection::PLANE_LEFT].normal.length(), 1.0f, 1e-6f);
	EXPECT_TRUE(stretched_planes[Projection::PLANE_LEFT].has_point(stretched.xform(Vector3(-3, 0, -3)), 1e-4f));
}

TEST(ProjectionEndpoints, FarCornersFirst) {
	const Projection p = Projection::create_perspective(90, 2, 1, 10);
	const Vector2 half = p.get_viewport_half_extents();
	const Vector2 far_half = p.get_far_plane_half_extents();
	Vector3 corners[8];
	ASSERT_TRUE(p.get_endpoints(Transform3D(), corners));
	expect_near(corners[0], Vector3(-far_half.x, far_half.y, -10), 1e-4f);
	expect_near(corners[1], Vector3(-far_half.x, -far_half.y, -10), 1e-4f);
	expect_near(corners[2], Vector3(far_half.x, far_half.y, -10), 1e-4f);
	expect_near(corners[3], Vector3(far_half.x, -far_half.y, -10), 1e-4f);
	expect_near(corners[4], Vector3(-half.x, half.y, -1), 1e-5f);
	expect_near(corners[5], Vector3(-half.x, -half.y, -1), 1e-5f);
	expect_near(corners[6], Vector3(half.x, half.y, -1), 1e-5f);
	expect_near(corners[7], Vector3(half.x, -half.y, -1), 1e-5f);
	EXPECT_NEAR(half.x, 2.0f, 1e-5f);

	Vector3 moved[8];
	ASSERT_TRUE(p.get_endpoints(Transform3D(Basis(), Vector3(0, 5, 0)), moved));
	expect_near(moved[4], corners[4] + Vector3(0, 5, 0), 1e-5f);
}

TEST(ProjectionEndpoints, MissingCornerReports) {
	ErrorCapture errors;
	Vector3 corners[8];
	EXPECT_FALSE(Projection::ZERO.get_endpoints(Transform3D(), corners));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!res\" is true. Returning: false");
	EXPECT_EQ(errors.last().function, "get_endpoints");
}

TEST(ProjectionInvert, SingularReportsAndStays) {
	ErrorCapture errors;
	EXPECT_EQ(Projection::ZERO.inverse(), Projection::ZERO);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"0.0 == r0[0]\" is true.");
	EXPECT_EQ(errors.last().function, "invert");

	// Each later pivot has its own report.
	const struct {
		Projection matrix;
		const char *error;
	} cases[] = {
		{ with_element(Projection::IDENTITY, 5, 0), "Condition \"0.0 == r1[1]\" is true." },
		{ with_element(Projection::IDENTITY, 10, 0), "Condition \"0.0 == r2[2]\" is true." },
		{ with_element(Projection::IDENTITY, 15, 0), "Condition \"0.0 == r3[3]\" is true." },
	};
	for (const auto &c : cases) {
		errors.clear();
		EXPECT_EQ(c.matrix.inverse(), c.matrix);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
	}
}

TEST(ProjectionInvert, PivotingAndRoundTrips) {
	// The identity with rows 0 and 3 exchanged is its own inverse.
	const Projection swapped(Vector4(0, 0, 0, 1), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(1, 0, 0, 0));
	ErrorCapture errors;
	EXPECT_EQ(swapped.inverse(), swapped);
	EXPECT_EQ(errors.count(), 0u);

	const Projection matrices[] = {
		Projection::create_perspective(70, 16.0f / 9.0f, 0.05f, 4000),
		Projection::create_orthogonal(-3, 5, -2, 7, 0.5f, 20),
		Projection::create_frustum(-1, 3, -2, 1, 0.5f, 30),
		Projection(Vector4(2, 1, 0, 3), Vector4(0, 4, 1, 0), Vector4(5, 0, 1, 2), Vector4(1, 2, 0, 1)),
	};
	for (const Projection &matrix : matrices) {
		SCOPED_TRACE(ascii_text(String(matrix)));
		expect_near(matrix * matrix.inverse(), Projection::IDENTITY, 1e-3f);
		Projection in_place = matrix;
		in_place.invert();
		EXPECT_EQ(in_place, matrix.inverse());
	}
	const Projection general = matrices[3];
	EXPECT_NEAR(general.determinant() * general.inverse().determinant(), 1.0f, 1e-5f);
}

TEST(ProjectionAlgebra, ProductTransformDeterminant) {
	const Projection a = Projection::create_perspective(60, 1, 1, 10);
	const Projection b = Projection::create_light_atlas_rect(Rect2(0.5f, 0, 0.5f, 0.5f));
	const Vector4 v(1, 2, -3, 1);
	expect_near((b * a).xform(v), b.xform(a.xform(v)), 1e-5f);
	EXPECT_EQ(a * v, a.xform(v));
	EXPECT_EQ(Projection::IDENTITY * a, a);

	const Projection general(Vector4(2, 1, 0, 3), Vector4(0, 4, 1, 0), Vector4(5, 0, 1, 2), Vector4(1, 2, 0, 1));
	// v * M applies the transpose.
	const Vector4 transposed_product = v * general;
	EXPECT_EQ(transposed_product, Vector4(general.columns[0].dot(v), general.columns[1].dot(v),
										  general.columns[2].dot(v), general.columns[3].dot(v)));
	EXPECT_EQ(Projection::IDENTITY.determinant(), 1.0f);
	EXPECT_EQ(Projection::ZERO.determinant(), 0.0f);
	Projection scale;
	scale.make_scale(Vector3(2, 3, 4));
	EXPECT_EQ(scale.determinant(), 24.0f);
	EXPECT_EQ(general.determinant(), -23.0f);
	// Exchanging two rows flips the sign.
	const Projection swapped(Vector4(0, 0, 0, 1), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(1, 0, 0, 0));
	EXPECT_EQ(swapped.determinant(), -1.0f);
}

TEST(ProjectionTransform, ConversionBothWays) {
	const Transform3D t(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12));
	const Projection p(t);
	EXPECT_EQ(p.columns[0], Vector4(1, 4, 7, 0));
	EXPECT_EQ(p.columns[3], Vector4(10, 11, 12, 1));
	EXPECT_EQ(Transform3D(p), t);
	const Vector3 point(1, -2, 3);
	const Vector4 projected = p.xform(Vector4(point.x, point.y, point.z, 1));
	EXPECT_EQ(Vector3(projected.x, projected.y, projected.z), t.xform(point));
}

TEST(ProjectionCompare, IsSameTreatsNaNAsItself) {
	const Projection with_nan = with_element(Projection::IDENTITY, 6, std::numeric_limits<float>::quiet_NaN());
	EXPECT_NE(with_nan, with_nan);
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_FALSE(with_nan.is_same(Projection::IDENTITY));
	EXPECT_FALSE(with_nan.is_same(with_element(Projection::IDENTITY, 7, std::numeric_limits<float>::quiet_NaN())));
}

TEST(ProjectionText, FourColumns) {
	EXPECT_EQ(ascii_text(String(Projection::IDENTITY)),
			"[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, 1.0, 0.0), W: (0.0, 0.0, 0.0, 1.0)]");
}

TEST(ProjectionPixels, TruncatesThroughTheConversionHelper) {
	EXPECT_EQ(Projection::create_orthogonal(-1, 1, -1, 1, 1, 100).get_pixels_per_meter(1000), 500);
	EXPECT_EQ(Projection::create_orthogonal(-2, 2, -1, 1, 1, 100).get_pixels_per_meter(-999), -249);
	// A degenerate matrix gives the helper's answer, not undefined behaviour.
	EXPECT_EQ(Projection::ZERO.get_pixels_per_meter(100), std::numeric_limits<int32_t>::min());
}
