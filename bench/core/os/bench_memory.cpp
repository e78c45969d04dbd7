#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// The allocator with its size header against the bare run-time heap, in one process so that the
// ratio holds on a noisy machine.

static void BM_AllocStaticWithHeader(benchmark::State &state) {
	const size_t size = state.range(0);
	for (auto _ : state) {
		void *block = alloc_static(size, true);
		benchmark::DoNotOptimize(block);
		free_static(block, true);
	}
}
BENCHMARK(BM_AllocStaticWithHeader)->Arg(16)->Arg(256)->Arg(4096);

static void BM_Malloc(benchmark::State &state) {
	const size_t size = state.range(0);
	for (auto _ : state) {
		void *block = malloc(size);
		benchmark::DoNotOptimize(block);
		free(block);
	}
}
BENCHMARK(BM_Malloc)->Arg(16)->Arg(256)->Arg(4096);

static void BM_ReallocStaticGrowth(benchmark::State &state) {
	for (auto _ : state) {
		void *block = nullptr;
		for (size_t size = 16; size <= 4096; size *= 2) {
			block = realloc_static(block, size, true);
		}
		benchmark::DoNotOptimize(block);
		free_static(block, true);
	}
}
BENCHMARK(BM_ReallocStaticGrowth);

static void BM_ReallocGrowth(benchmark::State &state) {
	for (auto _ : state) {
		void *block = nullptr;
		for (size_t size = 16; size <= 4096; size *= 2) {
			block = realloc(block, size);
		}
		benchmark::DoNotOptimize(block);
		free(block);
	}
}
BENCHMARK(BM_ReallocGrowth);
