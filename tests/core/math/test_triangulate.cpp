#include "core/math/triangulate.h"
#include "core/math/vector2.h"

#include "tests/core/math/polygon_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> indices_of(const Vector<int32_t> &p_indices) {
	return std::vector<int32_t>(p_indices.ptr(), p_indices.ptr() + p_indices.size());
}

struct TriangulateCase {
	const char *name;
	Vector<Vector2> contour;
	bool expected_result;
	std::vector<int32_t> expected_indices;
};

} // namespace

TEST(TriangulateArea, SignFollowsTheWinding) {
	EXPECT_EQ(Triangulate::get_area(Vector<Vector2>()), 0.0f);
	EXPECT_EQ(Triangulate::get_area(points_of({ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } })), 4.0f);
	EXPECT_EQ(Triangulate::get_area(points_of({ { 0, 0 }, { 0, 2 }, { 2, 2 }, { 2, 0 } })), -4.0f);
}

TEST(TriangulateInsideTriangle, StrictLeavesOutTheBoundary) {
	// Counter-clockwise (0, 0), (2, 0), (0, 2).
	EXPECT_TRUE(Triangulate::is_inside_triangle(0, 0, 2, 0, 0, 2, 0.5f, 0.5f, true));
	EXPECT_TRUE(Triangulate::is_inside_triangle(0, 0, 2, 0, 0, 2, 1, 0, false));
	EXPECT_FALSE(Triangulate::is_inside_triangle(0, 0, 2, 0, 0, 2, 1, 0, true));
	EXPECT_TRUE(Triangulate::is_inside_triangle(0, 0, 2, 0, 0, 2, 0, 0, false));
	EXPECT_FALSE(Triangulate::is_inside_triangle(0, 0, 2, 0, 0, 2, 2, 2, false));
	// Nothing is inside a clockwise triangle.
	EXPECT_FALSE(Triangulate::is_inside_triangle(0, 0, 0, 2, 2, 0, 0.5f, 0.5f, false));
}

TEST(TriangulateContour, TrianglesOfSmallContours) {
	const TriangulateCase cases[] = {
		{ "ccw square", points_of({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }), true, { 3, 0, 1, 1, 2, 3 } },
		{ "ccw triangle", points_of({ { 0, 0 }, { 1, 0 }, { 0, 1 } }), true, { 2, 0, 1 } },
		{ "cw triangle", points_of({ { 0, 0 }, { 0, 1 }, { 1, 0 } }), true, { 0, 2, 1 } },
		// The strict pass finds no ear; the relaxed one clips the flat triangle.
		{ "collinear", points_of({ { 0, 0 }, { 1, 0 }, { 2, 0 } }), true, { 0, 2, 1 } },
		{ "bow-tie", points_of({ { 0, 0 }, { 1, 1 }, { 1, 0 }, { 0, 1 } }), false, { 3, 2, 1 } },
		{ "two points", points_of({ { 0, 0 }, { 1, 0 } }), false, {} },
		{ "empty", Vector<Vector2>(), false, {} },
	};
	for (const TriangulateCase &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<int32_t> result;
		EXPECT_EQ(Triangulate::triangulate(c.contour, result), c.expected_result);
		EXPECT_EQ(indices_of(result), c.expected_indices);
	}
}

TEST(TriangulateContour, ClockwiseInputGivesCounterClockwiseTriangles) {
	const Vector<Vector2> contours[] = {
		points_of({ { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } }),
		// A point in the middle of an edge needs no relaxed pass.
		points_of({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 1, 1 } }),
		points_of({ { 0, 0 }, { 3, 0 }, { 3, 3 }, { 2, 3 }, { 2, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } }),
	};
	for (const Vector<Vector2> &contour : contours) {
		Vector<int32_t> result;
		ASSERT_TRUE(Triangulate::triangulate(contour, result));
		ASSERT_EQ(result.size(), 3 * (contour.size() - 2));
		double area = 0.0;
		for (int64_t i = 0; i < result.size(); i += 3) {
			const double triangle_area = signed_area({ contour[result[i]], contour[result[i + 1]], contour[result[i + 2]] });
			EXPECT_GT(triangle_area, 0.0);
			area += triangle_area;
		}
		EXPECT_FLOAT_EQ(float(area), std::abs(Triangulate::get_area(contour)));
	}
}

TEST(TriangulateContour, ASecondCallAppends) {
	const Vector<Vector2> square = points_of({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
	Vector<int32_t> result;
	ASSERT_TRUE(Triangulate::triangulate(square, result));
	ASSERT_TRUE(Triangulate::triangulate(square, result));
	EXPECT_EQ(indices_of(result), (std::vector<int32_t>{ 3, 0, 1, 1, 2, 3, 3, 0, 1, 1, 2, 3 }));
}
