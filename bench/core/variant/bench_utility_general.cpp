#include "bench/core/variant/builtin_method_bench_setup.h"
#include "bench/core/string/string_name_bench_setup.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// print_verbose with verbose output off must cost no more than a call that does nothing: its
// arguments are never turned into text. var_to_bytes measures, then writes; bytes_to_var reads once.

namespace {

void ensure_utility_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_operators();
		ensure_utility_functions_for_bench();
		return true;
	}();
	(void)registered;
}

Array ten_thousand_element_array() {
	Array array;
	for (int64_t i = 0; i < 10000; i++) {
		array.push_back(i);
	}
	return array;
}

Dictionary ten_thousand_entry_dictionary() {
	Dictionary dictionary;
	for (int64_t i = 0; i < 10000; i++) {
		dictionary[i] = double(i) * 0.5;
	}
	return dictionary;
}

void call_by_name(const StringName &p_name, const Variant &p_argument, Variant &r_result) {
	const Variant *arguments[] = { &p_argument };
	Callable::CallError error;
	Variant::call_utility_function(p_name, &r_result, arguments, 1, error);
}

void BM_UtilityPrintVerboseOff(benchmark::State &p_state) {
	ensure_utility_registered();
	const StringName name = "print_verbose";
	const Variant argument = ten_thousand_element_array();
	Variant result;
	for (auto _ : p_state) {
		call_by_name(name, argument, result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_UtilityPrintVerboseOff);

// The peer: a general utility function that only returns, on the same argument.
void BM_UtilityEmptyCallPeer(benchmark::State &p_state) {
	ensure_utility_registered();
	const StringName name = "is_instance_valid";
	const Variant argument = ten_thousand_element_array();
	Variant result;
	for (auto _ : p_state) {
		call_by_name(name, argument, result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_UtilityEmptyCallPeer);

void BM_UtilityVarToBytesDictionary(benchmark::State &p_state) {
	ensure_utility_registered();
	const StringName name = "var_to_bytes";
	const Variant argument = ten_thousand_entry_dictionary();
	Variant result;
	for (auto _ : p_state) {
		call_by_name(name, argument, result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_UtilityVarToBytesDictionary);

void BM_UtilityBytesToVarDictionary(benchmark::State &p_state) {
	ensure_utility_registered();
	const StringName name = "bytes_to_var";
	Variant bytes;
	call_by_name("var_to_bytes", ten_thousand_entry_dictionary(), bytes);
	Variant result;
	for (auto _ : p_state) {
		call_by_name(name, bytes, result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_UtilityBytesToVarDictionary);

} // namespace
