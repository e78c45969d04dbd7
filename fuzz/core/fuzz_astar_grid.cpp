#include "core/math/a_star_grid_2d.h"

#include "core/object/object.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Small grids from the input: regions (some near the int32 limits), solid cells and rectangles,
// weights, cell shapes, diagonal modes, heuristics and jumping, then path and data queries with cells
// inside and outside the region. A path must start at its from cell and step through walkable cells.

namespace {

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
	int32_t coordinate() {
		const uint8_t selector = byte();
		static const int32_t specials[] = { INT32_MIN, INT32_MAX, INT32_MAX - 5, INT32_MIN + 3, -1 };
		if (selector < 250) {
			return int32_t(selector % 24) - 4;
		}
		return specials[selector % 5];
	}
	int32_t extent() { return int32_t(byte() % 20) - 1; }
	Rect2i rect() {
		const int32_t x = coordinate();
		const int32_t y = coordinate();
		const int32_t w = extent();
		return Rect2i(x, y, w, extent());
	}
	Vector2i cell() {
		const int32_t x = coordinate();
		return Vector2i(x, coordinate());
	}
	real_t number() {
		const uint8_t selector = byte();
		static const real_t specials[] = { NAN, INFINITY, -1.0f, 0.0f };
		return selector < 240 ? real_t(selector) * 0.1f : specials[selector % 4];
	}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader{ p_data, p_size };
	AStarGrid2D *grid = memnew(AStarGrid2D);
	int operations = 0;
	while (reader.size > 0 && operations++ < 300) {
		switch (reader.byte() % 10) {
			case 0:
				grid->set_region(reader.rect());
				break;
			case 1:
				grid->update();
				break;
			case 2: {
				const Vector2i cell = reader.cell();
				grid->set_point_solid(cell, reader.byte() % 3 != 0);
			} break;
			case 3: {
				const Rect2i rect = reader.rect();
				grid->fill_solid_region(rect, reader.byte() % 2 == 0);
			} break;
			case 4: {
				const Vector2i cell = reader.cell();
				grid->set_point_weight_scale(cell, reader.number());
			} break;
			case 5: {
				const Rect2i rect = reader.rect();
				grid->fill_weight_scale_region(rect, reader.number());
			} break;
			case 6: {
				const uint8_t selector = reader.byte();
				grid->set_cell_shape(AStarGrid2D::CellShape(int32_t(selector % 5) - 1));
				grid->set_diagonal_mode(AStarGrid2D::DiagonalMode(int32_t(reader.byte() % 6) - 1));
				grid->set_default_compute_heuristic(AStarGrid2D::Heuristic(int32_t(reader.byte() % 6) - 1));
				grid->set_default_estimate_heuristic(AStarGrid2D::Heuristic(int32_t(reader.byte() % 6) - 1));
				grid->set_jumping_enabled(selector & 0x80);
			} break;
			case 7: {
				const Vector2i from = reader.cell();
				const Vector2i to = reader.cell();
				const Array path = grid->get_id_path(from, to, reader.byte() % 2 == 0);
				if (!path.is_empty()) {
					check(Vector2i(path[0]) == from);
					for (int64_t i = 0; i < path.size(); i++) {
						const Vector2i cell = path[int(i)];
						check(grid->is_in_boundsv(cell) && !grid->is_point_solid(cell));
					}
				}
			} break;
			case 8: {
				const Vector2i from = reader.cell();
				const Vector2i to = reader.cell();
				(void)grid->get_point_path(from, to, reader.byte() % 2 == 0);
			} break;
			default: {
				const uint8_t selector = reader.byte();
				if (selector % 3 == 0) {
					grid->clear();
				} else if (selector % 3 == 1) {
					grid->set_size(Vector2i(reader.extent(), reader.extent()));
				} else {
					(void)grid->get_point_data_in_region(reader.rect());
				}
			} break;
		}
	}
	memdelete(grid);
	return 0;
}
