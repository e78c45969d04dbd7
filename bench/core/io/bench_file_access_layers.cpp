#include "core/io/compression.h"
#include "core/io/file_access_compressed.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"

#include "core/object/object.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>
#include <mbedtls/aes.h>
#include <zstd.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Reading block-compressed files and opening encrypted ones, against the libraries' own calls on
// the same bytes.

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

constexpr uint32_t BLOCK_SIZE = 4096;
constexpr size_t COMPRESSED_CONTENT_SIZE = size_t(4) << 20;
constexpr size_t ENCRYPTED_CONTENT_SIZE = size_t(16) << 20;

std::vector<uint8_t> sample_content(size_t p_size) {
	std::vector<uint8_t> data(p_size);
	uint32_t state = 11;
	for (size_t i = 0; i < data.size(); i++) {
		state = state * 1664525u + 1013904223u;
		data[i] = uint8_t((state >> 24) % 20 + (i % 100 < 30 ? 'a' : 0));
	}
	return data;
}

void append_u32(std::vector<uint8_t> &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

// The bytes of a zstd "OCPF" file after its magic: header, size table, blocks.
std::vector<uint8_t> compressed_file_body(const std::vector<uint8_t> &p_content) {
	const uint32_t total = uint32_t(p_content.size());
	const uint32_t count = total / BLOCK_SIZE + 1;
	std::vector<std::vector<uint8_t>> blocks;
	for (uint32_t i = 0; i < count; i++) {
		const uint32_t plain = i + 1 == count ? total % BLOCK_SIZE : BLOCK_SIZE;
		std::vector<uint8_t> block(
				size_t(Compression::get_max_compressed_buffer_size(plain, Compression::MODE_ZSTD)));
		const int64_t size = Compression::compress(block.data(), p_content.data() + size_t(i) * BLOCK_SIZE, plain,
				Compression::MODE_ZSTD);
		block.resize(size_t(size));
		blocks.push_back(block);
	}
	std::vector<uint8_t> body;
	append_u32(body, uint32_t(Compression::MODE_ZSTD));
	append_u32(body, BLOCK_SIZE);
	append_u32(body, total);
	for (const std::vector<uint8_t> &block : blocks) {
		append_u32(body, uint32_t(block.size()));
	}
	for (const std::vector<uint8_t> &block : blocks) {
		body.insert(body.end(), block.begin(), block.end());
	}
	return body;
}

void BM_FileAccessCompressed_ReadWhole(benchmark::State &state) {
	ensure_objects_for_bench();
	const std::vector<uint8_t> content = sample_content(COMPRESSED_CONTENT_SIZE);
	std::vector<uint8_t> body = compressed_file_body(content);
	std::vector<uint8_t> out(content.size());
	for (auto _ : state) {
		Ref<FileAccessMemory> base;
		base.instantiate();
		base->open_custom(body.data(), body.size());
		Ref<FileAccessCompressed> file;
		file.instantiate();
		file->open_after_magic(base);
		benchmark::DoNotOptimize(file->get_buffer(out.data(), out.size()));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(content.size()));
}
BENCHMARK(BM_FileAccessCompressed_ReadWhole)->Unit(benchmark::kMillisecond);

void BM_Library_ZSTD_decompress_Whole(benchmark::State &state) {
	const std::vector<uint8_t> content = sample_content(COMPRESSED_CONTENT_SIZE);
	std::vector<uint8_t> packed(ZSTD_compressBound(content.size()));
	packed.resize(ZSTD_compress(packed.data(), packed.size(), content.data(), content.size(), 3));
	std::vector<uint8_t> out(content.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size()));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(content.size()));
}
BENCHMARK(BM_Library_ZSTD_decompress_Whole)->Unit(benchmark::kMillisecond);

// A key made for the benchmark only.
Vector<uint8_t> bench_key() {
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i * 11 + 5));
	}
	return key;
}

void BM_FileAccessEncrypted_Open16MiB(benchmark::State &state) {
	ensure_objects_for_bench();
	const std::vector<uint8_t> content = sample_content(ENCRYPTED_CONTENT_SIZE);
	const Vector<uint8_t> key = bench_key();
	std::vector<uint8_t> encrypted(44 + content.size(), 0);
	{
		Ref<FileAccessMemory> base;
		base.instantiate();
		base->open_custom(encrypted.data(), encrypted.size());
		Ref<FileAccessEncrypted> writer;
		writer.instantiate();
		Vector<uint8_t> iv;
		iv.resize(16);
		memset(iv.ptrw(), 7, 16);
		writer->open_and_parse(base, key, FileAccessEncrypted::MODE_WRITE_AES256, true, iv);
		writer->store_buffer(content.data(), content.size());
		writer->close();
	}
	for (auto _ : state) {
		Ref<FileAccessMemory> base;
		base.instantiate();
		base->open_custom(encrypted.data(), encrypted.size());
		Ref<FileAccessEncrypted> reader;
		reader.instantiate();
		benchmark::DoNotOptimize(reader->open_and_parse(base, key, FileAccessEncrypted::MODE_READ));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(content.size()));
}
BENCHMARK(BM_FileAccessEncrypted_Open16MiB)->Unit(benchmark::kMillisecond);

void BM_Library_mbedtls_aes_crypt_cfb128_16MiB(benchmark::State &state) {
	const std::vector<uint8_t> content = sample_content(ENCRYPTED_CONTENT_SIZE);
	const Vector<uint8_t> key = bench_key();
	std::vector<uint8_t> out(content.size());
	mbedtls_aes_context context;
	mbedtls_aes_init(&context);
	mbedtls_aes_setkey_enc(&context, key.ptr(), 256);
	for (auto _ : state) {
		uint8_t iv[16];
		memset(iv, 7, sizeof(iv));
		size_t offset = 0;
		benchmark::DoNotOptimize(mbedtls_aes_crypt_cfb128(&context, MBEDTLS_AES_DECRYPT, content.size(), &offset, iv,
				content.data(), out.data()));
	}
	mbedtls_aes_free(&context);
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(content.size()));
}
BENCHMARK(BM_Library_mbedtls_aes_crypt_cfb128_16MiB)->Unit(benchmark::kMillisecond);

} // namespace
