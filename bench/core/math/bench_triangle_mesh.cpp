#include "core/math/triangle_mesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

// Picking: rays cast from outside against a closed mesh of about 20,000 triangles (a bumpy sphere),
// and the one-time build of its hierarchy.

namespace {

constexpr size_t RING = 1024;

Vector<Vector3> bumpy_sphere(int p_rings, int p_segments) {
	const auto point = [&](int p_ring, int p_segment) {
		const double theta = Math::PI * p_ring / p_rings;
		const double phi = Math::TAU * p_segment / p_segments;
		const double radius = 10.0 + 0.3 * std::sin(7 * theta) * std::cos(5 * phi);
		return Vector3(real_t(radius * std::sin(theta) * std::cos(phi)), real_t(radius * std::cos(theta)), real_t(radius * std::sin(theta) * std::sin(phi)));
	};
	Vector<Vector3> faces;
	for (int r = 0; r < p_rings; r++) {
		for (int s = 0; s < p_segments; s++) {
			const Vector3 a = point(r, s);
			const Vector3 b = point(r + 1, s);
			const Vector3 c = point(r + 1, s + 1);
			const Vector3 d = point(r, s + 1);
			for (const Vector3 &corner : { a, b, c, c, d, a }) {
				faces.push_back(corner);
			}
		}
	}
	return faces;
}

const Vector<Vector3> &mesh_faces() {
	static const Vector<Vector3> faces = bumpy_sphere(100, 100);
	return faces;
}

void BM_TriangleMesh_Build(benchmark::State &p_state) {
	for (auto _ : p_state) {
		TriangleMesh mesh;
		mesh.create(mesh_faces());
		benchmark::DoNotOptimize(mesh.get_max_depth());
	}
}
BENCHMARK(BM_TriangleMesh_Build)->Unit(benchmark::kMillisecond);

void BM_TriangleMesh_RayCast(benchmark::State &p_state) {
	TriangleMesh mesh;
	mesh.create(mesh_faces());
	std::mt19937 engine(5);
	std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
	std::vector<Vector3> origins;
	std::vector<Vector3> directions;
	for (size_t i = 0; i < RING; i++) {
		const Vector3 origin = Vector3(unit(engine), unit(engine), unit(engine)).normalized() * 30.0f;
		origins.push_back(origin);
		directions.push_back((Vector3(unit(engine), unit(engine), unit(engine)) * 8.0f - origin).normalized());
	}
	size_t slot = 0;
	int64_t hits = 0;
	for (auto _ : p_state) {
		Vector3 point;
		Vector3 normal;
		hits += mesh.intersect_ray(origins[slot], directions[slot], point, normal) ? 1 : 0;
		benchmark::DoNotOptimize(point);
		slot = (slot + 1) % RING;
	}
	p_state.counters["hit_ratio"] = double(hits) / double(p_state.iterations());
}
BENCHMARK(BM_TriangleMesh_RayCast);

} // namespace
