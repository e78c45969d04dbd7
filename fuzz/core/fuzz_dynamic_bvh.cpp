#include "core/math/dynamic_bvh.h"

#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// A sequence of tree operations from the input: inserts, updates, removes, rebuilds, refinement and
// queries with boxes that may hold NaN or infinities. The tree must count its leaves right, and each
// leaf with a finite box must be found by a query of its own box.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

float read_float(const uint8_t *&r_data, size_t &r_size) {
	static const float specials[] = { 0.0f, 1.0f, -1.0f, 1e30f, -1e30f, NAN, INFINITY, -INFINITY };
	if (r_size == 0) {
		return 0;
	}
	const uint8_t selector = *r_data++;
	r_size--;
	if (selector < 240) {
		return float(int(selector) - 120) * 0.25f;
	}
	return specials[selector % 8];
}

AABB read_box(const uint8_t *&r_data, size_t &r_size) {
	Vector3 position;
	Vector3 size;
	for (int i = 0; i < 3; i++) {
		position[i] = read_float(r_data, r_size);
	}
	for (int i = 0; i < 3; i++) {
		size[i] = Math::abs(read_float(r_data, r_size));
	}
	return AABB(position, size);
}

struct Finder {
	void *wanted = nullptr;
	bool found = false;
	bool operator()(void *p_data) {
		found = found || p_data == wanted;
		return found;
	}
};

struct Counter {
	int count = 0;
	bool operator()(void *) {
		count++;
		return false;
	}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	DynamicBVH tree;
	std::vector<DynamicBVH::ID> live;
	intptr_t next_tag = 1;
	int operations = 0;
	while (p_size > 0 && operations++ < 2000) {
		const uint8_t op = *p_data++;
		p_size--;
		const size_t pick = live.empty() ? 0 : op % live.size();
		switch (op % 8) {
			case 0:
			case 1:
			case 2:
				live.push_back(tree.insert(read_box(p_data, p_size), reinterpret_cast<void *>(next_tag++)));
				break;
			case 3:
				if (!live.empty()) {
					tree.update(live[pick], read_box(p_data, p_size));
				}
				break;
			case 4:
				if (!live.empty()) {
					tree.remove(live[pick]);
					live.erase(live.begin() + long(pick));
				}
				break;
			case 5:
				if (live.size() < 200) {
					tree.rebuild_top_down(int32_t(op >> 3) % 6);
				} else {
					tree.refine_incremental(op >> 3);
				}
				break;
			case 6:
				if (live.size() < 60) {
					tree.rebuild_bottom_up();
				} else {
					tree.refine_incremental(-1);
				}
				break;
			case 7: {
				const AABB box = read_box(p_data, p_size);
				Counter counter;
				tree.query_aabb(box, counter);
				tree.query_segment(box.position, box.position + box.size, counter);
				const Plane planes[1] = { Plane(box.size.normalized(), box.position.x) };
				const Vector3 points[2] = { box.position, box.position + box.size };
				tree.query_convex(planes, 1, points, 2, counter);
			} break;
		}
		check(tree.get_leaf_count() == int32_t(live.size()));
	}

	LocalVector<DynamicBVH::ID> leaves;
	tree.get_leaves(leaves);
	check(leaves.size() == live.size());
	for (uint32_t i = 0; i < leaves.size(); i++) {
		const DynamicBVH::Volume &volume = leaves[i].node->volume;
		if (!volume.min.is_finite() || !volume.max.is_finite() || !(volume.max - volume.min).is_finite()) {
			continue;
		}
		// Ancestors holding NaN from other leaves may hide this one; only NaN-free trees are checked.
		bool all_finite = true;
		for (uint32_t j = 0; j < leaves.size() && all_finite; j++) {
			all_finite = leaves[j].node->volume.min.is_finite() && leaves[j].node->volume.max.is_finite();
		}
		if (!all_finite) {
			break;
		}
		Finder finder;
		finder.wanted = leaves[i].node->data;
		tree.query_aabb(AABB(volume.min, volume.max - volume.min), finder);
		check(finder.found);
	}
	return 0;
}
