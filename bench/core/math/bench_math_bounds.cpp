#include "core/math/aabb.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <random>
#include <vector>

// Work done per view (projection inverse and clip planes), per culled instance (box merge and
// overlap) and while themes load (colour names). The projection inverse runs against GLM's in the
// same process so that the ratio holds on a noisy machine. Each iteration walks a ring of varied
// inputs so that nothing folds into a constant.

namespace {
constexpr size_t RING = 256;

struct Inputs {
	std::vector<Projection> projections;
	std::vector<glm::mat4> glm_matrices;
	std::vector<Transform3D> cameras;
	std::vector<AABB> boxes;
	std::vector<String> color_names;
};

const Inputs &inputs() {
	static const Inputs made = [] {
		Inputs in;
		std::mt19937 engine(11);
		std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
		for (size_t i = 0; i < RING; i++) {
			// Camera-like projections with a jitter, as renderers invert them.
			const float fov = 60.0f + unit(engine) * 20.0f;
			const float aspect = 1.5f + unit(engine) * 0.5f;
			const float z_near = 0.05f + (unit(engine) + 1.0f) * 0.1f;
			Projection p = Projection::create_perspective(fov, aspect, z_near, 500.0f);
			p.add_jitter_offset(Vector2(unit(engine) * 0.001f, unit(engine) * 0.001f));
			in.projections.push_back(p);
			glm::mat4 m;
			for (int c = 0; c < 4; c++) {
				m[c] = glm::vec4(p.columns[c].x, p.columns[c].y, p.columns[c].z, p.columns[c].w);
			}
			in.glm_matrices.push_back(m);

			const Vector3 axis = Vector3(unit(engine), unit(engine) + 2.0f, unit(engine)).normalized();
			in.cameras.push_back(Transform3D(Basis(axis, unit(engine) * 3.0f),
					Vector3(unit(engine) * 50, unit(engine) * 5, unit(engine) * 50)));

			const Vector3 position(unit(engine) * 100, unit(engine) * 100, unit(engine) * 100);
			const Vector3 size(1 + (unit(engine) + 1) * 10, 1 + (unit(engine) + 1) * 10, 1 + (unit(engine) + 1) * 10);
			in.boxes.push_back(AABB(position, size));
		}
		// Names as theme files write them: table spellings and free spellings, a few unknown.
		const char *spellings[] = { "red", "Dark Gray", "alice-blue", "REBECCA_PURPLE", "navy.blue", "not a colour",
			"light_goldenrod", "WhiteSmoke" };
		for (size_t i = 0; i < RING; i++) {
			in.color_names.push_back(String(spellings[i % (sizeof(spellings) / sizeof(spellings[0]))]));
		}
		return in;
	}();
	return made;
}
} // namespace

static void BM_ProjectionInverse(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Projection p = in.projections[i].inverse();
		benchmark::DoNotOptimize(p);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_ProjectionInverse);

static void BM_GlmMat4Inverse(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		glm::mat4 m = glm::inverse(in.glm_matrices[i]);
		benchmark::DoNotOptimize(m);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_GlmMat4Inverse);

static void BM_ProjectionPlanes(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Vector<Plane> planes = in.projections[i].get_projection_planes(in.cameras[i]);
		benchmark::DoNotOptimize(planes.ptr());
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_ProjectionPlanes);

// One culling pass: every box tested against one other box, as a broad phase does.
static void BM_AABBIntersects(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t j = 0;
	for (auto _ : state) {
		const AABB &query = in.boxes[j];
		int32_t hits = 0;
		for (const AABB &box : in.boxes) {
			hits += box.intersects(query) ? 1 : 0;
		}
		benchmark::DoNotOptimize(hits);
		j = (j + 1) % RING;
	}
	state.SetItemsProcessed(state.iterations() * int64_t(RING));
}
BENCHMARK(BM_AABBIntersects);

// Bounds of a group of instances.
static void BM_AABBMerge(benchmark::State &state) {
	const Inputs &in = inputs();
	for (auto _ : state) {
		AABB bounds = in.boxes[0];
		for (const AABB &box : in.boxes) {
			bounds.merge_with(box);
		}
		benchmark::DoNotOptimize(bounds);
	}
	state.SetItemsProcessed(state.iterations() * int64_t(RING));
}
BENCHMARK(BM_AABBMerge);

static void BM_ColorNamed(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Color color = Color::named(in.color_names[i], Color());
		benchmark::DoNotOptimize(color);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_ColorNamed);

static void BM_ColorFromString(benchmark::State &state) {
	const String texts[] = { String("#ff8000"), String("Dark Gray"), String("12ab34cd"), String("nope") };
	size_t i = 0;
	for (auto _ : state) {
		Color color = Color::from_string(texts[i & 3], Color());
		benchmark::DoNotOptimize(color);
		i++;
	}
}
BENCHMARK(BM_ColorFromString);
