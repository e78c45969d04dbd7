#include "core/math/random_pcg.h"

#include "core/string/vformat.h"

#include "core/math/math_funcs.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/templates/vector.h"

#include <cinttypes>
#include <cstdio>

void RandomPCG::randomize() {
	// Without an OS layer (a tool or test that made none) the clock contributes nothing and the seed
	// follows from the state alone.
	const OS *os = OS::get_singleton();
	const uint64_t clock_seed =
			os != nullptr ? Math::float_to_int<uint64_t>(os->get_unix_time()) + os->get_ticks_usec() : 0;
	seed(clock_seed * state + DEFAULT_INC);
}

int64_t RandomPCG::rand_weighted(const Vector<float> &p_weights) {
	FAIL_COND_V_MSG(p_weights.is_empty(), -1, "Weights array is empty.");
	const float *weights = p_weights.ptr();
	const int64_t count = p_weights.size();
	float weights_sum = 0.0f;
	for (int64_t i = 0; i < count; i++) {
		FAIL_COND_V_MSG(weights[i] < 0.0, -1,
				vformat("Weight array contains the negative value %f at index %d.", weights[i], i));
		weights_sum += weights[i];
	}

	float remaining = weights_sum * randf();
	for (int64_t i = 0; i < count; i++) {
		remaining -= weights[i];
		if (remaining < 0.0f) {
			return i;
		}
	}
	// Rounding can leave a little over: fall back to the last index that could be drawn.
	for (int64_t i = count - 1; i >= 0; i--) {
		if (weights[i] > 0.0f) {
			return i;
		}
	}
	return -1;
}
