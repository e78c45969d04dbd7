#include "core/math/convex_hull.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

// Importers hull 10^4 to 10^5 points. Two clouds per size: points filling a box (few hull vertices)
// and points near a sphere (many), each hulled by our exact builder and by qhull in the same process.

namespace {

struct Cloud {
	Vector<Vector3> points;
	std::vector<coordT> xyz;
};

const Cloud &cloud(int64_t p_count, bool p_on_sphere) {
	static std::vector<std::pair<std::pair<int64_t, bool>, Cloud>> made;
	for (const auto &entry : made) {
		if (entry.first.first == p_count && entry.first.second == p_on_sphere) {
			return entry.second;
		}
	}
	Cloud c;
	std::mt19937 engine(uint32_t(p_count) + (p_on_sphere ? 1 : 0));
	std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
	for (int64_t i = 0; i < p_count; i++) {
		Vector3 p(unit(engine), unit(engine), unit(engine));
		if (p_on_sphere) {
			p = p.normalized() * (10.0f + 0.01f * unit(engine));
		}
		c.points.push_back(p);
		c.xyz.insert(c.xyz.end(), { coordT(p.x), coordT(p.y), coordT(p.z) });
	}
	made.push_back({ { p_count, p_on_sphere }, c });
	return made.back().second;
}

void BM_ConvexHull_Ours(benchmark::State &p_state) {
	const Cloud &c = cloud(p_state.range(0), p_state.range(1) != 0);
	for (auto _ : p_state) {
		Geometry3D::PolyhedronData mesh;
		benchmark::DoNotOptimize(ConvexHullBuilder::convex_hull(c.points, mesh));
		benchmark::DoNotOptimize(mesh.vertices.size());
	}
}
BENCHMARK(BM_ConvexHull_Ours)->Args({ 10000, 0 })->Args({ 10000, 1 })->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond);

void BM_ConvexHull_Qhull(benchmark::State &p_state) {
	const Cloud &c = cloud(p_state.range(0), p_state.range(1) != 0);
	std::vector<coordT> points = c.xyz;
	for (auto _ : p_state) {
		qhT storage;
		qhT *qh = &storage;
		qh_zero(qh, stderr);
		char options[] = "qhull Qt";
		benchmark::DoNotOptimize(qh_new_qhull(qh, 3, int(points.size() / 3), points.data(), False, options, nullptr, stderr));
		benchmark::DoNotOptimize(qh->num_vertices);
		qh_freeqhull(qh, !qh_ALL);
		int curlong = 0;
		int totlong = 0;
		qh_memfreeshort(qh, &curlong, &totlong);
	}
}
BENCHMARK(BM_ConvexHull_Qhull)->Args({ 10000, 0 })->Args({ 10000, 1 })->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond);

} // namespace
