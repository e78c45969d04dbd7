#include "core/math/basis.h"
#include "core/math/quaternion.h"
#include "core/math/transform_3d.h"
#include "core/math/transform_interpolator.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

#include <random>
#include <vector>

// The per-node and per-bone transform work against GLM doing the same job, in one process so that
// the ratio holds on a noisy machine. Each iteration walks a ring of varied inputs so that nothing
// folds into a constant.

namespace {
constexpr size_t RING = 256;

struct Inputs {
	std::vector<Transform3D> transforms;
	std::vector<glm::mat4> matrices;
	std::vector<Quaternion> quaternions;
	std::vector<glm::quat> glm_quaternions;
	std::vector<Vector3> points;
	std::vector<glm::vec4> glm_points;
};

const Inputs &inputs() {
	static const Inputs made = [] {
		Inputs in;
		std::mt19937 engine(7);
		std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
		for (size_t i = 0; i < RING; i++) {
			const Vector3 axis = Vector3(unit(engine), unit(engine), unit(engine) + 2.0f).normalized();
			const float angle = unit(engine) * 3.0f;
			const Vector3 scale(1.0f + unit(engine) * 0.5f, 1.0f + unit(engine) * 0.5f, 1.0f + unit(engine) * 0.5f);
			const Vector3 origin(unit(engine) * 10, unit(engine) * 10, unit(engine) * 10);
			const Transform3D t(Basis(axis, angle).scaled_local(scale), origin);
			in.transforms.push_back(t);

			glm::mat4 m(1.0f);
			for (int c = 0; c < 3; c++) {
				const Vector3 column = t.basis.get_column(c);
				m[c] = glm::vec4(column.x, column.y, column.z, 0.0f);
			}
			m[3] = glm::vec4(origin.x, origin.y, origin.z, 1.0f);
			in.matrices.push_back(m);

			const Quaternion q(axis, angle);
			in.quaternions.push_back(q);
			in.glm_quaternions.push_back(glm::quat(q.w, q.x, q.y, q.z));

			const Vector3 p(unit(engine), unit(engine), unit(engine));
			in.points.push_back(p);
			in.glm_points.push_back(glm::vec4(p.x, p.y, p.z, 1.0f));
		}
		return in;
	}();
	return made;
}
} // namespace

static void BM_BasisProduct(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Basis b = in.transforms[i].basis * in.transforms[(i + 1) % RING].basis;
		benchmark::DoNotOptimize(b);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_BasisProduct);

static void BM_GlmMat3Product(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		glm::mat3 m = glm::mat3(in.matrices[i]) * glm::mat3(in.matrices[(i + 1) % RING]);
		benchmark::DoNotOptimize(m);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_GlmMat3Product);

static void BM_Transform3DProduct(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Transform3D t = in.transforms[i] * in.transforms[(i + 1) % RING];
		benchmark::DoNotOptimize(t);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_Transform3DProduct);

static void BM_GlmMat4Product(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		glm::mat4 m = in.matrices[i] * in.matrices[(i + 1) % RING];
		benchmark::DoNotOptimize(m);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_GlmMat4Product);

static void BM_Transform3DXform(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Vector3 p = in.transforms[i].xform(in.points[i]);
		benchmark::DoNotOptimize(p);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_Transform3DXform);

static void BM_GlmMat4Xform(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		glm::vec4 p = in.matrices[i] * in.glm_points[i];
		benchmark::DoNotOptimize(p);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_GlmMat4Xform);

static void BM_Transform3DAffineInverse(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Transform3D t = in.transforms[i].affine_inverse();
		benchmark::DoNotOptimize(t);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_Transform3DAffineInverse);

static void BM_GlmAffineInverse(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		glm::mat4 m = glm::affineInverse(in.matrices[i]);
		benchmark::DoNotOptimize(m);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_GlmAffineInverse);

static void BM_QuaternionSlerp(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Quaternion q = in.quaternions[i].slerp(in.quaternions[(i + 1) % RING], 0.3f);
		benchmark::DoNotOptimize(q);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_QuaternionSlerp);

static void BM_GlmQuatSlerp(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		// glm::slerp takes the shortest path like ours.
		glm::quat q = glm::slerp(in.glm_quaternions[i], in.glm_quaternions[(i + 1) % RING], 0.3f);
		benchmark::DoNotOptimize(q);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_GlmQuatSlerp);

// Fixed-timestep smoothing of one scaled node: pick the method, blend the rotations and the axis
// lengths, and the origin.
static void BM_TransformInterpolator3D(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		Transform3D t;
		TransformInterpolator::interpolate_transform_3d(in.transforms[i], in.transforms[(i + 1) % RING], t, 0.3f);
		benchmark::DoNotOptimize(t);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_TransformInterpolator3D);

// The same job with GLM: split off the column lengths, blend rotations and lengths, and rebuild.
static void BM_GlmInterpolateScaled(benchmark::State &state) {
	const Inputs &in = inputs();
	size_t i = 0;
	for (auto _ : state) {
		const glm::mat4 &a = in.matrices[i];
		const glm::mat4 &b = in.matrices[(i + 1) % RING];
		const glm::vec3 scale_a(glm::length(glm::vec3(a[0])), glm::length(glm::vec3(a[1])), glm::length(glm::vec3(a[2])));
		const glm::vec3 scale_b(glm::length(glm::vec3(b[0])), glm::length(glm::vec3(b[1])), glm::length(glm::vec3(b[2])));
		const glm::quat rotation_a = glm::quat_cast(glm::mat3(glm::vec3(a[0]) / scale_a.x, glm::vec3(a[1]) / scale_a.y, glm::vec3(a[2]) / scale_a.z));
		const glm::quat rotation_b = glm::quat_cast(glm::mat3(glm::vec3(b[0]) / scale_b.x, glm::vec3(b[1]) / scale_b.y, glm::vec3(b[2]) / scale_b.z));
		glm::mat3 basis = glm::mat3_cast(glm::slerp(rotation_a, rotation_b, 0.3f));
		const glm::vec3 scale = glm::mix(scale_a, scale_b, 0.3f);
		basis[0] *= scale.x;
		basis[1] *= scale.y;
		basis[2] *= scale.z;
		glm::mat4 m(basis);
		m[3] = glm::mix(a[3], b[3], 0.3f);
		benchmark::DoNotOptimize(m);
		i = (i + 1) % RING;
	}
}
BENCHMARK(BM_GlmInterpolateScaled);
