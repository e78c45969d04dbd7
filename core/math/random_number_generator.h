#pragma once

#include "core/math/math_defs.h"
#include "core/math/random_pcg.h"
#include "core/object/ref_counted.h"

#include <cstdint>

template <class T>
class Vector;

// A script's own stream of pseudo-random numbers, independent of the global random functions. The
// seed and the 64-bit state can be read and set, so a stream can be reproduced, saved and resumed.
// Not cryptographic. No lock: callers that share one object between threads serialize their calls.
class RandomNumberGenerator : public RefCounted {
	OVCLASS(RandomNumberGenerator, RefCounted);

	RandomPCG randbase;

protected:
	static void _bind_methods();

public:
	// Reseeds with the current increment; the state changes accordingly.
	void set_seed(uint64_t p_seed) { randbase.seed(p_seed); }
	// The last seed given to set_seed, or the one randomize chose; drawing does not change it.
	uint64_t get_seed() const { return randbase.get_seed(); }
	// Overwrites the state only; the increment and the seed stay.
	void set_state(uint64_t p_state) { randbase.set_state(p_state); }
	uint64_t get_state() const { return randbase.get_state(); }

	// Reseeds from the clock.
	void randomize() { randbase.randomize(); }
	uint32_t randi() { return randbase.rand(); }
	// In [0, 1].
	real_t randf() { return randbase.randf(); }
	real_t randf_range(real_t p_from, real_t p_to) { return randbase.random(p_from, p_to); }
	// Normally distributed around the mean.
	real_t randfn(real_t p_mean = 0.0f, real_t p_deviation = 1.0f);
	// Both bounds included, in either order.
	int32_t randi_range(int32_t p_from, int32_t p_to) { return randbase.random(p_from, p_to); }
	// An index drawn with probability proportional to its weight.
	int64_t rand_weighted(const Vector<float> &p_weights);

	// Time-seeded, so objects created at different times give different streams.
	RandomNumberGenerator();
};
