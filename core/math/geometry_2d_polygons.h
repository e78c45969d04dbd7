#pragma once

#include "core/math/vector2.h"
#include "core/templates/vector.h"

#include <cstdint>

typedef Vector2 Point2;

// The polygon operations of Geometry2D: convex decomposition, boolean operations between polygons
// and polylines, offsetting, and the union of a polygon set. Polygons close implicitly from the last
// point to the first; results hold one point list per output polygon or polyline. Geometry2D
// inherits these, so callers write Geometry2D::merge_polygons and so on.
class Geometry2DPolygons {
public:
	enum PolyBooleanOperation : int32_t {
		OPERATION_UNION,
		OPERATION_DIFFERENCE,
		OPERATION_INTERSECTION,
		OPERATION_XOR,
	};

	enum PolyJoinType : int32_t {
		JOIN_SQUARE,
		JOIN_ROUND,
		JOIN_MITER,
	};

	enum PolyEndType : int32_t {
		END_POLYGON,
		END_JOINED,
		END_BUTT,
		END_SQUARE,
		END_ROUND,
	};

	// Clipping results are rounded to this many decimal places.
	static constexpr int32_t CLIPPING_PRECISION = 5;
	static constexpr int32_t UNION_PRECISION = 2;
	static constexpr double OFFSET_MITER_LIMIT = 2.0;
	static constexpr double OFFSET_ARC_TOLERANCE = 0.25;
	static constexpr double UNION_SIMPLIFY_TOLERANCE = 0.01;

	// Three indices into the polygon per triangle, counter-clockwise; empty when it cannot be
	// triangulated.
	static Vector<int32_t> triangulate_polygon(const Vector<Point2> &p_polygon);

	// Outlines and holes may come in either winding. Reports and returns nothing when the partition
	// fails.
	static Vector<Vector<Point2>> decompose_many_polygons_in_convex(const Vector<Vector<Point2>> &p_polygons,
			const Vector<Vector<Point2>> &p_holes);
	static Vector<Vector<Point2>> decompose_polygon_in_convex(const Vector<Point2> &p_polygon);

	static Vector<Vector<Point2>> merge_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b);
	// p_polygon_a minus p_polygon_b.
	static Vector<Vector<Point2>> clip_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b);
	static Vector<Vector<Point2>> intersect_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b);
	static Vector<Vector<Point2>> exclude_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b);
	// The parts of the polyline outside the polygon.
	static Vector<Vector<Point2>> clip_polyline_with_polygon(const Vector<Point2> &p_polyline, const Vector<Point2> &p_polygon);
	// The parts of the polyline inside the polygon.
	static Vector<Vector<Point2>> intersect_polyline_with_polygon(const Vector<Point2> &p_polyline, const Vector<Point2> &p_polygon);

	// Grows the polygon by a positive delta, shrinks it by a negative one (it may vanish or split).
	static Vector<Vector<Point2>> offset_polygon(const Vector<Point2> &p_polygon, real_t p_delta, PolyJoinType p_join_type);
	// Outlines the polyline at distance |delta|; END_POLYGON is refused.
	static Vector<Vector<Point2>> offset_polyline(const Vector<Point2> &p_polygon, real_t p_delta, PolyJoinType p_join_type,
			PolyEndType p_end_type);

	// Merges the polygons and sorts the resulting boundaries by winding into outlines (counter-
	// clockwise or flat) and holes.
	static void union_polygon_list(const Vector<Vector<Point2>> &p_polygons, Vector<Vector<Point2>> &r_outlines,
			Vector<Vector<Point2>> &r_holes);

	// Outer boundaries and holes come out side by side, told apart only by their winding.
	static Vector<Vector<Point2>> do_boolean_operation(PolyBooleanOperation p_operation, const Vector<Point2> &p_polypath_a,
			const Vector<Point2> &p_polypath_b, bool p_is_a_open = false);
	// A delta of exactly 0 returns the path unchanged.
	static Vector<Vector<Point2>> do_offset(const Vector<Point2> &p_polypath, real_t p_delta, PolyJoinType p_join_type,
			PolyEndType p_end_type);
};
