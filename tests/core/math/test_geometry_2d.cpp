#include "core/math/delaunay_triangulator.h"
#include "core/math/geometry_2d.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

Vector<Vector2> polygon_of(std::initializer_list<Vector2> p_points) {
	Vector<Vector2> points;
	for (const Vector2 &point : p_points) {
		points.push_back(point);
	}
	return points;
}

} // namespace

TEST(Geometry2D, SegmentIntersectsSegment) {
	struct Case {
		const char *name;
		Vector2 a0, a1, b0, b1;
		bool expected;
		Vector2 point;
	};
	const Case cases[] = {
		{ "crossing", Vector2(0, 0), Vector2(2, 2), Vector2(0, 2), Vector2(2, 0), true, Vector2(1, 1) },
		{ "meets A's start", Vector2(0, 0), Vector2(2, 0), Vector2(0, -1), Vector2(0, 1), true, Vector2(0, 0) },
		{ "meets A's end", Vector2(0, 0), Vector2(2, 0), Vector2(2, -1), Vector2(2, 1), true, Vector2(2, 0) },
		{ "collinear overlap", Vector2(0, 0), Vector2(2, 0), Vector2(1, 0), Vector2(3, 0), false, Vector2() },
		{ "identical", Vector2(0, 0), Vector2(2, 0), Vector2(0, 0), Vector2(2, 0), false, Vector2() },
		{ "parallel", Vector2(0, 0), Vector2(2, 0), Vector2(0, 1), Vector2(2, 1), false, Vector2() },
		{ "zero-length A", Vector2(1, 0), Vector2(1, 0), Vector2(1, -1), Vector2(1, 1), false, Vector2() },
		{ "B on one side", Vector2(0, 0), Vector2(2, 0), Vector2(1, 0.5f), Vector2(1, 2), false, Vector2() },
		{ "beyond A's end", Vector2(0, 0), Vector2(2, 0), Vector2(3, -1), Vector2(3, 1), false, Vector2() },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Vector2 point(-7, -7);
		EXPECT_EQ(Geometry2D::segment_intersects_segment(c.a0, c.a1, c.b0, c.b1, &point), c.expected);
		EXPECT_EQ(Geometry2D::segment_intersects_segment(c.a0, c.a1, c.b0, c.b1), c.expected);
		if (c.expected) {
			EXPECT_TRUE(point.is_equal_approx(c.point));
		} else {
			EXPECT_EQ(point, Vector2(-7, -7)); // Untouched.
		}
	}
}

TEST(Geometry2D, ClosestPointsBetweenSegments) {
	Vector2 c1;
	Vector2 c2;
	// Two points.
	EXPECT_FLOAT_EQ(Geometry2D::get_closest_points_between_segments(Vector2(1, 1), Vector2(1, 1), Vector2(4, 5), Vector2(4, 5), c1, c2), 5.0f);
	EXPECT_EQ(c1, Vector2(1, 1));
	EXPECT_EQ(c2, Vector2(4, 5));
	// Parallel: s = 0 on the first segment, then t is clamped.
	EXPECT_FLOAT_EQ(Geometry2D::get_closest_points_between_segments(Vector2(0, 0), Vector2(2, 0), Vector2(-1, 1), Vector2(3, 1), c1, c2), 1.0f);
	EXPECT_EQ(c1, Vector2(0, 0));
	EXPECT_EQ(c2, Vector2(0, 1));
	// The first segment is a point projected onto the second.
	EXPECT_FLOAT_EQ(Geometry2D::get_closest_points_between_segments(Vector2(1, 2), Vector2(1, 2), Vector2(0, 0), Vector2(4, 0), c1, c2), 2.0f);
	EXPECT_EQ(c2, Vector2(1, 0));
	// Crossing segments meet.
	EXPECT_NEAR(Geometry2D::get_closest_points_between_segments(Vector2(0, 0), Vector2(2, 2), Vector2(0, 2), Vector2(2, 0), c1, c2), 0.0f, 1e-6f);
	EXPECT_TRUE(c1.is_equal_approx(Vector2(1, 1)));
	// Apart: end of one against the middle of the other.
	EXPECT_FLOAT_EQ(Geometry2D::get_closest_points_between_segments(Vector2(0, 0), Vector2(4, 0), Vector2(2, 1), Vector2(2, 3), c1, c2), 1.0f);
	EXPECT_EQ(c1, Vector2(2, 0));
	EXPECT_EQ(c2, Vector2(2, 1));
}

TEST(Geometry2D, PointInPolygon) {
	const Vector<Vector2> square = polygon_of({ Vector2(0, 0), Vector2(4, 0), Vector2(4, 4), Vector2(0, 4) });
	EXPECT_TRUE(Geometry2D::is_point_in_polygon(Vector2(2, 2), square));
	EXPECT_TRUE(Geometry2D::is_point_in_polygon(Vector2(4, 2), square)); // On an edge.
	EXPECT_TRUE(Geometry2D::is_point_in_polygon(Vector2(2, 0), square));
	EXPECT_FALSE(Geometry2D::is_point_in_polygon(Vector2(5, 2), square));
	EXPECT_FALSE(Geometry2D::is_point_in_polygon(Vector2(1000, -300), square));
	EXPECT_FALSE(Geometry2D::is_point_in_polygon(Vector2(1, 0), polygon_of({ Vector2(0, 0), Vector2(2, 0) })));
	EXPECT_FALSE(Geometry2D::is_point_in_polygon(Vector2(1, 0), Vector<Vector2>()));

	// A concave polygon: the notch is outside.
	const Vector<Vector2> u_shape = polygon_of({ Vector2(0, 0), Vector2(3, 0), Vector2(3, 3), Vector2(2, 3), Vector2(2, 1), Vector2(1, 1), Vector2(1, 3), Vector2(0, 3) });
	EXPECT_FALSE(Geometry2D::is_point_in_polygon(Vector2(1.5f, 2), u_shape));
	EXPECT_TRUE(Geometry2D::is_point_in_polygon(Vector2(0.5f, 2), u_shape));
	EXPECT_TRUE(Geometry2D::is_point_in_polygon(Vector2(1.5f, 0.5f), u_shape));
}

TEST(Geometry2D, ConvexHull) {
	const Vector<Vector2> square_and_centre = polygon_of({ Vector2(1, 1), Vector2(0, 0), Vector2(2, 2), Vector2(2, 0), Vector2(0, 2), Vector2(1, 0) });
	const Vector<Vector2> hull = Geometry2D::convex_hull(square_and_centre);
	const Vector<Vector2> expected = polygon_of({ Vector2(0, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2), Vector2(0, 0) });
	ASSERT_EQ(hull.size(), expected.size()); // The centre and the collinear edge point are dropped.
	for (int64_t i = 0; i < hull.size(); i++) {
		EXPECT_EQ(hull[i], expected[i]) << i;
	}

	const Vector<Vector2> two = Geometry2D::convex_hull(polygon_of({ Vector2(3, 1), Vector2(1, 5) }));
	ASSERT_EQ(two.size(), 3);
	EXPECT_EQ(two[0], Vector2(1, 5));
	EXPECT_EQ(two[1], Vector2(3, 1));
	EXPECT_EQ(two[2], Vector2(1, 5));

	EXPECT_TRUE(Geometry2D::convex_hull(Vector<Vector2>()).is_empty());
	const Vector<Vector2> one = Geometry2D::convex_hull(polygon_of({ Vector2(4, 4) }));
	ASSERT_EQ(one.size(), 1);
	EXPECT_EQ(one[0], Vector2(4, 4));

	// NaN points must not take the hull out of its work list.
	const Vector<Vector2> with_nan = polygon_of({ Vector2(NAN, 0), Vector2(0, 0), Vector2(1, NAN), Vector2(1, 1), Vector2(0, 1) });
	EXPECT_LE(Geometry2D::convex_hull(with_nan).size(), 2 * with_nan.size());
}

TEST(Geometry2D, BresenhamLine) {
	struct Case {
		Vector2i from, to;
		std::vector<Vector2i> cells;
	};
	const Case cases[] = {
		{ Vector2i(0, 0), Vector2i(3, 1), { Vector2i(0, 0), Vector2i(1, 0), Vector2i(2, 1), Vector2i(3, 1) } },
		{ Vector2i(0, 0), Vector2i(2, 2), { Vector2i(0, 0), Vector2i(1, 1), Vector2i(2, 2) } },
		{ Vector2i(5, 5), Vector2i(5, 5), { Vector2i(5, 5) } },
		{ Vector2i(0, 0), Vector2i(-1, -3), { Vector2i(0, 0), Vector2i(0, -1), Vector2i(-1, -2), Vector2i(-1, -3) } },
		{ Vector2i(2, 7), Vector2i(-1, 7), { Vector2i(2, 7), Vector2i(1, 7), Vector2i(0, 7), Vector2i(-1, 7) } },
	};
	for (const Case &c : cases) {
		const Vector<Vector2i> line = Geometry2D::bresenham_line(c.from, c.to);
		ASSERT_EQ(size_t(line.size()), c.cells.size());
		for (int64_t i = 0; i < line.size(); i++) {
			EXPECT_EQ(line[i], c.cells[size_t(i)]) << i;
		}
	}
	// The far ends of the 32-bit range do not overflow the error terms.
	const Vector<Vector2i> wide = Geometry2D::bresenham_line(Vector2i(INT32_MAX - 2, INT32_MIN), Vector2i(INT32_MAX, INT32_MIN + 1));
	ASSERT_EQ(wide.size(), 3);
	EXPECT_EQ(wide[2], Vector2i(INT32_MAX, INT32_MIN + 1));
}

TEST(Geometry2D, TriangulateDelaunayFlattensTrianglesInOrder) {
	const Vector<Vector2> points = polygon_of({ Vector2(0, 0), Vector2(2, 0), Vector2(2, 1), Vector2(0, 1.5f) });
	const Vector<DelaunayTriangle> triangles = DelaunayTriangulator::triangulate(points);
	const Vector<int32_t> indices = Geometry2D::triangulate_delaunay(points);
	ASSERT_EQ(indices.size(), 3 * triangles.size());
	for (int64_t i = 0; i < indices.size(); i++) {
		EXPECT_EQ(indices[i], triangles[i / 3].points[i % 3]);
	}
	const Vector<int32_t> one = Geometry2D::triangulate_delaunay(polygon_of({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }));
	ASSERT_EQ(one.size(), 3);
	EXPECT_EQ(one[0] + one[1] + one[2], 3);
	EXPECT_TRUE(Geometry2D::triangulate_delaunay(polygon_of({ Vector2(0, 0), Vector2(1, 0) })).is_empty());
}

TEST(Geometry2D, PointInCircleCountsTheEdge) {
	EXPECT_TRUE(Geometry2D::is_point_in_circle(Vector2(3, 4), Vector2(0, 0), 5));
	EXPECT_TRUE(Geometry2D::is_point_in_circle(Vector2(1, 1), Vector2(0, 0), 5));
	EXPECT_FALSE(Geometry2D::is_point_in_circle(Vector2(3, 4.01f), Vector2(0, 0), 5));
}

TEST(Geometry2D, SegmentIntersectsCircle) {
	struct Case {
		const char *name;
		Vector2 from, to;
		float expected;
	};
	// Circle of radius 1 at the origin.
	const Case cases[] = {
		{ "through", Vector2(-2, 0), Vector2(2, 0), 0.25f },
		{ "starts inside: the exit", Vector2(0, 0), Vector2(2, 0), 0.5f },
		{ "ends on the circle", Vector2(-3, 0), Vector2(-1, 0), 1.0f },
		{ "both ends inside", Vector2(-0.5f, 0), Vector2(0.5f, 0), -1 },
		{ "misses", Vector2(-2, 2), Vector2(2, 2), -1 },
		{ "stops short", Vector2(-4, 0), Vector2(-2, 0), -1 },
		{ "zero length inside", Vector2(0.5f, 0), Vector2(0.5f, 0), -1 },
		{ "zero length on the circle", Vector2(1, 0), Vector2(1, 0), -1 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_FLOAT_EQ(Geometry2D::segment_intersects_circle(c.from, c.to, Vector2(0, 0), 1), c.expected);
	}
}

TEST(Geometry2D, LineIntersectsLine) {
	Vector2 point;
	ASSERT_TRUE(Geometry2D::line_intersects_line(Vector2(0, 0), Vector2(2, 2), Vector2(0, 4), Vector2(1, -1), point));
	EXPECT_FLOAT_EQ(point.x, 2);
	EXPECT_FLOAT_EQ(point.y, 2);
	// Unbounded on both lines.
	ASSERT_TRUE(Geometry2D::line_intersects_line(Vector2(0, 0), Vector2(1, 0), Vector2(10, 5), Vector2(0, 1), point));
	EXPECT_FLOAT_EQ(point.x, 10);
	EXPECT_FLOAT_EQ(point.y, 0);
	// Parallel, coincident, and nearly parallel within the tolerance.
	EXPECT_FALSE(Geometry2D::line_intersects_line(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(2, 0), point));
	EXPECT_FALSE(Geometry2D::line_intersects_line(Vector2(0, 0), Vector2(1, 0), Vector2(3, 0), Vector2(1, 0), point));
	EXPECT_FALSE(Geometry2D::line_intersects_line(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 5e-6f), point));
}

TEST(Geometry2D, ClosestPointToSegment) {
	const Vector2 a(1, 1);
	const Vector2 b(3, 1);
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(2, 5), a, b), Vector2(2, 1));
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(-4, 0), a, b), a);
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(9, 0), a, b), b);
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment_uncapped(Vector2(-4, 0), a, b), Vector2(-4, 1));
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment_uncapped(Vector2(9, 7), a, b), Vector2(9, 1));
	// A zero-length segment is its start in both forms.
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(5, 5), a, a), a);
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment_uncapped(Vector2(5, 5), a, a), a);
}

TEST(Geometry2D, PointIsInsideTriangle) {
	const Vector2 a(0, 0);
	const Vector2 b(4, 0);
	const Vector2 c(0, 4);
	EXPECT_TRUE(Geometry2D::point_is_inside_triangle(Vector2(1, 1), a, b, c));
	EXPECT_TRUE(Geometry2D::point_is_inside_triangle(Vector2(1, 1), a, c, b));
	EXPECT_FALSE(Geometry2D::point_is_inside_triangle(Vector2(5, 5), a, b, c));
	// On an edge: outside the counter-clockwise triangle, inside the clockwise one.
	EXPECT_FALSE(Geometry2D::point_is_inside_triangle(Vector2(2, 0), a, b, c));
	EXPECT_TRUE(Geometry2D::point_is_inside_triangle(Vector2(2, 0), a, c, b));
	// A degenerate triangle contains the points of its line.
	EXPECT_TRUE(Geometry2D::point_is_inside_triangle(Vector2(5, 5), Vector2(0, 0), Vector2(1, 1), Vector2(2, 2)));
}

TEST(Geometry2D, IsPolygonClockwise) {
	EXPECT_FALSE(Geometry2D::is_polygon_clockwise(polygon_of({ Vector2(0, 0), Vector2(1, 0) })));
	EXPECT_FALSE(Geometry2D::is_polygon_clockwise(polygon_of({ Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) })));
	EXPECT_TRUE(Geometry2D::is_polygon_clockwise(polygon_of({ Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0) })));
	// A flat polygon has a zero sum.
	EXPECT_FALSE(Geometry2D::is_polygon_clockwise(polygon_of({ Vector2(0, 0), Vector2(1, 1), Vector2(2, 2) })));
}
