#include "core/templates/sort_array.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

const char *const BAD_COMPARE = "bad comparison function; sorting will be broken";

std::vector<int32_t> random_values(size_t p_count, uint32_t p_seed, int32_t p_range) {
	std::mt19937 rng(p_seed);
	std::uniform_int_distribution<int32_t> dist(0, p_range - 1);
	std::vector<int32_t> values(p_count);
	for (int32_t &v : values) {
		v = dist(rng);
	}
	return values;
}

// Counts the comparisons a sort makes.
struct CountingLess {
	int64_t *count;
	bool operator()(int32_t p_a, int32_t p_b) const {
		(*count)++;
		return p_a < p_b;
	}
};

struct AlwaysTrue {
	bool operator()(const std::string &, const std::string &) const { return true; }
};

} // namespace

TEST(SortArray, SortsLikeTheStandardSort) {
	struct Case {
		const char *what;
		std::vector<int32_t> values;
	};
	std::vector<int32_t> ascending(1000);
	for (int32_t i = 0; i < 1000; i++) {
		ascending[i] = i;
	}
	std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
	const Case cases[] = {
		{ "empty", {} },
		{ "one", { 5 } },
		{ "two", { 2, 1 } },
		{ "sixteen", random_values(16, 1, 1000) },
		{ "seventeen", random_values(17, 2, 1000) },
		{ "many duplicates", random_values(5000, 3, 4) },
		{ "distinct", random_values(5000, 4, 1 << 30) },
		{ "ascending", ascending },
		{ "descending", descending },
		{ "all equal", std::vector<int32_t>(300, 7) },
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		std::vector<int32_t> ours = c.values;
		std::vector<int32_t> expected = c.values;
		SortArray<int32_t>().sort(ours.data(), int64_t(ours.size()));
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(ours, expected) << c.what;
	}
	EXPECT_TRUE(errors.empty());

	std::vector<std::string> words = { "delta", "alpha", "echo", "charlie", "bravo" };
	SortArray<std::string, std::greater<std::string>>().sort(words.data(), int64_t(words.size()));
	EXPECT_EQ(words, (std::vector<std::string>{ "echo", "delta", "charlie", "bravo", "alpha" }));
}

TEST(SortArray, ShortArraysAreLeftToTheInsertionSort) {
	// A comparison that always answers true sends every unguarded scan to its bound, so the
	// reports show which steps ran: 16 elements go through the guarded insertion sort alone, 17
	// are partitioned first.
	for (int64_t n : { 16, 17 }) {
		ErrorCapture errors;
		std::vector<std::string> values(n);
		for (int64_t i = 0; i < n; i++) {
			values[i] = std::to_string(i);
		}
		SortArray<std::string, AlwaysTrue>().sort(values.data(), n);
		EXPECT_EQ(errors.has_error(BAD_COMPARE, "partitioner"), n == 17) << n;
		EXPECT_EQ(errors.has_error(BAD_COMPARE, "unguarded_linear_insert"), n == 17) << n;
		EXPECT_EQ(errors.empty(), n == 16) << n;
	}
}

TEST(SortArray, InconsistentComparisonsStayInsideTheArray) {
	// The arrays sit on the heap alone, so the sanitizer catches a read or write past either end.
	// Whatever the comparison answers, the elements are only permuted.
	struct Case {
		const char *what;
		std::function<bool(const std::string &, const std::string &)> compare;
	};
	auto rng = std::make_shared<std::mt19937>(7);
	const Case cases[] = {
		{ "always true", [](const std::string &, const std::string &) { return true; } },
		{ "always false", [](const std::string &, const std::string &) { return false; } },
		{ "coin flip", [rng](const std::string &, const std::string &) { return ((*rng)() & 1) != 0; } },
		{ "less or equal", [](const std::string &a, const std::string &b) { return a <= b; } },
	};
	for (const Case &c : cases) {
		for (int64_t n : { 2, 3, 16, 17, 18, 33, 100, 1000 }) {
			ErrorCapture errors;
			std::vector<std::string> values(n);
			for (int64_t i = 0; i < n; i++) {
				values[i] = std::string(20, char('a' + i % 3)) + std::to_string(i);
			}
			std::vector<std::string> sorted = values;
			SortArray<std::string, decltype(c.compare)> sorter{ c.compare };
			sorter.sort(sorted.data(), n);
			for (const CapturedError &e : errors.reports()) {
				ASSERT_EQ(e.error, BAD_COMPARE) << c.what << " " << n;
			}
			if (std::string(c.what) == "always true" && n > 16) {
				EXPECT_FALSE(errors.empty()) << n;
			}
			std::sort(values.begin(), values.end());
			std::sort(sorted.begin(), sorted.end());
			EXPECT_EQ(sorted, values) << c.what << " " << n;
		}
	}
}

namespace {

// McIlroy's adversary: answers comparisons so as to make any quicksort take quadratic time, while
// staying a consistent order. Elements are indices into `values`; undecided ones ("gas") compare
// above all decided ones and are decided as late as possible.
struct Adversary {
	std::vector<int64_t> values;
	int64_t gas;
	int64_t decided = 0;
	int64_t candidate = 0;
	int64_t comparisons = 0;

	explicit Adversary(int64_t p_count) :
			values(p_count, p_count), gas(p_count) {}

	bool less(int64_t p_x, int64_t p_y) {
		comparisons++;
		if (values[p_x] == gas && values[p_y] == gas) {
			values[p_x == candidate ? p_x : p_y] = decided++;
		}
		if (values[p_x] == gas) {
			candidate = p_x;
		} else if (values[p_y] == gas) {
			candidate = p_y;
		}
		return values[p_x] < values[p_y];
	}
};

struct AdversaryLess {
	Adversary *adversary;
	bool operator()(int64_t p_x, int64_t p_y) const { return adversary->less(p_x, p_y); }
};

} // namespace

TEST(SortArray, WorstCaseStaysNearNLogN) {
	const int64_t n = 100000;
	const double bound = 4.0 * double(n) * std::log2(double(n));

	std::vector<int32_t> ascending(n);
	for (int64_t i = 0; i < n; i++) {
		ascending[i] = int32_t(i);
	}
	std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
	for (std::vector<int32_t> *values : { &ascending, &descending }) {
		int64_t comparisons = 0;
		SortArray<int32_t, CountingLess> sorter{ CountingLess{ &comparisons } };
		sorter.sort(values->data(), n);
		EXPECT_TRUE(std::is_sorted(values->begin(), values->end()));
		EXPECT_LT(double(comparisons), bound);
	}

	// Against the adversary only the heap sort fallback keeps the count down.
	Adversary adversary(n);
	std::vector<int64_t> items(n);
	for (int64_t i = 0; i < n; i++) {
		items[i] = i;
	}
	SortArray<int64_t, AdversaryLess> sorter{ AdversaryLess{ &adversary } };
	sorter.sort(items.data(), n);
	for (int64_t i = 1; i < n; i++) {
		ASSERT_LE(adversary.values[items[i - 1]], adversary.values[items[i]]) << i;
	}
	EXPECT_LT(double(adversary.comparisons), 2 * bound);
}
