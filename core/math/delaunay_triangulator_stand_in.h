#pragma once

#include "core/math/vector2.h"
#include "core/templates/vector.h"

#include <cstdint>

// STAND-IN until the Delaunay triangulator lands with the script-facing geometry: the triangle record
// it returns and a fan over the points in input order, so that the index-list flattening can be
// exercised. Delete this file when the real triangulator exists.

// One triangle of a triangulation: three indices into the input points.
struct DelaunayTriangle {
	int32_t points[3] = { 0, 0, 0 };
	Vector2 circumcenter;
	real_t circumradius_squared = 0;

	DelaunayTriangle() {}
	DelaunayTriangle(int32_t p_a, int32_t p_b, int32_t p_c) :
			points{ p_a, p_b, p_c } {}
};

class DelaunayTriangulator {
public:
	// Fewer than three points give no triangles.
	static Vector<DelaunayTriangle> triangulate(const Vector<Vector2> &p_points) {
		Vector<DelaunayTriangle> triangles;
		for (int64_t i = 1; i + 1 < p_points.size(); i++) {
			triangles.push_back(DelaunayTriangle(0, int32_t(i), int32_t(i + 1)));
		}
		return triangles;
	}
};
