#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/vector3.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"

#include <benchmark/benchmark.h>

// Building a Vector3 value by argument matching, through the validated constructor that compiled
// code binds once, and as a plain value, in one process so that the ratios hold.
namespace {

void ensure_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_constructors();
		return true;
	}();
	(void)registered;
}

void BM_ConstructVector3ByMatching(benchmark::State &p_state) {
	ensure_registered();
	const Variant x(1.0), y(2.0), z(3.0);
	const Variant *args[] = { &x, &y, &z };
	Variant result;
	for (auto _ : p_state) {
		Callable::CallError error;
		Variant::construct(Variant::VECTOR3, result, args, 3, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ConstructVector3ByMatching);

void BM_ConstructVector3Validated(benchmark::State &p_state) {
	ensure_registered();
	const Variant x(1.0), y(2.0), z(3.0);
	const Variant *args[] = { &x, &y, &z };
	const Variant::ValidatedConstructor construct = Variant::get_validated_constructor(Variant::VECTOR3, 3);
	Variant result;
	for (auto _ : p_state) {
		construct(&result, args);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ConstructVector3Validated);

void BM_ConstructVector3Plain(benchmark::State &p_state) {
	double x = 1.0, y = 2.0, z = 3.0;
	Variant result;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(x);
		benchmark::DoNotOptimize(y);
		benchmark::DoNotOptimize(z);
		result = Variant(Vector3(float(x), float(y), float(z)));
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ConstructVector3Plain);

} // namespace
