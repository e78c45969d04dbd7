#include "core/string/grisu2.h"
#include "core/string/number_formatting.h"
#include "core/string/number_parsing.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// The engine's number text against the standard library's, in one process so that the ratios hold on
// a noisy machine: shortest round-trip writing against std::to_chars, decimal reading against strtod.

namespace {

// Values of every magnitude, as a serialiser meets them.
const std::vector<double> &sample_doubles() {
	static const std::vector<double> values = [] {
		std::vector<double> result;
		std::mt19937_64 random(42);
		std::uniform_real_distribution<double> mantissa(1.0, 10.0);
		std::uniform_int_distribution<int> exponent(-30, 30);
		for (int i = 0; i < 1024; i++) {
			result.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
		}
		return result;
	}();
	return values;
}

const std::vector<float> &sample_floats() {
	static const std::vector<float> values = [] {
		std::vector<float> result;
		for (const double value : sample_doubles()) {
			result.push_back(float(value));
		}
		return result;
	}();
	return values;
}

// The same values as text, half in plain and half in exponent notation, each zero-terminated.
const std::vector<std::string> &sample_texts() {
	static const std::vector<std::string> texts = [] {
		std::vector<std::string> result;
		char buffer[64];
		bool plain = true;
		for (const double value : sample_doubles()) {
			snprintf(buffer, sizeof(buffer), plain ? "%.6f" : "%.15g", value);
			result.emplace_back(buffer);
			plain = !plain;
		}
		return result;
	}();
	return texts;
}

} // namespace

static void BM_NumScientificDouble(benchmark::State &state) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH];
	for (auto _ : state) {
		for (const double value : sample_doubles()) {
			benchmark::DoNotOptimize(write_num_scientific(buffer, value));
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(sample_doubles().size()));
}
BENCHMARK(BM_NumScientificDouble);

static void BM_ToCharsShortestDouble(benchmark::State &state) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH + 8];
	for (auto _ : state) {
		for (const double value : sample_doubles()) {
			benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof(buffer), value).ptr);
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(sample_doubles().size()));
}
BENCHMARK(BM_ToCharsShortestDouble);

static void BM_NumScientificFloat(benchmark::State &state) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH];
	for (auto _ : state) {
		for (const float value : sample_floats()) {
			benchmark::DoNotOptimize(write_num_scientific(buffer, value));
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(sample_floats().size()));
}
BENCHMARK(BM_NumScientificFloat);

static void BM_ToCharsShortestFloat(benchmark::State &state) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH + 8];
	for (auto _ : state) {
		for (const float value : sample_floats()) {
			benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof(buffer), value).ptr);
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(sample_floats().size()));
}
BENCHMARK(BM_ToCharsShortestFloat);

static void BM_BuiltInStrtod(benchmark::State &state) {
	for (auto _ : state) {
		for (const std::string &text : sample_texts()) {
			benchmark::DoNotOptimize(built_in_strtod(text.c_str()));
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(sample_texts().size()));
}
BENCHMARK(BM_BuiltInStrtod);

static void BM_Strtod(benchmark::State &state) {
	for (auto _ : state) {
		for (const std::string &text : sample_texts()) {
			benchmark::DoNotOptimize(strtod(text.c_str(), nullptr));
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(sample_texts().size()));
}
BENCHMARK(BM_Strtod);
