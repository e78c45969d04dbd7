#pragma once

#include "core/math/geometry_2d_packing.h"
#include "core/math/geometry_2d_polygons.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/templates/vector.h"

#include <cstdint>

// Stateless 2D intersection, closest-point and point-set routines used by physics, navigation, the
// line builder and the user interface.
// The polygon operations and atlas packing live in their own files; Geometry2D is where callers
// find them all.
class Geometry2D : public Geometry2DPolygons, public Geometry2DPacking {
public:
	// Whether segment A crosses segment B, with the crossing point. Collinear segments never cross, even
	// when they overlap; only the position along A is bounded, so an end of B may overshoot line A by
	// up to COMPARE_EPSILON · |A|.
	static bool segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b,
			const Vector2 &p_to_b, Vector2 *r_result = nullptr) {
		const Vector2 b = p_to_a - p_from_a;
		const real_t length_squared = b.dot(b);
		if (length_squared <= 0) {
			return false;
		}
		// B's ends in A's frame: x along A (0 at its start, 1 at its end), y across it scaled by 1/|A|.
		const Vector2 bn = b / length_squared;
		const Vector2 c = p_from_b - p_from_a;
		const Vector2 d = p_to_b - p_from_a;
		const Vector2 c_local(c.x * bn.x + c.y * bn.y, c.y * bn.x - c.x * bn.y);
		const Vector2 d_local(d.x * bn.x + d.y * bn.y, d.y * bn.x - d.x * bn.y);
		if ((c_local.y < -COMPARE_EPSILON && d_local.y < -COMPARE_EPSILON) ||
				(c_local.y > COMPARE_EPSILON && d_local.y > COMPARE_EPSILON)) {
			return false;
		}
		if (Math::is_equal_approx(c_local.y, d_local.y)) {
			return false;
		}
		const real_t position = d_local.x + (c_local.x - d_local.x) * d_local.y / (d_local.y - c_local.y);
		if (position < 0 || position > 1) {
			return false;
		}
		if (r_result) {
			*r_result = p_from_a + b * position;
		}
		return true;
	}

	// The circle's edge counts as inside.
	static bool is_point_in_circle(const Vector2 &p_point, const Vector2 &p_circle_pos, real_t p_circle_radius) {
		return p_point.distance_squared_to(p_circle_pos) <= p_circle_radius * p_circle_radius;
	}

	// The fraction along the segment where it first crosses the circle, or -1. A segment starting
	// inside gives its exit; one lying wholly inside, or of zero length, gives -1.
	static real_t segment_intersects_circle(const Vector2 &p_from, const Vector2 &p_to, const Vector2 &p_circle_pos,
			real_t p_circle_radius);

	// Where the two infinite lines cross; false when they are parallel (or coincide) within
	// COMPARE_EPSILON. The directions need not be unit vectors.
	static bool line_intersects_line(const Vector2 &p_from_a, const Vector2 &p_dir_a, const Vector2 &p_from_b,
			const Vector2 &p_dir_b, Vector2 &r_result);

	// The segment's point nearest p_point; a segment of (almost) zero length gives its start.
	static Vector2 get_closest_point_to_segment(const Vector2 &p_point, const Vector2 &p_from, const Vector2 &p_to);
	// As above on the infinite line through the segment.
	static Vector2 get_closest_point_to_segment_uncapped(const Vector2 &p_point, const Vector2 &p_from,
			const Vector2 &p_to);

	// Sign test of the three corner pairs: a point on an edge is outside a counter-clockwise triangle
	// (y up) and inside a clockwise one; a degenerate triangle contains every point of its line.
	static bool point_is_inside_triangle(const Vector2 &p_point, const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c);

	// Clockwise with y up (the shoelace sum is positive); fewer than three vertices are not.
	static bool is_polygon_clockwise(const Vector<Vector2> &p_polygon);

	// The points of segment 1 (r_c1) and segment 2 (r_c2) nearest each other; returns their distance.
	static real_t get_closest_points_between_segments(const Vector2 &p_p1, const Vector2 &p_q1, const Vector2 &p_p2,
			const Vector2 &p_q2, Vector2 &r_c1, Vector2 &r_c2);

	// The polygon closes from its last point to its first. A point on an edge is inside; fewer than
	// three points contain nothing.
	static bool is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon);

	// Counter-clockwise (y up) hull without collinear or repeated points; from two distinct points on,
	// the first point is repeated at the end.
	static Vector<Vector2> convex_hull(Vector<Vector2> p_points);

	// Three point indices per triangle of the Delaunay triangulation, triangle after triangle.
	static Vector<int32_t> triangulate_delaunay(const Vector<Vector2> &p_points);

	// Every cell the line from p_from to p_to passes, both ends included.
	static Vector<Vector2i> bresenham_line(const Vector2i &p_from, const Vector2i &p_to);
};
