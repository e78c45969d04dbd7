#include "core/math/delaunay_triangulator.h"
#include "core/math/geometry_2d.h"

#include "tests/core/math/qhull_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

Vector<Vector2> delaunay_2d_points(std::initializer_list<Vector2> p_points) {
	Vector<Vector2> points;
	for (const Vector2 &point : p_points) {
		points.push_back(point);
	}
	return points;
}

Vector<Vector2> delaunay_2d_random_points(uint32_t p_seed, int p_count) {
	std::mt19937 generator(p_seed);
	std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
	Vector<Vector2> points;
	for (int i = 0; i < p_count; i++) {
		const float x = coordinate(generator);
		points.push_back(Vector2(x, coordinate(generator)));
	}
	return points;
}

std::vector<int> delaunay_2d_sorted(const DelaunayTriangle &p_triangle) {
	std::vector<int> indices(p_triangle.points, p_triangle.points + 3);
	std::sort(indices.begin(), indices.end());
	return indices;
}

} // namespace

TEST(DelaunayTriangulator, TooFewPointsGiveNoTriangles) {
	EXPECT_TRUE(DelaunayTriangulator::triangulate(Vector<Vector2>()).is_empty());
	EXPECT_TRUE(DelaunayTriangulator::triangulate(delaunay_2d_points({ Vector2(0, 0) })).is_empty());
	EXPECT_TRUE(DelaunayTriangulator::triangulate(delaunay_2d_points({ Vector2(0, 0), Vector2(1, 0) })).is_empty());
}

TEST(DelaunayTriangulator, OneTriangleKeepsItsCircle) {
	const Vector<DelaunayTriangle> triangles =
			DelaunayTriangulator::triangulate(delaunay_2d_points({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }));
	ASSERT_EQ(triangles.size(), 1);
	EXPECT_EQ(delaunay_2d_sorted(triangles[0]), (std::vector<int>{ 0, 1, 2 }));
	EXPECT_NEAR(triangles[0].circumcenter.x, 0.5f, 1e-6f);
	EXPECT_NEAR(triangles[0].circumcenter.y, 0.5f, 1e-6f);
	EXPECT_NEAR(triangles[0].circumradius_squared, 0.5f, 1e-6f);
}

TEST(DelaunayTriangulator, InsertionOrderDecidesTriangleOrder) {
	// The square's two triangles come from the edges of the hole point 3 opens, each closed by point 3.
	const Vector<DelaunayTriangle> triangles = DelaunayTriangulator::triangulate(
			delaunay_2d_points({ Vector2(0, 0), Vector2(2, 0), Vector2(2, 1), Vector2(0, 1.5f) }));
	ASSERT_EQ(triangles.size(), 2);
	for (int64_t i = 0; i < triangles.size(); i++) {
		EXPECT_LT(triangles[i].points[0], triangles[i].points[1]);
	}
	EXPECT_EQ(triangles[triangles.size() - 1].points[2], 3);
}

TEST(DelaunayTriangulator, CollinearAndCoincidentPointsGiveNoTriangles) {
	EXPECT_TRUE(DelaunayTriangulator::triangulate(
			delaunay_2d_points({ Vector2(0, 0), Vector2(1, 1), Vector2(2, 2), Vector2(3, 3) }))
						.is_empty());
	EXPECT_TRUE(DelaunayTriangulator::triangulate(
			delaunay_2d_points({ Vector2(4, 4), Vector2(4, 4), Vector2(4, 4) }))
						.is_empty());
}

TEST(DelaunayTriangulator, RandomPointsAgreeWithQhull) {
	for (uint32_t seed : { 1u, 2u, 3u }) {
		SCOPED_TRACE(seed);
		const Vector<Vector2> points = delaunay_2d_random_points(seed, 200);
		const Vector<DelaunayTriangle> triangles = DelaunayTriangulator::triangulate(points);

		std::vector<double> coordinates;
		for (int64_t i = 0; i < points.size(); i++) {
			coordinates.push_back(points[i].x);
			coordinates.push_back(points[i].y);
		}
		const std::vector<std::vector<int>> expected = qhull_delaunay(coordinates, 2);
		ASSERT_FALSE(expected.empty());

		// Every triangle is one of qhull's. The finite root triangle may cost a few thin triangles on
		// the hull, but never more than a small share of them.
		for (int64_t i = 0; i < triangles.size(); i++) {
			EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), delaunay_2d_sorted(triangles[i])));
		}
		EXPECT_GE(size_t(triangles.size()), expected.size() * 95 / 100);
	}
}

TEST(DelaunayTriangulator, NonFiniteAndDuplicatePointsKeepIndicesInRange) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const Vector<Vector<Vector2>> inputs = {
		delaunay_2d_points({ Vector2(0, 0), Vector2(nan, 1), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1) }),
		delaunay_2d_points({ Vector2(0, 0), Vector2(inf, 1), Vector2(1, 0), Vector2(0, -inf), Vector2(1, 1) }),
		delaunay_2d_points({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1) }),
		delaunay_2d_points({ Vector2(nan, nan), Vector2(nan, nan), Vector2(nan, nan) }),
	};
	for (int64_t k = 0; k < inputs.size(); k++) {
		SCOPED_TRACE(k);
		const Vector<DelaunayTriangle> triangles = DelaunayTriangulator::triangulate(inputs[k]);
		for (int64_t i = 0; i < triangles.size(); i++) {
			for (int32_t index : triangles[i].points) {
				EXPECT_GE(index, 0);
				EXPECT_LT(index, inputs[k].size());
			}
		}
	}
}
