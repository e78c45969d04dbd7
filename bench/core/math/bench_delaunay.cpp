#include "core/math/delaunay_tetrahedralizer.h"
#include "core/math/delaunay_triangulator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

// The 2D blend space triangulates tens of points and the lightmap baker tetrahedralizes thousands of
// probes. Both triangulators run on 1,000 and 10,000 uniform random points, and qhull's Delaunay
// ("d Qbb Qt") on the same points in the same process; the ratio of the two times is the measure.

namespace {

struct DelaunayBenchPoints {
	Vector<Vector2> points_2d;
	Vector<Vector3> points_3d;
	std::vector<coordT> coordinates_2d;
	std::vector<coordT> coordinates_3d;
};

const DelaunayBenchPoints &delaunay_bench_points(int64_t p_count) {
	static std::vector<std::pair<int64_t, DelaunayBenchPoints>> made;
	for (const auto &entry : made) {
		if (entry.first == p_count) {
			return entry.second;
		}
	}
	DelaunayBenchPoints set;
	std::mt19937 engine{ uint32_t(p_count) };
	std::uniform_real_distribution<float> unit(0.0f, 100.0f);
	for (int64_t i = 0; i < p_count; i++) {
		const float x = unit(engine);
		const float y = unit(engine);
		const float z = unit(engine);
		set.points_2d.push_back(Vector2(x, y));
		set.points_3d.push_back(Vector3(x, y, z));
		set.coordinates_2d.insert(set.coordinates_2d.end(), { coordT(x), coordT(y) });
		set.coordinates_3d.insert(set.coordinates_3d.end(), { coordT(x), coordT(y), coordT(z) });
	}
	made.push_back({ p_count, set });
	return made.back().second;
}

void delaunay_bench_qhull(benchmark::State &p_state, std::vector<coordT> p_coordinates, int p_dimension) {
	for (auto _ : p_state) {
		qhT storage;
		qhT *qh = &storage;
		qh_zero(qh, stderr);
		char options[] = "qhull d Qbb Qt";
		benchmark::DoNotOptimize(qh_new_qhull(qh, p_dimension, int(p_coordinates.size() / size_t(p_dimension)),
				p_coordinates.data(), False, options, nullptr, stderr));
		benchmark::DoNotOptimize(qh->num_facets);
		qh_freeqhull(qh, !qh_ALL);
		int curlong = 0;
		int totlong = 0;
		qh_memfreeshort(qh, &curlong, &totlong);
	}
}

void BM_DelaunayTriangulator_Ours(benchmark::State &p_state) {
	const DelaunayBenchPoints &set = delaunay_bench_points(p_state.range(0));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(DelaunayTriangulator::triangulate(set.points_2d).size());
	}
}
BENCHMARK(BM_DelaunayTriangulator_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DelaunayTriangulator_Qhull(benchmark::State &p_state) {
	delaunay_bench_qhull(p_state, delaunay_bench_points(p_state.range(0)).coordinates_2d, 2);
}
BENCHMARK(BM_DelaunayTriangulator_Qhull)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DelaunayTetrahedralizer_Ours(benchmark::State &p_state) {
	const DelaunayBenchPoints &set = delaunay_bench_points(p_state.range(0));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(DelaunayTetrahedralizer::tetrahedralize(set.points_3d).size());
	}
}
BENCHMARK(BM_DelaunayTetrahedralizer_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DelaunayTetrahedralizer_Qhull(benchmark::State &p_state) {
	delaunay_bench_qhull(p_state, delaunay_bench_points(p_state.range(0)).coordinates_3d, 3);
}
BENCHMARK(BM_DelaunayTetrahedralizer_Qhull)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
