#include "core/math/math_funcs.h"
#include "core/math/random_pcg.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <pcg_random.hpp>

#include <cmath>
#include <limits>

namespace {
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr int32_t I32_MIN = std::numeric_limits<int32_t>::min();
constexpr int32_t I32_MAX = std::numeric_limits<int32_t>::max();
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();
} // namespace

TEST(MathFloatToInt, TruncatesTowardZeroAndSaturatesToTheMostNegativeValue) {
	struct Case {
		double value;
		int32_t expected;
	};
	const Case cases[] = {
		{ -1.7, -1 },
		{ 2.9, 2 },
		{ -0.5, 0 },
		{ 2147483647.9, I32_MAX },
		{ -2147483648.0, I32_MIN },
		{ -2147483648.9, I32_MIN },
		{ 2147483648.0, I32_MIN },
		{ 1e38, I32_MIN },
		{ -1e38, I32_MIN },
		{ double(INF), I32_MIN },
		{ -double(INF), I32_MIN },
		{ double(NaN), I32_MIN },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.value);
		EXPECT_EQ(Math::float_to_int<int32_t>(c.value), c.expected);
		if (std::isnan(c.value) || std::fabs(c.value) < 1e30) {
			EXPECT_EQ(Math::float_to_int<int32_t>(float(c.value)), Math::float_to_int<int32_t>(double(float(c.value))));
		}
	}
	EXPECT_EQ(Math::float_to_int<int32_t>(2147483520.0f), 2147483520);
	EXPECT_EQ(Math::float_to_int<int64_t>(9.3e18), I64_MIN);
	EXPECT_EQ(Math::float_to_int<int64_t>(-9223372036854775808.0), I64_MIN);
	EXPECT_EQ(Math::float_to_int<int64_t>(4.5e15), int64_t(4500000000000000));
	EXPECT_EQ(Math::float_to_int<uint64_t>(1.8e19), uint64_t(18000000000000000000ULL));
	EXPECT_EQ(Math::float_to_int<uint64_t>(-0.9), 0u);
	EXPECT_EQ(Math::float_to_int<uint64_t>(-1.0), 0u);
	EXPECT_EQ(Math::float_to_int<uint64_t>(18446744073709551616.0), 0u);
	EXPECT_EQ(Math::float_to_int<uint64_t>(double(NaN)), 0u);
}

TEST(MathIntegerArithmetic, WrapsAndNeverTraps) {
	EXPECT_EQ(Math::wrapping_add(I32_MAX, 1), I32_MIN);
	EXPECT_EQ(Math::wrapping_sub(I32_MIN, 1), I32_MAX);
	EXPECT_EQ(Math::wrapping_mul(65536, 65536), 0);
	EXPECT_EQ(Math::wrapping_neg(I32_MIN), I32_MIN);
	EXPECT_EQ(Math::checked_div(7, 2), 3);
	EXPECT_EQ(Math::checked_div(-7, 2), -3);
	EXPECT_EQ(Math::checked_div(7, 0), 0);
	EXPECT_EQ(Math::checked_div(I32_MIN, -1), I32_MIN);
	EXPECT_EQ(Math::checked_div(I64_MIN, int64_t(-1)), I64_MIN);
	EXPECT_EQ(Math::checked_mod(-7, 2), -1);
	EXPECT_EQ(Math::checked_mod(7, 0), 0);
	EXPECT_EQ(Math::checked_mod(I32_MIN, -1), 0);
	EXPECT_EQ(Math::abs(I32_MIN), I32_MIN);
}

TEST(MathApproximateEquality, ToleranceComesFromTheFirstOperand) {
	EXPECT_TRUE(Math::is_equal_approx(1e6f, 1e6f + 5.0f));
	EXPECT_FALSE(Math::is_equal_approx(0.0f, 0.00001f));
	EXPECT_TRUE(Math::is_equal_approx(100.0f, 99.9991f));
	EXPECT_FALSE(Math::is_equal_approx(0.00002f, 0.00001f));
	EXPECT_TRUE(Math::is_equal_approx(1e6, 1e6 + 5.0));
	EXPECT_FALSE(Math::is_equal_approx(0.0, 0.00001));
	EXPECT_TRUE(Math::is_equal_approx(1e6f, 1e6f - 9.0f));
	EXPECT_FALSE(Math::is_equal_approx(10.0f, 10.0002f));
	EXPECT_TRUE(Math::is_equal_approx(INF, INF));
	EXPECT_FALSE(Math::is_equal_approx(NaN, NaN));
	EXPECT_TRUE(Math::is_identical(NaN, NaN));
	EXPECT_FALSE(Math::is_identical(NaN, 0.0f));
	EXPECT_TRUE(Math::is_equal_approx(1.0f, 1.05f, 0.1f));
	EXPECT_FALSE(Math::is_equal_approx(1.0f, 1.1f, 0.1f));
	EXPECT_TRUE(Math::is_zero_approx(-0.0000099f));
	EXPECT_FALSE(Math::is_zero_approx(0.00001f));
	EXPECT_FALSE(Math::is_finite(NaN));
	EXPECT_FALSE(Math::is_finite(-INF));
	EXPECT_TRUE(Math::is_finite(std::numeric_limits<float>::max()));
}

TEST(MathRounding, SnappedFposmodAndSign) {
	EXPECT_EQ(Math::snapped(2.5, 1.0), 3.0);
	EXPECT_EQ(Math::snapped(-2.5, 1.0), -2.0);
	EXPECT_EQ(Math::snapped(7.3, 0.0), 7.3);
	EXPECT_EQ(Math::snapped(0.26, 0.25), 0.25);

	EXPECT_EQ(Math::fposmod(-1.0f, 3.0f), 2.0f);
	EXPECT_EQ(Math::fposmod(1.0f, -3.0f), -2.0f);
	EXPECT_EQ(Math::fposmod(-3.0f, 3.0f), 0.0f);
	EXPECT_FALSE(std::signbit(Math::fposmod(-3.0f, 3.0f)));
	EXPECT_FALSE(std::signbit(Math::fposmod(-3.0, 3.0)));
	EXPECT_EQ(Math::fposmod(-1.0, 3.0), 2.0);
	EXPECT_EQ(Math::fposmod(7.5, 2.0), 1.5);

	EXPECT_EQ(Math::round(0.5f), 1.0f);
	EXPECT_EQ(Math::round(-0.5f), -1.0f);
	EXPECT_EQ(Math::sign(NaN), 0.0f);
	EXPECT_EQ(Math::sign(-0.0f), 0.0f);
	EXPECT_EQ(Math::sign(-3.0f), -1.0f);
}

TEST(MathInterpolation, CurvesHitTheirEnds) {
	EXPECT_EQ(Math::lerp(2.0f, 4.0f, 0.25f), 2.5f);
	EXPECT_EQ(Math::cubic_interpolate(1.0f, 3.0f, -5.0f, 9.0f, 0.0f), 1.0f);
	EXPECT_EQ(Math::cubic_interpolate(1.0f, 3.0f, -5.0f, 9.0f, 1.0f), 3.0f);
	// Evenly spaced keys on a line stay on the line.
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate(1.0, 2.0, 0.0, 3.0, 0.5), 1.5);
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate_in_time(1.0, 2.0, 0.0, 3.0, 0.5, 1.0, -1.0, 2.0), 1.5);
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate_in_time(1.0, 2.0, 0.0, 3.0, 0.0, 1.0, -1.0, 2.0), 1.0);
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate_in_time(1.0, 2.0, 0.0, 3.0, 1.0, 1.0, -1.0, 2.0), 2.0);
	// Coincident key times take the fixed fractions instead of dividing by zero.
	EXPECT_TRUE(std::isfinite(Math::cubic_interpolate_in_time(1.0f, 2.0f, 0.0f, 3.0f, 0.5f, 0.0f, 0.0f, 0.0f)));

	const float degree = float(Math::PI / 180.0);
	EXPECT_NEAR(Math::lerp_angle(170.0f * degree, -170.0f * degree, 0.5f), 180.0f * degree, 1e-5f);
	EXPECT_NEAR(Math::lerp_angle(-170.0 * degree, 170.0 * degree, 0.5), -180.0 * degree, 1e-5);
}

TEST(MathEase, ClampsAndCoversEveryCurveKind) {
	EXPECT_EQ(Math::ease(0.5, 1.0), 0.5);
	EXPECT_EQ(Math::ease(2.0, 2.0), 1.0);
	EXPECT_EQ(Math::ease(-1.0, 2.0), 0.0);
	EXPECT_DOUBLE_EQ(Math::ease(0.5, 2.0), 0.25);
	EXPECT_DOUBLE_EQ(Math::ease(0.5, 0.5), 0.75);
	EXPECT_DOUBLE_EQ(Math::ease(0.25, -2.0), 0.125);
	EXPECT_DOUBLE_EQ(Math::ease(0.75, -2.0), 0.875);
	for (double x : { -1.0, 0.0, 0.3, 1.0, 5.0 }) {
		EXPECT_EQ(Math::ease(x, 0.0), 0.0);
		EXPECT_EQ(Math::ease(x, double(NaN)), 0.0);
	}
}

TEST(MathDecimals, StepAndRangeDecimals) {
	struct Case {
		double step;
		int32_t decimals;
	};
	const Case cases[] = {
		{ 0.1, 1 },
		{ 0.25, 1 },
		{ 0.001, 3 },
		{ 1.0, 0 },
		{ 0.0, 0 },
		{ 0.01, 2 },
		{ 1.5, 1 },
		{ -0.05, 2 },
		{ 0.00000000001, 0 },
		{ 0.000000001, 9 },
		// Beyond 32 bits, infinite or NaN: no usable fraction.
		{ 3e9 + 0.5, 0 },
		{ double(INF), 0 },
		{ double(NaN), 0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.step);
		EXPECT_EQ(Math::step_decimals(c.step), c.decimals);
	}
	EXPECT_EQ(Math::range_decimals(1e-14), 16);
	EXPECT_EQ(Math::range_decimals(-1.0), 16);
	EXPECT_EQ(Math::range_decimals(0.5), 1);
	EXPECT_EQ(Math::range_decimals(double(NaN)), 0);
}

TEST(MathLargerPrime, WalksTheTableAndReportsPastItsEnd) {
	EXPECT_EQ(Math::larger_prime(0), 5u);
	EXPECT_EQ(Math::larger_prime(5), 13u);
	EXPECT_EQ(Math::larger_prime(100), 193u);
	EXPECT_EQ(Math::larger_prime(1610612740), 1610612741u);

	ErrorCapture errors;
	EXPECT_EQ(Math::larger_prime(1610612741), 0u);
	EXPECT_EQ(Math::larger_prime(4294967295u), 0u);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"primes[idx] == 0\" is true. Returning: 0");
	EXPECT_EQ(errors.last().function, "larger_prime");
}

TEST(MathDefaultGenerator, DrawsFollowTheSeed) {
	const uint64_t seed = 123456789;
	Math::seed(seed);
	pcg32 oracle(seed, RandomPCG::DEFAULT_INC);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(Math::rand(), oracle());
	}

	Math::seed(seed);
	RandomPCG copy(seed, RandomPCG::DEFAULT_INC);
	EXPECT_EQ(Math::random(5, 5), 5);
	EXPECT_EQ(Math::random(-3, 3), copy.random(-3, 3));
	EXPECT_EQ(Math::random(1.0f, 2.0f), copy.random(1.0f, 2.0f));
	EXPECT_EQ(Math::random(-1.0, 4.0), copy.random(-1.0, 4.0));

	// Box-Muller from two double draws in order.
	double u1 = copy.randd();
	if (u1 < 0.00001) {
		u1 += 0.00001;
	}
	const double u2 = copy.randd() * Math::TAU;
	EXPECT_EQ(Math::randfn(2.0, 3.0), 2.0 + 3.0 * (std::cos(u2) * std::sqrt(-2.0 * std::log(u1))));
	EXPECT_EQ(Math::randfn(7.5, 0.0), 7.5);
}

TEST(MathDefaultGenerator, RandFromSeedIsAPureFunctionOfTheSeed) {
	uint64_t seed = 42;
	const uint32_t first = Math::rand_from_seed(&seed);
	EXPECT_EQ(seed, 42u);
	EXPECT_EQ(Math::rand_from_seed(&seed), first);
	EXPECT_EQ(seed, 42u);
	pcg32 oracle(42u, RandomPCG::DEFAULT_INC);
	EXPECT_EQ(first, oracle());

	ErrorCapture errors;
	EXPECT_EQ(Math::rand_from_seed(nullptr), 0u);
	EXPECT_EQ(errors.count(), 1u);
}

TEST(IsolatedMathDefaultGenerator, StartsFromTheDefaultSeedBeforeAnyReseeding) {
	pcg32 oracle(RandomPCG::DEFAULT_SEED, RandomPCG::DEFAULT_INC);
	EXPECT_EQ(Math::rand(), oracle());
	EXPECT_EQ(Math::rand(), oracle());
}
