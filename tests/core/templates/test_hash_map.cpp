#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/hashfuncs.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Sends every key to one home bucket, so that keys pile up in one cluster.
struct ClusterHasher {
	static uint32_t hash(int p_key) { return 7 + uint32_t(p_key % 2) * 23; }
};

// Every key hashes to 0, the empty-slot marker.
struct HashMapZeroHasher {
	static uint32_t hash(int) { return 0; }
};

template <class M>
std::vector<int> hash_map_keys_in_order(const M &p_map) {
	std::vector<int> keys;
	for (const auto &pair : p_map) {
		keys.push_back(pair.key);
	}
	return keys;
}

template <class S>
auto keys_of_set(const S &p_set) {
	std::vector<std::decay_t<decltype(*p_set.begin())>> keys;
	for (const auto &key : p_set) {
		keys.push_back(key);
	}
	return keys;
}

template <class S>
std::set<std::string> sorted_keys(const S &p_set) {
	std::set<std::string> keys;
	for (const std::string &key : p_set) {
		keys.insert(key);
	}
	return keys;
}

uint32_t buffer_hash(const char *p_text, uint32_t p_seed) {
	return hash_murmur3_buffer(p_text, strlen(p_text), p_seed);
}

} // namespace

TEST(HashFuncs, MurmurStepsMatchTheKnownValues) {
	EXPECT_EQ(HASH_MURMUR3_SEED, 0x7F07C65u);
	EXPECT_EQ(hash_murmur3_one_32(28), 0x4516F40Eu);
	EXPECT_EQ(hash_murmur3_one_32(27, 0x07F07C65), 0x176E7B6Du);
	EXPECT_EQ(hash_murmur3_one_64(0), 546098158u);
	EXPECT_EQ(hash_murmur3_one_64(0x0000000500000004ULL, 9), hash_murmur3_one_32(5, hash_murmur3_one_32(4, 9)));
	EXPECT_EQ(hash_fmix32(0), 0u);
	EXPECT_EQ(hash_fmix32(1), 0x514E28B7u);
}

TEST(HashFuncs, BufferHashIsMurmur3X86) {
	struct Case {
		const char *text;
		uint32_t seed;
		uint32_t hash;
	};
	const Case cases[] = {
		{ "", 0, 0 },
		{ "", 1, 0x514E28B7 },
		{ "", 0xFFFFFFFF, 0x81F16F39 },
		{ "a", 0, 0x3C2569B2 },
		{ "abc", 0, 0xB3DD93FA },
		{ "test", 0, 0xBA6BD213 },
		{ "Hello, world!", 1234, 0xFAF6CDB3 },
		{ "The quick brown fox jumps over the lazy dog", 0, 0x2E4FF723 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(buffer_hash(c.text, c.seed), c.hash) << '"' << c.text << "\" seed " << c.seed;
	}
}

TEST(HashFuncs, FloatsHashZerosAndNaNsAlike) {
	const float nan_a = std::numeric_limits<float>::quiet_NaN();
	const float nan_b = -std::numeric_limits<float>::signaling_NaN();
	EXPECT_EQ(hash_murmur3_one_float(0.0f), hash_murmur3_one_float(-0.0f));
	EXPECT_EQ(hash_murmur3_one_float(0.0f), hash_murmur3_one_32(0));
	EXPECT_EQ(hash_murmur3_one_float(nan_a), hash_murmur3_one_float(nan_b));
	EXPECT_EQ(hash_murmur3_one_float(nan_a), hash_murmur3_one_32(0x7fc00000));
	EXPECT_EQ(hash_murmur3_one_float(1.0f, 3), hash_murmur3_one_32(0x3f800000, 3));

	const double dnan = -std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(hash_murmur3_one_double(0.0), hash_murmur3_one_double(-0.0));
	EXPECT_EQ(hash_murmur3_one_double(0.0), 546098158u);
	EXPECT_EQ(hash_murmur3_one_double(dnan), hash_murmur3_one_64(0x7FF8000000000000ULL));
	EXPECT_EQ(hash_murmur3_one_double(1.0), hash_murmur3_one_64(0x3FF0000000000000ULL));
}

TEST(HashFuncs, DefaultHashersOfIntegersAndPointers) {
	EXPECT_EQ(HashMapHasherDefault::hash(int32_t(77)), hash_fmix32(77));
	EXPECT_EQ(HashMapHasherDefault::hash(uint8_t(200)), hash_fmix32(200));
	EXPECT_EQ(HashMapHasherDefault::hash(int32_t(-1)), hash_fmix32(0xFFFFFFFF));
	EXPECT_EQ(HashMapHasherDefault::hash(int32_t(0)), 0u); // The containers store it as 1.

	// The 64-bit mix, step by step.
	uint64_t v = 0x123456789ABCDEF0ULL;
	v = (v << 18) - v - 1;
	v ^= v >> 31;
	v *= 21;
	v ^= v >> 11;
	v *= 65;
	v ^= v >> 22;
	EXPECT_EQ(HashMapHasherDefault::hash(uint64_t(0x123456789ABCDEF0ULL)), uint32_t(v));
	int object = 0;
	EXPECT_EQ(HashMapHasherDefault::hash(&object), hash_one_uint64(uint64_t(reinterpret_cast<uintptr_t>(&object))));
}

TEST(HashFuncs, FastModuloEqualsTheRemainder) {
	EXPECT_EQ(hash_table_size_primes_inv[0], 0x3333333333333334ULL);
	EXPECT_EQ(hash_table_size_primes_inv[1], 0x13b13b13b13b13b2ULL);
	std::mt19937 random(5);
	for (uint32_t i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
		const uint32_t prime = hash_table_size_primes[i];
		for (uint32_t n : { 0u, 1u, prime - 1, prime, prime + 1, 0xFFFFFFFFu, 0x80000000u }) {
			ASSERT_EQ(hash_fastmod(n, hash_table_size_primes_inv[i], prime), n % prime) << n << " mod " << prime;
		}
		for (int j = 0; j < 1000; j++) {
			const uint32_t n = uint32_t(random());
			ASSERT_EQ(hash_fastmod(n, hash_table_size_primes_inv[i], prime), n % prime) << n << " mod " << prime;
		}
	}
}

TEST(HashMap, TextKeysHashByTheirCodePoints) {
	EXPECT_EQ(HashMapHasherDefault::hash(String()), 5381u);
	EXPECT_EQ(HashMapHasherDefault::hash(String("")), 5381u);
	EXPECT_EQ(HashMapHasherDefault::hash(String("a")), 5381u * 33 + 97);
	EXPECT_EQ(HashMapHasherDefault::hash(String(U"\u00e9")), HashMapHasherDefault::hash(String("\xe9"))); // Latin-1 é.

	HashMap<String, int> map;
	map.insert("alpha", 1);
	map.insert(U"\u00fcber", 2);
	map.insert("", 3);
	map[String("beta")] = 4;
	EXPECT_EQ(map.get(String("alpha")), 1);
	EXPECT_EQ(map.get(String(U"\u00fcber")), 2);
	EXPECT_EQ(map.get(String()), 3); // The null and the empty string are one key.
	EXPECT_TRUE(map.replace_key("beta", "gamma"));
	EXPECT_FALSE(map.has("beta"));
	EXPECT_TRUE(map.erase("alpha"));
	EXPECT_EQ(map.size(), 3u);

	HashSet<String> set;
	for (int i = 0; i < 100; i++) {
		set.insert(String::num_int64(i));
	}
	EXPECT_TRUE(set.erase("50"));
	EXPECT_TRUE(set.has("99"));
	EXPECT_FALSE(set.has("50"));
}

TEST(HashMap, Holds17In23SlotsAndGrowsAtThe18th) {
	HashMap<int, int> map;
	EXPECT_EQ(map.get_capacity(), 23u);
	for (int i = 0; i < 17; i++) {
		map.insert(i, i);
	}
	EXPECT_EQ(map.get_capacity(), 23u);
	map.insert(17, 17);
	EXPECT_EQ(map.get_capacity(), 47u);
	for (int i = 0; i < 18; i++) {
		ASSERT_EQ(map.get(i), i);
	}
	EXPECT_EQ(hash_map_keys_in_order(map), (std::vector<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 }));
}

TEST(HashMap, InsertsAtTheFrontOnRequestAndAssignsExistingKeys) {
	HashMap<int, std::string> map;
	map.insert(1, "one");
	map.insert(2, "two");
	map.insert(0, "zero", true);
	EXPECT_EQ(hash_map_keys_in_order(map), (std::vector<int>{ 0, 1, 2 }));
	EXPECT_EQ(map.begin()->value, "zero");
	EXPECT_EQ(map.last()->key, 2);

	HashMap<int, std::string>::Iterator it = map.insert(1, "ONE", true); // Existing: assigned, not moved.
	EXPECT_EQ(it->value, "ONE");
	EXPECT_EQ(hash_map_keys_in_order(map), (std::vector<int>{ 0, 1, 2 }));
	map[3] = "three";
	map[4]; // A default value.
	EXPECT_EQ(map.size(), 5u);
	EXPECT_EQ(*map.getptr(3), "three");
	EXPECT_EQ(*map.getptr(4), "");
	EXPECT_EQ(map.getptr(5), nullptr);
	EXPECT_FALSE(map.has(5));
	EXPECT_FALSE(map.find(5).valid());
	const HashMap<int, std::string> &read = map;
	EXPECT_EQ(read[1], "ONE");
}

TEST(HashMap, ErasingInsideAFullClusterKeepsEveryKeyFindable) {
	HashMap<int, int, ClusterHasher> map;
	for (int i = 0; i < 16; i++) {
		map.insert(i, i * 10);
	}
	for (int gone : { 4, 5, 0, 15 }) {
		ASSERT_TRUE(map.erase(gone));
		ASSERT_FALSE(map.has(gone));
	}
	EXPECT_FALSE(map.erase(4));
	for (int i = 0; i < 16; i++) {
		if (i == 0 || i == 4 || i == 5 || i == 15) {
			continue;
		}
		ASSERT_NE(map.getptr(i), nullptr) << i;
		EXPECT_EQ(*map.getptr(i), i * 10);
	}
	EXPECT_EQ(hash_map_keys_in_order(map), (std::vector<int>{ 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14 }));
}

TEST(HashMap, AHashOfZeroIsStoredAsOne) {
	HashMap<int, int, HashMapZeroHasher> map;
	for (int i = 0; i < 30; i++) {
		map.insert(i, -i);
	}
	EXPECT_EQ(map.size(), 30u);
	for (int i = 0; i < 30; i++) {
		ASSERT_TRUE(map.has(i)) << i;
	}
	EXPECT_TRUE(map.erase(12));
	EXPECT_FALSE(map.has(12));
	EXPECT_EQ(map.get(29), -29);

	HashSet<int, HashMapZeroHasher> set;
	for (int i = 0; i < 30; i++) {
		set.insert(i);
	}
	EXPECT_TRUE(set.erase(3));
	for (int i = 0; i < 30; i++) {
		ASSERT_EQ(set.has(i), i != 3) << i;
	}

	HashMap<int32_t, int> defaults; // Key 0 hashes to 0 under fmix32.
	defaults[0] = 5;
	EXPECT_EQ(defaults.get(0), 5);
}

TEST(HashMap, ReplaceKeyKeepsTheElementsPlace) {
	HashMap<int, int> map;
	ErrorCapture errors;
	EXPECT_FALSE(map.replace_key(1, 2));
	EXPECT_TRUE(errors.has_error("Condition \"_elements == nullptr || _size == 0\" is true. Returning: false", "replace_key"));

	for (int i = 1; i <= 4; i++) {
		map.insert(i, i * 10);
	}
	EXPECT_TRUE(map.replace_key(2, 20));
	EXPECT_EQ(hash_map_keys_in_order(map), (std::vector<int>{ 1, 20, 3, 4 }));
	EXPECT_EQ(map.get(20), 20);
	EXPECT_FALSE(map.has(2));
	EXPECT_TRUE(map.replace_key(3, 3));

	errors.clear();
	EXPECT_FALSE(map.replace_key(1, 4));
	EXPECT_TRUE(errors.has_error("Condition \"_lookup_idx_unchecked(p_new_key, new_hash, idx)\" is true. Returning: false", "replace_key"));
	EXPECT_FALSE(map.replace_key(9, 8));
	EXPECT_TRUE(errors.has_error("Condition \"!_lookup_idx(p_old_key, idx)\" is true. Returning: false", "replace_key"));
	EXPECT_EQ(hash_map_keys_in_order(map), (std::vector<int>{ 1, 20, 3, 4 }));
}

TEST(HashMap, ReserveOnlyGrows) {
	HashMap<int, int> map;
	map.reserve(100);
	EXPECT_EQ(map.get_capacity(), 193u);
	for (int i = 0; i < 100; i++) {
		map.insert(i, i);
	}
	EXPECT_EQ(map.get_capacity(), 193u);
	ErrorCapture errors;
	map.reserve(10); // Smaller than the size: kept, and the warning is verbose-only.
	EXPECT_EQ(map.get_capacity(), 193u);
	EXPECT_TRUE(errors.empty());
	map.reserve(400);
	EXPECT_EQ(map.get_capacity(), 769u);
	EXPECT_EQ(map.get(99), 99);

	errors.clear();
	map.reserve(UINT32_MAX); // Beyond the largest prime: refused.
	EXPECT_TRUE(errors.has_error("Condition \"new_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX\" is true.", "reserve"));
	EXPECT_EQ(map.get_capacity(), 769u);
	HashSet<int> set;
	set.reserve(UINT32_MAX);
	EXPECT_TRUE(errors.has_error("Condition \"new_capacity_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX\" is true.", "reserve"));
	EXPECT_EQ(set.get_capacity(), 23u);

	HashMap<int, int> small(3); // Starts from the smallest table.
	EXPECT_EQ(small.get_capacity(), 5u);
	for (int i = 0; i < 4; i++) {
		small.insert(i, i);
	}
	EXPECT_EQ(small.get_capacity(), 23u);
}

TEST(HashMap, CopiesMovesAndClearsKeepOrderAndLifetimes) {
	CountedElement::live = 0;
	{
		HashMap<int, CountedElement> map;
		for (int i = 0; i < 30; i++) {
			map.insert(i, CountedElement(i), i % 2 == 0);
		}
		HashMap<int, CountedElement> copy = map;
		EXPECT_EQ(CountedElement::live, 60);
		EXPECT_EQ(hash_map_keys_in_order(copy), hash_map_keys_in_order(map));

		HashMap<int, CountedElement> moved = std::move(copy);
		EXPECT_EQ(copy.size(), 0u);
		EXPECT_EQ(copy.begin(), copy.end());
		copy.insert(1, CountedElement(1)); // A moved-from map is empty and usable.
		EXPECT_EQ(CountedElement::live, 61);

		copy = map;
		EXPECT_EQ(CountedElement::live, 90);
		const uint32_t capacity = copy.get_capacity();
		copy.clear();
		EXPECT_EQ(copy.get_capacity(), capacity);
		EXPECT_EQ(CountedElement::live, 60);
		moved.remove(moved.find(3));
		moved.remove(moved.end());
		EXPECT_EQ(moved.size(), 29u);
		moved = std::move(map);
		EXPECT_EQ(CountedElement::live, 30);
	}
	EXPECT_EQ(CountedElement::live, 0);
}

TEST(HashMap, RandomOperationsMatchStdAndKeepOrder) {
	std::mt19937 random(42);
	HashMap<int, int> map;
	std::unordered_map<int, int> expected;
	std::vector<int> order;
	for (int step = 0; step < 20000; step++) {
		const int key = int(random() % 500);
		switch (random() % 5) {
			case 0:
			case 1:
			case 2: {
				const bool front = random() % 4 == 0;
				if (!expected.count(key)) {
					if (front) {
						order.insert(order.begin(), key);
					} else {
						order.push_back(key);
					}
				}
				map.insert(key, step, front);
				expected[key] = step;
			} break;
			case 3: {
				const bool erased = expected.erase(key) == 1;
				ASSERT_EQ(map.erase(key), erased);
				if (erased) {
					order.erase(std::find(order.begin(), order.end(), key));
				}
			} break;
			default: {
				const int *value = map.getptr(key);
				ASSERT_EQ(value != nullptr, expected.count(key) == 1);
				if (value) {
					ASSERT_EQ(*value, expected[key]);
				}
			} break;
		}
	}
	EXPECT_EQ(map.size(), expected.size());
	EXPECT_EQ(hash_map_keys_in_order(map), order);
}

TEST(HashMapDeathTest, MissingKeysAreFatalOnReading) {
	HashMap<int, int> map;
	map.insert(1, 1);
	EXPECT_DEATH(
			{
				ReportEcho echo;
				(void)map.get(2);
			},
			regex_escaped("get: FATAL: Condition \"!exists\" is true. | HashMap key not found."));
	const HashMap<int, int> &read = map;
	EXPECT_DEATH((void)read[2], regex_escaped("FATAL: Condition \"!exists\" is true."));
	HashMap<int, int> empty;
	EXPECT_DEATH((void)empty.get(0), regex_escaped("HashMap key not found."));
}

TEST(HashSet, GrowsLikeTheMapAndKeepsKeysDense) {
	HashSet<int> set;
	for (int i = 0; i < 17; i++) {
		set.insert(i * 3);
	}
	EXPECT_EQ(set.get_capacity(), 23u);
	EXPECT_EQ(*set.insert(51), 51);
	EXPECT_EQ(set.get_capacity(), 47u);
	EXPECT_EQ(*set.insert(51), 51); // Already there.
	EXPECT_EQ(set.size(), 18u);

	EXPECT_TRUE(set.erase(0)); // The last key takes the hole.
	std::vector<int> keys = keys_of_set(set);
	EXPECT_EQ(keys.front(), 51);
	EXPECT_EQ(keys.size(), 17u);
	EXPECT_FALSE(set.erase(0));
	EXPECT_TRUE(set.find(3).valid());
	EXPECT_FALSE(set.find(4).valid());
}

TEST(HashSet, RandomOperationsMatchStdSet) {
	std::mt19937 random(3);
	std::set<std::string> expected;
	struct StringHasher {
		static uint32_t hash(const std::string &p_key) { return hash_murmur3_buffer(p_key.data(), p_key.size()); }
	};
	HashSet<std::string, StringHasher> hashed;
	for (int step = 0; step < 10000; step++) {
		const std::string key = std::to_string(random() % 400);
		if (random() % 3) {
			hashed.insert(key);
			expected.insert(key);
		} else {
			ASSERT_EQ(hashed.erase(key), expected.erase(key) == 1);
		}
	}
	EXPECT_EQ(hashed.size(), expected.size());
	EXPECT_EQ(sorted_keys(hashed), expected);
	for (const std::string &key : expected) {
		ASSERT_TRUE(hashed.has(key));
	}

	HashSet<std::string, StringHasher> copy = hashed;
	EXPECT_EQ(sorted_keys(copy), expected);
	copy.clear();
	EXPECT_TRUE(copy.is_empty());
	copy = hashed;
	copy.reserve(5000);
	EXPECT_EQ(sorted_keys(copy), expected);
}
