#include "core/math/delaunay_triangulator.h"

#include "core/math/rect2.h"
#include "core/templates/local_vector.h"

DelaunayTriangle::DelaunayTriangle(const Vector2 *p_vertices, int32_t p_a, int32_t p_b, int32_t p_c) :
		points{ p_a, p_b, p_c } {
	const Vector2 u = p_vertices[p_b] - p_vertices[p_a];
	const Vector2 v = p_vertices[p_c] - p_vertices[p_a];
	const Vector2 w = v * u.length_squared() - u * v.length_squared();
	const Vector2 offset = Vector2(w.y, -w.x) / (2 * u.cross(v));
	circumradius_squared = offset.length_squared();
	circumcenter = offset + p_vertices[p_a];
}

DelaunayEdge::DelaunayEdge(int32_t p_a, int32_t p_b) :
		points{ p_a < p_b ? p_a : p_b, p_a < p_b ? p_b : p_a } {}

namespace {

// Marks every edge that another edge of the list repeats; only the hole's outline stays unmarked.
void delaunay_2d_mark_shared_edges(LocalVector<DelaunayEdge> &r_edges) {
	const uint32_t count = r_edges.size();
	for (uint32_t j = 0; j < count; j++) {
		if (r_edges[j].bad) {
			continue;
		}
		for (uint32_t k = j + 1; k < count; k++) {
			if (r_edges[k].points[0] == r_edges[j].points[0] && r_edges[k].points[1] == r_edges[j].points[1]) {
				r_edges[j].bad = true;
				r_edges[k].bad = true;
				break;
			}
		}
	}
}

} // namespace

Vector<DelaunayTriangle> DelaunayTriangulator::triangulate(const Vector<Vector2> &p_points) {
	const int64_t point_count = p_points.size();
	// The three root vertices follow the input, and indices are 32-bit.
	if (point_count <= 2 || point_count > INT32_MAX - 3) {
		return Vector<DelaunayTriangle>();
	}
	const int32_t n = int32_t(point_count);

	LocalVector<Vector2> vertices;
	vertices.resize(uint32_t(n) + 3);
	Rect2 bounds(p_points[0], Vector2());
	for (int32_t i = 0; i < n; i++) {
		vertices[i] = p_points[i];
		bounds.expand_to(p_points[i]);
	}
	const real_t dmax = bounds.size.x > bounds.size.y ? bounds.size.x : bounds.size.y;
	const Vector2 center = bounds.position + bounds.size / 2;

	// A root triangle far larger than the points, so that every point starts inside it.
	vertices[n] = Vector2(center.x - 16 * dmax, center.y - dmax);
	vertices[n + 1] = Vector2(center.x, center.y + 16 * dmax);
	vertices[n + 2] = Vector2(center.x + 16 * dmax, center.y - dmax);

	LocalVector<DelaunayTriangle> triangles;
	triangles.push_back(DelaunayTriangle(vertices.ptr(), n, n + 1, n + 2));
	LocalVector<DelaunayEdge> edges;
	LocalVector<uint8_t> removed;

	for (int32_t i = 0; i < n; i++) {
		const Vector2 point = vertices[i];
		edges.clear();
		removed.resize(triangles.size());
		bool any_removed = false;
		for (int64_t j = int64_t(triangles.size()) - 1; j >= 0; j--) {
			const DelaunayTriangle &triangle = triangles[j];
			removed[j] = (point - triangle.circumcenter).length_squared() < triangle.circumradius_squared;
			if (removed[j]) {
				edges.push_back(DelaunayEdge(triangle.points[0], triangle.points[1]));
				edges.push_back(DelaunayEdge(triangle.points[1], triangle.points[2]));
				edges.push_back(DelaunayEdge(triangle.points[2], triangle.points[0]));
				any_removed = true;
			}
		}
		if (any_removed) {
			// Removing the marked triangles in one pass keeps the others in their order.
			uint32_t kept = 0;
			for (uint32_t j = 0; j < triangles.size(); j++) {
				if (!removed[j]) {
					triangles[kept++] = triangles[j];
				}
			}
			triangles.resize(kept);
		}

		delaunay_2d_mark_shared_edges(edges);
		for (const DelaunayEdge &edge : edges) {
			if (!edge.bad) {
				triangles.push_back(DelaunayTriangle(vertices.ptr(), edge.points[0], edge.points[1], i));
			}
		}
	}

	// Triangles that touch a root vertex are not part of the points' triangulation.
	uint32_t kept = 0;
	for (uint32_t j = 0; j < triangles.size(); j++) {
		const DelaunayTriangle &triangle = triangles[j];
		if (triangle.points[0] < n && triangle.points[1] < n && triangle.points[2] < n) {
			triangles[kept++] = triangle;
		}
	}
	Vector<DelaunayTriangle> result;
	result.resize(kept);
	DelaunayTriangle *w = result.ptrw();
	for (uint32_t j = 0; j < kept; j++) {
		w[j] = triangles[j];
	}
	return result;
}
