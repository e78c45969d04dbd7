#include "core/io/file_access_memory.h"
#include "core/io/marshalls.h"
#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Typed reads in loops and decoding of large packed arrays, each against the plain copy or the
// standard-library reader of the same bytes.

namespace {

// File objects are counted objects: names and the object model come first, on the main thread, as at
// start-up.
void ensure_objects_for_bench() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		return true;
	}();
	(void)ready;
}

constexpr size_t WORD_FILE_SIZE = size_t(64) << 20;

std::vector<uint8_t> &word_file_bytes() {
	static std::vector<uint8_t> bytes = [] {
		std::vector<uint8_t> made(WORD_FILE_SIZE);
		for (size_t i = 0; i < made.size(); i++) {
			made[i] = uint8_t(i * 31);
		}
		return made;
	}();
	return bytes;
}

void BM_FileAccessMemory_Get32(benchmark::State &state) {
	ensure_objects_for_bench();
	std::vector<uint8_t> &bytes = word_file_bytes();
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(bytes.data(), bytes.size());
	for (auto _ : state) {
		file->seek(0);
		uint32_t sum = 0;
		for (size_t i = 0; i < WORD_FILE_SIZE / 4; i++) {
			sum += file->get_32();
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(WORD_FILE_SIZE));
}
BENCHMARK(BM_FileAccessMemory_Get32)->Unit(benchmark::kMillisecond);

void BM_Memcpy_Get32(benchmark::State &state) {
	const std::vector<uint8_t> &bytes = word_file_bytes();
	for (auto _ : state) {
		uint32_t sum = 0;
		for (size_t i = 0; i < WORD_FILE_SIZE / 4; i++) {
			uint32_t value;
			memcpy(&value, bytes.data() + i * 4, 4);
			benchmark::DoNotOptimize(value);
			sum += value;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(WORD_FILE_SIZE));
}
BENCHMARK(BM_Memcpy_Get32)->Unit(benchmark::kMillisecond);

std::string sample_text() {
	std::string text;
	uint32_t state = 3;
	for (int line = 0; line < 20000; line++) {
		state = state * 1664525u + 1013904223u;
		const int length = int(state >> 25); // 0 to 127 bytes.
		for (int i = 0; i < length; i++) {
			text += char('a' + (i + line) % 26);
		}
		text += '\n';
	}
	return text;
}

void BM_FileAccessMemory_GetLine(benchmark::State &state) {
	ensure_objects_for_bench();
	std::string text = sample_text();
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(reinterpret_cast<uint8_t *>(text.data()), text.size());
	for (auto _ : state) {
		file->seek(0);
		int64_t characters = 0;
		while (!file->eof_reached()) {
			characters += file->get_line().length();
		}
		benchmark::DoNotOptimize(characters);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FileAccessMemory_GetLine)->Unit(benchmark::kMillisecond);

void BM_Istringstream_Getline(benchmark::State &state) {
	const std::string text = sample_text();
	for (auto _ : state) {
		std::istringstream stream(text);
		std::string line;
		int64_t characters = 0;
		while (std::getline(stream, line)) {
			characters += int64_t(line.size());
		}
		benchmark::DoNotOptimize(characters);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Istringstream_Getline)->Unit(benchmark::kMillisecond);

constexpr int FLOAT_COUNT = 1 << 20;

std::vector<uint8_t> encoded_floats() {
	PackedFloat32Array floats;
	floats.resize(FLOAT_COUNT);
	for (int i = 0; i < FLOAT_COUNT; i++) {
		floats.set(i, float(i) * 0.5f);
	}
	const Variant value = floats;
	int length = 0;
	encode_variant(value, nullptr, length);
	std::vector<uint8_t> bytes(size_t(length), 0);
	encode_variant(value, bytes.data(), length);
	return bytes;
}

void BM_DecodeVariant_PackedFloat32Array(benchmark::State &state) {
	ensure_objects_for_bench();
	const std::vector<uint8_t> bytes = encoded_floats();
	for (auto _ : state) {
		Variant value;
		decode_variant(value, bytes.data(), int(bytes.size()));
		benchmark::DoNotOptimize(value);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeVariant_PackedFloat32Array)->Unit(benchmark::kMicrosecond);

void BM_Memcpy_PackedFloat32Array(benchmark::State &state) {
	const std::vector<uint8_t> bytes = encoded_floats();
	for (auto _ : state) {
		std::vector<float> copy(FLOAT_COUNT);
		memcpy(copy.data(), bytes.data() + 8, size_t(FLOAT_COUNT) * sizeof(float));
		benchmark::DoNotOptimize(copy.data());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Memcpy_PackedFloat32Array)->Unit(benchmark::kMicrosecond);

} // namespace
