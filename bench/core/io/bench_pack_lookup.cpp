#include "core/io/file_access.h"
#include "core/io/file_access_pack.h"
#include "core/io/file_access_windows.h"
#include "core/io/pack_registry.h"
#include "core/object/object.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

// Every res:// open asks the pack registry first (normalise, digest, probe), and pack files are read
// through the file layer: both against the plain standard-library and system calls.

namespace {

constexpr int PATH_COUNT = 100000;
constexpr size_t PACK_DATA_SIZE = size_t(8) << 20;
constexpr uint64_t READ_CHUNK = 4096;

void ensure_engine_for_bench() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		FileAccessWindows::initialize();
		return true;
	}();
	(void)ready;
}

std::string bench_path(int p_index) {
	return "textures/set" + std::to_string(p_index % 97) + "/tile_" + std::to_string(p_index) + ".png";
}

void BM_PackRegistryContainsFile(benchmark::State &state) {
	ensure_engine_for_bench();
	PackRegistry registry;
	std::vector<String> queries;
	static const uint8_t NO_DIGEST[16] = {};
	for (int i = 0; i < PATH_COUNT; i++) {
		const std::string path = bench_path(i);
		registry.register_file("bench.pck", path.c_str(), 1, 1, NO_DIGEST, nullptr, true);
		queries.push_back(String("res://") + path.c_str());
	}
	for (auto _ : state) {
		int64_t found = 0;
		for (const String &query : queries) {
			found += registry.contains_file(query) ? 1 : 0;
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * PATH_COUNT);
}
BENCHMARK(BM_PackRegistryContainsFile)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFind(benchmark::State &state) {
	std::unordered_map<std::string, uint64_t> table;
	std::vector<std::string> queries;
	for (int i = 0; i < PATH_COUNT; i++) {
		table.emplace(bench_path(i), uint64_t(i));
		queries.push_back("res://" + bench_path(i));
	}
	for (auto _ : state) {
		int64_t found = 0;
		for (const std::string &query : queries) {
			found += table.count(query.substr(6));
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * PATH_COUNT);
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

// One entry spanning a pack file on disk, read front to back in 4 KiB pieces.
struct BenchPack {
	std::string path;
	BenchPack() {
		char name[] = "/tmp/orvel_bench_pack_XXXXXX";
		const int fd = mkstemp(name);
		path = name;
		std::vector<char> data(PACK_DATA_SIZE, 'p');
		if (fd >= 0) {
			if (write(fd, data.data(), data.size()) != ssize_t(data.size())) {
				path.clear();
			}
			close(fd);
		}
	}
	~BenchPack() { unlink(path.c_str()); }
};

void BM_FileAccessPackSequentialRead(benchmark::State &state) {
	ensure_engine_for_bench();
	BenchPack pack;
	PackRegistry registry;
	static const uint8_t NO_DIGEST[16] = {};
	registry.register_file(pack.path.c_str(), "big.bin", 0, PACK_DATA_SIZE, NO_DIGEST, nullptr, true);
	PackedFileEntry entry;
	registry.get_entry("res://big.bin", entry);
	std::vector<uint8_t> buffer(READ_CHUNK);
	for (auto _ : state) {
		Ref<FileAccessPack> file = memnew(FileAccessPack("res://big.bin", entry));
		uint64_t total = 0;
		while (true) {
			const uint64_t read = file->get_buffer(buffer.data(), READ_CHUNK);
			if (read == 0 || read > READ_CHUNK) {
				break;
			}
			total += read;
		}
		benchmark::DoNotOptimize(total);
	}
	state.SetBytesProcessed(state.iterations() * int64_t(PACK_DATA_SIZE));
}
BENCHMARK(BM_FileAccessPackSequentialRead)->Unit(benchmark::kMillisecond);

void BM_PreadSequentialRead(benchmark::State &state) {
	BenchPack pack;
	std::vector<uint8_t> buffer(READ_CHUNK);
	for (auto _ : state) {
		const int fd = open(pack.path.c_str(), O_RDONLY);
		uint64_t total = 0;
		while (true) {
			const ssize_t read = pread(fd, buffer.data(), READ_CHUNK, off_t(total));
			if (read <= 0) {
				break;
			}
			total += uint64_t(read);
		}
		close(fd);
		benchmark::DoNotOptimize(total);
	}
	state.SetBytesProcessed(state.iterations() * int64_t(PACK_DATA_SIZE));
}
BENCHMARK(BM_PreadSequentialRead)->Unit(benchmark::kMillisecond);

} // namespace
