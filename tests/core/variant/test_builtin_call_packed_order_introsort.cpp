#include "core/variant/variant_call_packed_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

TEST(PackedIntrosortTest, DepthBudgetIsTwiceTheHalvings) {
	EXPECT_EQ(PackedIntrosort<int>::depth_budget(1), 0);
	EXPECT_EQ(PackedIntrosort<int>::depth_budget(16), 8);
	EXPECT_EQ(PackedIntrosort<int>::depth_budget(17), 8);
	EXPECT_EQ(PackedIntrosort<int>::depth_budget(31), 8);
	EXPECT_EQ(PackedIntrosort<int>::depth_budget(32), 10);
	EXPECT_EQ(PackedIntrosort<int>::depth_budget(INT64_MAX), 124);
}

// Sizes around the insertion threshold and well past it, with few and many distinct values.
TEST(PackedIntrosortTest, SortsLikeAReferenceSort) {
	std::mt19937 random(1234);
	for (int count = 0; count < 300; count++) {
		for (const int distinct : { 2, 10, 1000000 }) {
			std::vector<int> elements(size_t(count), 0);
			for (int &element : elements) {
				element = int(random() % uint32_t(distinct)) - distinct / 2;
			}
			std::vector<int> expected = elements;
			std::sort(expected.begin(), expected.end());
			PackedIntrosort<int>(elements.data()).sort(count);
			ASSERT_EQ(elements, expected) << count << " elements of " << distinct << " values";
		}
	}

	// Shapes that trouble a median-of-three pivot: sorted, reversed, organ pipe, sawtooth.
	const int count = 1000;
	std::vector<std::vector<int>> shapes(4);
	for (int i = 0; i < count; i++) {
		shapes[0].push_back(i);
		shapes[1].push_back(count - i);
		shapes[2].push_back(std::min(i, count - i));
		shapes[3].push_back(i % 17);
	}
	for (std::vector<int> &shape : shapes) {
		std::vector<int> expected = shape;
		std::sort(expected.begin(), expected.end());
		PackedIntrosort<int>(shape.data()).sort(count);
		EXPECT_EQ(shape, expected);
	}
}

// An adversary that decides the order while being asked, always against the pivot, forcing a
// quicksort into quadratic work (a comparator that fixes values lazily; each answer stays consistent
// with every earlier one). Only the depth budget's heap sort keeps the count near n log n.
struct PivotAdversary {
	std::vector<int> value;
	int gas = 0;
	int solid = 0;
	int candidate = 0;
	int64_t comparisons = 0;

	explicit PivotAdversary(int p_count) :
			value(size_t(p_count), p_count), gas(p_count) {}

	void freeze(int p_item) { value[size_t(p_item)] = solid++; }
};

struct AdversaryLess {
	PivotAdversary *adversary = nullptr;

	bool operator()(int p_a, int p_b) const {
		PivotAdversary &a = *adversary;
		a.comparisons++;
		if (a.value[size_t(p_a)] == a.gas && a.value[size_t(p_b)] == a.gas) {
			a.freeze(p_a == a.candidate ? p_a : p_b);
		}
		if (a.value[size_t(p_a)] == a.gas) {
			a.candidate = p_a;
		} else if (a.value[size_t(p_b)] == a.gas) {
			a.candidate = p_b;
		}
		return a.value[size_t(p_a)] < a.value[size_t(p_b)];
	}
};

TEST(PackedIntrosortTest, AdversarialInputStaysNearNLogN) {
	const int count = 4096;
	PivotAdversary adversary(count);
	std::vector<int> items(count);
	for (int i = 0; i < count; i++) {
		items[size_t(i)] = i;
	}
	PackedIntrosort<int, AdversaryLess>(items.data(), AdversaryLess{ &adversary }).sort(count);

	for (int i = 1; i < count; i++) {
		ASSERT_LE(adversary.value[size_t(items[size_t(i - 1)])], adversary.value[size_t(items[size_t(i)])]);
	}
	// 12 halvings: n log n is about 49 000 comparisons; the quadratic path would take millions.
	EXPECT_LT(adversary.comparisons, int64_t(8) * count * 12);
}

// Without a strict order nothing stops the leftward walks but position 0; under the address
// sanitizer any step past either end fails here.
TEST(PackedIntrosortTest, NanArraysAreRearrangedWithinBounds) {
	std::mt19937 random(77);
	for (int trial = 0; trial < 2000; trial++) {
		const int count = 1 + int(random() % 120);
		std::vector<float> elements(static_cast<size_t>(count));
		for (int i = 0; i < count; i++) {
			const uint32_t roll = random() % 8;
			if (roll < 2) {
				const uint32_t bits = 0x7f800001u + (random() % 0x3fffffu) + ((random() % 2) << 31);
				memcpy(&elements[size_t(i)], &bits, sizeof(float));
			} else if (roll == 2) {
				elements[size_t(i)] = (random() % 2) ? 0.0f : -0.0f;
			} else {
				elements[size_t(i)] = float(int(random() % 64) - 32);
			}
		}
		std::vector<uint32_t> before(static_cast<size_t>(count));
		memcpy(before.data(), elements.data(), size_t(count) * sizeof(float));

		PackedIntrosort<float>(elements.data()).sort(count);

		std::vector<uint32_t> after(static_cast<size_t>(count));
		memcpy(after.data(), elements.data(), size_t(count) * sizeof(float));
		std::sort(before.begin(), before.end());
		std::sort(after.begin(), after.end());
		ASSERT_EQ(after, before) << "trial " << trial;
	}
}

// The two NaNs keep the partitioner from bringing the smallest element into the first sixteen
// positions, so the walk of a 0 from past position 16 runs all the way to the front.
TEST(PackedIntrosortTest, WalkStopsAtTheFront) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	std::vector<float> elements = { 4, 3, 2, 5, 0, 0, 2, 5, 7, 2, 2, 4, nan, 4, 3, 5, nan, 6, 4, 7, 2, 1, 4, 2, 6, 6,
		7, 7, 6, 4, 2, 4, 2 };
	PackedIntrosort<float>(elements.data()).sort(int64_t(elements.size()));
	const std::vector<float> numbers_first = { 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 6,
		6, 6, 6, 7, 7, 7, 7 };
	EXPECT_EQ(std::vector<float>(elements.begin(), elements.end() - 2), numbers_first);
	EXPECT_TRUE(std::isnan(elements[31]) && std::isnan(elements[32]));
}

TEST(PackedIntrosortTest, BisectionOfRunsAndNan) {
	const std::vector<double> run = { 1, 2, 2, 2, 3 };
	EXPECT_EQ(packed_bisect(run.data(), run.size(), 2.0, true), 1);
	EXPECT_EQ(packed_bisect(run.data(), run.size(), 2.0, false), 4);
	const double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(packed_bisect(run.data(), run.size(), nan, true), 0);
	EXPECT_EQ(packed_bisect(run.data(), run.size(), nan, false), 5);
	EXPECT_EQ(packed_bisect<double>(nullptr, 0, 1.0, false), 0);
}

} // namespace
