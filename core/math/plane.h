#pragma once

#include "core/math/vector3.h"

class String;

// An oriented plane: the points p with normal . p == d. A point is over the plane when
// normal . p > d; its signed distance is normal . p - d (exact only for a unit normal).
struct [[nodiscard]] Plane {
	Vector3 normal;
	real_t d = 0;

	constexpr Plane() {}
	constexpr Plane(real_t p_a, real_t p_b, real_t p_c, real_t p_d) :
			normal(p_a, p_b, p_c), d(p_d) {}
	constexpr Plane(const Vector3 &p_normal, real_t p_d = 0) :
			normal(p_normal), d(p_d) {}
	// The plane through three points, its normal facing the side from which they run in the given
	// winding. Collinear or non-finite points give the zero normal.
	Plane(const Vector3 &p_point1, const Vector3 &p_point2, const Vector3 &p_point3,
			ClockDirection p_winding = CLOCKWISE);

	real_t distance_to(const Vector3 &p_point) const { return normal.dot(p_point) - d; }
	bool is_point_over(const Vector3 &p_point) const { return normal.dot(p_point) > d; }
	bool has_point(const Vector3 &p_point, real_t p_tolerance = COMPARE_EPSILON) const {
		return Math::abs(normal.dot(p_point) - d) <= p_tolerance;
	}
	// The point of the plane nearest the origin.
	Vector3 get_center() const { return normal * d; }
	Vector3 project(const Vector3 &p_point) const { return p_point - normal * (normal.dot(p_point) - d); }

	// Divides normal and d by the normal's length; a zero normal makes every field 0.
	void normalize();
	Plane normalized() const;
	// A unit vector perpendicular to the normal.
	Vector3 get_perpendicular_normal() const;

	// The point where three planes cross; false when two of them are (nearly) parallel. The point
	// is written only on success, as are the points of the ray and segment tests.
	bool intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_point = nullptr) const;
	// Only rays that run toward the plane hit it.
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_point) const;
	// A crossing up to 1e-5 beyond either end still counts.
	bool intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_point) const;
	// The script forms: true with the point, or false for "nothing".
	bool intersect_3_bind(const Plane &p_plane1, const Plane &p_plane2, Vector3 &r_point) const {
		return intersect_3(p_plane1, p_plane2, &r_point);
	}
	bool intersects_ray_bind(const Vector3 &p_from, const Vector3 &p_dir, Vector3 &r_point) const {
		return intersects_ray(p_from, p_dir, &r_point);
	}
	bool intersects_segment_bind(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point) const {
		return intersects_segment(p_begin, p_end, &r_point);
	}

	bool is_equal_approx(const Plane &p_plane) const {
		return normal.is_equal_approx(p_plane.normal) && Math::is_equal_approx(d, p_plane.d);
	}
	// The same plane, possibly facing the other way.
	bool is_equal_approx_either_side(const Plane &p_plane) const;
	bool is_finite() const { return normal.is_finite() && Math::is_finite(d); }
	// Equal components, NaN matching NaN: the identity used for hashing values.
	bool is_same(const Plane &p_plane) const { return normal.is_same(p_plane.normal) && Math::is_identical(d, p_plane.d); }

	// The same plane facing the other way.
	constexpr Plane operator-() const { return Plane(-normal, -d); }
	constexpr bool operator==(const Plane &p_plane) const { return normal == p_plane.normal && d == p_plane.d; }
	constexpr bool operator!=(const Plane &p_plane) const { return !(*this == p_plane); }

	// "[N: (x, y, z), D: d]": the normal with trailing ".0" on integral components, d without.
	operator String() const;
};

static_assert(sizeof(Plane) == 16);
