#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/os/thread.h"
#include "core/variant/array.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// Every load asks the resource cache first; a hit must cost about what a locked hash lookup costs.
// Run BM_ResourceCacheGetRefHit against BM_PeerLockedMapHit and read the ratio.

namespace {

constexpr int BENCH_CACHED_RESOURCES = 1000;

// A resource holding its sub-resources in one stored array.
class BenchResourceHolder : public Resource {
	OVCLASS(BenchResourceHolder, Resource);

public:
	Array items;
	void set_items(const Array &p_items) { items = p_items; }
	Array get_items() const { return items; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_items", &BenchResourceHolder::set_items);
		ClassDB::bind_method("get_items", &BenchResourceHolder::get_items);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::ARRAY, "items"), "set_items", "get_items");
	}
};

void ensure_resource_classes_for_bench() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		// Other benchmarks of this executable may have registered the base class already.
		if (!ClassDB::class_exists("Resource")) {
			ClassDB::register_class<Resource>();
		}
		ClassDB::register_class<BenchResourceHolder>();
		return true;
	}();
	(void)registered;
}

std::string bench_resource_path(int p_index) {
	return "res://bench/resource_" + std::to_string(p_index) + ".tres";
}

void BM_ResourceCacheGetRefHit(benchmark::State &p_state) {
	ensure_resource_classes_for_bench();
	std::vector<Ref<BenchResourceHolder>> held;
	std::vector<String> paths;
	for (int i = 0; i < BENCH_CACHED_RESOURCES; i++) {
		Ref<BenchResourceHolder> resource;
		resource.instantiate();
		paths.push_back(String(bench_resource_path(i).c_str()));
		resource->set_path(paths.back());
		held.push_back(resource);
	}
	size_t next = 0;
	for (auto _ : p_state) {
		Ref<Resource> found = ResourceCache::get_ref(paths[next]);
		benchmark::DoNotOptimize(found.ptr());
		next = next + 1 == paths.size() ? 0 : next + 1;
	}
}
BENCHMARK(BM_ResourceCacheGetRefHit)->Iterations(1000000);

void BM_PeerLockedMapHit(benchmark::State &p_state) {
	std::unordered_map<std::string, void *> table;
	std::mutex lock;
	std::vector<std::string> paths;
	std::vector<int> values(BENCH_CACHED_RESOURCES);
	for (int i = 0; i < BENCH_CACHED_RESOURCES; i++) {
		paths.push_back(bench_resource_path(i));
		table[paths.back()] = &values[size_t(i)];
	}
	size_t next = 0;
	for (auto _ : p_state) {
		void *found = nullptr;
		{
			std::lock_guard<std::mutex> guard(lock);
			auto entry = table.find(paths[next]);
			found = entry != table.end() ? entry->second : nullptr;
		}
		benchmark::DoNotOptimize(found);
		next = next + 1 == paths.size() ? 0 : next + 1;
	}
}
BENCHMARK(BM_PeerLockedMapHit)->Iterations(1000000);

void BM_ResourceDuplicateBuiltInSubResources(benchmark::State &p_state) {
	ensure_resource_classes_for_bench();
	Ref<BenchResourceHolder> source;
	source.instantiate();
	for (int i = 0; i < 10000; i++) {
		Ref<BenchResourceHolder> sub;
		sub.instantiate();
		source->items.push_back(sub);
	}
	for (auto _ : p_state) {
		Ref<Resource> copy = source->duplicate(true);
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(BM_ResourceDuplicateBuiltInSubResources)->Unit(benchmark::kMillisecond);

} // namespace
