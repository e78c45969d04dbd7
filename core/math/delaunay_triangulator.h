#pragma once

#include "core/math/vector2.h"
#include "core/templates/vector.h"

#include <cstdint>

// The Delaunay triangulation of a 2D point set by Bowyer-Watson insertion, for the script-facing
// geometry and the 2D blend space. It has no spatial index: every insertion scans every current
// triangle, so the cost grows with the square of the point count.

// One triangle of a triangulation: three indices into the input points, in the order given, with the
// circle through the three points.
struct DelaunayTriangle {
	int32_t points[3] = { 0, 0, 0 };
	Vector2 circumcenter;
	real_t circumradius_squared = 0;

	DelaunayTriangle() {}
	// Collinear points give a non-finite circle, which no point is ever inside.
	DelaunayTriangle(const Vector2 *p_vertices, int32_t p_a, int32_t p_b, int32_t p_c);
};

// An edge of a triangle being replaced: its two point indices, smaller first. `bad` marks an edge
// that two removed triangles share, which is inside the hole and gets no new triangle.
struct DelaunayEdge {
	int32_t points[2] = { 0, 0 };
	bool bad = false;

	DelaunayEdge() {}
	DelaunayEdge(int32_t p_a, int32_t p_b);
};

class DelaunayTriangulator {
public:
	// The triangles, with indices into p_points; fewer than three points give none. Triangles of
	// collinear points are left out.
	static Vector<DelaunayTriangle> triangulate(const Vector<Vector2> &p_points);
};
