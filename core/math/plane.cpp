#include "core/math/plane.h"

#include "core/math/component_text.h"
#include "core/string/ustring.h"

namespace {
// Below this, directions count as parallel and determinants as zero.
constexpr real_t PARALLEL_EPSILON = COMPARE_EPSILON;
} // namespace

Plane::Plane(const Vector3 &p_point1, const Vector3 &p_point2, const Vector3 &p_point3, ClockDirection p_winding) {
	if (p_winding == CLOCKWISE) {
		normal = (p_point1 - p_point3).cross(p_point1 - p_point2);
	} else {
		normal = (p_point1 - p_point2).cross(p_point1 - p_point3);
	}
	normal.normalize();
	d = normal.dot(p_point1);
}

void Plane::normalize() {
	const real_t length = normal.length();
	if (length == 0) {
		normal = Vector3();
		d = 0;
		return;
	}
	normal /= length;
	d /= length;
}

Plane Plane::normalized() const {
	Plane plane = *this;
	plane.normalize();
	return plane;
}

Vector3 Plane::get_perpendicular_normal() const {
	const Vector3 start = Math::abs(normal.x) > 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
	return (start - normal * normal.dot(start)).normalized();
}

bool Plane::intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_point) const {
	const Vector3 &u = normal;
	const Vector3 &v = p_plane1.normal;
	const Vector3 &w = p_plane2.normal;
	const real_t denominator = u.cross(v).dot(w);
	if (Math::abs(denominator) < PARALLEL_EPSILON) {
		return false;
	}
	if (r_point) {
		*r_point = (v.cross(w) * d + w.cross(u) * p_plane1.d + u.cross(v) * p_plane2.d) / denominator;
	}
	return true;
}

bool Plane::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_point) const {
	const real_t denominator = normal.dot(p_dir);
	if (Math::abs(denominator) < PARALLEL_EPSILON) {
		return false;
	}
	const real_t distance = (normal.dot(p_from) - d) / denominator;
	if (distance > PARALLEL_EPSILON) {
		return false; // The plane lies behind the ray.
	}
	if (r_point) {
		*r_point = p_from - p_dir * distance;
	}
	return true;
}

bool Plane::intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_point) const {
	const Vector3 segment = p_begin - p_end;
	const real_t denominator = normal.dot(segment);
	if (Math::abs(denominator) < PARALLEL_EPSILON) {
		return false;
	}
	const real_t distance = (normal.dot(p_begin) - d) / denominator;
	if (distance < -PARALLEL_EPSILON || distance > 1.00001f) {
		return false;
	}
	if (r_point) {
		*r_point = p_begin - segment * distance;
	}
	return true;
}

bool Plane::is_equal_approx_either_side(const Plane &p_plane) const {
	return is_equal_approx(p_plane) ||
			(normal.is_equal_approx(-p_plane.normal) && Math::is_equal_approx(d, -p_plane.d));
}

Plane::operator String() const {
	return "[N: " + String(normal) + ", D: " + real_component_text(d, false) + "]";
}
