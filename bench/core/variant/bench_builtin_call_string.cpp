#include "bench/core/variant/builtin_method_bench_setup.h"
#include "bench/core/string/string_name_bench_setup.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// String methods called by name as scripts call them, against the standard library doing the same
// work on plain text, in one process so that the ratios hold. Digits need not agree: the engine's
// shortest digits are Grisu2's and its decimal reader is not correctly rounded.

namespace {

void ensure_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

constexpr int FIELD_COUNT = 1024;

std::string comma_separated_fields() {
	std::string text;
	for (int i = 0; i < FIELD_COUNT; i++) {
		text += (i == 0 ? "" : ",") + std::to_string(i * 7919);
	}
	return text;
}

const double NUMBERS[] = { 0.1, 123456.789, 1.0 / 3.0, 6.02214076e23, -2.5e-7, 42.0, 3.14159265358979 };
constexpr size_t NUMBER_COUNT = std::size(NUMBERS);

void BM_SplitMethod(benchmark::State &p_state) {
	ensure_registered();
	const Variant base = String(comma_separated_fields().c_str());
	const Variant delimiter = String(",");
	const Variant *args[] = { &delimiter };
	Variant result;
	Callable::CallError error;
	for (auto _ : p_state) {
		Variant(base).callp("split", args, 1, result, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_SplitMethod);

void BM_SplitStringView(benchmark::State &p_state) {
	const std::string text = comma_separated_fields();
	for (auto _ : p_state) {
		std::vector<std::string_view> pieces;
		std::string_view rest = text;
		for (size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
			pieces.push_back(rest.substr(0, comma));
			rest.remove_prefix(comma + 1);
		}
		pieces.push_back(rest);
		benchmark::DoNotOptimize(pieces.data());
	}
}
BENCHMARK(BM_SplitStringView);

void BM_NumScientificMethod(benchmark::State &p_state) {
	ensure_registered();
	const BuiltinMethodValidatedCall call = Variant::get_validated_builtin_method(Variant::STRING, "num_scientific");
	Variant value = 0.0;
	const Variant *args[] = { &value };
	Variant result = String();
	size_t index = 0;
	for (auto _ : p_state) {
		value = NUMBERS[index];
		call(nullptr, args, 1, &result);
		benchmark::DoNotOptimize(result);
		index = index + 1 == NUMBER_COUNT ? 0 : index + 1;
	}
}
BENCHMARK(BM_NumScientificMethod);

void BM_NumScientificToChars(benchmark::State &p_state) {
	char buffer[64];
	size_t index = 0;
	for (auto _ : p_state) {
		const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), NUMBERS[index]);
		benchmark::DoNotOptimize(written.ptr);
		index = index + 1 == NUMBER_COUNT ? 0 : index + 1;
	}
}
BENCHMARK(BM_NumScientificToChars);

void BM_NumMethod(benchmark::State &p_state) {
	ensure_registered();
	const BuiltinMethodValidatedCall call = Variant::get_validated_builtin_method(Variant::STRING, "num");
	Variant value = 0.0;
	const Variant decimals = -1;
	const Variant *args[] = { &value, &decimals };
	Variant result = String();
	size_t index = 0;
	for (auto _ : p_state) {
		value = NUMBERS[index];
		call(nullptr, args, 2, &result);
		benchmark::DoNotOptimize(result);
		index = index + 1 == NUMBER_COUNT ? 0 : index + 1;
	}
}
BENCHMARK(BM_NumMethod);

void BM_NumSnprintf(benchmark::State &p_state) {
	char buffer[400];
	size_t index = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(snprintf(buffer, sizeof(buffer), "%.14f", NUMBERS[index]));
		index = index + 1 == NUMBER_COUNT ? 0 : index + 1;
	}
}
BENCHMARK(BM_NumSnprintf);

void BM_ToFloatMethod(benchmark::State &p_state) {
	ensure_registered();
	const BuiltinMethodValidatedCall call = Variant::get_validated_builtin_method(Variant::STRING, "to_float");
	Variant base = String("6.02214076e23");
	Variant result = 0.0;
	for (auto _ : p_state) {
		call(&base, nullptr, 0, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ToFloatMethod);

void BM_ToFloatStrtod(benchmark::State &p_state) {
	const char *text = "6.02214076e23";
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(strtod(text, nullptr));
	}
}
BENCHMARK(BM_ToFloatStrtod);

} // namespace
