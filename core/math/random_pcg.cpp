#include "core/math/random_pcg.h"

#include "core/string/vformat.h"

#include "core/math/math_funcs.h"
#include "core/reporting/error_macros.h"
#include "core/templates/vector.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

namespace {

// STAND-IN until the OS layer exists: the Unix time in seconds and the microseconds since start-up,
// which randomize() is to take from OS::get_unix_time and OS::get_ticks_usec.
double stand_in_unix_time() {
	const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
	return std::chrono::duration<double>(since_epoch).count();
}

uint64_t stand_in_ticks_usec() {
	static const auto start = std::chrono::steady_clock::now();
	const auto elapsed = std::chrono::steady_clock::now() - start;
	return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

} // namespace

void RandomPCG::randomize() {
	const uint64_t clock_seed = Math::float_to_int<uint64_t>(stand_in_unix_time()) + stand_in_ticks_usec();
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
