#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/basis.h"
#include "core/math/math_defs.h"
#include "core/math/transform_3d.h"
#include "core/math/vector3.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// The heap-held results of the transform methods: the validated and pointer entries of
// Transform3D.affine_inverse and Basis.get_euler against the operations called directly, in one
// process so that the ratios hold. The entries write into the result's existing storage; each
// reports its heap allocations per call, and none are expected.

uint64_t bench_heap_allocation_count(); // bench_variant.cpp

namespace {

void ensure_registered() {
	static const bool registered = [] {
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

class AllocationCount {
	benchmark::State &state;
	uint64_t start;

public:
	explicit AllocationCount(benchmark::State &p_state) :
			state(p_state), start(bench_heap_allocation_count()) {}
	~AllocationCount() {
		const double made = double(bench_heap_allocation_count() - start);
		state.counters["allocs_per_op"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
	}
};

const Transform3D TRANSFORM(Basis::from_euler(Vector3(0.3f, -0.7f, 1.1f)).scaled(Vector3(2, 3, 4)),
		Vector3(1, -2, 3));
const Basis ROTATION = Basis::from_euler(Vector3(0.3f, -0.7f, 1.1f));

void BM_AffineInverseDirect(benchmark::State &p_state) {
	Transform3D transform = TRANSFORM;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(transform);
		Transform3D inverse = transform.affine_inverse();
		benchmark::DoNotOptimize(inverse);
	}
}
BENCHMARK(BM_AffineInverseDirect);

void BM_AffineInverseValidated(benchmark::State &p_state) {
	ensure_registered();
	const BuiltinMethodValidatedCall entry =
			Variant::get_validated_builtin_method(Variant::TRANSFORM3D, StringName("affine_inverse"));
	Variant base = TRANSFORM;
	Variant result = Transform3D();
	AllocationCount allocations(p_state);
	for (auto _ : p_state) {
		entry(&base, nullptr, 0, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_AffineInverseValidated);

void BM_AffineInversePointer(benchmark::State &p_state) {
	ensure_registered();
	const BuiltinMethodPtrCall entry = Variant::get_ptr_builtin_method(Variant::TRANSFORM3D, StringName("affine_inverse"));
	Transform3D base = TRANSFORM;
	Transform3D result;
	AllocationCount allocations(p_state);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(base);
		entry(&base, nullptr, &result, 0);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_AffineInversePointer);

void BM_GetEulerDirect(benchmark::State &p_state) {
	Basis basis = ROTATION;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(basis);
		Vector3 euler = basis.get_euler(EULER_ORDER_YXZ);
		benchmark::DoNotOptimize(euler);
	}
}
BENCHMARK(BM_GetEulerDirect);

void BM_GetEulerValidated(benchmark::State &p_state) {
	ensure_registered();
	const BuiltinMethodValidatedCall entry =
			Variant::get_validated_builtin_method(Variant::BASIS, StringName("get_euler"));
	Variant base = ROTATION;
	const Variant order = int64_t(EULER_ORDER_YXZ);
	const Variant *args[] = { &order };
	Variant result = Vector3();
	AllocationCount allocations(p_state);
	for (auto _ : p_state) {
		entry(&base, args, 1, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_GetEulerValidated);

void BM_GetEulerPointer(benchmark::State &p_state) {
	ensure_registered();
	const BuiltinMethodPtrCall entry = Variant::get_ptr_builtin_method(Variant::BASIS, StringName("get_euler"));
	Basis base = ROTATION;
	const int64_t order = EULER_ORDER_YXZ;
	const void *args[] = { &order };
	Vector3 result;
	AllocationCount allocations(p_state);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(base);
		entry(&base, args, &result, 1);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_GetEulerPointer);

} // namespace
