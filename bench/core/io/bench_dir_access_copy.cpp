#include "core/io/dir_access.h"
#include "core/io/dir_access_windows.h"
#include "core/io/file_access_windows.h"

#include "core/object/object.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Copying one large file through the directory object, against the standard library's file copy in
// the same process, on the same file.

namespace {

constexpr size_t COPY_FILE_SIZE = size_t(256) << 20;

void ensure_file_kinds_for_bench() {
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

// A folder with one source file of COPY_FILE_SIZE bytes, removed at the end of the benchmark.
class CopyFixture {
	std::string folder;

public:
	std::string source;
	std::string destination;

	CopyFixture() {
		std::error_code error;
		std::string pattern = (std::filesystem::temp_directory_path(error) / "orvel_copy_XXXXXX").string();
		const char *made = mkdtemp(pattern.data());
		folder = made != nullptr ? made : "";
		source = folder + "/source.bin";
		destination = folder + "/destination.bin";
		std::vector<char> block(size_t(1) << 20);
		uint32_t state = 5;
		FILE *file = fopen(source.c_str(), "wb");
		if (file == nullptr) {
			return;
		}
		for (size_t written = 0; written < COPY_FILE_SIZE; written += block.size()) {
			for (char &byte : block) {
				state = state * 1664525u + 1013904223u;
				byte = char(state >> 24);
			}
			fwrite(block.data(), 1, block.size(), file);
		}
		fclose(file);
	}
	~CopyFixture() {
		std::error_code error;
		std::filesystem::remove_all(folder, error);
	}
	bool ready() const { return !folder.empty(); }
};

void BM_DirAccessCopy(benchmark::State &state) {
	ensure_file_kinds_for_bench();
	CopyFixture fixture;
	if (!fixture.ready()) {
		state.SkipWithError("no temporary folder");
		return;
	}
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	const String from = String(fixture.source.c_str());
	const String to = String(fixture.destination.c_str());
	for (auto _ : state) {
		const Error err = da->copy(from, to);
		benchmark::DoNotOptimize(err);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(COPY_FILE_SIZE));
}
BENCHMARK(BM_DirAccessCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StdFilesystemCopyFile(benchmark::State &state) {
	CopyFixture fixture;
	if (!fixture.ready()) {
		state.SkipWithError("no temporary folder");
		return;
	}
	for (auto _ : state) {
		std::error_code error;
		const bool copied = std::filesystem::copy_file(fixture.source, fixture.destination,
				std::filesystem::copy_options::overwrite_existing, error);
		benchmark::DoNotOptimize(copied);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(COPY_FILE_SIZE));
}
BENCHMARK(BM_StdFilesystemCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
