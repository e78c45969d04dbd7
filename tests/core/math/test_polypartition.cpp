#include "core/math/polypartition.h"

#include "tests/core/math/polygon_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

PartitionPolygon ccw_square(float p_size = 1.0f) {
	return make_partition_polygon({ { 0, 0 }, { p_size, 0 }, { p_size, p_size }, { 0, p_size } });
}

// The outline (0, 0)–(4, 4) with the clockwise hole (1, 1)–(3, 3).
PartitionPolygonList square_with_hole() {
	PartitionPolygonList list;
	list.push_back(make_partition_polygon({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }));
	list.push_back(make_partition_polygon({ { 1, 1 }, { 1, 3 }, { 3, 3 }, { 3, 1 } }, true));
	return list;
}

} // namespace

TEST(PartitionPolygonRecord, CopiesOwnTheirPointsAndKeepTheHoleFlag) {
	PartitionPolygon original = make_partition_polygon({ { 1, 2 }, { 3, 4 }, { 5, 6 } }, true);
	PartitionPolygon copy(original);
	copy[0] = Vector2(9, 9);
	EXPECT_EQ(original[0], Vector2(1, 2));
	EXPECT_TRUE(copy.is_hole());

	PartitionPolygon assigned;
	assigned = original;
	EXPECT_EQ(ring_of(assigned), ring_of(original));
	EXPECT_TRUE(assigned.is_hole());

	PartitionPolygon &self = assigned;
	assigned = self;
	EXPECT_EQ(ring_of(assigned), ring_of(original));

	assigned.init(2);
	EXPECT_EQ(assigned.get_point_count(), 2);
	EXPECT_FALSE(assigned.is_hole());
	EXPECT_EQ(assigned[1], Vector2());

	assigned.make_triangle(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1));
	EXPECT_EQ(ring_of(assigned), (Ring{ { 0, 0 }, { 1, 0 }, { 0, 1 } }));
	assigned.clear();
	EXPECT_EQ(assigned.get_point_count(), 0);
	EXPECT_EQ(assigned.get_orientation(), ORIENTATION_NONE);
}

TEST(PartitionPolygonRecord, OrientationFollowsTheShoelaceSign) {
	PartitionPolygon square = ccw_square();
	EXPECT_EQ(square.get_orientation(), ORIENTATION_CCW);

	square.set_orientation(ORIENTATION_CCW);
	EXPECT_EQ(ring_of(square), ring_of(ccw_square()));
	square.set_orientation(ORIENTATION_CW);
	EXPECT_EQ(ring_of(square), (Ring{ { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } }));
	EXPECT_EQ(square.get_orientation(), ORIENTATION_CW);

	// Asking for no orientation reverses any polygon of non-zero area.
	square.set_orientation(ORIENTATION_NONE);
	EXPECT_EQ(square.get_orientation(), ORIENTATION_CCW);

	PartitionPolygon flat = make_partition_polygon({ { 0, 0 }, { 1, 1 }, { 2, 2 } });
	EXPECT_EQ(flat.get_orientation(), ORIENTATION_NONE);
	flat.set_orientation(ORIENTATION_NONE);
	flat.set_orientation(ORIENTATION_CW);
	EXPECT_EQ(ring_of(flat), (Ring{ { 0, 0 }, { 1, 1 }, { 2, 2 } }));
}

TEST(PolygonPartitionerPredicates, SegmentsIntersectAtSharedEndsAndCollinearRuns) {
	struct Case {
		Vector2 a1, a2, b1, b2;
		int32_t expected;
	};
	const Case cases[] = {
		{ { 0, 0 }, { 2, 2 }, { 0, 2 }, { 2, 0 }, 1 }, // Crossing.
		{ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, 0 }, // Parallel, apart.
		{ { 0, 0 }, { 2, 0 }, { 1, 0 }, { 1, 5 }, 1 }, // Touching inside the first.
		{ { 0, 0 }, { 2, 0 }, { 2, 0 }, { 3, 1 }, 0 }, // A shared end.
		{ { 0, 0 }, { 2, 0 }, { 0, 0 }, { 1, 0 }, 0 }, // A shared end, overlapping.
		{ { 0, 0 }, { 2, 0 }, { 1, 0 }, { 3, 0 }, 1 }, // Collinear, overlapping.
		{ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, 1 }, // Collinear, apart on one line.
	};
	for (const Case &c : cases) {
		EXPECT_EQ(PolygonPartitioner::segments_intersect(c.a1, c.a2, c.b1, c.b2), c.expected)
				<< c.a1.x << "," << c.a1.y << " " << c.a2.x << "," << c.a2.y << " / " << c.b1.x << "," << c.b1.y;
	}
}

TEST(PolygonPartitionerPredicates, TurnsConesAndTriangles) {
	EXPECT_TRUE(PolygonPartitioner::is_convex(Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)));
	EXPECT_TRUE(PolygonPartitioner::is_reflex(Vector2(0, 0), Vector2(1, 0), Vector2(1, -1)));
	EXPECT_FALSE(PolygonPartitioner::is_convex(Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)));
	EXPECT_FALSE(PolygonPartitioner::is_reflex(Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)));

	// Boundary points count as inside.
	EXPECT_TRUE(PolygonPartitioner::is_inside(Vector2(0, 0), Vector2(2, 0), Vector2(0, 2), Vector2(1, 0)));
	EXPECT_FALSE(PolygonPartitioner::is_inside(Vector2(0, 0), Vector2(2, 0), Vector2(0, 2), Vector2(2, 2)));

	// Convex apex: only the wedge between the edges; reflex apex: everything but the opposite wedge.
	EXPECT_FALSE(PolygonPartitioner::in_cone(Vector2(1, 0), Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)));
	EXPECT_TRUE(PolygonPartitioner::in_cone(Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)));
	EXPECT_TRUE(PolygonPartitioner::in_cone(Vector2(1, 0), Vector2(0, 0), Vector2(0, 1), Vector2(-1, 1)));

	EXPECT_EQ(PolygonPartitioner::normalize(Vector2(0, 0)), Vector2(0, 0));
	EXPECT_EQ(PolygonPartitioner::normalize(Vector2(3, 4)), Vector2(0.6f, 0.8f));
	EXPECT_DOUBLE_EQ(PolygonPartitioner::distance(Vector2(1, 1), Vector2(4, 5)), 5.0);
}

TEST(PolygonPartitionerBridge, SquareWithHoleGivesTheBridgedPolygon) {
	PartitionPolygonList out;
	ASSERT_EQ(PolygonPartitioner::bridge_holes(square_with_hole(), out), 1);
	ASSERT_EQ(out.size(), 1);
	EXPECT_EQ(ring_of(out.front()->get()), (Ring{ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 3, 3 }, { 3, 1 }, { 1, 1 }, { 1, 3 }, { 3, 3 }, { 4, 4 }, { 0, 4 } }));
	EXPECT_FALSE(out.front()->get().is_hole());
}

TEST(PolygonPartitionerBridge, UnbridgeableHoleLeavesTheOutputUntouched) {
	PartitionPolygonList in;
	in.push_back(make_partition_polygon({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }));
	in.push_back(make_partition_polygon({ { 5, 1 }, { 5, 3 }, { 7, 3 }, { 7, 1 } }, true));
	PartitionPolygonList out;
	out.push_back(ccw_square());
	EXPECT_EQ(PolygonPartitioner::bridge_holes(in, out), 0);
	EXPECT_EQ(out.size(), 1);

	// A hole without any outline cannot be bridged either.
	PartitionPolygonList holes_only;
	holes_only.push_back(make_partition_polygon({ { 1, 1 }, { 1, 3 }, { 3, 3 } }, true));
	EXPECT_EQ(PolygonPartitioner::bridge_holes(holes_only, out), 0);
	EXPECT_EQ(out.size(), 1);
}

TEST(PolygonPartitionerBridge, WithoutHolesCopiesEveryPolygonAndAHoleWithoutPointsIsSkipped) {
	PartitionPolygonList in;
	in.push_back(ccw_square());
	in.push_back(make_partition_polygon({ { 5, 5 }, { 6, 5 }, { 6, 6 } }));
	PartitionPolygonList out;
	ASSERT_EQ(PolygonPartitioner::bridge_holes(in, out), 1);
	EXPECT_EQ(rings_of(out), rings_of(in));

	PartitionPolygon empty_hole;
	empty_hole.set_hole(true);
	in.push_back(empty_hole);
	PartitionPolygonList skipped;
	ASSERT_EQ(PolygonPartitioner::bridge_holes(in, skipped), 1);
	EXPECT_EQ(rings_of(skipped), rings_of(out));
}

TEST(PolygonPartitionerEarClipping, SquareClipsTheFirstOfEqualCornersFirst) {
	PartitionPolygonList triangles;
	ASSERT_EQ(PolygonPartitioner::triangulate_ear_clipping(ccw_square(), triangles), 1);
	EXPECT_EQ(rings_of(triangles), (std::vector<Ring>{ { { 0, 1 }, { 0, 0 }, { 1, 0 } }, { { 0, 1 }, { 1, 0 }, { 1, 1 } } }));
}

TEST(PolygonPartitionerEarClipping, ClockwiseOutlinesFailExceptTrianglesWhichPassThrough) {
	PartitionPolygon cw_square = ccw_square();
	cw_square.invert();
	PartitionPolygonList out;
	EXPECT_EQ(PolygonPartitioner::triangulate_ear_clipping(cw_square, out), 0);
	EXPECT_TRUE(out.is_empty());

	const PartitionPolygon cw_triangle = make_partition_polygon({ { 0, 0 }, { 0, 1 }, { 1, 0 } }, true);
	ASSERT_EQ(PolygonPartitioner::triangulate_ear_clipping(cw_triangle, out), 1);
	EXPECT_EQ(ring_of(out.front()->get()), ring_of(cw_triangle));
	EXPECT_TRUE(out.front()->get().is_hole());

	EXPECT_EQ(PolygonPartitioner::triangulate_ear_clipping(make_partition_polygon({ { 0, 0 }, { 1, 0 } }), out), 0);
}

TEST(PolygonPartitionerEarClipping, ListFormBridgesHolesFirst) {
	PartitionPolygonList triangles;
	ASSERT_EQ(PolygonPartitioner::triangulate_ear_clipping(square_with_hole(), triangles), 1);
	EXPECT_EQ(triangles.size(), 8);
	const std::vector<Ring> rings = rings_of(triangles);
	for (const Ring &triangle : rings) {
		EXPECT_GE(signed_area(triangle), 0.0);
	}
	EXPECT_DOUBLE_EQ(total_signed_area(rings), 12.0);
}

TEST(PolygonPartitionerMinLength, PicksTheShorterDiagonalAndTheFirstOfEqualOnes) {
	PartitionPolygonList triangles;
	const PartitionPolygon quad = make_partition_polygon({ { 0, 0 }, { 4, 0 }, { 5, 1 }, { 0, 1 } });
	ASSERT_EQ(PolygonPartitioner::triangulate_min_length(quad, triangles), 1);
	// Diagonal 1–3 (length √17) beats 0–2 (√26); the triangle on the closing edge comes first.
	EXPECT_EQ(rings_of(triangles), (std::vector<Ring>{ { { 0, 0 }, { 4, 0 }, { 0, 1 } }, { { 4, 0 }, { 5, 1 }, { 0, 1 } } }));

	PartitionPolygonList square_triangles;
	ASSERT_EQ(PolygonPartitioner::triangulate_min_length(ccw_square(), square_triangles), 1);
	EXPECT_EQ(rings_of(square_triangles), (std::vector<Ring>{ { { 0, 0 }, { 1, 0 }, { 0, 1 } }, { { 1, 0 }, { 1, 1 }, { 0, 1 } } }));
}

TEST(PolygonPartitionerMinLength, RefusesTooFewAndTooManyPoints) {
	PartitionPolygonList out;
	EXPECT_EQ(PolygonPartitioner::triangulate_min_length(make_partition_polygon({ { 0, 0 }, { 1, 0 } }), out), 0);

	// A regular polygon one point above the table bound.
	PartitionPolygon circle;
	circle.init(PolygonPartitioner::MAX_TABLE_POINTS + 1);
	for (int32_t i = 0; i < circle.get_point_count(); i++) {
		const double angle = 2.0 * 3.14159265358979 * i / circle.get_point_count();
		circle[i] = Vector2(float(std::cos(angle)), float(std::sin(angle)));
	}
	EXPECT_EQ(PolygonPartitioner::triangulate_min_length(circle, out), 0);
	EXPECT_EQ(PolygonPartitioner::partition_convex_min(circle, out), 0);
	EXPECT_TRUE(out.is_empty());
}

TEST(PolygonPartitionerConvex, ConvexInputPassesThroughUnchanged) {
	const PartitionPolygon polygons[] = {
		make_partition_polygon({ { 0, 0 }, { 1, 0 }, { 0, 1 } }, true),
		ccw_square(),
		make_partition_polygon({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } }), // A collinear point.
	};
	for (const PartitionPolygon &polygon : polygons) {
		PartitionPolygonList out;
		ASSERT_EQ(PolygonPartitioner::partition_convex(polygon, out), 1);
		ASSERT_EQ(out.size(), 1);
		EXPECT_EQ(ring_of(out.front()->get()), ring_of(polygon));
		EXPECT_EQ(out.front()->get().is_hole(), polygon.is_hole());
	}
}

TEST(PolygonPartitionerConvex, ReflexOutlinesAndHolesGiveConvexPieces) {
	PartitionPolygonList l_pieces;
	const PartitionPolygon l_shape = make_partition_polygon({ { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } });
	ASSERT_EQ(PolygonPartitioner::partition_convex(l_shape, l_pieces), 1);
	EXPECT_EQ(l_pieces.size(), 2);
	for (const Ring &piece : rings_of(l_pieces)) {
		EXPECT_TRUE(is_convex_ring(piece));
	}
	EXPECT_DOUBLE_EQ(total_signed_area(rings_of(l_pieces)), 3.0);

	PartitionPolygonList pieces;
	ASSERT_EQ(PolygonPartitioner::partition_convex(square_with_hole(), pieces), 1);
	for (const Ring &piece : rings_of(pieces)) {
		EXPECT_TRUE(is_convex_ring(piece));
		EXPECT_GT(signed_area(piece), 0.0);
	}
	EXPECT_DOUBLE_EQ(total_signed_area(rings_of(pieces)), 12.0);

	PartitionPolygonList failed;
	EXPECT_EQ(PolygonPartitioner::partition_convex(make_partition_polygon({ { 0, 0 }, { 1, 1 } }), failed), 0);
}

TEST(PolygonPartitionerMonotone, DiamondIsOnePieceOfTwoTriangles) {
	PartitionPolygonList in;
	in.push_back(make_partition_polygon({ { 0, 1 }, { -1, 0 }, { 0, -1 }, { 1, 0 } }));
	PartitionPolygonList pieces;
	ASSERT_EQ(PolygonPartitioner::partition_monotone(in, pieces), 1);
	EXPECT_EQ(rings_of(pieces), rings_of(in));

	PartitionPolygonList triangles;
	ASSERT_EQ(PolygonPartitioner::triangulate_monotone(in.front()->get(), triangles), 1);
	EXPECT_EQ(rings_of(triangles), (std::vector<Ring>{ { { 1, 0 }, { 0, 1 }, { -1, 0 } }, { { 1, 0 }, { -1, 0 }, { 0, -1 } } }));
}

TEST(PolygonPartitionerMonotone, SquareWithHoleGivesTwoPiecesAndEightTriangles) {
	PartitionPolygonList pieces;
	ASSERT_EQ(PolygonPartitioner::partition_monotone(square_with_hole(), pieces), 1);
	ASSERT_EQ(pieces.size(), 2);
	int32_t vertices = 0;
	for (const PartitionPolygonList::Element *e = pieces.front(); e; e = e->next()) {
		vertices += e->get().get_point_count();
		PartitionPolygonList piece_triangles;
		EXPECT_EQ(PolygonPartitioner::triangulate_monotone_piece(e->get(), piece_triangles), 1);
	}
	EXPECT_EQ(vertices, 12);
	EXPECT_DOUBLE_EQ(total_signed_area(rings_of(pieces)), 12.0);

	PartitionPolygonList triangles;
	ASSERT_EQ(PolygonPartitioner::triangulate_monotone(square_with_hole(), triangles), 1);
	EXPECT_EQ(triangles.size(), 8);
	for (const Ring &triangle : rings_of(triangles)) {
		EXPECT_GT(signed_area(triangle), 0.0);
	}
	EXPECT_DOUBLE_EQ(total_signed_area(rings_of(triangles)), 12.0);
}

TEST(PolygonPartitionerMonotone, RefusesWhatItCannotSweep) {
	PartitionPolygonList out;
	EXPECT_EQ(PolygonPartitioner::partition_monotone(PartitionPolygonList(), out), 1);
	EXPECT_TRUE(out.is_empty());

	// A U opening upwards is not y-monotone.
	const PartitionPolygon u_shape = make_partition_polygon({ { 0, 0 }, { 3, 0 }, { 3, 3 }, { 2, 3 }, { 2, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } });
	EXPECT_EQ(PolygonPartitioner::triangulate_monotone_piece(u_shape, out), 0);

	PartitionPolygonList short_ring;
	short_ring.push_back(ccw_square());
	short_ring.push_back(make_partition_polygon({ { 5, 5 }, { 6, 5 } }));
	EXPECT_EQ(PolygonPartitioner::partition_monotone(short_ring, out), 0);

	const float nan = std::numeric_limits<float>::quiet_NaN();
	PartitionPolygonList not_finite;
	not_finite.push_back(make_partition_polygon({ { 0, 0 }, { nan, 0 }, { 1, 1 } }));
	EXPECT_EQ(PolygonPartitioner::partition_monotone(not_finite, out), 0);
	EXPECT_TRUE(out.is_empty());

	// The U itself is fine for the full sweep: it is cut into monotone pieces first.
	EXPECT_EQ(PolygonPartitioner::triangulate_monotone(u_shape, out), 1);
	EXPECT_EQ(out.size(), 6);
	EXPECT_DOUBLE_EQ(total_signed_area(rings_of(out)), 7.0);
}

TEST(PolygonPartitionerOptimal, LShapedHexagonGivesTwoPiecesInIndexOrder) {
	const PartitionPolygon hexagon = make_partition_polygon({ { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } });
	PartitionPolygonList pieces;
	ASSERT_EQ(PolygonPartitioner::partition_convex_min(hexagon, pieces), 1);
	ASSERT_EQ(pieces.size(), 2);
	const Ring all = ring_of(hexagon);
	for (const Ring &piece : rings_of(pieces)) {
		EXPECT_TRUE(is_convex_ring(piece));
		// Points in ascending index order of the input.
		size_t next = 0;
		for (const Vector2 &point : piece) {
			while (next < all.size() && all[next] != point) {
				next++;
			}
			EXPECT_LT(next, all.size());
			next++;
		}
	}
	EXPECT_DOUBLE_EQ(total_signed_area(rings_of(pieces)), 3.0);
}

TEST(PolygonPartitionerOptimal, ConvexInputIsOnePiece) {
	const PartitionPolygon polygons[] = {
		make_partition_polygon({ { 0, 0 }, { 1, 0 }, { 0, 1 } }),
		make_partition_polygon({ { 0, 0 }, { 2, 0 }, { 3, 1 }, { 2, 2 }, { 0, 2 }, { -1, 1 } }),
	};
	for (const PartitionPolygon &polygon : polygons) {
		PartitionPolygonList pieces;
		ASSERT_EQ(PolygonPartitioner::partition_convex_min(polygon, pieces), 1);
		ASSERT_EQ(pieces.size(), 1);
		EXPECT_EQ(ring_of(pieces.front()->get()), ring_of(polygon));
	}
	PartitionPolygonList out;
	EXPECT_EQ(PolygonPartitioner::partition_convex_min(make_partition_polygon({ { 0, 0 }, { 1, 0 } }), out), 0);
}

TEST(PolygonPartitionerOptimal, NeverMorePiecesThanDiagonalRemoval) {
	for (int32_t points : { 6, 9, 12, 17, 24 }) {
		SCOPED_TRACE(points);
		// A star: every other point pulled inwards, so half the vertices are reflex.
		PartitionPolygon star;
		star.init(points);
		for (int32_t i = 0; i < points; i++) {
			const double angle = 2.0 * 3.14159265358979 * i / points;
			const float radius = (i % 2) ? 4.0f : 10.0f;
			star[i] = Vector2(float(int32_t(radius * std::cos(angle) * 64)) / 64, float(int32_t(radius * std::sin(angle) * 64)) / 64);
		}
		PartitionPolygonList optimal;
		ASSERT_EQ(PolygonPartitioner::partition_convex_min(star, optimal), 1);
		PartitionPolygonList greedy;
		ASSERT_EQ(PolygonPartitioner::partition_convex(star, greedy), 1);
		EXPECT_LE(optimal.size(), greedy.size());
		for (const Ring &piece : rings_of(optimal)) {
			EXPECT_TRUE(is_convex_ring(piece));
		}
		EXPECT_NEAR(total_signed_area(rings_of(optimal)), signed_area(ring_of(star)), 1e-3);
	}
}
