#pragma once

#include "core/math/vector3.h"

#include <cstdint>

class String;
struct AABB;
struct Plane;
struct Transform3D;

// A triangle in 3D space given by its three corners, in winding order.
struct [[nodiscard]] Face3 {
	Vector3 vertex[3];

	constexpr Face3() {}
	constexpr Face3(const Vector3 &p_v1, const Vector3 &p_v2, const Vector3 &p_v3) :
			vertex{ p_v1, p_v2, p_v3 } {}

	// The corners span (almost) no area: |(P − Q) × (P − R)|² < COMPARE_EPSILON_SQUARED.
	bool is_degenerate() const;
	real_t get_area() const;
	Plane get_plane(ClockDirection p_winding = CLOCKWISE) const;
	AABB get_aabb() const;

	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection = nullptr) const;
	bool intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection = nullptr) const;

	// A uniformly distributed point of the triangle, drawn from the default generator.
	Vector3 random_point_inside() const;

	// Cuts the triangle by the plane into up to three triangles, those over the plane first, and
	// returns how many were written. A degenerate triangle reports and gives 0.
	int32_t split_by_plane(const Plane &p_plane, Face3 r_faces[3], bool r_is_over[3]) const;

	// Separating-axis test against the box.
	bool overlaps_aabb(const AABB &p_aabb) const;

	// The range of p_axis · transform(corner) over the three corners.
	void project_range(const Vector3 &p_axis, const Transform3D &p_transform, real_t &r_min, real_t &r_max) const;

	// The face, edge or corner furthest along p_normal, as at most p_max transformed corners.
	void get_support(const Vector3 &p_normal, const Transform3D &p_transform, Vector3 *r_vertices, int32_t *r_count,
			int32_t p_max) const;

	// The point of the triangle nearest to p_point. A degenerate triangle gives non-finite values.
	Vector3 get_closest_point_to(const Vector3 &p_point) const;

	// The three corners in their text form, joined by ", ".
	operator String() const;
};

static_assert(sizeof(Face3) == 36);
