#include "core/math/geometry_2d.h"
#include "core/math/geometry_2d_polygons.h"

#include "tests/core/math/polygon_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

typedef Geometry2DPolygons Polygons2D;

Vector<Point2> square(float p_x, float p_y, float p_size) {
	return points_of({ { p_x, p_y }, { p_x + p_size, p_y }, { p_x + p_size, p_y + p_size }, { p_x, p_y + p_size } });
}

Vector<Point2> rectangle(float p_x0, float p_y0, float p_x1, float p_y1) {
	return points_of({ { p_x0, p_y0 }, { p_x1, p_y0 }, { p_x1, p_y1 }, { p_x0, p_y1 } });
}

Ring reversed(Ring p_ring) {
	std::reverse(p_ring.begin(), p_ring.end());
	return p_ring;
}

Vector<Point2> reversed_points(const Vector<Point2> &p_points) {
	Vector<Point2> points;
	for (int64_t i = p_points.size() - 1; i >= 0; i--) {
		points.push_back(p_points[i]);
	}
	return points;
}

// Whether some result ring has the expected points in cyclic order, in either direction.
bool has_ring(const std::vector<Ring> &p_rings, const Ring &p_expected, float p_tolerance = 1e-5f) {
	for (const Ring &ring : p_rings) {
		if (same_cycle(ring, p_expected, p_tolerance) || same_cycle(ring, reversed(p_expected), p_tolerance)) {
			return true;
		}
	}
	return false;
}

// Whether some result polyline runs between the two points, in either direction.
bool has_segment(const std::vector<Ring> &p_lines, const Vector2 &p_a, const Vector2 &p_b) {
	for (const Ring &line : p_lines) {
		if (line.size() == 2 && ((line[0].is_equal_approx(p_a) && line[1].is_equal_approx(p_b)) || (line[0].is_equal_approx(p_b) && line[1].is_equal_approx(p_a)))) {
			return true;
		}
	}
	return false;
}

double distance_to_square(const Vector2 &p_point, float p_x0, float p_y0, float p_x1, float p_y1) {
	const double dx = std::max({ double(p_x0) - p_point.x, 0.0, double(p_point.x) - p_x1 });
	const double dy = std::max({ double(p_y0) - p_point.y, 0.0, double(p_point.y) - p_y1 });
	return std::sqrt(dx * dx + dy * dy);
}

} // namespace

TEST(Geometry2DPolygonsBoolean, MergeOfDisjointOverlappingAndEdgeSharingSquares) {
	const std::vector<Ring> disjoint = rings_of(Polygons2D::merge_polygons(square(0, 0, 1), square(3, 0, 1)));
	ASSERT_EQ(disjoint.size(), 2u);
	EXPECT_TRUE(has_ring(disjoint, ring_of(square(0, 0, 1))));
	EXPECT_TRUE(has_ring(disjoint, ring_of(square(3, 0, 1))));

	const std::vector<Ring> overlapping = rings_of(Polygons2D::merge_polygons(square(0, 0, 2), square(1, 1, 2)));
	ASSERT_EQ(overlapping.size(), 1u);
	EXPECT_TRUE(has_ring(overlapping, { { 0, 0 }, { 2, 0 }, { 2, 1 }, { 3, 1 }, { 3, 3 }, { 1, 3 }, { 1, 2 }, { 0, 2 } }));
	EXPECT_NEAR(signed_area(overlapping[0]), 7.0, 1e-6);

	// The ends of the shared edge become collinear points and are removed.
	const std::vector<Ring> sharing = rings_of(Polygons2D::merge_polygons(square(0, 0, 1), square(1, 0, 1)));
	ASSERT_EQ(sharing.size(), 1u);
	EXPECT_TRUE(has_ring(sharing, ring_of(rectangle(0, 0, 2, 1))));
}

TEST(Geometry2DPolygonsBoolean, ClipByAnInnerSquareLeavesAHoleOfOppositeWinding) {
	const std::vector<Ring> result = rings_of(Polygons2D::clip_polygons(square(0, 0, 4), square(1, 1, 2)));
	ASSERT_EQ(result.size(), 2u);
	EXPECT_TRUE(has_ring(result, ring_of(square(0, 0, 4))));
	EXPECT_TRUE(has_ring(result, ring_of(square(1, 1, 2))));
	const double area_0 = signed_area(result[0]);
	const double area_1 = signed_area(result[1]);
	EXPECT_LT(area_0 * area_1, 0.0);
	EXPECT_NEAR(std::abs(area_0 + area_1), 12.0, 1e-6);
}

TEST(Geometry2DPolygonsBoolean, IntersectAndExclude) {
	EXPECT_TRUE(Polygons2D::intersect_polygons(square(0, 0, 1), square(3, 0, 1)).is_empty());

	const std::vector<Ring> common = rings_of(Polygons2D::intersect_polygons(square(0, 0, 2), square(1, 1, 2)));
	ASSERT_EQ(common.size(), 1u);
	EXPECT_TRUE(has_ring(common, ring_of(square(1, 1, 1))));

	const std::vector<Ring> exclusive = rings_of(Polygons2D::exclude_polygons(square(0, 0, 2), square(1, 1, 2)));
	double area = 0.0;
	for (const Ring &ring : exclusive) {
		area += std::abs(signed_area(ring));
	}
	EXPECT_NEAR(area, 6.0, 1e-6);

	// An operation value outside the enum is a union.
	const std::vector<Ring> fallback = rings_of(Polygons2D::do_boolean_operation(Polygons2D::PolyBooleanOperation(7), square(0, 0, 2), square(1, 1, 2)));
	ASSERT_EQ(fallback.size(), 1u);
	EXPECT_NEAR(std::abs(signed_area(fallback[0])), 7.0, 1e-6);
}

TEST(Geometry2DPolygonsBoolean, PolylineClipAndIntersect) {
	const Vector<Point2> line = points_of({ { -1, 1 }, { 3, 1 } });
	const std::vector<Ring> outside = rings_of(Polygons2D::clip_polyline_with_polygon(line, square(0, 0, 2)));
	ASSERT_EQ(outside.size(), 2u);
	EXPECT_TRUE(has_segment(outside, Vector2(-1, 1), Vector2(0, 1)));
	EXPECT_TRUE(has_segment(outside, Vector2(2, 1), Vector2(3, 1)));

	const std::vector<Ring> inside = rings_of(Polygons2D::intersect_polyline_with_polygon(line, square(0, 0, 2)));
	ASSERT_EQ(inside.size(), 1u);
	EXPECT_TRUE(has_segment(inside, Vector2(0, 1), Vector2(2, 1)));
}

TEST(Geometry2DPolygonsBoolean, PathsTheClipperCannotTakeContributeNothing) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const Vector<Point2> bad_paths[] = {
		points_of({ { 0, 0 }, { nan, 0 }, { 1, 1 } }),
		points_of({ { 0, 0 }, { inf, 0 }, { 1, 1 } }),
		points_of({ { 0, 0 }, { 1e30f, 0 }, { 1, 1 } }),
		points_of({ { 0, 0 }, { -3.4e38f, 1 }, { 1, -3.4e38f } }),
	};
	for (const Vector<Point2> &bad : bad_paths) {
		const std::vector<Ring> merged = rings_of(Polygons2D::merge_polygons(square(0, 0, 1), bad));
		ASSERT_EQ(merged.size(), 1u);
		EXPECT_TRUE(has_ring(merged, ring_of(square(0, 0, 1))));
		EXPECT_TRUE(Polygons2D::merge_polygons(bad, bad).is_empty());
		EXPECT_TRUE(Polygons2D::clip_polyline_with_polygon(bad, square(0, 0, 1)).is_empty());
		EXPECT_TRUE(Polygons2D::offset_polygon(bad, 1, Polygons2D::JOIN_ROUND).is_empty());
	}
	// Degenerate paths are simply empty results.
	EXPECT_TRUE(Polygons2D::merge_polygons(Vector<Point2>(), points_of({ { 0, 0 }, { 1, 1 } })).is_empty());
}

TEST(Geometry2DPolygonsOffset, MiterGrowsEverySideAndRoundStaysWithinTheArcTolerance) {
	const std::vector<Ring> mitered = rings_of(Polygons2D::offset_polygon(square(0, 0, 2), 1, Polygons2D::JOIN_MITER));
	ASSERT_EQ(mitered.size(), 1u);
	EXPECT_TRUE(has_ring(mitered, ring_of(square(-1, -1, 4))));

	const std::vector<Ring> rounded = rings_of(Polygons2D::offset_polygon(square(0, 0, 2), 1, Polygons2D::JOIN_ROUND));
	ASSERT_EQ(rounded.size(), 1u);
	const Ring &ring = rounded[0];
	EXPECT_GT(ring.size(), 8u);
	for (size_t i = 0; i < ring.size(); i++) {
		EXPECT_NEAR(distance_to_square(ring[i], 0, 0, 2, 2), 1.0, 1e-4);
		const Vector2 middle = (ring[i] + ring[(i + 1) % ring.size()]) * 0.5f;
		EXPECT_GE(distance_to_square(middle, 0, 0, 2, 2), 0.75);
	}

	const std::vector<Ring> shrunk = rings_of(Polygons2D::offset_polygon(square(0, 0, 4), -1, Polygons2D::JOIN_MITER));
	ASSERT_EQ(shrunk.size(), 1u);
	EXPECT_TRUE(has_ring(shrunk, ring_of(square(1, 1, 2))));

	// The winding of the input does not change the direction of growth.
	const std::vector<Ring> from_clockwise = rings_of(Polygons2D::offset_polygon(reversed_points(square(0, 0, 2)), 1, Polygons2D::JOIN_MITER));
	ASSERT_EQ(from_clockwise.size(), 1u);
	EXPECT_TRUE(has_ring(from_clockwise, ring_of(square(-1, -1, 4))));
}

TEST(Geometry2DPolygonsOffset, ZeroDeltaReturnsTheInputAndHugeDeltasStayBounded) {
	const Vector<Point2> polygon = points_of({ { 0.1f, 0.2f }, { 5, 0 }, { 3, 3 } });
	const Vector<Vector<Point2>> same = Polygons2D::offset_polygon(polygon, 0, Polygons2D::JOIN_SQUARE);
	ASSERT_EQ(same.size(), 1);
	EXPECT_EQ(ring_of(same[0]), ring_of(polygon));

	EXPECT_TRUE(Polygons2D::offset_polygon(polygon, 1e30f, Polygons2D::JOIN_ROUND).is_empty());
	EXPECT_TRUE(Polygons2D::offset_polygon(polygon, std::numeric_limits<float>::quiet_NaN(), Polygons2D::JOIN_ROUND).is_empty());

	// Past the arc step limit, rounding coarsens instead of producing millions of points.
	const Vector<Vector<Point2>> huge = Polygons2D::offset_polygon(polygon, 1e9f, Polygons2D::JOIN_ROUND);
	ASSERT_EQ(huge.size(), 1);
	EXPECT_LE(huge[0].size(), 1100);
	EXPECT_GT(huge[0].size(), 500);
}

TEST(Geometry2DPolygonsOffset, PolylinesAreOutlinedAndPolygonEndsRefused) {
	const Vector<Point2> line = points_of({ { 0, 0 }, { 4, 0 } });
	const std::vector<Ring> butt = rings_of(Polygons2D::offset_polyline(line, 1, Polygons2D::JOIN_SQUARE, Polygons2D::END_BUTT));
	ASSERT_EQ(butt.size(), 1u);
	EXPECT_TRUE(has_ring(butt, ring_of(rectangle(0, -1, 4, 1))));

	const std::vector<Ring> squared = rings_of(Polygons2D::offset_polyline(line, 1, Polygons2D::JOIN_SQUARE, Polygons2D::END_SQUARE));
	ASSERT_EQ(squared.size(), 1u);
	EXPECT_TRUE(has_ring(squared, ring_of(rectangle(-1, -1, 5, 1))));

	ErrorCapture errors;
	EXPECT_TRUE(Polygons2D::offset_polyline(line, 1, Polygons2D::JOIN_SQUARE, Polygons2D::END_POLYGON).is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "offset_polyline");
	EXPECT_EQ(errors.last().error, "Condition \"p_end_type == END_POLYGON\" is true. Returning: Vector<Vector<Point2>>()");
	EXPECT_EQ(errors.last().message, "Attempt to offset a polyline like a polygon (use offset_polygon instead).");
}

TEST(Geometry2DPolygonsDecompose, ConvexPiecesInCounterClockwiseWinding) {
	ErrorCapture errors;
	const Vector<Vector<Point2>> convex = Polygons2D::decompose_polygon_in_convex(square(0, 0, 1));
	ASSERT_EQ(convex.size(), 1);
	EXPECT_EQ(ring_of(convex[0]), ring_of(square(0, 0, 1)));

	const Vector<Vector<Point2>> flipped = Polygons2D::decompose_polygon_in_convex(reversed_points(square(0, 0, 1)));
	ASSERT_EQ(flipped.size(), 1);
	EXPECT_GT(signed_area(ring_of(flipped[0])), 0.0);

	// Outline and hole in the "wrong" windings are re-oriented before the partition.
	Vector<Vector<Point2>> outlines;
	outlines.push_back(points_of({ { 0, 0 }, { 0, 4 }, { 4, 4 }, { 4, 0 } }));
	Vector<Vector<Point2>> holes;
	holes.push_back(square(1, 1, 2));
	const std::vector<Ring> pieces = rings_of(Polygons2D::decompose_many_polygons_in_convex(outlines, holes));
	ASSERT_FALSE(pieces.empty());
	for (const Ring &piece : pieces) {
		EXPECT_TRUE(is_convex_ring(piece));
	}
	EXPECT_DOUBLE_EQ(total_signed_area(pieces), 12.0);

	EXPECT_TRUE(Polygons2D::decompose_many_polygons_in_convex(Vector<Vector<Point2>>(), Vector<Vector<Point2>>()).is_empty());
	EXPECT_TRUE(errors.empty());
}

TEST(Geometry2DPolygonsDecompose, FailuresReportAndReturnNothing) {
	Vector<Vector<Point2>> holes;
	holes.push_back(square(1, 1, 2));
	const struct {
		const char *name;
		Vector<Vector<Point2>> outlines;
		Vector<Vector<Point2>> holes;
	} cases[] = {
		{ "two points", Vector<Vector<Point2>>({ points_of({ { 0, 0 }, { 1, 1 } }) }), Vector<Vector<Point2>>() },
		{ "holes without outline", Vector<Vector<Point2>>(), holes },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		ErrorCapture errors;
		EXPECT_TRUE(Polygons2D::decompose_many_polygons_in_convex(c.outlines, c.holes).is_empty());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Convex decomposing failed!");
		EXPECT_EQ(errors.last().function, "decompose_many_polygons_in_convex");
	}
}

TEST(Geometry2DPolygonsUnion, FramingRectanglesGiveAnOutlineAndAHole) {
	Vector<Vector<Point2>> frame;
	frame.push_back(rectangle(0, 0, 3, 1));
	frame.push_back(rectangle(0, 2, 3, 3));
	frame.push_back(rectangle(0, 1, 1, 2));
	frame.push_back(rectangle(2, 1, 3, 2));
	Vector<Vector<Point2>> outlines;
	Vector<Vector<Point2>> holes;
	Polygons2D::union_polygon_list(frame, outlines, holes);
	ASSERT_EQ(outlines.size(), 1);
	ASSERT_EQ(holes.size(), 1);
	EXPECT_TRUE(has_ring(rings_of(outlines), ring_of(rectangle(0, 0, 3, 3))));
	EXPECT_TRUE(has_ring(rings_of(holes), ring_of(rectangle(1, 1, 2, 2))));
	EXPECT_GT(signed_area(ring_of(outlines[0])), 0.0);
	EXPECT_LT(signed_area(ring_of(holes[0])), 0.0);

	Vector<Vector<Point2>> pair;
	pair.push_back(square(0, 0, 2));
	pair.push_back(square(1, 1, 2));
	Polygons2D::union_polygon_list(pair, outlines, holes);
	ASSERT_EQ(outlines.size(), 1);
	EXPECT_TRUE(holes.is_empty());
	EXPECT_NEAR(signed_area(ring_of(outlines[0])), 7.0, 1e-6);

	Polygons2D::union_polygon_list(Vector<Vector<Point2>>(), outlines, holes);
	EXPECT_TRUE(outlines.is_empty());
	EXPECT_TRUE(holes.is_empty());
}

TEST(Geometry2DPolygonsTriangulate, IndexListOrEmpty) {
	const Vector<int32_t> indices = Polygons2D::triangulate_polygon(square(0, 0, 1));
	EXPECT_EQ(std::vector<int32_t>(indices.ptr(), indices.ptr() + indices.size()), (std::vector<int32_t>{ 3, 0, 1, 1, 2, 3 }));
	EXPECT_TRUE(Polygons2D::triangulate_polygon(points_of({ { 0, 0 }, { 1, 1 }, { 1, 0 }, { 0, 1 } })).is_empty());
}

// Boolean operations round to a binary grid of 2^17 steps per unit, offsets to a decimal grid of
// 10^5, and the union of a polygon set to 2^7.
TEST(Geometry2DPolygonsPrecision, ResultsSnapToTheScaledGrid) {
	const Vector<Point2> small = rectangle(0.1f, 0.1f, 1, 1);
	const std::vector<Ring> merged = rings_of(Polygons2D::merge_polygons(small, small));
	ASSERT_EQ(merged.size(), 1u);
	EXPECT_TRUE(has_ring(merged, ring_of(rectangle(13107.0f / 131072.0f, 13107.0f / 131072.0f, 1, 1)), 0.0f));

	const std::vector<Ring> offset = rings_of(Polygons2D::offset_polygon(small, 1, Polygons2D::JOIN_MITER));
	ASSERT_EQ(offset.size(), 1u);
	EXPECT_TRUE(has_ring(offset, ring_of(rectangle(float(-90000 * 1e-5), float(-90000 * 1e-5), 2, 2)), 0.0f));

	Vector<Vector<Point2>> set;
	set.push_back(small);
	Vector<Vector<Point2>> outlines;
	Vector<Vector<Point2>> holes;
	Polygons2D::union_polygon_list(set, outlines, holes);
	ASSERT_EQ(outlines.size(), 1);
	EXPECT_TRUE(has_ring(rings_of(outlines), ring_of(rectangle(13.0f / 128.0f, 13.0f / 128.0f, 1, 1)), 0.0f));
}

TEST(Geometry2DPolygonsAccess, ReachableThroughGeometry2D) {
	// Callers name every 2D routine through one class.
	const Vector<Vector2> square = { Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) };
	const Vector<Vector<Vector2>> merged = Geometry2D::merge_polygons(square, square);
	ASSERT_EQ(merged.size(), 1);
	EXPECT_EQ(merged[0].size(), 4);
}
