#include "core/math/clipper_adapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

ClipperAdapter::PathD path_of(std::initializer_list<ClipperAdapter::PointD> p_points) {
	ClipperAdapter::PathD path;
	for (const ClipperAdapter::PointD &point : p_points) {
		path.push_back(point);
	}
	return path;
}

std::vector<std::pair<double, double>> pairs_of(const ClipperAdapter::PathD &p_path) {
	std::vector<std::pair<double, double>> pairs;
	for (uint32_t i = 0; i < p_path.size(); i++) {
		pairs.emplace_back(p_path[i].x, p_path[i].y);
	}
	return pairs;
}

} // namespace

TEST(ClipperAdapterSimplify, DropsPointsNearTheLineOfTheirNeighbours) {
	// 0.005 off the bottom edge goes, 0.02 off the top edge stays.
	const ClipperAdapter::PathD closed = path_of({ { 0, 0 }, { 1, 0.005 }, { 2, 0 }, { 2, 2 }, { 1, 2.02 }, { 0, 2 } });
	EXPECT_EQ(pairs_of(ClipperAdapter::simplify_path(closed, 0.01, true)),
			(std::vector<std::pair<double, double>>{ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 1, 2.02 }, { 0, 2 } }));

	// Dropping one point re-checks its neighbours: a run of collinear points collapses.
	const ClipperAdapter::PathD run = path_of({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 } });
	EXPECT_EQ(pairs_of(ClipperAdapter::simplify_path(run, 0.01, true)),
			(std::vector<std::pair<double, double>>{ { 0, 0 }, { 3, 0 }, { 3, 1 } }));

	// An open path keeps its ends; a closed one never drops below a triangle.
	const ClipperAdapter::PathD line = path_of({ { 0, 0 }, { 1, 0 }, { 2, 0 } });
	EXPECT_EQ(pairs_of(ClipperAdapter::simplify_path(line, 0.01, false)), (std::vector<std::pair<double, double>>{ { 0, 0 }, { 2, 0 } }));
	const ClipperAdapter::PathD sliver = path_of({ { 0, 0 }, { 1, 0.001 }, { 2, 0 } });
	EXPECT_EQ(pairs_of(ClipperAdapter::simplify_path(sliver, 0.01, true)), pairs_of(sliver));
}

TEST(ClipperAdapterArea, SignedAndZeroBelowThreePoints) {
	EXPECT_DOUBLE_EQ(ClipperAdapter::area(path_of({ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } })), 4.0);
	EXPECT_DOUBLE_EQ(ClipperAdapter::area(path_of({ { 0, 0 }, { 0, 2 }, { 2, 2 }, { 2, 0 } })), -4.0);
	EXPECT_DOUBLE_EQ(ClipperAdapter::area(path_of({ { 0, 0 }, { 5, 5 } })), 0.0);
}

TEST(ClipperAdapterRange, PathsOutsideTheIntegerRangeAreDroppedWhole) {
	ClipperAdapter::Clipper clipper(5);
	clipper.add_subject(path_of({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }));
	// 1e300 and 2e13 (beyond 2^61 once scaled by 2^17) are refused; the library never sees them.
	clipper.add_subject(path_of({ { 5, 5 }, { 1e300, 5 }, { 6, 6 } }));
	clipper.add_subject(path_of({ { 5, 5 }, { 2e13, 5 }, { 6, 6 } }));
	clipper.add_subject(path_of({ { 5, 5 }, { std::nan(""), 5 }, { 6, 6 } }));
	ClipperAdapter::PathsD closed;
	EXPECT_TRUE(clipper.execute(ClipperAdapter::CLIP_UNION, ClipperAdapter::FILL_EVEN_ODD, closed));
	ASSERT_EQ(closed.size(), 1u);
	EXPECT_DOUBLE_EQ(std::abs(ClipperAdapter::area(closed[0])), 1.0);

	// Coordinates in the library's wide range but inside ours still clip.
	ClipperAdapter::Clipper wide(5);
	wide.add_subject(path_of({ { 0, 0 }, { 1e12, 0 }, { 1e12, 1e12 }, { 0, 1e12 } }));
	ClipperAdapter::PathsD wide_closed;
	EXPECT_TRUE(wide.execute(ClipperAdapter::CLIP_UNION, ClipperAdapter::FILL_NON_ZERO, wide_closed));
	ASSERT_EQ(wide_closed.size(), 1u);
	EXPECT_DOUBLE_EQ(std::abs(ClipperAdapter::area(wide_closed[0])), 1e24);

	// An offset whose reach would leave the range gives nothing.
	ClipperAdapter::PathsD paths;
	paths.push_back(path_of({ { 0, 0 }, { 1, 0 }, { 1, 1 } }));
	EXPECT_TRUE(ClipperAdapter::inflate_paths(paths, 2e13, ClipperAdapter::JOIN_MITER, ClipperAdapter::END_POLYGON, 2.0, 5, 0.25).is_empty());
	EXPECT_EQ(ClipperAdapter::inflate_paths(paths, 1e6, ClipperAdapter::JOIN_MITER, ClipperAdapter::END_POLYGON, 2.0, 5, 0.25).size(), 1u);
}
