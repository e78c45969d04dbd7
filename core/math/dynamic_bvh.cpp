#include "core/math/dynamic_bvh.h"

#include "core/reporting/error_macros.h"

#include <cstdint>
#include <utility>

int32_t DynamicBVH::Node::get_index_in_parent() const {
	FAIL_NULL_V(parent, 0);
	return (parent->children[1] == this) ? 1 : 0;
}

bool DynamicBVH::Volume::intersects_convex(const Plane *p_planes, int32_t p_plane_count, const Vector3 *p_points,
		int32_t p_point_count, const Volume &p_points_bounds) const {
	if (!overlaps(p_points_bounds)) {
		return false;
	}
	const Vector3 half_extents = (max - min) * 0.5f;
	const Vector3 center = min + half_extents;
	for (int32_t i = 0; i < p_plane_count; i++) {
		const Plane &plane = p_planes[i];
		// The corner furthest against the normal.
		const Vector3 point(plane.normal.x > 0 ? center.x - half_extents.x : center.x + half_extents.x,
				plane.normal.y > 0 ? center.y - half_extents.y : center.y + half_extents.y,
				plane.normal.z > 0 ? center.z - half_extents.z : center.z + half_extents.z);
		if (plane.is_point_over(point)) {
			return false;
		}
	}
	for (int32_t axis = 0; axis < 3; axis++) {
		int32_t above = 0;
		int32_t below = 0;
		for (int32_t i = 0; i < p_point_count; i++) {
			above += p_points[i][axis] > max[axis] ? 1 : 0;
			below += p_points[i][axis] < min[axis] ? 1 : 0;
		}
		if (above == p_point_count || below == p_point_count) {
			return false;
		}
	}
	return true;
}

bool DynamicBVH::Volume::intersects_segment(const Vector3 &p_from, const Vector3 &p_inv_dir, real_t p_length) const {
	const Vector3 bounds[2] = { min, max };
	const int32_t sign_x = p_inv_dir.x < 0 ? 1 : 0;
	const int32_t sign_y = p_inv_dir.y < 0 ? 1 : 0;
	const int32_t sign_z = p_inv_dir.z < 0 ? 1 : 0;

	real_t entry = (bounds[sign_x].x - p_from.x) * p_inv_dir.x;
	real_t exit = (bounds[1 - sign_x].x - p_from.x) * p_inv_dir.x;
	const real_t entry_y = (bounds[sign_y].y - p_from.y) * p_inv_dir.y;
	const real_t exit_y = (bounds[1 - sign_y].y - p_from.y) * p_inv_dir.y;
	if (entry > exit_y || entry_y > exit) {
		return false;
	}
	if (entry_y > entry) {
		entry = entry_y;
	}
	if (exit_y < exit) {
		exit = exit_y;
	}
	const real_t entry_z = (bounds[sign_z].z - p_from.z) * p_inv_dir.z;
	const real_t exit_z = (bounds[1 - sign_z].z - p_from.z) * p_inv_dir.z;
	if (entry > exit_z || entry_z > exit) {
		return false;
	}
	if (entry_z > entry) {
		entry = entry_z;
	}
	if (exit_z < exit) {
		exit = exit_z;
	}
	return entry < p_length && exit > 0;
}

DynamicBVH::Node *DynamicBVH::_create_node(Node *p_parent, void *p_data) {
	Node *node = node_allocator.alloc();
	node->parent = p_parent;
	node->data = p_data;
	return node;
}

DynamicBVH::Node *DynamicBVH::_create_node_with_volume(Node *p_parent, const Volume &p_volume, void *p_data) {
	Node *node = _create_node(p_parent, p_data);
	node->volume = p_volume;
	return node;
}

void DynamicBVH::_delete_node(Node *p_node) {
	node_allocator.free(p_node);
}

void DynamicBVH::_delete_subtree(Node *p_node) {
	// Iterative so that a degenerate (list-like) tree cannot exhaust the call stack.
	LocalVector<Node *> pending;
	pending.push_back(p_node);
	while (!pending.is_empty()) {
		Node *node = pending[pending.size() - 1];
		pending.resize(pending.size() - 1);
		if (node->is_internal()) {
			pending.push_back(node->children[0]);
			pending.push_back(node->children[1]);
		}
		_delete_node(node);
	}
}

void DynamicBVH::_insert_leaf(Node *p_root, Node *p_leaf) {
	if (bvh_root == nullptr) {
		bvh_root = p_leaf;
		p_leaf->parent = nullptr;
		return;
	}
	while (p_root->is_internal()) {
		p_root = p_root->children[p_leaf->volume.select_by_proximity(p_root->children[0]->volume,
				p_root->children[1]->volume)];
	}
	Node *prev = p_root->parent;
	Node *node = _create_node_with_volume(prev, p_leaf->volume.merge(p_root->volume), nullptr);
	if (prev) {
		prev->children[p_root->get_index_in_parent()] = node;
	} else {
		bvh_root = node;
	}
	node->children[0] = p_root;
	p_root->parent = node;
	node->children[1] = p_leaf;
	p_leaf->parent = node;
	while (prev != nullptr && !prev->volume.contains(node->volume)) {
		prev->volume = prev->children[0]->volume.merge(prev->children[1]->volume);
		node = prev;
		prev = node->parent;
	}
}

void DynamicBVH::_remove_leaf(Node *p_leaf) {
	if (p_leaf == bvh_root) {
		bvh_root = nullptr;
		return;
	}
	Node *parent = p_leaf->parent;
	Node *prev = parent->parent;
	Node *sibling = parent->children[1 - p_leaf->get_index_in_parent()];
	if (prev) {
		prev->children[parent->get_index_in_parent()] = sibling;
		sibling->parent = prev;
		_delete_node(parent);
		while (prev) {
			const Volume old_volume = prev->volume;
			prev->volume = prev->children[0]->volume.merge(prev->children[1]->volume);
			if (!old_volume.is_not_equal_to(prev->volume)) {
				break;
			}
			prev = prev->parent;
		}
	} else {
		bvh_root = sibling;
		sibling->parent = nullptr;
		_delete_node(parent);
	}
}

void DynamicBVH::_extract_leaves(Node *p_node, LocalVector<Node *> &r_leaves) {
	// Depth first, first child before second; inner nodes go back to the pool.
	LocalVector<Node *> pending;
	pending.push_back(p_node);
	while (!pending.is_empty()) {
		Node *node = pending[pending.size() - 1];
		pending.resize(pending.size() - 1);
		if (node->is_internal()) {
			pending.push_back(node->children[1]);
			pending.push_back(node->children[0]);
			_delete_node(node);
		} else {
			r_leaves.push_back(node);
		}
	}
}

void DynamicBVH::_bottom_up(Node **p_leaves, int32_t p_count) {
	while (p_count > 1) {
		real_t min_size = INFINITY;
		int32_t min_i = -1;
		int32_t min_j = -1;
		for (int32_t i = 0; i < p_count; i++) {
			for (int32_t j = i + 1; j < p_count; j++) {
				const real_t size = p_leaves[i]->volume.merge(p_leaves[j]->volume).get_size();
				if (size < min_size) {
					min_size = size;
					min_i = i;
					min_j = j;
				}
			}
		}
		if (min_i < 0) {
			// Only NaN sizes: pair the first two so that the loop still ends.
			min_i = 0;
			min_j = 1;
		}
		Node *n[2] = { p_leaves[min_i], p_leaves[min_j] };
		Node *p = _create_node_with_volume(nullptr, n[0]->volume.merge(n[1]->volume), nullptr);
		p->children[0] = n[0];
		p->children[1] = n[1];
		n[0]->parent = p;
		n[1]->parent = p;
		p_leaves[min_i] = p;
		p_leaves[min_j] = p_leaves[p_count - 1];
		p_count--;
	}
}

DynamicBVH::Node *DynamicBVH::_top_down(Node **p_leaves, int32_t p_count, int32_t p_bu_threshold) {
	static const Vector3 axis[] = { Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) };

	FAIL_COND_V(p_bu_threshold <= 1, nullptr);
	if (p_count == 1) {
		return p_leaves[0];
	}
	if (p_count <= p_bu_threshold) {
		_bottom_up(p_leaves, p_count);
		return p_leaves[0];
	}

	Volume volume = p_leaves[0]->volume;
	for (int32_t i = 1; i < p_count; i++) {
		volume = volume.merge(p_leaves[i]->volume);
	}
	const Vector3 origin = volume.get_center();

	int32_t split_counts[3][2] = { { 0, 0 }, { 0, 0 }, { 0, 0 } };
	for (int32_t i = 0; i < p_count; i++) {
		const Vector3 offset = p_leaves[i]->volume.get_center() - origin;
		for (int32_t j = 0; j < 3; j++) {
			split_counts[j][offset.dot(axis[j]) > 0 ? 1 : 0]++;
		}
	}
	int32_t best_axis = -1;
	int32_t best_midpoint = p_count;
	for (int32_t i = 0; i < 3; i++) {
		if (split_counts[i][0] > 0 && split_counts[i][1] > 0) {
			const int32_t midpoint = Math::abs(split_counts[i][0] - split_counts[i][1]);
			if (midpoint < best_midpoint) {
				best_axis = i;
				best_midpoint = midpoint;
			}
		}
	}

	int32_t partition = p_count / 2 + 1;
	if (best_axis >= 0) {
		// Nodes on the negative side (or the centre plane) move to the front.
		const auto left_of_axis = [&](const Node *p_node) {
			return axis[best_axis].dot(p_node->volume.get_center() - origin) <= 0;
		};
		int32_t begin = 0;
		int32_t end = p_count;
		while (true) {
			while (begin != end && left_of_axis(p_leaves[begin])) {
				begin++;
			}
			if (begin == end) {
				break;
			}
			while (begin != end && !left_of_axis(p_leaves[end - 1])) {
				end--;
			}
			if (begin == end) {
				break;
			}
			std::swap(p_leaves[begin], p_leaves[end - 1]);
			begin++;
			end--;
		}
		partition = begin;
		if (partition == 0 || partition == p_count) {
			// Only NaN centres get here; a half split keeps every leaf in the tree.
			report_error(__FUNCTION__, __FILE__, __LINE__,
					"Condition \"partition == 0 || partition == p_count\" is true.");
			partition = p_count / 2 + 1;
		}
	}

	Node *node = _create_node_with_volume(nullptr, volume, nullptr);
	node->children[0] = _top_down(&p_leaves[0], partition, p_bu_threshold);
	node->children[1] = _top_down(&p_leaves[partition], p_count - partition, p_bu_threshold);
	node->children[0]->parent = node;
	node->children[1]->parent = node;
	return node;
}

DynamicBVH::Node *DynamicBVH::_node_sort(Node *n, Node *&r_root) {
	Node *p = n->parent;
	FAIL_COND_V(!n->is_internal(), nullptr);
	if (p == nullptr || reinterpret_cast<uintptr_t>(p) <= reinterpret_cast<uintptr_t>(n)) {
		return n;
	}
	const int32_t i = n->get_index_in_parent();
	const int32_t j = 1 - i;
	Node *s = p->children[j];
	Node *q = p->parent;
	FAIL_COND_V(n != p->children[i], nullptr);
	if (q) {
		q->children[p->get_index_in_parent()] = n;
	} else {
		r_root = n;
	}
	s->parent = n;
	p->parent = n;
	n->parent = q;
	p->children[0] = n->children[0];
	p->children[1] = n->children[1];
	n->children[0]->parent = p;
	n->children[1]->parent = p;
	n->children[i] = p;
	n->children[j] = s;
	std::swap(p->volume, n->volume);
	return p;
}

void DynamicBVH::_reinsert(Node *p_leaf) {
	_remove_leaf(p_leaf);
	_insert_leaf(bvh_root, p_leaf);
}

DynamicBVH::ID DynamicBVH::insert(const AABB &p_box, void *p_userdata) {
	const Volume volume{ p_box.position, p_box.position + p_box.size };
	Node *leaf = _create_node_with_volume(nullptr, volume, p_userdata);
	_insert_leaf(bvh_root, leaf);
	leaf_count++;
	ID id;
	id.node = leaf;
	return id;
}

bool DynamicBVH::update(const ID &p_id, const AABB &p_box) {
	FAIL_COND_V(!p_id.is_valid(), false);
	Node *leaf = p_id.node;
	const Volume volume{ p_box.position, p_box.position + p_box.size };
	if (leaf->volume.min.is_equal_approx(volume.min) && leaf->volume.max.is_equal_approx(volume.max)) {
		return false;
	}
	_remove_leaf(leaf);
	leaf->volume = volume;
	_insert_leaf(bvh_root, leaf);
	return true;
}

void DynamicBVH::remove(const ID &p_id) {
	FAIL_COND(!p_id.is_valid());
	Node *leaf = p_id.node;
	_remove_leaf(leaf);
	_delete_node(leaf);
	leaf_count--;
}

void DynamicBVH::clear() {
	if (bvh_root) {
		_delete_subtree(bvh_root);
	}
	bvh_root = nullptr;
	leaf_count = 0;
	path_bits = 0;
}

void DynamicBVH::rebuild_bottom_up() {
	if (bvh_root == nullptr) {
		return;
	}
	LocalVector<Node *> leaves;
	_extract_leaves(bvh_root, leaves);
	_bottom_up(leaves.ptr(), int32_t(leaves.size()));
	bvh_root = leaves[0];
}

void DynamicBVH::rebuild_top_down(int32_t p_bu_threshold) {
	// Refused before any node is freed, so the tree stays as it was.
	FAIL_COND(p_bu_threshold <= 1);
	if (bvh_root == nullptr) {
		return;
	}
	LocalVector<Node *> leaves;
	_extract_leaves(bvh_root, leaves);
	bvh_root = _top_down(leaves.ptr(), int32_t(leaves.size()), p_bu_threshold);
	bvh_root->parent = nullptr;
}

void DynamicBVH::refine_incremental(int32_t p_passes) {
	if (p_passes < 0) {
		p_passes = leaf_count;
	}
	while (bvh_root != nullptr && p_passes > 0) {
		Node *node = bvh_root;
		uint32_t bit = 0;
		while (node->is_internal()) {
			Node *sorted = _node_sort(node, bvh_root);
			if (sorted == nullptr) {
				return;
			}
			node = sorted->children[(path_bits >> bit) & 1];
			bit = (bit + 1) & 31;
		}
		_reinsert(node);
		path_bits++;
		p_passes--;
	}
}

void DynamicBVH::get_leaves(LocalVector<ID> &r_leaves) const {
	if (bvh_root == nullptr) {
		return;
	}
	LocalVector<const Node *> pending;
	pending.push_back(bvh_root);
	while (!pending.is_empty()) {
		const Node *node = pending[pending.size() - 1];
		pending.resize(pending.size() - 1);
		if (node->is_internal()) {
			pending.push_back(node->children[1]);
			pending.push_back(node->children[0]);
		} else {
			ID id;
			id.node = const_cast<Node *>(node);
			r_leaves.push_back(id);
		}
	}
}

int32_t DynamicBVH::get_max_depth() const {
	if (bvh_root == nullptr) {
		return 0;
	}
	struct Entry {
		const Node *node;
		int32_t depth;
	};
	int32_t max_depth = 0;
	LocalVector<Entry> pending;
	pending.push_back(Entry{ bvh_root, 1 });
	while (!pending.is_empty()) {
		const Entry entry = pending[pending.size() - 1];
		pending.resize(pending.size() - 1);
		if (entry.depth > max_depth) {
			max_depth = entry.depth;
		}
		if (entry.node->is_internal()) {
			pending.push_back(Entry{ entry.node->children[0], entry.depth + 1 });
			pending.push_back(Entry{ entry.node->children[1], entry.depth + 1 });
		}
	}
	return max_depth;
}

void DynamicBVH::set_index(uint32_t p_index) {
	FAIL_COND(bvh_root != nullptr);
	index = p_index;
}

DynamicBVH::~DynamicBVH() {
	clear();
}
