#include "core/math/face3.h"

#include "core/math/aabb.h"
#include "core/math/geometry_3d.h"
#include "core/math/plane.h"
#include "core/math/transform_3d.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"

namespace {

real_t clamp_unit(real_t p_value) {
	return p_value < 0 ? 0 : (p_value > 1 ? 1 : p_value);
}

} // namespace

bool Face3::is_degenerate() const {
	const Vector3 normal = (vertex[0] - vertex[1]).cross(vertex[0] - vertex[2]);
	return normal.length_squared() < COMPARE_EPSILON_SQUARED;
}

real_t Face3::get_area() const {
	return (vertex[0] - vertex[1]).cross(vertex[0] - vertex[2]).length() * 0.5f;
}

Plane Face3::get_plane(ClockDirection p_winding) const {
	return Plane(vertex[0], vertex[1], vertex[2], p_winding);
}

AABB Face3::get_aabb() const {
	AABB box(vertex[0], Vector3());
	box.expand_to(vertex[1]);
	box.expand_to(vertex[2]);
	return box;
}

bool Face3::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection) const {
	return Geometry3D::ray_intersects_triangle(p_from, p_dir, vertex[0], vertex[1], vertex[2], r_intersection);
}

bool Face3::intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection) const {
	return Geometry3D::segment_intersects_triangle(p_from, p_to, vertex[0], vertex[1], vertex[2], r_intersection);
}

Vector3 Face3::random_point_inside() const {
	double a = Math::random(0.0, 1.0);
	double b = Math::random(0.0, 1.0);
	if (a > b) {
		const double swap = a;
		a = b;
		b = swap;
	}
	return vertex[0] * real_t(a) + vertex[1] * real_t(b - a) + vertex[2] * real_t(1.0 - b);
}

int32_t Face3::split_by_plane(const Plane &p_plane, Face3 r_faces[3], bool r_is_over[3]) const {
	FAIL_COND_V(is_degenerate(), 0);

	Vector3 above[4];
	int32_t above_count = 0;
	Vector3 below[4];
	int32_t below_count = 0;

	for (int32_t i = 0; i < 3; i++) {
		if (p_plane.has_point(vertex[i], COMPARE_EPSILON)) {
			// A corner on the plane belongs to both sides.
			FAIL_COND_V(above_count >= 4, 0);
			above[above_count++] = vertex[i];
			FAIL_COND_V(below_count >= 4, 0);
			below[below_count++] = vertex[i];
			continue;
		}
		if (p_plane.is_point_over(vertex[i])) {
			FAIL_COND_V(above_count >= 4, 0);
			above[above_count++] = vertex[i];
		} else {
			FAIL_COND_V(below_count >= 4, 0);
			below[below_count++] = vertex[i];
		}
		Vector3 crossing;
		if (p_plane.intersects_segment(vertex[i], vertex[(i + 1) % 3], &crossing)) {
			FAIL_COND_V(above_count >= 4, 0);
			above[above_count++] = crossing;
			FAIL_COND_V(below_count >= 4, 0);
			below[below_count++] = crossing;
		}
	}

	FAIL_COND_V(above_count >= 4 && below_count >= 4, 0);

	int32_t written = 0;
	if (above_count >= 3) {
		r_faces[written] = Face3(above[0], above[1], above[2]);
		r_is_over[written++] = true;
		if (above_count == 4) {
			r_faces[written] = Face3(above[2], above[3], above[0]);
			r_is_over[written++] = true;
		}
	}
	if (below_count >= 3) {
		r_faces[written] = Face3(below[0], below[1], below[2]);
		r_is_over[written++] = false;
		if (below_count == 4) {
			r_faces[written] = Face3(below[2], below[3], below[0]);
			r_is_over[written++] = false;
		}
	}
	return written;
}

bool Face3::overlaps_aabb(const AABB &p_aabb) const {
	if (!p_aabb.intersects_plane(get_plane())) {
		return false;
	}

	const Vector3 box_end = p_aabb.position + p_aabb.size;
	for (int32_t axis = 0; axis < 3; axis++) {
		if (p_aabb.position[axis] > vertex[0][axis] && p_aabb.position[axis] > vertex[1][axis] &&
				p_aabb.position[axis] > vertex[2][axis]) {
			return false;
		}
		if (box_end[axis] < vertex[0][axis] && box_end[axis] < vertex[1][axis] && box_end[axis] < vertex[2][axis]) {
			return false;
		}
	}

	const Vector3 half_size = p_aabb.size * 0.5f;
	const Vector3 box_center = p_aabb.position + half_size;
	for (int32_t edge = 0; edge < 12; edge++) {
		Vector3 from;
		Vector3 to;
		p_aabb.get_edge(edge, from, to);
		const Vector3 box_edge = from - to;
		for (int32_t k = 0; k < 3; k++) {
			const Vector3 face_edge = vertex[k] - vertex[(k + 1) % 3];
			Vector3 axis = box_edge.cross(face_edge);
			if (axis.length_squared() < 0.0001f) {
				continue; // Parallel edges give no axis.
			}
			axis.normalize();

			const real_t center = axis.dot(box_center);
			const real_t radius = Math::abs(axis.x) * half_size.x + Math::abs(axis.y) * half_size.y +
					Math::abs(axis.z) * half_size.z;
			real_t face_min = 0;
			real_t face_max = 0;
			project_range(axis, Transform3D(), face_min, face_max);
			if (center + radius < face_min || center - radius > face_max) {
				return false;
			}
		}
	}
	return true;
}

void Face3::project_range(const Vector3 &p_axis, const Transform3D &p_transform, real_t &r_min,
		real_t &r_max) const {
	for (int32_t i = 0; i < 3; i++) {
		const real_t d = p_axis.dot(p_transform.xform(vertex[i]));
		if (i == 0 || d > r_max) {
			r_max = d;
		}
		if (i == 0 || d < r_min) {
			r_min = d;
		}
	}
}

void Face3::get_support(const Vector3 &p_normal, const Transform3D &p_transform, Vector3 *r_vertices,
		int32_t *r_count, int32_t p_max) const {
	// Thresholds on the cosine between the direction and the face normal or an edge.
	constexpr double FACE_IS_FLAT = 0.98;
	constexpr double EDGE_IS_FLAT = 0.05;

	if (p_max <= 0) {
		return;
	}
	const Vector3 n = p_transform.basis.xform_inv(p_normal);

	if (double(get_plane().normal.dot(n)) > FACE_IS_FLAT) {
		*r_count = p_max < 3 ? p_max : 3;
		for (int32_t i = 0; i < *r_count; i++) {
			r_vertices[i] = p_transform.xform(vertex[i]);
		}
		return;
	}

	int32_t support = -1;
	real_t support_max = 0;
	for (int32_t i = 0; i < 3; i++) {
		const real_t d = n.dot(vertex[i]);
		if (i == 0 || d > support_max) {
			support = i;
			support_max = d;
		}
	}

	for (int32_t k = 0; k < 3; k++) {
		if (k != support && k + 1 != support) {
			continue;
		}
		const Vector3 direction = (vertex[k] - vertex[(k + 1) % 3]).normalized();
		if (double(Math::abs(direction.dot(n))) < EDGE_IS_FLAT) {
			*r_count = p_max < 2 ? p_max : 2;
			for (int32_t i = 0; i < *r_count; i++) {
				r_vertices[i] = p_transform.xform(vertex[(k + i) % 3]);
			}
			return;
		}
	}

	*r_count = 1;
	r_vertices[0] = p_transform.xform(vertex[support]);
}

Vector3 Face3::get_closest_point_to(const Vector3 &p_point) const {
	const Vector3 edge0 = vertex[1] - vertex[0];
	const Vector3 edge1 = vertex[2] - vertex[0];
	const Vector3 v0 = vertex[0] - p_point;

	const real_t a = edge0.dot(edge0);
	const real_t b = edge0.dot(edge1);
	const real_t c = edge1.dot(edge1);
	const real_t d = edge0.dot(v0);
	const real_t e = edge1.dot(v0);

	const real_t det = a * c - b * b;
	real_t s = b * e - c * d;
	real_t t = b * d - a * e;

	if (s + t < det) {
		if (s < 0) {
			if (t < 0) {
				if (d < 0) {
					s = clamp_unit(-d / a);
					t = 0;
				} else {
					s = 0;
					t = clamp_unit(-e / c);
				}
			} else {
				s = 0;
				t = clamp_unit(-e / c);
			}
		} else if (t < 0) {
			s = clamp_unit(-d / a);
			t = 0;
		} else {
			s /= det;
			t /= det;
		}
	} else {
		if (s < 0) {
			const real_t tmp0 = b + d;
			const real_t tmp1 = c + e;
			if (tmp1 > tmp0) {
				const real_t numer = tmp1 - tmp0;
				const real_t denom = a - 2 * b + c;
				s = clamp_unit(numer / denom);
				t = 1 - s;
			} else {
				s = 0;
				t = clamp_unit(-e / c);
			}
		} else if (t < 0) {
			if (a + d > b + e) {
				const real_t numer = c + e - b - d;
				const real_t denom = a - 2 * b + c;
				s = clamp_unit(numer / denom);
				t = 1 - s;
			} else {
				s = clamp_unit(-d / a);
				t = 0;
			}
		} else {
			const real_t numer = c + e - b - d;
			const real_t denom = a - 2 * b + c;
			s = clamp_unit(numer / denom);
			t = 1 - s;
		}
	}
	return vertex[0] + edge0 * s + edge1 * t;
}

Face3::operator String() const {
	return String(vertex[0]) + ", " + String(vertex[1]) + ", " + String(vertex[2]);
}
