#include "core/math/random_pcg.h"
#include "core/templates/vector.h"

#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <pcg_random.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
constexpr int32_t PCG_I32_MIN = std::numeric_limits<int32_t>::min();
constexpr int32_t PCG_I32_MAX = std::numeric_limits<int32_t>::max();

const uint64_t SEEDS[] = { 0, 1, 42, RandomPCG::DEFAULT_SEED, UINT64_MAX };
const uint64_t INCREMENTS[] = { 0, 54, RandomPCG::DEFAULT_INC, UINT64_MAX };

// The output of one step from a state, as the published generator computes it.
uint32_t output_of(uint64_t p_state) {
	const uint32_t xor_shifted = uint32_t(((p_state >> 18u) ^ p_state) >> 27u);
	return std::rotr(xor_shifted, int(p_state >> 59u));
}

// The state one step before p_state: steps are invertible because the multiplier is odd.
uint64_t state_before(uint64_t p_state, uint64_t p_sequence) {
	uint64_t inverse = RandomPCG::MULTIPLIER;
	for (int i = 0; i < 6; i++) {
		inverse *= 2 - RandomPCG::MULTIPLIER * inverse;
	}
	const uint64_t increment = (p_sequence << 1u) | 1u;
	return (p_state - increment) * inverse;
}

// A state whose output is 0xFFFFFFFF: with no rotation, bits 27 to 58 of state ^ (state >> 18) are
// the output, and bits 0 to 26 stay free.
uint64_t state_with_all_ones_output(uint64_t p_free_low_bits) {
	uint64_t state = p_free_low_bits & ((uint64_t(1) << 27) - 1);
	for (int bit = 58; bit >= 27; bit--) {
		const uint64_t higher = bit + 18 <= 63 ? (state >> (bit + 18)) & 1u : 0u;
		state |= (1u ^ higher) << bit;
	}
	return state;
}
} // namespace

TEST(RandomPCG, RawOutputsMatchThePublishedGenerator) {
	for (uint64_t seed : SEEDS) {
		for (uint64_t increment : INCREMENTS) {
			SCOPED_TRACE(testing::Message() << "seed " << seed << " increment " << increment);
			RandomPCG generator(seed, increment);
			pcg32 oracle(seed, increment);
			for (int i = 0; i < 64; i++) {
				ASSERT_EQ(generator.rand(), oracle());
			}
		}
	}
	// Different streams from one seed differ.
	EXPECT_NE(RandomPCG(7, 1).rand(), RandomPCG(7, 2).rand());
}

TEST(RandomPCG, BoundedDrawsMatchThePublishedGenerator) {
	const uint32_t bounds[] = { 1, 2, 3, 6, 7, 1000, 0x80000001u, UINT32_MAX };
	for (uint64_t seed : SEEDS) {
		for (uint32_t bound : bounds) {
			SCOPED_TRACE(testing::Message() << "seed " << seed << " bound " << bound);
			RandomPCG generator(seed, 54);
			pcg32 oracle(seed, 54u);
			for (int i = 0; i < 32; i++) {
				ASSERT_EQ(generator.rand(bound), oracle(bound));
			}
			// Same position afterwards: the rejection loop used exactly the oracle's outputs.
			ASSERT_EQ(generator.rand(), oracle());
		}
	}
}

TEST(RandomPCG, DrawsConsumeTheStatedNumberOfOutputs) {
	RandomPCG generator(99, 3);
	pcg32 oracle(99u, 3u);

	EXPECT_EQ(generator.rand(1), 0u);
	oracle();
	EXPECT_EQ(generator.rand(), oracle());

	EXPECT_EQ(generator.random(5, 5), 5);
	EXPECT_EQ(generator.rand(), oracle());

	// The whole 32-bit span takes one plain output, in either order of the bounds.
	uint32_t raw = oracle();
	EXPECT_EQ(generator.random(PCG_I32_MIN, PCG_I32_MAX), int32_t(uint32_t(PCG_I32_MIN) + raw));
	raw = oracle();
	EXPECT_EQ(generator.random(PCG_I32_MAX, PCG_I32_MIN), int32_t(uint32_t(PCG_I32_MIN) + raw));
	EXPECT_EQ(generator.rand(), oracle());

	// A bound of 0 stands for the whole span: one plain output.
	raw = oracle();
	EXPECT_EQ(generator.rand(0), raw);

	EXPECT_EQ(generator.random(-2, 2), -2 + int32_t(oracle(5)));
	EXPECT_EQ(generator.random(10, 3), 3 + int32_t(oracle(8)));
	EXPECT_EQ(generator.random(PCG_I32_MAX - 1, PCG_I32_MAX), PCG_I32_MAX - 1 + int32_t(oracle(2)));
	EXPECT_EQ(generator.rand(), oracle());
}

TEST(RandomPCG, FloatDrawsFollowTheExponentAndMantissaConstruction) {
	RandomPCG generator(2024, RandomPCG::DEFAULT_INC);
	pcg32 oracle(2024u, RandomPCG::DEFAULT_INC);
	for (int i = 0; i < 200; i++) {
		const uint32_t exponent_source = oracle();
		const float expected = std::ldexp(float(oracle() | 0x80000001u), -32 - std::countl_zero(exponent_source));
		ASSERT_EQ(generator.randf(), expected);
	}
	for (int i = 0; i < 200; i++) {
		const uint32_t exponent_source = oracle();
		const uint64_t high = oracle();
		const uint64_t low = oracle();
		const double mantissa = double((high << 32) | low | 0x8000000000000001ULL);
		ASSERT_EQ(generator.randd(), std::ldexp(mantissa, -64 - std::countl_zero(exponent_source)));
	}
	// The range forms scale the unit draws.
	RandomPCG unit = generator;
	EXPECT_EQ(generator.random(-1.0f, 3.0f), unit.randf() * 4.0f + -1.0f);
	EXPECT_EQ(generator.random(3.0, -1.0), unit.randd() * -4.0 + 3.0);
}

TEST(RandomPCG, AZeroFirstOutputGivesExactlyZero) {
	// State 0 outputs 0.
	RandomPCG generator(5, 11);
	generator.set_state(0);
	RandomPCG follower = generator;
	EXPECT_EQ(generator.randf(), 0.0f);
	follower.rand();
	EXPECT_EQ(generator.rand(), follower.rand());

	generator.set_state(0);
	EXPECT_EQ(generator.randd(), 0.0);
}

TEST(RandomPCG, FloatDrawNeverReturnsOne) {
	// The mantissa output rounds up to 2^32 in float: build that output's state, step back once,
	// and keep the state whose own output has its top bit set (no leading zeros).
	const uint64_t sequence = 77;
	uint64_t state = 0;
	for (uint64_t low = 0;; low++) {
		ASSERT_LT(low, 1000u);
		state = state_before(state_with_all_ones_output(low), sequence);
		if (output_of(state) >= 0x80000000u) {
			break;
		}
	}
	RandomPCG generator(0, sequence);
	generator.set_state(state);
	RandomPCG probe = generator;
	ASSERT_GE(probe.rand(), 0x80000000u);
	ASSERT_EQ(probe.rand(), 0xFFFFFFFFu);
	EXPECT_EQ(std::ldexp(float(0xFFFFFFFFu), -32), 1.0f); // What the plain arithmetic gives.

	const float value = generator.randf();
	EXPECT_LT(value, 1.0f);
	EXPECT_EQ(value, std::nextafter(1.0f, 0.0f));
	EXPECT_LT(RandomPCG(generator).random(2.0f, 3.0f), 3.0f);
}

TEST(RandomPCG, DoubleDrawNeverReturnsOne) {
	// The double's mantissa rounds up when the high output is all ones and the low one is at least
	// 0xFFFFFC00: search the free bits of the high output's state for such a low output.
	const uint64_t sequence = 5;
	const uint64_t increment = (sequence << 1u) | 1u;
	uint64_t state = 0;
	bool found = false;
	for (uint64_t low = 0; low < (uint64_t(1) << 27) && !found; low++) {
		const uint64_t high_state = state_with_all_ones_output(low);
		if (output_of(high_state * RandomPCG::MULTIPLIER + increment) < 0xFFFFFC00u) {
			continue;
		}
		state = state_before(high_state, sequence);
		found = output_of(state) >= 0x80000000u;
	}
	ASSERT_TRUE(found);
	RandomPCG generator(0, sequence);
	generator.set_state(state);
	const double value = generator.randd();
	EXPECT_LT(value, 1.0);
	EXPECT_EQ(value, std::nextafter(1.0, 0.0));
}

TEST(RandomPCG, SeedStateAndCopiesReproduceStreams) {
	RandomPCG generator(1234, 9);
	EXPECT_EQ(generator.get_seed(), 1234u);
	generator.rand();
	const uint64_t saved = generator.get_state();
	const uint32_t next = generator.rand();
	RandomPCG copy = generator;
	generator.set_state(saved);
	EXPECT_EQ(generator.rand(), next);
	EXPECT_EQ(generator.get_seed(), 1234u);
	EXPECT_EQ(copy.rand(), generator.rand());

	generator.seed(1234);
	EXPECT_EQ(generator.rand(), RandomPCG(1234, 9).rand());

	// Reseeding from the clock keeps the stream, and the chosen seed reproduces what follows.
	generator.randomize();
	const uint64_t chosen = generator.get_seed();
	RandomPCG replay(chosen, 9);
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(generator.rand(), replay.rand());
	}
}

TEST(RandomPCG, RandomizeMixesTheOsClockIntoTheState) {
	TestOS os;
	os.unix_time = 1700000000.9; // Whole seconds count.
	os.ticks_usec = 250;
	RandomPCG generator(77, 9);
	const uint64_t state = generator.get_state();
	generator.randomize();
	EXPECT_EQ(generator.get_seed(), (1700000000ull + 250) * state + RandomPCG::DEFAULT_INC);

	// A later reading of the clock gives another seed from the same state.
	RandomPCG again(77, 9);
	os.ticks_usec = 251;
	again.randomize();
	EXPECT_NE(again.get_seed(), generator.get_seed());
}

TEST(RandomPCG, WeightedDraws) {
	RandomPCG generator(31, 4);
	for (int i = 0; i < 100; i++) {
		ASSERT_EQ(generator.rand_weighted(Vector<float>{ 0, 0, 1 }), 2);
	}
	EXPECT_EQ(generator.rand_weighted(Vector<float>{ 0, 0 }), -1);

	// The index follows one float draw scaled by the sum.
	const Vector<float> weights{ 1, 3, 0, 2 };
	for (int i = 0; i < 50; i++) {
		RandomPCG copy = generator;
		float remaining = 6.0f * copy.randf();
		int64_t expected = -1;
		for (int64_t j = 0; j < weights.size() && expected < 0; j++) {
			remaining -= weights[j];
			if (remaining < 0) {
				expected = j;
			}
		}
		ASSERT_EQ(generator.rand_weighted(weights), expected);
	}
}

TEST(RandomPCG, WeightedDrawReportsBadWeights) {
	RandomPCG generator;
	ErrorCapture errors;
	EXPECT_EQ(generator.rand_weighted(Vector<float>()), -1);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_weights.is_empty()\" is true. Returning: -1");
	EXPECT_EQ(errors.last().message, "Weights array is empty.");
	EXPECT_EQ(errors.last().function, "rand_weighted");

	RandomPCG untouched = generator;
	EXPECT_EQ(generator.rand_weighted(Vector<float>{ 1, -1 }), -1);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"weights[i] < 0.0\" is true. Returning: -1");
	EXPECT_EQ(errors.last().message, "Weight array contains the negative value -1.000000 at index 1.");
	EXPECT_EQ(errors.last().function, "rand_weighted");
	EXPECT_EQ(generator.rand(), untouched.rand());
}

TEST(RandomPCG, ConstantInitialisable) {
	constexpr RandomPCG generator(RandomPCG::DEFAULT_SEED, RandomPCG::DEFAULT_INC);
	static_assert(generator.get_seed() == RandomPCG::DEFAULT_SEED);
	RandomPCG runtime(RandomPCG::DEFAULT_SEED, RandomPCG::DEFAULT_INC);
	EXPECT_EQ(generator.get_state(), runtime.get_state());
}
