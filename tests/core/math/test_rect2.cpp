#include "core/math/rect2.h"
#include "core/math/transform_2d.h"

#include "tests/core/math/math_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST(Rect2Containment, FarEdgesAreOutside) {
	const Rect2 rect(0, 0, 10, 10);
	EXPECT_TRUE(rect.has_point(Vector2(0, 0)));
	EXPECT_TRUE(rect.has_point(Vector2(9.999f, 5)));
	EXPECT_FALSE(rect.has_point(Vector2(10, 5)));
	EXPECT_FALSE(rect.has_point(Vector2(5, 10)));
	EXPECT_FALSE(rect.has_point(Vector2(-0.001f, 5)));

	const Rect2i rect_i(0, 0, 10, 10);
	EXPECT_TRUE(rect_i.has_point(Vector2i(0, 0)));
	EXPECT_TRUE(rect_i.has_point(Vector2i(9, 9)));
	EXPECT_FALSE(rect_i.has_point(Vector2i(10, 5)));
}

TEST(Rect2Intersects, TouchingRectanglesWithAndWithoutBorders) {
	const Rect2 a(0, 0, 10, 10);
	const Rect2 touching(10, 0, 5, 5);
	EXPECT_FALSE(a.intersects(touching));
	EXPECT_TRUE(a.intersects(touching, true));
	EXPECT_FALSE(touching.intersects(a));
	EXPECT_TRUE(touching.intersects(a, true));
	EXPECT_EQ(a.intersection(touching), Rect2());

	const Rect2 apart(10.5f, 0, 5, 5);
	EXPECT_FALSE(a.intersects(apart, true));
	EXPECT_TRUE(a.intersects(Rect2(9, 9, 5, 5)));

	EXPECT_FALSE(Rect2i(0, 0, 10, 10).intersects(Rect2i(10, 0, 5, 5)));
	EXPECT_TRUE(Rect2i(0, 0, 10, 10).intersects(Rect2i(9, 0, 5, 5)));
	EXPECT_EQ(Rect2i(0, 0, 10, 10).intersection(Rect2i(0, 10, 5, 5)), Rect2i());
}

TEST(Rect2Intersection, LargerPositionsSmallerEnds) {
	EXPECT_EQ(Rect2(0, 0, 10, 10).intersection(Rect2(5, -5, 10, 10)), Rect2(5, 0, 5, 5));
	EXPECT_EQ(Rect2i(0, 0, 10, 10).intersection(Rect2i(5, -5, 10, 10)), Rect2i(5, 0, 5, 5));
}

TEST(Rect2Encloses, EqualEdgesCount) {
	const Rect2 rect(0, 0, 10, 10);
	EXPECT_TRUE(rect.encloses(rect));
	EXPECT_TRUE(rect.encloses(Rect2(2, 2, 8, 8)));
	EXPECT_FALSE(rect.encloses(Rect2(2, 2, 8.5f, 8)));
	EXPECT_FALSE(rect.encloses(Rect2(-1, 2, 2, 2)));
	EXPECT_TRUE(Rect2i(0, 0, 3, 3).encloses(Rect2i(0, 0, 3, 3)));
	EXPECT_FALSE(Rect2i(0, 0, 3, 3).encloses(Rect2i(1, 1, 3, 3)));
}

TEST(Rect2MergeExpand, CoverBothAndThePoint) {
	EXPECT_EQ(Rect2(0, 0, 1, 1).merge(Rect2(3, -2, 1, 1)), Rect2(0, -2, 4, 3));
	EXPECT_EQ(Rect2(0, 0, 1, 1).expand(Vector2(-2, 3)), Rect2(-2, 0, 3, 3));
	EXPECT_EQ(Rect2(0, 0, 4, 4).expand(Vector2(1, 1)), Rect2(0, 0, 4, 4));
	Rect2 in_place(0, 0, 1, 1);
	in_place.expand_to(Vector2(2, 2));
	EXPECT_EQ(in_place, Rect2(0, 0, 2, 2));

	EXPECT_EQ(Rect2i(0, 0, 1, 1).merge(Rect2i(3, -2, 1, 1)), Rect2i(0, -2, 4, 3));
	EXPECT_EQ(Rect2i(0, 0, 1, 1).expand(Vector2i(-2, 3)), Rect2i(-2, 0, 3, 3));
}

TEST(Rect2Grow, GrowThenAbs) {
	const Rect2 shrunk = Rect2(0, 0, 1, 1).grow(-1);
	EXPECT_EQ(shrunk, Rect2(1, 1, -1, -1));
	EXPECT_EQ(shrunk.abs(), Rect2(0, 0, 1, 1));
	EXPECT_EQ(Rect2i(0, 0, 1, 1).grow(-1), Rect2i(1, 1, -1, -1));
	EXPECT_EQ(Rect2i(1, 1, -1, -1).abs(), Rect2i(0, 0, 1, 1));

	EXPECT_EQ(Rect2(0, 0, 10, 10).grow_individual(1, 2, 3, 4), Rect2(-1, -2, 14, 16));
	const struct {
		int32_t side;
		Rect2 expected;
	} sides[] = {
		{ 0, Rect2(-2, 0, 12, 10) },
		{ 1, Rect2(0, -2, 10, 12) },
		{ 2, Rect2(0, 0, 12, 10) },
		{ 3, Rect2(0, 0, 10, 12) },
		{ 4, Rect2(0, 0, 10, 10) },
		{ -1, Rect2(0, 0, 10, 10) },
	};
	for (const auto &c : sides) {
		SCOPED_TRACE(c.side);
		EXPECT_EQ(Rect2(0, 0, 10, 10).grow_side(c.side, 2), c.expected);
		EXPECT_EQ(Rect2i(0, 0, 10, 10).grow_side(c.side, 2), Rect2i(c.expected));
	}
}

TEST(Rect2Measures, CentreAreaSupport) {
	EXPECT_EQ(Rect2(1, 2, 4, 6).get_center(), Vector2(3, 5));
	EXPECT_EQ(Rect2(1, 2, 4, 6).get_area(), 24.0f);
	EXPECT_TRUE(Rect2(0, 0, 1, 1).has_area());
	EXPECT_FALSE(Rect2(0, 0, 0, 1).has_area());
	EXPECT_FALSE(Rect2(0, 0, -1, 1).has_area());
	EXPECT_EQ(Rect2(1, 2, 4, 6).get_support(Vector2(1, -1)), Vector2(5, 2));
	EXPECT_EQ(Rect2(1, 2, 4, 6).get_support(Vector2(0, 1)), Vector2(1, 8));

	// Integer centres truncate toward zero.
	EXPECT_EQ(Rect2i(0, 0, 3, 3).get_center(), Vector2i(1, 1));
	EXPECT_EQ(Rect2i(-3, -3, 3, 3).get_center(), Vector2i(-2, -2));
	EXPECT_EQ(Rect2i(0, 0, 4, 5).get_area(), 20);
}

TEST(Rect2i, SumsAndProductsWrap) {
	constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
	constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
	const Rect2i huge(MAX, 0, 1, 1);
	EXPECT_EQ(huge.get_end(), Vector2i(MIN, 1));
	EXPECT_EQ(Rect2i(0, 0, 65536, 65536).get_area(), 0);
	EXPECT_EQ(Rect2i(0, 0, MAX, 1).grow(1), Rect2i(-1, -1, MIN + 1, 3));
	EXPECT_EQ(Rect2i(0, 0, MIN, 1).abs().size, Vector2i(MIN, 1));
	// Nothing traps: the answers are merely those of the wrapped ends.
	EXPECT_FALSE(huge.has_point(Vector2i(MAX, 0)));
	EXPECT_EQ(Rect2i(MIN, MIN, -1, -1).get_center(), Vector2i(MIN, MIN));
}

TEST(Rect2Conversion, TruncatesTowardZero) {
	EXPECT_EQ(Rect2i(Rect2(1.9f, -1.9f, 2.5f, -0.5f)), Rect2i(1, -1, 2, 0));
	EXPECT_EQ(Rect2(Rect2i(1, -2, 3, 4)), Rect2(1, -2, 3, 4));
	// Values no integer holds go through the one conversion helper.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
	EXPECT_EQ(Rect2i(Rect2(nan, 1e20f, -1e20f, 3)), Rect2i(MIN, MIN, MIN, 3));
}

TEST(Rect2Compare, ApproxFiniteSame) {
	EXPECT_TRUE(Rect2(0, 0, 1, 1).is_equal_approx(Rect2(0.000001f, 0, 1, 1.000001f)));
	EXPECT_FALSE(Rect2(0, 0, 1, 1).is_equal_approx(Rect2(0.001f, 0, 1, 1)));
	EXPECT_TRUE(Rect2(0, 0, 1, 1).is_finite());
	EXPECT_FALSE(Rect2(0, 0, INFINITY, 1).is_finite());
	const Rect2 with_nan(NAN, 0, 1, 1);
	EXPECT_NE(with_nan, with_nan);
	EXPECT_TRUE(with_nan.is_same(with_nan));
}

TEST(Rect2Text, PositionAndSize) {
	EXPECT_EQ(ascii_text(String(Rect2(0, 0, 1, 1))), "[P: (0.0, 0.0), S: (1.0, 1.0)]");
	EXPECT_EQ(ascii_text(String(Rect2(0.5f, -2, 3, 4))), "[P: (0.5, -2.0), S: (3.0, 4.0)]");
	EXPECT_EQ(ascii_text(String(Rect2i(0, 0, 1, 1))), "[P: (0, 0), S: (1, 1)]");
	EXPECT_EQ(ascii_text(String(Rect2i(-5, 2, 30, 4))), "[P: (-5, 2), S: (30, 4)]");
}

TEST(Rect2OverlapsTransformed, IdentityAgreesWithIntersects) {
	const Rect2 base(0, 0, 10, 10);
	const Rect2 others[] = {
		Rect2(10, 0, 5, 5), // Touching the right edge.
		Rect2(0, 10, 5, 5), // Touching the bottom edge.
		Rect2(-5, -5, 5, 5), // Touching a corner.
		Rect2(9, 9, 5, 5),
		Rect2(2, 2, 2, 2), // Inside.
		Rect2(-5, -5, 30, 30), // Around.
		Rect2(20, 20, 1, 1),
		Rect2(-3, 4, 2, 1),
	};
	for (const Rect2 &other : others) {
		SCOPED_TRACE(ascii_text(String(other)));
		EXPECT_EQ(base.overlaps_transformed(Transform2D(), other), base.intersects(other));
	}
}

TEST(Rect2OverlapsTransformed, RotatedRectangles) {
	const Rect2 base(0, 0, 10, 10);
	const Rect2 unit(-1, -1, 2, 2);
	const float quarter = float(Math::PI / 4.0);
	// A diamond centred beyond the corner, whose bounding box overlaps but whose shape does not.
	EXPECT_FALSE(base.overlaps_transformed(Transform2D(quarter, Vector2(10.8f, 10.8f)), unit));
	EXPECT_TRUE(base.overlaps_transformed(Transform2D(quarter, Vector2(10.5f, 10.5f)), unit));
	// Scaled up so that it covers the whole base.
	EXPECT_TRUE(base.overlaps_transformed(Transform2D(0.3f, Vector2(20, 20), 0, Vector2(5, 5)), unit));
	// Far away on one side.
	EXPECT_FALSE(base.overlaps_transformed(Transform2D(quarter, Vector2(-5, 5)), unit));
}
