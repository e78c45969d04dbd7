#include "core/math/a_star_grid_2d.h"

#include "core/math/math_funcs.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/math/a_star_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <vector>

// The search state of the cells, for tests that check scores.
struct AStarGrid2DTestAccess {
	static real_t g_score(AStarGrid2D &p_grid, const Vector2i &p_id) {
		return p_grid._get_point_unchecked(p_id)->g_score;
	}
};

namespace {

std::vector<Vector2i> ids_of(const Array &p_path) {
	std::vector<Vector2i> ids;
	for (int64_t i = 0; i < p_path.size(); i++) {
		ids.push_back(Vector2i(p_path[int(i)]));
	}
	return ids;
}

Ref<AStarGrid2D> built_grid(const Rect2i &p_region) {
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	grid->set_region(p_region);
	grid->update();
	return grid;
}

const char *const NOT_INITIALIZED = "Grid is not initialized. Call the update method.";

} // namespace

class AStarGrid : public testing::Test {
protected:
	static void SetUpTestSuite() { register_a_star_classes(); }
};

TEST_F(AStarGrid, NewObjectReportsCellsOutOfTheEmptyRegion) {
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	EXPECT_FALSE(grid->is_dirty());
	grid->update();
	EXPECT_FALSE(grid->is_dirty());
	ErrorCapture errors;
	EXPECT_FALSE(grid->is_point_solid(Vector2i()));
	EXPECT_EQ(errors.last().function, "is_point_solid");
	EXPECT_EQ(errors.last().error, "Condition \"!is_in_boundsv(p_id)\" is true. Returning: false");
	EXPECT_EQ(errors.last().message, "Can't get if point is disabled. Point (0, 0) out of bounds [P: (0, 0), S: (0, 0)].");
	EXPECT_TRUE(grid->get_id_path(Vector2i(), Vector2i()).is_empty());
	EXPECT_EQ(errors.last().error, "Condition \"!is_in_boundsv(p_from_id)\" is true. Returning: TypedArray<Vector2i>()");
	EXPECT_EQ(errors.count(), 2u);
}

TEST_F(AStarGrid, DirtyGridRefusesCellOperationsAndQueries) {
	Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 4, 4));
	grid->set_cell_size(Vector2(2, 2));
	ASSERT_TRUE(grid->is_dirty());
	const struct {
		std::function<void()> call;
		const char *function;
		const char *error;
	} cases[] = {
		{ [&] { grid->set_point_solid(Vector2i(1, 1)); }, "set_point_solid", "Condition \"dirty\" is true." },
		{ [&] { EXPECT_FALSE(grid->is_point_solid(Vector2i(1, 1))); }, "is_point_solid",
				"Condition \"dirty\" is true. Returning: false" },
		{ [&] { grid->set_point_weight_scale(Vector2i(1, 1), 2); }, "set_point_weight_scale", "Condition \"dirty\" is true." },
		{ [&] { EXPECT_EQ(grid->get_point_weight_scale(Vector2i(1, 1)), 0); }, "get_point_weight_scale",
				"Condition \"dirty\" is true. Returning: 0" },
		{ [&] { grid->fill_solid_region(Rect2i(0, 0, 2, 2)); }, "fill_solid_region", "Condition \"dirty\" is true." },
		{ [&] { grid->fill_weight_scale_region(Rect2i(0, 0, 2, 2), 2); }, "fill_weight_scale_region",
				"Condition \"dirty\" is true." },
		{ [&] { EXPECT_EQ(grid->get_point_position(Vector2i(1, 1)), Vector2()); }, "get_point_position",
				"Condition \"dirty\" is true. Returning: Vector2()" },
		{ [&] { EXPECT_TRUE(grid->get_point_data_in_region(Rect2i(0, 0, 2, 2)).is_empty()); }, "get_point_data_in_region",
				"Condition \"dirty\" is true. Returning: TypedArray<Dictionary>()" },
		{ [&] { EXPECT_TRUE(grid->get_id_path(Vector2i(), Vector2i(1, 1)).is_empty()); }, "get_id_path",
				"Condition \"dirty\" is true. Returning: TypedArray<Vector2i>()" },
		{ [&] { EXPECT_TRUE(grid->get_point_path(Vector2i(), Vector2i(1, 1)).is_empty()); }, "get_point_path",
				"Condition \"dirty\" is true. Returning: Vector<Vector2>()" },
	};
	for (const auto &c : cases) {
		ErrorCapture errors;
		c.call();
		ASSERT_EQ(errors.count(), 1u) << c.function;
		EXPECT_EQ(errors.last().function, c.function);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, NOT_INITIALIZED);
	}
	// Bounds and plain getters still answer.
	EXPECT_TRUE(grid->is_in_bounds(3, 3));
	EXPECT_FALSE(grid->is_in_boundsv(Vector2i(4, 0)));
	grid->update();
	EXPECT_EQ(grid->get_point_position(Vector2i(1, 1)), Vector2(2, 2));
}

TEST_F(AStarGrid, CellChecksReportInOrderDirtyBoundsScale) {
	Ref<AStarGrid2D> grid = built_grid(Rect2i(-1, -1, 3, 3));
	ErrorCapture errors;
	grid->get_id_path(Vector2i(5, 5), Vector2i(6, 6));
	EXPECT_EQ(errors.last().error, "Condition \"!is_in_boundsv(p_from_id)\" is true. Returning: TypedArray<Vector2i>()");
	EXPECT_EQ(errors.last().message, "Can't get id path. Point (5, 5) out of bounds [P: (-1, -1), S: (3, 3)].");
	grid->get_point_path(Vector2i(0, 0), Vector2i(6, 6));
	EXPECT_EQ(errors.last().function, "get_point_path");
	EXPECT_EQ(errors.last().error, "Condition \"!is_in_boundsv(p_to_id)\" is true. Returning: Vector<Vector2>()");
	EXPECT_EQ(errors.last().message, "Can't get id path. Point (6, 6) out of bounds [P: (-1, -1), S: (3, 3)].");

	grid->set_point_weight_scale(Vector2i(9, 9), -1);
	EXPECT_EQ(errors.last().message, "Can't set point's weight scale. Point (9, 9) out of bounds [P: (-1, -1), S: (3, 3)].");
	grid->set_point_weight_scale(Vector2i(0, 0), -1);
	EXPECT_EQ(errors.last().error, "Condition \"p_weight_scale < 0.0\" is true.");
	EXPECT_EQ(errors.last().message, "Can't set point's weight scale less than 0.0: -1.000000.");
	grid->set_point_solid(Vector2i(2, 0));
	EXPECT_EQ(errors.last().message, "Can't set if point is disabled. Point (2, 0) out of bounds [P: (-1, -1), S: (3, 3)].");
	(void)grid->get_point_weight_scale(Vector2i(-2, 0));
	EXPECT_EQ(errors.last().error, "Condition \"!is_in_boundsv(p_id)\" is true. Returning: 0");
	(void)grid->get_point_position(Vector2i(-2, 0));
	EXPECT_EQ(errors.last().message, "Can't get point's position. Point (-2, 0) out of bounds [P: (-1, -1), S: (3, 3)].");
	grid->fill_weight_scale_region(Rect2i(100, 100, 1, 1), -2);
	EXPECT_EQ(errors.last().function, "fill_weight_scale_region");
	EXPECT_EQ(errors.last().message, "Can't set point's weight scale less than 0.0: -2.000000.");
	EXPECT_EQ(errors.count(), 8u);
}

TEST_F(AStarGrid, DescriptionChangesAndBuilds) {
	Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 3, 2));
	grid->set_region(Rect2i(0, 0, 3, 2));
	EXPECT_FALSE(grid->is_dirty());
	grid->set_offset(Vector2(0.000001f, 0));
	EXPECT_FALSE(grid->is_dirty());
	grid->set_cell_shape(AStarGrid2D::CELL_SHAPE_SQUARE);
	EXPECT_FALSE(grid->is_dirty());
	grid->set_jumping_enabled(true);
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	EXPECT_FALSE(grid->is_dirty());

	// A build resets solid flags and weights.
	grid->set_point_solid(Vector2i(1, 1));
	grid->set_point_weight_scale(Vector2i(2, 1), 5);
	grid->set_cell_size(Vector2(2, 3));
	grid->update();
	EXPECT_FALSE(grid->is_point_solid(Vector2i(1, 1)));
	EXPECT_EQ(grid->get_point_weight_scale(Vector2i(2, 1)), 1);
	EXPECT_EQ(grid->get_point_position(Vector2i(2, 1)), Vector2(4, 3));

	// A width of 0 is accepted and builds no cells.
	grid->set_region(Rect2i(0, 0, 0, 5));
	EXPECT_TRUE(grid->is_dirty());
	grid->update();
	EXPECT_FALSE(grid->is_in_boundsv(Vector2i(0, 0)));

	// clear empties the region and leaves the flag alone.
	grid->set_region(Rect2i(0, 0, 2, 2));
	grid->update();
	grid->clear();
	EXPECT_EQ(grid->get_region(), Rect2i());
	EXPECT_FALSE(grid->is_dirty());

	ErrorCapture errors;
	grid->set_region(Rect2i(0, 0, -1, 2));
	EXPECT_EQ(errors.last().error, "Condition \"p_region.size.x < 0 || p_region.size.y < 0\" is true.");
	EXPECT_EQ(errors.last().message, "");
}

TEST_F(AStarGrid, CellPositionsForEachShape) {
	const struct {
		AStarGrid2D::CellShape shape;
		Vector2i cell;
		Vector2 position;
	} cases[] = {
		{ AStarGrid2D::CELL_SHAPE_SQUARE, Vector2i(1, 0), Vector2(64 + 5, 0 + 7) },
		{ AStarGrid2D::CELL_SHAPE_SQUARE, Vector2i(-1, 2), Vector2(-64 + 5, 64 + 7) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN, Vector2i(1, 0), Vector2(64 + 5, 32 + 7) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN, Vector2i(0, 0), Vector2(32 + 5, 16 + 7) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2i(1, 0), Vector2(64 + 5, 0 + 7) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2i(0, 1), Vector2(64 + 5, 32 + 7) },
	};
	for (const auto &c : cases) {
		Ref<AStarGrid2D> grid;
		grid.instantiate();
		grid->set_region(Rect2i(-2, -2, 5, 5));
		grid->set_cell_size(Vector2(64, 32));
		grid->set_cell_shape(c.shape);
		grid->set_offset(Vector2(5, 7));
		grid->update();
		EXPECT_EQ(grid->get_point_position(c.cell), c.position) << int(c.shape) << " " << c.cell.x << "," << c.cell.y;
	}
}

TEST_F(AStarGrid, FillsTouchOnlyTheOverlap) {
	Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 3, 3));
	grid->fill_solid_region(Rect2i(3, 0, 2, 3)); // Touches the right edge only.
	grid->fill_solid_region(Rect2i(0, -2, 3, 2)); // Touches the top edge only.
	grid->fill_weight_scale_region(Rect2i(-5, 0, 5, 3), 4);
	for (int y = 0; y < 3; y++) {
		for (int x = 0; x < 3; x++) {
			EXPECT_FALSE(grid->is_point_solid(Vector2i(x, y)));
			EXPECT_EQ(grid->get_point_weight_scale(Vector2i(x, y)), 1);
		}
	}
	grid->fill_solid_region(Rect2i(2, 2, 5, 5));
	grid->fill_weight_scale_region(Rect2i(-1, -1, 2, 3), 0.5);
	for (int y = 0; y < 3; y++) {
		for (int x = 0; x < 3; x++) {
			EXPECT_EQ(grid->is_point_solid(Vector2i(x, y)), x == 2 && y == 2);
			EXPECT_EQ(grid->get_point_weight_scale(Vector2i(x, y)), x == 0 && y < 2 ? 0.5 : 1);
		}
	}
	grid->fill_solid_region(Rect2i(0, 0, 3, 3), false);
	EXPECT_FALSE(grid->is_point_solid(Vector2i(2, 2)));
	// Rectangles near the int32 limits cannot overflow.
	grid->fill_solid_region(Rect2i(INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX));
	grid->fill_solid_region(Rect2i(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
	EXPECT_TRUE(grid->get_point_data_in_region(Rect2i(INT32_MAX - 1, 0, INT32_MAX, 1)).is_empty());
}

TEST_F(AStarGrid, PointDataComesRowByRow) {
	Ref<AStarGrid2D> grid = built_grid(Rect2i(5, 5, 4, 4));
	grid->set_point_solid(Vector2i(7, 6));
	grid->set_point_weight_scale(Vector2i(6, 7), 2.5);
	const Array data = grid->get_point_data_in_region(Rect2i(6, 6, 2, 2));
	ASSERT_EQ(data.size(), 4);
	const Vector2i order[] = { Vector2i(6, 6), Vector2i(7, 6), Vector2i(6, 7), Vector2i(7, 7) };
	for (int i = 0; i < 4; i++) {
		const Dictionary entry = data[i];
		ASSERT_EQ(entry.size(), 4);
		const Array keys = entry.keys();
		EXPECT_EQ(String(keys[0]), String("id"));
		EXPECT_EQ(String(keys[1]), String("position"));
		EXPECT_EQ(String(keys[2]), String("solid"));
		EXPECT_EQ(String(keys[3]), String("weight_scale"));
		EXPECT_EQ(Vector2i(entry["id"]), order[i]);
		EXPECT_EQ(Vector2(entry["position"]), Vector2(order[i]));
		EXPECT_EQ(bool(entry["solid"]), i == 1);
		EXPECT_EQ(double(entry["weight_scale"]), i == 2 ? 2.5 : 1.0);
	}
}

TEST_F(AStarGrid, EnumerationSettersReportIndexErrors) {
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	ErrorCapture errors;
	grid->set_cell_shape(AStarGrid2D::CellShape(3));
	EXPECT_EQ(errors.last().function, "set_cell_shape");
	EXPECT_EQ(errors.last().error, "Index p_cell_shape = 3 is out of bounds (CellShape::CELL_SHAPE_MAX = 3).");
	grid->set_diagonal_mode(AStarGrid2D::DiagonalMode(-1));
	EXPECT_EQ(errors.last().error, "Index (int)p_diagonal_mode = -1 is out of bounds ((int)DIAGONAL_MODE_MAX = 4).");
	grid->set_default_compute_heuristic(AStarGrid2D::Heuristic(4));
	EXPECT_EQ(errors.last().error, "Index (int)p_heuristic = 4 is out of bounds ((int)HEURISTIC_MAX = 4).");
	grid->set_default_estimate_heuristic(AStarGrid2D::Heuristic(9));
	EXPECT_EQ(errors.last().function, "set_default_estimate_heuristic");
	EXPECT_EQ(errors.count(), 4u);
	EXPECT_EQ(grid->get_cell_shape(), AStarGrid2D::CELL_SHAPE_SQUARE);
	EXPECT_EQ(grid->get_diagonal_mode(), AStarGrid2D::DIAGONAL_MODE_ALWAYS);
	EXPECT_FALSE(grid->is_dirty());
}

TEST_F(AStarGrid, RegionsNearTheInt32Limits) {
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	ErrorCapture errors;
	grid->set_region(Rect2i(INT32_MAX - 1, 0, 2, 1));
	EXPECT_EQ(errors.last().error, "Condition \"!region_end_fits_int32(p_region)\" is true.");
	EXPECT_FALSE(grid->is_dirty());

	grid->set_region(Rect2i(INT32_MAX - 2, INT32_MIN, 2, 1));
	EXPECT_TRUE(grid->is_dirty());
	grid->update();
	EXPECT_TRUE(grid->is_in_bounds(INT32_MAX - 1, INT32_MIN));
	EXPECT_FALSE(grid->is_in_bounds(INT32_MAX, INT32_MIN));
	EXPECT_EQ(ids_of(grid->get_id_path(Vector2i(INT32_MAX - 2, INT32_MIN), Vector2i(INT32_MAX - 1, INT32_MIN))).size(), 2u);

	// A region whose cells cannot be addressed stays unbuilt.
	errors.clear();
	grid->set_region(Rect2i(0, 0, INT32_MAX - 1, 3));
	grid->update();
	EXPECT_TRUE(grid->is_dirty());
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "update");
}

// Search.

TEST_F(AStarGrid, StraightLineWithAndWithoutJumping) {
	Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 5, 1));
	EXPECT_EQ(grid->get_id_path(Vector2i(0, 0), Vector2i(4, 0)).size(), 5);
	grid->set_jumping_enabled(true);
	const std::vector<Vector2i> jumped = ids_of(grid->get_id_path(Vector2i(0, 0), Vector2i(4, 0)));
	EXPECT_EQ(jumped, (std::vector<Vector2i>{ Vector2i(0, 0), Vector2i(4, 0) }));
	EXPECT_EQ(AStarGrid2DTestAccess::g_score(*grid.ptr(), Vector2i(4, 0)), 4);
	const Vector<Vector2> positions = grid->get_point_path(Vector2i(0, 0), Vector2i(4, 0));
	ASSERT_EQ(positions.size(), 2);
	EXPECT_EQ(positions[1], Vector2(4, 0));
	// The same cell is a path of one, unless it is solid.
	EXPECT_EQ(grid->get_id_path(Vector2i(2, 0), Vector2i(2, 0)).size(), 1);
	grid->set_point_solid(Vector2i(2, 0));
	EXPECT_TRUE(grid->get_id_path(Vector2i(2, 0), Vector2i(2, 0), true).is_empty());
}

TEST_F(AStarGrid, DiagonalModesAroundASolidCell) {
	const struct {
		AStarGrid2D::DiagonalMode mode;
		bool second_solid; // (0, 1) solid as well as (1, 0).
		size_t expected; // Cells of the path (0, 0) → (1, 1); 0 for none.
	} cases[] = {
		{ AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES, false, 3 },
		{ AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, false, 2 },
		{ AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, true, 0 },
		{ AStarGrid2D::DIAGONAL_MODE_ALWAYS, true, 2 },
		{ AStarGrid2D::DIAGONAL_MODE_NEVER, false, 3 },
		{ AStarGrid2D::DIAGONAL_MODE_NEVER, true, 0 },
	};
	for (bool jumping : { false, true }) {
		for (const auto &c : cases) {
			Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 2, 2));
			grid->set_diagonal_mode(c.mode);
			grid->set_jumping_enabled(jumping);
			grid->set_point_solid(Vector2i(1, 0));
			grid->set_point_solid(Vector2i(0, 1), c.second_solid);
			const size_t cells = size_t(grid->get_id_path(Vector2i(0, 0), Vector2i(1, 1)).size());
			EXPECT_EQ(cells, c.expected) << "mode " << int(c.mode) << " second " << c.second_solid << " jumping " << jumping;
		}
	}
}

TEST_F(AStarGrid, WeightsCountOnEntryAndNotWithJumping) {
	// A 3 × 2 grid; the straight route along y = 0 enters (1, 0).
	Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 3, 2));
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	grid->set_point_weight_scale(Vector2i(1, 0), 10);
	std::vector<Vector2i> path = ids_of(grid->get_id_path(Vector2i(0, 0), Vector2i(2, 0)));
	EXPECT_EQ(path.size(), 5u); // Around the heavy cell.
	// Leaving a heavy cell costs nothing extra.
	grid->set_point_weight_scale(Vector2i(1, 0), 1);
	grid->set_point_weight_scale(Vector2i(0, 0), 10);
	EXPECT_EQ(ids_of(grid->get_id_path(Vector2i(0, 0), Vector2i(2, 0))).size(), 3u);

	// Weight 0 makes entering free: (1, 1) and (2, 1) cost nothing, so the detour is cheaper.
	grid->set_point_weight_scale(Vector2i(0, 0), 1);
	grid->set_point_weight_scale(Vector2i(1, 0), 3);
	grid->set_point_weight_scale(Vector2i(0, 1), 0);
	grid->set_point_weight_scale(Vector2i(1, 1), 0);
	grid->set_point_weight_scale(Vector2i(2, 1), 0);
	path = ids_of(grid->get_id_path(Vector2i(0, 0), Vector2i(2, 0)));
	EXPECT_EQ(path, (std::vector<Vector2i>{ Vector2i(0, 0), Vector2i(0, 1), Vector2i(1, 1), Vector2i(2, 1), Vector2i(2, 0) }));
	EXPECT_EQ(AStarGrid2DTestAccess::g_score(*grid.ptr(), Vector2i(2, 0)), 1);

	grid->set_jumping_enabled(true);
	grid->set_point_weight_scale(Vector2i(1, 0), 100);
	EXPECT_EQ(ids_of(grid->get_id_path(Vector2i(0, 0), Vector2i(2, 0))),
			(std::vector<Vector2i>{ Vector2i(0, 0), Vector2i(2, 0) }));
	EXPECT_EQ(AStarGrid2DTestAccess::g_score(*grid.ptr(), Vector2i(2, 0)), 2);
}

TEST_F(AStarGrid, HeuristicValues) {
	const Vector2i a(0, 0);
	const Vector2i b(3, 1);
	EXPECT_EQ(AStarGrid2D::heuristic_cost(AStarGrid2D::HEURISTIC_OCTILE, a, b), 3.4142137f);
	EXPECT_EQ(AStarGrid2D::heuristic_cost(AStarGrid2D::HEURISTIC_OCTILE, b, a), 3.4142137f);
	EXPECT_EQ(AStarGrid2D::heuristic_cost(AStarGrid2D::HEURISTIC_CHEBYSHEV, a, b), 3);
	EXPECT_EQ(AStarGrid2D::heuristic_cost(AStarGrid2D::HEURISTIC_MANHATTAN, a, b), 4);
	EXPECT_EQ(AStarGrid2D::heuristic_cost(AStarGrid2D::HEURISTIC_EUCLIDEAN, a, b), 3.1622777f);
	// Far-apart cells do not overflow.
	EXPECT_EQ(AStarGrid2D::heuristic_cost(AStarGrid2D::HEURISTIC_MANHATTAN, Vector2i(INT32_MIN, 0), Vector2i(INT32_MAX, 0)),
			4294967295.0f);
}

TEST_F(AStarGrid, PartialPathToAnEnclosedEnd) {
	// The end (4, 2) is solid and walled in by a solid column at x = 3.
	Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 6, 5));
	grid->fill_solid_region(Rect2i(3, 0, 1, 5));
	grid->set_point_solid(Vector2i(4, 2));
	EXPECT_TRUE(grid->get_id_path(Vector2i(0, 2), Vector2i(4, 2)).is_empty());
	const std::vector<Vector2i> partial = ids_of(grid->get_id_path(Vector2i(0, 2), Vector2i(4, 2), true));
	ASSERT_FALSE(partial.empty());
	EXPECT_EQ(partial.front(), Vector2i(0, 2));
	EXPECT_EQ(partial.back(), Vector2i(2, 2)); // The reached cell closest to the end.
	EXPECT_EQ(partial.size(), 3u);
	// A solid start gives nothing, even with partial paths.
	grid->set_point_solid(Vector2i(0, 2));
	EXPECT_TRUE(grid->get_id_path(Vector2i(0, 2), Vector2i(4, 2), true).is_empty());
}

TEST_F(AStarGrid, ScriptCostOverridesReplaceOnlyTheirOwnHeuristic) {
	Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, 3, 3));
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	CostScriptInstance *script = memnew(CostScriptInstance);
	// Entering the middle column costs 10.
	script->methods["_compute_cost"] = [](const Variant **p_args, int) {
		return Variant(Vector2i(*p_args[1]).x == 1 ? 10.0 : 1.0);
	};
	script->failing.insert("_estimate_cost"); // Asked, but the estimate heuristic stays.
	grid->set_script_instance(script);
	const std::vector<Vector2i> path = ids_of(grid->get_id_path(Vector2i(0, 0), Vector2i(0, 2)));
	EXPECT_EQ(path, (std::vector<Vector2i>{ Vector2i(0, 0), Vector2i(0, 1), Vector2i(0, 2) }));
	EXPECT_EQ(script->count("_estimate_cost((0, 0),(0, 2))"), 2);
	EXPECT_GT(script->count("_compute_cost((0, 0),(0, 1))"), 0);
	EXPECT_EQ(AStarGrid2DTestAccess::g_score(*grid.ptr(), Vector2i(0, 2)), 2);
	// The script's costs, not the compute heuristic: a route across the middle column costs 10 a step.
	grid->set_default_compute_heuristic(AStarGrid2D::HEURISTIC_MANHATTAN);
	EXPECT_EQ(ids_of(grid->get_id_path(Vector2i(0, 0), Vector2i(2, 0))).size(), 3u);
	EXPECT_EQ(AStarGrid2DTestAccess::g_score(*grid.ptr(), Vector2i(2, 0)), 11);
}

TEST_F(AStarGrid, ExtensionEstimateIsUsedAndLookedUpOnce) {
	static int estimate_calls = 0;
	estimate_calls = 0;
	CostExtension extension;
	extension.implementations["_estimate_cost"] = reinterpret_cast<void *>(+[](void *, const void **p_args, void *r_ret) {
		estimate_calls++;
		const Vector2i from = *static_cast<const Vector2i *>(p_args[0]);
		const Vector2i to = *static_cast<const Vector2i *>(p_args[1]);
		*static_cast<double *>(r_ret) = double(std::abs(to.x - from.x) + std::abs(to.y - from.y));
	});
	AStarGrid2D *grid = memnew(AStarGrid2D);
	grid->set_region(Rect2i(0, 0, 4, 4));
	grid->update();
	extension.attach(grid);
	EXPECT_EQ(grid->get_id_path(Vector2i(0, 0), Vector2i(3, 3)).size(), 4);
	EXPECT_EQ(grid->get_id_path(Vector2i(3, 3), Vector2i(0, 0)).size(), 4);
	EXPECT_GT(estimate_calls, 2);
	EXPECT_EQ(std::count(extension.lookups.begin(), extension.lookups.end(), "_estimate_cost"), 1);
	EXPECT_EQ(std::count(extension.lookups.begin(), extension.lookups.end(), "_compute_cost"), 1);
	memdelete(grid);
}

// Registration.

TEST_F(AStarGrid, RegistersMethodsPropertiesAndEnumerations) {
	EXPECT_TRUE(ClassDB::is_parent_class("AStarGrid2D", "RefCounted"));
	const char *const non_const[] = { "set_region", "set_size", "set_offset", "set_cell_size", "set_cell_shape", "update",
		"set_jumping_enabled", "set_diagonal_mode", "set_default_compute_heuristic", "set_default_estimate_heuristic",
		"set_point_solid", "set_point_weight_scale", "fill_solid_region", "fill_weight_scale_region", "clear",
		"get_point_path", "get_id_path" };
	const char *const constant[] = { "get_region", "get_size", "get_offset", "get_cell_size", "get_cell_shape",
		"is_in_bounds", "is_in_boundsv", "is_dirty", "is_jumping_enabled", "get_diagonal_mode",
		"get_default_compute_heuristic", "get_default_estimate_heuristic", "is_point_solid", "get_point_weight_scale",
		"get_point_position", "get_point_data_in_region" };
	for (const char *name : non_const) {
		MethodBind *bind = ClassDB::get_method("AStarGrid2D", name);
		ASSERT_NE(bind, nullptr) << name;
		EXPECT_FALSE(bind->is_const()) << name;
	}
	for (const char *name : constant) {
		MethodBind *bind = ClassDB::get_method("AStarGrid2D", name);
		ASSERT_NE(bind, nullptr) << name;
		EXPECT_TRUE(bind->is_const()) << name;
	}
	EXPECT_EQ(ClassDB::get_method("AStarGrid2D", "set_point_solid")->get_default_arguments()[0], Variant(true));
	EXPECT_EQ(ClassDB::get_method("AStarGrid2D", "fill_solid_region")->get_default_arguments()[0], Variant(true));
	EXPECT_EQ(ClassDB::get_method("AStarGrid2D", "get_id_path")->get_default_arguments()[0], Variant(false));
	EXPECT_EQ(ClassDB::get_method("AStarGrid2D", "get_point_path")->get_default_argument_count(), 1);

	const struct {
		const char *name;
		Variant::Type type;
		const char *hint_string;
	} properties[] = {
		{ "region", Variant::RECT2I, "" },
		{ "size", Variant::VECTOR2I, "" },
		{ "offset", Variant::VECTOR2, "" },
		{ "cell_size", Variant::VECTOR2, "" },
		{ "cell_shape", Variant::INT, "Square,IsometricRight,IsometricDown" },
		{ "jumping_enabled", Variant::BOOL, "" },
		{ "default_compute_heuristic", Variant::INT, "Euclidean,Manhattan,Octile,Chebyshev" },
		{ "default_estimate_heuristic", Variant::INT, "Euclidean,Manhattan,Octile,Chebyshev" },
		{ "diagonal_mode", Variant::INT, "Always,Never,At Least One Walkable,Only If No Obstacles" },
	};
	for (const auto &p : properties) {
		PropertyInfo info;
		ASSERT_TRUE(ClassDB::get_property_info("AStarGrid2D", p.name, &info)) << p.name;
		EXPECT_EQ(info.type, p.type) << p.name;
		EXPECT_EQ(info.hint, String(p.hint_string).is_empty() ? PROPERTY_HINT_NONE : PROPERTY_HINT_ENUM) << p.name;
		EXPECT_EQ(info.hint_string, String(p.hint_string)) << p.name;
	}

	const struct {
		const char *enumeration;
		const char *name;
		int64_t value;
	} constants[] = {
		{ "CellShape", "CELL_SHAPE_ISOMETRIC_DOWN", 2 },
		{ "CellShape", "CELL_SHAPE_MAX", 3 },
		{ "DiagonalMode", "DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES", 3 },
		{ "DiagonalMode", "DIAGONAL_MODE_MAX", 4 },
		{ "Heuristic", "HEURISTIC_CHEBYSHEV", 3 },
		{ "Heuristic", "HEURISTIC_MAX", 4 },
	};
	for (const auto &c : constants) {
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("AStarGrid2D", c.name, &found), c.value) << c.name;
		EXPECT_TRUE(found) << c.name;
		EXPECT_EQ(ClassDB::get_integer_constant_enum("AStarGrid2D", c.name), StringName(c.enumeration)) << c.name;
	}

	// Bound calls and the two-argument compatibility variants.
	Ref<RefCounted> object(Object::cast_to<RefCounted>(ClassDB::instantiate("AStarGrid2D")));
	ASSERT_TRUE(object.is_valid());
	call_bound(object.ptr(), "AStarGrid2D", "set_region", { Rect2i(0, 0, 4, 3) });
	call_bound(object.ptr(), "AStarGrid2D", "update", {});
	call_bound(object.ptr(), "AStarGrid2D", "set_diagonal_mode", { int64_t(AStarGrid2D::DIAGONAL_MODE_NEVER) });
	call_bound(object.ptr(), "AStarGrid2D", "set_point_solid", { Vector2i(1, 0) });
	EXPECT_TRUE(bool(call_bound(object.ptr(), "AStarGrid2D", "is_point_solid", { Vector2i(1, 0) })));
	for (const char *path_method : { "get_id_path", "get_point_path" }) {
		const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes("AStarGrid2D", path_method);
		ASSERT_EQ(hashes.size(), 1) << path_method;
		MethodBind *compat = ClassDB::get_method_with_compatibility("AStarGrid2D", path_method, hashes[0]);
		ASSERT_NE(compat, nullptr);
		EXPECT_EQ(compat->get_argument_count(), 2);
		const Variant from = Vector2i(0, 0);
		const Variant to = Vector2i(3, 0);
		const Variant *args[] = { &from, &to };
		Callable::CallError error;
		const Variant two = compat->call(object.ptr(), args, 2, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		const Variant three = call_bound(object.ptr(), "AStarGrid2D", path_method, { from, to, false });
		EXPECT_EQ(two, three) << path_method;
	}
	const Array typed = call_bound(object.ptr(), "AStarGrid2D", "get_id_path", { Vector2i(0, 0), Vector2i(2, 0) });
	EXPECT_EQ(typed.size(), 5);
	EXPECT_TRUE(typed.is_typed());
	EXPECT_EQ(typed.get_typed_builtin(), uint32_t(Variant::VECTOR2I));
}

// Random grids against a plain Dijkstra.

namespace {

struct GridModel {
	int width = 0;
	int height = 0;
	std::vector<bool> solid;
	std::vector<real_t> weight;

	bool walkable(int p_x, int p_y) const {
		return p_x >= 0 && p_y >= 0 && p_x < width && p_y < height && !solid[size_t(p_y * width + p_x)];
	}
};

// The moves a search may take from a cell in the given diagonal mode.
std::vector<Vector2i> grid_moves(const GridModel &p_grid, int p_x, int p_y, AStarGrid2D::DiagonalMode p_mode) {
	std::vector<Vector2i> moves;
	const bool top = p_grid.walkable(p_x, p_y - 1);
	const bool right = p_grid.walkable(p_x + 1, p_y);
	const bool bottom = p_grid.walkable(p_x, p_y + 1);
	const bool left = p_grid.walkable(p_x - 1, p_y);
	const Vector2i straight[] = { Vector2i(0, -1), Vector2i(1, 0), Vector2i(0, 1), Vector2i(-1, 0) };
	for (const Vector2i &d : straight) {
		if (p_grid.walkable(p_x + d.x, p_y + d.y)) {
			moves.push_back(d);
		}
	}
	const struct {
		Vector2i d;
		bool side_a;
		bool side_b;
	} diagonals[] = {
		{ Vector2i(-1, -1), top, left },
		{ Vector2i(1, -1), top, right },
		{ Vector2i(1, 1), right, bottom },
		{ Vector2i(-1, 1), bottom, left },
	};
	for (const auto &diagonal : diagonals) {
		bool allowed = false;
		switch (p_mode) {
			case AStarGrid2D::DIAGONAL_MODE_ALWAYS:
				allowed = true;
				break;
			case AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE:
				allowed = diagonal.side_a || diagonal.side_b;
				break;
			case AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES:
				allowed = diagonal.side_a && diagonal.side_b;
				break;
			default:
				break;
		}
		if (allowed && p_grid.walkable(p_x + diagonal.d.x, p_y + diagonal.d.y)) {
			moves.push_back(diagonal.d);
		}
	}
	return moves;
}

double grid_dijkstra(const GridModel &p_grid, const Vector2i &p_from, const Vector2i &p_to, AStarGrid2D::DiagonalMode p_mode,
		bool p_weighted) {
	const double infinity = std::numeric_limits<double>::infinity();
	std::vector<double> cost(size_t(p_grid.width * p_grid.height), infinity);
	typedef std::pair<double, int> Entry;
	std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
	const int start = p_from.y * p_grid.width + p_from.x;
	cost[size_t(start)] = 0;
	open.push({ 0, start });
	while (!open.empty()) {
		const Entry top = open.top();
		open.pop();
		if (top.first > cost[size_t(top.second)]) {
			continue;
		}
		const int x = top.second % p_grid.width;
		const int y = top.second / p_grid.width;
		for (const Vector2i &d : grid_moves(p_grid, x, y, p_mode)) {
			const int next = (y + d.y) * p_grid.width + x + d.x;
			const double step = (d.x != 0 && d.y != 0) ? std::sqrt(2.0) : 1.0;
			const double candidate = top.first + step * (p_weighted ? double(p_grid.weight[size_t(next)]) : 1.0);
			if (candidate < cost[size_t(next)]) {
				cost[size_t(next)] = candidate;
				open.push({ candidate, next });
			}
		}
	}
	return cost[size_t(p_to.y * p_grid.width + p_to.x)];
}

// The cost of a returned path; consecutive cells of a jumping path lie on one straight or diagonal line.
double grid_path_cost(const GridModel &p_grid, const std::vector<Vector2i> &p_path, bool p_weighted) {
	double cost = 0;
	for (size_t i = 1; i < p_path.size(); i++) {
		const Vector2i d = p_path[i] - p_path[i - 1];
		const int steps = std::max(std::abs(d.x), std::abs(d.y));
		EXPECT_TRUE(d.x == 0 || d.y == 0 || std::abs(d.x) == std::abs(d.y));
		const Vector2i unit(d.x / std::max(steps, 1), d.y / std::max(steps, 1));
		for (int s = 1; s <= steps; s++) {
			const Vector2i cell = p_path[i - 1] + unit * s;
			EXPECT_TRUE(p_grid.walkable(cell.x, cell.y));
			const double step = (unit.x != 0 && unit.y != 0) ? std::sqrt(2.0) : 1.0;
			cost += step * (p_weighted ? double(p_grid.weight[size_t(cell.y * p_grid.width + cell.x)]) : 1.0);
		}
	}
	return cost;
}

} // namespace

TEST_F(AStarGrid, PathCostsEqualDijkstraOnRandomGrids) {
	std::mt19937 random(133);
	for (int mode = 0; mode < AStarGrid2D::DIAGONAL_MODE_MAX; mode++) {
		for (bool jumping : { false, true }) {
			for (int round = 0; round < 12; round++) {
				GridModel model;
				model.width = 6 + int(random() % 20);
				model.height = 6 + int(random() % 20);
				const int density = 10 + int(random() % 30);
				Ref<AStarGrid2D> grid = built_grid(Rect2i(0, 0, model.width, model.height));
				grid->set_diagonal_mode(AStarGrid2D::DiagonalMode(mode));
				grid->set_jumping_enabled(jumping);
				for (int y = 0; y < model.height; y++) {
					for (int x = 0; x < model.width; x++) {
						const bool solid = int(random() % 100) < density;
						const real_t weight = jumping ? 1 : real_t(1 + random() % 3);
						model.solid.push_back(solid);
						model.weight.push_back(weight);
						grid->set_point_solid(Vector2i(x, y), solid);
						grid->set_point_weight_scale(Vector2i(x, y), weight);
					}
				}
				for (int query = 0; query < 10; query++) {
					const Vector2i from(int(random() % uint32_t(model.width)), int(random() % uint32_t(model.height)));
					const Vector2i to(int(random() % uint32_t(model.width)), int(random() % uint32_t(model.height)));
					if (!model.walkable(from.x, from.y) || !model.walkable(to.x, to.y)) {
						continue;
					}
					const double expected = grid_dijkstra(model, from, to, AStarGrid2D::DiagonalMode(mode), !jumping);
					const std::vector<Vector2i> path = ids_of(grid->get_id_path(from, to));
					if (std::isinf(expected)) {
						EXPECT_TRUE(path.empty());
						continue;
					}
					ASSERT_FALSE(path.empty()) << "mode " << mode << " jumping " << jumping;
					EXPECT_EQ(path.front(), from);
					EXPECT_EQ(path.back(), to);
					EXPECT_NEAR(grid_path_cost(model, path, !jumping), expected, 1e-3 * (1 + expected))
							<< "mode " << mode << " jumping " << jumping << " round " << round << " from " << from.x << ","
							<< from.y << " to " << to.x << "," << to.y;
				}
			}
		}
	}
}

// Its own process: the deprecation warning is reported once per process.
TEST(IsolatedAStarGridDeprecatedSize, WarnsOnceThenActsOnTheRegionSize) {
	register_a_star_classes();
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	grid->set_region(Rect2i(2, 3, 1, 1));
	ErrorCapture errors;
	grid->set_size(Vector2i(4, 5));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "set_size");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.last().error, "This method has been deprecated and will be removed in the future.");
	EXPECT_EQ(errors.last().message, "The \"size\" property is deprecated, use \"region\" instead.");
	EXPECT_EQ(grid->get_region(), Rect2i(2, 3, 4, 5));
	EXPECT_EQ(grid->get_size(), Vector2i(4, 5));
	grid->set_size(Vector2i(-1, 5));
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"p_size.x < 0 || p_size.y < 0\" is true.");
	EXPECT_EQ(grid->get_size(), Vector2i(4, 5));
}
