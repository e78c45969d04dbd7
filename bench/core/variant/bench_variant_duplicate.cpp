#include "core/templates/vector.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// Duplicating a packed array value gives it a record of its own but shares the elements until a
// write, so it should cost the same whatever the size, where the peer copies every float.

namespace {

constexpr int64_t ELEMENT_COUNT = 1'000'000;

void BM_VariantDuplicatePackedFloat32Array(benchmark::State &p_state) {
	// The copy goes through the packed array's own constructor.
	static const bool registered = [] {
		register_variant_constructors();
		return true;
	}();
	(void)registered;
	PackedFloat32Array values;
	values.resize(ELEMENT_COUNT);
	const Variant source = values;
	for (auto _ : p_state) {
		Variant copy = source.duplicate();
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(BM_VariantDuplicatePackedFloat32Array);

void BM_StdVectorFloatCopy(benchmark::State &p_state) {
	const std::vector<float> source(ELEMENT_COUNT, 0.0f);
	for (auto _ : p_state) {
		std::vector<float> copy = source;
		benchmark::DoNotOptimize(copy.data());
	}
}
BENCHMARK(BM_StdVectorFloatCopy);

} // namespace
