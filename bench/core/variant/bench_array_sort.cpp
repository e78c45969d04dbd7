#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/random_pcg.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Array::sort of a million ints against std::sort on the bare ints and on std::vector<Variant> with
// the same less-than (the operator table), in one process; Array::bsearch against std::lower_bound.

namespace {

constexpr int64_t COUNT = 1000000;

void ensure_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_operators();
		return true;
	}();
	(void)registered;
}

std::vector<int64_t> shuffled_ints() {
	std::vector<int64_t> values(COUNT);
	RandomPCG random(12345);
	for (int64_t i = 0; i < COUNT; i++) {
		values[size_t(i)] = int64_t(random.rand());
	}
	return values;
}

// The plain comparator of the array's sort: the less-than operator through the table.
bool operator_less(const Variant &p_a, const Variant &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
	return valid && result.booleanize();
}

Array array_of(const std::vector<int64_t> &p_values) {
	Array array;
	array.resize(int(p_values.size()));
	for (size_t i = 0; i < p_values.size(); i++) {
		array.set(int(i), p_values[i]);
	}
	return array;
}

} // namespace

static void BM_ArraySortInts(benchmark::State &state) {
	ensure_registered();
	const Array source = array_of(shuffled_ints());
	for (auto _ : state) {
		state.PauseTiming();
		Array array = source.duplicate();
		array.reverse(); // Makes the copy's buffer its own before the clock runs.
		array.reverse();
		state.ResumeTiming();
		array.sort();
		benchmark::DoNotOptimize(array);
	}
}
BENCHMARK(BM_ArraySortInts)->Unit(benchmark::kMillisecond);

static void BM_StdSortInt64(benchmark::State &state) {
	const std::vector<int64_t> source = shuffled_ints();
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<int64_t> values = source;
		state.ResumeTiming();
		std::sort(values.begin(), values.end());
		benchmark::DoNotOptimize(values.data());
	}
}
BENCHMARK(BM_StdSortInt64)->Unit(benchmark::kMillisecond);

static void BM_StdSortVariantsByOperator(benchmark::State &state) {
	ensure_registered();
	const std::vector<int64_t> ints = shuffled_ints();
	const std::vector<Variant> source(ints.begin(), ints.end());
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<Variant> values = source;
		state.ResumeTiming();
		std::sort(values.begin(), values.end(), operator_less);
		benchmark::DoNotOptimize(values.data());
	}
}
BENCHMARK(BM_StdSortVariantsByOperator)->Unit(benchmark::kMillisecond);

static void BM_ArrayBsearch(benchmark::State &state) {
	ensure_registered();
	std::vector<int64_t> ints = shuffled_ints();
	std::sort(ints.begin(), ints.end());
	const Array array = array_of(ints);
	RandomPCG random(7);
	for (auto _ : state) {
		benchmark::DoNotOptimize(array.bsearch(int64_t(random.rand())));
	}
}
BENCHMARK(BM_ArrayBsearch);

static void BM_StdLowerBoundInt64(benchmark::State &state) {
	std::vector<int64_t> ints = shuffled_ints();
	std::sort(ints.begin(), ints.end());
	RandomPCG random(7);
	for (auto _ : state) {
		benchmark::DoNotOptimize(std::lower_bound(ints.begin(), ints.end(), int64_t(random.rand())));
	}
}
BENCHMARK(BM_StdLowerBoundInt64);
