#include "core/io/dir_access_windows.h"
#include "core/io/file_access_windows.h"
#include "core/io/logger.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A million short lines into the log file, against fprintf to a FILE* in the same process. The log
// file formats each line, checks it for terminal sequences and writes it under its lock; neither
// side flushes per line.

namespace {

constexpr int LOG_BENCH_LINES = 1000000;

void ensure_log_bench_ready() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		FileAccessWindows::initialize();
		DirAccessWindows::initialize();
		return true;
	}();
	(void)ready;
}

class LogBenchFolder {
public:
	std::string folder;

	LogBenchFolder() {
		std::error_code error;
		std::string pattern = (std::filesystem::temp_directory_path(error) / "orvel_log_XXXXXX").string();
		const char *made = mkdtemp(pattern.data());
		folder = made != nullptr ? made : "";
	}
	~LogBenchFolder() {
		std::error_code error;
		std::filesystem::remove_all(folder, error);
	}
};

void BM_RotatedFileLoggerLines(benchmark::State &state) {
	ensure_log_bench_ready();
	Logger::set_flush_stdout_on_print(false);
	LogBenchFolder folder;
	for (auto _ : state) {
		RotatedFileLogger *logger = memnew(RotatedFileLogger(String((folder.folder + "/bench.log").c_str()), 1));
		for (int i = 0; i < LOG_BENCH_LINES; i++) {
			logger->logf("%s %d\n", "frame", i);
		}
		memdelete(logger);
	}
	Logger::set_flush_stdout_on_print(true);
	state.SetItemsProcessed(int64_t(state.iterations()) * LOG_BENCH_LINES);
}
BENCHMARK(BM_RotatedFileLoggerLines)->Unit(benchmark::kMillisecond);

void BM_RotatedFileLoggerPeerFprintf(benchmark::State &state) {
	LogBenchFolder folder;
	for (auto _ : state) {
		FILE *file = fopen((folder.folder + "/peer.log").c_str(), "wb");
		if (file == nullptr) {
			state.SkipWithError("cannot open the peer's file");
			return;
		}
		for (int i = 0; i < LOG_BENCH_LINES; i++) {
			fprintf(file, "%s %d\n", "frame", i);
		}
		fclose(file);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * LOG_BENCH_LINES);
}
BENCHMARK(BM_RotatedFileLoggerPeerFprintf)->Unit(benchmark::kMillisecond);

} // namespace
