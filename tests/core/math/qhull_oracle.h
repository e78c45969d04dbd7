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

// The Delaunay simplices (triangles for p_dimension 2, tetrahedra for 3) as qhull computes them, each
// as its input indices in ascending order; the list is sorted. p_coordinates holds p_dimension
// coordinates per point. Empty when qhull fails (too few or degenerate points).
std::vector<std::vector<int>> qhull_delaunay(const std::vector<double> &p_coordinates, int p_dimension);
