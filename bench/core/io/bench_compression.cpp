#include "core/io/compression.h"

#include <benchmark/benchmark.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <vector>

// Block decompression of compressed resources: the engine's entry point against the libraries'
// own one-shot calls on the same data.

namespace {

constexpr int64_t BLOCK_SIZE = 4096 * 64;

std::vector<uint8_t> sample_data() {
	std::vector<uint8_t> data(static_cast<size_t>(BLOCK_SIZE));
	uint32_t state = 7;
	for (size_t i = 0; i < data.size(); i++) {
		state = state * 1664525u + 1013904223u;
		data[i] = uint8_t((state >> 24) % 20 + (i % 100 < 30 ? 'a' : 0));
	}
	return data;
}

std::vector<uint8_t> packed_with(Compression::Mode p_mode, const std::vector<uint8_t> &p_data) {
	std::vector<uint8_t> out(size_t(Compression::get_max_compressed_buffer_size(int64_t(p_data.size()), p_mode)));
	const int64_t size = Compression::compress(out.data(), p_data.data(), int64_t(p_data.size()), p_mode);
	out.resize(size_t(size));
	return out;
}

void BM_Compression_DecompressZstd(benchmark::State &state) {
	const std::vector<uint8_t> data = sample_data();
	const std::vector<uint8_t> packed = packed_with(Compression::MODE_ZSTD, data);
	std::vector<uint8_t> out(data.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(Compression::decompress(out.data(), int64_t(out.size()), packed.data(),
				int64_t(packed.size()), Compression::MODE_ZSTD));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK_SIZE);
}
BENCHMARK(BM_Compression_DecompressZstd);

void BM_Library_ZSTD_decompress(benchmark::State &state) {
	const std::vector<uint8_t> data = sample_data();
	const std::vector<uint8_t> packed = packed_with(Compression::MODE_ZSTD, data);
	std::vector<uint8_t> out(data.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size()));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK_SIZE);
}
BENCHMARK(BM_Library_ZSTD_decompress);

void BM_Compression_DecompressDeflate(benchmark::State &state) {
	const std::vector<uint8_t> data = sample_data();
	const std::vector<uint8_t> packed = packed_with(Compression::MODE_DEFLATE, data);
	std::vector<uint8_t> out(data.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(Compression::decompress(out.data(), int64_t(out.size()), packed.data(),
				int64_t(packed.size()), Compression::MODE_DEFLATE));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK_SIZE);
}
BENCHMARK(BM_Compression_DecompressDeflate);

void BM_Library_uncompress(benchmark::State &state) {
	const std::vector<uint8_t> data = sample_data();
	const std::vector<uint8_t> packed = packed_with(Compression::MODE_DEFLATE, data);
	std::vector<uint8_t> out(data.size());
	for (auto _ : state) {
		uLongf size = uLongf(out.size());
		benchmark::DoNotOptimize(uncompress(out.data(), &size, packed.data(), uLong(packed.size())));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK_SIZE);
}
BENCHMARK(BM_Library_uncompress);

} // namespace
