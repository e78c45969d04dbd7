#pragma once

#include "core/math/aabb.h"
#include "core/math/face3.h"
#include "core/math/vector3.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"

#include <cstdint>

class Dictionary;
struct Plane;

// A static triangle soup with welded vertices and a bounding-volume hierarchy over its triangles, built
// once, for picking and collision queries. A built mesh may be queried from several threads at once;
// create() must not run while another thread queries it.
class TriangleMesh : public RefCounted {
	OVCLASS(TriangleMesh, RefCounted);

public:
	struct Triangle {
		Vector3 normal; // Unit normal of the input corners, clockwise winding.
		int32_t indices[3] = { 0, 0, 0 }; // Into vertices, in input corner order.
		int32_t surface_index = 0;
	};

	struct BVHNode {
		AABB aabb;
		Vector3 center;
		int32_t left = -1; // -1 in leaves.
		int32_t right = -1;
		int32_t face_index = -1; // The triangle of a leaf, -1 in inner nodes.
	};

	// Node indices share a 32-bit traversal entry with a 3-bit visit state.
	static constexpr int32_t NODE_INDEX_BITS = 29;
	// The most triangles a mesh can hold: its 2F − 1 node indices fit NODE_INDEX_BITS.
	static constexpr int32_t MAX_TRIANGLE_COUNT = 1 << (NODE_INDEX_BITS - 1);

private:
	Vector<Triangle> triangles;
	Vector<Vector3> vertices;
	Vector<BVHNode> bvh; // Leaves first, in triangle order; the root last.
	int32_t max_depth = 0; // The root counts 1.
	bool valid = false;

	int32_t _create_bvh(BVHNode *p_nodes, int32_t *p_places, int32_t p_from, int32_t p_count, int32_t p_depth,
			int32_t &r_next_node);

protected:
	static void _bind_methods();

public:
	// Welds the corners (three per triangle) snapped to 0.0001 and builds the hierarchy. p_surface_indices
	// is empty or as long as p_faces; triangle i then takes entry 3·i.
	void create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices = Vector<int32_t>());

	// The nearest hit along the segment, its normal facing p_begin.
	bool intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point, Vector3 &r_normal,
			int32_t *r_surface_index = nullptr, int32_t *r_face_index = nullptr) const;
	// The nearest hit along the ray, its normal facing against p_dir.
	bool intersect_ray(const Vector3 &p_begin, const Vector3 &p_dir, Vector3 &r_point, Vector3 &r_normal,
			int32_t *r_surface_index = nullptr, int32_t *r_face_index = nullptr) const;
	// Whether every triangle, scaled, lies inside the convex region given by its planes and corner points.
	bool inside_convex_shape(const Plane *p_planes, int32_t p_plane_count, const Vector3 *p_points,
			int32_t p_point_count, const Vector3 &p_scale) const;

	// Three vertex indices per triangle; left untouched when the mesh is invalid.
	void get_indices(Vector<int32_t> &r_triangles_indices) const;
	Vector<Face3> get_faces() const;
	const Vector<Triangle> &get_triangles() const { return triangles; }
	const Vector<Vector3> &get_vertices() const { return vertices; }
	const Vector<BVHNode> &get_bvh() const { return bvh; }
	int32_t get_max_depth() const { return max_depth; }
	bool is_valid() const { return valid; }

	// The script forms.
	bool create_from_faces(const Vector<Vector3> &p_faces);
	// Three corners per triangle from the welded vertices.
	Vector<Vector3> get_faces_bind() const;
	// Empty when nothing is hit, else "position", "normal" and "face_index".
	Dictionary intersect_segment_bind(const Vector3 &p_begin, const Vector3 &p_end) const;
	Dictionary intersect_ray_bind(const Vector3 &p_begin, const Vector3 &p_dir) const;
};
