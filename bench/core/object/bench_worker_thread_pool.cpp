#include "core/object/object.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t THREADS = 8;
constexpr int64_t TINY_TASKS = 100000;
constexpr int64_t GROUP_ELEMENTS = 10000000;

void ensure_object_model_for_bench() {
	ensure_string_names_for_bench();
	static const bool ready = [] {
		Thread::make_main_thread();
		Object::initialize_class();
		return true;
	}();
	(void)ready;
}

// One started pool for the whole process, so that thread start-up stays out of the timings.
WorkerThreadPool *bench_pool() {
	static WorkerThreadPool *pool = [] {
		ensure_object_model_for_bench();
		WorkerThreadPool *created = memnew(WorkerThreadPool(false));
		created->init(THREADS, 0.3f);
		return created;
	}();
	return pool;
}

std::atomic<int64_t> tiny_counter{ 0 };

void tiny_work(void *) {
	tiny_counter.fetch_add(1, std::memory_order_relaxed);
}

void BM_TinyTasks_Pool(benchmark::State &state) {
	WorkerThreadPool *pool = bench_pool();
	std::vector<WorkerThreadPool::TaskID> ids(TINY_TASKS);
	for (auto _ : state) {
		for (int64_t i = 0; i < TINY_TASKS; i++) {
			ids[i] = pool->add_native_task(&tiny_work, nullptr, true);
		}
		for (int64_t i = 0; i < TINY_TASKS; i++) {
			pool->wait_for_task_completion(ids[i]);
		}
	}
	state.SetItemsProcessed(state.iterations() * TINY_TASKS);
}
BENCHMARK(BM_TinyTasks_Pool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TinyTasks_TbbTaskGroup(benchmark::State &state) {
	tbb::task_arena arena(THREADS);
	for (auto _ : state) {
		arena.execute([] {
			tbb::task_group group;
			for (int64_t i = 0; i < TINY_TASKS; i++) {
				group.run([] { tiny_work(nullptr); });
			}
			group.wait();
		});
	}
	state.SetItemsProcessed(state.iterations() * TINY_TASKS);
}
BENCHMARK(BM_TinyTasks_TbbTaskGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same small piece of work per element for every contender.
inline void element_work(float *p_data, uint32_t p_index) {
	p_data[p_index] = float(p_index) * 0.5f + 1.0f;
}

void group_element(void *p_data, uint32_t p_index) {
	element_work(static_cast<float *>(p_data), p_index);
}

void BM_GroupLoop_Pool(benchmark::State &state) {
	WorkerThreadPool *pool = bench_pool();
	std::vector<float> data(GROUP_ELEMENTS);
	for (auto _ : state) {
		const WorkerThreadPool::GroupID group =
				pool->add_native_group_task(&group_element, data.data(), int32_t(GROUP_ELEMENTS), THREADS, true);
		pool->wait_for_group_task_completion(group);
		benchmark::DoNotOptimize(data.data());
	}
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(BM_GroupLoop_Pool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GroupLoop_TbbParallelFor(benchmark::State &state) {
	tbb::task_arena arena(THREADS);
	std::vector<float> data(GROUP_ELEMENTS);
	float *values = data.data();
	for (auto _ : state) {
		arena.execute([values] {
			tbb::parallel_for(uint32_t(0), uint32_t(GROUP_ELEMENTS), [values](uint32_t i) { element_work(values, i); });
		});
		benchmark::DoNotOptimize(values);
	}
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(BM_GroupLoop_TbbParallelFor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GroupLoop_OpenMP(benchmark::State &state) {
	std::vector<float> data(GROUP_ELEMENTS);
	float *values = data.data();
	for (auto _ : state) {
#pragma omp parallel for num_threads(THREADS) schedule(static)
		for (int64_t i = 0; i < GROUP_ELEMENTS; i++) {
			element_work(values, uint32_t(i));
		}
		benchmark::DoNotOptimize(values);
	}
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(BM_GroupLoop_OpenMP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
