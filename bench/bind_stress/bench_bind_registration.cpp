#include "core/object/object.h"
#include "core/string/string_name.h"

#include <benchmark/benchmark.h>

#include <chrono>

void register_bind_stress_classes();

// Classes register once per process, as at start-up, so this runs one timed iteration.
static void BM_BindStressRegistration(benchmark::State &p_state) {
	StringName::setup();
	Object::initialize_class();
	double seconds = 0.0;
	for (auto _ : p_state) {
		const auto start = std::chrono::steady_clock::now();
		register_bind_stress_classes();
		const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
		seconds = elapsed.count();
		p_state.SetIterationTime(seconds);
	}
	p_state.counters["binds"] = ORVEL_BIND_STRESS_BINDS;
	p_state.counters["us_per_1000_binds"] = seconds * 1e6 * 1000.0 / ORVEL_BIND_STRESS_BINDS;
}
BENCHMARK(BM_BindStressRegistration)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
