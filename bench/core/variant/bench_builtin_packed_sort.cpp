#include "bench/core/variant/builtin_method_bench_setup.h"
#include "bench/core/string/string_name_bench_setup.h"
#include "core/math/random_pcg.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The packed arrays' sort and bsearch called by name against the standard library on the same data,
// in one process: a million floats against std::sort over std::vector<float>, a hundred thousand
// strings against std::sort over std::vector<std::u32string>, and bsearch against std::lower_bound.

namespace {

constexpr int64_t FLOAT_COUNT = 1000000;
constexpr int64_t STRING_COUNT = 100000;
constexpr int64_t SEARCHES = 1024;

void ensure_registered() {
	static const bool registered = [] {
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

std::vector<float> random_floats() {
	std::vector<float> values(FLOAT_COUNT);
	RandomPCG random(2024);
	for (float &value : values) {
		value = float(random.randf() * 2000.0 - 1000.0);
	}
	return values;
}

// Eight to sixteen letters, so that comparisons usually decide in the first few code points but not
// always in the first.
std::vector<std::u32string> random_texts() {
	std::vector<std::u32string> texts(STRING_COUNT);
	RandomPCG random(77);
	for (std::u32string &text : texts) {
		const uint32_t length = 8 + random.rand() % 9;
		for (uint32_t i = 0; i < length; i++) {
			text.push_back(char32_t(U'a' + random.rand() % 4));
		}
	}
	return texts;
}

template <class T, class S>
Vector<T> packed_of(const std::vector<S> &p_values) {
	Vector<T> packed;
	packed.resize(int64_t(p_values.size()));
	T *elements = packed.ptrw();
	for (size_t i = 0; i < p_values.size(); i++) {
		elements[i] = T(p_values[i]);
	}
	return packed;
}

template <>
Vector<String> packed_of(const std::vector<std::u32string> &p_values) {
	Vector<String> packed;
	packed.resize(int64_t(p_values.size()));
	String *elements = packed.ptrw();
	for (size_t i = 0; i < p_values.size(); i++) {
		elements[i] = String(p_values[i].c_str());
	}
	return packed;
}

// Sorts a fresh copy of p_source per iteration through the general call; the copy is made outside
// the clock, and its buffer is its own, so the sort itself copies nothing.
template <class T>
void sort_by_name(benchmark::State &state, const Vector<T> &p_source) {
	const StringName sort_name("sort");
	for (auto _ : state) {
		state.PauseTiming();
		Vector<T> copy = p_source;
		copy.ptrw();
		Variant value = copy;
		copy = Vector<T>();
		Variant result;
		Callable::CallError error;
		state.ResumeTiming();
		value.callp(sort_name, nullptr, 0, result, error);
		benchmark::DoNotOptimize(value);
	}
}

} // namespace

static void BM_PackedFloat32SortByName(benchmark::State &state) {
	ensure_registered();
	sort_by_name(state, packed_of<float>(random_floats()));
}
BENCHMARK(BM_PackedFloat32SortByName)->Unit(benchmark::kMillisecond);

static void BM_StdSortFloats(benchmark::State &state) {
	const std::vector<float> source = random_floats();
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<float> values = source;
		state.ResumeTiming();
		std::sort(values.begin(), values.end());
		benchmark::DoNotOptimize(values.data());
	}
}
BENCHMARK(BM_StdSortFloats)->Unit(benchmark::kMillisecond);

static void BM_PackedStringSortByName(benchmark::State &state) {
	ensure_registered();
	sort_by_name(state, packed_of<String>(random_texts()));
}
BENCHMARK(BM_PackedStringSortByName)->Unit(benchmark::kMillisecond);

static void BM_StdSortU32Strings(benchmark::State &state) {
	const std::vector<std::u32string> source = random_texts();
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<std::u32string> texts = source;
		state.ResumeTiming();
		std::sort(texts.begin(), texts.end());
		benchmark::DoNotOptimize(texts.data());
	}
}
BENCHMARK(BM_StdSortU32Strings)->Unit(benchmark::kMillisecond);

// SEARCHES lookups per iteration in a sorted million floats, through the pointer entry (the form
// without boxing) and through the general call.
static void BM_PackedFloat32BsearchPointer(benchmark::State &state) {
	ensure_registered();
	std::vector<float> sorted = random_floats();
	std::sort(sorted.begin(), sorted.end());
	const PackedFloat32Array packed = packed_of<float>(sorted);
	const BuiltinMethodPtrCall bsearch = Variant::get_ptr_builtin_method(Variant::PACKED_FLOAT32_ARRAY, "bsearch");
	const uint8_t before = 1;
	for (auto _ : state) {
		int64_t sum = 0;
		for (int64_t i = 0; i < SEARCHES; i++) {
			const double value = double(sorted[size_t(i * 977)]);
			const void *args[] = { &value, &before };
			int64_t index = 0;
			bsearch(const_cast<PackedFloat32Array *>(&packed), args, &index, 2);
			sum += index;
		}
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(BM_PackedFloat32BsearchPointer);

static void BM_PackedFloat32BsearchByName(benchmark::State &state) {
	ensure_registered();
	std::vector<float> sorted = random_floats();
	std::sort(sorted.begin(), sorted.end());
	Variant packed = packed_of<float>(sorted);
	const StringName bsearch("bsearch");
	for (auto _ : state) {
		int64_t sum = 0;
		for (int64_t i = 0; i < SEARCHES; i++) {
			const Variant value = double(sorted[size_t(i * 977)]);
			const Variant *args[] = { &value };
			Variant index;
			Callable::CallError error;
			packed.callp(bsearch, args, 1, index, error);
			sum += int64_t(index);
		}
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(BM_PackedFloat32BsearchByName);

static void BM_StdLowerBoundFloats(benchmark::State &state) {
	std::vector<float> sorted = random_floats();
	std::sort(sorted.begin(), sorted.end());
	for (auto _ : state) {
		int64_t sum = 0;
		for (int64_t i = 0; i < SEARCHES; i++) {
			const float value = sorted[size_t(i * 977)];
			sum += int64_t(std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
		}
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(BM_StdLowerBoundFloats);
