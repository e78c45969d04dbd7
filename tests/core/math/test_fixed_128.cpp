#include "core/math/fixed_128.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Fixed128, ConvertsDoublesAndSaturatesTheEnds) {
	EXPECT_EQ(Fixed128(1.5).to_double(), 1.5);
	EXPECT_EQ(Fixed128(-141.92136).to_double(), -141.92136);
	EXPECT_EQ(Fixed128(0.25), Fixed128::from_int(1) / Fixed128::from_int(4));

	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	EXPECT_EQ(Fixed128(nan), Fixed128());
	EXPECT_EQ(Fixed128(inf), Fixed128::max_value());
	EXPECT_EQ(Fixed128(-inf), Fixed128::min_value());
	EXPECT_EQ(Fixed128(1e30), Fixed128::max_value());
	EXPECT_EQ(Fixed128(-1e30), Fixed128::min_value());
	// -2^63 is the most negative value itself; 2^63 is one step past the largest.
	EXPECT_EQ(Fixed128(-9223372036854775808.0), Fixed128::min_value());
	EXPECT_EQ(Fixed128(9223372036854775808.0), Fixed128::max_value());
	// Below one step, truncated toward zero.
	EXPECT_EQ(Fixed128(1e-30), Fixed128());
	EXPECT_EQ(Fixed128(-1e-30), Fixed128());
	EXPECT_EQ(Fixed128(std::ldexp(1.0, -64)).raw_low(), 1u);
}

TEST(Fixed128, AdditionSubtractionAndNegationSaturate) {
	const Fixed128 one = Fixed128::from_int(1);
	EXPECT_EQ((Fixed128(2.5) + Fixed128(-4.0)).to_double(), -1.5);
	EXPECT_EQ((Fixed128(2.5) - Fixed128(-4.0)).to_double(), 6.5);
	EXPECT_EQ(Fixed128::max_value() + one, Fixed128::max_value());
	EXPECT_EQ(Fixed128::min_value() - one, Fixed128::min_value());
	EXPECT_EQ(Fixed128::min_value() + Fixed128::min_value(), Fixed128::min_value());
	EXPECT_EQ(Fixed128::max_value() - Fixed128::min_value(), Fixed128::max_value());
	EXPECT_EQ(-Fixed128::min_value(), Fixed128::max_value());
	EXPECT_EQ(-Fixed128(3.0), Fixed128(-3.0));
}

TEST(Fixed128, MultiplicationRoundsToNearestAndSaturates) {
	EXPECT_EQ((Fixed128(1.5) * Fixed128(-2.25)).to_double(), -3.375);
	EXPECT_EQ((Fixed128(-1.5) * Fixed128(-2.0)).to_double(), 3.0);
	EXPECT_EQ((Fixed128(65536.0) * Fixed128(65536.0)).to_double(), 4294967296.0);

	const Fixed128 step(std::ldexp(1.0, -64));
	const Fixed128 half(0.5);
	const Fixed128 quarter(0.25);
	// Half a step rounds away from zero, a quarter step to zero, on either sign.
	EXPECT_EQ(step * half, step);
	EXPECT_EQ((-step) * half, -step);
	EXPECT_EQ(step * quarter, Fixed128());
	EXPECT_EQ(Fixed128(std::ldexp(3.0, -64)) * half, Fixed128(std::ldexp(2.0, -64)));
	// The same rounding when a factor is one or more.
	EXPECT_EQ((Fixed128::from_int(1) + step) * half, half + step);
	EXPECT_EQ((Fixed128::from_int(-1) - step) * half, -(half + step));
	EXPECT_EQ((Fixed128::from_int(1) + step) * quarter, quarter);

	EXPECT_EQ(Fixed128(4e9) * Fixed128(4e9), Fixed128::max_value());
	EXPECT_EQ(Fixed128(-4e9) * Fixed128(4e9), Fixed128::min_value());
	EXPECT_EQ(Fixed128::max_value() * Fixed128::max_value(), Fixed128::max_value());
	EXPECT_EQ(Fixed128::min_value() * Fixed128::from_int(-1), Fixed128::max_value());
	EXPECT_EQ(Fixed128::min_value() * Fixed128::from_int(1), Fixed128::min_value());
}

TEST(Fixed128, DivisionTruncatesAndSaturatesOnZero) {
	EXPECT_EQ((Fixed128(7.0) / Fixed128(-2.0)).to_double(), -3.5);
	// 1/3 truncated: 0x5555... in the fraction bits, on either sign.
	const Fixed128 third = Fixed128::from_int(1) / Fixed128::from_int(3);
	EXPECT_EQ(third.raw_high(), 0);
	EXPECT_EQ(third.raw_low(), 0x5555555555555555u);
	const Fixed128 negative_third = Fixed128::from_int(-1) / Fixed128::from_int(3);
	EXPECT_EQ(negative_third, -third);
	// 2/3 truncates where rounding would give ...AB.
	EXPECT_EQ((Fixed128::from_int(2) / Fixed128::from_int(3)).raw_low(), 0xAAAAAAAAAAAAAAAAu);
	// The same quotient from divisors below one, and a quotient far above one.
	EXPECT_EQ((Fixed128(0.5) / Fixed128(0.75)).raw_low(), 0xAAAAAAAAAAAAAAAAu);
	EXPECT_EQ((Fixed128(-0.5) / Fixed128(0.75)).raw_low(), ~uint64_t(0xAAAAAAAAAAAAAAAAu) + 1);
	EXPECT_EQ(Fixed128::from_int(1) / Fixed128(std::ldexp(1.0, -60)), Fixed128::from_int(int64_t(1) << 60));
	EXPECT_NEAR((Fixed128(1e10) / Fixed128(3e9)).to_double(), 10.0 / 3.0, 1e-15);

	EXPECT_EQ(Fixed128(5.0) / Fixed128(), Fixed128::max_value());
	EXPECT_EQ(Fixed128(-5.0) / Fixed128(), Fixed128::min_value());
	EXPECT_EQ(Fixed128() / Fixed128(), Fixed128::max_value());
	EXPECT_EQ(Fixed128(1e18) / Fixed128(1e-10), Fixed128::max_value());
	EXPECT_EQ(Fixed128(-1e18) / Fixed128(1e-10), Fixed128::min_value());
	EXPECT_EQ(Fixed128::min_value() / Fixed128::from_int(-1), Fixed128::max_value());
	EXPECT_EQ(Fixed128::min_value() / Fixed128::min_value(), Fixed128::from_int(1));
}

TEST(Fixed128, ComparesAsNumbers) {
	EXPECT_LT(Fixed128(-1.0), Fixed128(0.5));
	EXPECT_GT(Fixed128::max_value(), Fixed128(1e18));
	EXPECT_EQ(Fixed128(2.0).compare(Fixed128(3.0)), -1);
	EXPECT_EQ(Fixed128(3.0).compare(Fixed128(3.0)), 0);
	EXPECT_EQ(Fixed128(3.0).compare(Fixed128(-3.0)), 1);
}
