#include "core/templates/sort_array.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// SortArray against std::sort on the same inputs, in one process.

namespace {

enum Order {
	ORDER_RANDOM,
	ORDER_SORTED,
	ORDER_REVERSED,
};

std::vector<int32_t> make_input(int64_t p_count, Order p_order) {
	std::vector<int32_t> values(p_count);
	std::mt19937 rng(12345);
	for (int32_t &v : values) {
		v = int32_t(rng());
	}
	if (p_order == ORDER_SORTED) {
		std::sort(values.begin(), values.end());
	} else if (p_order == ORDER_REVERSED) {
		std::sort(values.begin(), values.end(), std::greater<int32_t>());
	}
	return values;
}

std::vector<std::string> make_words(int64_t p_count) {
	std::vector<std::string> words(p_count);
	std::mt19937 rng(54321);
	for (std::string &w : words) {
		w = "word_" + std::to_string(rng());
	}
	return words;
}

} // namespace

static void BM_SortArray(benchmark::State &state) {
	const std::vector<int32_t> input = make_input(state.range(0), Order(state.range(1)));
	std::vector<int32_t> work;
	for (auto _ : state) {
		state.PauseTiming();
		work = input;
		state.ResumeTiming();
		SortArray<int32_t>().sort(work.data(), int64_t(work.size()));
		benchmark::DoNotOptimize(work.data());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortArray)->ArgsProduct({ { 1000, 100000 }, { ORDER_RANDOM, ORDER_SORTED, ORDER_REVERSED } });

static void BM_StdSort(benchmark::State &state) {
	const std::vector<int32_t> input = make_input(state.range(0), Order(state.range(1)));
	std::vector<int32_t> work;
	for (auto _ : state) {
		state.PauseTiming();
		work = input;
		state.ResumeTiming();
		std::sort(work.begin(), work.end());
		benchmark::DoNotOptimize(work.data());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSort)->ArgsProduct({ { 1000, 100000 }, { ORDER_RANDOM, ORDER_SORTED, ORDER_REVERSED } });

static void BM_SortArrayStrings(benchmark::State &state) {
	const std::vector<std::string> input = make_words(state.range(0));
	std::vector<std::string> work;
	for (auto _ : state) {
		state.PauseTiming();
		work = input;
		state.ResumeTiming();
		SortArray<std::string>().sort(work.data(), int64_t(work.size()));
		benchmark::DoNotOptimize(work.data());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortArrayStrings)->Arg(10000);

static void BM_StdSortStrings(benchmark::State &state) {
	const std::vector<std::string> input = make_words(state.range(0));
	std::vector<std::string> work;
	for (auto _ : state) {
		state.PauseTiming();
		work = input;
		state.ResumeTiming();
		std::sort(work.begin(), work.end());
		benchmark::DoNotOptimize(work.data());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSortStrings)->Arg(10000);
