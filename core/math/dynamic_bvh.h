#pragma once

#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"

#include <cstdint>
#include <cstring>

// A binary tree of axis-aligned boxes over user objects that are inserted, moved and removed one at
// a time, with box, convex-region and segment queries. Nothing is locked: the owner serialises every
// call.
class DynamicBVH {
public:
	struct Node;

	// The handle of one inserted object: its leaf. It stays the same while the object lives in the
	// tree and must not be used after remove().
	struct ID {
		Node *node = nullptr;

		bool is_valid() const { return node != nullptr; }
		bool operator==(const ID &p_other) const { return node == p_other.node; }
		bool operator!=(const ID &p_other) const { return node != p_other.node; }
	};

	// An inclusive box from min to max.
	struct Volume {
		Vector3 min;
		Vector3 max;

		Vector3 get_center() const { return (min + max) * 0.5f; }
		Vector3 get_length() const { return max - min; }
		// e.x·e.y·e.z + e.x + e.y + e.z of the edges e: grows with both volume and extent.
		real_t get_size() const {
			const Vector3 e = get_length();
			return e.x * e.y * e.z + e.x + e.y + e.z;
		}
		bool contains(const Volume &p_other) const {
			return min.x <= p_other.min.x && min.y <= p_other.min.y && min.z <= p_other.min.z &&
					p_other.max.x <= max.x && p_other.max.y <= max.y && p_other.max.z <= max.z;
		}
		// Touching boxes overlap.
		bool overlaps(const Volume &p_other) const {
			return min.x <= p_other.max.x && max.x >= p_other.min.x && min.y <= p_other.max.y &&
					max.y >= p_other.min.y && min.z <= p_other.max.z && max.z >= p_other.min.z;
		}
		Volume merge(const Volume &p_other) const { return Volume{ min.min(p_other.min), max.max(p_other.max) }; }
		// 0 when this volume's centre is strictly nearer (Manhattan) to A's than to B's, else 1.
		int32_t select_by_proximity(const Volume &p_a, const Volume &p_b) const {
			const Vector3 d = min + max;
			const Vector3 da = d - (p_a.min + p_a.max);
			const Vector3 db = d - (p_b.min + p_b.max);
			const real_t la = Math::abs(da.x) + Math::abs(da.y) + Math::abs(da.z);
			const real_t lb = Math::abs(db.x) + Math::abs(db.y) + Math::abs(db.z);
			return la < lb ? 0 : 1;
		}
		bool is_not_equal_to(const Volume &p_other) const { return min != p_other.min || max != p_other.max; }
		// May touch the convex region of the planes, given its corner points and their bounds.
		bool intersects_convex(const Plane *p_planes, int32_t p_plane_count, const Vector3 *p_points,
				int32_t p_point_count, const Volume &p_points_bounds) const;
		// Slab test of the segment from p_from running p_length along p_dir; p_inv_dir holds the
		// reciprocals of p_dir, with 1e20 for zero components.
		bool intersects_segment(const Vector3 &p_from, const Vector3 &p_inv_dir, real_t p_length) const;
	};

	struct Node {
		Volume volume;
		Node *parent = nullptr;
		// A leaf keeps its user data in the first slot and no second child.
		union {
			Node *children[2];
			void *data;
		};

		Node() {
			children[0] = nullptr;
			children[1] = nullptr;
		}
		bool is_leaf() const { return children[1] == nullptr; }
		bool is_internal() const { return children[1] != nullptr; }
		// 1 when this node is its parent's second child, else 0.
		int32_t get_index_in_parent() const;
	};

private:
	// Queries keep this many node references on the caller's stack before moving to the heap.
	static constexpr int32_t QUERY_STACK_SIZE = 128;

	PagedAllocator<Node> node_allocator;
	Node *bvh_root = nullptr;
	int32_t leaf_count = 0;
	uint32_t path_bits = 0; // Picks the walk of each refine_incremental pass.
	uint32_t index = 0;

	Node *_create_node(Node *p_parent, void *p_data);
	Node *_create_node_with_volume(Node *p_parent, const Volume &p_volume, void *p_data);
	void _delete_node(Node *p_node);
	void _delete_subtree(Node *p_node);
	void _insert_leaf(Node *p_root, Node *p_leaf);
	void _remove_leaf(Node *p_leaf);
	void _extract_leaves(Node *p_node, LocalVector<Node *> &r_leaves);
	void _bottom_up(Node **p_leaves, int32_t p_count);
	Node *_top_down(Node **p_leaves, int32_t p_count, int32_t p_bu_threshold);
	Node *_node_sort(Node *n, Node *&r_root);
	void _reinsert(Node *p_leaf);

	// The query stack moves from the caller's frame to the heap, doubling, when it nears its end.
	static void _grow_query_stack(const Node **&r_stack, LocalVector<const Node *> &r_heap_stack, int32_t &r_threshold) {
		if (r_heap_stack.is_empty()) {
			r_heap_stack.resize(QUERY_STACK_SIZE * 2);
			memcpy(r_heap_stack.ptr(), r_stack, QUERY_STACK_SIZE * sizeof(const Node *));
		} else {
			r_heap_stack.resize(r_heap_stack.size() * 2);
		}
		r_stack = r_heap_stack.ptr();
		r_threshold = int32_t(r_heap_stack.size()) - 2;
	}

	// Depth-first walk calling p_result(data) for every leaf passing p_test(volume); a true answer ends it.
	template <class Test, class QueryResult>
	void _query(const Test &p_test, QueryResult &p_result) const {
		if (bvh_root == nullptr) {
			return;
		}
		const Node *local_stack[QUERY_STACK_SIZE];
		const Node **stack = local_stack;
		LocalVector<const Node *> heap_stack;
		int32_t threshold = QUERY_STACK_SIZE - 2;
		stack[0] = bvh_root;
		int32_t depth = 1;
		do {
			depth--;
			const Node *n = stack[depth];
			if (!p_test(n->volume)) {
				continue;
			}
			if (n->is_internal()) {
				if (depth > threshold) {
					_grow_query_stack(stack, heap_stack, threshold);
				}
				stack[depth++] = n->children[0];
				stack[depth++] = n->children[1];
			} else if (p_result(n->data)) {
				return;
			}
		} while (depth > 0);
	}

public:
	// p_box becomes the volume from its position to position + size.
	ID insert(const AABB &p_box, void *p_userdata);
	// False, doing nothing, when the box is approximately the stored one.
	bool update(const ID &p_id, const AABB &p_box);
	void remove(const ID &p_id);
	void clear();
	bool is_empty() const { return bvh_root == nullptr; }

	// Rebuilds the whole tree by greedy pairing (cubic in the leaf count).
	void rebuild_bottom_up();
	// Rebuilds by splits through the centre of the bounds down to groups of at most p_bu_threshold
	// leaves (at least 2), which are then paired bottom-up.
	void rebuild_top_down(int32_t p_bu_threshold = 128);
	// Reinserts one leaf per pass along a walk that changes from pass to pass; a negative count does
	// one pass per leaf.
	void refine_incremental(int32_t p_passes);

	void get_leaves(LocalVector<ID> &r_leaves) const;
	int32_t get_leaf_count() const { return leaf_count; }
	// The root counts 1; 0 when empty.
	int32_t get_max_depth() const;

	// Set only while the tree is empty.
	void set_index(uint32_t p_index);
	uint32_t get_index() const { return index; }

	// The result callback takes a leaf's data and returns true to stop the query.
	template <class QueryResult>
	void query_aabb(const AABB &p_box, QueryResult &r_result) const {
		const Volume box{ p_box.position, p_box.position + p_box.size };
		_query([&](const Volume &p_volume) { return p_volume.overlaps(box); }, r_result);
	}

	template <class QueryResult>
	void query_convex(const Plane *p_planes, int32_t p_plane_count, const Vector3 *p_points, int32_t p_point_count,
			QueryResult &r_result) const {
		if (p_point_count <= 0) {
			return; // No region: every node lies beyond its (empty) point set.
		}
		Volume bounds{ p_points[0], p_points[0] };
		for (int32_t i = 1; i < p_point_count; i++) {
			bounds.min = bounds.min.min(p_points[i]);
			bounds.max = bounds.max.max(p_points[i]);
		}
		_query([&](const Volume &p_volume) {
			return p_volume.intersects_convex(p_planes, p_plane_count, p_points, p_point_count, bounds);
		},
				r_result);
	}

	template <class QueryResult>
	void query_segment(const Vector3 &p_from, const Vector3 &p_to, QueryResult &r_result) const {
		const Vector3 direction = (p_to - p_from).normalized();
		Vector3 inv_dir;
		for (int32_t i = 0; i < 3; i++) {
			inv_dir[i] = direction[i] == 0 ? real_t(1e20) : 1 / direction[i];
		}
		const real_t length = direction.dot(p_to - p_from);
		_query([&](const Volume &p_volume) { return p_volume.intersects_segment(p_from, inv_dir, length); },
				r_result);
	}

	DynamicBVH() = default;
	DynamicBVH(const DynamicBVH &) = delete;
	DynamicBVH &operator=(const DynamicBVH &) = delete;
	~DynamicBVH();
};
