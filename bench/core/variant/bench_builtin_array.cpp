#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/random_pcg.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_op.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Array's methods by name against the operations themselves, in one process so that the ratios hold:
// validated calls of push_back, get and size against Array::push_back, get and size; and sort of
// 100,000 ints through the method against std::sort of a std::vector<Variant> with the same less-than.

namespace {

constexpr int64_t ELEMENTS = 256;
constexpr int64_t SORTED = 100000;

void ensure_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_operators();
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

Array filled(int64_t p_count) {
	Array array;
	for (int64_t i = 0; i < p_count; i++) {
		array.push_back(i);
	}
	return array;
}

std::vector<Variant> shuffled_ints() {
	std::vector<Variant> values(SORTED);
	RandomPCG random(4242);
	for (Variant &value : values) {
		value = int64_t(random.rand());
	}
	return values;
}

bool operator_less(const Variant &p_a, const Variant &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
	return valid && result.booleanize();
}

void BM_ArrayPushBack_Validated(benchmark::State &state) {
	ensure_registered();
	const BuiltinMethodValidatedCall push_back = Variant::get_validated_builtin_method(Variant::ARRAY, "push_back");
	const BuiltinMethodValidatedCall clear = Variant::get_validated_builtin_method(Variant::ARRAY, "clear");
	Variant base = Array();
	const Variant value = int64_t(7);
	const Variant *args[] = { &value };
	Variant result;
	int64_t i = 0;
	for (auto _ : state) {
		if (++i % ELEMENTS == 0) {
			clear(&base, nullptr, 0, &result);
		}
		push_back(&base, args, 1, &result);
	}
}
BENCHMARK(BM_ArrayPushBack_Validated);

void BM_ArrayPushBack_Direct(benchmark::State &state) {
	ensure_registered();
	Array array;
	const Variant value = int64_t(7);
	int64_t i = 0;
	for (auto _ : state) {
		if (++i % ELEMENTS == 0) {
			array.clear();
		}
		array.push_back(value);
	}
}
BENCHMARK(BM_ArrayPushBack_Direct);

void BM_ArrayGet_Validated(benchmark::State &state) {
	ensure_registered();
	const BuiltinMethodValidatedCall get = Variant::get_validated_builtin_method(Variant::ARRAY, "get");
	Variant base = filled(ELEMENTS);
	Variant index = int64_t(0);
	const Variant *args[] = { &index };
	Variant result;
	int64_t i = 0;
	for (auto _ : state) {
		index = i++ % ELEMENTS;
		get(&base, args, 1, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ArrayGet_Validated);

void BM_ArrayGet_Direct(benchmark::State &state) {
	ensure_registered();
	const Array array = filled(ELEMENTS);
	Variant result;
	int64_t i = 0;
	for (auto _ : state) {
		result = array.get(int(i++ % ELEMENTS));
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ArrayGet_Direct);

void BM_ArraySize_Validated(benchmark::State &state) {
	ensure_registered();
	const BuiltinMethodValidatedCall size = Variant::get_validated_builtin_method(Variant::ARRAY, "size");
	Variant base = filled(ELEMENTS);
	Variant result = int64_t(0);
	for (auto _ : state) {
		size(&base, nullptr, 0, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ArraySize_Validated);

void BM_ArraySize_Direct(benchmark::State &state) {
	ensure_registered();
	const Array array = filled(ELEMENTS);
	int64_t result = 0;
	for (auto _ : state) {
		result = array.size();
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ArraySize_Direct);

void BM_ArraySort_Method(benchmark::State &state) {
	ensure_registered();
	const std::vector<Variant> values = shuffled_ints();
	const BuiltinMethodValidatedCall sort = Variant::get_validated_builtin_method(Variant::ARRAY, "sort");
	Variant result;
	for (auto _ : state) {
		state.PauseTiming();
		Array array;
		array.resize(int(values.size()));
		for (size_t i = 0; i < values.size(); i++) {
			array.set(int(i), values[i]);
		}
		Variant base = array;
		state.ResumeTiming();
		sort(&base, nullptr, 0, &result);
		benchmark::DoNotOptimize(base);
	}
}
BENCHMARK(BM_ArraySort_Method)->Unit(benchmark::kMillisecond);

void BM_ArraySort_StdSortOfVariants(benchmark::State &state) {
	ensure_registered();
	const std::vector<Variant> values = shuffled_ints();
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<Variant> copy = values;
		state.ResumeTiming();
		std::sort(copy.begin(), copy.end(), operator_less);
		benchmark::DoNotOptimize(copy.data());
	}
}
BENCHMARK(BM_ArraySort_StdSortOfVariants)->Unit(benchmark::kMillisecond);

} // namespace
