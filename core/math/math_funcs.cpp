#include "core/math/math_funcs.h"

#include "core/math/random_pcg.h"
#include "core/os/spin_lock.h"
#include "core/reporting/error_macros.h"

#include <iterator>

namespace {
// Constant-initialised, so it is ready before any static constructor can draw from it.
constinit RandomPCG default_generator(RandomPCG::DEFAULT_SEED, RandomPCG::DEFAULT_INC);
// Scripts draw from any thread: each operation on the shared generator holds this lock, so that
// concurrent draws never tear its state.
constinit SpinLock default_generator_lock;

class DefaultGeneratorGuard {
public:
	DefaultGeneratorGuard() { default_generator_lock.lock(); }
	~DefaultGeneratorGuard() { default_generator_lock.unlock(); }
	DefaultGeneratorGuard(const DefaultGeneratorGuard &) = delete;
	DefaultGeneratorGuard &operator=(const DefaultGeneratorGuard &) = delete;
};
} // namespace

namespace Math {

double ease(double p_x, double p_curve) {
	if (p_x < 0.0) {
		p_x = 0.0;
	} else if (p_x > 1.0) {
		p_x = 1.0;
	}
	if (p_curve > 0.0) {
		if (p_curve < 1.0) {
			return 1.0 - std::pow(1.0 - p_x, 1.0 / p_curve);
		}
		return std::pow(p_x, p_curve);
	}
	if (p_curve < 0.0) {
		if (p_x < 0.5) {
			return std::pow(p_x * 2.0, -p_curve) * 0.5;
		}
		return (1.0 - std::pow(1.0 - (p_x - 0.5) * 2.0, -p_curve)) * 0.5 + 0.5;
	}
	return 0.0;
}

int32_t step_decimals(double p_step) {
	static constexpr double thresholds[] = {
		0.9999,
		0.09999,
		0.009999,
		0.0009999,
		0.00009999,
		0.000009999,
		0.0000009999,
		0.00000009999,
		0.000000009999,
		0.0000000009999,
	};
	const double magnitude = std::fabs(p_step);
	// Steps beyond the 32-bit range, infinities and NaN leave no usable fraction and end up at 0.
	const double fraction = magnitude - float_to_int<int32_t>(magnitude);
	for (int32_t i = 0; i < int32_t(std::size(thresholds)); i++) {
		if (fraction >= thresholds[i]) {
			return i;
		}
	}
	return 0;
}

int32_t range_decimals(double p_step) {
	if (p_step < 1e-13) {
		return 16;
	}
	return step_decimals(p_step);
}

uint32_t larger_prime(uint32_t p_n) {
	static constexpr uint32_t primes[] = {
		5,
		13,
		23,
		47,
		97,
		193,
		389,
		769,
		1543,
		3079,
		6151,
		12289,
		24593,
		49157,
		98317,
		196613,
		393241,
		786433,
		1572869,
		3145739,
		6291469,
		12582917,
		25165843,
		50331653,
		100663319,
		201326611,
		402653189,
		805306457,
		1610612741,
		0,
	};
	int32_t idx = 0;
	while (true) {
		FAIL_COND_V(primes[idx] == 0, 0);
		if (primes[idx] > p_n) {
			return primes[idx];
		}
		idx++;
	}
}

int64_t posmod(int64_t p_x, int64_t p_y) {
	FAIL_COND_V_MSG(p_y == 0, 0, "Division by zero in posmod is undefined. Returning 0 as fallback.");
	// The plain remainder traps for the most negative value by -1; its remainder is 0.
	int64_t value = checked_mod(p_x, p_y);
	if ((value < 0 && p_y > 0) || (value > 0 && p_y < 0)) {
		value += p_y;
	}
	return value;
}

void seed(uint64_t p_seed) {
	const DefaultGeneratorGuard guard;
	default_generator.seed(p_seed);
}

void randomize() {
	const DefaultGeneratorGuard guard;
	default_generator.randomize();
}

uint32_t rand() {
	const DefaultGeneratorGuard guard;
	return default_generator.rand();
}

double random(double p_from, double p_to) {
	const DefaultGeneratorGuard guard;
	return default_generator.random(p_from, p_to);
}

float random(float p_from, float p_to) {
	const DefaultGeneratorGuard guard;
	return default_generator.random(p_from, p_to);
}

int32_t random(int32_t p_from, int32_t p_to) {
	const DefaultGeneratorGuard guard;
	return default_generator.random(p_from, p_to);
}

double randfn(double p_mean, double p_deviation) {
	const DefaultGeneratorGuard guard;
	double u1 = default_generator.randd();
	if (u1 < 0.00001) {
		u1 += 0.00001;
	}
	const double u2 = default_generator.randd() * TAU;
	return p_mean + p_deviation * (std::cos(u2) * std::sqrt(-2.0 * std::log(u1)));
}

uint32_t rand_from_seed(uint64_t *r_seed) {
	FAIL_NULL_V(r_seed, 0);
	RandomPCG generator(*r_seed, RandomPCG::DEFAULT_INC);
	const uint32_t value = generator.rand();
	*r_seed = generator.get_seed();
	return value;
}

} // namespace Math
