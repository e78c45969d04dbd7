#include "core/math/geometry_2d_polygons.h"

#include "core/math/clipper_adapter.h"
#include "core/math/polypartition.h"
#include "core/math/triangulate.h"
#include "core/reporting/error_macros.h"

namespace {

ClipperAdapter::ClipType to_clip_type(Geometry2DPolygons::PolyBooleanOperation p_operation) {
	switch (p_operation) {
		case Geometry2DPolygons::OPERATION_DIFFERENCE:
			return ClipperAdapter::CLIP_DIFFERENCE;
		case Geometry2DPolygons::OPERATION_INTERSECTION:
			return ClipperAdapter::CLIP_INTERSECTION;
		case Geometry2DPolygons::OPERATION_XOR:
			return ClipperAdapter::CLIP_XOR;
		case Geometry2DPolygons::OPERATION_UNION:
			break;
	}
	return ClipperAdapter::CLIP_UNION;
}

ClipperAdapter::JoinType to_join_type(Geometry2DPolygons::PolyJoinType p_join_type) {
	switch (p_join_type) {
		case Geometry2DPolygons::JOIN_ROUND:
			return ClipperAdapter::JOIN_ROUND;
		case Geometry2DPolygons::JOIN_MITER:
			return ClipperAdapter::JOIN_MITER;
		case Geometry2DPolygons::JOIN_SQUARE:
			break;
	}
	return ClipperAdapter::JOIN_SQUARE;
}

ClipperAdapter::EndType to_end_type(Geometry2DPolygons::PolyEndType p_end_type) {
	switch (p_end_type) {
		case Geometry2DPolygons::END_JOINED:
			return ClipperAdapter::END_JOINED;
		case Geometry2DPolygons::END_BUTT:
			return ClipperAdapter::END_BUTT;
		case Geometry2DPolygons::END_SQUARE:
			return ClipperAdapter::END_SQUARE;
		case Geometry2DPolygons::END_ROUND:
			return ClipperAdapter::END_ROUND;
		case Geometry2DPolygons::END_POLYGON:
			break;
	}
	return ClipperAdapter::END_POLYGON;
}

Vector<Vector<Point2>> to_polygons(const ClipperAdapter::PathsD &p_paths) {
	Vector<Vector<Point2>> polygons;
	for (uint32_t i = 0; i < p_paths.size(); i++) {
		polygons.push_back(ClipperAdapter::to_points(p_paths.ptr()[i]));
	}
	return polygons;
}

PartitionPolygon to_partition_polygon(const Vector<Point2> &p_points, PolygonOrientation p_orientation, bool p_hole) {
	PartitionPolygon polygon;
	const int64_t count = p_points.size();
	// The partition counts points in 32 bits; a larger outline is left empty and so fails.
	if (count <= INT32_MAX) {
		polygon.init(int32_t(count));
	}
	const Point2 *points = p_points.ptr();
	for (int32_t i = 0; i < polygon.get_point_count(); i++) {
		polygon[i] = points[i];
	}
	polygon.set_orientation(p_orientation);
	polygon.set_hole(p_hole);
	return polygon;
}

} // namespace

Vector<int32_t> Geometry2DPolygons::triangulate_polygon(const Vector<Point2> &p_polygon) {
	Vector<int32_t> triangles;
	if (!Triangulate::triangulate(p_polygon, triangles)) {
		return Vector<int32_t>();
	}
	return triangles;
}

Vector<Vector<Point2>> Geometry2DPolygons::decompose_many_polygons_in_convex(const Vector<Vector<Point2>> &p_polygons,
		const Vector<Vector<Point2>> &p_holes) {
	Vector<Vector<Point2>> decomp;
	PartitionPolygonList in_polygons;
	for (int64_t i = 0; i < p_polygons.size(); i++) {
		in_polygons.push_back(to_partition_polygon(p_polygons[i], ORIENTATION_CCW, false));
	}
	for (int64_t i = 0; i < p_holes.size(); i++) {
		in_polygons.push_back(to_partition_polygon(p_holes[i], ORIENTATION_CW, true));
	}

	PartitionPolygonList out_polygons;
	if (PolygonPartitioner::partition_convex(in_polygons, out_polygons) == 0) {
		REPORT_ERROR("Convex decomposing failed!");
		return decomp;
	}

	for (const PartitionPolygonList::Element *e = out_polygons.front(); e; e = e->next()) {
		const PartitionPolygon &piece = e->get();
		Vector<Point2> points;
		points.resize(piece.get_point_count());
		Point2 *w = points.ptrw();
		for (int32_t i = 0; i < piece.get_point_count(); i++) {
			w[i] = piece[i];
		}
		decomp.push_back(points);
	}
	return decomp;
}

Vector<Vector<Point2>> Geometry2DPolygons::decompose_polygon_in_convex(const Vector<Point2> &p_polygon) {
	Vector<Vector<Point2>> polygons;
	polygons.push_back(p_polygon);
	return decompose_many_polygons_in_convex(polygons, Vector<Vector<Point2>>());
}

Vector<Vector<Point2>> Geometry2DPolygons::merge_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b) {
	return do_boolean_operation(OPERATION_UNION, p_polygon_a, p_polygon_b);
}

Vector<Vector<Point2>> Geometry2DPolygons::clip_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b) {
	return do_boolean_operation(OPERATION_DIFFERENCE, p_polygon_a, p_polygon_b);
}

Vector<Vector<Point2>> Geometry2DPolygons::intersect_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b) {
	return do_boolean_operation(OPERATION_INTERSECTION, p_polygon_a, p_polygon_b);
}

Vector<Vector<Point2>> Geometry2DPolygons::exclude_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b) {
	return do_boolean_operation(OPERATION_XOR, p_polygon_a, p_polygon_b);
}

Vector<Vector<Point2>> Geometry2DPolygons::clip_polyline_with_polygon(const Vector<Point2> &p_polyline, const Vector<Point2> &p_polygon) {
	return do_boolean_operation(OPERATION_DIFFERENCE, p_polyline, p_polygon, true);
}

Vector<Vector<Point2>> Geometry2DPolygons::intersect_polyline_with_polygon(const Vector<Point2> &p_polyline, const Vector<Point2> &p_polygon) {
	return do_boolean_operation(OPERATION_INTERSECTION, p_polyline, p_polygon, true);
}

Vector<Vector<Point2>> Geometry2DPolygons::offset_polygon(const Vector<Point2> &p_polygon, real_t p_delta, PolyJoinType p_join_type) {
	return do_offset(p_polygon, p_delta, p_join_type, END_POLYGON);
}

Vector<Vector<Point2>> Geometry2DPolygons::offset_polyline(const Vector<Point2> &p_polygon, real_t p_delta, PolyJoinType p_join_type,
		PolyEndType p_end_type) {
	FAIL_COND_V_MSG(p_end_type == END_POLYGON, Vector<Vector<Point2>>(), "Attempt to offset a polyline like a polygon (use offset_polygon instead).");
	return do_offset(p_polygon, p_delta, p_join_type, p_end_type);
}

void Geometry2DPolygons::union_polygon_list(const Vector<Vector<Point2>> &p_polygons, Vector<Vector<Point2>> &r_outlines,
		Vector<Vector<Point2>> &r_holes) {
	ClipperAdapter::PathsD paths;
	for (int64_t i = 0; i < p_polygons.size(); i++) {
		paths.push_back(ClipperAdapter::to_path_d(p_polygons[i]));
	}
	paths = ClipperAdapter::union_paths(paths, ClipperAdapter::FILL_NON_ZERO, UNION_PRECISION);
	for (uint32_t i = 0; i < paths.size(); i++) {
		paths.ptr()[i] = ClipperAdapter::simplify_path(paths.ptr()[i], UNION_SIMPLIFY_TOLERANCE, true);
	}

	r_outlines = Vector<Vector<Point2>>();
	r_holes = Vector<Vector<Point2>>();
	for (uint32_t i = 0; i < paths.size(); i++) {
		const ClipperAdapter::PathD &path = paths.ptr()[i];
		if (ClipperAdapter::area(path) >= 0.0) {
			r_outlines.push_back(ClipperAdapter::to_points(path));
		} else {
			r_holes.push_back(ClipperAdapter::to_points(path));
		}
	}
}

Vector<Vector<Point2>> Geometry2DPolygons::do_boolean_operation(PolyBooleanOperation p_operation, const Vector<Point2> &p_polypath_a,
		const Vector<Point2> &p_polypath_b, bool p_is_a_open) {
	ClipperAdapter::Clipper clipper(CLIPPING_PRECISION);
	clipper.set_preserve_collinear(false);
	if (p_is_a_open) {
		clipper.add_open_subject(ClipperAdapter::to_path_d(p_polypath_a));
	} else {
		clipper.add_subject(ClipperAdapter::to_path_d(p_polypath_a));
	}
	clipper.add_clip(ClipperAdapter::to_path_d(p_polypath_b));

	ClipperAdapter::PathsD closed;
	ClipperAdapter::PathsD open;
	if (p_is_a_open) {
		clipper.execute(to_clip_type(p_operation), ClipperAdapter::FILL_EVEN_ODD, closed, open);
		return to_polygons(open);
	}
	clipper.execute(to_clip_type(p_operation), ClipperAdapter::FILL_EVEN_ODD, closed);
	return to_polygons(closed);
}

Vector<Vector<Point2>> Geometry2DPolygons::do_offset(const Vector<Point2> &p_polypath, real_t p_delta, PolyJoinType p_join_type,
		PolyEndType p_end_type) {
	ClipperAdapter::PathsD paths;
	paths.push_back(ClipperAdapter::to_path_d(p_polypath));
	paths = ClipperAdapter::inflate_paths(paths, double(p_delta), to_join_type(p_join_type), to_end_type(p_end_type),
			OFFSET_MITER_LIMIT, CLIPPING_PRECISION, OFFSET_ARC_TOLERANCE);
	return to_polygons(paths);
}
