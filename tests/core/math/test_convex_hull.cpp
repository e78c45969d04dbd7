#include "core/math/convex_hull.h"
#include "core/math/convex_hull_internal.h"

#include "qhull_oracle.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

using WideInt = ConvexHullInternal::WideInt;
using Ratio64 = ConvexHullInternal::Ratio64;
using Ratio128 = ConvexHullInternal::Ratio128;

typedef __int128 int128_t;
typedef unsigned __int128 uint128_t;

int128_t as_int128(const WideInt &p_value) {
	return int128_t((uint128_t(p_value.high) << 64) | p_value.low);
}

WideInt from_int128(int128_t p_value) {
	return WideInt(uint64_t(uint128_t(p_value)), uint64_t(uint128_t(p_value) >> 64));
}

Vector<Vector3> hull_points_of(std::initializer_list<Vector3> p_points) {
	Vector<Vector3> points;
	for (const Vector3 &point : p_points) {
		points.push_back(point);
	}
	return points;
}

Vector<Vector3> cube_corners(real_t p_half) {
	Vector<Vector3> points;
	for (int i = 0; i < 8; i++) {
		points.push_back(Vector3(i & 4 ? p_half : -p_half, i & 2 ? p_half : -p_half, i & 1 ? p_half : -p_half));
	}
	return points;
}

// Every half-edge's reverse points back, its ring around the source vertex closes, and every face
// cycle closes.
void expect_consistent_half_edges(const ConvexHullBuilder &p_builder) {
	const int32_t count = int32_t(p_builder.edges.size());
	ASSERT_EQ(count % 2, 0);
	for (int32_t i = 0; i < count; i++) {
		const ConvexHullBuilder::HullEdge &edge = p_builder.edges[i];
		ASSERT_EQ(edge.reverse_offset, (i % 2 == 0) ? 1 : -1);
		const int32_t next = i + edge.next_offset;
		ASSERT_GE(next, 0);
		ASSERT_LT(next, count);
		EXPECT_EQ(p_builder.edges[next].source_vertex(), edge.source_vertex());
	}
	for (uint32_t f = 0; f < p_builder.faces.size(); f++) {
		const ConvexHullBuilder::HullEdge *start = &p_builder.edges[p_builder.faces[f]];
		const ConvexHullBuilder::HullEdge *e = start;
		int32_t steps = 0;
		do {
			e = e->next_around_face();
			ASSERT_LE(++steps, count);
		} while (e != start);
	}
}

// V − E + F for the record, and every edge with both faces set.
void expect_closed_polyhedron(const Geometry3D::PolyhedronData &p_mesh) {
	EXPECT_EQ(int64_t(p_mesh.vertices.size()) - int64_t(p_mesh.edges.size()) + int64_t(p_mesh.faces.size()), 2);
	for (uint32_t i = 0; i < p_mesh.edges.size(); i++) {
		const Geometry3D::PolyhedronEdge &edge = p_mesh.edges[i];
		EXPECT_LT(edge.first_vertex, edge.second_vertex);
		EXPECT_GE(edge.first_face, 0);
		EXPECT_GE(edge.second_face, 0);
		EXPECT_NE(edge.first_face, edge.second_face);
	}
}

} // namespace

TEST(ConvexHullExactNumbers, WideIntArithmeticMatchesNative128Bits) {
	const int64_t values[] = { 0, 1, -1, 7, -13, 10216, -20432, INT64_MAX, INT64_MIN, 0x123456789abcdefLL, -0x7edcba9876543210LL };
	for (int64_t a : values) {
		for (int64_t b : values) {
			SCOPED_TRACE(testing::Message() << a << " " << b);
			EXPECT_EQ(as_int128(WideInt::multiply(a, b)), int128_t(a) * int128_t(b));
			EXPECT_EQ(as_int128(WideInt(a) + WideInt(b)), int128_t(a) + int128_t(b));
			EXPECT_EQ(as_int128(WideInt(a) - WideInt(b)), int128_t(a) - int128_t(b));
			const int128_t product = int128_t(a) * int128_t(3);
			if (b != INT64_MIN) {
				// times wraps modulo 2^128 like the native type.
				EXPECT_EQ(as_int128(from_int128(product).times(b)), int128_t(uint128_t(product) * uint128_t(int128_t(b))));
			}
			const int expected_sign = a > 0 ? 1 : (a < 0 ? -1 : 0);
			EXPECT_EQ(WideInt(a).get_sign(), expected_sign);
		}
		EXPECT_EQ(as_int128(-WideInt(a)), -int128_t(a));
	}
	EXPECT_EQ(WideInt::multiply(~uint64_t(0), ~uint64_t(0)).high, ~uint64_t(0) - 1);
	EXPECT_EQ(WideInt(uint64_t(5)).ucmp(WideInt(int64_t(-1))), -1); // Unsigned: -1 is the largest.
	EXPECT_FLOAT_EQ(WideInt(uint64_t(0), uint64_t(1)).to_real(), 18446744073709551616.0f);
	EXPECT_FLOAT_EQ(WideInt(int64_t(-12345)).to_real(), -12345.0f);
}

TEST(ConvexHullExactNumbers, WideProductGivesTheFull256Bits) {
	// (2^128 − 1)² = 2^256 − 2^129 + 1.
	WideInt low;
	WideInt high;
	const WideInt all_ones(~uint64_t(0), ~uint64_t(0));
	ConvexHullInternal::wide_product(all_ones, all_ones, low, high);
	EXPECT_EQ(low.low, 1u);
	EXPECT_EQ(low.high, 0u);
	EXPECT_EQ(high.low, ~uint64_t(0) - 1);
	EXPECT_EQ(high.high, ~uint64_t(0));

	const WideInt a(uint64_t(0x1234567890abcdefULL), uint64_t(3));
	const WideInt b(uint64_t(0xfedcba0987654321ULL), uint64_t(0));
	ConvexHullInternal::wide_product(a, b, low, high);
	const uint128_t expected_low = ((uint128_t(3) << 64) | 0x1234567890abcdefULL) * uint128_t(0xfedcba0987654321ULL);
	EXPECT_EQ(low.low, uint64_t(expected_low));
	EXPECT_EQ(low.high, uint64_t(expected_low >> 64));
	// 3·2^64 · b overflows into the high half: 3·b >> 64.
	EXPECT_EQ(high.low, uint64_t((uint128_t(3) * 0xfedcba0987654321ULL + ((uint128_t(0x1234567890abcdefULL) * 0xfedcba0987654321ULL) >> 64)) >> 64));
	EXPECT_EQ(high.high, 0u);
}

TEST(ConvexHullExactNumbers, Ratio64ComparesExactlyWithSignsAndInfinities) {
	struct Case {
		int64_t an, ad, bn, bd;
		int expected;
	};
	const Case cases[] = {
		{ 1, 3, 1, 2, -1 },
		{ 2, 4, 1, 2, 0 },
		{ -1, 2, 1, 2, -1 },
		{ 1, -2, -1, 2, 0 },
		{ 0, 5, 0, -7, 0 },
		{ -1, 0, -1000000, 1, -1 }, // Negative infinity lies below every finite value.
		{ INT64_MAX, INT64_MAX - 1, INT64_MAX - 1, INT64_MAX - 2, -1 }, // Needs the 128-bit products.
		{ 3, 1, 2, 1, 1 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.an << "/" << c.ad << " vs " << c.bn << "/" << c.bd);
		const int cmp = Ratio64(c.an, c.ad).compare(Ratio64(c.bn, c.bd));
		EXPECT_EQ(cmp > 0 ? 1 : (cmp < 0 ? -1 : 0), c.expected);
	}
	EXPECT_TRUE(Ratio64(-3, 0).is_negative_infinity());
	EXPECT_FALSE(Ratio64(3, 0).is_negative_infinity());
	EXPECT_TRUE(Ratio64(0, 0).is_undefined());
}

TEST(ConvexHullExactNumbers, Ratio128ComparesLargeAndSmallForms) {
	// 10^30 / 3 against 333333333333333333333333333334 / 1.
	const WideInt ten_30 = WideInt::multiply(int64_t(1000000000000000LL), int64_t(1000000000000000LL));
	const Ratio128 third(ten_30, WideInt(int64_t(3)));
	const Ratio128 above(WideInt::multiply(int64_t(333333333333333LL), int64_t(1000000000000000LL)) + WideInt(int64_t(333333333333334LL)), WideInt(int64_t(1)));
	EXPECT_LT(third.compare(above), 0);
	EXPECT_GT(above.compare(third), 0);
	EXPECT_EQ(third.compare(third), 0);

	const Ratio128 minus_seven_halves(WideInt(int64_t(7)), WideInt(int64_t(-2)));
	EXPECT_EQ(minus_seven_halves.sign, -1);
	EXPECT_LT(minus_seven_halves.compare(int64_t(-3)), 0);
	EXPECT_GT(minus_seven_halves.compare(int64_t(-4)), 0);
	EXPECT_LT(minus_seven_halves.compare(int64_t(0)), 0);
	EXPECT_GT(Ratio128(int64_t(5)).compare(minus_seven_halves), 0);
	EXPECT_LT(Ratio128(int64_t(-4)).compare(minus_seven_halves), 0);
	EXPECT_EQ(Ratio128(WideInt(int64_t(9)), WideInt(int64_t(3))).compare(int64_t(3)), 0);
	EXPECT_EQ(Ratio128(int64_t(0)).compare(Ratio128(WideInt(int64_t(0)), WideInt(int64_t(5)))), 0);
}

TEST(ConvexHull, EmptyListFailsAndLeavesTheRecordEmpty) {
	Geometry3D::PolyhedronData mesh;
	mesh.vertices.push_back(Vector3(1, 2, 3));
	EXPECT_EQ(ConvexHullBuilder::convex_hull(Vector<Vector3>(), mesh), FAILED);
	EXPECT_EQ(mesh.vertices.size(), 0u);
	EXPECT_EQ(mesh.edges.size(), 0u);
	EXPECT_EQ(mesh.faces.size(), 0u);
}

TEST(ConvexHull, OnePointOrOneGridCellGivesOneVertex) {
	const Vector<Vector3> inputs[] = {
		hull_points_of({ Vector3(1, 2, 3) }),
		hull_points_of({ Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(1, 2, 3) }),
	};
	for (const Vector<Vector3> &points : inputs) {
		Geometry3D::PolyhedronData mesh;
		EXPECT_EQ(ConvexHullBuilder::convex_hull(points, mesh), OK);
		ASSERT_EQ(mesh.vertices.size(), 1u);
		EXPECT_EQ(mesh.vertices[0], Vector3(1, 2, 3));
		EXPECT_EQ(mesh.edges.size(), 0u);
		EXPECT_EQ(mesh.faces.size(), 0u);
	}
}

TEST(ConvexHull, TwoPointsAndCollinearInputGiveOneEdgeAndATwoIndexFace) {
	const Vector<Vector3> inputs[] = {
		hull_points_of({ Vector3(0, 0, 0), Vector3(2, 1, 0) }),
		hull_points_of({ Vector3(0, 0, 0), Vector3(0.5f, 0.25f, 0), Vector3(2, 1, 0), Vector3(1, 0.5f, 0), Vector3(1.5f, 0.75f, 0) }),
	};
	for (const Vector<Vector3> &points : inputs) {
		ErrorCapture errors;
		Geometry3D::PolyhedronData mesh;
		EXPECT_EQ(ConvexHullBuilder::convex_hull(points, mesh), OK);
		ASSERT_EQ(mesh.vertices.size(), 2u);
		std::set<std::pair<float, float>> ends;
		for (uint32_t i = 0; i < 2; i++) {
			ends.insert({ mesh.vertices[i].x, mesh.vertices[i].y });
		}
		EXPECT_TRUE(ends.count({ 0.0f, 0.0f }));
		EXPECT_TRUE(ends.count({ 2.0f, 1.0f }));
		ASSERT_EQ(mesh.edges.size(), 1u);
		EXPECT_EQ(mesh.edges[0].first_face, 0);
		EXPECT_EQ(mesh.edges[0].second_face, 0);
		ASSERT_EQ(mesh.faces.size(), 1u);
		EXPECT_EQ(mesh.faces[0].indices.size(), 2u);
		EXPECT_EQ(mesh.faces[0].plane, Plane());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_TRUE(errors.has_error("Too few vertices per face.", "convex_hull"));
		EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	}
}

TEST(ConvexHull, FlatSquareWithCentreGivesTwoOppositeFaces) {
	const Vector<Vector3> points = hull_points_of({ Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 2), Vector3(0, 0, 2), Vector3(1, 0, 1) });
	ErrorCapture errors;
	Geometry3D::PolyhedronData mesh;
	EXPECT_EQ(ConvexHullBuilder::convex_hull(points, mesh), OK);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(mesh.vertices.size(), 4u); // The centre is dropped.
	ASSERT_EQ(mesh.faces.size(), 2u);
	EXPECT_EQ(mesh.faces[0].indices.size(), 4u);
	EXPECT_EQ(mesh.faces[1].indices.size(), 4u);
	EXPECT_NEAR(mesh.faces[0].plane.normal.dot(mesh.faces[1].plane.normal), -1.0f, 1e-6f);
	EXPECT_NEAR(Math::abs(mesh.faces[0].plane.normal.y), 1.0f, 1e-6f);
	ASSERT_EQ(mesh.edges.size(), 4u);
	for (uint32_t i = 0; i < mesh.edges.size(); i++) {
		EXPECT_NE(mesh.edges[i].first_face, mesh.edges[i].second_face);
		EXPECT_GE(mesh.edges[i].second_face, 0);
	}
}

TEST(ConvexHull, CubeGivesEightVerticesTwelveEdgesAndSixOutwardQuads) {
	ErrorCapture errors;
	Geometry3D::PolyhedronData mesh;
	EXPECT_EQ(ConvexHullBuilder::convex_hull(cube_corners(1), mesh), OK);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(mesh.vertices.size(), 8u);
	EXPECT_EQ(mesh.edges.size(), 12u);
	ASSERT_EQ(mesh.faces.size(), 6u);
	expect_closed_polyhedron(mesh);
	std::set<std::vector<int>> normals;
	for (uint32_t f = 0; f < mesh.faces.size(); f++) {
		const Geometry3D::PolyhedronFace &face = mesh.faces[f];
		EXPECT_EQ(face.indices.size(), 4u);
		Vector3 centroid;
		for (uint32_t i = 0; i < face.indices.size(); i++) {
			centroid += mesh.vertices[face.indices[i]];
		}
		centroid /= real_t(face.indices.size());
		EXPECT_GT(face.plane.normal.dot(centroid), 0.0f); // Outward from the cube's centre.
		EXPECT_NEAR(face.plane.d, 1.0f, 1e-6f);
		normals.insert({ int(std::lround(face.plane.normal.x)), int(std::lround(face.plane.normal.y)), int(std::lround(face.plane.normal.z)) });
		// Clockwise seen from outside: the clockwise plane of the first three indices is the face plane.
		const Plane clockwise(mesh.vertices[face.indices[0]], mesh.vertices[face.indices[1]], mesh.vertices[face.indices[2]]);
		EXPECT_TRUE(clockwise.normal.is_equal_approx(face.plane.normal));
	}
	EXPECT_EQ(normals.size(), 6u);
}

TEST(ConvexHull, DuplicatesAndSubGridPointsMergeIntoOneVertex) {
	Vector<Vector3> points = cube_corners(1);
	// Copies of every corner, and points within a thousandth of a grid step of a corner.
	for (int i = 0; i < 8; i++) {
		for (int k = 0; k < 5; k++) {
			points.push_back(points[i]);
			points.push_back(points[i] + Vector3(1e-8f, 0, 0));
		}
	}
	Geometry3D::PolyhedronData mesh;
	EXPECT_EQ(ConvexHullBuilder::convex_hull(points, mesh), OK);
	EXPECT_EQ(mesh.vertices.size(), 8u);
	EXPECT_EQ(mesh.faces.size(), 6u);
	expect_closed_polyhedron(mesh);
}

TEST(ConvexHull, VerticesLieOnTheGridWithinOneStepTowardTheMinimumCorner) {
	const Vector<Vector3> points = hull_points_of({ Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 7, 0), Vector3(0, 0, 3), Vector3(3.3333333f, 2.2222222f, 1.1111111f) });
	ConvexHullBuilder builder;
	builder.build(points.ptr(), int32_t(points.size()), -1, -1);
	const Vector3 step = Vector3(10, 7, 3) / real_t(ConvexHullInternal::GRID_EXTENT);
	for (uint32_t i = 0; i < builder.vertices.size(); i++) {
		const Vector3 v = builder.vertices[i];
		float best = 1e30f;
		for (int64_t j = 0; j < points.size(); j++) {
			const Vector3 d = points[j] - v;
			if (d.x >= -1e-4f && d.y >= -1e-4f && d.z >= -1e-4f && d.x <= step.x * 1.001f && d.y <= step.y * 1.001f && d.z <= step.z * 1.001f) {
				best = 0;
			}
		}
		EXPECT_EQ(best, 0.0f) << "vertex " << i << " is not within one step below an input point";
	}
	expect_consistent_half_edges(builder);
}

TEST(ConvexHull, RandomCloudsAreClosedContainTheirPointsAndMatchQhull) {
	std::mt19937 generator(20240601);
	const int counts[] = { 4, 10, 50, 200, 1000 };
	const float extents[] = { 1.0f, 0.001f, 250.0f };
	for (int count : counts) {
		for (float extent : extents) {
			SCOPED_TRACE(testing::Message() << count << " points, extent " << extent);
			std::uniform_real_distribution<float> coordinate(-extent, extent);
			Vector<Vector3> points;
			std::vector<double> xyz;
			for (int i = 0; i < count; i++) {
				const Vector3 p(coordinate(generator), coordinate(generator) * 0.5f, coordinate(generator) * 0.25f);
				points.push_back(p);
				xyz.insert(xyz.end(), { double(p.x), double(p.y), double(p.z) });
			}
			Geometry3D::PolyhedronData mesh;
			ASSERT_EQ(ConvexHullBuilder::convex_hull(points, mesh), OK);
			expect_closed_polyhedron(mesh);

			// Every input point inside, up to one grid cell.
			const float cell = Vector3(2 * extent, extent, 0.5f * extent).length() / ConvexHullInternal::GRID_EXTENT;
			for (int64_t i = 0; i < points.size(); i++) {
				for (uint32_t f = 0; f < mesh.faces.size(); f++) {
					ASSERT_LE(mesh.faces[f].plane.distance_to(points[i]), cell * 1.5f) << "point " << i << " face " << f;
				}
			}

			const QhullResult oracle = qhull_vertices(xyz);
			ASSERT_TRUE(oracle.ok);
			EXPECT_EQ(mesh.vertices.size(), oracle.vertex_indices.size());
			// Each qhull vertex has one of ours within a grid step, and the other way round.
			const Vector3 step = Vector3(4 * extent, extent, 0.5f * extent) / real_t(ConvexHullInternal::GRID_EXTENT) * 1.01f;
			const auto near = [&](const Vector3 &p_a, const Vector3 &p_b) {
				const Vector3 d = (p_a - p_b).abs();
				return d.x <= step.x && d.y <= step.y && d.z <= step.z;
			};
			for (int index : oracle.vertex_indices) {
				bool found = false;
				for (uint32_t v = 0; v < mesh.vertices.size() && !found; v++) {
					found = near(points[index], mesh.vertices[v]);
				}
				EXPECT_TRUE(found) << "qhull vertex " << index;
			}
			for (uint32_t v = 0; v < mesh.vertices.size(); v++) {
				bool found = false;
				for (size_t k = 0; k < oracle.vertex_indices.size() && !found; k++) {
					found = near(points[oracle.vertex_indices[k]], mesh.vertices[v]);
				}
				EXPECT_TRUE(found) << "our vertex " << v;
			}
		}
	}
}

TEST(ConvexHull, PointsOnSphereSharingGridColumnsStayClosed) {
	// Many points share grid x and y (stacked columns) and lie in common planes.
	Vector<Vector3> points;
	for (int x = 0; x < 6; x++) {
		for (int y = 0; y < 6; y++) {
			for (int z = 0; z < 6; z++) {
				points.push_back(Vector3(real_t(x), real_t(y), real_t(z)));
			}
		}
	}
	Geometry3D::PolyhedronData mesh;
	ASSERT_EQ(ConvexHullBuilder::convex_hull(points, mesh), OK);
	expect_closed_polyhedron(mesh);
	EXPECT_EQ(mesh.vertices.size(), 8u);
	EXPECT_EQ(mesh.faces.size(), 6u);
}

TEST(ConvexHull, NonFiniteInputIsRefused) {
	const Vector<Vector3> inputs[] = {
		hull_points_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(NAN, 0, 1), Vector3(0, 1, 0) }),
		hull_points_of({ Vector3(0, 0, 0), Vector3(INFINITY, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) }),
		hull_points_of({ Vector3(-3e38f, 0, 0), Vector3(3e38f, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) }), // Infinite box.
	};
	for (const Vector<Vector3> &points : inputs) {
		ErrorCapture errors;
		Geometry3D::PolyhedronData mesh;
		mesh.vertices.push_back(Vector3());
		EXPECT_EQ(ConvexHullBuilder::convex_hull(points, mesh), FAILED);
		EXPECT_EQ(mesh.vertices.size(), 0u);
		EXPECT_EQ(mesh.faces.size(), 0u);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "convex_hull");

		ConvexHullBuilder builder;
		builder.vertices.push_back(Vector3());
		EXPECT_EQ(builder.build(points.ptr(), int32_t(points.size()), 0.1f, 0), 0.0f);
		EXPECT_EQ(builder.vertices.size(), 0u);
		EXPECT_EQ(builder.edges.size(), 0u);
		EXPECT_EQ(builder.faces.size(), 0u);
		EXPECT_EQ(errors.count(), 2u);
	}
}

TEST(ConvexHull, HugeFiniteCoordinatesStillGiveAHull) {
	const Vector<Vector3> points = hull_points_of({ Vector3(-1e38f, 0, 0), Vector3(1e38f, 0, 0), Vector3(0, 1e38f, 0), Vector3(0, 0, 1e38f) });
	ErrorCapture errors;
	Geometry3D::PolyhedronData mesh;
	EXPECT_EQ(ConvexHullBuilder::convex_hull(points, mesh), OK);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(mesh.vertices.size(), 4u);
	EXPECT_EQ(mesh.faces.size(), 4u);
	expect_closed_polyhedron(mesh);
}

TEST(ConvexHullShrink, HullWithoutVolumeIsNotShrunk) {
	const Vector<Vector3> square = hull_points_of({ Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 2), Vector3(0, 0, 2) });
	ConvexHullBuilder builder;
	EXPECT_EQ(builder.build(square.ptr(), 4, 0.1f, 0), 0.0f);
	EXPECT_EQ(builder.vertices.size(), 4u);
	EXPECT_EQ(builder.faces.size(), 2u);
}

TEST(ConvexHullShrink, OverShrinkingEmptiesTheHull) {
	const Vector<Vector3> cube = cube_corners(1);
	ConvexHullBuilder builder;
	EXPECT_EQ(builder.build(cube.ptr(), 8, 5.0f, 0), -5.0f);
	EXPECT_EQ(builder.vertices.size(), 0u);
	EXPECT_EQ(builder.edges.size(), 0u);
	EXPECT_EQ(builder.faces.size(), 0u);
}

TEST(ConvexHullShrink, FacesMoveInwardByTheAmountOrTheClampedAmount) {
	const Vector<Vector3> cube = cube_corners(1);
	ConvexHullBuilder builder;
	EXPECT_EQ(builder.build(cube.ptr(), 8, 0.25f, 0), 0.25f);
	EXPECT_EQ(builder.vertices.size(), 8u);
	EXPECT_EQ(builder.faces.size(), 6u);
	expect_consistent_half_edges(builder);
	const float step = 2.0f / ConvexHullInternal::GRID_EXTENT;
	for (uint32_t i = 0; i < builder.vertices.size(); i++) {
		for (int axis = 0; axis < 3; axis++) {
			EXPECT_NEAR(Math::abs(builder.vertices[i][axis]), 0.75f, 2 * step);
		}
	}

	// The inner radius is 1: a clamp of 0.5 limits any amount to 0.5.
	const real_t applied = builder.build(cube.ptr(), 8, 10.0f, 0.5f);
	EXPECT_NEAR(applied, 0.5f, 1e-4f);
	for (uint32_t i = 0; i < builder.vertices.size(); i++) {
		EXPECT_NEAR(Math::abs(builder.vertices[i].x), 0.5f, 2 * step);
	}
}

TEST(ConvexHullShrink, ShrinkingARandomHullIsRepeatableAndStaysInside) {
	std::mt19937 generator(77);
	std::uniform_real_distribution<float> coordinate(-1, 1);
	Vector<Vector3> points;
	for (int i = 0; i < 300; i++) {
		points.push_back(Vector3(coordinate(generator), coordinate(generator), coordinate(generator)));
	}
	ConvexHullBuilder first;
	const real_t amount = first.build(points.ptr(), int32_t(points.size()), 0.05f, 0.5f);
	EXPECT_GT(amount, 0.0f);
	expect_consistent_half_edges(first);
	ConvexHullBuilder second;
	EXPECT_EQ(second.build(points.ptr(), int32_t(points.size()), 0.05f, 0.5f), amount);
	ASSERT_EQ(first.vertices.size(), second.vertices.size());
	for (uint32_t i = 0; i < first.vertices.size(); i++) {
		EXPECT_EQ(first.vertices[i], second.vertices[i]);
	}

	Geometry3D::PolyhedronData unshrunk;
	ASSERT_EQ(ConvexHullBuilder::convex_hull(points, unshrunk), OK);
	for (uint32_t i = 0; i < first.vertices.size(); i++) {
		for (uint32_t f = 0; f < unshrunk.faces.size(); f++) {
			EXPECT_LE(unshrunk.faces[f].plane.distance_to(first.vertices[i]), -amount * 0.9f);
		}
	}
}
