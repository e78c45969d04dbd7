#include "core/math/a_star.h"

#include "core/math/math_funcs.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

#include "tests/core/math/a_star_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <vector>

namespace {

std::vector<int64_t> ids_of(const Vector<int64_t> &p_ids) {
	return std::vector<int64_t>(p_ids.ptr(), p_ids.ptr() + p_ids.size());
}

// Points 0..n-1 on the x axis, one unit apart.
Ref<AStar3D> line_graph(int p_count) {
	Ref<AStar3D> graph;
	graph.instantiate();
	for (int i = 0; i < p_count; i++) {
		graph->add_point(i, Vector3(real_t(i), 0, 0));
	}
	return graph;
}

// Checks the link invariants: a point lists b in `neighbors` exactly when the move a → b exists and
// in `unlinked_neighbors` exactly when only b → a does.
void expect_links(const Ref<AStar3D> &p_graph, int64_t p_a, int64_t p_b, bool p_forward, bool p_backward) {
	EXPECT_EQ(p_graph->are_points_connected(p_a, p_b, false), p_forward) << p_a << "->" << p_b;
	EXPECT_EQ(p_graph->are_points_connected(p_b, p_a, false), p_backward) << p_b << "->" << p_a;
	EXPECT_EQ(p_graph->are_points_connected(p_a, p_b, true), p_forward || p_backward);
	const std::vector<int64_t> from_a = ids_of(p_graph->get_point_connections(p_a));
	const std::vector<int64_t> from_b = ids_of(p_graph->get_point_connections(p_b));
	EXPECT_EQ(std::count(from_a.begin(), from_a.end(), p_b), p_forward ? 1 : 0);
	EXPECT_EQ(std::count(from_b.begin(), from_b.end(), p_a), p_backward ? 1 : 0);
}

} // namespace

class AStarGraph : public testing::Test {
protected:
	static void SetUpTestSuite() { register_a_star_classes(); }
};

TEST_F(AStarGraph, FreeIdsCountUpAndReuseTheLastRemovedId) {
	Ref<AStar3D> graph;
	graph.instantiate();
	EXPECT_EQ(graph->get_available_point_id(), 0);
	EXPECT_EQ(graph->get_available_point_id(), 0); // Nothing is reserved.
	for (int i = 0; i < 3; i++) {
		graph->add_point(i, Vector3());
	}
	EXPECT_EQ(graph->get_available_point_id(), 3);
	graph->remove_point(1);
	EXPECT_EQ(graph->get_available_point_id(), 1);
	graph->clear();
	EXPECT_EQ(graph->get_available_point_id(), 0);
	EXPECT_EQ(graph->get_point_count(), 0);
}

TEST_F(AStarGraph, FreeIdSearchAtTheLargestIdStaysNonNegative) {
	Ref<AStar3D> graph;
	graph.instantiate();
	graph->add_point(INT64_MAX, Vector3());
	graph->remove_point(INT64_MAX);
	graph->add_point(INT64_MAX, Vector3());
	graph->add_point(0, Vector3());
	EXPECT_EQ(graph->get_available_point_id(), 1);
}

TEST_F(AStarGraph, ReaddingAPointMovesItAndKeepsLinksAndDisabledState) {
	Ref<AStar3D> graph = line_graph(2);
	graph->connect_points(0, 1);
	graph->set_point_disabled(1);
	graph->add_point(1, Vector3(5, 6, 7), 3);
	EXPECT_EQ(graph->get_point_position(1), Vector3(5, 6, 7));
	EXPECT_EQ(graph->get_point_weight_scale(1), 3);
	EXPECT_TRUE(graph->is_point_disabled(1));
	expect_links(graph, 0, 1, true, true);

	graph->add_point(1, Vector3(), 0); // A weight scale of 0 is accepted.
	EXPECT_EQ(graph->get_point_weight_scale(1), 0);
}

TEST_F(AStarGraph, WeightScaleAppliesToTheStepEnteringThePoint) {
	// 0 — 1 — 3 and 0 — 2 — 3 are equally long; entering 1 is dearer, leaving 2 is not.
	Ref<AStar3D> graph;
	graph.instantiate();
	graph->add_point(0, Vector3(0, 0, 0));
	graph->add_point(1, Vector3(1, 1, 0), 1.5);
	graph->add_point(2, Vector3(1, -1, 0));
	graph->add_point(3, Vector3(2, 0, 0), 1);
	graph->connect_points(0, 1);
	graph->connect_points(1, 3);
	graph->connect_points(0, 2);
	graph->connect_points(2, 3);
	EXPECT_EQ(ids_of(graph->get_id_path(0, 3)), (std::vector<int64_t>{ 0, 2, 3 }));
	graph->set_point_weight_scale(1, 1);
	graph->set_point_weight_scale(2, 1.5);
	EXPECT_EQ(ids_of(graph->get_id_path(0, 3)), (std::vector<int64_t>{ 0, 1, 3 }));
	// Leaving a heavy point costs nothing extra: from 2 the path still goes through 2's neighbour 3.
	EXPECT_EQ(ids_of(graph->get_id_path(2, 0)), (std::vector<int64_t>{ 2, 0 }));
}

TEST_F(AStarGraph, OneWayConnectionsKeepTheNeighbourInvariants) {
	Ref<AStar3D> graph = line_graph(3);
	graph->connect_points(0, 1, false);
	expect_links(graph, 0, 1, true, false);
	EXPECT_TRUE(graph->are_points_connected(1, 0, true));

	// One way twice, opposite directions, equals one two-way link.
	graph->connect_points(1, 0, false);
	expect_links(graph, 0, 1, true, true);
	Ref<AStar3D> two_way = line_graph(3);
	two_way->connect_points(0, 1);
	expect_links(two_way, 0, 1, true, true);

	// A one-way disconnect of a two-way link leaves the other move.
	graph->disconnect_points(0, 1, false);
	expect_links(graph, 0, 1, false, true);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 0)), (std::vector<int64_t>{ 1, 0 }));
	EXPECT_TRUE(graph->get_id_path(0, 1).is_empty());

	// Disconnecting the remaining move, or a pair that was never linked, leaves nothing and reports
	// nothing.
	ErrorCapture errors;
	graph->disconnect_points(1, 0, false);
	expect_links(graph, 0, 1, false, false);
	graph->disconnect_points(0, 2);
	EXPECT_TRUE(errors.empty());

	// Reconnecting one way after that works from a clean state.
	graph->connect_points(1, 0, false);
	expect_links(graph, 0, 1, false, true);
	graph->disconnect_points(0, 1);
	expect_links(graph, 0, 1, false, false);
}

TEST_F(AStarGraph, RemovingAPointCleansEveryList) {
	Ref<AStar3D> graph = line_graph(4);
	graph->connect_points(0, 1);
	graph->connect_points(2, 1, false);
	graph->connect_points(1, 3, false);
	graph->remove_point(1);
	for (int64_t id : { 0, 2, 3 }) {
		EXPECT_TRUE(graph->get_point_connections(id).is_empty()) << id;
		EXPECT_FALSE(graph->are_points_connected(id, 1, true)) << id;
	}
	// A point re-added under the same id starts without links.
	graph->add_point(1, Vector3());
	EXPECT_TRUE(graph->get_point_connections(1).is_empty());
	EXPECT_FALSE(graph->are_points_connected(0, 1, true));
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(1, 1, 1)), Vector3());
}

TEST_F(AStarGraph, RefusalsReportTheirConditionAndMessage) {
	Ref<AStar3D> graph = line_graph(1);
	const struct {
		std::function<void()> call;
		const char *function;
		const char *error;
		const char *message;
	} cases[] = {
		{ [&] { graph->add_point(-1, Vector3()); }, "add_point", "Condition \"p_id < 0\" is true.",
				"Can't add a point with negative id: -1." },
		{ [&] { graph->add_point(4, Vector3(), -0.5); }, "add_point", "Condition \"p_weight_scale < 0.0\" is true.",
				"Can't add a point with weight scale less than 0.0: -0.500000." },
		{ [&] { (void)graph->get_point_position(7); }, "get_point_position",
				"Condition \"!point_entry\" is true. Returning: Vector3()",
				"Can't get point's position. Point with id: 7 doesn't exist." },
		{ [&] { graph->set_point_position(7, Vector3()); }, "set_point_position", "Condition \"!point_entry\" is true.",
				"Can't set point's position. Point with id: 7 doesn't exist." },
		{ [&] { graph->get_point_weight_scale(7); }, "get_point_weight_scale",
				"Condition \"!point_entry\" is true. Returning: 0",
				"Can't get point's weight scale. Point with id: 7 doesn't exist." },
		{ [&] { graph->set_point_weight_scale(7, 1); }, "set_point_weight_scale", "Condition \"!point_entry\" is true.",
				"Can't set point's weight scale. Point with id: 7 doesn't exist." },
		{ [&] { graph->set_point_weight_scale(0, -1); }, "set_point_weight_scale",
				"Condition \"p_weight_scale < 0.0\" is true.", "Can't set point's weight scale less than 0.0: -1.000000." },
		{ [&] { graph->remove_point(7); }, "remove_point", "Condition \"!point_entry\" is true.",
				"Can't remove point. Point with id: 7 doesn't exist." },
		{ [&] { graph->connect_points(0, 0); }, "connect_points", "Condition \"p_id == p_with_id\" is true.",
				"Can't connect point with id: 0 to itself." },
		{ [&] { graph->connect_points(7, 0); }, "connect_points", "Condition \"!a_entry\" is true.",
				"Can't connect points. Point with id: 7 doesn't exist." },
		{ [&] { graph->connect_points(0, 8); }, "connect_points", "Condition \"!b_entry\" is true.",
				"Can't connect points. Point with id: 8 doesn't exist." },
		{ [&] { graph->disconnect_points(7, 0); }, "disconnect_points", "Condition \"!a_entry\" is true.",
				"Can't disconnect points. Point with id: 7 doesn't exist." },
		{ [&] { graph->disconnect_points(0, 8); }, "disconnect_points", "Condition \"!b_entry\" is true.",
				"Can't disconnect points. Point with id: 8 doesn't exist." },
		{ [&] { graph->get_point_connections(7); }, "get_point_connections",
				"Condition \"!p_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get point's connections. Point with id: 7 doesn't exist." },
		{ [&] { graph->set_point_disabled(7); }, "set_point_disabled", "Condition \"!p_entry\" is true.",
				"Can't set if point is disabled. Point with id: 7 doesn't exist." },
		{ [&] { graph->is_point_disabled(7); }, "is_point_disabled", "Condition \"!p_entry\" is true. Returning: false",
				"Can't get if point is disabled. Point with id: 7 doesn't exist." },
		{ [&] { graph->reserve_space(0); }, "reserve_space", "Condition \"p_num_nodes <= 0\" is true.",
				"New capacity must be greater than 0, new was: 0." },
		{ [&] { graph->reserve_space(-1); }, "reserve_space", "Condition \"p_num_nodes <= 0\" is true.",
				"New capacity must be greater than 0, new was: -1." },
		{ [&] { graph->reserve_space((int64_t(1) << 32) + 1); }, "reserve_space",
				"Condition \"p_num_nodes > MAX_RESERVE_COUNT\" is true.",
				"New capacity must not exceed 4294967295, new was: 4294967297." },
		{ [&] { graph->get_id_path(7, 0); }, "get_id_path", "Condition \"!a_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get id path. Point with id: 7 doesn't exist." },
		{ [&] { graph->get_id_path(0, 8); }, "get_id_path", "Condition \"!b_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get id path. Point with id: 8 doesn't exist." },
		{ [&] { graph->get_point_path(7, 0); }, "get_point_path",
				"Condition \"!a_entry\" is true. Returning: Vector<Vector3>()",
				"Can't get point path. Point with id: 7 doesn't exist." },
		{ [&] { graph->get_point_path(0, 8); }, "get_point_path",
				"Condition \"!b_entry\" is true. Returning: Vector<Vector3>()",
				"Can't get point path. Point with id: 8 doesn't exist." },
	};
	for (const auto &c : cases) {
		ErrorCapture errors;
		c.call();
		ASSERT_EQ(errors.count(), 1u) << c.message;
		EXPECT_EQ(errors.last().function, c.function);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
	}
	EXPECT_EQ(graph->get_point_count(), 1);
	EXPECT_EQ(graph->get_point_capacity(), 16);
}

TEST_F(AStarGraph, QueriesThatNeverReport) {
	Ref<AStar3D> graph;
	graph.instantiate();
	ErrorCapture errors;
	EXPECT_FALSE(graph->has_point(-5));
	EXPECT_FALSE(graph->are_points_connected(-5, 9, false));
	EXPECT_EQ(graph->get_closest_point(Vector3(1, 2, 3)), -1);
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(1, 2, 3)), Vector3());
	EXPECT_TRUE(errors.empty());
}

TEST_F(AStarGraph, PathsToThemselvesAndFromDisabledPoints) {
	Ref<AStar3D> graph = line_graph(3);
	graph->connect_points(0, 1);
	graph->connect_points(1, 2);
	for (bool partial : { false, true }) {
		EXPECT_EQ(ids_of(graph->get_id_path(1, 1, partial)), (std::vector<int64_t>{ 1 }));
	}
	graph->set_point_disabled(1);
	for (bool partial : { false, true }) {
		EXPECT_TRUE(graph->get_id_path(1, 1, partial).is_empty());
	}
	graph->set_point_disabled(1, false);
	graph->set_point_disabled(0);
	// A disabled start gives nothing, even with partial paths.
	EXPECT_TRUE(graph->get_id_path(0, 2, true).is_empty());
	EXPECT_TRUE(graph->get_point_path(0, 2, true).is_empty());
}

TEST_F(AStarGraph, DisabledOrUnreachableEndsGivePartialPathsOnlyWhenAllowed) {
	// 0 — 1 — 2 — 3 — 4 along x; the end 4 is disabled, then cut off.
	Ref<AStar3D> graph = line_graph(5);
	for (int i = 0; i < 4; i++) {
		graph->connect_points(i, i + 1);
	}
	graph->set_point_disabled(4);
	EXPECT_TRUE(graph->get_id_path(0, 4).is_empty());
	EXPECT_EQ(ids_of(graph->get_id_path(0, 4, true)), (std::vector<int64_t>{ 0, 1, 2, 3 }));
	const Vector<Vector3> positions = graph->get_point_path(0, 4, true);
	ASSERT_EQ(positions.size(), 4);
	EXPECT_EQ(positions[3], Vector3(3, 0, 0));

	graph->set_point_disabled(4, false);
	graph->disconnect_points(2, 3);
	EXPECT_TRUE(graph->get_id_path(0, 4).is_empty());
	EXPECT_EQ(ids_of(graph->get_id_path(0, 4, true)), (std::vector<int64_t>{ 0, 1, 2 }));

	// Only the start reachable: the start alone.
	graph->disconnect_points(0, 1);
	EXPECT_EQ(ids_of(graph->get_id_path(0, 4, true)), (std::vector<int64_t>{ 0 }));
}

TEST_F(AStarGraph, ClosestPointPrefersTheSmallerIdAndSkipsDisabledPoints) {
	Ref<AStar3D> graph;
	graph.instantiate();
	graph->add_point(5, Vector3(1, 0, 0));
	graph->add_point(2, Vector3(-1, 0, 0));
	graph->add_point(9, Vector3(0, 1, 0));
	EXPECT_EQ(graph->get_closest_point(Vector3()), 2);
	graph->set_point_disabled(2);
	EXPECT_EQ(graph->get_closest_point(Vector3()), 5);
	EXPECT_EQ(graph->get_closest_point(Vector3(), true), 2);
	graph->set_point_disabled(5);
	graph->set_point_disabled(9);
	EXPECT_EQ(graph->get_closest_point(Vector3()), -1);
	// A distance of 1e20 squared or more never counts.
	Ref<AStar3D> far = line_graph(0);
	far->add_point(0, Vector3(1e10f, 0, 0));
	EXPECT_EQ(far->get_closest_point(Vector3()), -1);
}

TEST_F(AStarGraph, ClosestPositionInSegment) {
	Ref<AStar3D> graph;
	graph.instantiate();
	graph->add_point(0, Vector3(0, 0, 0));
	graph->add_point(1, Vector3(4, 0, 0));
	graph->add_point(2, Vector3(9, 9, 9));
	graph->add_point(3, Vector3(9, 9, 9));
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(1, 1, 0)), Vector3());
	graph->connect_points(0, 1, false);
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(1, 3, 0)), Vector3(1, 0, 0));
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(-5, 1, 0)), Vector3(0, 0, 0));
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(7, 1, 0)), Vector3(4, 0, 0));
	// A link whose ends coincide yields their position.
	graph->connect_points(2, 3);
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(9, 9, 8)), Vector3(9, 9, 9));
	// Links with a disabled end do not count.
	graph->set_point_disabled(1);
	graph->set_point_disabled(3);
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(1, 3, 0)), Vector3());
}

TEST_F(AStarGraph, CapacityAndReserve) {
	Ref<AStar3D> graph;
	graph.instantiate();
	EXPECT_EQ(graph->get_point_capacity(), 16);
	graph->reserve_space(100);
	EXPECT_EQ(graph->get_point_capacity(), 128);
	for (int i = 0; i < 20; i++) {
		graph->add_point(i, Vector3());
	}
	graph->reserve_space(10); // Never shrinks.
	EXPECT_EQ(graph->get_point_capacity(), 128);
	graph->clear();
	EXPECT_EQ(graph->get_point_capacity(), 128);
}

TEST_F(AStarGraph, FilterFlagWithoutAnImplementationChangesNothing) {
	Ref<AStar3D> graph = line_graph(4);
	graph->connect_points(0, 1);
	graph->connect_points(1, 2);
	graph->connect_points(2, 3);
	const std::vector<int64_t> plain = ids_of(graph->get_id_path(0, 3));
	graph->set_neighbor_filter_enabled(true);
	EXPECT_TRUE(graph->is_neighbor_filter_enabled());
	EXPECT_EQ(ids_of(graph->get_id_path(0, 3)), plain);
}

// Script and extension overrides.

class AStarOverrides : public AStarGraph {};

TEST_F(AStarOverrides, EstimateIsCalledTwiceAtTheStartAndEqualScoresExpandTheFartherPointFirst) {
	// 0 → 1 → 3 and 0 → 2 → 3. Costs and estimates from the script give 1 and 2 the same f score,
	// 2 the larger g score.
	Ref<AStar3D> graph = line_graph(4);
	graph->connect_points(0, 1, false);
	graph->connect_points(0, 2, false);
	graph->connect_points(1, 3, false);
	graph->connect_points(2, 3, false);
	graph->set_neighbor_filter_enabled(true);
	CostScriptInstance *script = memnew(CostScriptInstance);
	script->methods["_compute_cost"] = [](const Variant **p_args, int) {
		const int64_t from = int64_t(*p_args[0]);
		const int64_t to = int64_t(*p_args[1]);
		return Variant(from == 0 ? double(to) : 1.0);
	};
	script->methods["_estimate_cost"] = [](const Variant **p_args, int) {
		const int64_t from = int64_t(*p_args[0]);
		return Variant(from == 1 ? 2.0 : from == 2 ? 1.0 : 0.0);
	};
	script->failing.insert("_filter_neighbor"); // Asked, but filters nothing.
	graph->set_script_instance(script);

	EXPECT_EQ(ids_of(graph->get_id_path(0, 3)), (std::vector<int64_t>{ 0, 2, 3 }));
	EXPECT_EQ(script->count("_estimate_cost(0,3)"), 2);
	// The filter is asked for each expansion: 0's two neighbours, then 2's (the larger g score).
	std::vector<std::string> filters;
	for (const std::string &entry : script->log) {
		if (entry.rfind("_filter_neighbor", 0) == 0) {
			filters.push_back(entry);
		}
	}
	ASSERT_GE(filters.size(), 3u);
	EXPECT_EQ(filters[2], "_filter_neighbor(2,3)");
}

TEST_F(AStarOverrides, ScriptFilterExcludesNeighboursOnlyWhileEnabled) {
	Ref<AStar3D> graph = line_graph(3);
	graph->add_point(3, Vector3(1, 5, 0));
	graph->connect_points(0, 1);
	graph->connect_points(1, 2);
	graph->connect_points(0, 3);
	graph->connect_points(3, 2);
	CostScriptInstance *script = memnew(CostScriptInstance);
	script->methods["_filter_neighbor"] = [](const Variant **p_args, int) { return Variant(int64_t(*p_args[1]) == 1); };
	graph->set_script_instance(script);
	EXPECT_EQ(ids_of(graph->get_id_path(0, 2)), (std::vector<int64_t>{ 0, 1, 2 }));
	graph->set_neighbor_filter_enabled(true);
	EXPECT_EQ(ids_of(graph->get_id_path(0, 2)), (std::vector<int64_t>{ 0, 3, 2 }));
}

TEST_F(AStarOverrides, AFailingScriptCallFallsBackToTheDefault) {
	Ref<AStar3D> graph = line_graph(3);
	graph->connect_points(0, 1);
	graph->connect_points(1, 2);
	CostScriptInstance *script = memnew(CostScriptInstance);
	script->failing.insert("_compute_cost");
	graph->set_script_instance(script);
	ErrorCapture errors;
	EXPECT_EQ(ids_of(graph->get_id_path(0, 2)), (std::vector<int64_t>{ 0, 1, 2 }));
	EXPECT_TRUE(errors.empty());
	EXPECT_GT(script->count("_compute_cost(0,1)"), 0);
	// Methods the script does not have are not called at all.
	EXPECT_EQ(script->count("_estimate_cost(0,2)"), 0);
}

TEST_F(AStarOverrides, AStar2DScriptChangesItsOwnPathsNotTheInnerGraphs) {
	// A square 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1) linked around; 0 → 2 goes by 1 or 3 at equal cost.
	Ref<AStar2D> graph;
	graph.instantiate();
	const Vector2 corners[] = { Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) };
	for (int i = 0; i < 4; i++) {
		graph->add_point(i, corners[i]);
	}
	for (int i = 0; i < 4; i++) {
		graph->connect_points(i, (i + 1) % 4);
	}
	const std::vector<int64_t> plain = ids_of(graph->get_id_path(0, 2));
	ASSERT_EQ(plain.size(), 3u);
	const int64_t avoided = plain[1];

	CostScriptInstance *script = memnew(CostScriptInstance);
	script->methods["_compute_cost"] = [avoided](const Variant **p_args, int) {
		return Variant(int64_t(*p_args[1]) == avoided ? 100.0 : 1.0);
	};
	graph->set_script_instance(script);
	const std::vector<int64_t> scripted = ids_of(graph->get_id_path(0, 2));
	ASSERT_EQ(scripted.size(), 3u);
	EXPECT_NE(scripted[1], avoided);
	EXPECT_GT(script->count("_compute_cost(0," + std::to_string(scripted[1]) + ")"), 0);
}

TEST_F(AStarOverrides, ExtensionImplementationIsLookedUpOncePerObjectAndMethod) {
	static int compute_calls = 0;
	compute_calls = 0;
	CostExtension extension;
	// Entering point 1 is dear: the path avoids it.
	extension.implementations["_compute_cost"] = reinterpret_cast<void *>(
			+[](void *, const void **p_args, void *r_ret) {
				compute_calls++;
				*static_cast<double *>(r_ret) = *static_cast<const int64_t *>(p_args[1]) == 1 ? 50.0 : 1.0;
			});

	AStar3D *graph = memnew(AStar3D);
	for (int i = 0; i < 4; i++) {
		graph->add_point(i, Vector3(real_t(i % 2), real_t(i / 2), 0));
	}
	graph->connect_points(0, 1);
	graph->connect_points(1, 3);
	graph->connect_points(0, 2);
	graph->connect_points(2, 3);
	graph->add_point(1, Vector3(0.5f, 0.1f, 0)); // The route by 1 is shorter by distance.
	EXPECT_EQ(ids_of(graph->get_id_path(0, 3)), (std::vector<int64_t>{ 0, 1, 3 }));

	extension.attach(graph);
	EXPECT_EQ(ids_of(graph->get_id_path(0, 3)), (std::vector<int64_t>{ 0, 2, 3 }));
	EXPECT_EQ(ids_of(graph->get_id_path(3, 0)), (std::vector<int64_t>{ 3, 2, 0 }));
	EXPECT_GT(compute_calls, 0);
	// One look-up of each method for the object; the absent estimate is remembered as absent.
	EXPECT_EQ(std::count(extension.lookups.begin(), extension.lookups.end(), "_compute_cost"), 1);
	EXPECT_EQ(std::count(extension.lookups.begin(), extension.lookups.end(), "_estimate_cost"), 1);
	// The look-up passes the hash of the method's description.
	MethodInfo described("_compute_cost", PropertyInfo(Variant::INT, String()), PropertyInfo(Variant::INT, String()));
	described.return_val = PropertyInfo(Variant::FLOAT, String());
	const auto compute_lookup = std::find(extension.lookups.begin(), extension.lookups.end(), "_compute_cost");
	EXPECT_EQ(extension.hashes[size_t(compute_lookup - extension.lookups.begin())], described.compatibility_hash());
	memdelete(graph);
}

TEST_F(AStarOverrides, ScriptComesBeforeTheExtension) {
	CostExtension extension;
	extension.implementations["_estimate_cost"] = reinterpret_cast<void *>(
			+[](void *, const void **, void *r_ret) { *static_cast<double *>(r_ret) = 7.0; });
	AStar3D *graph = memnew(AStar3D);
	graph->add_point(0, Vector3());
	graph->add_point(1, Vector3(1, 0, 0));
	graph->connect_points(0, 1);
	extension.attach(graph);
	CostScriptInstance *script = memnew(CostScriptInstance);
	script->methods["_estimate_cost"] = [](const Variant **, int) { return Variant(3.0); };
	graph->set_script_instance(script);
	graph->get_id_path(0, 1);
	EXPECT_EQ(script->count("_estimate_cost(0,1)"), 2);
	EXPECT_TRUE(extension.lookups.empty() ||
			std::count(extension.lookups.begin(), extension.lookups.end(), "_estimate_cost") == 0);
	memdelete(graph);
}

// AStar2D.

TEST_F(AStarGraph, AStar2DKeepsPositionsExactlyAndMapsOntoItsGraph) {
	Ref<AStar2D> graph;
	graph.instantiate();
	const Vector2 position(0.1f, -123456.78f);
	graph->add_point(3, position);
	EXPECT_EQ(graph->get_point_position(3), position);
	graph->set_point_position(3, Vector2(1e-30f, 3e30f));
	EXPECT_EQ(graph->get_point_position(3), Vector2(1e-30f, 3e30f));
	EXPECT_EQ(graph->get_point_weight_scale(3), 1);
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector2(1, 1)), Vector2());
	graph->add_point(4, Vector2(2, 0));
	graph->set_point_position(3, Vector2(0, 0));
	graph->connect_points(3, 4);
	EXPECT_TRUE(graph->are_points_connected(4, 3));
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector2(1, 1)), Vector2(1, 0));
	EXPECT_EQ(graph->get_closest_point(Vector2(1.5f, 0)), 4);
	const Vector<Vector2> path = graph->get_point_path(3, 4);
	ASSERT_EQ(path.size(), 2);
	EXPECT_EQ(path[1], Vector2(2, 0));
	EXPECT_EQ(graph->get_point_capacity(), 16);
}

TEST_F(AStarGraph, AStar2DPathReportsNameTheToEntry) {
	Ref<AStar2D> graph;
	graph.instantiate();
	graph->add_point(0, Vector2());
	ErrorCapture errors;
	graph->get_id_path(0, 5);
	EXPECT_EQ(errors.last().function, "get_id_path");
	EXPECT_EQ(errors.last().error, "Condition \"!to_entry\" is true. Returning: Vector<int64_t>()");
	EXPECT_EQ(errors.last().message, "Can't get id path. Point with id: 5 doesn't exist.");
	graph->get_point_path(0, 5);
	EXPECT_EQ(errors.last().error, "Condition \"!b_entry\" is true. Returning: Vector<Vector2>()");
	graph->get_point_path(6, 0);
	EXPECT_EQ(errors.last().error, "Condition \"!a_entry\" is true. Returning: Vector<Vector2>()");
	EXPECT_EQ(errors.last().message, "Can't get point path. Point with id: 6 doesn't exist.");
}

// Registration.

TEST_F(AStarGraph, BothClassesRegisterTheirMethodsDefaultsAndConstness) {
	const struct {
		const char *name;
		int arguments;
		bool is_const;
		std::vector<Variant> defaults;
	} methods[] = {
		{ "get_available_point_id", 0, true, {} },
		{ "add_point", 3, false, { 1.0 } },
		{ "get_point_position", 1, true, {} },
		{ "set_point_position", 2, false, {} },
		{ "get_point_weight_scale", 1, true, {} },
		{ "set_point_weight_scale", 2, false, {} },
		{ "remove_point", 1, false, {} },
		{ "has_point", 1, true, {} },
		{ "get_point_connections", 1, false, {} },
		{ "get_point_ids", 0, false, {} },
		{ "set_point_disabled", 2, false, { true } },
		{ "is_point_disabled", 1, true, {} },
		{ "set_neighbor_filter_enabled", 1, false, {} },
		{ "is_neighbor_filter_enabled", 0, true, {} },
		{ "connect_points", 3, false, { true } },
		{ "disconnect_points", 3, false, { true } },
		{ "are_points_connected", 3, true, { true } },
		{ "get_point_count", 0, true, {} },
		{ "get_point_capacity", 0, true, {} },
		{ "reserve_space", 1, false, {} },
		{ "clear", 0, false, {} },
		{ "get_closest_point", 2, true, { false } },
		{ "get_closest_position_in_segment", 1, true, {} },
		{ "get_point_path", 3, false, { false } },
		{ "get_id_path", 3, false, { false } },
	};
	for (const char *class_name : { "AStar3D", "AStar2D" }) {
		EXPECT_TRUE(ClassDB::is_parent_class(class_name, "RefCounted"));
		EXPECT_TRUE(ClassDB::can_instantiate(class_name));
		for (const auto &method : methods) {
			MethodBind *bind = ClassDB::get_method(class_name, method.name);
			ASSERT_NE(bind, nullptr) << class_name << "." << method.name;
			EXPECT_EQ(bind->get_argument_count(), method.arguments) << method.name;
			EXPECT_EQ(bind->is_const(), method.is_const) << method.name;
			ASSERT_EQ(bind->get_default_argument_count(), int(method.defaults.size())) << method.name;
			for (size_t i = 0; i < method.defaults.size(); i++) {
				EXPECT_EQ(bind->get_default_arguments()[int64_t(i)], method.defaults[i]) << method.name;
			}
		}
		EXPECT_EQ(ClassDB::get_method(class_name, "get_point_path")->get_argument_type(-1),
				String(class_name) == "AStar3D" ? Variant::PACKED_VECTOR3_ARRAY : Variant::PACKED_VECTOR2_ARRAY);
		EXPECT_EQ(ClassDB::get_method(class_name, "get_id_path")->get_argument_type(-1), Variant::PACKED_INT64_ARRAY);
		PropertyInfo property;
		ASSERT_TRUE(ClassDB::get_property_info(class_name, "neighbor_filter_enabled", &property));
		EXPECT_EQ(property.type, Variant::BOOL);
		EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
		EXPECT_EQ(ClassDB::get_property_setter(class_name, "neighbor_filter_enabled"), StringName("set_neighbor_filter_enabled"));
		EXPECT_EQ(ClassDB::get_property_getter(class_name, "neighbor_filter_enabled"), StringName("is_neighbor_filter_enabled"));
	}
}

TEST_F(AStarGraph, ScriptCallsThroughBindsAndTwoArgumentCompatibilityVariants) {
	for (const char *class_name : { "AStar3D", "AStar2D" }) {
		const bool is_3d = String(class_name) == "AStar3D";
		Ref<RefCounted> object(Object::cast_to<RefCounted>(ClassDB::instantiate(class_name)));
		ASSERT_TRUE(object.is_valid());
		RefCounted *graph = object.ptr();
		for (int64_t i = 0; i < 3; i++) {
			const Variant position = is_3d ? Variant(Vector3(real_t(i), 0, 0)) : Variant(Vector2(real_t(i), 0));
			call_bound(graph, class_name, "add_point", { i, position });
		}
		call_bound(graph, class_name, "connect_points", { int64_t(0), int64_t(1) });
		call_bound(graph, class_name, "set_point_disabled", { int64_t(2) });
		EXPECT_TRUE(bool(call_bound(graph, class_name, "is_point_disabled", { int64_t(2) })));
		EXPECT_EQ(double(call_bound(graph, class_name, "get_point_weight_scale", { int64_t(1) })), 1.0);
		EXPECT_TRUE(bool(call_bound(graph, class_name, "are_points_connected", { int64_t(1), int64_t(0) })));
		EXPECT_EQ(int64_t(call_bound(graph, class_name, "get_closest_point", { is_3d ? Variant(Vector3(2, 0, 0)) : Variant(Vector2(2, 0)) })), 1);

		for (const char *path_method : { "get_id_path", "get_point_path" }) {
			const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes(class_name, path_method);
			ASSERT_EQ(hashes.size(), 1) << class_name << "." << path_method;
			MethodBind *compat = ClassDB::get_method_with_compatibility(class_name, path_method, hashes[0]);
			ASSERT_NE(compat, nullptr);
			EXPECT_EQ(compat->get_argument_count(), 2);
			EXPECT_EQ(compat->get_default_argument_count(), 0);
			EXPECT_NE(compat->get_hash(), ClassDB::get_method(class_name, path_method)->get_hash());
			for (int64_t to : { 1, 2 }) {
				const Variant from_id = int64_t(0);
				const Variant to_id = to;
				const Variant *args[] = { &from_id, &to_id };
				Callable::CallError error;
				const Variant two = compat->call(graph, args, 2, error);
				EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
				const Variant three = call_bound(graph, class_name, path_method, { int64_t(0), to, false });
				EXPECT_EQ(two, three) << class_name << "." << path_method << " to " << to;
			}
		}
	}
}

// Random graphs against a plain Dijkstra.

namespace {

struct RandomGraph {
	std::vector<Vector3> positions;
	std::vector<real_t> weights;
	std::vector<bool> enabled;
	std::vector<std::vector<int>> links; // Outgoing.
};

RandomGraph make_random_graph(std::mt19937 &p_random, int p_count) {
	RandomGraph graph;
	std::uniform_real_distribution<float> coordinate(-50, 50);
	std::uniform_real_distribution<float> weight(1, 3);
	std::uniform_int_distribution<int> pick(0, p_count - 1);
	for (int i = 0; i < p_count; i++) {
		graph.positions.push_back(Vector3(coordinate(p_random), coordinate(p_random), coordinate(p_random)));
		graph.weights.push_back(weight(p_random));
		graph.enabled.push_back(pick(p_random) % 8 != 0);
	}
	graph.links.resize(size_t(p_count));
	for (int i = 0; i < p_count * 2; i++) {
		const int a = pick(p_random);
		const int b = pick(p_random);
		if (a == b) {
			continue;
		}
		graph.links[size_t(a)].push_back(b);
		if (pick(p_random) % 2 == 0) {
			graph.links[size_t(b)].push_back(a);
		}
	}
	return graph;
}

double step_cost(const RandomGraph &p_graph, int p_from, int p_to) {
	return double(p_graph.positions[size_t(p_from)].distance_to(p_graph.positions[size_t(p_to)])) *
			double(p_graph.weights[size_t(p_to)]);
}

// The least cost from `p_from` to `p_to` through enabled points; infinity when unreachable.
double dijkstra(const RandomGraph &p_graph, int p_from, int p_to) {
	const double infinity = std::numeric_limits<double>::infinity();
	std::vector<double> cost(p_graph.positions.size(), infinity);
	typedef std::pair<double, int> Entry;
	std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
	if (!p_graph.enabled[size_t(p_from)]) {
		return infinity;
	}
	cost[size_t(p_from)] = 0;
	open.push({ 0, p_from });
	while (!open.empty()) {
		const Entry top = open.top();
		open.pop();
		if (top.first > cost[size_t(top.second)]) {
			continue;
		}
		for (int next : p_graph.links[size_t(top.second)]) {
			if (!p_graph.enabled[size_t(next)]) {
				continue;
			}
			const double candidate = top.first + step_cost(p_graph, top.second, next);
			if (candidate < cost[size_t(next)]) {
				cost[size_t(next)] = candidate;
				open.push({ candidate, next });
			}
		}
	}
	return cost[size_t(p_to)];
}

} // namespace

TEST_F(AStarGraph, PathCostsEqualDijkstraOnRandomGraphs) {
	std::mt19937 random(40);
	for (int round = 0; round < 30; round++) {
		const int count = 20 + round * 3;
		const RandomGraph model = make_random_graph(random, count);
		Ref<AStar3D> graph;
		graph.instantiate();
		for (int i = 0; i < count; i++) {
			graph->add_point(i, model.positions[size_t(i)], model.weights[size_t(i)]);
			graph->set_point_disabled(i, !model.enabled[size_t(i)]);
		}
		for (int i = 0; i < count; i++) {
			for (int next : model.links[size_t(i)]) {
				graph->connect_points(i, next, false);
			}
		}
		std::uniform_int_distribution<int> pick(0, count - 1);
		for (int query = 0; query < 20; query++) {
			const int from = pick(random);
			const int to = pick(random);
			const double expected = dijkstra(model, from, to);
			const std::vector<int64_t> path = ids_of(graph->get_id_path(from, to));
			if (std::isinf(expected)) {
				EXPECT_TRUE(path.empty()) << from << " -> " << to;
				continue;
			}
			ASSERT_FALSE(path.empty()) << from << " -> " << to;
			EXPECT_EQ(path.front(), from);
			EXPECT_EQ(path.back(), to);
			double cost = 0;
			for (size_t i = 1; i < path.size(); i++) {
				EXPECT_TRUE(graph->are_points_connected(path[i - 1], path[i], false));
				cost += step_cost(model, int(path[i - 1]), int(path[i]));
			}
			EXPECT_NEAR(cost, expected, 1e-3 * (1 + expected)) << from << " -> " << to;
		}
	}
}
