#pragma once

#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/object.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

class Dictionary;
template <class E>
class TypedArray;

namespace CoreBind {

// The 2D geometry as scripts and extensions see it, published as the singleton "Geometry2D". It keeps
// no state: each method converts the script's values, calls the engine's Geometry2D and converts the
// result back. Methods without a result give null, -1, false or an empty array, never an error.
class Geometry2D : public Object {
	OVCLASS(Geometry2D, Object);

	static inline Geometry2D *singleton = nullptr;

protected:
	static void _bind_methods();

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

	static Geometry2D *get_singleton() { return singleton; }

	Geometry2D();
	~Geometry2D() override;

	bool is_point_in_circle(const Vector2 &p_point, const Vector2 &p_circle_pos, real_t p_circle_radius);
	real_t segment_intersects_circle(const Vector2 &p_from, const Vector2 &p_to, const Vector2 &p_circle_pos,
			real_t p_circle_radius);
	// The crossing as a Vector2, or null.
	Variant segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b,
			const Vector2 &p_to_b);
	// The crossing as a Vector2, or null for parallel lines.
	Variant line_intersects_line(const Vector2 &p_from_a, const Vector2 &p_dir_a, const Vector2 &p_from_b,
			const Vector2 &p_dir_b);
	// The point of segment 1, then the point of segment 2.
	Vector<Vector2> get_closest_points_between_segments(const Vector2 &p_p1, const Vector2 &p_q1, const Vector2 &p_p2,
			const Vector2 &p_q2);
	Vector2 get_closest_point_to_segment(const Vector2 &p_point, const Vector2 &p_a, const Vector2 &p_b);
	Vector2 get_closest_point_to_segment_uncapped(const Vector2 &p_point, const Vector2 &p_a, const Vector2 &p_b);
	bool point_is_inside_triangle(const Vector2 &p_point, const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) const;

	bool is_polygon_clockwise(const Vector<Vector2> &p_polygon);
	bool is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon);
	Vector<int32_t> triangulate_polygon(const Vector<Vector2> &p_polygon);
	Vector<int32_t> triangulate_delaunay(const Vector<Vector2> &p_points);
	Vector<Vector2> convex_hull(const Vector<Vector2> &p_points);
	TypedArray<Vector<Vector2>> decompose_polygon_in_convex(const Vector<Vector2> &p_polygon);

	TypedArray<Vector<Vector2>> merge_polygons(const Vector<Vector2> &p_polygon_a, const Vector<Vector2> &p_polygon_b);
	TypedArray<Vector<Vector2>> clip_polygons(const Vector<Vector2> &p_polygon_a, const Vector<Vector2> &p_polygon_b);
	TypedArray<Vector<Vector2>> intersect_polygons(const Vector<Vector2> &p_polygon_a, const Vector<Vector2> &p_polygon_b);
	TypedArray<Vector<Vector2>> exclude_polygons(const Vector<Vector2> &p_polygon_a, const Vector<Vector2> &p_polygon_b);
	TypedArray<Vector<Vector2>> clip_polyline_with_polygon(const Vector<Vector2> &p_polyline,
			const Vector<Vector2> &p_polygon);
	TypedArray<Vector<Vector2>> intersect_polyline_with_polygon(const Vector<Vector2> &p_polyline,
			const Vector<Vector2> &p_polygon);
	TypedArray<Vector<Vector2>> offset_polygon(const Vector<Vector2> &p_polygon, real_t p_delta,
			PolyJoinType p_join_type = JOIN_SQUARE);
	// END_POLYGON is refused with a report.
	TypedArray<Vector<Vector2>> offset_polyline(const Vector<Vector2> &p_polyline, real_t p_delta,
			PolyJoinType p_join_type = JOIN_SQUARE, PolyEndType p_end_type = END_SQUARE);

	// { "points": the position of each size in input order, "size": the atlas size }. Sizes are
	// truncated to integers; an empty list or a size under 1 gives no points and a zero size.
	Dictionary make_atlas(const Vector<Vector2> &p_rects);
	TypedArray<Vector2i> bresenham_line(const Vector2i &p_from, const Vector2i &p_to);
};

} // namespace CoreBind
