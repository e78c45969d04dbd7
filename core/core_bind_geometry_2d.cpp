#include "core/core_bind_geometry_2d.h"

#include "core/math/geometry_2d.h"
#include "core/math/math_funcs.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

OV_BIND_ENUM(CoreBind::Geometry2D::PolyBooleanOperation)
OV_BIND_ENUM(CoreBind::Geometry2D::PolyJoinType)
OV_BIND_ENUM(CoreBind::Geometry2D::PolyEndType)

namespace {

TypedArray<Vector<Vector2>> core_bind_geometry_2d_paths(const Vector<Vector<Vector2>> &p_paths) {
	TypedArray<Vector<Vector2>> result;
	for (int64_t i = 0; i < p_paths.size(); i++) {
		result.push_back(p_paths[i]);
	}
	return result;
}

} // namespace

namespace CoreBind {

Geometry2D::Geometry2D() {
	singleton = this;
}

Geometry2D::~Geometry2D() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

bool Geometry2D::is_point_in_circle(const Vector2 &p_point, const Vector2 &p_circle_pos, real_t p_circle_radius) {
	return ::Geometry2D::is_point_in_circle(p_point, p_circle_pos, p_circle_radius);
}

real_t Geometry2D::segment_intersects_circle(const Vector2 &p_from, const Vector2 &p_to, const Vector2 &p_circle_pos,
		real_t p_circle_radius) {
	return ::Geometry2D::segment_intersects_circle(p_from, p_to, p_circle_pos, p_circle_radius);
}

Variant Geometry2D::segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b,
		const Vector2 &p_to_b) {
	Vector2 result;
	if (::Geometry2D::segment_intersects_segment(p_from_a, p_to_a, p_from_b, p_to_b, &result)) {
		return result;
	}
	return Variant();
}

Variant Geometry2D::line_intersects_line(const Vector2 &p_from_a, const Vector2 &p_dir_a, const Vector2 &p_from_b,
		const Vector2 &p_dir_b) {
	Vector2 result;
	if (::Geometry2D::line_intersects_line(p_from_a, p_dir_a, p_from_b, p_dir_b, result)) {
		return result;
	}
	return Variant();
}

Vector<Vector2> Geometry2D::get_closest_points_between_segments(const Vector2 &p_p1, const Vector2 &p_q1,
		const Vector2 &p_p2, const Vector2 &p_q2) {
	Vector2 r1;
	Vector2 r2;
	::Geometry2D::get_closest_points_between_segments(p_p1, p_q1, p_p2, p_q2, r1, r2);
	Vector<Vector2> result;
	result.push_back(r1);
	result.push_back(r2);
	return result;
}

Vector2 Geometry2D::get_closest_point_to_segment(const Vector2 &p_point, const Vector2 &p_a, const Vector2 &p_b) {
	return ::Geometry2D::get_closest_point_to_segment(p_point, p_a, p_b);
}

Vector2 Geometry2D::get_closest_point_to_segment_uncapped(const Vector2 &p_point, const Vector2 &p_a,
		const Vector2 &p_b) {
	return ::Geometry2D::get_closest_point_to_segment_uncapped(p_point, p_a, p_b);
}

bool Geometry2D::point_is_inside_triangle(const Vector2 &p_point, const Vector2 &p_a, const Vector2 &p_b,
		const Vector2 &p_c) const {
	return ::Geometry2D::point_is_inside_triangle(p_point, p_a, p_b, p_c);
}

bool Geometry2D::is_polygon_clockwise(const Vector<Vector2> &p_polygon) {
	return ::Geometry2D::is_polygon_clockwise(p_polygon);
}

bool Geometry2D::is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon) {
	return ::Geometry2D::is_point_in_polygon(p_point, p_polygon);
}

Vector<int32_t> Geometry2D::triangulate_polygon(const Vector<Vector2> &p_polygon) {
	return ::Geometry2D::triangulate_polygon(p_polygon);
}

Vector<int32_t> Geometry2D::triangulate_delaunay(const Vector<Vector2> &p_points) {
	return ::Geometry2D::triangulate_delaunay(p_points);
}

Vector<Vector2> Geometry2D::convex_hull(const Vector<Vector2> &p_points) {
	return ::Geometry2D::convex_hull(p_points);
}

TypedArray<Vector<Vector2>> Geometry2D::decompose_polygon_in_convex(const Vector<Vector2> &p_polygon) {
	return core_bind_geometry_2d_paths(::Geometry2D::decompose_polygon_in_convex(p_polygon));
}

TypedArray<Vector<Vector2>> Geometry2D::merge_polygons(const Vector<Vector2> &p_polygon_a,
		const Vector<Vector2> &p_polygon_b) {
	return core_bind_geometry_2d_paths(::Geometry2D::merge_polygons(p_polygon_a, p_polygon_b));
}

TypedArray<Vector<Vector2>> Geometry2D::clip_polygons(const Vector<Vector2> &p_polygon_a,
		const Vector<Vector2> &p_polygon_b) {
	return core_bind_geometry_2d_paths(::Geometry2D::clip_polygons(p_polygon_a, p_polygon_b));
}

TypedArray<Vector<Vector2>> Geometry2D::intersect_polygons(const Vector<Vector2> &p_polygon_a,
		const Vector<Vector2> &p_polygon_b) {
	return core_bind_geometry_2d_paths(::Geometry2D::intersect_polygons(p_polygon_a, p_polygon_b));
}

TypedArray<Vector<Vector2>> Geometry2D::exclude_polygons(const Vector<Vector2> &p_polygon_a,
		const Vector<Vector2> &p_polygon_b) {
	return core_bind_geometry_2d_paths(::Geometry2D::exclude_polygons(p_polygon_a, p_polygon_b));
}

TypedArray<Vector<Vector2>> Geometry2D::clip_polyline_with_polygon(const Vector<Vector2> &p_polyline,
		const Vector<Vector2> &p_polygon) {
	return core_bind_geometry_2d_paths(::Geometry2D::clip_polyline_with_polygon(p_polyline, p_polygon));
}

TypedArray<Vector<Vector2>> Geometry2D::intersect_polyline_with_polygon(const Vector<Vector2> &p_polyline,
		const Vector<Vector2> &p_polygon) {
	return core_bind_geometry_2d_paths(::Geometry2D::intersect_polyline_with_polygon(p_polyline, p_polygon));
}

TypedArray<Vector<Vector2>> Geometry2D::offset_polygon(const Vector<Vector2> &p_polygon, real_t p_delta,
		PolyJoinType p_join_type) {
	return core_bind_geometry_2d_paths(
			::Geometry2D::offset_polygon(p_polygon, p_delta, ::Geometry2D::PolyJoinType(p_join_type)));
}

TypedArray<Vector<Vector2>> Geometry2D::offset_polyline(const Vector<Vector2> &p_polyline, real_t p_delta,
		PolyJoinType p_join_type, PolyEndType p_end_type) {
	return core_bind_geometry_2d_paths(::Geometry2D::offset_polyline(p_polyline, p_delta,
			::Geometry2D::PolyJoinType(p_join_type), ::Geometry2D::PolyEndType(p_end_type)));
}

Dictionary Geometry2D::make_atlas(const Vector<Vector2> &p_rects) {
	Vector<Size2i> rects;
	rects.resize(p_rects.size());
	Size2i *w = rects.ptrw();
	for (int64_t i = 0; i < p_rects.size(); i++) {
		w[i] = Size2i(Math::float_to_int<int32_t>(p_rects[i].x), Math::float_to_int<int32_t>(p_rects[i].y));
	}
	Vector<Point2i> positions;
	Size2i size;
	::Geometry2D::make_atlas(rects, positions, size);

	Vector<Vector2> points;
	points.resize(positions.size());
	Vector2 *p = points.ptrw();
	for (int64_t i = 0; i < positions.size(); i++) {
		p[i] = Vector2(positions[i]);
	}
	Dictionary result;
	result["points"] = points;
	result["size"] = size;
	return result;
}

TypedArray<Vector2i> Geometry2D::bresenham_line(const Vector2i &p_from, const Vector2i &p_to) {
	const Vector<Vector2i> cells = ::Geometry2D::bresenham_line(p_from, p_to);
	TypedArray<Vector2i> result;
	result.resize(int(cells.size()));
	for (int64_t i = 0; i < cells.size(); i++) {
		result.set(int(i), cells[i]);
	}
	return result;
}

void Geometry2D::_bind_methods() {
	ClassDB::bind_method("is_point_in_circle", &Geometry2D::is_point_in_circle);
	ClassDB::bind_method("segment_intersects_circle", &Geometry2D::segment_intersects_circle);
	ClassDB::bind_method("segment_intersects_segment", &Geometry2D::segment_intersects_segment);
	ClassDB::bind_method("line_intersects_line", &Geometry2D::line_intersects_line);
	ClassDB::bind_method("get_closest_points_between_segments", &Geometry2D::get_closest_points_between_segments);
	ClassDB::bind_method("get_closest_point_to_segment", &Geometry2D::get_closest_point_to_segment);
	ClassDB::bind_method("get_closest_point_to_segment_uncapped", &Geometry2D::get_closest_point_to_segment_uncapped);
	ClassDB::bind_method("point_is_inside_triangle", &Geometry2D::point_is_inside_triangle);
	ClassDB::bind_method("is_polygon_clockwise", &Geometry2D::is_polygon_clockwise);
	ClassDB::bind_method("is_point_in_polygon", &Geometry2D::is_point_in_polygon);
	ClassDB::bind_method("triangulate_polygon", &Geometry2D::triangulate_polygon);
	ClassDB::bind_method("triangulate_delaunay", &Geometry2D::triangulate_delaunay);
	ClassDB::bind_method("convex_hull", &Geometry2D::convex_hull);
	ClassDB::bind_method("decompose_polygon_in_convex", &Geometry2D::decompose_polygon_in_convex);
	ClassDB::bind_method("merge_polygons", &Geometry2D::merge_polygons);
	ClassDB::bind_method("clip_polygons", &Geometry2D::clip_polygons);
	ClassDB::bind_method("intersect_polygons", &Geometry2D::intersect_polygons);
	ClassDB::bind_method("exclude_polygons", &Geometry2D::exclude_polygons);
	ClassDB::bind_method("clip_polyline_with_polygon", &Geometry2D::clip_polyline_with_polygon);
	ClassDB::bind_method("intersect_polyline_with_polygon", &Geometry2D::intersect_polyline_with_polygon);
	// Enum defaults are stored as plain integers.
	ClassDB::bind_method("offset_polygon", &Geometry2D::offset_polygon, int64_t(JOIN_SQUARE));
	ClassDB::bind_method("offset_polyline", &Geometry2D::offset_polyline, int64_t(JOIN_SQUARE), int64_t(END_SQUARE));
	ClassDB::bind_method("make_atlas", &Geometry2D::make_atlas);
	ClassDB::bind_method("bresenham_line", &Geometry2D::bresenham_line);

	const StringName name = get_class_static();
	const StringName operation = "PolyBooleanOperation";
	ClassDB::bind_integer_constant(name, operation, "OPERATION_UNION", OPERATION_UNION);
	ClassDB::bind_integer_constant(name, operation, "OPERATION_DIFFERENCE", OPERATION_DIFFERENCE);
	ClassDB::bind_integer_constant(name, operation, "OPERATION_INTERSECTION", OPERATION_INTERSECTION);
	ClassDB::bind_integer_constant(name, operation, "OPERATION_XOR", OPERATION_XOR);
	const StringName join = "PolyJoinType";
	ClassDB::bind_integer_constant(name, join, "JOIN_SQUARE", JOIN_SQUARE);
	ClassDB::bind_integer_constant(name, join, "JOIN_ROUND", JOIN_ROUND);
	ClassDB::bind_integer_constant(name, join, "JOIN_MITER", JOIN_MITER);
	const StringName end = "PolyEndType";
	ClassDB::bind_integer_constant(name, end, "END_POLYGON", END_POLYGON);
	ClassDB::bind_integer_constant(name, end, "END_JOINED", END_JOINED);
	ClassDB::bind_integer_constant(name, end, "END_BUTT", END_BUTT);
	ClassDB::bind_integer_constant(name, end, "END_SQUARE", END_SQUARE);
	ClassDB::bind_integer_constant(name, end, "END_ROUND", END_ROUND);
}

} // namespace CoreBind
