#include "core/math/dynamic_bvh.h"
#include "core/math/geometry_3d.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

// Collects the data of every reported leaf; can stop after a number of them.
struct Collector {
	std::vector<intptr_t> found;
	size_t stop_after = SIZE_MAX;

	bool operator()(void *p_data) {
		found.push_back(reinterpret_cast<intptr_t>(p_data));
		return found.size() >= stop_after;
	}
	std::set<intptr_t> as_set() const { return std::set<intptr_t>(found.begin(), found.end()); }
};

void *tag(intptr_t p_value) {
	return reinterpret_cast<void *>(p_value);
}

AABB unit_box_at(const Vector3 &p_position) {
	return AABB(p_position, Vector3(1, 1, 1));
}

std::vector<intptr_t> leaf_tags(const DynamicBVH &p_tree) {
	LocalVector<DynamicBVH::ID> leaves;
	p_tree.get_leaves(leaves);
	std::vector<intptr_t> tags;
	for (uint32_t i = 0; i < leaves.size(); i++) {
		tags.push_back(reinterpret_cast<intptr_t>(leaves[i].node->data));
	}
	return tags;
}

// Every leaf is found by a query of its own box.
void expect_every_leaf_found(const DynamicBVH &p_tree) {
	LocalVector<DynamicBVH::ID> leaves;
	p_tree.get_leaves(leaves);
	ASSERT_EQ(int32_t(leaves.size()), p_tree.get_leaf_count());
	for (uint32_t i = 0; i < leaves.size(); i++) {
		const DynamicBVH::Volume &volume = leaves[i].node->volume;
		Collector collector;
		p_tree.query_aabb(AABB(volume.min, volume.max - volume.min), collector);
		EXPECT_TRUE(collector.as_set().count(reinterpret_cast<intptr_t>(leaves[i].node->data))) << i;
	}
}

} // namespace

TEST(DynamicBVH, InsertBuildsTheTreeOldLeafFirst) {
	DynamicBVH tree;
	EXPECT_EQ(tree.get_max_depth(), 0);
	const DynamicBVH::ID first = tree.insert(unit_box_at(Vector3()), tag(1));
	EXPECT_TRUE(first.is_valid());
	EXPECT_EQ(tree.get_max_depth(), 1);
	EXPECT_EQ(first.node->parent, nullptr);

	const DynamicBVH::ID second = tree.insert(unit_box_at(Vector3(5, 0, 0)), tag(2));
	EXPECT_EQ(tree.get_max_depth(), 2);
	EXPECT_EQ(tree.get_leaf_count(), 2);
	ASSERT_NE(first.node->parent, nullptr);
	EXPECT_EQ(first.node->parent, second.node->parent);
	EXPECT_EQ(first.node->parent->children[0], first.node);
	EXPECT_EQ(first.node->parent->children[1], second.node);
	EXPECT_EQ(first.node->parent->volume.max, Vector3(6, 1, 1));
	EXPECT_EQ(leaf_tags(tree), (std::vector<intptr_t>{ 1, 2 }));

	tree.remove(first);
	EXPECT_EQ(tree.get_leaf_count(), 1);
	EXPECT_EQ(tree.get_max_depth(), 1);
	EXPECT_EQ(second.node->parent, nullptr);
	EXPECT_EQ(leaf_tags(tree), (std::vector<intptr_t>{ 2 }));
}

TEST(DynamicBVH, UpdateIgnoresNearlyEqualBoxes) {
	DynamicBVH tree;
	const DynamicBVH::ID id = tree.insert(unit_box_at(Vector3(10, 10, 10)), tag(1));
	tree.insert(unit_box_at(Vector3()), tag(2));
	EXPECT_FALSE(tree.update(id, AABB(Vector3(10.000001f, 10, 10), Vector3(1, 1, 1))));
	EXPECT_EQ(id.node->volume.min, Vector3(10, 10, 10));
	EXPECT_TRUE(tree.update(id, AABB(Vector3(10.01f, 10, 10), Vector3(1, 1, 1))));
	EXPECT_EQ(id.node->volume.min, Vector3(10.01f, 10, 10));
	EXPECT_EQ(tree.get_leaf_count(), 2);
	expect_every_leaf_found(tree);
}

TEST(DynamicBVH, InvalidIdsAndIndexChangesReport) {
	ErrorCapture errors;
	DynamicBVH tree;
	tree.set_index(7);
	EXPECT_EQ(tree.get_index(), 7u);
	EXPECT_FALSE(tree.update(DynamicBVH::ID(), unit_box_at(Vector3())));
	EXPECT_TRUE(errors.has_error("Condition \"!p_id.is_valid()\" is true. Returning: false", "update"));
	tree.remove(DynamicBVH::ID());
	EXPECT_TRUE(errors.has_error("Condition \"!p_id.is_valid()\" is true.", "remove"));
	tree.insert(unit_box_at(Vector3()), tag(1));
	tree.set_index(9);
	EXPECT_TRUE(errors.has_error("Condition \"bvh_root != nullptr\" is true.", "set_index"));
	EXPECT_EQ(tree.get_index(), 7u);
	EXPECT_EQ(errors.count(), 3u);
	EXPECT_EQ(tree.get_leaf_count(), 1);
}

TEST(DynamicBVH, Queries) {
	DynamicBVH tree;
	tree.insert(unit_box_at(Vector3(0, 0, 0)), tag(1));
	tree.insert(unit_box_at(Vector3(3, 0, 0)), tag(2));
	tree.insert(unit_box_at(Vector3(0, 3, 0)), tag(3));
	tree.insert(unit_box_at(Vector3(3, 3, 3)), tag(4));

	// A box touching only the face of leaf 2.
	Collector touching;
	tree.query_aabb(AABB(Vector3(2, 0.2f, 0.2f), Vector3(1, 0.5f, 0.5f)), touching);
	EXPECT_EQ(touching.as_set(), (std::set<intptr_t>{ 2 }));

	// A segment along x (y and z directions zero) through leaves 1 and 2.
	Collector along_x;
	tree.query_segment(Vector3(-5, 0.5f, 0.5f), Vector3(10, 0.5f, 0.5f), along_x);
	EXPECT_EQ(along_x.as_set(), (std::set<intptr_t>{ 1, 2 }));
	Collector short_segment;
	tree.query_segment(Vector3(-5, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), short_segment);
	EXPECT_TRUE(short_segment.found.empty());
	Collector diagonal;
	tree.query_segment(Vector3(0, 0, 0), Vector3(5, 5, 5), diagonal);
	EXPECT_EQ(diagonal.as_set(), (std::set<intptr_t>{ 1, 4 }));

	// Convex region: the box from (-1, -1, -1) to (2, 5, 2).
	Vector<Plane> planes = Geometry3D::build_box_planes(Vector3(1.5f, 3, 1.5f));
	for (int64_t i = 0; i < planes.size(); i++) {
		planes.write[i].d += planes[i].normal.dot(Vector3(0.5f, 2, 0.5f));
	}
	const Vector<Vector3> points = Geometry3D::compute_convex_mesh_points(planes.ptr(), int32_t(planes.size()));
	Collector convex;
	tree.query_convex(planes.ptr(), int32_t(planes.size()), points.ptr(), int32_t(points.size()), convex);
	EXPECT_EQ(convex.as_set(), (std::set<intptr_t>{ 1, 3 }));
	Collector no_points;
	tree.query_convex(planes.ptr(), int32_t(planes.size()), points.ptr(), 0, no_points);
	EXPECT_TRUE(no_points.found.empty());

	// The callback stops the query.
	Collector first_only;
	first_only.stop_after = 1;
	tree.query_aabb(AABB(Vector3(-10, -10, -10), Vector3(20, 20, 20)), first_only);
	EXPECT_EQ(first_only.found.size(), 1u);

	Collector empty;
	DynamicBVH().query_aabb(AABB(Vector3(), Vector3(1, 1, 1)), empty);
	EXPECT_TRUE(empty.found.empty());
}

TEST(DynamicBVH, TopDownSplitsCoincidentCentresAtThree) {
	DynamicBVH tree;
	for (int i = 0; i < 4; i++) {
		tree.insert(AABB(Vector3(-real_t(i + 1), -1, -1), Vector3(2 * real_t(i + 1), 2, 2)), tag(i + 1));
	}
	tree.rebuild_top_down(2);
	// 3 | 1, then the 3 again as 2 | 1: the deepest leaf sits at depth 4.
	EXPECT_EQ(tree.get_max_depth(), 4);
	EXPECT_EQ(tree.get_leaf_count(), 4);
	expect_every_leaf_found(tree);
}

TEST(DynamicBVH, TopDownSplitsByTheMostEvenAxis) {
	DynamicBVH tree;
	const Vector3 positions[] = { Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 10, 0), Vector3(10, 10, 0) };
	for (int i = 0; i < 4; i++) {
		tree.insert(unit_box_at(positions[i]), tag(i + 1));
	}
	tree.rebuild_top_down(2);
	EXPECT_EQ(tree.get_max_depth(), 3);
	// x splits first: the two leaves at x = 0 share a subtree.
	const std::vector<intptr_t> tags = leaf_tags(tree);
	ASSERT_EQ(tags.size(), 4u);
	EXPECT_EQ(std::set<intptr_t>(tags.begin(), tags.begin() + 2), (std::set<intptr_t>{ 1, 3 }));
}

TEST(DynamicBVH, TopDownWithTooSmallAThresholdLeavesTheTreeAlone) {
	ErrorCapture errors;
	DynamicBVH tree;
	for (int i = 0; i < 10; i++) {
		tree.insert(unit_box_at(Vector3(real_t(i * 3), 0, 0)), tag(i + 1));
	}
	const std::vector<intptr_t> before = leaf_tags(tree);
	const int32_t depth = tree.get_max_depth();
	tree.rebuild_top_down(1);
	EXPECT_TRUE(errors.has_error("Condition \"p_bu_threshold <= 1\" is true.", "rebuild_top_down"));
	EXPECT_EQ(leaf_tags(tree), before);
	EXPECT_EQ(tree.get_max_depth(), depth);
	expect_every_leaf_found(tree);
}

TEST(DynamicBVH, NanBoxesKeepEveryLeafThroughRebuilds) {
	ErrorCapture errors;
	DynamicBVH tree;
	std::vector<DynamicBVH::ID> ids;
	for (int i = 0; i < 12; i++) {
		const real_t x = (i % 3 == 0) ? NAN : real_t(i);
		ids.push_back(tree.insert(AABB(Vector3(x, 0, 0), Vector3(1, 1, 1)), tag(i + 1)));
	}
	tree.rebuild_top_down(2);
	EXPECT_EQ(leaf_tags(tree).size(), 12u);
	tree.rebuild_bottom_up();
	EXPECT_EQ(leaf_tags(tree).size(), 12u);
	tree.refine_incremental(-1);
	EXPECT_EQ(leaf_tags(tree).size(), 12u);
	for (const DynamicBVH::ID &id : ids) {
		tree.remove(id);
	}
	EXPECT_EQ(tree.get_leaf_count(), 0);
	EXPECT_TRUE(tree.is_empty());
}

TEST(DynamicBVH, OneSidedSplitReportsAndKeepsEveryLeaf) {
	// The leftmost box has a NaN y, so its offset along x is NaN too and it counts on neither side
	// of the centre plane: the split leaves the front empty.
	ErrorCapture errors;
	DynamicBVH tree;
	tree.insert(AABB(Vector3(-0.5f, NAN, -0.5f), Vector3(1, 1, 1)), tag(1));
	tree.insert(AABB(Vector3(5.5f, -0.5f, -0.5f), Vector3(1, 1, 1)), tag(2));
	tree.insert(AABB(Vector3(9.5f, -0.5f, -0.5f), Vector3(1, 1, 1)), tag(3));
	tree.rebuild_top_down(2);
	EXPECT_TRUE(errors.has_error("Condition \"partition == 0 || partition == p_count\" is true.", "_top_down"));
	std::vector<intptr_t> tags = leaf_tags(tree);
	std::sort(tags.begin(), tags.end());
	EXPECT_EQ(tags, (std::vector<intptr_t>{ 1, 2, 3 }));
	EXPECT_EQ(tree.get_leaf_count(), 3);
}

TEST(DynamicBVH, RandomOperationsMatchAFullSearch) {
	std::mt19937 generator(1234);
	std::uniform_real_distribution<float> position(-100, 100);
	std::uniform_real_distribution<float> extent(0, 10);
	const auto random_box = [&]() {
		return AABB(Vector3(position(generator), position(generator), position(generator)), Vector3(extent(generator), extent(generator), extent(generator)));
	};

	DynamicBVH tree;
	std::vector<std::pair<DynamicBVH::ID, AABB>> live;
	intptr_t next_tag = 1;
	for (int step = 0; step < 3000; step++) {
		const int action = int(generator() % 10);
		if (action < 5 || live.empty()) {
			const AABB box = random_box();
			live.push_back({ tree.insert(box, tag(next_tag++)), box });
		} else if (action < 8) {
			auto &entry = live[generator() % live.size()];
			entry.second = random_box();
			tree.update(entry.first, entry.second);
		} else {
			const size_t index = generator() % live.size();
			tree.remove(live[index].first);
			live.erase(live.begin() + long(index));
		}
		if (step % 500 == 250) {
			tree.refine_incremental(20);
		}
		if (step == 1500) {
			tree.rebuild_top_down(8);
		}
		if (step == 2500) {
			tree.rebuild_bottom_up();
		}
	}
	ASSERT_EQ(size_t(tree.get_leaf_count()), live.size());
	expect_every_leaf_found(tree);

	for (int q = 0; q < 50; q++) {
		const AABB query = random_box().grow(10);
		Collector collector;
		tree.query_aabb(query, collector);
		std::set<intptr_t> expected;
		const Vector3 query_end = query.position + query.size;
		for (const auto &entry : live) {
			const Vector3 end = entry.second.position + entry.second.size;
			bool overlap = true;
			for (int axis = 0; axis < 3; axis++) {
				overlap = overlap && entry.second.position[axis] <= query_end[axis] && end[axis] >= query.position[axis];
			}
			if (overlap) {
				expected.insert(reinterpret_cast<intptr_t>(entry.first.node->data));
			}
		}
		EXPECT_EQ(collector.as_set(), expected);
		EXPECT_EQ(collector.found.size(), expected.size());

		// A segment finds the same leaves as a per-box slab test.
		const Vector3 from(position(generator), position(generator), position(generator));
		const Vector3 to(position(generator), position(generator), position(generator));
		Collector along;
		tree.query_segment(from, to, along);
		std::set<intptr_t> crossed;
		for (const auto &entry : live) {
			if (entry.second.intersects_segment(from, to)) {
				crossed.insert(reinterpret_cast<intptr_t>(entry.first.node->data));
			}
		}
		for (intptr_t t : crossed) {
			EXPECT_TRUE(along.as_set().count(t)) << "segment missed leaf " << t;
		}
	}
}

TEST(DynamicBVH, DeepTreesMoveTheQueryStackToTheHeap) {
	DynamicBVH tree;
	// Each box far beyond the last: every insertion goes one level deeper.
	real_t x = 1;
	for (int i = 0; i < 200; i++) {
		tree.insert(AABB(Vector3(x, 0, 0), Vector3(0.001f, 0.001f, 0.001f)), tag(i + 1));
		x *= 1.5f;
	}
	EXPECT_GT(tree.get_max_depth(), 150);
	Collector all;
	tree.query_aabb(AABB(Vector3(0, -1, -1), Vector3(1e36f, 2, 2)), all);
	EXPECT_EQ(all.found.size(), 200u);
	tree.rebuild_top_down(4);
	EXPECT_LT(tree.get_max_depth(), 150);
	expect_every_leaf_found(tree);
}

TEST(DynamicBVH, DestroyingATreeReturnsEveryNode) {
	ErrorCapture errors;
	{
		DynamicBVH tree;
		for (int i = 0; i < 5000; i++) {
			tree.insert(unit_box_at(Vector3(real_t(i % 17), real_t(i % 23), real_t(i % 31))), tag(i + 1));
		}
		tree.refine_incremental(100);
	}
	{
		DynamicBVH tree;
		tree.insert(unit_box_at(Vector3()), tag(1));
		tree.clear();
		EXPECT_EQ(tree.get_leaf_count(), 0);
		EXPECT_EQ(tree.get_max_depth(), 0);
	}
	for (const CapturedError &error : errors.reports()) {
		EXPECT_EQ(error.error.find("Pages in use exist at exit in PagedAllocator: "), std::string::npos);
	}
	EXPECT_TRUE(errors.empty());
}
