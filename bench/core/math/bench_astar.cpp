#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"
#include "core/variant/array.h"

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <random>
#include <vector>

// Path queries as agents make them: on a 512 × 512 grid with scattered obstacles (each diagonal mode,
// with and without jumping) and on a point graph of 100,000 points, against Boost's astar_search on
// the same graph in the same process. Boost stops at the goal by throwing, so this file alone is
// built with exceptions.

namespace {

constexpr int GRID_SIDE = 512;
constexpr int POINT_SIDE = 316; // 316² ≈ 100,000 points.
constexpr size_t QUERY_COUNT = 64;

typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
		boost::property<boost::edge_weight_t, float>>
		BoostGraph;
typedef boost::graph_traits<BoostGraph>::vertex_descriptor BoostVertex;

struct Query {
	int from = 0;
	int to = 0;
};

// Obstacles in 15 % of the cells; queries between free cells far apart.
struct GridScene {
	std::vector<bool> solid;
	std::vector<Query> queries;
};

const GridScene &grid_scene() {
	static const GridScene made = [] {
		GridScene s;
		std::mt19937 engine(512);
		s.solid.resize(size_t(GRID_SIDE * GRID_SIDE));
		for (size_t i = 0; i < s.solid.size(); i++) {
			s.solid[i] = engine() % 100 < 15;
		}
		while (s.queries.size() < QUERY_COUNT) {
			const int from = int(engine() % uint32_t(GRID_SIDE * GRID_SIDE));
			const int to = int(engine() % uint32_t(GRID_SIDE * GRID_SIDE));
			const int dx = from % GRID_SIDE - to % GRID_SIDE;
			const int dy = from / GRID_SIDE - to / GRID_SIDE;
			if (!s.solid[size_t(from)] && !s.solid[size_t(to)] && dx * dx + dy * dy > 200 * 200) {
				s.queries.push_back({ from, to });
			}
		}
		return s;
	}();
	return made;
}

Ref<AStarGrid2D> make_grid(AStarGrid2D::DiagonalMode p_mode, bool p_jumping) {
	const GridScene &scene = grid_scene();
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	grid->set_region(Rect2i(0, 0, GRID_SIDE, GRID_SIDE));
	grid->update();
	grid->set_diagonal_mode(p_mode);
	grid->set_jumping_enabled(p_jumping);
	for (int i = 0; i < GRID_SIDE * GRID_SIDE; i++) {
		if (scene.solid[size_t(i)]) {
			grid->set_point_solid(Vector2i(i % GRID_SIDE, i / GRID_SIDE));
		}
	}
	return grid;
}

void BM_AStarGrid2D(benchmark::State &p_state) {
	const AStarGrid2D::DiagonalMode mode = AStarGrid2D::DiagonalMode(p_state.range(0));
	Ref<AStarGrid2D> grid = make_grid(mode, p_state.range(1) != 0);
	const GridScene &scene = grid_scene();
	size_t next = 0;
	for (auto _ : p_state) {
		const Query &q = scene.queries[next++ % QUERY_COUNT];
		benchmark::DoNotOptimize(grid->get_id_path(Vector2i(q.from % GRID_SIDE, q.from / GRID_SIDE),
				Vector2i(q.to % GRID_SIDE, q.to / GRID_SIDE)));
	}
}
BENCHMARK(BM_AStarGrid2D)
		->ArgNames({ "diagonal_mode", "jumping" })
		->ArgsProduct({ { 0, 1, 2, 3 }, { 0, 1 } })
		->Unit(benchmark::kMillisecond);

struct FoundGoal {};

template <class Vertex>
class GoalVisitor : public boost::default_astar_visitor {
	Vertex goal;

public:
	explicit GoalVisitor(Vertex p_goal) :
			goal(p_goal) {}
	template <class Graph>
	void examine_vertex(Vertex p_vertex, const Graph &) {
		if (p_vertex == goal) {
			throw FoundGoal();
		}
	}
};

class EuclideanHeuristic : public boost::astar_heuristic<BoostGraph, float> {
	const std::vector<Vector2> *positions;
	Vector2 goal;

public:
	EuclideanHeuristic(const std::vector<Vector2> &p_positions, BoostVertex p_goal) :
			positions(&p_positions), goal(p_positions[p_goal]) {}
	float operator()(BoostVertex p_vertex) const { return (*positions)[p_vertex].distance_to(goal); }
};

float boost_search(const BoostGraph &p_graph, const std::vector<Vector2> &p_positions, const Query &p_query,
		std::vector<BoostVertex> &r_predecessors, std::vector<float> &r_distances) {
	try {
		boost::astar_search(p_graph, BoostVertex(p_query.from), EuclideanHeuristic(p_positions, BoostVertex(p_query.to)),
				boost::predecessor_map(&r_predecessors[0])
						.distance_map(&r_distances[0])
						.visitor(GoalVisitor<BoostVertex>(BoostVertex(p_query.to))));
	} catch (const FoundGoal &) {
		return r_distances[size_t(p_query.to)];
	}
	return -1;
}

// The grid above as an explicit graph with the moves of DIAGONAL_MODE_ALWAYS, for the Boost peer.
void BM_AStarGrid2DBoostPeer(benchmark::State &p_state) {
	const GridScene &scene = grid_scene();
	BoostGraph graph(size_t(GRID_SIDE * GRID_SIDE));
	std::vector<Vector2> positions(size_t(GRID_SIDE * GRID_SIDE));
	for (int y = 0; y < GRID_SIDE; y++) {
		for (int x = 0; x < GRID_SIDE; x++) {
			const int cell = y * GRID_SIDE + x;
			positions[size_t(cell)] = Vector2(real_t(x), real_t(y));
			if (scene.solid[size_t(cell)]) {
				continue;
			}
			for (int dy = -1; dy <= 1; dy++) {
				for (int dx = -1; dx <= 1; dx++) {
					const int nx = x + dx;
					const int ny = y + dy;
					if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= GRID_SIDE || ny >= GRID_SIDE ||
							scene.solid[size_t(ny * GRID_SIDE + nx)]) {
						continue;
					}
					boost::add_edge(BoostVertex(cell), BoostVertex(ny * GRID_SIDE + nx),
							(dx != 0 && dy != 0) ? float(std::sqrt(2.0)) : 1.0f, graph);
				}
			}
		}
	}
	std::vector<BoostVertex> predecessors(boost::num_vertices(graph));
	std::vector<float> distances(boost::num_vertices(graph));
	size_t next = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(boost_search(graph, positions, scene.queries[next++ % QUERY_COUNT], predecessors, distances));
	}
}
BENCHMARK(BM_AStarGrid2DBoostPeer)->Unit(benchmark::kMillisecond);

// A jittered lattice of 100,000 points, each linked both ways to its right and lower neighbours and
// to one random point nearby.
struct PointScene {
	std::vector<Vector2> positions;
	std::vector<std::pair<int, int>> links;
	std::vector<Query> queries;
};

const PointScene &point_scene() {
	static const PointScene made = [] {
		PointScene s;
		std::mt19937 engine(100000);
		std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
		for (int y = 0; y < POINT_SIDE; y++) {
			for (int x = 0; x < POINT_SIDE; x++) {
				s.positions.push_back(Vector2(real_t(x) + jitter(engine), real_t(y) + jitter(engine)));
			}
		}
		for (int y = 0; y < POINT_SIDE; y++) {
			for (int x = 0; x < POINT_SIDE; x++) {
				const int id = y * POINT_SIDE + x;
				if (engine() % 100 < 10) {
					continue; // A gap in the lattice.
				}
				if (x + 1 < POINT_SIDE) {
					s.links.push_back({ id, id + 1 });
				}
				if (y + 1 < POINT_SIDE) {
					s.links.push_back({ id, id + POINT_SIDE });
				}
				const int ox = std::min(POINT_SIDE - 1, x + int(engine() % 3));
				const int oy = std::min(POINT_SIDE - 1, y + 1 + int(engine() % 2));
				if (oy < POINT_SIDE && oy * POINT_SIDE + ox != id) {
					s.links.push_back({ id, oy * POINT_SIDE + ox });
				}
			}
		}
		while (s.queries.size() < QUERY_COUNT) {
			const int from = int(engine() % uint32_t(POINT_SIDE * POINT_SIDE));
			const int to = int(engine() % uint32_t(POINT_SIDE * POINT_SIDE));
			if (s.positions[size_t(from)].distance_to(s.positions[size_t(to)]) > 150) {
				s.queries.push_back({ from, to });
			}
		}
		return s;
	}();
	return made;
}

void BM_AStar2DPointGraph(benchmark::State &p_state) {
	const PointScene &scene = point_scene();
	Ref<AStar2D> graph;
	graph.instantiate();
	graph->reserve_space(int64_t(scene.positions.size()));
	for (size_t i = 0; i < scene.positions.size(); i++) {
		graph->add_point(int64_t(i), scene.positions[i]);
	}
	for (const std::pair<int, int> &link : scene.links) {
		graph->connect_points(link.first, link.second);
	}
	size_t next = 0;
	for (auto _ : p_state) {
		const Query &q = scene.queries[next++ % QUERY_COUNT];
		benchmark::DoNotOptimize(graph->get_id_path(q.from, q.to));
	}
}
BENCHMARK(BM_AStar2DPointGraph)->Unit(benchmark::kMillisecond);

void BM_AStar2DPointGraphBoostPeer(benchmark::State &p_state) {
	const PointScene &scene = point_scene();
	BoostGraph graph(scene.positions.size());
	for (const std::pair<int, int> &link : scene.links) {
		const float length = scene.positions[size_t(link.first)].distance_to(scene.positions[size_t(link.second)]);
		boost::add_edge(BoostVertex(link.first), BoostVertex(link.second), length, graph);
		boost::add_edge(BoostVertex(link.second), BoostVertex(link.first), length, graph);
	}
	std::vector<BoostVertex> predecessors(boost::num_vertices(graph));
	std::vector<float> distances(boost::num_vertices(graph));
	size_t next = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(
				boost_search(graph, scene.positions, scene.queries[next++ % QUERY_COUNT], predecessors, distances));
	}
}
BENCHMARK(BM_AStar2DPointGraphBoostPeer)->Unit(benchmark::kMillisecond);

} // namespace
