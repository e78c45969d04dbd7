#pragma once

#include "core/math/math_defs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// Scalar helpers shared by every math type, and the process-wide default random generator.
namespace Math {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 6.283185307179586;

// The one float-to-integer conversion of the engine: truncates toward zero. NaN and values outside
// the target's range give the target's most negative value (0 for unsigned targets), as the x86
// conversion instructions do, but without the undefined behaviour of a plain cast.
template <typename I, typename F>
constexpr I float_to_int(F p_value) {
	static_assert(std::is_integral_v<I> && std::is_floating_point_v<F>);
	constexpr int value_bits = std::numeric_limits<I>::digits; // Without the sign bit.
	// 2^value_bits, exactly representable in any floating-point type.
	constexpr F upper = F(uint64_t(1) << (value_bits - 1)) * F(2);
	if constexpr (std::is_signed_v<I>) {
		if (!(p_value >= -upper && p_value < upper)) {
			return std::numeric_limits<I>::min();
		}
	} else {
		if (!(p_value > F(-1) && p_value < upper)) {
			return 0;
		}
	}
	return static_cast<I>(p_value);
}

// Integer arithmetic that may overflow wraps through the unsigned type of the same width.
template <typename I>
constexpr I wrapping_add(I p_a, I p_b) {
	using U = std::make_unsigned_t<I>;
	return static_cast<I>(static_cast<U>(p_a) + static_cast<U>(p_b));
}
template <typename I>
constexpr I wrapping_sub(I p_a, I p_b) {
	using U = std::make_unsigned_t<I>;
	return static_cast<I>(static_cast<U>(p_a) - static_cast<U>(p_b));
}
template <typename I>
constexpr I wrapping_mul(I p_a, I p_b) {
	using U = std::make_unsigned_t<I>;
	return static_cast<I>(static_cast<U>(p_a) * static_cast<U>(p_b));
}
template <typename I>
constexpr I wrapping_neg(I p_a) {
	using U = std::make_unsigned_t<I>;
	return static_cast<I>(U(0) - static_cast<U>(p_a));
}
// Truncating division that cannot trap: a zero divisor gives 0 and MIN / -1 wraps to MIN. Callers
// that must tell the user about a zero divisor test it before dividing.
template <typename I>
constexpr I checked_div(I p_a, I p_b) {
	if (p_b == 0) {
		return 0;
	}
	if constexpr (std::is_signed_v<I>) {
		if (p_b == -1) {
			return wrapping_neg(p_a);
		}
	}
	return p_a / p_b;
}
// Remainder of the truncating division (sign of the dividend) that cannot trap: a zero divisor
// gives 0, and so does any divisor of -1.
template <typename I>
constexpr I checked_mod(I p_a, I p_b) {
	if constexpr (std::is_signed_v<I>) {
		if (p_b == 0 || p_b == -1) {
			return 0;
		}
	} else {
		if (p_b == 0) {
			return 0;
		}
	}
	return p_a % p_b;
}

// Integer squares summed without overflow, for the lengths of integer vectors: exact for any sum
// of four squares of 33-bit differences.
typedef unsigned __int128 SquareSum;
constexpr SquareSum square_of(int64_t p_value) {
	const SquareSum magnitude = p_value < 0 ? SquareSum(0) - SquareSum(p_value) : SquareSum(p_value);
	return magnitude * magnitude;
}
// The 64-bit form of a sum of squares: exact while it fits, wrapped beyond.
constexpr int64_t wrap_to_int64(SquareSum p_sum) {
	return int64_t(uint64_t(p_sum));
}

// Classification.
inline bool is_nan(float p_x) { return std::isnan(p_x); }
inline bool is_nan(double p_x) { return std::isnan(p_x); }
inline bool is_inf(float p_x) { return std::isinf(p_x); }
inline bool is_inf(double p_x) { return std::isinf(p_x); }
inline bool is_finite(float p_x) { return std::isfinite(p_x); }
inline bool is_finite(double p_x) { return std::isfinite(p_x); }

// Plain wrappers over the C library, so that float arguments stay in single precision.
inline float abs(float p_x) { return std::fabs(p_x); }
inline double abs(double p_x) { return std::fabs(p_x); }
inline int32_t abs(int32_t p_x) { return p_x < 0 ? wrapping_neg(p_x) : p_x; }
inline int64_t abs(int64_t p_x) { return p_x < 0 ? wrapping_neg(p_x) : p_x; }
inline float sqrt(float p_x) { return std::sqrt(p_x); }
inline double sqrt(double p_x) { return std::sqrt(p_x); }
inline float sin(float p_x) { return std::sin(p_x); }
inline double sin(double p_x) { return std::sin(p_x); }
inline float cos(float p_x) { return std::cos(p_x); }
inline double cos(double p_x) { return std::cos(p_x); }
inline float tan(float p_x) { return std::tan(p_x); }
inline double tan(double p_x) { return std::tan(p_x); }
inline float atan(float p_x) { return std::atan(p_x); }
inline double atan(double p_x) { return std::atan(p_x); }
inline float atan2(float p_y, float p_x) { return std::atan2(p_y, p_x); }
inline double atan2(double p_y, double p_x) { return std::atan2(p_y, p_x); }
inline float pow(float p_x, float p_y) { return std::pow(p_x, p_y); }
inline double pow(double p_x, double p_y) { return std::pow(p_x, p_y); }
inline float log(float p_x) { return std::log(p_x); }
inline double log(double p_x) { return std::log(p_x); }
inline float exp(float p_x) { return std::exp(p_x); }
inline double exp(double p_x) { return std::exp(p_x); }
inline float fmod(float p_x, float p_y) { return std::fmod(p_x, p_y); }
inline double fmod(double p_x, double p_y) { return std::fmod(p_x, p_y); }

// Inverse sine and cosine that saturate outside [-1, 1] instead of giving NaN, since rounding
// regularly pushes dot products of unit vectors a little past the ends.
inline float asin(float p_x) {
	return p_x < -1.0f ? float(-PI / 2.0) : (p_x > 1.0f ? float(PI / 2.0) : std::asin(p_x));
}
inline double asin(double p_x) { return p_x < -1.0 ? -PI / 2.0 : (p_x > 1.0 ? PI / 2.0 : std::asin(p_x)); }
inline float acos(float p_x) { return p_x < -1.0f ? float(PI) : (p_x > 1.0f ? 0.0f : std::acos(p_x)); }
inline double acos(double p_x) { return p_x < -1.0 ? PI : (p_x > 1.0 ? 0.0 : std::acos(p_x)); }

// Rounding. `round` goes half away from zero.
inline float floor(float p_x) { return std::floor(p_x); }
inline double floor(double p_x) { return std::floor(p_x); }
inline float ceil(float p_x) { return std::ceil(p_x); }
inline double ceil(double p_x) { return std::ceil(p_x); }
inline float round(float p_x) { return std::round(p_x); }
inline double round(double p_x) { return std::round(p_x); }
inline float trunc(float p_x) { return std::trunc(p_x); }
inline double trunc(double p_x) { return std::trunc(p_x); }

// 1, -1 or 0 (0 also for NaN).
inline float sign(float p_x) { return p_x > 0.0f ? 1.0f : (p_x < 0.0f ? -1.0f : 0.0f); }
inline double sign(double p_x) { return p_x > 0.0 ? 1.0 : (p_x < 0.0 ? -1.0 : 0.0); }
inline int32_t sign(int32_t p_x) { return p_x > 0 ? 1 : (p_x < 0 ? -1 : 0); }
inline int64_t sign(int64_t p_x) { return p_x > 0 ? 1 : (p_x < 0 ? -1 : 0); }

// Approximate equality with a tolerance relative to the first operand, never below COMPARE_EPSILON.
inline bool is_equal_approx(float p_a, float p_b) {
	if (p_a == p_b) {
		return true;
	}
	float tolerance = COMPARE_EPSILON * std::fabs(p_a);
	if (tolerance < COMPARE_EPSILON) {
		tolerance = COMPARE_EPSILON;
	}
	return std::fabs(p_a - p_b) < tolerance;
}
inline bool is_equal_approx(double p_a, double p_b) {
	if (p_a == p_b) {
		return true;
	}
	double tolerance = 0.00001 * std::fabs(p_a);
	if (tolerance < 0.00001) {
		tolerance = 0.00001;
	}
	return std::fabs(p_a - p_b) < tolerance;
}
inline bool is_equal_approx(float p_a, float p_b, float p_tolerance) {
	return p_a == p_b || std::fabs(p_a - p_b) < p_tolerance;
}
inline bool is_equal_approx(double p_a, double p_b, double p_tolerance) {
	return p_a == p_b || std::fabs(p_a - p_b) < p_tolerance;
}
inline bool is_zero_approx(float p_x) { return std::fabs(p_x) < COMPARE_EPSILON; }
inline bool is_zero_approx(double p_x) { return std::fabs(p_x) < 0.00001; }
// Identity of values: equal, or both NaN.
inline bool is_identical(float p_a, float p_b) { return p_a == p_b || (std::isnan(p_a) && std::isnan(p_b)); }
inline bool is_identical(double p_a, double p_b) { return p_a == p_b || (std::isnan(p_a) && std::isnan(p_b)); }

// Snaps to the nearest multiple of the step; ties go toward +infinity. A zero step keeps the value.
inline double snapped(double p_value, double p_step) {
	if (p_step != 0.0) {
		p_value = std::floor(p_value / p_step + 0.5) * p_step;
	}
	return p_value;
}

// The integer form used by the integer vectors: snapped in double precision, then converted back
// through the one float-to-integer helper.
inline int32_t snapped_int(int32_t p_value, int32_t p_step) {
	return float_to_int<int32_t>(snapped(double(p_value), double(p_step)));
}

// Modulo whose result takes the sign of the divisor; never a negative zero.
inline float fposmod(float p_x, float p_y) {
	float value = std::fmod(p_x, p_y);
	if ((value < 0.0f && p_y > 0.0f) || (value > 0.0f && p_y < 0.0f)) {
		value += p_y;
	}
	return value + 0.0f;
}
inline double fposmod(double p_x, double p_y) {
	double value = std::fmod(p_x, p_y);
	if ((value < 0.0 && p_y > 0.0) || (value > 0.0 && p_y < 0.0)) {
		value += p_y;
	}
	return value + 0.0;
}

// Integer modulo whose result takes the sign of the divisor. A zero divisor is reported and gives 0.
int64_t posmod(int64_t p_x, int64_t p_y);

// The value, or the nearer bound when outside [min, max]; a NaN value stays NaN.
template <typename T>
constexpr T clamp(T p_value, T p_min, T p_max) {
	return p_value < p_min ? p_min : (p_max < p_value ? p_max : p_value);
}

// Interpolation.
inline float lerp(float p_from, float p_to, float p_weight) { return p_from + (p_to - p_from) * p_weight; }
inline double lerp(double p_from, double p_to, double p_weight) { return p_from + (p_to - p_from) * p_weight; }

// Blends two angles along the shorter arc between them.
inline float lerp_angle(float p_from, float p_to, float p_weight) {
	const float full_turn = float(TAU);
	const float difference = std::fmod(p_to - p_from, full_turn);
	const float distance = std::fmod(2.0f * difference, full_turn) - difference;
	return p_from + distance * p_weight;
}
inline double lerp_angle(double p_from, double p_to, double p_weight) {
	const double difference = std::fmod(p_to - p_from, TAU);
	const double distance = std::fmod(2.0 * difference, TAU) - difference;
	return p_from + distance * p_weight;
}

template <typename T>
constexpr T cubic_interpolate_t(T p_from, T p_to, T p_pre, T p_post, T p_weight) {
	return T(0.5) *
			((p_from * T(2)) + (-p_pre + p_to) * p_weight +
					(T(2) * p_pre - T(5) * p_from + T(4) * p_to - p_post) * (p_weight * p_weight) +
					(-p_pre + T(3) * p_from - T(3) * p_to + p_post) * (p_weight * p_weight * p_weight));
}
inline float cubic_interpolate(float p_from, float p_to, float p_pre, float p_post, float p_weight) {
	return cubic_interpolate_t(p_from, p_to, p_pre, p_post, p_weight);
}
inline double cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	return cubic_interpolate_t(p_from, p_to, p_pre, p_post, p_weight);
}

// Barry-Goldman pyramid over keys at times pre_t (<= 0), 0, to_t and post_t.
template <typename T>
T cubic_interpolate_in_time_t(T p_from, T p_to, T p_pre, T p_post, T p_weight, T p_to_t, T p_pre_t, T p_post_t) {
	const T t = T(0) + (p_to_t - T(0)) * p_weight;
	const T a1 = lerp(p_pre, p_from, p_pre_t == T(0) ? T(0) : (t - p_pre_t) / (T(0) - p_pre_t));
	const T a2 = lerp(p_from, p_to, p_to_t == T(0) ? T(0.5) : t / p_to_t);
	const T a3 = lerp(p_to, p_post, p_post_t - p_to_t == T(0) ? T(1) : (t - p_to_t) / (p_post_t - p_to_t));
	const T b1 = lerp(a1, a2, p_to_t - p_pre_t == T(0) ? T(0) : (t - p_pre_t) / (p_to_t - p_pre_t));
	const T b2 = lerp(a2, a3, p_post_t == T(0) ? T(1) : t / p_post_t);
	return lerp(b1, b2, p_to_t == T(0) ? T(0.5) : t / p_to_t);
}
inline float cubic_interpolate_in_time(float p_from, float p_to, float p_pre, float p_post, float p_weight,
		float p_to_t, float p_pre_t, float p_post_t) {
	return cubic_interpolate_in_time_t(p_from, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
}
inline double cubic_interpolate_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t) {
	return cubic_interpolate_in_time_t(p_from, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
}

// Cubic Bezier curve through start and end, pulled toward the two control points, and its derivative.
template <typename T>
constexpr T bezier_interpolate(T p_start, T p_control_1, T p_control_2, T p_end, T p_t) {
	const T omt = T(1) - p_t;
	const T omt2 = omt * omt;
	const T omt3 = omt2 * omt;
	const T t2 = p_t * p_t;
	const T t3 = t2 * p_t;
	return p_start * omt3 + p_control_1 * omt2 * p_t * T(3) + p_control_2 * omt * t2 * T(3) + p_end * t3;
}
template <typename T>
constexpr T bezier_derivative(T p_start, T p_control_1, T p_control_2, T p_end, T p_t) {
	const T omt = T(1) - p_t;
	const T omt2 = omt * omt;
	const T t2 = p_t * p_t;
	return (p_control_1 - p_start) * T(3) * omt2 + (p_control_2 - p_control_1) * T(6) * omt * p_t +
			(p_end - p_control_2) * T(3) * t2;
}

// Easing curve: c > 1 eases in, 0 < c < 1 eases out, c < 0 eases in and out; c == 0 (or NaN) gives 0.
double ease(double p_x, double p_curve);

// Number of decimals (0 to 9) needed to show multiples of the step.
int32_t step_decimals(double p_step);
// Like step_decimals, but 16 for steps below 1e-13 (any negative step too).
int32_t range_decimals(double p_step);

// The first entry of a table of primes (each about double the one before) greater than n; reports
// and gives 0 past the last one (1610612741).
uint32_t larger_prime(uint32_t p_n);

// The process-wide default generator. Each call holds its lock, so threads may share it; threads
// that need their own or a reproducible sequence use their own RandomPCG.
void seed(uint64_t p_seed); // Reseeds, keeping the increment.
void randomize(); // Reseeds from the clock.
uint32_t rand(); // The next 32-bit output.
double random(double p_from, double p_to);
float random(float p_from, float p_to);
int32_t random(int32_t p_from, int32_t p_to); // Both bounds included.
double randfn(double p_mean, double p_deviation); // Normally distributed.
// The first output of a generator seeded with *seed and the default increment. *seed is written back
// unchanged, so the call is a pure function of the seed.
uint32_t rand_from_seed(uint64_t *r_seed);

} // namespace Math
