#pragma once

#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/object/object.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

template <class E>
class TypedArray;

namespace CoreBind {

// The 3D geometry as scripts and extensions see it, published as the singleton "Geometry3D". It keeps
// no state: each method converts the script's values, calls the engine's Geometry3D (or the Delaunay
// tetrahedralizer) and converts the result back. A miss gives null or an empty array, never an error.
class Geometry3D : public Object {
	OVCLASS(Geometry3D, Object);

	static inline Geometry3D *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static Geometry3D *get_singleton() { return singleton; }

	Geometry3D();
	~Geometry3D() override;

	Vector<Vector3> compute_convex_mesh_points(const TypedArray<Plane> &p_planes);
	TypedArray<Plane> build_box_planes(const Vector3 &p_extents);
	TypedArray<Plane> build_cylinder_planes(real_t p_radius, real_t p_height, int32_t p_sides,
			Vector3::Axis p_axis = Vector3::AXIS_Z);
	TypedArray<Plane> build_capsule_planes(real_t p_radius, real_t p_height, int32_t p_sides, int32_t p_lats,
			Vector3::Axis p_axis = Vector3::AXIS_Z);

	// The point of segment 1, then the point of segment 2.
	Vector<Vector3> get_closest_points_between_segments(const Vector3 &p_p1, const Vector3 &p_p2, const Vector3 &p_q1,
			const Vector3 &p_q2);
	Vector3 get_closest_point_to_segment(const Vector3 &p_point, const Vector3 &p_a, const Vector3 &p_b);
	Vector3 get_closest_point_to_segment_uncapped(const Vector3 &p_point, const Vector3 &p_a, const Vector3 &p_b);
	Vector3 get_triangle_barycentric_coords(const Vector3 &p_point, const Vector3 &p_a, const Vector3 &p_b,
			const Vector3 &p_c);

	// The hit as a Vector3, or null.
	Variant ray_intersects_triangle(const Vector3 &p_from, const Vector3 &p_dir, const Vector3 &p_v0, const Vector3 &p_v1,
			const Vector3 &p_v2);
	Variant segment_intersects_triangle(const Vector3 &p_from, const Vector3 &p_to, const Vector3 &p_v0,
			const Vector3 &p_v1, const Vector3 &p_v2);
	// [hit point, surface normal], or empty.
	Vector<Vector3> segment_intersects_sphere(const Vector3 &p_from, const Vector3 &p_to, const Vector3 &p_sphere_pos,
			real_t p_sphere_radius);
	// Against the cylinder along z centred at the origin.
	Vector<Vector3> segment_intersects_cylinder(const Vector3 &p_from, const Vector3 &p_to, real_t p_height,
			real_t p_radius);
	Vector<Vector3> segment_intersects_convex(const Vector3 &p_from, const Vector3 &p_to, const TypedArray<Plane> &p_planes);

	Vector<Vector3> clip_polygon(const Vector<Vector3> &p_points, const Plane &p_plane);
	// Four point indices per tetrahedron.
	Vector<int32_t> tetrahedralize_delaunay(const Vector<Vector3> &p_points);
};

} // namespace CoreBind
