#include "core/math/triangle_mesh.h"

#include "core/math/face3.h"
#include "core/math/plane.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/reporting/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/templates/sort_array.h"

namespace {

// Welding keys: exact component equality, NaN matching NaN.
struct WeldHasher {
	static uint32_t hash(const Vector3 &p_point) {
		uint32_t h = hash_murmur3_one_float(p_point.x);
		h = hash_murmur3_one_float(p_point.y, h);
		h = hash_murmur3_one_float(p_point.z, h);
		return hash_fmix32(h);
	}
};

struct WeldComparator {
	static bool compare(const Vector3 &p_a, const Vector3 &p_b) { return p_a.is_same(p_b); }
};

// Orders node places by their centre on one axis; NaN sorts after every number so that the order
// stays a strict weak one.
struct CenterComparator {
	const TriangleMesh::BVHNode *nodes = nullptr;
	int32_t axis = 0;

	bool operator()(int32_t p_a, int32_t p_b) const {
		const real_t a = nodes[p_a].center[axis];
		const real_t b = nodes[p_b].center[axis];
		if (Math::is_nan(a)) {
			return false;
		}
		return Math::is_nan(b) || a < b;
	}
};

// A traversal entry: the node index in the low bits, the visit state above.
enum VisitState : uint32_t {
	VISIT_TEST = 0,
	VISIT_LEFT = 1,
	VISIT_RIGHT = 2,
	VISIT_DONE = 3,
};

constexpr uint32_t NODE_INDEX_MASK = (1u << TriangleMesh::NODE_INDEX_BITS) - 1;
// Deeper than any accepted mesh: the median split gives depth 1 + ceil(log2 F).
constexpr int32_t TRAVERSAL_STACK_SIZE = 32;

uint32_t make_entry(int32_t p_node, VisitState p_state) {
	return (uint32_t(p_state) << TriangleMesh::NODE_INDEX_BITS) | (uint32_t(p_node) & NODE_INDEX_MASK);
}

// Walks the hierarchy depth first, left before right. p_test(node) returns what to do with a node
// whose state is VISIT_TEST: VISIT_LEFT to descend, VISIT_DONE to skip; returning false from it ends
// the walk at once.
template <class Test>
bool walk_hierarchy(const TriangleMesh::BVHNode *p_nodes, int32_t p_root, Test p_test) {
	uint32_t stack[TRAVERSAL_STACK_SIZE];
	int32_t level = 0;
	stack[0] = make_entry(p_root, VISIT_TEST);
	while (true) {
		const int32_t node = int32_t(stack[level] & NODE_INDEX_MASK);
		const TriangleMesh::BVHNode &b = p_nodes[node];
		switch (VisitState(stack[level] >> TriangleMesh::NODE_INDEX_BITS)) {
			case VISIT_TEST: {
				VisitState next = VISIT_DONE;
				if (!p_test(b, next)) {
					return false;
				}
				stack[level] = make_entry(node, next);
			} break;
			case VISIT_LEFT: {
				stack[level] = make_entry(node, VISIT_RIGHT);
				stack[++level] = make_entry(b.left, VISIT_TEST);
			} break;
			case VISIT_RIGHT: {
				stack[level] = make_entry(node, VISIT_DONE);
				stack[++level] = make_entry(b.right, VISIT_TEST);
			} break;
			case VISIT_DONE: {
				if (level == 0) {
					return true;
				}
				level--;
			} break;
		}
	}
}

Face3 face_of(const TriangleMesh::Triangle &p_triangle, const Vector3 *p_vertices) {
	return Face3(p_vertices[p_triangle.indices[0]], p_vertices[p_triangle.indices[1]],
			p_vertices[p_triangle.indices[2]]);
}

} // namespace

int32_t TriangleMesh::_create_bvh(BVHNode *p_nodes, int32_t *p_places, int32_t p_from, int32_t p_count,
		int32_t p_depth, int32_t &r_next_node) {
	if (p_depth > max_depth) {
		max_depth = p_depth;
	}
	if (p_count == 0) {
		return -1;
	}
	if (p_count == 1) {
		return p_places[p_from];
	}

	AABB bounds = p_nodes[p_places[p_from]].aabb;
	for (int32_t i = 1; i < p_count; i++) {
		bounds.merge_with(p_nodes[p_places[p_from + i]].aabb);
	}

	SortArray<int32_t, CenterComparator> selector;
	selector.compare.nodes = p_nodes;
	selector.compare.axis = bounds.get_longest_axis_index();
	selector.nth_element(p_from, p_from + p_count, p_from + p_count / 2, p_places);

	const int32_t left = _create_bvh(p_nodes, p_places, p_from, p_count / 2, p_depth + 1, r_next_node);
	const int32_t right =
			_create_bvh(p_nodes, p_places, p_from + p_count / 2, p_count - p_count / 2, p_depth + 1, r_next_node);

	const int32_t index = r_next_node++;
	BVHNode &node = p_nodes[index];
	node.aabb = bounds;
	node.center = bounds.get_center();
	node.left = left;
	node.right = right;
	node.face_index = -1;
	return index;
}

void TriangleMesh::create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices) {
	valid = false;

	FAIL_COND(p_surface_indices.size() && p_surface_indices.size() != p_faces.size());
	const int64_t fc = p_faces.size();
	FAIL_COND(!fc || ((fc % 3) != 0));
	const int64_t triangle_count = fc / 3;
	FAIL_COND_MSG(triangle_count > MAX_TRIANGLE_COUNT, "Too many triangles for the hierarchy's node indices.");

	const int32_t face_count = int32_t(triangle_count);
	triangles.resize(face_count);
	bvh.resize(3 * int64_t(face_count)); // A working bound, cut to 2F − 1 below.

	const Vector3 *corners = p_faces.ptr();
	const int32_t *surface_indices = p_surface_indices.ptr();
	Triangle *triangle_w = triangles.ptrw();
	BVHNode *nodes = bvh.ptrw();
	HashMap<Vector3, int32_t, WeldHasher, WeldComparator> welded;

	for (int32_t i = 0; i < face_count; i++) {
		Triangle &triangle = triangle_w[i];
		BVHNode &leaf = nodes[i];
		for (int32_t j = 0; j < 3; j++) {
			const Vector3 point = corners[3 * int64_t(i) + j].snappedf(0.0001f);
			int32_t *found = welded.getptr(point);
			int32_t index = 0;
			if (found) {
				index = *found;
			} else {
				index = int32_t(welded.size());
				welded.insert(point, index);
			}
			triangle.indices[j] = index;
			if (j == 0) {
				leaf.aabb = AABB(point, Vector3());
			} else {
				leaf.aabb.expand_to(point);
			}
		}
		const int64_t first = 3 * int64_t(i);
		triangle.normal = Face3(corners[first], corners[first + 1], corners[first + 2]).get_plane().normal;
		triangle.surface_index = p_surface_indices.size() ? surface_indices[first] : 0;
		leaf.left = -1;
		leaf.right = -1;
		leaf.face_index = i;
		leaf.center = leaf.aabb.get_center();
	}

	vertices.resize(welded.size());
	Vector3 *vertex_w = vertices.ptrw();
	for (const KeyValue<Vector3, int32_t> &entry : welded) {
		vertex_w[entry.value] = entry.key;
	}

	Vector<int32_t> places;
	places.resize(face_count);
	int32_t *place_w = places.ptrw();
	for (int32_t i = 0; i < face_count; i++) {
		place_w[i] = i;
	}
	max_depth = 0;
	int32_t next_node = face_count;
	_create_bvh(nodes, place_w, 0, face_count, 1, next_node);
	bvh.resize(next_node);
	valid = true;
}

bool TriangleMesh::intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point,
		Vector3 &r_normal, int32_t *r_surface_index, int32_t *r_face_index) const {
	if (!valid) {
		return false;
	}
	const Vector3 direction = (p_end - p_begin).normalized();
	real_t best_key = 1e10f;
	bool hit = false;
	const Triangle *tris = triangles.ptr();
	const Vector3 *verts = vertices.ptr();

	walk_hierarchy(bvh.ptr(), int32_t(bvh.size() - 1), [&](const BVHNode &p_node, VisitState &r_next) {
		if (!p_node.aabb.intersects_segment(p_begin, p_end)) {
			r_next = VISIT_DONE;
			return true;
		}
		if (p_node.face_index < 0) {
			r_next = VISIT_LEFT;
			return true;
		}
		const Triangle &triangle = tris[p_node.face_index];
		const Face3 face = face_of(triangle, verts);
		Vector3 point;
		if (face.intersects_segment(p_begin, p_end, &point)) {
			const real_t key = direction.dot(point);
			if (key < best_key) {
				best_key = key;
				r_point = point;
				r_normal = face.get_plane().normal;
				if (r_surface_index) {
					*r_surface_index = triangle.surface_index;
				}
				if (r_face_index) {
					*r_face_index = p_node.face_index;
				}
				hit = true;
			}
		}
		r_next = VISIT_DONE;
		return true;
	});

	if (hit && direction.dot(r_normal) > 0) {
		r_normal = -r_normal;
	}
	return hit;
}

bool TriangleMesh::intersect_ray(const Vector3 &p_begin, const Vector3 &p_dir, Vector3 &r_point, Vector3 &r_normal,
		int32_t *r_surface_index, int32_t *r_face_index) const {
	if (!valid) {
		return false;
	}
	real_t best_key = 1e20f;
	bool hit = false;
	const Triangle *tris = triangles.ptr();
	const Vector3 *verts = vertices.ptr();

	walk_hierarchy(bvh.ptr(), int32_t(bvh.size() - 1), [&](const BVHNode &p_node, VisitState &r_next) {
		bool inside = false;
		if (!p_node.aabb.find_ray_hit(p_begin, p_dir, inside)) {
			r_next = VISIT_DONE;
			return true;
		}
		if (p_node.face_index < 0) {
			r_next = VISIT_LEFT;
			return true;
		}
		const Triangle &triangle = tris[p_node.face_index];
		const Face3 face = face_of(triangle, verts);
		Vector3 point;
		if (face.intersects_ray(p_begin, p_dir, &point)) {
			const real_t key = p_dir.dot(point);
			if (key < best_key) {
				best_key = key;
				r_point = point;
				r_normal = face.get_plane().normal;
				if (r_surface_index) {
					*r_surface_index = triangle.surface_index;
				}
				if (r_face_index) {
					*r_face_index = p_node.face_index;
				}
				hit = true;
			}
		}
		r_next = VISIT_DONE;
		return true;
	});

	if (hit && p_dir.dot(r_normal) > 0) {
		r_normal = -r_normal;
	}
	return hit;
}

bool TriangleMesh::inside_convex_shape(const Plane *p_planes, int32_t p_plane_count, const Vector3 *p_points,
		int32_t p_point_count, const Vector3 &p_scale) const {
	if (!valid) {
		return false;
	}
	const Triangle *tris = triangles.ptr();
	const Vector3 *verts = vertices.ptr();

	return walk_hierarchy(bvh.ptr(), int32_t(bvh.size() - 1), [&](const BVHNode &p_node, VisitState &r_next) {
		// The node's box under the scale: a diagonal transform keeps it axis-aligned.
		const Vector3 a = p_node.aabb.position * p_scale;
		const Vector3 b = (p_node.aabb.position + p_node.aabb.size) * p_scale;
		const Vector3 box_min = Vector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
		const Vector3 box_max = Vector3(a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y, a.z < b.z ? b.z : a.z);
		const Vector3 half = (box_max - box_min) * 0.5f;
		const Vector3 center = box_min + half;

		for (int32_t i = 0; i < p_plane_count; i++) {
			const Plane &plane = p_planes[i];
			const Vector3 nearest(center.x + (plane.normal.x > 0 ? -half.x : half.x),
					center.y + (plane.normal.y > 0 ? -half.y : half.y), center.z + (plane.normal.z > 0 ? -half.z : half.z));
			if (plane.is_point_over(nearest)) {
				return false;
			}
		}
		for (int32_t axis = 0; axis < 3; axis++) {
			int32_t above = 0;
			int32_t below = 0;
			for (int32_t i = 0; i < p_point_count; i++) {
				above += p_points[i][axis] > center[axis] + half[axis] ? 1 : 0;
				below += p_points[i][axis] < center[axis] - half[axis] ? 1 : 0;
			}
			if (above == p_point_count || below == p_point_count) {
				return false;
			}
		}

		bool box_inside = true;
		for (int32_t i = 0; i < p_plane_count && box_inside; i++) {
			const Plane &plane = p_planes[i];
			const Vector3 furthest(center.x + (plane.normal.x < 0 ? -half.x : half.x),
					center.y + (plane.normal.y < 0 ? -half.y : half.y), center.z + (plane.normal.z < 0 ? -half.z : half.z));
			box_inside = !plane.is_point_over(furthest);
		}
		if (box_inside) {
			r_next = VISIT_DONE;
			return true;
		}
		if (p_node.face_index < 0) {
			r_next = VISIT_LEFT;
			return true;
		}
		const Triangle &triangle = tris[p_node.face_index];
		for (int32_t j = 0; j < 3; j++) {
			const Vector3 point = verts[triangle.indices[j]] * p_scale;
			for (int32_t i = 0; i < p_plane_count; i++) {
				if (p_planes[i].is_point_over(point)) {
					return false;
				}
			}
		}
		r_next = VISIT_DONE;
		return true;
	});
}

void TriangleMesh::get_indices(Vector<int32_t> &r_triangles_indices) const {
	if (!valid) {
		return;
	}
	const int64_t count = triangles.size();
	r_triangles_indices.resize(3 * count);
	int32_t *w = r_triangles_indices.ptrw();
	const Triangle *tris = triangles.ptr();
	for (int64_t i = 0; i < count; i++) {
		for (int32_t j = 0; j < 3; j++) {
			w[3 * i + j] = tris[i].indices[j];
		}
	}
}

Vector<Face3> TriangleMesh::get_faces() const {
	Vector<Face3> faces;
	if (!valid) {
		return faces;
	}
	const int64_t count = triangles.size();
	faces.resize(count);
	Face3 *w = faces.ptrw();
	const Triangle *tris = triangles.ptr();
	const Vector3 *verts = vertices.ptr();
	for (int64_t i = 0; i < count; i++) {
		w[i] = face_of(tris[i], verts);
	}
	return faces;
}

bool TriangleMesh::create_from_faces(const Vector<Vector3> &p_faces) {
	create(p_faces);
	return valid;
}

Vector<Vector3> TriangleMesh::get_faces_bind() const {
	Vector<Vector3> faces;
	if (!valid) {
		return faces;
	}
	const int64_t count = triangles.size();
	faces.resize(3 * count);
	Vector3 *w = faces.ptrw();
	const Triangle *tris = triangles.ptr();
	const Vector3 *verts = vertices.ptr();
	for (int64_t i = 0; i < count; i++) {
		for (int32_t j = 0; j < 3; j++) {
			w[3 * i + j] = verts[tris[i].indices[j]];
		}
	}
	return faces;
}

namespace {

Dictionary hit_dictionary(bool p_hit, const Vector3 &p_point, const Vector3 &p_normal, int32_t p_face_index) {
	Dictionary result;
	if (p_hit) {
		result["position"] = p_point;
		result["normal"] = p_normal;
		result["face_index"] = p_face_index;
	}
	return result;
}

} // namespace

Dictionary TriangleMesh::intersect_segment_bind(const Vector3 &p_begin, const Vector3 &p_end) const {
	Vector3 point;
	Vector3 normal;
	int32_t face_index = -1;
	const bool hit = intersect_segment(p_begin, p_end, point, normal, nullptr, &face_index);
	return hit_dictionary(hit, point, normal, face_index);
}

Dictionary TriangleMesh::intersect_ray_bind(const Vector3 &p_begin, const Vector3 &p_dir) const {
	Vector3 point;
	Vector3 normal;
	int32_t face_index = -1;
	const bool hit = intersect_ray(p_begin, p_dir, point, normal, nullptr, &face_index);
	return hit_dictionary(hit, point, normal, face_index);
}

void TriangleMesh::_bind_methods() {
	ClassDB::bind_method("create_from_faces", &TriangleMesh::create_from_faces);
	ClassDB::bind_method("get_faces", &TriangleMesh::get_faces_bind);
	ClassDB::bind_method("intersect_segment", &TriangleMesh::intersect_segment_bind);
	ClassDB::bind_method("intersect_ray", &TriangleMesh::intersect_ray_bind);
}
