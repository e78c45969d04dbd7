#include "core/string/string_builder.h"

#include <benchmark/benchmark.h>

#include <string>

// A shader source assembled from fixed byte-string fragments and generated String pieces, joined
// once, against std::string appends of the same pieces.

namespace {

constexpr int PIECES = 2000;

const char *const FRAGMENT = "\tvec4 value = texture(sampler, uv) * weight;\n";

void BM_StringBuilderJoin(benchmark::State &state) {
	const String generated = "uniform float weight_generated;\n";
	for (auto _ : state) {
		StringBuilder builder;
		for (int i = 0; i < PIECES; i++) {
			builder.append(FRAGMENT);
			builder.append(generated);
		}
		benchmark::DoNotOptimize(builder.as_string());
	}
}
BENCHMARK(BM_StringBuilderJoin);

void BM_StdStringAppend(benchmark::State &state) {
	const std::string generated = "uniform float weight_generated;\n";
	for (auto _ : state) {
		std::string text;
		for (int i = 0; i < PIECES; i++) {
			text += FRAGMENT;
			text += generated;
		}
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(BM_StdStringAppend);

} // namespace
