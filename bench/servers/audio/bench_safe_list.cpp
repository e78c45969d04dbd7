// The audio server's lock-free list against the usual alternative, std::list under std::mutex: a
// walk of 64 nodes (the mixing thread's per-block walk of its playbacks) and one insert, erase and
// reclaim cycle (a playback started, finished and freed). Both run in this process, so the ratio
// holds on a noisy machine.
#include "servers/audio/safe_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <list>
#include <mutex>

namespace {

constexpr int SAFE_LIST_BENCH_NODES = 64;
int safe_list_bench_values[SAFE_LIST_BENCH_NODES + 1];

void BM_SafeListWalk64(benchmark::State &p_state) {
	SafeList<int *> list;
	for (int i = 0; i < SAFE_LIST_BENCH_NODES; i++) {
		list.insert(&safe_list_bench_values[i]);
	}
	for (auto _ : p_state) {
		int64_t sum = 0;
		for (SafeList<int *>::Iterator it = list.begin(); it != list.end(); ++it) {
			sum += **it;
		}
		benchmark::DoNotOptimize(sum);
	}
	for (int i = 0; i < SAFE_LIST_BENCH_NODES; i++) {
		list.erase(&safe_list_bench_values[i]);
	}
	list.try_reclaim();
}
BENCHMARK(BM_SafeListWalk64);

void BM_MutexListWalk64(benchmark::State &p_state) {
	std::list<int *> list;
	std::mutex mutex;
	for (int i = 0; i < SAFE_LIST_BENCH_NODES; i++) {
		list.push_front(&safe_list_bench_values[i]);
	}
	for (auto _ : p_state) {
		int64_t sum = 0;
		std::lock_guard<std::mutex> guard(mutex);
		for (int *value : list) {
			sum += *value;
		}
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(BM_MutexListWalk64);

void BM_SafeListInsertEraseReclaim(benchmark::State &p_state) {
	SafeList<int *> list;
	for (int i = 0; i < SAFE_LIST_BENCH_NODES; i++) {
		list.insert(&safe_list_bench_values[i]);
	}
	int *extra = &safe_list_bench_values[SAFE_LIST_BENCH_NODES];
	for (auto _ : p_state) {
		list.insert(extra);
		list.erase(extra);
		benchmark::DoNotOptimize(list.try_reclaim());
	}
	for (int i = 0; i < SAFE_LIST_BENCH_NODES; i++) {
		list.erase(&safe_list_bench_values[i]);
	}
	list.try_reclaim();
}
BENCHMARK(BM_SafeListInsertEraseReclaim);

void BM_MutexListInsertEraseReclaim(benchmark::State &p_state) {
	std::list<int *> list;
	std::mutex mutex;
	for (int i = 0; i < SAFE_LIST_BENCH_NODES; i++) {
		list.push_front(&safe_list_bench_values[i]);
	}
	int *extra = &safe_list_bench_values[SAFE_LIST_BENCH_NODES];
	for (auto _ : p_state) {
		std::lock_guard<std::mutex> guard(mutex);
		list.push_front(extra);
		list.erase(std::find(list.begin(), list.end(), extra));
	}
}
BENCHMARK(BM_MutexListInsertEraseReclaim);

} // namespace
