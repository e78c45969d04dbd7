#include "core/math/geometry_2d_packing.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Glyph and sprite sizes from fonts and scripts: any 32-bit sizes, negative and huge ones included,
// and any atlas size. An accepted make_atlas layout keeps every rectangle inside the reported size
// without overlap; pack_rects_in_atlas places rectangles inside the atlas and never overlapping.

namespace {

constexpr int32_t MAX_RECTS = 48;

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

struct Reader {
	const uint8_t *data;
	size_t size;

	uint8_t byte() {
		if (size == 0) {
			return 0;
		}
		size--;
		return *data++;
	}

	// Mostly small sizes; otherwise raw 32-bit values.
	int32_t side() {
		const uint8_t kind = byte();
		if (kind < 220) {
			return int32_t(byte()) - 8;
		}
		uint32_t bits = 0;
		for (int32_t i = 0; i < 4; i++) {
			bits |= uint32_t(byte()) << (8 * i);
		}
		int32_t value;
		memcpy(&value, &bits, sizeof(value));
		return value;
	}
};

bool overlap(const Vector2i &p_a, const Vector2i &p_a_size, const Vector2i &p_b, const Vector2i &p_b_size) {
	return int64_t(p_a.x) < int64_t(p_b.x) + p_b_size.x && int64_t(p_b.x) < int64_t(p_a.x) + p_a_size.x &&
			int64_t(p_a.y) < int64_t(p_b.y) + p_b_size.y && int64_t(p_b.y) < int64_t(p_a.y) + p_a_size.y;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader{ p_data, p_size };
	Vector<Size2i> rects;
	const int32_t count = reader.byte() % (MAX_RECTS + 1);
	for (int32_t i = 0; i < count; i++) {
		const int32_t w = reader.side();
		rects.push_back(Size2i(w, reader.side()));
	}

	Vector<Point2i> positions;
	Size2i size(-1, -1);
	Geometry2DPacking::make_atlas(rects, positions, size);
	if (size.x != -1) {
		check(positions.size() == rects.size());
		for (int64_t i = 0; i < rects.size(); i++) {
			check(positions[i].x >= 0 && positions[i].y >= 0);
			check(int64_t(positions[i].x) + rects[i].x <= size.x && int64_t(positions[i].y) + rects[i].y <= size.y);
			for (int64_t j = i + 1; j < rects.size(); j++) {
				check(!overlap(positions[i], rects[i], positions[j], rects[j]));
			}
		}
	} else {
		check(positions.is_empty());
	}

	const int32_t atlas_w = reader.side();
	const Size2i atlas(atlas_w, reader.side());
	const Vector<Vector3i> packed = Geometry2DPacking::pack_rects_in_atlas(rects, atlas);
	check(packed.size() == rects.size());
	for (int64_t i = 0; i < packed.size(); i++) {
		if (packed[i].z == 0) {
			continue;
		}
		check(packed[i].x >= 0 && packed[i].y >= 0);
		check(int64_t(packed[i].x) + rects[i].x <= atlas.x && int64_t(packed[i].y) + rects[i].y <= atlas.y);
		for (int64_t j = i + 1; j < packed.size(); j++) {
			if (packed[j].z != 0 && rects[i].x > 0 && rects[i].y > 0 && rects[j].x > 0 && rects[j].y > 0) {
				check(!overlap(Vector2i(packed[i].x, packed[i].y), rects[i], Vector2i(packed[j].x, packed[j].y), rects[j]));
			}
		}
	}
	return 0;
}
