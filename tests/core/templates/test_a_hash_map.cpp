#include "core/string/ustring.h"
#include "core/templates/a_hash_map.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct StringHasher {
	static uint32_t hash(const std::string &p_key) { return hash_murmur3_buffer(p_key.data(), p_key.size()); }
};

struct ZeroHasher {
	static uint32_t hash(int32_t) { return 0; }
};

template <class M>
std::vector<int32_t> keys_in_order(const M &p_map) {
	std::vector<int32_t> keys;
	for (const auto &pair : p_map) {
		keys.push_back(pair.key);
	}
	return keys;
}

} // namespace

TEST(AHashMap, GrowsFrom16To32AtThe13thInsert) {
	AHashMap<int32_t, int32_t> map;
	EXPECT_EQ(map.get_capacity(), 16u);
	for (int32_t i = 0; i < 12; i++) {
		map.insert(i, i * 2);
	}
	EXPECT_EQ(map.get_capacity(), 16u);
	map.insert(12, 24);
	EXPECT_EQ(map.get_capacity(), 32u);
	for (int32_t i = 0; i < 13; i++) {
		ASSERT_EQ(map.get(i), i * 2);
		ASSERT_EQ(map.find_index(i), i); // Growth keeps every pair's index.
	}
}

TEST(AHashMap, ErasingMovesTheLastPairIntoTheHole) {
	AHashMap<int32_t, int32_t> map;
	map.insert(10, 1);
	map.insert(20, 2);
	map.insert(30, 3);
	EXPECT_TRUE(map.erase(10));
	EXPECT_EQ(keys_in_order(map), (std::vector<int32_t>{ 30, 20 }));
	EXPECT_EQ(map.get_by_index(0).key, 30);
	EXPECT_EQ(map.get(30), 3);
	EXPECT_FALSE(map.erase(10));
	EXPECT_TRUE(map.erase_by_index(1));
	EXPECT_FALSE(map.erase_by_index(1)); // Now past the size.
	EXPECT_EQ(keys_in_order(map), (std::vector<int32_t>{ 30 }));
	map.remove(map.find(30));
	map.remove(map.end());
	EXPECT_TRUE(map.is_empty());
}

TEST(AHashMap, KeyZeroAndZeroHashesAreStoredAsOne) {
	AHashMap<int32_t, int32_t> map;
	map[0] = 7; // fmix32(0) is 0.
	EXPECT_TRUE(map.has(0));
	EXPECT_EQ(map[0], 7);

	AHashMap<int32_t, int32_t, ZeroHasher> zeros;
	for (int32_t i = 0; i < 20; i++) {
		zeros.insert(i, i);
	}
	EXPECT_TRUE(zeros.erase(5));
	for (int32_t i = 0; i < 20; i++) {
		ASSERT_EQ(zeros.has(i), i != 5) << i;
	}
}

TEST(AHashMap, ReplaceKeyKeepsTheIndexAndRefusesCollisions) {
	AHashMap<int32_t, int32_t> map;
	map.insert(1, 10);
	map.insert(2, 20);
	map.insert(3, 30);
	ErrorCapture errors;

	EXPECT_FALSE(map.replace_key(1, 2));
	EXPECT_TRUE(errors.has_error("Condition \"_lookup_idx(p_new_key, element_idx, meta_idx)\" is true. Returning: false", "replace_key"));
	EXPECT_FALSE(map.replace_key(9, 8));
	EXPECT_TRUE(errors.has_error("Condition \"!_lookup_idx(p_old_key, element_idx, meta_idx)\" is true. Returning: false", "replace_key"));
	EXPECT_EQ(keys_in_order(map), (std::vector<int32_t>{ 1, 2, 3 }));
	EXPECT_EQ(map.get(1), 10);
	EXPECT_EQ(map.get(2), 20);

	EXPECT_TRUE(map.replace_key(3, 3));
	EXPECT_TRUE(map.replace_key(2, 22));
	EXPECT_EQ(keys_in_order(map), (std::vector<int32_t>{ 1, 22, 3 }));
	EXPECT_EQ(map.get(22), 20);
	EXPECT_FALSE(map.has(2));
	EXPECT_EQ(errors.count(), 2u);
}

TEST(AHashMap, ReserveBeforeTheArraysOnlyPlans) {
	AHashMap<int32_t, int32_t> map;
	map.reserve(2);
	EXPECT_EQ(map.get_capacity(), 4u);
	map.reserve(17);
	EXPECT_EQ(map.get_capacity(), 32u);
	map.insert(1, 1);
	map.reserve(2); // With arrays, nothing changes.
	EXPECT_EQ(map.get_capacity(), 32u);
	map.reserve(100);
	EXPECT_EQ(map.get_capacity(), 128u);
	EXPECT_EQ(map.get(1), 1);

	AHashMap<int32_t, int32_t> sized(5);
	EXPECT_EQ(sized.get_capacity(), 8u);
	sized.reserve(UINT32_MAX); // Planned only; the capacity stays within 32 bits.
	EXPECT_EQ(sized.get_capacity(), 0x80000000u);
}

TEST(AHashMap, AMovedFromMapIsReusable) {
	AHashMap<int32_t, int32_t> map;
	map.insert(1, 1);
	AHashMap<int32_t, int32_t> taken = std::move(map);
	EXPECT_EQ(taken.get(1), 1);
	EXPECT_EQ(map.size(), 0u);
	EXPECT_EQ(map.begin(), map.end());
	map.insert(5, 50);
	map.insert(6, 60);
	EXPECT_EQ(map.get_capacity(), 4u);
	EXPECT_EQ(map.get(5), 50);
	EXPECT_EQ(map.get(6), 60);

	AHashMap<int32_t, int32_t> assigned;
	assigned.insert(9, 9);
	assigned = std::move(taken);
	EXPECT_FALSE(assigned.has(9));
	EXPECT_EQ(assigned.get(1), 1);
}

TEST(AHashMap, CopiesAtTheSameCapacity) {
	AHashMap<int32_t, int32_t> map(100);
	for (int32_t i = 0; i < 40; i++) {
		map.insert(i, -i);
	}
	map.erase(3);
	AHashMap<int32_t, int32_t> copy = map;
	EXPECT_EQ(copy.get_capacity(), map.get_capacity());
	EXPECT_EQ(keys_in_order(copy), keys_in_order(map));
	for (int32_t i = 0; i < 40; i++) {
		ASSERT_EQ(copy.has(i), i != 3);
	}

	AHashMap<int32_t, int32_t> empty(200);
	AHashMap<int32_t, int32_t> empty_copy = empty;
	EXPECT_EQ(empty_copy.get_capacity(), 256u);
	copy = empty;
	EXPECT_EQ(copy.get_capacity(), 256u);
	EXPECT_EQ(copy.size(), 0u);
	copy = map;
	copy = copy;
	EXPECT_EQ(copy.size(), 39u);

	const uint32_t capacity = copy.get_capacity();
	copy.clear();
	EXPECT_EQ(copy.get_capacity(), capacity);
	EXPECT_FALSE(copy.has(1));
	copy.reset();
	EXPECT_EQ(copy.get_capacity(), 16u);
}

TEST(AHashMap, IteratorsWalkThePairArray) {
	AHashMap<int32_t, int32_t> map = { { 1, 10 }, { 2, 20 }, { 1, 11 }, { 3, 30 } };
	EXPECT_EQ(map.size(), 3u);
	EXPECT_EQ(map.get(1), 11);
	EXPECT_FALSE((AHashMap<int32_t, int32_t>().last().valid()));

	AHashMap<int32_t, int32_t>::Iterator it = map.last();
	EXPECT_EQ(it->key, 3);
	--it;
	EXPECT_EQ(it->key, 2);
	--it;
	--it; // Past the first pair: the end iterator.
	EXPECT_EQ(it, map.end());
	EXPECT_FALSE(it.valid());

	map.insert_new(4, 40);
	map[5] = 50;
	const AHashMap<int32_t, int32_t> &read = map;
	EXPECT_EQ(read[4], 40);
	EXPECT_EQ(*read.getptr(5), 50);
	EXPECT_EQ(read.getptr(6), nullptr);
	EXPECT_EQ(read.find(6), read.end());
	EXPECT_EQ(read.find_index(6), -1);
	EXPECT_EQ(keys_in_order(read), (std::vector<int32_t>{ 1, 2, 3, 4, 5 }));
}

TEST(AHashMap, ClassPairsSurviveGrowthAndErasure) {
	CountedElement::live = 0;
	{
		AHashMap<std::string, CountedElement, StringHasher> map;
		for (int i = 0; i < 200; i++) {
			map.insert("key number " + std::to_string(i), CountedElement(i));
		}
		for (int i = 0; i < 200; i += 3) {
			ASSERT_TRUE(map.erase("key number " + std::to_string(i)));
		}
		for (int i = 0; i < 200; i++) {
			const CountedElement *value = map.getptr("key number " + std::to_string(i));
			ASSERT_EQ(value != nullptr, i % 3 != 0);
			if (value) {
				EXPECT_EQ(value->value, i);
			}
		}
		EXPECT_EQ(CountedElement::live, int(map.size()));
		AHashMap<std::string, CountedElement, StringHasher> copy = map;
		EXPECT_EQ(CountedElement::live, 2 * int(map.size()));
		copy.clear();
		EXPECT_EQ(CountedElement::live, int(map.size()));
	}
	EXPECT_EQ(CountedElement::live, 0);
}

TEST(AHashMap, TextKeysUseTheSharedInstance) {
	AHashMap<String, int32_t> map;
	for (int32_t i = 0; i < 100; i++) {
		map.insert(String::num_int64(i), i);
	}
	EXPECT_EQ(map.get_capacity(), 256u);
	EXPECT_TRUE(map.erase("0")); // "99" takes its place.
	EXPECT_EQ(map.get_by_index(0).key, "99");
	EXPECT_TRUE(map.replace_key("98", U"\u00e9"));
	AHashMap<String, int32_t> copy = map;
	EXPECT_EQ(copy.get(U"\u00e9"), 98);
	EXPECT_EQ(copy.get("42"), 42);
	EXPECT_FALSE(copy.has("0"));
	map[String()] = -1;
	EXPECT_EQ(map.get(""), -1);
}

TEST(AHashMap, RandomOperationsMatchStd) {
	std::mt19937 random(11);
	AHashMap<int32_t, int32_t> map;
	std::unordered_map<int32_t, int32_t> expected;
	for (int step = 0; step < 20000; step++) {
		const int32_t key = int32_t(random() % 700) - 100;
		switch (random() % 4) {
			case 0:
			case 1:
				map.insert(key, step);
				expected[key] = step;
				break;
			case 2:
				ASSERT_EQ(map.erase(key), expected.erase(key) == 1);
				break;
			default: {
				const int32_t index = map.find_index(key);
				ASSERT_EQ(index >= 0, expected.count(key) == 1);
				if (index >= 0) {
					ASSERT_EQ(map.get_by_index(uint32_t(index)).key, key);
					ASSERT_EQ(map.get_by_index(uint32_t(index)).value, expected[key]);
				}
			} break;
		}
	}
	EXPECT_EQ(map.size(), expected.size());
	for (const auto &pair : map) {
		ASSERT_EQ(expected.at(pair.key), pair.value);
	}
}

TEST(AHashMapDeathTest, MissingKeysAndBadIndicesAreFatal) {
	AHashMap<int32_t, int32_t> map;
	map.insert(1, 1);
	map.insert(2, 2);
	map.insert(3, 3);
	EXPECT_DEATH((void)map.get_by_index(3), regex_escaped("FATAL: Index p_index = 3 is out of bounds (_size = 3)."));
	EXPECT_DEATH(
			{
				ReportEcho echo;
				(void)map.get(4);
			},
			regex_escaped("get: FATAL: Condition \"!exists\" is true. | AHashMap key not found."));
	const AHashMap<int32_t, int32_t> &read = map;
	EXPECT_DEATH((void)read[4], regex_escaped("FATAL: Condition \"!exists\" is true."));
}
