#include "core/string/ustring.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

// HashMap and AHashMap against std::unordered_map and absl::flat_hash_map, all in one process so that
// the ratios hold on a noisy machine. Each peer inserts, finds (hits and misses) and erases the same
// keys.

namespace {

// String keys hash with the engine's text hash in every peer, so only the tables differ.
struct TextHasher {
	size_t operator()(const String &p_key) const { return p_key.hash(); }
};

template <class K>
struct KeyTraits;

template <>
struct KeyTraits<int32_t> {
	using Hasher = HashMapHasherDefault;
	static int32_t make(uint32_t p_seed) { return int32_t(p_seed); }
};

template <>
struct KeyTraits<String> {
	using Hasher = HashMapHasherDefault;
	static String make(uint32_t p_seed) { return String(("node_path/" + std::to_string(p_seed) + "/property").c_str()); }
};

template <class K>
struct OrvelHashMap {
	HashMap<K, int32_t, typename KeyTraits<K>::Hasher> map;
	void insert(const K &p_key, int32_t p_value) { map.insert(p_key, p_value); }
	bool has(const K &p_key) const { return map.getptr(p_key) != nullptr; }
	void erase(const K &p_key) { map.erase(p_key); }
};

template <class K>
struct OrvelAHashMap {
	AHashMap<K, int32_t, typename KeyTraits<K>::Hasher> map;
	void insert(const K &p_key, int32_t p_value) { map.insert(p_key, p_value); }
	bool has(const K &p_key) const { return map.getptr(p_key) != nullptr; }
	void erase(const K &p_key) { map.erase(p_key); }
};

template <class K>
struct StdUnorderedMap {
	using Hash = std::conditional_t<std::is_same_v<K, String>, TextHasher, std::hash<K>>;
	std::unordered_map<K, int32_t, Hash> map;
	void insert(const K &p_key, int32_t p_value) { map[p_key] = p_value; }
	bool has(const K &p_key) const { return map.find(p_key) != map.end(); }
	void erase(const K &p_key) { map.erase(p_key); }
};

template <class K>
struct AbslFlatHashMap {
	using Hash = std::conditional_t<std::is_same_v<K, String>, TextHasher, absl::Hash<K>>;
	absl::flat_hash_map<K, int32_t, Hash> map;
	void insert(const K &p_key, int32_t p_value) { map[p_key] = p_value; }
	bool has(const K &p_key) const { return map.find(p_key) != map.end(); }
	void erase(const K &p_key) { map.erase(p_key); }
};

// p_count distinct keys in random order, and as many others that are never inserted.
template <class K>
void make_keys(int64_t p_count, std::vector<K> &r_present, std::vector<K> &r_absent) {
	std::mt19937 random(1);
	std::vector<uint32_t> seeds;
	for (int64_t i = 0; i < p_count * 2; i++) {
		seeds.push_back(uint32_t(i) * 2654435761u);
	}
	std::shuffle(seeds.begin(), seeds.end(), random);
	for (int64_t i = 0; i < p_count; i++) {
		r_present.push_back(KeyTraits<K>::make(seeds[size_t(i)]));
		r_absent.push_back(KeyTraits<K>::make(seeds[size_t(p_count + i)]));
	}
}

template <class Map, class K>
void BM_Insert(benchmark::State &state) {
	std::vector<K> keys, absent;
	make_keys<K>(state.range(0), keys, absent);
	for (auto _ : state) {
		Map map;
		for (size_t i = 0; i < keys.size(); i++) {
			map.insert(keys[i], int32_t(i));
		}
		benchmark::DoNotOptimize(map);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Map, class K, bool HIT>
void BM_Find(benchmark::State &state) {
	std::vector<K> keys, absent;
	make_keys<K>(state.range(0), keys, absent);
	Map map;
	for (size_t i = 0; i < keys.size(); i++) {
		map.insert(keys[i], int32_t(i));
	}
	const std::vector<K> &probes = HIT ? keys : absent;
	for (auto _ : state) {
		int64_t found = 0;
		for (const K &key : probes) {
			found += map.has(key);
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Map, class K>
void BM_Erase(benchmark::State &state) {
	std::vector<K> keys, absent;
	make_keys<K>(state.range(0), keys, absent);
	for (auto _ : state) {
		state.PauseTiming();
		Map map;
		for (size_t i = 0; i < keys.size(); i++) {
			map.insert(keys[i], int32_t(i));
		}
		state.ResumeTiming();
		for (const K &key : keys) {
			map.erase(key);
		}
		benchmark::DoNotOptimize(map);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

#define ORVEL_HASH_MAP_BENCHMARKS(m_key, m_name)                                                                                \
	BENCHMARK(BM_Insert<OrvelHashMap<m_key>, m_key>)->Name("Insert/" m_name "/HashMap")->Arg(1024)->Arg(65536);                 \
	BENCHMARK(BM_Insert<OrvelAHashMap<m_key>, m_key>)->Name("Insert/" m_name "/AHashMap")->Arg(1024)->Arg(65536);               \
	BENCHMARK(BM_Insert<StdUnorderedMap<m_key>, m_key>)->Name("Insert/" m_name "/std::unordered_map")->Arg(1024)->Arg(65536);   \
	BENCHMARK(BM_Insert<AbslFlatHashMap<m_key>, m_key>)->Name("Insert/" m_name "/absl::flat_hash_map")->Arg(1024)->Arg(65536);  \
	BENCHMARK(BM_Find<OrvelHashMap<m_key>, m_key, true>)->Name("Hit/" m_name "/HashMap")->Arg(1024)->Arg(65536);                \
	BENCHMARK(BM_Find<OrvelAHashMap<m_key>, m_key, true>)->Name("Hit/" m_name "/AHashMap")->Arg(1024)->Arg(65536);              \
	BENCHMARK(BM_Find<StdUnorderedMap<m_key>, m_key, true>)->Name("Hit/" m_name "/std::unordered_map")->Arg(1024)->Arg(65536);  \
	BENCHMARK(BM_Find<AbslFlatHashMap<m_key>, m_key, true>)->Name("Hit/" m_name "/absl::flat_hash_map")->Arg(1024)->Arg(65536); \
	BENCHMARK(BM_Find<OrvelHashMap<m_key>, m_key, false>)->Name("Miss/" m_name "/HashMap")->Arg(1024)->Arg(65536);              \
	BENCHMARK(BM_Find<OrvelAHashMap<m_key>, m_key, false>)->Name("Miss/" m_name "/AHashMap")->Arg(1024)->Arg(65536);            \
	BENCHMARK(BM_Find<StdUnorderedMap<m_key>, m_key, false>)->Name("Miss/" m_name "/std::unordered_map")->Arg(1024)->Arg(65536); \
	BENCHMARK(BM_Find<AbslFlatHashMap<m_key>, m_key, false>)->Name("Miss/" m_name "/absl::flat_hash_map")->Arg(1024)->Arg(65536); \
	BENCHMARK(BM_Erase<OrvelHashMap<m_key>, m_key>)->Name("Erase/" m_name "/HashMap")->Arg(1024)->Arg(65536);                   \
	BENCHMARK(BM_Erase<OrvelAHashMap<m_key>, m_key>)->Name("Erase/" m_name "/AHashMap")->Arg(1024)->Arg(65536);                 \
	BENCHMARK(BM_Erase<StdUnorderedMap<m_key>, m_key>)->Name("Erase/" m_name "/std::unordered_map")->Arg(1024)->Arg(65536);     \
	BENCHMARK(BM_Erase<AbslFlatHashMap<m_key>, m_key>)->Name("Erase/" m_name "/absl::flat_hash_map")->Arg(1024)->Arg(65536)

ORVEL_HASH_MAP_BENCHMARKS(int32_t, "int");
ORVEL_HASH_MAP_BENCHMARKS(String, "String");
