#include "core/math/polypartition.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Polygon sets as font contours, navigation polygons and tile shapes bring them: any coordinates
// (NaN and infinities included), any windings, holes with 0 to 2 points, self-intersections. Every
// partition operation must return without touching memory it does not own; counts are capped so
// that each run stays short despite the cubic operations.

namespace {

constexpr int32_t MAX_POLYGONS = 6;
constexpr int32_t MAX_POINTS = 40;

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

	// Small integers most of the time, so that shapes are often valid; raw float bits otherwise.
	float coordinate() {
		const uint8_t kind = byte();
		if (kind < 200) {
			return float(int32_t(byte()) - 128) * 0.25f;
		}
		uint32_t bits = 0;
		for (int32_t i = 0; i < 4; i++) {
			bits |= uint32_t(byte()) << (8 * i);
		}
		float value;
		memcpy(&value, &bits, sizeof(value));
		return value;
	}
};

int32_t count_of(const PartitionPolygonList &p_list) {
	int32_t count = 0;
	for (const PartitionPolygonList::Element *e = p_list.front(); e; e = e->next()) {
		check(e->get().get_point_count() >= 0);
		count++;
	}
	return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader{ p_data, p_size };
	PartitionPolygonList polygons;
	const int32_t polygon_count = reader.byte() % (MAX_POLYGONS + 1);
	for (int32_t p = 0; p < polygon_count; p++) {
		const uint8_t header = reader.byte();
		PartitionPolygon polygon;
		polygon.init(reader.byte() % (MAX_POINTS + 1));
		for (int32_t i = 0; i < polygon.get_point_count(); i++) {
			const float x = reader.coordinate();
			polygon[i] = Vector2(x, reader.coordinate());
		}
		if (header & 2) {
			polygon.set_orientation((header & 1) ? ORIENTATION_CW : ORIENTATION_CCW);
		}
		polygon.set_hole(header & 1);
		polygons.push_back(polygon);
	}

	PartitionPolygonList out;
	out.push_back(PartitionPolygon());
	if (!PolygonPartitioner::bridge_holes(polygons, out)) {
		check(count_of(out) == 1);
	}

	PartitionPolygonList triangles;
	PolygonPartitioner::triangulate_ear_clipping(polygons, triangles);
	for (const PartitionPolygonList::Element *e = triangles.front(); e; e = e->next()) {
		check(e->get().get_point_count() == 3);
	}
	PartitionPolygonList pieces;
	PolygonPartitioner::partition_convex(polygons, pieces);
	PartitionPolygonList monotone;
	if (!PolygonPartitioner::partition_monotone(polygons, monotone)) {
		check(count_of(monotone) == 0);
	}
	PartitionPolygonList monotone_triangles;
	PolygonPartitioner::triangulate_monotone(polygons, monotone_triangles);

	for (const PartitionPolygonList::Element *e = polygons.front(); e; e = e->next()) {
		PartitionPolygonList results;
		PolygonPartitioner::triangulate_ear_clipping(e->get(), results);
		PolygonPartitioner::triangulate_min_length(e->get(), results);
		PolygonPartitioner::partition_convex(e->get(), results);
		PolygonPartitioner::triangulate_monotone_piece(e->get(), results);
		PartitionPolygonList optimal;
		if (!PolygonPartitioner::partition_convex_min(e->get(), optimal)) {
			check(count_of(optimal) == 0);
		}
		count_of(results);
	}
	return 0;
}
