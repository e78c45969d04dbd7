#include "core/string/narrow_string.h"
#include "core/string/ustring.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Sorting a directory listing: the engine's case-blind natural order against glibc's strverscmp
// (natural, case-sensitive) over the same names as UTF-8.

namespace {

std::vector<std::string> make_file_names(int p_count) {
	static const char *stems[] = { "Image", "image", "level", "Level_", "_tmp", ".hidden", "sound", "texture" };
	static const char *extensions[] = { ".png", ".PNG", ".ogg", ".tscn", "" };
	std::mt19937 random(12345);
	std::vector<std::string> names;
	char name[64];
	for (int i = 0; i < p_count; i++) {
		snprintf(name, sizeof(name), "%s%u%s", stems[random() % 8], unsigned(random() % 5000), extensions[random() % 5]);
		names.emplace_back(name);
	}
	return names;
}

void BM_SortFileNames_Engine(benchmark::State &p_state) {
	std::vector<String> names;
	for (const std::string &name : make_file_names(int(p_state.range(0)))) {
		names.push_back(String(name.c_str()));
	}
	for (auto _ : p_state) {
		std::vector<String> sorted = names;
		std::sort(sorted.begin(), sorted.end(),
				[](const String &p_a, const String &p_b) { return p_a.naturalnocasecmp_to(p_b) < 0; });
		benchmark::DoNotOptimize(sorted.data());
	}
}

void BM_SortFileNames_Strverscmp(benchmark::State &p_state) {
	const std::vector<std::string> names = make_file_names(int(p_state.range(0)));
	for (auto _ : p_state) {
		std::vector<std::string> sorted = names;
		std::sort(sorted.begin(), sorted.end(),
				[](const std::string &p_a, const std::string &p_b) { return strverscmp(p_a.c_str(), p_b.c_str()) < 0; });
		benchmark::DoNotOptimize(sorted.data());
	}
}

} // namespace

BENCHMARK(BM_SortFileNames_Engine)->Arg(2000);
BENCHMARK(BM_SortFileNames_Strverscmp)->Arg(2000);
