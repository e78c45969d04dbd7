#pragma once

#include "core/math/geometry_3d.h"
#include "core/math/vector3.h"
#include "core/reporting/error_list.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

// Exact convex hulls of point clouds, as flat half-edge arrays or as a polyhedron record. Holds no
// state between calls of convex_hull.
class ConvexHullBuilder {
public:
	// A half-edge; entries 2k and 2k + 1 are each other's reverse.
	struct HullEdge {
		int32_t next_offset = 0; // To the next half-edge leaving the same vertex; 0 when it is alone.
		int32_t reverse_offset = 0; // +1 for the first entry of a pair, -1 for the second.
		int32_t target_vertex = 0;

		const HullEdge *next_around_vertex() const { return this + next_offset; }
		const HullEdge *next_around_face() const { return (this + reverse_offset)->next_around_vertex(); }
		int32_t source_vertex() const { return (this + reverse_offset)->target_vertex; }
	};

	LocalVector<Vector3> vertices; // World positions of the hull vertices, on the builder's grid.
	LocalVector<HullEdge> edges;
	LocalVector<int32_t> faces; // One half-edge per face, whose face is the cycle of next_around_face.

	// Builds the hull of p_count points; with p_shrink > 0 the faces move inward by that distance
	// (at most p_shrink_clamp times the inner radius when that is positive). Returns the distance
	// applied, or a negative value with empty arrays when shrinking left nothing. Non-finite points
	// or a box too large for float are refused with empty arrays.
	real_t build(const Vector3 *p_points, int32_t p_count, real_t p_shrink, real_t p_shrink_clamp);

	// The polyhedron of the hull: FAILED for an empty or non-finite point list.
	static Error convex_hull(const Vector<Vector3> &p_points, Geometry3D::PolyhedronData &r_mesh);
};
