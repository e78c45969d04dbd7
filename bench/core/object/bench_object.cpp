#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

class BenchShape : public Object {
	OVCLASS(BenchShape, Object);
};

class BenchPolygon : public BenchShape {
	OVCLASS(BenchPolygon, BenchShape);
};

class BenchQuad : public BenchPolygon {
	OVCLASS(BenchQuad, BenchPolygon);
};

class BenchCircle : public BenchShape {
	OVCLASS(BenchCircle, BenchShape);
};

// Objects are made on the main thread at start-up, like the engine's classes are registered.
const bool object_model_ready = [] {
	ensure_string_names_for_bench();
	Thread::make_main_thread();
	Object::initialize_class();
	return true;
}();

constexpr int OBJECT_COUNT = 4096;

// A scene-sized population whose ids are read back the way Variants read their objects.
struct Population {
	std::vector<Object *> objects;
	std::vector<ObjectID> ids;
	std::unordered_map<uint64_t, Object *> map;
	std::mutex map_mutex;

	Population() {
		for (int i = 0; i < OBJECT_COUNT; i++) {
			Object *object = nullptr;
			switch (i % 3) {
				case 0:
					object = memnew(BenchQuad);
					break;
				case 1:
					object = memnew(BenchCircle);
					break;
				default:
					object = memnew(BenchPolygon);
					break;
			}
			objects.push_back(object);
			ids.push_back(object->get_instance_id());
			map.emplace(uint64_t(object->get_instance_id()), object);
		}
	}
	// Shutdown as the engine does it: objects first, then the class records and the names they hold.
	~Population() {
		for (Object *object : objects) {
			memdelete(object);
		}
		release_autoreleased_type_records();
	}
};

Population &population() {
	static Population shared;
	return shared;
}

void BM_ObjectDBGetInstance(benchmark::State &p_state) {
	(void)object_model_ready;
	Population &objects = population();
	size_t index = size_t(p_state.thread_index()) * 131;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(ObjectDB::get_instance(objects.ids[index % OBJECT_COUNT]));
		index += 7;
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_ObjectDBGetInstance)->Threads(1)->Threads(4);

void BM_UnorderedMapMutexGetInstance(benchmark::State &p_state) {
	(void)object_model_ready;
	Population &objects = population();
	size_t index = size_t(p_state.thread_index()) * 131;
	for (auto _ : p_state) {
		const uint64_t id = uint64_t(objects.ids[index % OBJECT_COUNT]);
		Object *found = nullptr;
		{
			std::lock_guard<std::mutex> guard(objects.map_mutex);
			auto it = objects.map.find(id);
			found = it != objects.map.end() ? it->second : nullptr;
		}
		benchmark::DoNotOptimize(found);
		index += 7;
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_UnorderedMapMutexGetInstance)->Threads(1)->Threads(4);

void BM_MarkerCast(benchmark::State &p_state) {
	(void)object_model_ready;
	Population &objects = population();
	size_t index = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(Object::cast_to<BenchPolygon>(objects.objects[index % OBJECT_COUNT]));
		index++;
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_MarkerCast);

void BM_DynamicCast(benchmark::State &p_state) {
	(void)object_model_ready;
	Population &objects = population();
	size_t index = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(dynamic_cast<BenchPolygon *>(objects.objects[index % OBJECT_COUNT]));
		index++;
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_DynamicCast);

} // namespace
