#include "platform/windows/os_windows.h"

#include <benchmark/benchmark.h>

#include <ctime>

// The tick clock is read many times per frame: one performance-counter read and the split
// arithmetic against the system call it stands on, in the same process.

static void BM_OSWindowsGetTicksUsec(benchmark::State &state) {
	OS_Windows os(nullptr);
	os.initialize();
	for (auto _ : state) {
		benchmark::DoNotOptimize(os.get_ticks_usec());
	}
	os.finalize();
	os.finalize_core();
}
BENCHMARK(BM_OSWindowsGetTicksUsec);

static void BM_ClockGettimeMonotonicUsec(benchmark::State &state) {
	for (auto _ : state) {
		struct timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		benchmark::DoNotOptimize(uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000);
	}
}
BENCHMARK(BM_ClockGettimeMonotonicUsec);
