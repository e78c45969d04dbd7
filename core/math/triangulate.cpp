#include "core/math/triangulate.h"

#include "core/math/vector2.h"

real_t Triangulate::get_area(const Vector<Vector2> &p_contour) {
	const int64_t n = p_contour.size();
	const Vector2 *c = p_contour.ptr();
	real_t area = 0.0f;
	for (int64_t p = n - 1, q = 0; q < n; p = q++) {
		area += c[p].x * c[q].y - c[q].x * c[p].y;
	}
	return area * 0.5f;
}

bool Triangulate::is_inside_triangle(real_t p_ax, real_t p_ay, real_t p_bx, real_t p_by, real_t p_cx, real_t p_cy,
		real_t p_px, real_t p_py, bool p_strict) {
	const real_t s1 = (p_cx - p_bx) * (p_py - p_by) - (p_cy - p_by) * (p_px - p_bx);
	const real_t s2 = (p_ax - p_cx) * (p_py - p_cy) - (p_ay - p_cy) * (p_px - p_cx);
	const real_t s3 = (p_bx - p_ax) * (p_py - p_ay) - (p_by - p_ay) * (p_px - p_ax);
	if (p_strict) {
		return s1 > 0.0f && s2 > 0.0f && s3 > 0.0f;
	}
	return s1 >= 0.0f && s2 >= 0.0f && s3 >= 0.0f;
}

bool Triangulate::snip(const Vector<Vector2> &p_contour, int32_t p_u, int32_t p_v, int32_t p_w, int32_t p_n,
		const Vector<int32_t> &p_v_list, bool p_relaxed) {
	const Vector2 *c = p_contour.ptr();
	const int32_t *list = p_v_list.ptr();
	const Vector2 &a = c[list[p_u]];
	const Vector2 &b = c[list[p_v]];
	const Vector2 &d = c[list[p_w]];

	const real_t threshold = p_relaxed ? -EPSILON : EPSILON;
	if (threshold > (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) {
		return false;
	}
	for (int32_t p = 0; p < p_n; p++) {
		if (p == p_u || p == p_v || p == p_w) {
			continue;
		}
		const Vector2 &q = c[list[p]];
		if (is_inside_triangle(a.x, a.y, b.x, b.y, d.x, d.y, q.x, q.y, p_relaxed)) {
			return false;
		}
	}
	return true;
}

bool Triangulate::triangulate(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result) {
	const int64_t size = p_contour.size();
	// Indices are 32-bit; a triangle list of a larger contour could not be addressed.
	if (size < 3 || size > INT32_MAX / 3) {
		return false;
	}
	const int32_t n = int32_t(size);

	Vector<int32_t> v_list;
	if (v_list.resize(n) != OK) {
		return false;
	}
	int32_t *list = v_list.ptrw();
	const bool counter_clockwise = get_area(p_contour) > 0.0f;
	for (int32_t i = 0; i < n; i++) {
		list[i] = counter_clockwise ? i : n - 1 - i;
	}

	int32_t nv = n;
	int32_t count = 2 * nv;
	bool relaxed = false;
	for (int32_t v = nv - 1; nv > 2;) {
		if (count <= 0) {
			if (relaxed) {
				return false;
			}
			relaxed = true;
			count = 2 * nv;
		} else {
			count--;
		}

		int32_t u = v;
		if (u >= nv) {
			u = 0;
		}
		v = u + 1;
		if (v >= nv) {
			v = 0;
		}
		int32_t w = v + 1;
		if (w >= nv) {
			w = 0;
		}

		if (snip(p_contour, u, v, w, nv, v_list, relaxed)) {
			const int32_t *l = v_list.ptr();
			r_result.push_back(l[u]);
			r_result.push_back(l[v]);
			r_result.push_back(l[w]);
			v_list.remove_at(v);
			nv--;
			count = 2 * nv;
		}
	}
	return true;
}
