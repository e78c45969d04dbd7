#pragma once

#include "core/math/math_defs.h"
#include "core/templates/vector.h"

#include <cstdint>

struct Vector2;

// Ear-clipping triangulation of one simple contour without holes, closed from its last point back
// to the first.
class Triangulate {
public:
	// Below this cross product a corner counts as reflex or too thin to clip.
	static constexpr real_t EPSILON = 0.00001f;

	// Signed area; positive when the points run counter-clockwise with y pointing up.
	static real_t get_area(const Vector<Vector2> &p_contour);
	// Whether (p_px, p_py) lies in the triangle a, b, c; strict leaves out its boundary.
	static bool is_inside_triangle(real_t p_ax, real_t p_ay, real_t p_bx, real_t p_by, real_t p_cx, real_t p_cy,
			real_t p_px, real_t p_py, bool p_strict);
	// Whether the corner at p_v of the remaining list p_v_list (p_n entries) can be cut off.
	static bool snip(const Vector<Vector2> &p_contour, int32_t p_u, int32_t p_v, int32_t p_w, int32_t p_n,
			const Vector<int32_t> &p_v_list, bool p_relaxed);
	// Appends three contour indices per triangle, every triangle counter-clockwise. When a strict
	// pass clips nothing, a relaxed pass admits flat triangles; false when even that is stuck (the
	// triangles found until then stay in r_result) or for fewer than three points.
	static bool triangulate(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result);
};
