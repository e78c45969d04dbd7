#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

// Dictionary against the standard and Abseil maps, all hashing and comparing keys the same way, and
// Array::push_back against std::vector<Variant>.

namespace {

struct VariantHash {
	size_t operator()(const Variant &p_key) const { return p_key.hash(); }
};

struct VariantEqual {
	bool operator()(const Variant &p_lhs, const Variant &p_rhs) const { return TextKeyComparator::compare(p_lhs, p_rhs); }
};

constexpr int KEY_COUNT = 1000;

std::vector<Variant> make_keys(bool p_strings) {
	std::vector<Variant> keys;
	keys.reserve(KEY_COUNT);
	for (int i = 0; i < KEY_COUNT; i++) {
		keys.push_back(p_strings ? Variant(String("key_") + String::num_int64(i)) : Variant(int64_t(i) * 7919));
	}
	return keys;
}

template <class Map>
void insert_and_find(benchmark::State &p_state, bool p_strings) {
	const std::vector<Variant> keys = make_keys(p_strings);
	for (auto _ : p_state) {
		Map map;
		for (const Variant &key : keys) {
			map[key] = key;
		}
		int64_t found = 0;
		for (const Variant &key : keys) {
			found += map.count(key) != 0;
		}
		benchmark::DoNotOptimize(found);
	}
}

void dictionary_insert_and_find(benchmark::State &p_state, bool p_strings) {
	const std::vector<Variant> keys = make_keys(p_strings);
	for (auto _ : p_state) {
		Dictionary dictionary;
		for (const Variant &key : keys) {
			dictionary[key] = key;
		}
		int64_t found = 0;
		for (const Variant &key : keys) {
			found += dictionary.getptr(key) != nullptr;
		}
		benchmark::DoNotOptimize(found);
	}
}

void BM_DictionaryInt(benchmark::State &p_state) { dictionary_insert_and_find(p_state, false); }
void BM_DictionaryString(benchmark::State &p_state) { dictionary_insert_and_find(p_state, true); }
void BM_UnorderedMapInt(benchmark::State &p_state) {
	insert_and_find<std::unordered_map<Variant, Variant, VariantHash, VariantEqual>>(p_state, false);
}
void BM_UnorderedMapString(benchmark::State &p_state) {
	insert_and_find<std::unordered_map<Variant, Variant, VariantHash, VariantEqual>>(p_state, true);
}
void BM_AbslFlatHashMapInt(benchmark::State &p_state) {
	insert_and_find<absl::flat_hash_map<Variant, Variant, VariantHash, VariantEqual>>(p_state, false);
}
void BM_AbslFlatHashMapString(benchmark::State &p_state) {
	insert_and_find<absl::flat_hash_map<Variant, Variant, VariantHash, VariantEqual>>(p_state, true);
}

void BM_VariantArrayPushBack(benchmark::State &p_state) {
	for (auto _ : p_state) {
		Array array;
		for (int i = 0; i < KEY_COUNT; i++) {
			array.push_back(i);
		}
		benchmark::DoNotOptimize(array.size());
	}
}

void BM_VariantStdVectorPushBack(benchmark::State &p_state) {
	for (auto _ : p_state) {
		std::vector<Variant> array;
		for (int i = 0; i < KEY_COUNT; i++) {
			array.push_back(i);
		}
		benchmark::DoNotOptimize(array.size());
	}
}

} // namespace

BENCHMARK(BM_DictionaryInt);
BENCHMARK(BM_UnorderedMapInt);
BENCHMARK(BM_AbslFlatHashMapInt);
BENCHMARK(BM_DictionaryString);
BENCHMARK(BM_UnorderedMapString);
BENCHMARK(BM_AbslFlatHashMapString);
BENCHMARK(BM_VariantArrayPushBack);
BENCHMARK(BM_VariantStdVectorPushBack);
