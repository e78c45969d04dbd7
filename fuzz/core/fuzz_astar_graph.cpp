#include "core/math/a_star.h"

#include "core/object/object.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A sequence of graph operations from the input: add, connect, disconnect, disable, remove, reserve
// and path queries, with ids, positions and weight scales that may be negative, huge or NaN. After
// every step the links must agree with the segments, and segments must join existing points.

struct AStar3DTestAccess {
	static void check(bool p_condition) {
		if (!p_condition) {
			abort();
		}
	}

	static bool holds(const AHashMap<int64_t, AStar3D::Point *> &p_map, int64_t p_id) { return p_map.has(p_id); }

	static void check_invariants(const AStar3D &p_graph) {
		for (const AStar3D::Segment &segment : p_graph.segments) {
			AStar3D::Point *const *a_entry = p_graph.points.getptr(segment.key[0]);
			AStar3D::Point *const *b_entry = p_graph.points.getptr(segment.key[1]);
			check(a_entry != nullptr && b_entry != nullptr);
			check(segment.direction != AStar3D::DIRECTION_NONE);
			const AStar3D::Point *a = *a_entry;
			const AStar3D::Point *b = *b_entry;
			const bool forward = (segment.direction & AStar3D::DIRECTION_FORWARD) != 0;
			const bool backward = (segment.direction & AStar3D::DIRECTION_BACKWARD) != 0;
			check(holds(a->neighbors, b->id) == forward);
			check(holds(b->neighbors, a->id) == backward);
			check(holds(a->unlinked_neighbors, b->id) == (backward && !forward));
			check(holds(b->unlinked_neighbors, a->id) == (forward && !backward));
		}
		for (const KeyValue<int64_t, AStar3D::Point *> &entry : p_graph.points) {
			check(entry.key >= 0 && entry.value->id == entry.key);
			for (const AHashMap<int64_t, AStar3D::Point *> *links : { &entry.value->neighbors, &entry.value->unlinked_neighbors }) {
				for (const KeyValue<int64_t, AStar3D::Point *> &link : *links) {
					check(p_graph.segments.has(AStar3D::Segment(entry.key, link.key)));
					check(p_graph.points.has(link.key));
				}
			}
		}
	}
};

namespace {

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
	int64_t id() {
		const uint8_t selector = byte();
		static const int64_t specials[] = { -1, INT64_MIN, INT64_MAX, INT64_MAX - 1, int64_t(1) << 32, 1000000 };
		if (selector < 250) {
			return selector % 24;
		}
		return specials[selector % 6];
	}
	real_t number() {
		const uint8_t selector = byte();
		static const real_t specials[] = { NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.0f };
		if (selector < 240) {
			return real_t(int(selector) - 100) * 0.5f;
		}
		return specials[selector % 6];
	}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader{ p_data, p_size };
	AStar3D *graph = memnew(AStar3D);
	int operations = 0;
	while (reader.size > 0 && operations++ < 1000) {
		switch (reader.byte() % 12) {
			case 0:
			case 1: {
				const int64_t id = reader.id();
				const Vector3 position(reader.number(), reader.number(), reader.number());
				graph->add_point(id, position, reader.number());
			} break;
			case 2:
			case 3: {
				const int64_t a = reader.id();
				graph->connect_points(a, reader.id(), reader.byte() % 2 == 0);
			} break;
			case 4: {
				const int64_t a = reader.id();
				graph->disconnect_points(a, reader.id(), reader.byte() % 2 == 0);
			} break;
			case 5: {
				const int64_t id = reader.id();
				graph->set_point_disabled(id, reader.byte() % 2 == 0);
			} break;
			case 6:
				graph->remove_point(reader.id());
				break;
			case 7: {
				const int64_t id = reader.id();
				graph->set_point_weight_scale(id, reader.number());
			} break;
			case 8: {
				const int64_t from = reader.id();
				const int64_t to = reader.id();
				const Vector<int64_t> path = graph->get_id_path(from, to, reader.byte() % 2 == 0);
				for (int64_t i = 0; i < path.size(); i++) {
					AStar3DTestAccess::check(graph->has_point(path[i]));
				}
			} break;
			case 9: {
				const int64_t from = reader.id();
				const int64_t to = reader.id();
				(void)graph->get_point_path(from, to, reader.byte() % 2 == 0);
			} break;
			case 10: {
				const Vector3 position(reader.number(), reader.number(), reader.number());
				const int64_t closest = graph->get_closest_point(position, reader.byte() % 2 == 0);
				AStar3DTestAccess::check(closest == -1 || graph->has_point(closest));
				(void)graph->get_closest_position_in_segment(position);
				AStar3DTestAccess::check(!graph->has_point(graph->get_available_point_id()));
			} break;
			default: {
				const uint8_t selector = reader.byte();
				if (selector % 4 == 0) {
					graph->clear();
				} else if (selector % 4 == 1) {
					graph->set_neighbor_filter_enabled(!graph->is_neighbor_filter_enabled());
				} else {
					// Small requests only, beyond the refused ones: the map allocates what it is asked.
					const int64_t counts[] = { 0, -1, int64_t(1) << 32, (int64_t(1) << 32) + 1, INT64_MIN, 100 };
					graph->reserve_space(counts[selector % 6]);
				}
			} break;
		}
		AStar3DTestAccess::check_invariants(*graph);
	}
	memdelete(graph);
	return 0;
}
