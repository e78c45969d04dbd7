#pragma once

#include <vector>

// The convex hull as qhull computes it (in double precision), for comparison with our own hull.
struct QhullResult {
	bool ok = false;
	std::vector<int> vertex_indices; // Input indices of the hull's vertices, ascending.
	int facet_count = 0; // Triangulated facets.
};

// p_xyz holds three coordinates per point.
QhullResult qhull_vertices(const std::vector<double> &p_xyz);
