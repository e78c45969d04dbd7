#include "core/math/geometry_2d_packing.h"

#include "core/reporting/error_macros.h"
#include "core/templates/local_vector.h"

#include <stb/stb_rect_pack.h>

namespace {

// Where the packer leaves a rectangle it could not place.
constexpr int32_t NOT_PLACED = 2147483647;

constexpr int32_t MAX_PACKER_SIDE = 1 << 30;

// Positions are 32-bit, so the column of all rectangles stacked must stay below this.
constexpr int64_t MAX_ATLAS_HEIGHT = INT32_MAX;

struct AtlasItem {
	Size2i size;
	Point2i position;
	int32_t index = 0;
};

struct AtlasCandidate {
	LocalVector<AtlasItem> items;
	int32_t max_w = 0;
	int32_t max_h = 0;
};

struct WidestFirst {
	bool operator()(const AtlasItem &p_a, const AtlasItem &p_b) const { return p_a.size.x > p_b.size.x; }
};

uint32_t next_power_of_2(uint32_t p_x) {
	if (p_x == 0) {
		return 0;
	}
	p_x--;
	p_x |= p_x >> 1;
	p_x |= p_x >> 2;
	p_x |= p_x >> 4;
	p_x |= p_x >> 8;
	p_x |= p_x >> 16;
	return p_x + 1;
}

// Rows left to right; an item lower than the row's first is stacked on the previous one while the
// stack stays within the row's height.
AtlasCandidate pack_rows(const Vector<AtlasItem> &p_items, int32_t p_width) {
	AtlasCandidate candidate;
	LocalVector<int32_t> heights;
	heights.resize(uint32_t(p_width));
	int32_t *column_height = heights.ptr();
	int32_t ofs = 0;
	int32_t limit_h = 0;
	for (int64_t i = 0; i < p_items.size(); i++) {
		AtlasItem item = p_items[i];
		const int32_t width = item.size.x;
		if (ofs + width > p_width) {
			ofs = 0;
		}
		int32_t from_y = 0;
		for (int32_t x = ofs; x < ofs + width; x++) {
			if (column_height[x] > from_y) {
				from_y = column_height[x];
			}
		}
		item.position = Point2i(ofs, from_y);
		const int32_t end_h = from_y + item.size.y;
		const int32_t end_w = ofs + width;
		if (ofs == 0) {
			limit_h = end_h;
		}
		for (int32_t x = ofs; x < ofs + width; x++) {
			column_height[x] = end_h;
		}
		if (end_h > candidate.max_h) {
			candidate.max_h = end_h;
		}
		if (end_w > candidate.max_w) {
			candidate.max_w = end_w;
		}
		if (ofs == 0 || end_h > limit_h) {
			ofs += width;
		}
		candidate.items.push_back(item);
	}
	return candidate;
}

// How far the layout's power-of-two bounds are from square.
real_t aspect_of(const AtlasCandidate &p_candidate) {
	const real_t h = real_t(next_power_of_2(uint32_t(p_candidate.max_h)));
	const real_t v = real_t(next_power_of_2(uint32_t(p_candidate.max_w)));
	return h > v ? h / v : v / h;
}

} // namespace

void Geometry2DPacking::make_atlas(const Vector<Size2i> &p_rects, Vector<Point2i> &r_result, Size2i &r_size) {
	FAIL_COND(p_rects.is_empty());
	int64_t total_height = 0;
	for (int64_t i = 0; i < p_rects.size(); i++) {
		if (p_rects[i].x <= 0) {
			report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_rects[i].width <= 0\" is true.");
			return;
		}
		if (p_rects[i].y <= 0) {
			report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_rects[i].height <= 0\" is true.");
			return;
		}
		total_height += p_rects[i].y;
	}
	// Stacking every rectangle in one column must still fit the 32-bit positions.
	FAIL_COND_MSG(total_height > MAX_ATLAS_HEIGHT, "The rectangles are too tall to stack in one atlas.");

	Vector<AtlasItem> items;
	items.resize(p_rects.size());
	AtlasItem *w = items.ptrw();
	for (int64_t i = 0; i < p_rects.size(); i++) {
		w[i].size = p_rects[i];
		w[i].index = int32_t(i);
	}
	items.sort_custom(WidestFirst());
	const int32_t widest = items[0].size.x;
	FAIL_COND_MSG(widest > MAX_ATLAS_WIDTH, "A rectangle is wider than the widest atlas (4096).");

	AtlasCandidate best;
	real_t best_aspect = 1e20f;
	for (int32_t i = 0; (1 << i) <= MAX_ATLAS_WIDTH; i++) {
		const int32_t width = 1 << i;
		if (width < widest) {
			continue;
		}
		AtlasCandidate candidate = pack_rows(items, width);
		const real_t aspect = aspect_of(candidate);
		if (aspect < best_aspect) {
			best_aspect = aspect;
			best = candidate;
		}
	}

	r_result.resize(p_rects.size());
	Point2i *positions = r_result.ptrw();
	for (uint32_t i = 0; i < best.items.size(); i++) {
		positions[best.items[i].index] = best.items[i].position;
	}
	r_size = Size2i(best.max_w, best.max_h);
}

Vector<Vector3i> Geometry2DPacking::pack_rects_in_atlas(const Vector<Size2i> &p_sizes, const Size2i &p_atlas_size) {
	Vector<Vector3i> result;
	// stb_rect_pack counts rectangles in an int.
	FAIL_COND_V(p_sizes.size() > INT32_MAX, result);
	const int32_t count = int32_t(p_sizes.size());
	if (result.resize(count) != OK) {
		return result;
	}
	Vector3i *placed = result.ptrw();
	for (int32_t i = 0; i < count; i++) {
		placed[i] = Vector3i(NOT_PLACED, NOT_PLACED, 0);
	}
	FAIL_COND_V(p_atlas_size.x <= 0 || p_atlas_size.y <= 0, result);

	// The packer adds coordinates and sizes in int, so both stay within half its range; larger
	// atlas sides are packed as this long. Sizes it cannot place (negative, or beyond the atlas) stay
	// out of its input.
	const int32_t atlas_w = p_atlas_size.x < MAX_PACKER_SIDE ? p_atlas_size.x : MAX_PACKER_SIDE;
	const int32_t atlas_h = p_atlas_size.y < MAX_PACKER_SIDE ? p_atlas_size.y : MAX_PACKER_SIDE;
	LocalVector<stbrp_rect> rects;
	for (int32_t i = 0; i < count; i++) {
		const Size2i &size = p_sizes[i];
		if (size.x < 0 || size.y < 0 || size.x > atlas_w || size.y > atlas_h) {
			continue;
		}
		stbrp_rect rect = {};
		rect.id = i;
		rect.w = size.x;
		rect.h = size.y;
		rects.push_back(rect);
	}
	if (rects.is_empty()) {
		return result;
	}

	// One skyline node per column keeps the packer exact. Each placed rectangle takes at most one
	// node, so a wide atlas needs no more than one node per rectangle plus one; the packer is then
	// told not to coarsen its columns.
	const int32_t rect_count = int32_t(rects.size());
	const int32_t node_count = atlas_w <= rect_count + 1 ? atlas_w : rect_count + 1;
	LocalVector<stbrp_node> nodes;
	nodes.resize(uint32_t(node_count));
	stbrp_context context;
	stbrp_init_target(&context, atlas_w, atlas_h, nodes.ptr(), node_count);
	if (node_count < atlas_w) {
		stbrp_setup_allow_out_of_mem(&context, 1);
	}
	stbrp_pack_rects(&context, rects.ptr(), rect_count);

	for (uint32_t i = 0; i < rects.size(); i++) {
		const stbrp_rect &rect = rects[i];
		placed[rect.id] = Vector3i(rect.x, rect.y, rect.was_packed ? 1 : 0);
	}
	return result;
}
