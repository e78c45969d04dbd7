#include "core/math/aabb.h"
#include "core/math/face3.h"
#include "core/math/plane.h"
#include "core/math/transform_3d.h"

#include "math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

const Face3 UNIT_TRIANGLE(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));

} // namespace

TEST(Face3, AreaDegeneracyAndText) {
	EXPECT_FLOAT_EQ(UNIT_TRIANGLE.get_area(), 0.5f);
	EXPECT_FALSE(UNIT_TRIANGLE.is_degenerate());
	EXPECT_TRUE(Face3(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)).is_degenerate());
	EXPECT_EQ(ascii_text(String(UNIT_TRIANGLE)), "(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0)");
	// Clockwise seen from the side the normal points to.
	EXPECT_EQ(UNIT_TRIANGLE.get_plane().normal, Vector3(0, 0, -1));
	EXPECT_EQ(UNIT_TRIANGLE.get_plane(COUNTERCLOCKWISE).normal, Vector3(0, 0, 1));
}

TEST(Face3, SplitByPlane) {
	Face3 faces[3];
	bool over[3] = { false, false, false };

	ASSERT_EQ(UNIT_TRIANGLE.split_by_plane(Plane(Vector3(0, 1, 0), 0.5f), faces, over), 3);
	EXPECT_TRUE(over[0]);
	EXPECT_FALSE(over[1]);
	EXPECT_FALSE(over[2]);
	real_t area = 0;
	for (int i = 0; i < 3; i++) {
		area += faces[i].get_area();
		for (int j = 0; j < 3; j++) {
			EXPECT_EQ(faces[i].vertex[j].y >= 0.5f - 1e-6f, over[i] || faces[i].vertex[j].y == 0.5f);
		}
	}
	EXPECT_FLOAT_EQ(area, 0.5f);

	ASSERT_EQ(UNIT_TRIANGLE.split_by_plane(Plane(Vector3(0, 1, 0), -1), faces, over), 1);
	EXPECT_TRUE(over[0]);
	EXPECT_EQ(faces[0].vertex[0], UNIT_TRIANGLE.vertex[0]);

	// A plane holding the whole triangle: once on each side.
	ASSERT_EQ(UNIT_TRIANGLE.split_by_plane(Plane(Vector3(0, 0, 1), 0), faces, over), 2);
	EXPECT_TRUE(over[0]);
	EXPECT_FALSE(over[1]);
	for (int j = 0; j < 3; j++) {
		EXPECT_EQ(faces[0].vertex[j], UNIT_TRIANGLE.vertex[j]);
		EXPECT_EQ(faces[1].vertex[j], UNIT_TRIANGLE.vertex[j]);
	}
}

TEST(Face3, SplitOfADegenerateTriangleReports) {
	ErrorCapture errors;
	Face3 faces[3];
	bool over[3];
	const Face3 line(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
	EXPECT_EQ(line.split_by_plane(Plane(Vector3(1, 0, 0), 1), faces, over), 0);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_TRUE(errors.has_error("Condition \"is_degenerate()\" is true. Returning: 0", "split_by_plane"));
}

TEST(Face3, ClosestPoint) {
	expect_near(UNIT_TRIANGLE.get_closest_point_to(Vector3(0.25f, 0.25f, 5)), Vector3(0.25f, 0.25f, 0));
	EXPECT_EQ(UNIT_TRIANGLE.get_closest_point_to(Vector3(-1, -1, 0)), Vector3(0, 0, 0));
	expect_near(UNIT_TRIANGLE.get_closest_point_to(Vector3(1, 1, 0)), Vector3(0.5f, 0.5f, 0));
	expect_near(UNIT_TRIANGLE.get_closest_point_to(Vector3(3, -1, 2)), Vector3(1, 0, 0));
	expect_near(UNIT_TRIANGLE.get_closest_point_to(Vector3(0.5f, -2, 0)), Vector3(0.5f, 0, 0));
	expect_near(UNIT_TRIANGLE.get_closest_point_to(Vector3(-3, 0.5f, -1)), Vector3(0, 0.5f, 0));
}

TEST(Face3, Support) {
	Vector3 vertices[3];
	int32_t count = -1;
	const Transform3D shift(Basis(), Vector3(10, 0, 0));

	UNIT_TRIANGLE.get_support(Vector3(0, 0, -1), shift, vertices, &count, 3);
	ASSERT_EQ(count, 3);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(vertices[i], UNIT_TRIANGLE.vertex[i] + Vector3(10, 0, 0));
	}
	UNIT_TRIANGLE.get_support(Vector3(0, 0, -1), shift, vertices, &count, 2);
	EXPECT_EQ(count, 2);

	UNIT_TRIANGLE.get_support(Vector3(1, 0, 0), Transform3D(), vertices, &count, 3);
	ASSERT_EQ(count, 1);
	EXPECT_EQ(vertices[0], Vector3(1, 0, 0));

	// Perpendicular to edge 0 (corner 0 to corner 1): that edge.
	UNIT_TRIANGLE.get_support(Vector3(0, -1, 0), Transform3D(), vertices, &count, 3);
	ASSERT_EQ(count, 2);
	EXPECT_EQ(vertices[0], Vector3(0, 0, 0));
	EXPECT_EQ(vertices[1], Vector3(1, 0, 0));

	count = -1;
	vertices[0] = Vector3(7, 7, 7);
	UNIT_TRIANGLE.get_support(Vector3(1, 0, 0), Transform3D(), vertices, &count, 0);
	EXPECT_EQ(count, -1);
	EXPECT_EQ(vertices[0], Vector3(7, 7, 7));
}

TEST(Face3, OverlapsBox) {
	EXPECT_TRUE(UNIT_TRIANGLE.overlaps_aabb(AABB(Vector3(0.1f, 0.1f, -0.1f), Vector3(0.2f, 0.2f, 0.2f))));
	// Straddles the triangle's plane but lies beside the triangle, past its hypotenuse.
	EXPECT_FALSE(UNIT_TRIANGLE.overlaps_aabb(AABB(Vector3(0.8f, 0.8f, -0.1f), Vector3(0.2f, 0.2f, 0.2f))));
	// Touches the plane from one side only.
	EXPECT_FALSE(UNIT_TRIANGLE.overlaps_aabb(AABB(Vector3(0.1f, 0.1f, 0.0f), Vector3(0.2f, 0.2f, 0.2f))));
	EXPECT_FALSE(UNIT_TRIANGLE.overlaps_aabb(AABB(Vector3(2, 0, -1), Vector3(1, 1, 2))));
}

TEST(Face3, RayAndSegment) {
	Vector3 point;
	EXPECT_TRUE(UNIT_TRIANGLE.intersects_ray(Vector3(0.2f, 0.2f, 1), Vector3(0, 0, -1), &point));
	expect_near(point, Vector3(0.2f, 0.2f, 0));
	EXPECT_FALSE(UNIT_TRIANGLE.intersects_segment(Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, 0.5f), &point));
	EXPECT_TRUE(UNIT_TRIANGLE.intersects_segment(Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, -0.5f), &point));
}

TEST(Face3, RandomPointsLieInside) {
	for (int i = 0; i < 200; i++) {
		const Vector3 p = UNIT_TRIANGLE.random_point_inside();
		EXPECT_GE(p.x, -1e-6f);
		EXPECT_GE(p.y, -1e-6f);
		EXPECT_LE(p.x + p.y, 1 + 1e-6f);
		EXPECT_EQ(p.z, 0.0f);
	}
}
