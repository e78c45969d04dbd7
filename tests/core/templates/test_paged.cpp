#include "core/templates/bin_sorted_array.h"
#include "core/templates/paged_allocator.h"
#include "core/templates/paged_array.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

// The type whose run-time name the leak report quotes.
struct PagedLeakProbe {
	int value = 0;
};

// Leak checking is switched off in the children that leak on purpose to show the exit-time reports.
extern "C" void __lsan_disable() __attribute__((weak));

namespace {

void disable_leak_checks() {
	if (__lsan_disable) {
		__lsan_disable();
	}
}

struct Point {
	int x = 0;
	int y = 0;
	Point(int p_x, int p_y) :
			x(p_x), y(p_y) {}
};

} // namespace

TEST(PagedAllocator, SecondPageComesAtThe4097thObject) {
	PagedAllocator<uint64_t> allocator;
	std::vector<uint64_t *> objects;
	for (int i = 0; i < 4096; i++) {
		objects.push_back(allocator.alloc());
	}
	const auto [lowest, highest] = std::minmax_element(objects.begin(), objects.end());
	EXPECT_EQ(*highest - *lowest, 4095); // One page, every slot used once.

	uint64_t *next = allocator.alloc();
	EXPECT_TRUE(next < *lowest || next > *highest);
	objects.push_back(next);
	for (uint64_t *object : objects) {
		allocator.free(object);
	}
}

TEST(PagedAllocator, ReusesTheLastFreedSlotFirst) {
	PagedAllocator<Point> allocator(64);
	Point *a = allocator.alloc(1, 2);
	Point *b = allocator.alloc(3, 4);
	EXPECT_EQ(a->x, 1);
	EXPECT_EQ(b->y, 4);
	allocator.free(a);
	allocator.free(b);
	EXPECT_EQ(allocator.alloc(5, 6), b);
	Point *again = allocator.alloc(7, 8);
	EXPECT_EQ(again, a);
	EXPECT_EQ(again->x, 7);
	allocator.free(again);
	allocator.free(b);
}

TEST(PagedAllocator, RefusesToReconfigureOrResetWhileInUse) {
	PagedAllocator<int> allocator(4);
	int *first = allocator.alloc(1);
	ErrorCapture errors;

	allocator.configure(64);
	EXPECT_TRUE(errors.has_error("Condition \"page_pool != nullptr\" is true.", "configure"));
	allocator.reset();
	EXPECT_TRUE(errors.has_error("Condition \"allocs_available < pages_allocated * page_size\" is true.", "_reset"));
	EXPECT_EQ(*first, 1); // Nothing was freed.

	// Still four slots per page: the fifth object starts a new page.
	int *objects[4] = { first, allocator.alloc(2), allocator.alloc(3), allocator.alloc(4) };
	int *fifth = allocator.alloc(5);
	EXPECT_TRUE(fifth < *std::min_element(objects, objects + 4) || fifth > *std::max_element(objects, objects + 4));

	for (int *object : objects) {
		allocator.free(object);
	}
	allocator.free(fifth);
	errors.clear();
	allocator.reset();
	allocator.configure(8); // No pages any more.
	EXPECT_TRUE(errors.empty());
	allocator.free(allocator.alloc(9));
}

TEST(PagedAllocator, ThreadSafeInstancesServeManyThreads) {
	PagedAllocator<Point, true> allocator(64);
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&allocator, t] {
			std::vector<Point *> mine;
			for (int i = 0; i < 2000; i++) {
				mine.push_back(allocator.alloc(t, i));
				if (i % 3 == 0) {
					allocator.free(mine.back());
					mine.pop_back();
				}
			}
			for (size_t i = 0; i < mine.size(); i++) {
				EXPECT_EQ(mine[i]->x, t);
				allocator.free(mine[i]);
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
}

TEST(PagedAllocatorDeathTest, LiveObjectsAtExitAreReportedByType) {
	EXPECT_EXIT(
			{
				disable_leak_checks();
				static PagedAllocator<PagedLeakProbe> allocator;
				allocator.alloc();
				exit(0);
			},
			testing::ExitedWithCode(0), "ERROR: Pages in use exist at exit in PagedAllocator: 14PagedLeakProbe");
}

TEST(PagedArray, ElementsSpanPagesOfThePool) {
	PagedArrayPool<int> pool(4);
	PagedArray<int> array;
	array.set_page_pool(&pool);
	for (int i = 0; i < 10; i++) {
		array.push_back(i * 10);
	}
	EXPECT_EQ(array.size(), 10u);
	EXPECT_EQ(&array[4] + 3, &array[7]); // Within one page they do.
	EXPECT_EQ(array[9], 90);

	array.remove_at_unordered(2);
	EXPECT_EQ(array[2], 90);
	EXPECT_EQ(array.size(), 9u);
	array.remove_at_unordered(8);
	EXPECT_EQ(array.size(), 8u);
}

TEST(PagedArray, PopBackReturnsAnEmptiedPageToThePool) {
	PagedArrayPool<int> pool(4);
	PagedArray<int> first;
	PagedArray<int> second;
	first.set_page_pool(&pool);
	second.set_page_pool(&pool);
	for (int i = 0; i < 5; i++) {
		first.push_back(i);
	}
	int *fifth = &first[4]; // Alone on the second page.
	first.pop_back();
	second.push_back(42);
	EXPECT_EQ(&second[0], fifth);
	EXPECT_EQ(second[0], 42);
}

TEST(PagedArray, MisuseIsReported) {
	PagedArrayPool<int> pool(4);
	PagedArrayPool<int> other_pool(4);
	PagedArray<int> orphan;
	ErrorCapture errors;

	orphan.push_back(1);
	EXPECT_TRUE(errors.has_error("Parameter \"page_pool\" is null.", "push_back"));
	EXPECT_EQ(orphan.size(), 0u);
	orphan.pop_back();
	EXPECT_TRUE(errors.has_error("Condition \"count == 0\" is true.", "pop_back"));

	PagedArray<int> array;
	array.set_page_pool(&pool);
	array.push_back(1);
	array.set_page_pool(&other_pool);
	EXPECT_TRUE(errors.has_error("Condition \"max_pages_used > 0\" is true.", "set_page_pool"));
	array.remove_at_unordered(3);
	EXPECT_TRUE(errors.has_error("Index p_index = 3 is out of bounds (count = 1).", "remove_at_unordered"));

	PagedArray<int> foreign;
	foreign.set_page_pool(&other_pool);
	foreign.push_back(2);
	array.merge_unordered(foreign);
	EXPECT_TRUE(errors.has_error("Condition \"page_pool != p_array.page_pool\" is true.", "merge_unordered"));
	EXPECT_EQ(array.size(), 1u);
	EXPECT_EQ(foreign.size(), 1u);
	EXPECT_EQ(array[0], 1);
	EXPECT_EQ(foreign[0], 2);
}

TEST(PagedArray, MergingMovesEveryElementAndLeavesNoPageBehind) {
	struct Case {
		int mine;
		int theirs;
	};
	const Case cases[] = { { 0, 0 }, { 0, 5 }, { 3, 0 }, { 3, 5 }, { 4, 4 }, { 3, 2 }, { 6, 7 }, { 2, 3 }, { 1, 8 }, { 9, 1 } };
	for (const Case &c : cases) {
		ErrorCapture errors;
		{
			PagedArrayPool<int> pool(4);
			PagedArray<int> mine;
			PagedArray<int> theirs;
			mine.set_page_pool(&pool);
			theirs.set_page_pool(&pool);
			std::vector<int> expected;
			for (int i = 0; i < c.mine; i++) {
				mine.push_back(i);
				expected.push_back(i);
			}
			for (int i = 0; i < c.theirs; i++) {
				theirs.push_back(100 + i);
				expected.push_back(100 + i);
			}
			mine.merge_unordered(theirs);
			EXPECT_EQ(theirs.size(), 0u);
			std::vector<int> merged;
			for (uint64_t i = 0; i < mine.size(); i++) {
				merged.push_back(mine[i]);
			}
			std::sort(merged.begin(), merged.end());
			EXPECT_EQ(merged, expected) << c.mine << " + " << c.theirs;
			// Appending and removing still work on the merged array.
			mine.push_back(7);
			mine.pop_back();
			theirs.push_back(8);
		}
		// The pool's destruction reports if any page was not given back.
		EXPECT_TRUE(errors.empty()) << c.mine << " + " << c.theirs;
	}
}

TEST(PagedArray, ArraysOnManyThreadsShareOnePool) {
	PagedArrayPool<int> pool(16);
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&pool, t] {
			PagedArray<int> array;
			array.set_page_pool(&pool);
			for (int round = 0; round < 50; round++) {
				for (int i = 0; i < 100; i++) {
					array.push_back(t * 1000 + i);
				}
				for (int i = 0; i < 100; i++) {
					EXPECT_EQ(array[uint64_t(i)], t * 1000 + i);
				}
				while (array.size() > 0) {
					array.pop_back();
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
}

TEST(PagedArrayDeathTest, PagesLentAtThePoolsEndAreReported) {
	EXPECT_EXIT(
			{
				disable_leak_checks();
				ReportEcho echo;
				PagedArrayPool<int> *pool = new PagedArrayPool<int>(4);
				PagedArray<int> *array = new PagedArray<int>;
				array->set_page_pool(pool);
				array->push_back(1);
				delete pool;
				exit(0);
			},
			testing::ExitedWithCode(0),
			regex_escaped("~PagedArrayPool: Condition \"pages_available < pages_allocated\" is true. | Pages in use exist at exit in PagedArrayPool"));
}

TEST(PagedArrayDeathTest, BadIndexIsFatal) {
	PagedArrayPool<int> pool(4);
	PagedArray<int> array;
	array.set_page_pool(&pool);
	array.push_back(1);
	EXPECT_DEATH((void)array[1], regex_escaped("FATAL: Index p_index = 1 is out of bounds (count = 1)."));
}

namespace {

// An element that knows its bin and, through the callback, its index.
struct Binned {
	int id = 0;
	uint64_t bin = 0;
	uint64_t index = ~uint64_t(0);
};

class IndexedBins : public BinSortedArray<Binned> {
	void _update_idx(Binned &r_element, uint64_t p_idx) override { r_element.index = p_idx; }
};

// Every element sits inside its bin's range and knows its index.
void expect_consistent(IndexedBins &p_bins) {
	for (uint64_t i = 0; i < p_bins.size(); i++) {
		ASSERT_EQ(p_bins[i].index, i);
		const uint64_t bin = p_bins[i].bin;
		ASSERT_LT(bin, p_bins.get_bin_count());
		ASSERT_GE(i, p_bins.get_bin_start(bin));
		ASSERT_LT(i, p_bins.get_bin_start(bin) + p_bins.get_bin_size(bin));
	}
}

} // namespace

TEST(BinSortedArray, InsertingIntoBinTwoCreatesTheBinsBelow) {
	PagedArrayPool<Binned> pool(8);
	IndexedBins bins;
	bins.set_page_pool(&pool);
	EXPECT_EQ(bins.get_bin_count(), 0u);
	Binned a{ 1, 0 };
	Binned b{ 2, 0 };
	bins.insert(a, 0);
	bins.insert(b, 0);
	EXPECT_EQ(bins.get_bin_count(), 1u);

	Binned c{ 3, 2 };
	EXPECT_EQ(bins.insert(c, 2), 0u);
	EXPECT_EQ(bins.get_bin_count(), 3u);
	EXPECT_EQ(bins.get_bin_size(2), 1u);
	EXPECT_EQ(bins.get_bin_size(1), 0u);
	EXPECT_EQ(bins.get_bin_size(0), 2u);
	EXPECT_EQ(bins.get_bin_start(0), 1u);
	EXPECT_EQ(bins[0].id, 3);
	expect_consistent(bins);
}

TEST(BinSortedArray, RandomMovesKeepBinsContiguous) {
	PagedArrayPool<Binned> pool(8);
	IndexedBins bins;
	bins.set_page_pool(&pool);
	std::mt19937 random(7);
	int next_id = 0;
	for (int step = 0; step < 1500; step++) {
		const uint32_t action = random() % 4;
		if (action < 2 || bins.size() == 0) {
			Binned element{ next_id++, random() % 5 };
			bins.insert(element, element.bin);
		} else if (action == 2) {
			const uint64_t index = random() % bins.size();
			const uint64_t bin = random() % 5;
			const int id = bins[index].id;
			const uint64_t new_index = bins.move(index, bin);
			bins[new_index].bin = bin;
			ASSERT_EQ(bins[new_index].id, id);
		} else {
			bins.remove_at(random() % bins.size());
		}
		expect_consistent(bins);
	}
}

TEST(BinSortedArray, BadIndicesAndBinsAreReported) {
	PagedArrayPool<Binned> pool(8);
	IndexedBins bins;
	bins.set_page_pool(&pool);
	Binned a{ 1, 0 };
	bins.insert(a, 0);
	ErrorCapture errors;

	EXPECT_EQ(bins.move(5, 1), ~uint64_t(0));
	EXPECT_TRUE(errors.has_error("Index p_idx = 5 is out of bounds (array.size() = 1).", "move"));
	bins.remove_at(1);
	EXPECT_TRUE(errors.has_error("Index p_idx = 1 is out of bounds (array.size() = 1).", "remove_at"));
	EXPECT_EQ(bins.get_bin_size(1), 0u);
	EXPECT_TRUE(errors.has_error("Condition \"p_bin >= get_bin_count()\" is true. Returning: 0", "get_bin_size"));
	EXPECT_EQ(bins.get_bin_start(1), 0xFFFFFFFFu);
	EXPECT_TRUE(errors.has_error("Condition \"p_bin >= get_bin_count()\" is true. Returning: ~0U", "get_bin_start"));
	EXPECT_EQ(bins.size(), 1u);
}
