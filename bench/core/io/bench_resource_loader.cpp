#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Scripts call load() on paths that are loaded already, so a cached load must cost little more than
// the cache lookup it is answered by. Run BM_LoadCachedReuse against BM_PeerCacheGetRef (the bare
// resource-cache lookup of the same paths) and read the ratio.

namespace {

constexpr int BENCH_LOADED_RESOURCES = 1000;

void ensure_loader_classes_for_bench() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		if (!ClassDB::class_exists("Resource")) {
			ClassDB::register_class<Resource>();
		}
		if (!ClassDB::class_exists("ResourceFormatLoader")) {
			register_resource_loader_classes();
		}
		return true;
	}();
	(void)registered;
}

// Resources cached under paths of the shape a project uses.
struct BenchCachedResources {
	std::vector<Ref<Resource>> held;
	std::vector<String> paths;

	BenchCachedResources() {
		ensure_loader_classes_for_bench();
		for (int i = 0; i < BENCH_LOADED_RESOURCES; i++) {
			Ref<Resource> resource;
			resource.instantiate();
			const String path = String(("res://bench/loaded_" + std::to_string(i) + ".tres").c_str());
			resource->set_path(path);
			held.push_back(resource);
			paths.push_back(path);
		}
	}
	~BenchCachedResources() {
		for (const Ref<Resource> &resource : held) {
			resource->set_path("");
		}
	}
};

void BM_LoadCachedReuse(benchmark::State &p_state) {
	BenchCachedResources cached;
	size_t next = 0;
	for (auto _ : p_state) {
		const Ref<Resource> loaded = ResourceLoader::load(cached.paths[next], "", ResourceLoader::CACHE_MODE_REUSE);
		benchmark::DoNotOptimize(loaded.ptr());
		next = (next + 1) % cached.paths.size();
	}
}
BENCHMARK(BM_LoadCachedReuse)->Iterations(100000);

void BM_PeerCacheGetRef(benchmark::State &p_state) {
	BenchCachedResources cached;
	size_t next = 0;
	for (auto _ : p_state) {
		const Ref<Resource> loaded = ResourceCache::get_ref(cached.paths[next]);
		benchmark::DoNotOptimize(loaded.ptr());
		next = (next + 1) % cached.paths.size();
	}
}
BENCHMARK(BM_PeerCacheGetRef)->Iterations(100000);

} // namespace
