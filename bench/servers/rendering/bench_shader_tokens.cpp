// The shading language's tokenizer over a generated shader of up to about 1 MB: look-ahead re-scans the
// text and keywords are found by a linear scan, so this is where a slow tokenizer shows. No peer
// library tokenizes this language, so the figure is the time and the bytes per second.
#include "servers/rendering/shader_language.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

namespace {

String shader_tokens_bench_source(int64_t p_bytes) {
	const char *piece = "uniform vec4 tint : source_color = vec4(1.0, 0.5, 0.25, 1.0);\n"
						"varying highp vec3 world_normal;\n"
						"// A comment that the tokenizer skips.\n"
						"float shade(in vec3 n, in vec3 l) {\n"
						"\tfloat d = max(dot(normalize(n), normalize(l)), 0.0);\n"
						"\tif (d > 0.5 && d <= 1.0) { d = d * 2.0 - 1.0e-3; } else { d += 0.125f; }\n"
						"\tfor (int i = 0; i < 4; i++) { d = mix(d, float(i) / 3.0, 0.25); }\n"
						"\treturn clamp(d, 0.0, 1.0);\n"
						"}\n";
	String one;
	one.append_utf8(piece);
	String code;
	while (code.length() < p_bytes) {
		code += one;
	}
	return code;
}

void BM_ShaderDumpTokens(benchmark::State &p_state) {
	ensure_string_names_for_bench();
	const String code = shader_tokens_bench_source(p_state.range(0));
	ShaderLanguage language;
	for (auto _ : p_state) {
		String dump = language.dump_tokens(code);
		benchmark::DoNotOptimize(dump);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * code.length());
}

} // namespace

// 1 MB is the case asked for; the two smaller sizes show how the time grows with the text.
BENCHMARK(BM_ShaderDumpTokens)->Arg(64 * 1024)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);
