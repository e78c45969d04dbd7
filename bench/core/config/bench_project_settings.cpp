#include "core/config/project_settings.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The engine's common settings read (by name, with feature-tag overrides, under the store's lock)
// and the per-frame cached read, against the plain peer: a std::unordered_map of std::string to
// Variant under a std::mutex, doing the same lookups in the same process.

namespace {

constexpr int SETTING_COUNT = 400;

struct SettingsPopulation {
	ProjectSettings *settings = nullptr;
	std::vector<StringName> names;
	std::vector<std::string> peer_names;
	std::unordered_map<std::string, Variant> peer;
	std::mutex peer_mutex;

	SettingsPopulation() {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		settings = memnew(ProjectSettings);
		// A project-sized table; one setting in eight has a variant for a tag this system lacks, as
		// the engine's defaults do.
		for (int i = 0; i < SETTING_COUNT; i++) {
			const std::string name = "section_" + std::to_string(i % 16) + "/group/setting_" + std::to_string(i);
			settings->set_setting(name.c_str(), int64_t(i));
			if (i % 8 == 0) {
				settings->set_setting((name + ".mobile").c_str(), int64_t(-i));
			}
			names.push_back(StringName(name.c_str()));
			peer_names.push_back(name);
			peer[name] = Variant(int64_t(i));
		}
	}
};

SettingsPopulation &settings_population() {
	static SettingsPopulation population;
	return population;
}

// The store is made on the main thread at start-up, like the engine's.
const bool settings_bench_ready = [] {
	settings_population();
	return true;
}();

void BM_SettingsGetWithOverride(benchmark::State &p_state) {
	(void)settings_bench_ready;
	SettingsPopulation &population = settings_population();
	size_t index = 0;
	for (auto _ : p_state) {
		const StringName &name = population.names[index % SETTING_COUNT];
		benchmark::DoNotOptimize(population.settings->get_setting_with_override(name));
		index += 7;
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_SettingsGetWithOverride);

void BM_UnorderedMapMutexGetSetting(benchmark::State &p_state) {
	SettingsPopulation &population = settings_population();
	size_t index = 0;
	for (auto _ : p_state) {
		Variant value;
		{
			std::lock_guard<std::mutex> guard(population.peer_mutex);
			auto it = population.peer.find(population.peer_names[index % SETTING_COUNT]);
			if (it != population.peer.end()) {
				value = it->second;
			}
		}
		benchmark::DoNotOptimize(value);
		index += 7;
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_UnorderedMapMutexGetSetting);

void BM_CachedSettingGet(benchmark::State &p_state) {
	SettingsPopulation &population = settings_population();
	CachedSetting<int64_t> cached(population.names[3]);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(cached.get());
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_CachedSettingGet)->Threads(1)->Threads(4);

// The peer of the cached read: the same single setting looked up by name every time.
void BM_UnorderedMapMutexGetOneSetting(benchmark::State &p_state) {
	SettingsPopulation &population = settings_population();
	const std::string &name = population.peer_names[3];
	for (auto _ : p_state) {
		int64_t value = 0;
		{
			std::lock_guard<std::mutex> guard(population.peer_mutex);
			auto it = population.peer.find(name);
			if (it != population.peer.end()) {
				value = int64_t(it->second);
			}
		}
		benchmark::DoNotOptimize(value);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()));
}
BENCHMARK(BM_UnorderedMapMutexGetOneSetting)->Threads(1)->Threads(4);

} // namespace
