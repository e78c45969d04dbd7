#include "core/debugger/breakpoint_state.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The breakpoint test the script runtime makes before every line, against a standard map of sets
// holding the same breakpoints, in the same process. Lines are probed in a cycle of 4096, most of
// them without a breakpoint, as a running script meets them.

namespace {

constexpr int32_t PROBED_LINES = 4096;

void fill_breakpoints(int32_t p_count, ScriptDebugger &r_debugger,
		std::unordered_map<int32_t, std::unordered_set<std::string>> &r_peer) {
	for (int32_t i = 0; i < p_count; i++) {
		const int32_t line = (i * 7) % PROBED_LINES;
		const std::string source = "res://scripts/file_" + std::to_string(i % 13) + ".l";
		r_debugger.insert_breakpoint(line, StringName(source.c_str()));
		r_peer[line].insert(source);
	}
}

void BM_BreakpointStateIsBreakpoint(benchmark::State &state) {
	ensure_string_names_for_bench();
	ScriptDebugger debugger;
	std::unordered_map<int32_t, std::unordered_set<std::string>> unused;
	fill_breakpoints(int32_t(state.range(0)), debugger, unused);
	const StringName source("res://scripts/file_3.l");
	int32_t line = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(debugger.is_breakpoint(line, source));
		line = (line + 1) % PROBED_LINES;
	}
}
BENCHMARK(BM_BreakpointStateIsBreakpoint)->Arg(0)->Arg(1000);

void BM_BreakpointStatePeerUnorderedMap(benchmark::State &state) {
	ensure_string_names_for_bench();
	ScriptDebugger unused;
	std::unordered_map<int32_t, std::unordered_set<std::string>> peer;
	fill_breakpoints(int32_t(state.range(0)), unused, peer);
	const std::string source = "res://scripts/file_3.l";
	int32_t line = 0;
	for (auto _ : state) {
		bool found = false;
		if (!peer.empty()) {
			const auto entry = peer.find(line);
			found = entry != peer.end() && entry->second.count(source) != 0;
		}
		benchmark::DoNotOptimize(found);
		line = (line + 1) % PROBED_LINES;
	}
}
BENCHMARK(BM_BreakpointStatePeerUnorderedMap)->Arg(0)->Arg(1000);

} // namespace
