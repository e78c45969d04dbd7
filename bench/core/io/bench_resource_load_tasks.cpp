// Load tasks: joining and completing them happens under one lock, so that is what these measure.
// BM_LoadTasksThreadedRequests1000 asks for 1000 tiny resources through threaded requests on a
// 4-thread pool and collects them; BM_LoadTasksSequential1000 loads the same set one after another
// on the calling thread (the ratio of the two is the cost or gain of going through the pool for
// tiny work); BM_LoadTasksJoinOnePath16 has 16 threads load one path at once, which joins them on
// one task. No peer library implements this, so the figures stand alone.
#include "core/io/dir_access_windows.h"
#include "core/io/file_access_windows.h"
#include "core/io/resource.h"
#include "core/io/resource_format_loader.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"
#include "tests/core/os/test_os.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

// Makes a fresh, tiny resource for any ".tiny" path.
class LoadTasksBenchLoader : public ResourceFormatLoader {
	OVCLASS(LoadTasksBenchLoader, ResourceFormatLoader);

public:
	Ref<Resource> load(const String &p_path, const String &p_original_path, Error *r_error, bool p_use_sub_threads,
			std::atomic<float> *r_progress, CacheMode p_cache_mode) override {
		Ref<Resource> made;
		made.instantiate();
		if (r_error != nullptr) {
			*r_error = OK;
		}
		return made;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back("tiny"); }
	bool handles_type(const String &p_type) const override { return true; }
	String get_resource_type(const String &p_path) const override { return "Resource"; }
};

namespace {

constexpr int LOAD_TASKS_BENCH_COUNT = 1000;

// The platform, main queue, singleton pool and loader every benchmark here runs against.
struct LoadTasksBenchWorld {
	TestOS os;
	MessageQueue main_queue;
	WorkerThreadPool *pool = nullptr;
	Ref<LoadTasksBenchLoader> loader;
	std::vector<String> paths;

	LoadTasksBenchWorld() {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		// The loader asks the file system for remap and uid files, as it does in a game.
		FileAccessWindows::initialize();
		DirAccessWindows::initialize();
		if (!ClassDB::class_exists("Resource") || !ClassDB::is_class_exposed("Resource")) {
			ClassDB::register_class<Resource>();
		}
		if (!ClassDB::class_exists("ResourceFormatLoader") || !ClassDB::is_class_exposed("ResourceFormatLoader")) {
			register_resource_loader_classes();
		}
		LoadTasksBenchLoader::initialize_class();
		// Classes finish their registration on the main thread: the file classes the remap asks
		// for are made known here, before workers load.
		ResourceLoader::_path_remap("res://bench/warm_up.tiny");
		pool = memnew(WorkerThreadPool(true));
		pool->init(4, 1.0f);
		loader.instantiate();
		ResourceLoader::add_resource_format_loader(loader, true);
		for (int i = 0; i < LOAD_TASKS_BENCH_COUNT; i++) {
			paths.push_back(String(("res://bench/tiny_" + std::to_string(i) + ".tiny").c_str()));
		}
	}
	~LoadTasksBenchWorld() {
		ResourceLoader::shutdown_load_tasks();
		ResourceLoader::remove_resource_format_loader(loader);
		main_queue.flush();
		memdelete(pool);
	}
};

void BM_LoadTasksThreadedRequests1000(benchmark::State &p_state) {
	LoadTasksBenchWorld world;
	for (auto _ : p_state) {
		for (const String &path : world.paths) {
			ResourceLoader::load_threaded_request(path);
		}
		for (const String &path : world.paths) {
			const Ref<Resource> loaded = ResourceLoader::load_threaded_get(path);
			benchmark::DoNotOptimize(loaded.ptr());
		}
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * LOAD_TASKS_BENCH_COUNT);
}
BENCHMARK(BM_LoadTasksThreadedRequests1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTasksSequential1000(benchmark::State &p_state) {
	LoadTasksBenchWorld world;
	for (auto _ : p_state) {
		for (const String &path : world.paths) {
			const Ref<Resource> loaded = ResourceLoader::load(path);
			benchmark::DoNotOptimize(loaded.ptr());
		}
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * LOAD_TASKS_BENCH_COUNT);
}
BENCHMARK(BM_LoadTasksSequential1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTasksJoinOnePath16(benchmark::State &p_state) {
	LoadTasksBenchWorld world;
	const String shared = "res://bench/shared.tiny";
	for (auto _ : p_state) {
		std::vector<std::thread> threads;
		for (int i = 0; i < 16; i++) {
			threads.emplace_back([&shared] {
				const Ref<Resource> loaded = ResourceLoader::load(shared);
				benchmark::DoNotOptimize(loaded.ptr());
			});
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
	}
}
BENCHMARK(BM_LoadTasksJoinOnePath16)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
