// Utility functions: pseudo-random numbers from the process's shared generator, and a stateless draw
// from a caller-held seed.

#include "core/math/math_funcs.h"
#include "core/variant/variant_utility_entries.h"

#include <cstdint>

namespace {

void randomize() { Math::randomize(); }

int64_t randi() { return int64_t(Math::rand()); }

// In single precision, as scripts have always had it: the top outputs round to 2^32, so 1.0 is
// reachable.
double randf() { return double(float(Math::rand()) * (1.0f / 4294967296.0f)); }

// Both bounds cut to their low 32 bits.
int64_t randi_range(int64_t p_from, int64_t p_to) { return Math::random(int32_t(p_from), int32_t(p_to)); }

double randf_range(double p_from, double p_to) { return Math::random(p_from, p_to); }

double randfn(double p_mean, double p_deviation) { return Math::randfn(p_mean, p_deviation); }

void seed(int64_t p_base) { Math::seed(uint64_t(p_base)); }

// The draw, and the seed it came from.
PackedInt64Array rand_from_seed(int64_t p_seed) {
	uint64_t seed = uint64_t(p_seed);
	const uint32_t value = Math::rand_from_seed(&seed);
	PackedInt64Array result;
	result.resize(2);
	result.set(0, int64_t(value));
	result.set(1, int64_t(seed));
	return result;
}

template <auto F, class... N>
void random_typed(const char *p_name, N... p_argnames) {
	register_typed_utility<F>(UTILITY_CATEGORY_RANDOM, p_name, p_argnames...);
}

void random_register_all() {
	random_typed<randomize>("randomize");
	random_typed<randi>("randi");
	random_typed<randf>("randf");
	random_typed<randi_range>("randi_range", "from", "to");
	random_typed<randf_range>("randf_range", "from", "to");
	random_typed<randfn>("randfn", "mean", "deviation");
	random_typed<seed>("seed", "base");
	random_typed<rand_from_seed>("rand_from_seed", "seed");
}

} // namespace

void register_utility_random_functions() {
	random_register_all();
}
