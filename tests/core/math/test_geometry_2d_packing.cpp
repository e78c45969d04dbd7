#include "core/math/geometry_2d_packing.h"
#include "core/math/random_pcg.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <stb/stb_rect_pack.h>

#include <vector>

namespace {

typedef Geometry2DPacking G;

Vector<Size2i> sizes_of(std::initializer_list<Size2i> p_sizes) {
	Vector<Size2i> sizes;
	for (const Size2i &size : p_sizes) {
		sizes.push_back(size);
	}
	return sizes;
}

template <class T>
std::vector<T> std_of(const Vector<T> &p_vector) {
	return std::vector<T>(p_vector.ptr(), p_vector.ptr() + p_vector.size());
}

} // namespace

TEST(Geometry2DPackingAtlas, ChoosesTheLayoutClosestToSquare) {
	const struct {
		const char *name;
		Vector<Size2i> rects;
		std::vector<Point2i> positions;
		Size2i size;
	} cases[] = {
		{ "one rectangle", sizes_of({ { 100, 50 } }), { { 0, 0 } }, { 100, 50 } },
		// Widths 16 and 32 both give aspect 2; the narrower trial wins.
		{ "two squares", sizes_of({ { 10, 10 }, { 10, 10 } }), { { 0, 0 }, { 0, 10 } }, { 10, 20 } },
		// At width 32 the two small ones stack beside the tall one, below the row's limit.
		{ "stacked in a row", sizes_of({ { 10, 30 }, { 10, 10 }, { 10, 10 } }), { { 0, 0 }, { 10, 0 }, { 10, 10 } }, { 20, 30 } },
		// Results go back to the input order after the widest-first sort.
		{ "input order kept", sizes_of({ { 5, 5 }, { 20, 5 } }), { { 20, 0 }, { 0, 0 } }, { 25, 5 } },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<Point2i> positions;
		Size2i size;
		G::make_atlas(c.rects, positions, size);
		EXPECT_EQ(std_of(positions), c.positions);
		EXPECT_EQ(size, c.size);
	}
}

TEST(Geometry2DPackingAtlas, RejectedInputIsReportedAndNothingWritten) {
	const struct {
		const char *name;
		Vector<Size2i> rects;
		const char *error;
	} cases[] = {
		{ "empty", Vector<Size2i>(), "Condition \"p_rects.is_empty()\" is true." },
		{ "width before a later height", sizes_of({ { 4, 4 }, { 0, 4 }, { 4, -1 } }), "Condition \"p_rects[i].width <= 0\" is true." },
		{ "height", sizes_of({ { 4, 4 }, { 4, 0 } }), "Condition \"p_rects[i].height <= 0\" is true." },
		{ "wider than any atlas", sizes_of({ { 4, 4 }, { 4097, 4 } }), "Condition \"widest > MAX_ATLAS_WIDTH\" is true." },
		{ "too tall to stack", sizes_of({ { 4, 2000000000 }, { 4, 2000000000 } }), "Condition \"total_height > MAX_ATLAS_HEIGHT\" is true." },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		ErrorCapture errors;
		Vector<Point2i> positions;
		positions.push_back(Point2i(7, 7));
		Size2i size(9, 9);
		G::make_atlas(c.rects, positions, size);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().function, "make_atlas");
		EXPECT_EQ(std_of(positions), (std::vector<Point2i>{ { 7, 7 } }));
		EXPECT_EQ(size, Size2i(9, 9));
	}
}

TEST(Geometry2DPackingAtlas, LayoutsNeverOverlap) {
	RandomPCG random(42);
	Vector<Size2i> rects;
	for (int32_t i = 0; i < 60; i++) {
		rects.push_back(Size2i(int32_t(random.rand() % 40 + 1), int32_t(random.rand() % 40 + 1)));
	}
	Vector<Point2i> positions;
	Size2i size;
	G::make_atlas(rects, positions, size);
	ASSERT_EQ(positions.size(), rects.size());
	for (int64_t i = 0; i < rects.size(); i++) {
		EXPECT_LE(positions[i].x + rects[i].x, size.x);
		EXPECT_LE(positions[i].y + rects[i].y, size.y);
		for (int64_t j = i + 1; j < rects.size(); j++) {
			const bool apart = positions[i].x + rects[i].x <= positions[j].x || positions[j].x + rects[j].x <= positions[i].x ||
					positions[i].y + rects[i].y <= positions[j].y || positions[j].y + rects[j].y <= positions[i].y;
			EXPECT_TRUE(apart) << i << " and " << j;
		}
	}
}

TEST(Geometry2DPackingRects, MarksWhatDoesNotFitAndPlacesEmptySizes) {
	const Vector<Vector3i> packed = G::pack_rects_in_atlas(sizes_of({ { 8, 8 }, { 20, 4 }, { 0, 5 }, { 8, 8 }, { -1, 3 } }), Size2i(16, 16));
	EXPECT_EQ(std_of(packed), (std::vector<Vector3i>{ { 0, 0, 1 }, { 2147483647, 2147483647, 0 }, { 0, 0, 1 }, { 8, 0, 1 }, { 2147483647, 2147483647, 0 } }));
	EXPECT_TRUE(G::pack_rects_in_atlas(Vector<Size2i>(), Size2i(16, 16)).is_empty());
}

TEST(Geometry2DPackingRects, NonPositiveAtlasIsReportedAndNothingPlaced) {
	for (const Size2i atlas : { Size2i(0, 16), Size2i(16, -1) }) {
		ErrorCapture errors;
		const Vector<Vector3i> packed = G::pack_rects_in_atlas(sizes_of({ { 1, 1 }, { 0, 0 } }), atlas);
		EXPECT_EQ(std_of(packed), (std::vector<Vector3i>{ { 2147483647, 2147483647, 0 }, { 2147483647, 2147483647, 0 } }));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "pack_rects_in_atlas");
	}
}

// A wide atlas gets fewer skyline nodes than columns; the placement must match one node per column.
TEST(Geometry2DPackingRects, WideAtlasPacksAsWithOneNodePerColumn) {
	RandomPCG random(7);
	const Size2i atlas(3000, 200);
	Vector<Size2i> sizes;
	std::vector<stbrp_rect> reference;
	for (int32_t i = 0; i < 80; i++) {
		const Size2i size(int32_t(random.rand() % 300), int32_t(random.rand() % 90));
		sizes.push_back(size);
		stbrp_rect rect = {};
		rect.id = i;
		rect.w = size.x;
		rect.h = size.y;
		reference.push_back(rect);
	}
	std::vector<stbrp_node> nodes(size_t(atlas.x));
	stbrp_context context;
	stbrp_init_target(&context, atlas.x, atlas.y, nodes.data(), atlas.x);
	stbrp_pack_rects(&context, reference.data(), int32_t(reference.size()));

	const Vector<Vector3i> packed = G::pack_rects_in_atlas(sizes, atlas);
	ASSERT_EQ(packed.size(), int64_t(reference.size()));
	int32_t placed = 0;
	for (const stbrp_rect &rect : reference) {
		EXPECT_EQ(packed[rect.id], Vector3i(rect.x, rect.y, rect.was_packed ? 1 : 0)) << rect.id;
		placed += rect.was_packed ? 1 : 0;
	}
	EXPECT_GT(placed, 10);
	EXPECT_LT(placed, 80);
}
