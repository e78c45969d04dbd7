#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/os/thread.h"
#include "core/templates/vector.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// Choosing a loader asks each registered one whether it recognises the path, and the default answer
// builds the extension list anew every time. Run BM_RecognizePathAcrossLoaders against
// BM_PeerSuffixMatchAcrossLists (the same case-blind suffix test over standard strings) and read
// the ratio.

namespace {

constexpr int BENCH_LOADER_COUNT = 40;

class BenchExtensionLoader : public ResourceFormatLoader {
	OVCLASS(BenchExtensionLoader, ResourceFormatLoader);

public:
	Vector<String> extensions;

	void get_recognized_extensions(List<String> *p_extensions) const override {
		for (int i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
};

void ensure_format_loader_classes_for_bench() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		register_resource_loader_classes();
		ClassDB::register_class<BenchExtensionLoader>();
		return true;
	}();
	(void)registered;
}

std::string bench_loader_extension(int p_index) {
	return "ext" + std::to_string(p_index);
}

// The path only the last loader recognises, so every loader is asked.
const char *const BENCH_LOADER_PATH = "res://assets/models/character.EXT39";

void BM_RecognizePathAcrossLoaders(benchmark::State &p_state) {
	ensure_format_loader_classes_for_bench();
	std::vector<Ref<BenchExtensionLoader>> loaders;
	for (int i = 0; i < BENCH_LOADER_COUNT; i++) {
		Ref<BenchExtensionLoader> loader;
		loader.instantiate();
		loader->extensions.push_back(String(bench_loader_extension(i).c_str()));
		loaders.push_back(loader);
	}
	const String path(BENCH_LOADER_PATH);
	for (auto _ : p_state) {
		int found = -1;
		for (int i = 0; i < BENCH_LOADER_COUNT && found < 0; i++) {
			if (loaders[size_t(i)]->recognize_path(path)) {
				found = i;
			}
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_RecognizePathAcrossLoaders)->Iterations(100000);

bool bench_peer_ends_with_ignoring_case(const std::string &p_path, const std::string &p_suffix) {
	if (p_path.size() < p_suffix.size()) {
		return false;
	}
	return std::equal(p_suffix.begin(), p_suffix.end(), p_path.end() - std::ptrdiff_t(p_suffix.size()),
			[](char p_a, char p_b) { return std::tolower(p_a) == std::tolower(p_b); });
}

void BM_PeerSuffixMatchAcrossLists(benchmark::State &p_state) {
	std::vector<std::vector<std::string>> lists;
	for (int i = 0; i < BENCH_LOADER_COUNT; i++) {
		lists.push_back({ bench_loader_extension(i) });
	}
	const std::string path(BENCH_LOADER_PATH);
	for (auto _ : p_state) {
		int found = -1;
		for (int i = 0; i < BENCH_LOADER_COUNT && found < 0; i++) {
			// Built anew per question, as the loaders do.
			const std::vector<std::string> extensions = lists[size_t(i)];
			for (const std::string &extension : extensions) {
				if (bench_peer_ends_with_ignoring_case(path, "." + extension)) {
					found = i;
				}
			}
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_PeerSuffixMatchAcrossLists)->Iterations(100000);

} // namespace
