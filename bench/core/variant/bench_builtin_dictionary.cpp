#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/vector3.h"
#include "core/string/string_name.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// The Dictionary methods by name against the operations themselves: validated calls of get, set and
// has against Dictionary::get, set and has; and a call of a value-bound Callable through the built-in
// method "call" against Callable::callp, all in one process so that the ratios hold.

namespace {

constexpr int64_t ENTRIES = 256;

void ensure_registered() {
	static const bool registered = [] {
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

Dictionary filled() {
	Dictionary dictionary;
	for (int64_t i = 0; i < ENTRIES; i++) {
		dictionary[i] = i * 2;
	}
	return dictionary;
}

void BM_DictionaryGet_Validated(benchmark::State &state) {
	ensure_registered();
	Variant base = filled();
	const BuiltinMethodValidatedCall get = Variant::get_validated_builtin_method(Variant::DICTIONARY, "get");
	Variant key = int64_t(0);
	const Variant fallback;
	const Variant *args[] = { &key, &fallback };
	Variant result;
	int64_t i = 0;
	for (auto _ : state) {
		key = i++ % ENTRIES;
		get(&base, args, 2, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_DictionaryGet_Validated);

void BM_DictionaryGet_Direct(benchmark::State &state) {
	ensure_registered();
	const Dictionary dictionary = filled();
	Variant key = int64_t(0);
	const Variant fallback;
	int64_t i = 0;
	for (auto _ : state) {
		key = i++ % ENTRIES;
		Variant result = dictionary.get(key, fallback);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_DictionaryGet_Direct);

void BM_DictionarySet_Validated(benchmark::State &state) {
	ensure_registered();
	Variant base = filled();
	const BuiltinMethodValidatedCall set = Variant::get_validated_builtin_method(Variant::DICTIONARY, "set");
	Variant key = int64_t(0);
	Variant value = int64_t(0);
	const Variant *args[] = { &key, &value };
	Variant result = false;
	int64_t i = 0;
	for (auto _ : state) {
		key = i % ENTRIES;
		value = i++;
		set(&base, args, 2, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_DictionarySet_Validated);

void BM_DictionarySet_Direct(benchmark::State &state) {
	ensure_registered();
	Dictionary dictionary = filled();
	Variant key = int64_t(0);
	Variant value = int64_t(0);
	int64_t i = 0;
	for (auto _ : state) {
		key = i % ENTRIES;
		value = i++;
		benchmark::DoNotOptimize(dictionary.set(key, value));
	}
}
BENCHMARK(BM_DictionarySet_Direct);

void BM_DictionaryHas_Validated(benchmark::State &state) {
	ensure_registered();
	Variant base = filled();
	const BuiltinMethodValidatedCall has = Variant::get_validated_builtin_method(Variant::DICTIONARY, "has");
	Variant key = int64_t(0);
	const Variant *args[] = { &key };
	Variant result = false;
	int64_t i = 0;
	for (auto _ : state) {
		key = i++ % (ENTRIES * 2);
		has(&base, args, 1, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_DictionaryHas_Validated);

void BM_DictionaryHas_Direct(benchmark::State &state) {
	ensure_registered();
	const Dictionary dictionary = filled();
	Variant key = int64_t(0);
	int64_t i = 0;
	for (auto _ : state) {
		key = i++ % (ENTRIES * 2);
		benchmark::DoNotOptimize(dictionary.has(key));
	}
}
BENCHMARK(BM_DictionaryHas_Direct);

Callable bound_length() {
	return Callable::create(Variant(Vector3(1, 2, 3)), StringName("length"));
}

void BM_CallableCall_ByName(benchmark::State &state) {
	ensure_registered();
	Variant base = bound_length();
	const StringName call("call");
	Variant result;
	Callable::CallError error;
	for (auto _ : state) {
		base.callp(call, nullptr, 0, result, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_CallableCall_ByName);

void BM_CallableCall_Direct(benchmark::State &state) {
	ensure_registered();
	const Callable callable = bound_length();
	Variant result;
	Callable::CallError error;
	for (auto _ : state) {
		callable.callp(nullptr, 0, result, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_CallableCall_Direct);

} // namespace
