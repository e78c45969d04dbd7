#include "core/math/plane.h"

#include "tests/core/math/math_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PlaneFromPoints, WindingChoosesTheSide) {
	const Vector3 p1(0, 0, 0);
	const Vector3 p2(1, 0, 0);
	const Vector3 p3(0, 1, 0);
	const Plane clockwise(p1, p2, p3, CLOCKWISE);
	EXPECT_EQ(clockwise.normal, Vector3(0, 0, -1));
	EXPECT_EQ(clockwise.d, 0.0f);
	const Plane counter(p1, p2, p3, COUNTERCLOCKWISE);
	EXPECT_EQ(counter.normal, Vector3(0, 0, 1));

	const Plane lifted(Vector3(0, 0, 2), Vector3(1, 0, 2), Vector3(0, 1, 2), COUNTERCLOCKWISE);
	EXPECT_EQ(lifted.normal, Vector3(0, 0, 1));
	EXPECT_EQ(lifted.d, 2.0f);
	// Collinear points give the zero normal rather than NaN.
	const Plane degenerate(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
	EXPECT_EQ(degenerate.normal, Vector3());
	EXPECT_EQ(degenerate.d, 0.0f);
}

TEST(PlanePoints, DistanceOverHasProject) {
	const Plane plane(Vector3(0, 1, 0), 2);
	EXPECT_EQ(plane.distance_to(Vector3(5, 5, 5)), 3.0f);
	EXPECT_EQ(plane.distance_to(Vector3(5, 0, 5)), -2.0f);
	EXPECT_TRUE(plane.is_point_over(Vector3(0, 2.1f, 0)));
	EXPECT_FALSE(plane.is_point_over(Vector3(0, 2, 0)));
	EXPECT_TRUE(plane.has_point(Vector3(4, 2.000001f, 4)));
	EXPECT_FALSE(plane.has_point(Vector3(4, 2.001f, 4)));
	EXPECT_TRUE(plane.has_point(Vector3(4, 2.001f, 4), 0.01f));
	EXPECT_EQ(plane.get_center(), Vector3(0, 2, 0));
	EXPECT_EQ(plane.project(Vector3(3, 7, -1)), Vector3(3, 2, -1));
}

TEST(PlaneNormalize, ZeroNormalClearsEverything) {
	EXPECT_EQ(Plane(0, 0, 0, 5).normalized(), Plane(0, 0, 0, 0));
	EXPECT_EQ(Plane(0, 2, 0, 4).normalized(), Plane(0, 1, 0, 2));
	Plane in_place(3, 0, 4, 10);
	in_place.normalize();
	EXPECT_TRUE(in_place.is_equal_approx(Plane(0.6f, 0, 0.8f, 2)));
}

TEST(PlanePerpendicular, UnitAndPerpendicular) {
	for (const Vector3 &normal : { Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(0.6f, 0.8f, 0),
				 Vector3(0.995f, 0.0998749f, 0) }) {
		SCOPED_TRACE(ascii_text(String(normal)));
		const Vector3 perpendicular = Plane(normal, 1).get_perpendicular_normal();
		EXPECT_NEAR(perpendicular.length(), 1.0f, 1e-6f);
		EXPECT_NEAR(perpendicular.dot(normal), 0.0f, 1e-6f);
	}
}

TEST(PlaneIntersect3, CrossingPointOrParallel) {
	const Plane x(Vector3(1, 0, 0), 1);
	const Plane y(Vector3(0, 1, 0), 2);
	const Plane z(Vector3(0, 0, 1), 3);
	Vector3 point(9, 9, 9);
	ASSERT_TRUE(x.intersect_3(y, z, &point));
	EXPECT_EQ(point, Vector3(1, 2, 3));
	EXPECT_TRUE(x.intersect_3(y, z));

	point = Vector3(9, 9, 9);
	EXPECT_FALSE(x.intersect_3(Plane(Vector3(1, 0, 0), 2), Plane(Vector3(1, 0, 0), 3), &point));
	EXPECT_FALSE(x.intersect_3(y, Plane(Vector3(0, 1, 0), 5), &point));
	EXPECT_EQ(point, Vector3(9, 9, 9));

	Vector3 script_point;
	EXPECT_TRUE(x.intersect_3_bind(y, z, script_point));
	EXPECT_EQ(script_point, Vector3(1, 2, 3));
}

TEST(PlaneRay, OnlyRaysRunningTowardThePlane) {
	const Plane floor(Vector3(0, 1, 0), 0);
	Vector3 point(9, 9, 9);
	ASSERT_TRUE(floor.intersects_ray(Vector3(1, 5, 2), Vector3(0, -1, 0), &point));
	EXPECT_EQ(point, Vector3(1, 0, 2));
	ASSERT_TRUE(floor.intersects_ray(Vector3(0, -3, 0), Vector3(1, 1, 0), &point));
	EXPECT_EQ(point, Vector3(3, 0, 0));

	point = Vector3(9, 9, 9);
	EXPECT_FALSE(floor.intersects_ray(Vector3(1, 5, 2), Vector3(0, 1, 0), &point)); // Away.
	EXPECT_FALSE(floor.intersects_ray(Vector3(1, 5, 2), Vector3(1, 0, 0), &point)); // Parallel.
	EXPECT_EQ(point, Vector3(9, 9, 9));

	Vector3 script_point;
	EXPECT_FALSE(floor.intersects_ray_bind(Vector3(1, 5, 2), Vector3(0, 1, 0), script_point));
	EXPECT_TRUE(floor.intersects_ray_bind(Vector3(1, 5, 2), Vector3(0, -2, 0), script_point));
	EXPECT_EQ(script_point, Vector3(1, 0, 2));
}

TEST(PlaneSegment, EndsCountWithinTolerance) {
	const Plane floor(Vector3(0, 1, 0), 0);
	Vector3 point(9, 9, 9);
	ASSERT_TRUE(floor.intersects_segment(Vector3(0, 1, 0), Vector3(0, -1, 0), &point));
	EXPECT_EQ(point, Vector3(0, 0, 0));

	const struct {
		Vector3 begin;
		Vector3 end;
		bool hits;
	} cases[] = {
		{ Vector3(0, 0, 0), Vector3(0, -1, 0), true }, // Crossing at the start.
		{ Vector3(0, 1, 0), Vector3(0, 0, 0), true }, // Crossing at the end.
		{ Vector3(0, 1, 0), Vector3(0, 0.000005f, 0), true }, // Just short of the plane.
		{ Vector3(0, 1, 0), Vector3(0, 0.001f, 0), false },
		{ Vector3(0, -0.000005f, 0), Vector3(0, -1, 0), true }, // Just past the start.
		{ Vector3(0, -0.001f, 0), Vector3(0, -1, 0), false },
		{ Vector3(0, 1, 0), Vector3(5, 1, 0), false }, // Parallel.
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(ascii_text(String(c.begin) + String(c.end)));
		EXPECT_EQ(floor.intersects_segment(c.begin, c.end, &point), c.hits);
	}

	Vector3 script_point(9, 9, 9);
	EXPECT_FALSE(floor.intersects_segment_bind(Vector3(0, 2, 0), Vector3(0, 1, 0), script_point));
	EXPECT_EQ(script_point, Vector3(9, 9, 9));
}

TEST(PlaneCompare, ApproxEitherSideSame) {
	const Plane plane(Vector3(0, 1, 0), 2);
	EXPECT_TRUE(plane.is_equal_approx(Plane(Vector3(0, 1.000001f, 0), 2.000001f)));
	EXPECT_FALSE(plane.is_equal_approx(-plane));
	EXPECT_TRUE(plane.is_equal_approx_either_side(-plane));
	EXPECT_FALSE(plane.is_equal_approx_either_side(Plane(Vector3(0, -1, 0), 2)));
	EXPECT_EQ(-plane, Plane(Vector3(0, -1, 0), -2));
	EXPECT_TRUE(plane.is_finite());
	EXPECT_FALSE(Plane(0, 1, 0, INFINITY).is_finite());
	const Plane with_nan(0, 1, 0, NAN);
	EXPECT_NE(with_nan, with_nan);
	EXPECT_TRUE(with_nan.is_same(with_nan));
}

TEST(PlaneText, DistanceWithoutTrailingZero) {
	EXPECT_EQ(ascii_text(String(Plane(0, 1, 0, 0))), "[N: (0.0, 1.0, 0.0), D: 0]");
	EXPECT_EQ(ascii_text(String(Plane(1, 0, 0, 2.5f))), "[N: (1.0, 0.0, 0.0), D: 2.5]");
	EXPECT_EQ(ascii_text(String(Plane(0, 0, -1, -3))), "[N: (0.0, 0.0, -1.0), D: -3]");
}
