#include "core/core_bind_geometry_3d.h"

#include "core/math/delaunay_tetrahedralizer.h"
#include "core/math/geometry_3d.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/variant/typed_array.h"

OV_BIND_ENUM(Vector3::Axis)

namespace {

Vector<Plane> core_bind_geometry_3d_planes(const TypedArray<Plane> &p_planes) {
	Vector<Plane> planes;
	planes.resize(p_planes.size());
	Plane *w = planes.ptrw();
	for (int64_t i = 0; i < planes.size(); i++) {
		w[i] = Plane(p_planes[int(i)]);
	}
	return planes;
}

TypedArray<Plane> core_bind_geometry_3d_plane_array(const Vector<Plane> &p_planes) {
	TypedArray<Plane> result;
	for (int64_t i = 0; i < p_planes.size(); i++) {
		result.push_back(p_planes[i]);
	}
	return result;
}

Vector<Vector3> core_bind_geometry_3d_pair(const Vector3 &p_first, const Vector3 &p_second) {
	Vector<Vector3> pair;
	pair.push_back(p_first);
	pair.push_back(p_second);
	return pair;
}

} // namespace

namespace CoreBind {

Geometry3D::Geometry3D() {
	singleton = this;
}

Geometry3D::~Geometry3D() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Vector<Vector3> Geometry3D::compute_convex_mesh_points(const TypedArray<Plane> &p_planes) {
	const Vector<Plane> planes = core_bind_geometry_3d_planes(p_planes);
	return ::Geometry3D::compute_convex_mesh_points(planes.ptr(), int32_t(planes.size()));
}

TypedArray<Plane> Geometry3D::build_box_planes(const Vector3 &p_extents) {
	return core_bind_geometry_3d_plane_array(::Geometry3D::build_box_planes(p_extents));
}

TypedArray<Plane> Geometry3D::build_cylinder_planes(real_t p_radius, real_t p_height, int32_t p_sides,
		Vector3::Axis p_axis) {
	return core_bind_geometry_3d_plane_array(::Geometry3D::build_cylinder_planes(p_radius, p_height, p_sides, p_axis));
}

TypedArray<Plane> Geometry3D::build_capsule_planes(real_t p_radius, real_t p_height, int32_t p_sides, int32_t p_lats,
		Vector3::Axis p_axis) {
	return core_bind_geometry_3d_plane_array(
			::Geometry3D::build_capsule_planes(p_radius, p_height, p_sides, p_lats, p_axis));
}

Vector<Vector3> Geometry3D::get_closest_points_between_segments(const Vector3 &p_p1, const Vector3 &p_p2,
		const Vector3 &p_q1, const Vector3 &p_q2) {
	Vector3 r1;
	Vector3 r2;
	::Geometry3D::get_closest_points_between_segments(p_p1, p_p2, p_q1, p_q2, r1, r2);
	return core_bind_geometry_3d_pair(r1, r2);
}

Vector3 Geometry3D::get_closest_point_to_segment(const Vector3 &p_point, const Vector3 &p_a, const Vector3 &p_b) {
	return ::Geometry3D::get_closest_point_to_segment(p_point, p_a, p_b);
}

Vector3 Geometry3D::get_closest_point_to_segment_uncapped(const Vector3 &p_point, const Vector3 &p_a,
		const Vector3 &p_b) {
	return ::Geometry3D::get_closest_point_to_segment_uncapped(p_point, p_a, p_b);
}

Vector3 Geometry3D::get_triangle_barycentric_coords(const Vector3 &p_point, const Vector3 &p_a, const Vector3 &p_b,
		const Vector3 &p_c) {
	return ::Geometry3D::get_triangle_barycentric_coords(p_point, p_a, p_b, p_c);
}

Variant Geometry3D::ray_intersects_triangle(const Vector3 &p_from, const Vector3 &p_dir, const Vector3 &p_v0,
		const Vector3 &p_v1, const Vector3 &p_v2) {
	Vector3 result;
	if (::Geometry3D::ray_intersects_triangle(p_from, p_dir, p_v0, p_v1, p_v2, &result)) {
		return result;
	}
	return Variant();
}

Variant Geometry3D::segment_intersects_triangle(const Vector3 &p_from, const Vector3 &p_to, const Vector3 &p_v0,
		const Vector3 &p_v1, const Vector3 &p_v2) {
	Vector3 result;
	if (::Geometry3D::segment_intersects_triangle(p_from, p_to, p_v0, p_v1, p_v2, &result)) {
		return result;
	}
	return Variant();
}

Vector<Vector3> Geometry3D::segment_intersects_sphere(const Vector3 &p_from, const Vector3 &p_to,
		const Vector3 &p_sphere_pos, real_t p_sphere_radius) {
	Vector3 point;
	Vector3 normal;
	if (!::Geometry3D::segment_intersects_sphere(p_from, p_to, p_sphere_pos, p_sphere_radius, &point, &normal)) {
		return Vector<Vector3>();
	}
	return core_bind_geometry_3d_pair(point, normal);
}

Vector<Vector3> Geometry3D::segment_intersects_cylinder(const Vector3 &p_from, const Vector3 &p_to, real_t p_height,
		real_t p_radius) {
	Vector3 point;
	Vector3 normal;
	if (!::Geometry3D::segment_intersects_cylinder(p_from, p_to, p_height, p_radius, &point, &normal)) {
		return Vector<Vector3>();
	}
	return core_bind_geometry_3d_pair(point, normal);
}

Vector<Vector3> Geometry3D::segment_intersects_convex(const Vector3 &p_from, const Vector3 &p_to,
		const TypedArray<Plane> &p_planes) {
	const Vector<Plane> planes = core_bind_geometry_3d_planes(p_planes);
	Vector3 point;
	Vector3 normal;
	if (!::Geometry3D::segment_intersects_convex(p_from, p_to, planes.ptr(), planes.size(), &point, &normal)) {
		return Vector<Vector3>();
	}
	return core_bind_geometry_3d_pair(point, normal);
}

Vector<Vector3> Geometry3D::clip_polygon(const Vector<Vector3> &p_points, const Plane &p_plane) {
	return ::Geometry3D::clip_polygon(p_points, p_plane);
}

Vector<int32_t> Geometry3D::tetrahedralize_delaunay(const Vector<Vector3> &p_points) {
	const Vector<DelaunayTetrahedralizer::OutputSimplex> simplices = DelaunayTetrahedralizer::tetrahedralize(p_points);
	Vector<int32_t> indices;
	indices.resize(4 * simplices.size());
	int32_t *w = indices.ptrw();
	for (int64_t i = 0; i < simplices.size(); i++) {
		for (int64_t j = 0; j < 4; j++) {
			// Every index is below the point count, which a script's packed array keeps within 32 bits.
			w[4 * i + j] = int32_t(simplices[i].points[j]);
		}
	}
	return indices;
}

void Geometry3D::_bind_methods() {
	ClassDB::bind_method("compute_convex_mesh_points", &Geometry3D::compute_convex_mesh_points);
	ClassDB::bind_method("build_box_planes", &Geometry3D::build_box_planes);
	// Axis defaults are stored as plain integers.
	ClassDB::bind_method("build_cylinder_planes", &Geometry3D::build_cylinder_planes, int64_t(Vector3::AXIS_Z));
	ClassDB::bind_method("build_capsule_planes", &Geometry3D::build_capsule_planes, int64_t(Vector3::AXIS_Z));
	ClassDB::bind_method("get_closest_points_between_segments", &Geometry3D::get_closest_points_between_segments);
	ClassDB::bind_method("get_closest_point_to_segment", &Geometry3D::get_closest_point_to_segment);
	ClassDB::bind_method("get_closest_point_to_segment_uncapped", &Geometry3D::get_closest_point_to_segment_uncapped);
	ClassDB::bind_method("get_triangle_barycentric_coords", &Geometry3D::get_triangle_barycentric_coords);
	ClassDB::bind_method("ray_intersects_triangle", &Geometry3D::ray_intersects_triangle);
	ClassDB::bind_method("segment_intersects_triangle", &Geometry3D::segment_intersects_triangle);
	ClassDB::bind_method("segment_intersects_sphere", &Geometry3D::segment_intersects_sphere);
	ClassDB::bind_method("segment_intersects_cylinder", &Geometry3D::segment_intersects_cylinder);
	ClassDB::bind_method("segment_intersects_convex", &Geometry3D::segment_intersects_convex);
	ClassDB::bind_method("clip_polygon", &Geometry3D::clip_polygon);
	ClassDB::bind_method("tetrahedralize_delaunay", &Geometry3D::tetrahedralize_delaunay);
}

} // namespace CoreBind
