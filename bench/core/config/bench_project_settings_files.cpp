#include "core/config/project_settings.h"
#include "core/io/file_access_windows.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/variant/dictionary.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

// Start-up's read of the project settings: a project of a few hundred settings loaded from its text
// file and from its binary file, in the same process, so that the two can be compared as a ratio.

namespace {

constexpr int PROJECT_FILES_SETTING_COUNT = 300;

struct ProjectFilesBenchSetup {
	std::string folder;
	String text_path;
	String binary_path;

	ProjectFilesBenchSetup() {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		FileAccessWindows::initialize();
		folder = (std::filesystem::temp_directory_path() / "orvel_bench_project_files").string();
		std::filesystem::create_directories(folder);
		text_path = String((folder + "/project.orvel").c_str());
		binary_path = String((folder + "/project.binary").c_str());

		// A separate store, so that the files hold only these settings.
		ProjectSettings *source = memnew(ProjectSettings(String((folder + "/none.orvel").c_str())));
		for (int i = 0; i < PROJECT_FILES_SETTING_COUNT; i++) {
			const std::string name = "section_" + std::to_string(i % 12) + "/group/setting_" + std::to_string(i);
			switch (i % 4) {
				case 0:
					source->set_setting(name.c_str(), int64_t(i));
					break;
				case 1:
					source->set_setting(name.c_str(), String(("value number " + std::to_string(i)).c_str()));
					break;
				case 2:
					source->set_setting(name.c_str(), double(i) * 0.25);
					break;
				default: {
					Dictionary action;
					action["deadzone"] = 0.5;
					Array events;
					events.push_back(int64_t(i));
					events.push_back(String("event"));
					action["events"] = events;
					source->set_setting(name.c_str(), action);
				} break;
			}
		}
		source->save_custom(text_path);
		source->save_custom(binary_path);
		memdelete(source);
	}
};

const ProjectFilesBenchSetup &project_files_bench_setup() {
	static ProjectFilesBenchSetup setup;
	return setup;
}

void project_files_bench_load(benchmark::State &state, const String &p_path) {
	for (auto _ : state) {
		ProjectSettings *settings = memnew(ProjectSettings(p_path));
		benchmark::DoNotOptimize(settings->is_project_loaded());
		memdelete(settings);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * PROJECT_FILES_SETTING_COUNT);
}

void BM_ProjectSettings_LoadTextFile(benchmark::State &state) {
	project_files_bench_load(state, project_files_bench_setup().text_path);
}

void BM_ProjectSettings_LoadBinaryFile(benchmark::State &state) {
	project_files_bench_load(state, project_files_bench_setup().binary_path);
}

BENCHMARK(BM_ProjectSettings_LoadTextFile);
BENCHMARK(BM_ProjectSettings_LoadBinaryFile);

} // namespace
