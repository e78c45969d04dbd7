// AABB methods by name: the small box operations, touching boxes, corners by index, and the segment
// and ray queries that answer Nil for a miss.

#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_math_support.h"
#include "tests/core/variant/test_builtin_call_misc_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace builtin_math_test;
using namespace builtin_misc_test;

namespace {

const AABB UNIT(Vector3(0, 0, 0), Vector3(1, 1, 1));

TEST(BuiltinCallAABBTest, SmallOperations) {
	expect_cases({
			{ AABB(Vector3(1, 1, 1), Vector3(-2, 3, -4)), "abs", {}, AABB(Vector3(-1, 1, -3), Vector3(2, 3, 4)),
					"negative sizes move the position" },
			{ AABB(Vector3(1, 2, 3), Vector3(2, 4, 6)), "get_center", {}, Vector3(2, 4, 6), "center" },
			{ AABB(Vector3(), Vector3(2, -3, 4)), "get_volume", {}, -24.0, "a negative size gives a negative volume" },
			{ AABB(Vector3(), Vector3(1, 0, 0)), "has_volume", {}, false, "flat box" },
			{ AABB(Vector3(), Vector3(1, 0, 0)), "has_surface", {}, true, "flat box" },
			{ AABB(), "has_surface", {}, false, "zero box" },
			{ UNIT, "has_point", { Vector3(1, 0.5, 0) }, true, "a point on a face" },
			{ UNIT, "has_point", { Vector3(1, 1, 1) }, true, "a corner" },
			{ UNIT, "has_point", { Vector3(1.01f, 0.5, 0.5) }, false, "outside" },
			{ UNIT, "encloses", { UNIT }, true, "a box encloses itself" },
			{ UNIT, "get_support", { Vector3(1, -1, 0) }, Vector3(1, 0, 0), "the farthest corner" },
			{ UNIT, "grow", { 0.5 }, AABB(Vector3(-0.5, -0.5, -0.5), Vector3(2, 2, 2)), "grown on every side" },
			{ UNIT, "expand", { Vector3(2, -1, 0.5) }, AABB(Vector3(0, -1, 0), Vector3(2, 2, 1)), "expanded" },
			{ UNIT, "intersects_plane", { Plane(Vector3(1, 0, 0), 0.5) }, true, "the plane cuts the box" },
			{ UNIT, "intersects_plane", { Plane(Vector3(1, 0, 0), 2) }, false, "the plane misses" },
			{ AABB(Vector3(), Vector3(1, 2, 2)), "get_longest_axis", {}, Vector3(0, 1, 0), "ties keep the earlier axis" },
			{ AABB(Vector3(), Vector3(1, 2, 2)), "get_longest_axis_index", {}, 1, "ties keep the earlier axis" },
			{ AABB(Vector3(), Vector3(1, 2, 3)), "get_longest_axis_size", {}, 3.0, "largest size" },
			{ AABB(Vector3(), Vector3(2, 1, 1)), "get_shortest_axis", {}, Vector3(0, 1, 0), "ties keep the earlier axis" },
			{ AABB(Vector3(), Vector3(2, 1, 1)), "get_shortest_axis_index", {}, 1, "ties keep the earlier axis" },
			{ AABB(Vector3(), Vector3(2, 1, 3)), "get_shortest_axis_size", {}, 1.0, "smallest size" },
			{ UNIT, "get_longest_axis", {}, Vector3(1, 0, 0), "equal sizes give x" },
			{ UNIT, "get_shortest_axis_index", {}, 0, "equal sizes give x" },
	});
}

TEST(BuiltinCallAABBTest, TouchingBoxesShareOnlyAFace) {
	const AABB next(Vector3(1, 0, 0), Vector3(1, 1, 1));
	EXPECT_EQ(method(UNIT, "intersects", { next }), Variant(false));
	EXPECT_EQ(method(UNIT, "intersection", { next }), Variant(AABB(Vector3(1, 0, 0), Vector3(0, 1, 1))));
	EXPECT_EQ(method(UNIT, "merge", { next }), Variant(AABB(Vector3(), Vector3(2, 1, 1))));
	EXPECT_EQ(method(UNIT, "intersection", { AABB(Vector3(3, 0, 0), Vector3(1, 1, 1)) }), Variant(AABB()));
	EXPECT_EQ(method(UNIT, "intersects", { AABB(Vector3(0.5, 0.5, 0.5), Vector3(1, 1, 1)) }), Variant(true));
}

TEST(BuiltinCallAABBTest, EndpointsByIndex) {
	EXPECT_EQ(method(UNIT, "get_endpoint", { 0 }), Variant(Vector3(0, 0, 0)));
	EXPECT_EQ(method(UNIT, "get_endpoint", { 5 }), Variant(Vector3(1, 0, 1)));
	EXPECT_EQ(method(UNIT, "get_endpoint", { 7 }), Variant(Vector3(1, 1, 1)));
	EXPECT_EQ(validated_method(UNIT, "get_endpoint", { int64_t(6) }), Variant(Vector3(1, 1, 0)));

	ErrorCapture errors;
	for (int64_t index : { int64_t(8), int64_t(-1), int64_t(INT32_MIN) }) {
		errors.clear();
		EXPECT_EQ(method(UNIT, "get_endpoint", { index }), Variant(Vector3())) << index;
		ASSERT_EQ(errors.count(), 1u) << index;
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Vector3()");
		EXPECT_EQ(errors.last().function, "get_endpoint");
	}
}

TEST(BuiltinCallAABBTest, SegmentsAndRaysAnswerNilForAMiss) {
	struct Query {
		const char *name;
		Vector3 from;
		Vector3 second;
		Variant expected;
		const char *why;
	};
	const Query queries[] = {
		{ "intersects_segment", Vector3(-2, 0.5, 0.5), Vector3(2, 0.5, 0.5), Vector3(0, 0.5, 0.5), "enters at a face" },
		{ "intersects_segment", Vector3(2, 2, 2), Vector3(3, 3, 3), Variant(), "misses" },
		{ "intersects_segment", Vector3(-2, 0.5, 0.5), Vector3(-1, 0.5, 0.5), Variant(), "stops short" },
		{ "intersects_segment", Vector3(0.5, 0.5, 0.5), Vector3(5, 5, 5), Vector3(0.5, 0.5, 0.5), "starts inside" },
		{ "intersects_ray", Vector3(-2, 0.5, 0.5), Vector3(1, 0, 0), Vector3(0, 0.5, 0.5), "enters at a face" },
		{ "intersects_ray", Vector3(-2, 0.5, 0.5), Vector3(-1, 0, 0), Variant(), "the box lies behind" },
		{ "intersects_ray", Vector3(-2, 2, 0.5), Vector3(1, 0, 0), Variant(), "passes beside" },
		{ "intersects_ray", Vector3(0.5, 0.5, 0.5), Vector3(1, 0, 0), Vector3(0.5, 0.5, 0.5), "starts inside" },
	};
	for (const Query &query : queries) {
		EXPECT_TRUE(same_variant(method(UNIT, query.name, { query.from, query.second }), query.expected)) << query.why;
		EXPECT_TRUE(same_variant(validated_method(UNIT, query.name, { query.from, query.second }), query.expected))
				<< query.why;
		// The pointer form writes a whole Variant too.
		const void *args[] = { &query.from, &query.second };
		Variant native = "sentinel";
		Variant::get_ptr_builtin_method(Variant::AABB, query.name)(const_cast<AABB *>(&UNIT), args, &native, 2);
		EXPECT_TRUE(same_variant(native, query.expected)) << query.why;
	}
}

TEST(BuiltinCallAABBTest, NonFiniteBoxesGiveDegenerateAnswersSilently) {
	ErrorCapture errors;
	const AABB nan_box(Vector3(NAN, 0, 0), Vector3(1, 1, 1));
	const AABB infinite_box(Vector3(-INFINITY, 0, 0), Vector3(INFINITY, 1, 1));
	EXPECT_EQ(method(nan_box, "is_finite"), Variant(false));
	EXPECT_EQ(method(nan_box, "has_point", { Vector3(0, 0.5, 0.5) }).get_type(), Variant::BOOL);
	EXPECT_EQ(method(infinite_box, "get_center").get_type(), Variant::VECTOR3);
	for (const AABB &box : { nan_box, infinite_box }) {
		method(box, "intersects_segment", { Vector3(-2, 0.5, 0.5), Vector3(2, 0.5, 0.5) });
		method(box, "intersects_ray", { Vector3(-2, 0.5, 0.5), Vector3(1, 0, 0) });
		method(box, "intersects_ray", { Vector3(NAN, 0.5, 0.5), Vector3(0, 0, 0) });
	}
	EXPECT_TRUE(errors.empty());
}

} // namespace
