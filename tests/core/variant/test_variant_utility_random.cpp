// The random utility functions over the shared generator. Every test seeds it first, so the draws
// are the reference generator's.

#include "core/math/random_pcg.h"
#include "core/os/thread.h"
#include "tests/core/variant/utility_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr uint64_t DEFAULT_INC = 0x14057b7ef767814fULL;

void seed_shared(int64_t p_seed) {
	utility("seed", { p_seed });
}

// The generator scripts draw from, as it stands after seed(p_seed).
RandomPCG reference_after_seed(uint64_t p_seed) {
	return RandomPCG(p_seed, DEFAULT_INC);
}

} // namespace

using UtilityRandom = UtilityFunctionTest;

TEST_F(UtilityRandom, DrawsFollowTheSeed) {
	seed_shared(int64_t(0xa7323897838d73dbULL));
	RandomPCG reference = reference_after_seed(0xa7323897838d73dbULL);
	for (int i = 0; i < 8; i++) {
		EXPECT_TRUE(same_value(utility("randi", {}), Variant(int64_t(reference.rand()))));
	}
	// randf: the output to single precision times 2^-32, widened.
	const uint32_t next = reference.rand();
	EXPECT_TRUE(same_value(utility("randf", {}), Variant(double(float(next) * (1.0f / 4294967296.0f)))));
	EXPECT_TRUE(same_value(utility("randf_range", { 2.0, 4.0 }), Variant(reference.random(2.0, 4.0))));
	EXPECT_TRUE(same_value(utility("randi_range", { 1, 10 }), Variant(int64_t(reference.random(1, 10)))));
}

TEST_F(UtilityRandom, SeedAndRandFromSeedAgree) {
	for (const int64_t seed : { int64_t(0), int64_t(12345), int64_t(-1), std::numeric_limits<int64_t>::min() }) {
		const PackedInt64Array pair = utility("rand_from_seed", { seed });
		ASSERT_EQ(pair.size(), 2);
		EXPECT_EQ(pair[1], seed);
		EXPECT_GE(pair[0], 0);
		seed_shared(seed);
		EXPECT_TRUE(same_value(utility("randi", {}), Variant(pair[0]))) << seed;
	}
	// -1 is the seed 0xFFFFFFFFFFFFFFFF.
	seed_shared(-1);
	EXPECT_TRUE(same_value(utility("randi", {}), Variant(int64_t(reference_after_seed(~uint64_t(0)).rand()))));
}

TEST_F(UtilityRandom, RandiRangeBounds) {
	// Equal bounds draw nothing.
	seed_shared(77);
	EXPECT_TRUE(same_value(utility("randi_range", { 5, 5 }), Variant(int64_t(5))));
	EXPECT_TRUE(same_value(utility("randi", {}), Variant(int64_t(reference_after_seed(77).rand()))));

	// Reversed bounds draw as the ordered ones.
	for (int i = 0; i < 20; i++) {
		seed_shared(100 + i);
		const Variant reversed = utility("randi_range", { 10, 1 });
		seed_shared(100 + i);
		EXPECT_TRUE(same_value(reversed, utility("randi_range", { 1, 10 })));
		EXPECT_GE(int64_t(reversed), 1);
		EXPECT_LE(int64_t(reversed), 10);
	}

	// Bounds are cut to 32 bits: 4294967296 is 0.
	seed_shared(5);
	EXPECT_TRUE(same_value(utility("randi_range", { 0, int64_t(4294967296) }), Variant(int64_t(0))));
	EXPECT_TRUE(same_value(utility("randi", {}), Variant(int64_t(reference_after_seed(5).rand()))));

	// The full 32-bit span: the lower bound plus one output, sign-extended.
	seed_shared(9);
	const int64_t full = utility("randi_range", { int64_t(-2147483648LL), int64_t(2147483647) });
	EXPECT_EQ(full, int64_t(int32_t(uint32_t(0x80000000u) + reference_after_seed(9).rand())));
}

TEST_F(UtilityRandom, FloatDraws) {
	// The top 128 outputs round to 2^32 in single precision; this seed's first output is 0xFFFFFFFF.
	constexpr uint64_t TOP_OUTPUT_SEED = 0x36373ae7213974e6ULL;
	ASSERT_EQ(reference_after_seed(TOP_OUTPUT_SEED).rand(), 0xFFFFFFFFu);
	seed_shared(int64_t(TOP_OUTPUT_SEED));
	EXPECT_TRUE(same_value(utility("randf", {}), Variant(1.0)));

	seed_shared(3);
	EXPECT_TRUE(same_value(utility("randfn", { 4.5, 0.0 }), Variant(4.5)));

	seed_shared(3);
	const double reversed = utility("randf_range", { 1.0, 0.0 });
	EXPECT_GE(reversed, 0.0);
	EXPECT_LE(reversed, 1.0);
}

TEST_F(UtilityRandom, ConcurrentDrawsKeepTheGeneratorWhole) {
	// Two threads drawing at once consume exactly the reference sequence between them.
	seed_shared(2024);
	constexpr int DRAWS = 20000;
	Thread other;
	other.start([](void *) {
		for (int i = 0; i < DRAWS; i++) {
			utility("randi", {});
		}
	}, nullptr);
	for (int i = 0; i < DRAWS; i++) {
		utility("randi", {});
	}
	other.wait_to_finish();
	RandomPCG reference = reference_after_seed(2024);
	for (int i = 0; i < 2 * DRAWS; i++) {
		reference.rand();
	}
	EXPECT_TRUE(same_value(utility("randi", {}), Variant(int64_t(reference.rand()))));
}
