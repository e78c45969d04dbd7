#include "core/templates/fixed_vector.h"
#include "core/templates/local_vector.h"
#include "core/templates/pooled_list.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A class-type element that may be moved bytewise: growth must not run its move constructor.
struct RelocatableCounter {
	static inline int moves = 0;
	int value = 0;
	RelocatableCounter(int p_value) :
			value(p_value) {}
	RelocatableCounter(const RelocatableCounter &) = default;
	RelocatableCounter(RelocatableCounter &&p_other) :
			value(p_other.value) { moves++; }
	RelocatableCounter &operator=(const RelocatableCounter &) = default;
	~RelocatableCounter() {}
};
DECLARE_RELOCATABLE(RelocatableCounter);

namespace {

template <class V>
std::vector<int> values_of(const V &p_vector) {
	std::vector<int> values;
	for (uint32_t i = 0; i < p_vector.size(); i++) {
		values.push_back(int(p_vector[i]));
	}
	return values;
}

LocalVector<int> make_vector(std::initializer_list<int> p_values) {
	LocalVector<int> vector;
	for (int v : p_values) {
		vector.push_back(v);
	}
	return vector;
}

} // namespace

TEST(LocalVector, TightGrowsExactlyOrdinaryByHalf) {
	LocalVector<int, true> tight;
	tight.reserve(5);
	EXPECT_EQ(tight.get_capacity(), 5u);
	tight.reserve(6);
	EXPECT_EQ(tight.get_capacity(), 6u);

	LocalVector<int> ordinary;
	ordinary.reserve(5);
	EXPECT_EQ(ordinary.get_capacity(), 5u);
	ordinary.reserve(6);
	EXPECT_EQ(ordinary.get_capacity(), 8u);

	LocalVector<int> pushed;
	std::vector<uint32_t> capacities;
	for (int i = 0; i < 6; i++) {
		pushed.push_back(i);
		capacities.push_back(pushed.get_capacity());
	}
	EXPECT_EQ(capacities, (std::vector<uint32_t>{ 2, 2, 3, 5, 5, 8 }));
}

TEST(LocalVector, ReserveBelowSizeKeepsCapacitySilently) {
	LocalVector<int> vector = make_vector({ 1, 2, 3 });
	const uint32_t capacity = vector.get_capacity();
	ErrorCapture errors;
	vector.reserve(1); // The warning is verbose-only, and verbose output is off.
	EXPECT_EQ(vector.get_capacity(), capacity);
	EXPECT_EQ(values_of(vector), (std::vector<int>{ 1, 2, 3 }));
	EXPECT_TRUE(errors.empty());
}

TEST(LocalVector, RemoveAtUnorderedMovesTheLastElementIn) {
	LocalVector<int> vector = make_vector({ 10, 20, 30, 40 });
	vector.remove_at_unordered(3); // The last index only shrinks.
	EXPECT_EQ(values_of(vector), (std::vector<int>{ 10, 20, 30 }));
	vector.remove_at_unordered(0);
	EXPECT_EQ(values_of(vector), (std::vector<int>{ 30, 20 }));

	vector.erase_unordered(99); // Absent: nothing happens.
	vector.erase_unordered(30);
	EXPECT_EQ(values_of(vector), (std::vector<int>{ 20 }));
}

TEST(LocalVector, InsertAndRemoveKeepOrder) {
	LocalVector<int> vector = make_vector({ 1, 2, 3 });
	vector.insert(1, 9);
	vector.insert(4, 7); // At the size: appends.
	vector.insert(0, vector[2]); // A value from the vector itself.
	EXPECT_EQ(values_of(vector), (std::vector<int>{ 2, 1, 9, 2, 3, 7 }));
	vector.remove_at(1);
	EXPECT_EQ(values_of(vector), (std::vector<int>{ 2, 9, 2, 3, 7 }));
	EXPECT_EQ(vector.find(2), 0);
	EXPECT_EQ(vector.find(2, 1), 2);
	EXPECT_EQ(vector.find(5), -1);
}

TEST(LocalVector, BadIndicesAreReportedAndChangeNothing) {
	LocalVector<int> vector = make_vector({ 1, 2, 3 });
	ErrorCapture errors;

	vector.insert(4, 5);
	EXPECT_TRUE(errors.has_error("Index p_pos = 4 is out of bounds (count + 1 = 4).", "insert"));
	vector.remove_at(3);
	EXPECT_TRUE(errors.has_error("Index p_index = 3 is out of bounds (count = 3).", "remove_at"));
	vector.remove_at_unordered(7);
	EXPECT_TRUE(errors.has_error("Index p_index = 7 is out of bounds (count = 3).", "remove_at_unordered"));

	EXPECT_EQ(errors.count(), 3u);
	EXPECT_EQ(values_of(vector), (std::vector<int>{ 1, 2, 3 }));
}

TEST(LocalVector, ResizeZeroFillsAndShrinkingKeepsMemory) {
	LocalVector<int64_t> vector;
	vector.resize(4);
	vector[3] = 5;
	vector.resize(1);
	EXPECT_EQ(vector.get_capacity(), 4u);
	vector.resize(4);
	EXPECT_EQ(vector[3], 0); // Zero-filled again, not the old 5.
}

TEST(LocalVector, ClassElementsAreConstructedAndDestroyedOnce) {
	CountedElement::live = 0;
	{
		LocalVector<CountedElement> vector;
		for (int i = 0; i < 20; i++) {
			vector.push_back(CountedElement(i));
		}
		EXPECT_EQ(CountedElement::live, 20);
		vector.remove_at(0);
		vector.remove_at_unordered(0);
		EXPECT_EQ(CountedElement::live, 18);
		EXPECT_EQ(vector[0].value, 19);
		EXPECT_EQ(vector[1].value, 2);
		vector.resize(25);
		EXPECT_EQ(CountedElement::live, 25);
		EXPECT_EQ(vector[24].value, 0);

		LocalVector<CountedElement> copy = vector;
		EXPECT_EQ(CountedElement::live, 50);
		LocalVector<CountedElement> moved = std::move(copy);
		EXPECT_EQ(copy.size(), 0u);
		EXPECT_EQ(moved.size(), 25u);
		EXPECT_EQ(CountedElement::live, 50);
	}
	EXPECT_EQ(CountedElement::live, 0);
}

TEST(LocalVector, GrowthMovesBytewiseOnlyRelocatableTypes) {
	// std::string keeps a pointer into itself; a bytewise move would leave it dangling.
	LocalVector<std::string> strings;
	for (int i = 0; i < 100; i++) {
		strings.push_back(std::to_string(i));
	}
	EXPECT_EQ(strings[0], "0");
	EXPECT_EQ(strings[99], "99");

	CountedElement::moves = 0;
	LocalVector<CountedElement> tracked;
	for (int i = 0; i < 3; i++) {
		tracked.push_back(CountedElement(i));
	}
	EXPECT_GT(CountedElement::moves, 3); // Growth moved them one by one.

	RelocatableCounter::moves = 0;
	LocalVector<RelocatableCounter> relocated;
	for (int i = 0; i < 50; i++) {
		relocated.push_back(RelocatableCounter(i));
	}
	EXPECT_EQ(RelocatableCounter::moves, 50); // Only the pushes themselves.
	EXPECT_EQ(relocated[49].value, 49);
}

TEST(LocalVectorDeathTest, BadReadIndexAndFailedAllocationAreFatal) {
	LocalVector<int> vector = make_vector({ 1, 2, 3 });
	EXPECT_DEATH((void)vector[3], regex_escaped("FATAL: Index p_index = 3 is out of bounds (count = 3)."));

	struct Huge {
		uint8_t bytes[1 << 20];
	};
	LocalVector<Huge, true> huge;
	EXPECT_DEATH(
			{
				ReportEcho echo;
				huge.reserve(UINT32_MAX);
			},
			regex_escaped("reserve: FATAL: Condition \"!data\" is true. | Out of memory"));
}

TEST(FixedVector, RefusesToGrowPastItsCapacity) {
	FixedVector<int, 3> vector;
	ErrorCapture errors;
	for (int i = 0; i < 4; i++) {
		vector.push_back(i);
	}
	EXPECT_TRUE(errors.has_error("Condition \"_size >= CAPACITY\" is true.", "push_back"));
	EXPECT_EQ(vector.size(), 3u);
	EXPECT_EQ(vector[2], 2);

	EXPECT_EQ(vector.resize_initialized(4), ERR_OUT_OF_MEMORY);
	EXPECT_TRUE(errors.has_error("Condition \"p_size > CAPACITY\" is true. Returning: ERR_OUT_OF_MEMORY", "resize_initialized"));
	EXPECT_EQ(vector.size(), 3u);

	EXPECT_EQ(vector.resize_initialized(1), OK);
	EXPECT_EQ(vector.resize_initialized(3), OK);
	EXPECT_EQ(vector[1], 0);
	EXPECT_EQ(vector[2], 0);
}

TEST(FixedVector, DestroysItsClassElements) {
	CountedElement::live = 0;
	{
		FixedVector<CountedElement, 4> vector;
		vector.push_back(CountedElement(1));
		EXPECT_EQ(vector.resize_initialized(4), OK);
		EXPECT_EQ(CountedElement::live, 4);
		FixedVector<CountedElement, 4> copy = vector;
		EXPECT_EQ(CountedElement::live, 8);
		EXPECT_EQ(vector.resize_initialized(2), OK);
		EXPECT_EQ(CountedElement::live, 6);
	}
	EXPECT_EQ(CountedElement::live, 0);
}

TEST(FixedVectorDeathTest, ReadingPastTheSizeIsFatal) {
	FixedVector<int, 4> vector;
	vector.push_back(1);
	EXPECT_DEATH((void)vector[1], regex_escaped("FATAL: Condition \"p_index >= _size\" is true."));
}

TEST(PooledList, ReusesTheMostRecentlyFreedSlotFirst) {
	PooledList<int> pool;
	uint32_t ids[3] = {};
	for (uint32_t &id : ids) {
		int *slot = pool.request(id);
		*slot = int(id) * 10;
	}
	EXPECT_EQ(ids[0], 0u);
	EXPECT_EQ(ids[2], 2u);
	EXPECT_EQ(pool.used_size(), 3u);

	pool.free(2);
	pool.free(0);
	uint32_t id = 99;
	pool.request(id);
	EXPECT_EQ(id, 0u);
	pool.request(id);
	EXPECT_EQ(id, 2u);
	pool.request(id);
	EXPECT_EQ(id, 3u); // No free slot left: the pool grows.
	EXPECT_EQ(pool.used_size(), 4u);
	EXPECT_EQ(pool[1], 10);
}

TEST(PooledList, BadAndDoubleFreesAreRefused) {
	PooledList<int> pool;
	uint32_t first = 0;
	pool.request(first);
	ErrorCapture errors;

	pool.free(5);
	EXPECT_TRUE(errors.has_error("Index p_id = 5 is out of bounds (list.size() = 1).", "free"));
	EXPECT_EQ(pool.used_size(), 1u);

	pool.free(first);
	pool.free(first); // Nothing is in use: a double free.
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"!_used_size\" is true.");
	EXPECT_EQ(errors.last().message, "_used_size has become out of sync, have you double freed an item?");
	EXPECT_EQ(errors.last().function, "free");

	// The slot was listed once, so it is handed out once.
	uint32_t a = 0;
	uint32_t b = 0;
	pool.request(a);
	pool.request(b);
	EXPECT_NE(a, b);
	EXPECT_EQ(pool.used_size(), 2u);
}
