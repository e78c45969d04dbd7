#include "core/math/geometry_2d.h"

#include "core/math/delaunay_triangulator.h"

namespace {

real_t geometry_2d_clamp_unit(real_t p_value) {
	return p_value < 0 ? 0 : (p_value > 1 ? 1 : p_value);
}

// Positive when O, A, B turn counter-clockwise (y up).
real_t turn(const Vector2 &p_o, const Vector2 &p_a, const Vector2 &p_b) {
	return (p_a.x - p_o.x) * (p_b.y - p_o.y) - (p_a.y - p_o.y) * (p_b.x - p_o.x);
}

} // namespace

real_t Geometry2D::segment_intersects_circle(const Vector2 &p_from, const Vector2 &p_to, const Vector2 &p_circle_pos,
		real_t p_circle_radius) {
	const Vector2 line = p_to - p_from;
	const Vector2 rel = p_from - p_circle_pos;
	const real_t a = line.dot(line);
	const real_t b = 2 * rel.dot(line);
	const real_t c = rel.dot(rel) - p_circle_radius * p_circle_radius;
	const real_t discriminant = b * b - 4 * a * c;
	if (discriminant < 0) {
		return -1;
	}
	const real_t root = Math::sqrt(discriminant);
	// A zero-length segment makes both fractions NaN, which fail the range tests.
	const real_t entry = (-b - root) / (2 * a);
	if (entry >= 0 && entry <= 1) {
		return entry;
	}
	const real_t exit = (root - b) / (2 * a);
	if (exit >= 0 && exit <= 1) {
		return exit;
	}
	return -1;
}

bool Geometry2D::line_intersects_line(const Vector2 &p_from_a, const Vector2 &p_dir_a, const Vector2 &p_from_b,
		const Vector2 &p_dir_b, Vector2 &r_result) {
	const real_t denominator = p_dir_b.y * p_dir_a.x - p_dir_b.x * p_dir_a.y;
	if (Math::abs(denominator) < COMPARE_EPSILON) {
		return false;
	}
	const Vector2 v = p_from_a - p_from_b;
	const real_t t = (p_dir_b.x * v.y - p_dir_b.y * v.x) / denominator;
	r_result = p_from_a + p_dir_a * t;
	return true;
}

Vector2 Geometry2D::get_closest_point_to_segment(const Vector2 &p_point, const Vector2 &p_from, const Vector2 &p_to) {
	const Vector2 n = p_to - p_from;
	const real_t length_squared = n.length_squared();
	if (length_squared < 1e-20f) {
		return p_from;
	}
	const real_t d = n.dot(p_point - p_from) / length_squared;
	if (d <= 0) {
		return p_from;
	}
	if (d >= 1) {
		return p_to;
	}
	return p_from + n * d;
}

Vector2 Geometry2D::get_closest_point_to_segment_uncapped(const Vector2 &p_point, const Vector2 &p_from,
		const Vector2 &p_to) {
	const Vector2 n = p_to - p_from;
	const real_t length_squared = n.length_squared();
	if (length_squared < 1e-20f) {
		return p_from;
	}
	const real_t d = n.dot(p_point - p_from) / length_squared;
	return p_from + n * d;
}

bool Geometry2D::point_is_inside_triangle(const Vector2 &p_point, const Vector2 &p_a, const Vector2 &p_b,
		const Vector2 &p_c) {
	const Vector2 an = p_a - p_point;
	const Vector2 bn = p_b - p_point;
	const Vector2 cn = p_c - p_point;
	const bool orientation = an.cross(bn) > 0;
	if ((bn.cross(cn) > 0) != orientation) {
		return false;
	}
	return (cn.cross(an) > 0) == orientation;
}

bool Geometry2D::is_polygon_clockwise(const Vector<Vector2> &p_polygon) {
	const int64_t count = p_polygon.size();
	if (count < 3) {
		return false;
	}
	const Vector2 *points = p_polygon.ptr();
	real_t sum = 0;
	for (int64_t i = 0; i < count; i++) {
		const Vector2 &v1 = points[i];
		const Vector2 &v2 = points[(i + 1) % count];
		sum += (v2.x - v1.x) * (v2.y + v1.y);
	}
	return sum > 0;
}

real_t Geometry2D::get_closest_points_between_segments(const Vector2 &p_p1, const Vector2 &p_q1, const Vector2 &p_p2,
		const Vector2 &p_q2, Vector2 &r_c1, Vector2 &r_c2) {
	const Vector2 d1 = p_q1 - p_p1;
	const Vector2 d2 = p_q2 - p_p2;
	const Vector2 r = p_p1 - p_p2;
	const real_t a = d1.dot(d1);
	const real_t e = d2.dot(d2);
	const real_t f = d2.dot(r);
	real_t s = 0;
	real_t t = 0;
	if (a <= COMPARE_EPSILON && e <= COMPARE_EPSILON) {
		// Both segments are points.
		r_c1 = p_p1;
		r_c2 = p_p2;
		return (r_c1 - r_c2).length();
	}
	if (a <= COMPARE_EPSILON) {
		t = geometry_2d_clamp_unit(f / e);
	} else {
		const real_t c = d1.dot(r);
		if (e <= COMPARE_EPSILON) {
			s = geometry_2d_clamp_unit(-c / a);
		} else {
			const real_t b = d1.dot(d2);
			const real_t denom = a * e - b * b;
			s = denom != 0 ? geometry_2d_clamp_unit((b * f - c * e) / denom) : 0;
			t = (b * s + f) / e;
			if (t < 0) {
				t = 0;
				s = geometry_2d_clamp_unit(-c / a);
			} else if (t > 1) {
				t = 1;
				s = geometry_2d_clamp_unit((b - c) / a);
			}
		}
	}
	r_c1 = p_p1 + d1 * s;
	r_c2 = p_p2 + d2 * t;
	return (r_c1 - r_c2).length();
}

bool Geometry2D::is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon) {
	const int64_t count = p_polygon.size();
	if (count < 3) {
		return false;
	}
	const Vector2 *points = p_polygon.ptr();
	Vector2 bounds_max(-1e20f, -1e20f);
	Vector2 bounds_min(1e20f, 1e20f);
	for (int64_t i = 0; i < count; i++) {
		bounds_max = bounds_max.max(points[i]);
		bounds_min = bounds_min.min(points[i]);
	}
	// Unequal factors keep the test ray off the corners of ordinary polygons.
	const Vector2 further_away = bounds_max + (bounds_max - bounds_min) * Vector2(1.221313f, 1.512312f);

	int64_t crossings = 0;
	for (int64_t i = 0; i < count; i++) {
		const Vector2 &from = points[i];
		const Vector2 &to = points[(i + 1) % count];
		Vector2 crossing;
		if (segment_intersects_segment(from, to, p_point, further_away, &crossing)) {
			crossings++;
			if (crossing.is_equal_approx(p_point)) {
				return true;
			}
		}
	}
	return (crossings & 1) != 0;
}

Vector<Vector2> Geometry2D::convex_hull(Vector<Vector2> p_points) {
	const int64_t count = p_points.size();
	p_points.sort();
	const Vector2 *points = p_points.ptr();
	Vector<Vector2> hull;
	hull.resize(2 * count);
	Vector2 *h = hull.ptrw();
	int64_t k = 0;
	for (int64_t i = 0; i < count; i++) {
		while (k >= 2 && turn(h[k - 2], h[k - 1], points[i]) <= 0) {
			k--;
		}
		h[k++] = points[i];
	}
	const int64_t upper_limit = k + 1;
	for (int64_t i = count - 2; i >= 0; i--) {
		while (k >= upper_limit && turn(h[k - 2], h[k - 1], points[i]) <= 0) {
			k--;
		}
		h[k++] = points[i];
	}
	hull.resize(k);
	return hull;
}

Vector<int32_t> Geometry2D::triangulate_delaunay(const Vector<Vector2> &p_points) {
	const Vector<DelaunayTriangle> triangles = DelaunayTriangulator::triangulate(p_points);
	Vector<int32_t> indices;
	indices.resize(3 * triangles.size());
	int32_t *w = indices.ptrw();
	for (int64_t i = 0; i < triangles.size(); i++) {
		for (int32_t j = 0; j < 3; j++) {
			w[3 * i + j] = triangles[i].points[j];
		}
	}
	return indices;
}

Vector<Vector2i> Geometry2D::bresenham_line(const Vector2i &p_from, const Vector2i &p_to) {
	// 64-bit so that lines spanning the whole 32-bit range cannot overflow.
	const int64_t delta_x = 2 * Math::abs(int64_t(p_to.x) - int64_t(p_from.x));
	const int64_t delta_y = 2 * Math::abs(int64_t(p_to.y) - int64_t(p_from.y));
	const int32_t step_x = p_to.x > p_from.x ? 1 : (p_to.x < p_from.x ? -1 : 0);
	const int32_t step_y = p_to.y > p_from.y ? 1 : (p_to.y < p_from.y ? -1 : 0);

	Vector<Vector2i> line;
	const int64_t cell_count = (delta_x > delta_y ? delta_x : delta_y) / 2 + 1;
	if (line.resize(cell_count) != OK) {
		return Vector<Vector2i>();
	}
	Vector2i *cells = line.ptrw();
	int64_t written = 0;
	Vector2i current = p_from;
	if (delta_x > delta_y) {
		int64_t err = delta_x / 2;
		while (current.x != p_to.x) {
			cells[written++] = current;
			err -= delta_y;
			if (err < 0) {
				current.y += step_y;
				err += delta_x;
			}
			current.x += step_x;
		}
	} else {
		int64_t err = delta_y / 2;
		while (current.y != p_to.y) {
			cells[written++] = current;
			err -= delta_x;
			if (err < 0) {
				current.x += step_x;
				err += delta_y;
			}
			current.y += step_y;
		}
	}
	cells[written] = current;
	return line;
}
