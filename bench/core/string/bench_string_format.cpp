#include "core/string/ustring.h"
#include "core/string/vformat.h"

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>

// vformat against snprintf, in one process so that the ratio holds on a noisy machine. vformat
// builds a String of code points and wraps each argument in a view; snprintf writes bytes into a
// buffer the caller provides. The "+ String" peer adds the String that an engine message needs.

namespace {

const char *const MESSAGE_FORMAT = "Index p_index = %d is out of bounds (%s = %d).";
const char *const REAL_FORMAT = "Position (%.3f, %.3f) at %5.1f%% of %s";

} // namespace

static void BM_VformatMessage(benchmark::State &state) {
	const String name = "size";
	int64_t index = 0;
	for (auto _ : state) {
		String text = vformat(MESSAGE_FORMAT, index++, name, int64_t(16));
		benchmark::DoNotOptimize(text.ptr());
	}
}
BENCHMARK(BM_VformatMessage);

static void BM_SnprintfMessage(benchmark::State &state) {
	const char *name = "size";
	int64_t index = 0;
	char buffer[256];
	for (auto _ : state) {
		snprintf(buffer, sizeof(buffer), "Index p_index = %" PRId64 " is out of bounds (%s = %d).", index++, name, 16);
		benchmark::DoNotOptimize(buffer);
	}
}
BENCHMARK(BM_SnprintfMessage);

static void BM_SnprintfMessageToString(benchmark::State &state) {
	const char *name = "size";
	int64_t index = 0;
	char buffer[256];
	for (auto _ : state) {
		snprintf(buffer, sizeof(buffer), "Index p_index = %" PRId64 " is out of bounds (%s = %d).", index++, name, 16);
		String text(buffer);
		benchmark::DoNotOptimize(text.ptr());
	}
}
BENCHMARK(BM_SnprintfMessageToString);

static void BM_VformatReals(benchmark::State &state) {
	const String unit = "the path";
	double x = 0.125;
	for (auto _ : state) {
		String text = vformat(REAL_FORMAT, x, -x * 3, 42.5, unit);
		x += 0.001;
		benchmark::DoNotOptimize(text.ptr());
	}
}
BENCHMARK(BM_VformatReals);

static void BM_SnprintfReals(benchmark::State &state) {
	const char *unit = "the path";
	double x = 0.125;
	char buffer[256];
	for (auto _ : state) {
		snprintf(buffer, sizeof(buffer), REAL_FORMAT, x, -x * 3, 42.5, unit);
		x += 0.001;
		benchmark::DoNotOptimize(buffer);
	}
}
BENCHMARK(BM_SnprintfReals);
