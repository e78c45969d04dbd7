#include "core/math/aabb.h"
#include "core/math/plane.h"

#include "tests/core/math/math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const AABB UNIT_BOX(Vector3(0, 0, 0), Vector3(1, 1, 1));
} // namespace

TEST(AABBIntersection, TouchingGivesZeroThicknessApartGivesEmpty) {
	EXPECT_EQ(UNIT_BOX.intersection(AABB(Vector3(1, 0, 0), Vector3(1, 1, 1))), AABB(Vector3(1, 0, 0), Vector3(0, 1, 1)));
	EXPECT_EQ(UNIT_BOX.intersection(AABB(Vector3(1.5f, 0, 0), Vector3(1, 1, 1))), AABB());
	EXPECT_EQ(AABB(Vector3(0, 0, 0), Vector3(4, 4, 4)).intersection(AABB(Vector3(1, -1, 2), Vector3(2, 2, 6))),
			AABB(Vector3(1, 0, 2), Vector3(2, 1, 2)));
}

TEST(AABBIntersects, TouchingBoxesDoNot) {
	EXPECT_FALSE(UNIT_BOX.intersects(AABB(Vector3(1, 0, 0), Vector3(1, 1, 1))));
	EXPECT_FALSE(UNIT_BOX.intersects(AABB(Vector3(0, 0, -1), Vector3(1, 1, 1))));
	EXPECT_TRUE(UNIT_BOX.intersects(AABB(Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 1, 1))));
	EXPECT_TRUE(UNIT_BOX.intersects(AABB(Vector3(-1, -1, -1), Vector3(3, 3, 3))));
	EXPECT_FALSE(UNIT_BOX.intersects(AABB(Vector3(0.5f, 0.5f, 2), Vector3(1, 1, 1))));
}

TEST(AABBContainment, InclusivePointAndEnclosure) {
	EXPECT_TRUE(UNIT_BOX.has_point(Vector3(0, 0, 0)));
	EXPECT_TRUE(UNIT_BOX.has_point(Vector3(1, 1, 1)));
	EXPECT_FALSE(UNIT_BOX.has_point(Vector3(1.001f, 0.5f, 0.5f)));
	EXPECT_FALSE(UNIT_BOX.has_point(Vector3(0.5f, -0.001f, 0.5f)));
	EXPECT_TRUE(UNIT_BOX.encloses(UNIT_BOX));
	EXPECT_TRUE(UNIT_BOX.encloses(AABB(Vector3(0.2f, 0.2f, 0.2f), Vector3(0.5f, 0.5f, 0.5f))));
	EXPECT_FALSE(UNIT_BOX.encloses(AABB(Vector3(0.2f, 0.2f, 0.2f), Vector3(0.5f, 0.5f, 0.9f))));
}

TEST(AABBMeasures, VolumeSurfaceAbs) {
	const AABB box(Vector3(1, 2, 3), Vector3(2, 3, 4));
	EXPECT_EQ(box.get_volume(), 24.0f);
	EXPECT_EQ(box.get_center(), Vector3(2, 3.5f, 5));
	EXPECT_EQ(box.get_end(), Vector3(3, 5, 7));
	EXPECT_TRUE(box.has_volume());
	EXPECT_TRUE(box.has_surface());
	const AABB flat(Vector3(), Vector3(1, 0, 1));
	EXPECT_FALSE(flat.has_volume());
	EXPECT_TRUE(flat.has_surface());
	EXPECT_FALSE(AABB().has_surface());
	EXPECT_EQ(AABB(Vector3(1, 1, 1), Vector3(-1, 2, -3)).abs(), AABB(Vector3(0, 1, -2), Vector3(1, 2, 3)));
	EXPECT_EQ(UNIT_BOX.grow(1), AABB(Vector3(-1, -1, -1), Vector3(3, 3, 3)));
}

TEST(AABBMergeExpand, CoverBothAndThePoint) {
	const AABB other(Vector3(2, -1, 0), Vector3(1, 1, 1));
	EXPECT_EQ(UNIT_BOX.merge(other), AABB(Vector3(0, -1, 0), Vector3(3, 2, 1)));
	AABB merged = UNIT_BOX;
	merged.merge_with(other);
	EXPECT_EQ(merged, UNIT_BOX.merge(other));

	EXPECT_EQ(UNIT_BOX.expand(Vector3(-1, 0.5f, 3)), AABB(Vector3(-1, 0, 0), Vector3(2, 1, 3)));
	AABB expanded = UNIT_BOX;
	expanded.expand_to(Vector3(0.5f, 0.5f, 0.5f));
	EXPECT_EQ(expanded, UNIT_BOX);
}

TEST(AABBAxes, LongestAndShortestPreferEarlierAxes) {
	const struct {
		Vector3 size;
		int32_t longest;
		int32_t shortest;
	} cases[] = {
		{ Vector3(2, 2, 1), 0, 2 },
		{ Vector3(1, 2, 2), 1, 0 },
		{ Vector3(3, 3, 3), 0, 0 },
		{ Vector3(1, 1, 2), 2, 0 },
		{ Vector3(2, 1, 1), 0, 1 },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(ascii_text(String(c.size)));
		const AABB box(Vector3(), c.size);
		EXPECT_EQ(box.get_longest_axis_index(), c.longest);
		EXPECT_EQ(box.get_shortest_axis_index(), c.shortest);
		Vector3 longest_axis;
		longest_axis[c.longest] = 1;
		EXPECT_EQ(box.get_longest_axis(), longest_axis);
		EXPECT_EQ(box.get_longest_axis_size(), c.size[c.longest]);
		EXPECT_EQ(box.get_shortest_axis_size(), c.size[c.shortest]);
	}
}

TEST(AABBCorners, SupportAndEndpoints) {
	const AABB box(Vector3(1, 2, 3), Vector3(10, 20, 30));
	EXPECT_EQ(box.get_support(Vector3(1, -1, 0)), Vector3(11, 2, 3));
	EXPECT_EQ(box.get_support(Vector3(0.1f, 0.1f, 0.1f)), Vector3(11, 22, 33));
	EXPECT_EQ(box.get_endpoint(0), Vector3(1, 2, 3));
	EXPECT_EQ(box.get_endpoint(1), Vector3(1, 2, 33));
	EXPECT_EQ(box.get_endpoint(2), Vector3(1, 22, 3));
	EXPECT_EQ(box.get_endpoint(4), Vector3(11, 2, 3));
	EXPECT_EQ(box.get_endpoint(7), Vector3(11, 22, 33));

	ErrorCapture errors;
	for (const int32_t index : { 8, -1 }) {
		errors.clear();
		EXPECT_EQ(box.get_endpoint(index), Vector3());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Vector3()");
		EXPECT_EQ(errors.last().function, "get_endpoint");
	}
}

TEST(AABBEdges, TableOfCorners) {
	// Corner (i, j, k) of the unit box is the point (i, j, k) itself.
	const Vector3 expected[12][2] = {
		{ Vector3(1, 0, 0), Vector3(0, 0, 0) },
		{ Vector3(1, 0, 1), Vector3(1, 0, 0) },
		{ Vector3(0, 0, 1), Vector3(1, 0, 1) },
		{ Vector3(0, 0, 0), Vector3(0, 0, 1) },
		{ Vector3(0, 1, 0), Vector3(1, 1, 0) },
		{ Vector3(1, 1, 0), Vector3(1, 1, 1) },
		{ Vector3(1, 1, 1), Vector3(0, 1, 1) },
		{ Vector3(0, 1, 1), Vector3(0, 1, 0) },
		{ Vector3(0, 0, 1), Vector3(0, 1, 1) },
		{ Vector3(0, 0, 0), Vector3(0, 1, 0) },
		{ Vector3(1, 0, 0), Vector3(1, 1, 0) },
		{ Vector3(1, 0, 1), Vector3(1, 1, 1) },
	};
	for (int32_t edge = 0; edge < 12; edge++) {
		SCOPED_TRACE(edge);
		Vector3 from;
		Vector3 to;
		UNIT_BOX.get_edge(edge, from, to);
		EXPECT_EQ(from, expected[edge][0]);
		EXPECT_EQ(to, expected[edge][1]);
	}
}

TEST(AABBEdges, OutOfRangeReportsAndKeepsOutputs) {
	ErrorCapture errors;
	Vector3 from(7, 7, 7);
	Vector3 to(8, 8, 8);
	UNIT_BOX.get_edge(12, from, to);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_edge = 12 is out of bounds (12 = 12).");
	EXPECT_EQ(errors.last().function, "get_edge");
	EXPECT_EQ(from, Vector3(7, 7, 7));
	EXPECT_EQ(to, Vector3(8, 8, 8));

	UNIT_BOX.get_edge(-1, from, to);
	EXPECT_EQ(errors.last().error, "Index p_edge = -1 is out of bounds (12 = 12).");
	EXPECT_EQ(from, Vector3(7, 7, 7));
}

TEST(AABBIntersectsPlane, SomeCornerOverAndSomeNot) {
	EXPECT_TRUE(UNIT_BOX.intersects_plane(Plane(Vector3(1, 0, 0), 0)));
	EXPECT_FALSE(UNIT_BOX.intersects_plane(Plane(Vector3(1, 0, 0), 1)));
	EXPECT_FALSE(UNIT_BOX.intersects_plane(Plane(Vector3(1, 0, 0), -0.5f)));
	EXPECT_TRUE(UNIT_BOX.intersects_plane(Plane(Vector3(0, 0, -1), -0.5f)));
}

TEST(AABBSegment, ClipsAndReportsTheEntryFace) {
	Vector3 point(9, 9, 9);
	Vector3 normal(9, 9, 9);
	ASSERT_TRUE(UNIT_BOX.intersects_segment(Vector3(-1, 0.5f, 0.5f), Vector3(2, 0.5f, 0.5f), &point, &normal));
	expect_near(point, Vector3(0, 0.5f, 0.5f));
	EXPECT_EQ(normal, Vector3(-1, 0, 0));

	ASSERT_TRUE(UNIT_BOX.intersects_segment(Vector3(0.5f, 3, 0.5f), Vector3(0.5f, -3, 0.5f), &point, &normal));
	expect_near(point, Vector3(0.5f, 1, 0.5f));
	EXPECT_EQ(normal, Vector3(0, 1, 0));

	// From inside: the start itself, with no face to name.
	ASSERT_TRUE(UNIT_BOX.intersects_segment(Vector3(0.5f, 0.5f, 0.5f), Vector3(3, 0.5f, 0.5f), &point, &normal));
	EXPECT_EQ(point, Vector3(0.5f, 0.5f, 0.5f));
	EXPECT_EQ(normal, Vector3(0, 0, 0));

	// Misses leave the outputs alone.
	point = normal = Vector3(9, 9, 9);
	EXPECT_FALSE(UNIT_BOX.intersects_segment(Vector3(-1, 2, 0.5f), Vector3(2, 2, 0.5f), &point, &normal));
	EXPECT_FALSE(UNIT_BOX.intersects_segment(Vector3(-2, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), &point, &normal));
	EXPECT_FALSE(UNIT_BOX.intersects_segment(Vector3(-1, -0.5f, 0.5f), Vector3(0.5f, 2.5f, 0.5f), &point, &normal));
	EXPECT_EQ(point, Vector3(9, 9, 9));
	EXPECT_EQ(normal, Vector3(9, 9, 9));

	Vector3 script_point;
	EXPECT_TRUE(UNIT_BOX.intersects_segment_bind(Vector3(0.5f, 0.5f, -2), Vector3(0.5f, 0.5f, 2), script_point));
	expect_near(script_point, Vector3(0.5f, 0.5f, 0));
	EXPECT_FALSE(UNIT_BOX.intersects_segment_bind(Vector3(5, 5, 5), Vector3(6, 6, 6), script_point));
}

TEST(AABBRay, HitsFromOutsideAndInside) {
	bool inside = true;
	Vector3 point;
	Vector3 normal;
	ASSERT_TRUE(UNIT_BOX.find_ray_hit(Vector3(-1, 0.5f, 0.25f), Vector3(1, 0, 0), inside, &point, &normal));
	EXPECT_FALSE(inside);
	EXPECT_EQ(point, Vector3(0, 0.5f, 0.25f));
	EXPECT_EQ(normal, Vector3(-1, 0, 0));

	ASSERT_TRUE(UNIT_BOX.find_ray_hit(Vector3(0.5f, 0.5f, 5), Vector3(0, 0, -2), inside, &point, &normal));
	EXPECT_FALSE(inside);
	EXPECT_EQ(point, Vector3(0.5f, 0.5f, 1));
	EXPECT_EQ(normal, Vector3(0, 0, 1));

	// From inside the hit lies behind the origin, on the face the ray came through.
	ASSERT_TRUE(UNIT_BOX.find_ray_hit(Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 0, 0), inside, &point, &normal));
	EXPECT_TRUE(inside);
	EXPECT_EQ(point, Vector3(0, 0.5f, 0.5f));
	Vector3 script_point;
	ASSERT_TRUE(UNIT_BOX.intersects_ray_bind(Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 0, 0), script_point));
	EXPECT_EQ(script_point, Vector3(0.5f, 0.5f, 0.5f));
	ASSERT_TRUE(UNIT_BOX.intersects_ray_bind(Vector3(-1, 0.5f, 0.5f), Vector3(1, 0, 0), script_point));
	EXPECT_EQ(script_point, Vector3(0, 0.5f, 0.5f));
}

TEST(AABBRay, MissesLeaveOutputsAlone) {
	bool inside = true;
	Vector3 point(9, 9, 9);
	// Parallel to x but outside the y slab.
	EXPECT_FALSE(UNIT_BOX.find_ray_hit(Vector3(-1, 2, 0.5f), Vector3(1, 0, 0), inside, &point));
	EXPECT_FALSE(inside);
	// Pointing away.
	EXPECT_FALSE(UNIT_BOX.find_ray_hit(Vector3(-1, 0.5f, 0.5f), Vector3(-1, 0, 0), inside, &point));
	// Passing beside the box diagonally.
	EXPECT_FALSE(UNIT_BOX.find_ray_hit(Vector3(-1, 0.5f, 0.5f), Vector3(1, 3, 0), inside, &point));
	EXPECT_EQ(point, Vector3(9, 9, 9));
	Vector3 script_point(9, 9, 9);
	EXPECT_FALSE(UNIT_BOX.intersects_ray_bind(Vector3(-1, 2, 0.5f), Vector3(1, 0, 0), script_point));
	EXPECT_EQ(script_point, Vector3(9, 9, 9));
}

TEST(AABBCompare, ApproxFiniteSameText) {
	EXPECT_TRUE(UNIT_BOX.is_equal_approx(AABB(Vector3(0.000001f, 0, 0), Vector3(1, 1, 1.000001f))));
	EXPECT_FALSE(UNIT_BOX.is_equal_approx(AABB(Vector3(0.01f, 0, 0), Vector3(1, 1, 1))));
	EXPECT_TRUE(UNIT_BOX.is_finite());
	EXPECT_FALSE(AABB(Vector3(NAN, 0, 0), Vector3(1, 1, 1)).is_finite());
	const AABB with_nan(Vector3(NAN, 0, 0), Vector3(1, 1, 1));
	EXPECT_NE(with_nan, with_nan);
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_EQ(ascii_text(String(AABB(Vector3(0, 0.5f, -1), Vector3(1, 2, 3)))),
			"[P: (0.0, 0.5, -1.0), S: (1.0, 2.0, 3.0)]");
}
