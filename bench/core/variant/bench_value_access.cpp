#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/vector3.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"
#include "core/variant/variant_setget.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// Member and element access on values, in one process so that the ratios hold:
// - get_named(Vector3, "y") (a name scan and a type test) against its bound validated getter and a
//   plain field read;
// - set_indexed on a PackedFloat32Array (dispatch, type and bounds tests, copy-on-write check)
//   against a store into a std::vector<float>;
// - a value loop over a PackedInt32Array against a plain indexed loop.

namespace {

constexpr int64_t ELEMENTS = 1024;

void ensure_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_setters_getters();
		return true;
	}();
	(void)registered;
}

} // namespace

static void BM_GetNamedVector3Y(benchmark::State &state) {
	ensure_registered();
	const Variant base = Vector3(1, 2, 3);
	const StringName y("y");
	for (auto _ : state) {
		bool valid = false;
		Variant value = base.get_named(y, valid);
		benchmark::DoNotOptimize(value);
		benchmark::DoNotOptimize(valid);
	}
}
BENCHMARK(BM_GetNamedVector3Y);

static void BM_ValidatedGetterVector3Y(benchmark::State &state) {
	ensure_registered();
	const Variant base = Vector3(1, 2, 3);
	const Variant::ValidatedGetter getter = Variant::get_member_validated_getter(Variant::VECTOR3, StringName("y"));
	Variant value = 0.0;
	for (auto _ : state) {
		getter(&base, &value);
		benchmark::DoNotOptimize(value);
	}
}
BENCHMARK(BM_ValidatedGetterVector3Y);

// Peer: the field read a compiler would emit with the type known.
static void BM_PlainFieldReadVector3Y(benchmark::State &state) {
	Vector3 base(1, 2, 3);
	for (auto _ : state) {
		benchmark::DoNotOptimize(base);
		double value = base.y;
		benchmark::DoNotOptimize(value);
	}
}
BENCHMARK(BM_PlainFieldReadVector3Y);

static void BM_SetIndexedPackedFloat32(benchmark::State &state) {
	ensure_registered();
	PackedFloat32Array elements;
	elements.resize(ELEMENTS);
	Variant array = elements;
	elements = PackedFloat32Array(); // The value holds the only reference, as a script's local would.
	const Variant value = 0.5;
	int64_t index = 0;
	for (auto _ : state) {
		bool valid = false;
		bool oob = false;
		array.set_indexed(index, value, valid, oob);
		benchmark::DoNotOptimize(valid);
		index = (index + 1) & (ELEMENTS - 1);
	}
	benchmark::DoNotOptimize(array);
}
BENCHMARK(BM_SetIndexedPackedFloat32);

// Peer: the store into a standard vector.
static void BM_StoreStdVectorFloat(benchmark::State &state) {
	std::vector<float> elements(ELEMENTS);
	const double value = 0.5;
	int64_t index = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(elements.data());
		elements[size_t(index)] = float(value);
		benchmark::ClobberMemory();
		index = (index + 1) & (ELEMENTS - 1);
	}
}
BENCHMARK(BM_StoreStdVectorFloat);

// A loop over a PackedInt32Array through iter_init/iter_next/iter_get, as a script's for-loop runs,
// against a plain indexed loop over the same elements.
static void BM_IterateValuePackedInt32(benchmark::State &state) {
	PackedInt32Array elements;
	elements.resize(ELEMENTS);
	const Variant array = elements;
	for (auto _ : state) {
		int64_t sum = 0;
		Variant iter;
		bool valid = false;
		for (bool more = array.iter_init(iter, valid); more; more = array.iter_next(iter, valid)) {
			sum += array.iter_get(iter, valid).operator int64_t();
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_IterateValuePackedInt32);

// Peer: the indexed loop over the bare elements.
static void BM_IndexedLoopPackedInt32(benchmark::State &state) {
	PackedInt32Array elements;
	elements.resize(ELEMENTS);
	for (auto _ : state) {
		int64_t sum = 0;
		const int32_t *data = elements.ptr();
		for (int64_t i = 0; i < elements.size(); i++) {
			sum += data[i];
			benchmark::DoNotOptimize(sum);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_IndexedLoopPackedInt32);
