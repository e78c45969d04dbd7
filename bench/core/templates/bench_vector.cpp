#include "core/templates/vector.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// Vector against std::vector, in one process so that the ratio holds on a noisy machine.

static void BM_VectorPushBack(benchmark::State &state) {
	const int64_t count = state.range(0);
	for (auto _ : state) {
		Vector<int32_t> v;
		for (int64_t i = 0; i < count; i++) {
			v.push_back(int32_t(i));
		}
		benchmark::DoNotOptimize(v.ptr());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VectorPushBack)->Arg(16)->Arg(1024)->Arg(65536);

static void BM_StdVectorPushBack(benchmark::State &state) {
	const int64_t count = state.range(0);
	for (auto _ : state) {
		std::vector<int32_t> v;
		for (int64_t i = 0; i < count; i++) {
			v.push_back(int32_t(i));
		}
		benchmark::DoNotOptimize(v.data());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StdVectorPushBack)->Arg(16)->Arg(1024)->Arg(65536);

// Strings are not relocatable, so growth moves them one by one.
static void BM_VectorPushBackString(benchmark::State &state) {
	const int64_t count = state.range(0);
	const std::string text(32, 'x');
	for (auto _ : state) {
		Vector<std::string> v;
		for (int64_t i = 0; i < count; i++) {
			v.push_back(text);
		}
		benchmark::DoNotOptimize(v.ptr());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VectorPushBackString)->Arg(1024);

static void BM_StdVectorPushBackString(benchmark::State &state) {
	const int64_t count = state.range(0);
	const std::string text(32, 'x');
	for (auto _ : state) {
		std::vector<std::string> v;
		for (int64_t i = 0; i < count; i++) {
			v.push_back(text);
		}
		benchmark::DoNotOptimize(v.data());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StdVectorPushBackString)->Arg(1024);

// Copy, then write one element: the copy-on-write array pays for the copy at the write.
static void BM_VectorCopyThenWrite(benchmark::State &state) {
	Vector<int32_t> source;
	source.resize(state.range(0));
	for (auto _ : state) {
		Vector<int32_t> copy = source;
		copy.write[0] = 1;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(BM_VectorCopyThenWrite)->Arg(16)->Arg(1024)->Arg(65536);

static void BM_StdVectorCopyThenWrite(benchmark::State &state) {
	std::vector<int32_t> source(state.range(0));
	for (auto _ : state) {
		std::vector<int32_t> copy = source;
		copy[0] = 1;
		benchmark::DoNotOptimize(copy.data());
	}
}
BENCHMARK(BM_StdVectorCopyThenWrite)->Arg(16)->Arg(1024)->Arg(65536);

// Copies that are only read: shared in O(1) against a full copy.
static void BM_VectorCopyThenRead(benchmark::State &state) {
	Vector<int32_t> source;
	source.resize(state.range(0));
	for (auto _ : state) {
		Vector<int32_t> copy = source;
		benchmark::DoNotOptimize(copy[0]);
	}
}
BENCHMARK(BM_VectorCopyThenRead)->Arg(65536);

static void BM_StdVectorCopyThenRead(benchmark::State &state) {
	std::vector<int32_t> source(state.range(0));
	for (auto _ : state) {
		std::vector<int32_t> copy = source;
		benchmark::DoNotOptimize(copy[0]);
	}
}
BENCHMARK(BM_StdVectorCopyThenRead)->Arg(65536);
