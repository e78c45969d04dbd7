#include "core/debugger/engine_debugger.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// The poll the script runtime makes for every executed line, with the console debugger active,
// against a plain counter loop doing the same test and increment, in the same process. The ratio is
// the cost of reaching the debugger instance and its counter.

namespace {

void BM_LinePollActiveConsoleDebugger(benchmark::State &state) {
	ensure_string_names_for_bench();
	EngineDebugger::initialize("local://", false, false, Vector<String>(), nullptr);
	for (auto _ : state) {
		EngineDebugger::get_singleton()->line_poll();
	}
	EngineDebugger::deinitialize();
}
BENCHMARK(BM_LinePollActiveConsoleDebugger);

void BM_LinePollPeerPlainCounter(benchmark::State &state) {
	uint32_t counter = 0;
	uint64_t polls = 0;
	for (auto _ : state) {
		if ((counter & 2047u) == 0) {
			polls++;
			benchmark::ClobberMemory();
		}
		counter++;
		benchmark::DoNotOptimize(counter);
	}
	benchmark::DoNotOptimize(polls);
}
BENCHMARK(BM_LinePollPeerPlainCounter);

} // namespace
