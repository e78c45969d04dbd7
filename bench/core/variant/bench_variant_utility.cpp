#include "bench/core/variant/builtin_method_bench_setup.h"
#include "bench/core/string/string_name_bench_setup.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Utility functions as compiled scripts call them (the pointer entry on raw doubles) against the C
// library, and as dynamic callers do (by interned name) against a standard map keyed by text, in one
// process so that the ratios hold. The pointer entries report their heap allocations per call: none
// are expected.

uint64_t bench_heap_allocation_count(); // bench_variant.cpp

namespace {

void ensure_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_operators();
		ensure_utility_functions_for_bench();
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

void BM_UtilitySinPointerEntry(benchmark::State &p_state) {
	ensure_registered();
	const UtilityFunctionPtrCall sin_entry = Variant::get_ptr_utility_function("sin");
	double argument = 0.5;
	double result = 0.0;
	const void *args[] = { &argument };
	AllocationCount allocations(p_state);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(argument);
		sin_entry(&result, args, 1);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_UtilitySinPointerEntry);

void BM_StdSin(benchmark::State &p_state) {
	double argument = 0.5;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(argument);
		double result = std::sin(argument);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_StdSin);

// The typed entries with integer arithmetic and a wrap, also without allocating.
void BM_UtilityWrapiPointerEntry(benchmark::State &p_state) {
	ensure_registered();
	const UtilityFunctionPtrCall wrapi_entry = Variant::get_ptr_utility_function("wrapi");
	int64_t value = 123456789, min = -7, max = 1000;
	int64_t result = 0;
	const void *args[] = { &value, &min, &max };
	AllocationCount allocations(p_state);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(value);
		wrapi_entry(&result, args, 3);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_UtilityWrapiPointerEntry);

std::vector<StringName> registered_names() {
	List<StringName> list;
	Variant::get_utility_function_list(&list);
	std::vector<StringName> names;
	for (const List<StringName>::Element *E = list.front(); E != nullptr; E = E->next()) {
		names.push_back(E->get());
	}
	return names;
}

// The lookup alone: every registered name in turn, through the registry and through the peer map.
void BM_UtilityLookupByStringName(benchmark::State &p_state) {
	ensure_registered();
	const std::vector<StringName> names = registered_names();
	size_t index = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(Variant::get_validated_utility_function(names[index]));
		index = index + 1 == names.size() ? 0 : index + 1;
	}
}
BENCHMARK(BM_UtilityLookupByStringName);

void BM_UnorderedMapLookupByText(benchmark::State &p_state) {
	ensure_registered();
	const std::vector<StringName> names = registered_names();
	std::unordered_map<std::string, UtilityFunctionValidatedCall> peer;
	std::vector<std::string> texts;
	for (const StringName &name : names) {
		texts.push_back(String(name).to_utf8_bytes().get_data());
		peer[texts.back()] = Variant::get_validated_utility_function(name);
	}
	size_t index = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(peer.find(texts[index])->second);
		index = index + 1 == texts.size() ? 0 : index + 1;
	}
}
BENCHMARK(BM_UnorderedMapLookupByText);

// A whole dynamic call by name, checks and boxing included.
void BM_UtilityCallByName(benchmark::State &p_state) {
	ensure_registered();
	const StringName name = "sin";
	const Variant argument = 0.5;
	const Variant *args[] = { &argument };
	Variant result;
	for (auto _ : p_state) {
		Callable::CallError error;
		Variant::call_utility_function(name, &result, args, 1, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_UtilityCallByName);

} // namespace
