#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// PackedInt32Array's push_back, find and count by name, through the validated entry that compiled
// scripts use, against std::vector<int32_t>::push_back, std::find and std::count, in one process so that
// the ratios hold.

namespace {

constexpr int64_t ELEMENTS = 1024;
constexpr int64_t APPENDS = 4096;

void ensure_registered() {
	static const bool registered = [] {
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

PackedInt32Array filled() {
	PackedInt32Array array;
	array.resize(ELEMENTS);
	int32_t *elements = array.ptrw();
	for (int64_t i = 0; i < ELEMENTS; i++) {
		elements[i] = int32_t(i % 64);
	}
	return array;
}

std::vector<int32_t> filled_std() {
	std::vector<int32_t> vector(ELEMENTS);
	for (int64_t i = 0; i < ELEMENTS; i++) {
		vector[i] = int32_t(i % 64);
	}
	return vector;
}

// APPENDS elements onto an empty array per iteration; growth is the only allocation.
void BM_PackedInt32PushBack_Validated(benchmark::State &state) {
	ensure_registered();
	const BuiltinMethodValidatedCall push_back =
			Variant::get_validated_builtin_method(Variant::PACKED_INT32_ARRAY, "push_back");
	Variant value = int64_t(0);
	const Variant *args[] = { &value };
	Variant result = false;
	for (auto _ : state) {
		Variant base = PackedInt32Array();
		for (int64_t i = 0; i < APPENDS; i++) {
			value = i;
			push_back(&base, args, 1, &result);
		}
		benchmark::DoNotOptimize(base);
	}
	state.SetItemsProcessed(state.iterations() * APPENDS);
}
BENCHMARK(BM_PackedInt32PushBack_Validated);

void BM_PackedInt32PushBack_StdVector(benchmark::State &state) {
	for (auto _ : state) {
		std::vector<int32_t> vector;
		for (int64_t i = 0; i < APPENDS; i++) {
			vector.push_back(int32_t(i));
		}
		benchmark::DoNotOptimize(vector.data());
	}
	state.SetItemsProcessed(state.iterations() * APPENDS);
}
BENCHMARK(BM_PackedInt32PushBack_StdVector);

// A value near the end, so that the scan runs through most of the array.
void BM_PackedInt32Find_Validated(benchmark::State &state) {
	ensure_registered();
	const BuiltinMethodValidatedCall find = Variant::get_validated_builtin_method(Variant::PACKED_INT32_ARRAY, "find");
	PackedInt32Array array = filled();
	array.set(ELEMENTS - 1, 1000);
	Variant base = array;
	const Variant value = int64_t(1000);
	const Variant from = int64_t(0);
	const Variant *args[] = { &value, &from };
	Variant result = int64_t(0);
	for (auto _ : state) {
		find(&base, args, 2, &result);
		benchmark::DoNotOptimize(result);
	}
	state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_PackedInt32Find_Validated);

void BM_PackedInt32Find_StdFind(benchmark::State &state) {
	std::vector<int32_t> vector = filled_std();
	vector[ELEMENTS - 1] = 1000;
	for (auto _ : state) {
		const auto found = std::find(vector.begin(), vector.end(), int32_t(1000));
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_PackedInt32Find_StdFind);

void BM_PackedInt32Count_Validated(benchmark::State &state) {
	ensure_registered();
	const BuiltinMethodValidatedCall count = Variant::get_validated_builtin_method(Variant::PACKED_INT32_ARRAY, "count");
	Variant base = filled();
	const Variant value = int64_t(7);
	const Variant *args[] = { &value };
	Variant result = int64_t(0);
	for (auto _ : state) {
		count(&base, args, 1, &result);
		benchmark::DoNotOptimize(result);
	}
	state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_PackedInt32Count_Validated);

void BM_PackedInt32Count_StdCount(benchmark::State &state) {
	const std::vector<int32_t> vector = filled_std();
	for (auto _ : state) {
		const auto counted = std::count(vector.begin(), vector.end(), int32_t(7));
		benchmark::DoNotOptimize(counted);
	}
	state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_PackedInt32Count_StdCount);

} // namespace
