#pragma once

#include "core/math/vector3.h"
#include "core/templates/vector.h"

#include <cstdint>

// The Delaunay tetrahedralization of a 3D point set, for the script-facing geometry and the lightmap
// baker. Bowyer-Watson insertion with three additions: the points are first snapped onto a 2^16 grid
// inside their bounding box (so that coincident and nearly coincident points merge), circumspheres
// are computed in 64.64 fixed point, and a 16 × 16 × 16 grid over the box limits the tetrahedra each
// new point is tested against to those whose circumsphere's bounds reach its cell.
class DelaunayTetrahedralizer {
public:
	// One tetrahedron: four indices into the input points.
	struct OutputSimplex {
		uint32_t points[4] = { 0, 0, 0, 0 };
	};

	// The tetrahedra, every index below the point count. Points that snap onto the same grid position
	// count once, under the last of their indices. Flat tetrahedra (a corner within 0.001 of the plane
	// of the other three, or three corners on a line, in the input coordinates) are left out, so fewer
	// than four points, or coplanar ones, give none.
	static Vector<OutputSimplex> tetrahedralize(const Vector<Vector3> &p_points);
};
