#include "core/templates/paged_allocator.h"
#include "core/templates/rb_map.h"
#include "core/templates/rid_owner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

// RBMap against std::map, PagedAllocator against new/delete, and RID resolution against a hash table
// of ids, each pair in one process so that the ratios hold on a noisy machine.

namespace {

std::vector<int32_t> shuffled_keys(int64_t p_count) {
	std::vector<int32_t> keys;
	for (int64_t i = 0; i < p_count; i++) {
		keys.push_back(int32_t(i * 7));
	}
	std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
	return keys;
}

struct Record {
	int64_t a = 0;
	int64_t b = 0;
	int64_t c = 0;
	explicit Record(int64_t p_a = 0) :
			a(p_a) {}
};

} // namespace

static void BM_RBMapInsertFindErase(benchmark::State &state) {
	const std::vector<int32_t> keys = shuffled_keys(state.range(0));
	for (auto _ : state) {
		RBMap<int32_t, int32_t> map;
		for (int32_t key : keys) {
			map.insert(key, key);
		}
		int64_t found = 0;
		for (int32_t key : keys) {
			found += map.has(key + 1) + map.has(key);
		}
		for (int32_t key : keys) {
			map.erase(key);
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RBMapInsertFindErase)->Arg(1024)->Arg(65536);

static void BM_StdMapInsertFindErase(benchmark::State &state) {
	const std::vector<int32_t> keys = shuffled_keys(state.range(0));
	for (auto _ : state) {
		std::map<int32_t, int32_t> map;
		for (int32_t key : keys) {
			map[key] = key;
		}
		int64_t found = 0;
		for (int32_t key : keys) {
			found += map.count(key + 1) + map.count(key);
		}
		for (int32_t key : keys) {
			map.erase(key);
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdMapInsertFindErase)->Arg(1024)->Arg(65536);

static void BM_RBMapIterate(benchmark::State &state) {
	RBMap<int32_t, int32_t> map;
	for (int32_t key : shuffled_keys(state.range(0))) {
		map.insert(key, key);
	}
	for (auto _ : state) {
		int64_t sum = 0;
		for (const RBMap<int32_t, int32_t>::Element *e = map.front(); e; e = e->next()) {
			sum += e->value();
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RBMapIterate)->Arg(65536);

static void BM_StdMapIterate(benchmark::State &state) {
	std::map<int32_t, int32_t> map;
	for (int32_t key : shuffled_keys(state.range(0))) {
		map[key] = key;
	}
	for (auto _ : state) {
		int64_t sum = 0;
		for (const auto &pair : map) {
			sum += pair.second;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdMapIterate)->Arg(65536);

// Allocates a batch of objects, then frees them in a scrambled order.
template <bool PAGED, bool THREAD_SAFE>
static void BM_AllocateAndFree(benchmark::State &state) {
	const int64_t count = state.range(0);
	std::vector<size_t> order(size_t(count), 0);
	for (size_t i = 0; i < order.size(); i++) {
		order[i] = i;
	}
	std::shuffle(order.begin(), order.end(), std::mt19937(5));
	PagedAllocator<Record, THREAD_SAFE> allocator;
	std::vector<Record *> objects(size_t(count), nullptr);
	for (auto _ : state) {
		for (int64_t i = 0; i < count; i++) {
			objects[size_t(i)] = PAGED ? allocator.alloc(i) : new Record(i);
		}
		for (size_t i : order) {
			if (PAGED) {
				allocator.free(objects[i]);
			} else {
				delete objects[i];
			}
		}
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AllocateAndFree<true, false>)->Name("AllocateAndFree/PagedAllocator")->Arg(1024)->Arg(65536);
BENCHMARK(BM_AllocateAndFree<true, true>)->Name("AllocateAndFree/PagedAllocator (thread-safe)")->Arg(1024)->Arg(65536);
BENCHMARK(BM_AllocateAndFree<false, false>)->Name("AllocateAndFree/new and delete")->Arg(1024)->Arg(65536);

template <bool THREAD_SAFE>
static void BM_RIDGetOrNull(benchmark::State &state) {
	RID_Alloc<Record, THREAD_SAFE> alloc(1 << 20);
	std::vector<RID> rids;
	for (int64_t i = 0; i < state.range(0); i++) {
		rids.push_back(alloc.make_rid(Record(i)));
	}
	std::shuffle(rids.begin(), rids.end(), std::mt19937(9));
	for (auto _ : state) {
		int64_t sum = 0;
		for (const RID &rid : rids) {
			sum += alloc.get_or_null(rid)->a;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
	for (const RID &rid : rids) {
		alloc.free(rid);
	}
}
BENCHMARK(BM_RIDGetOrNull<false>)->Name("GetOrNull/RID_Alloc")->Arg(1024)->Arg(65536);
BENCHMARK(BM_RIDGetOrNull<true>)->Name("GetOrNull/RID_Alloc (thread-safe)")->Arg(1024)->Arg(65536);

static void BM_IdTableLookup(benchmark::State &state) {
	std::unordered_map<uint64_t, Record> table;
	std::vector<uint64_t> ids;
	std::mt19937_64 random(9);
	for (int64_t i = 0; i < state.range(0); i++) {
		const uint64_t id = random();
		table.emplace(id, Record(i));
		ids.push_back(id);
	}
	for (auto _ : state) {
		int64_t sum = 0;
		for (uint64_t id : ids) {
			auto it = table.find(id);
			sum += it == table.end() ? 0 : it->second.a;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IdTableLookup)->Name("GetOrNull/std::unordered_map of ids")->Arg(1024)->Arg(65536);
