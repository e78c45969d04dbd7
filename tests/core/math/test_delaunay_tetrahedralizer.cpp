#include "core/math/delaunay_tetrahedralizer.h"

#include "tests/core/math/qhull_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

namespace {

Vector<Vector3> delaunay_3d_points(std::initializer_list<Vector3> p_points) {
	Vector<Vector3> points;
	for (const Vector3 &point : p_points) {
		points.push_back(point);
	}
	return points;
}

std::vector<int> delaunay_3d_sorted(const DelaunayTetrahedralizer::OutputSimplex &p_simplex) {
	std::vector<int> indices(p_simplex.points, p_simplex.points + 4);
	std::sort(indices.begin(), indices.end());
	return indices;
}

bool delaunay_3d_uses(const Vector<DelaunayTetrahedralizer::OutputSimplex> &p_simplices, uint32_t p_index) {
	for (int64_t i = 0; i < p_simplices.size(); i++) {
		const uint32_t *p = p_simplices[i].points;
		if (std::find(p, p + 4, p_index) != p + 4) {
			return true;
		}
	}
	return false;
}

void expect_indices_below(const Vector<DelaunayTetrahedralizer::OutputSimplex> &p_simplices, int64_t p_count) {
	for (int64_t i = 0; i < p_simplices.size(); i++) {
		for (uint32_t index : p_simplices[i].points) {
			EXPECT_LT(int64_t(index), p_count);
		}
	}
}

} // namespace

TEST(DelaunayTetrahedralizer, DegenerateSetsGiveNothing) {
	const struct {
		const char *name;
		Vector<Vector3> points;
	} cases[] = {
		{ "none", Vector<Vector3>() },
		{ "one", delaunay_3d_points({ Vector3(1, 2, 3) }) },
		{ "three", delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }) },
		{ "all equal", delaunay_3d_points({ Vector3(2, 2, 2), Vector3(2, 2, 2), Vector3(2, 2, 2), Vector3(2, 2, 2), Vector3(2, 2, 2) }) },
		{ "coplanar", delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(0.5f, 0.3f, 0) }) },
		{ "collinear", delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3) }) },
		// The fourth point is within 0.001 of the plane of the other three.
		{ "nearly coplanar", delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, 0.3f, 0.0005f) }) },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_TRUE(DelaunayTetrahedralizer::tetrahedralize(c.points).is_empty());
	}
}

TEST(DelaunayTetrahedralizer, UnitTetrahedronIsOneRecord) {
	const Vector<DelaunayTetrahedralizer::OutputSimplex> simplices = DelaunayTetrahedralizer::tetrahedralize(
			delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) }));
	ASSERT_EQ(simplices.size(), 1);
	// The face opened by the last point, ascending, then that point.
	EXPECT_EQ(std::vector<int>(simplices[0].points, simplices[0].points + 4), (std::vector<int>{ 0, 1, 2, 3 }));
}

TEST(DelaunayTetrahedralizer, FourthPointJustOverTheFlatnessLimitIsKept) {
	// 0.002 above the plane of the other three is kept; 0.0005 is not (DegenerateSetsGiveNothing).
	EXPECT_EQ(DelaunayTetrahedralizer::tetrahedralize(
					  delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, 0.3f, 0.002f) }))
					  .size(),
			1);
}

TEST(DelaunayTetrahedralizer, PointsOnOneGridPlaceCountUnderTheLaterIndex) {
	// Index 4 repeats index 0 exactly, index 5 lands on index 1's grid place (1e-7 in a box of 1).
	const Vector<Vector3> points = delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
			Vector3(0, 0, 1), Vector3(0, 0, 0), Vector3(1 - 1e-7f, 0, 0) });
	const Vector<DelaunayTetrahedralizer::OutputSimplex> simplices = DelaunayTetrahedralizer::tetrahedralize(points);
	ASSERT_EQ(simplices.size(), 1);
	EXPECT_EQ(delaunay_3d_sorted(simplices[0]), (std::vector<int>{ 2, 3, 4, 5 }));
	EXPECT_FALSE(delaunay_3d_uses(simplices, 0));
	EXPECT_FALSE(delaunay_3d_uses(simplices, 1));
}

TEST(DelaunayTetrahedralizer, CubeCornersFillTheCubeWithoutFlatPieces) {
	Vector<Vector3> points;
	for (int i = 0; i < 8; i++) {
		points.push_back(Vector3(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
	}
	const Vector<DelaunayTetrahedralizer::OutputSimplex> simplices = DelaunayTetrahedralizer::tetrahedralize(points);
	expect_indices_below(simplices, 8);
	// Cospherical corners allow several splits; each piece has volume, and together they fill the cube.
	double volume = 0;
	for (int64_t i = 0; i < simplices.size(); i++) {
		const uint32_t *p = simplices[i].points;
		const Vector3 a = points[p[1]] - points[p[0]];
		const Vector3 b = points[p[2]] - points[p[0]];
		const Vector3 c = points[p[3]] - points[p[0]];
		const double piece = std::abs(double(a.cross(b).dot(c))) / 6;
		EXPECT_GT(piece, 0.01);
		volume += piece;
	}
	EXPECT_NEAR(volume, 1.0, 1e-6);
}

TEST(DelaunayTetrahedralizer, GridPointsAgreeWithQhull) {
	// Coordinates on the 2^16 grid with the box exactly [0, 1]³, so that snapping changes nothing
	// and qhull sees the same points.
	for (uint32_t seed : { 7u, 8u }) {
		SCOPED_TRACE(seed);
		std::mt19937 generator(seed);
		std::uniform_int_distribution<int> step(0, 65536);
		Vector<Vector3> points;
		points.push_back(Vector3(0, 0, 0));
		points.push_back(Vector3(1, 1, 1));
		for (int i = 0; i < 150; i++) {
			const float x = float(step(generator)) / 65536.0f;
			const float y = float(step(generator)) / 65536.0f;
			points.push_back(Vector3(x, y, float(step(generator)) / 65536.0f));
		}
		const Vector<DelaunayTetrahedralizer::OutputSimplex> simplices = DelaunayTetrahedralizer::tetrahedralize(points);

		std::vector<double> coordinates;
		for (int64_t i = 0; i < points.size(); i++) {
			coordinates.insert(coordinates.end(), { points[i].x, points[i].y, points[i].z });
		}
		const std::vector<std::vector<int>> expected = qhull_delaunay(coordinates, 3);
		ASSERT_FALSE(expected.empty());
		for (int64_t i = 0; i < simplices.size(); i++) {
			EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), delaunay_3d_sorted(simplices[i])));
		}
		// The flatness filter and the finite root leave out only a few thin pieces at the hull.
		EXPECT_GE(size_t(simplices.size()), expected.size() * 9 / 10);
	}
}

TEST(DelaunayTetrahedralizer, HostileCoordinatesKeepIndicesInRange) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const float huge = std::numeric_limits<float>::max();
	const Vector<Vector<Vector3>> inputs = {
		delaunay_3d_points({ Vector3(0, 0, 0), Vector3(nan, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 1, 1) }),
		delaunay_3d_points({ Vector3(nan, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) }),
		delaunay_3d_points({ Vector3(0, 0, 0), Vector3(inf, 0, 0), Vector3(1, 0, 0), Vector3(0, -inf, 0), Vector3(0, 0, 1) }),
		delaunay_3d_points({ Vector3(-huge, -huge, -huge), Vector3(huge, 0, 0), Vector3(0, huge, 0), Vector3(0, 0, huge), Vector3(1, 1, 1) }),
		delaunay_3d_points({ Vector3(0, 0, 0), Vector3(1e-30f, 0, 0), Vector3(0, 1e-30f, 0), Vector3(0, 0, 1e-30f) }),
		delaunay_3d_points({ Vector3(nan, nan, nan), Vector3(nan, nan, nan), Vector3(nan, nan, nan), Vector3(nan, nan, nan) }),
	};
	for (int64_t k = 0; k < inputs.size(); k++) {
		SCOPED_TRACE(k);
		expect_indices_below(DelaunayTetrahedralizer::tetrahedralize(inputs[k]), inputs[k].size());
	}
}
