#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>
#include <string>
#include <vector>

// The text of a 100,000-element array, against fmt joining the same numbers, in one process so that
// the ratio holds.
namespace {

constexpr int64_t ELEMENT_COUNT = 100000;

void ensure_setup() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		return true;
	}();
	(void)ready;
}

// Numbers of every width, negative ones included.
int64_t number_at(int64_t p_index) {
	return (p_index * 7919) % 2000003 - 1000000;
}

void BM_StringifyIntArray(benchmark::State &p_state) {
	ensure_setup();
	Array array;
	array.resize(int32_t(ELEMENT_COUNT));
	for (int64_t i = 0; i < ELEMENT_COUNT; i++) {
		array.set(int32_t(i), number_at(i));
	}
	const Variant value(array);
	for (auto _ : p_state) {
		String text = value.stringify(0);
		benchmark::DoNotOptimize(text);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENT_COUNT);
}
BENCHMARK(BM_StringifyIntArray);

void BM_FmtJoinInts(benchmark::State &p_state) {
	std::vector<int64_t> numbers(ELEMENT_COUNT);
	for (int64_t i = 0; i < ELEMENT_COUNT; i++) {
		numbers[i] = number_at(i);
	}
	for (auto _ : p_state) {
		std::string text = fmt::format("[{}]", fmt::join(numbers, ", "));
		benchmark::DoNotOptimize(text);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENT_COUNT);
}
BENCHMARK(BM_FmtJoinInts);

void BM_StringifyFloatArray(benchmark::State &p_state) {
	ensure_setup();
	Array array;
	array.resize(int32_t(ELEMENT_COUNT));
	for (int64_t i = 0; i < ELEMENT_COUNT; i++) {
		array.set(int32_t(i), double(number_at(i)) / 64.0);
	}
	const Variant value(array);
	for (auto _ : p_state) {
		String text = value.stringify(0);
		benchmark::DoNotOptimize(text);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENT_COUNT);
}
BENCHMARK(BM_StringifyFloatArray);

void BM_FmtJoinFloats(benchmark::State &p_state) {
	std::vector<double> numbers(ELEMENT_COUNT);
	for (int64_t i = 0; i < ELEMENT_COUNT; i++) {
		numbers[i] = double(number_at(i)) / 64.0;
	}
	for (auto _ : p_state) {
		std::string text = fmt::format("[{}]", fmt::join(numbers, ", "));
		benchmark::DoNotOptimize(text);
	}
	p_state.SetItemsProcessed(p_state.iterations() * ELEMENT_COUNT);
}
BENCHMARK(BM_FmtJoinFloats);

} // namespace
