#include "bench/core/string/string_name_bench_setup.h"
#include "core/crypto/aes_context.h"
#include "core/crypto/hashing_context.h"
#include "core/object/object.h"
#include "core/os/thread.h"

#include <benchmark/benchmark.h>
#include <mbedtls/aes.h>
#include <mbedtls/sha256.h>

#include <cstdint>
#include <cstring>

// The script-facing hashing and AES contexts over 64 MiB against the same work done with direct
// Mbed TLS calls: the wrappers should cost nothing measurable beside the primitive itself.

namespace {

constexpr int64_t CRYPTO_BENCH_TOTAL = int64_t(64) << 20;
constexpr int64_t CRYPTO_BENCH_CHUNK = int64_t(1) << 20;

void ensure_crypto_bench_ready() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		return true;
	}();
	(void)ready;
}

// One 1 MiB chunk of arbitrary bytes, fed 64 times.
const PackedByteArray &crypto_bench_chunk() {
	static const PackedByteArray chunk = [] {
		PackedByteArray bytes;
		bytes.resize(CRYPTO_BENCH_CHUNK);
		uint8_t *w = bytes.ptrw();
		for (int64_t i = 0; i < CRYPTO_BENCH_CHUNK; i++) {
			w[i] = uint8_t(i * 131 + (i >> 8));
		}
		return bytes;
	}();
	return chunk;
}

void BM_HashingContext_Sha256_64MiB(benchmark::State &state) {
	ensure_crypto_bench_ready();
	const PackedByteArray &chunk = crypto_bench_chunk();
	Ref<HashingContext> ctx;
	ctx.instantiate();
	for (auto _ : state) {
		ctx->start(HashingContext::HASH_SHA256);
		for (int64_t done = 0; done < CRYPTO_BENCH_TOTAL; done += CRYPTO_BENCH_CHUNK) {
			ctx->update(chunk);
		}
		benchmark::DoNotOptimize(ctx->finish());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * CRYPTO_BENCH_TOTAL);
}
BENCHMARK(BM_HashingContext_Sha256_64MiB)->Unit(benchmark::kMillisecond);

void BM_MbedTls_Sha256_64MiB(benchmark::State &state) {
	const PackedByteArray &chunk = crypto_bench_chunk();
	mbedtls_sha256_context ctx;
	mbedtls_sha256_init(&ctx);
	uint8_t digest[32];
	for (auto _ : state) {
		mbedtls_sha256_starts_ret(&ctx, 0);
		for (int64_t done = 0; done < CRYPTO_BENCH_TOTAL; done += CRYPTO_BENCH_CHUNK) {
			mbedtls_sha256_update_ret(&ctx, chunk.ptr(), size_t(CRYPTO_BENCH_CHUNK));
		}
		mbedtls_sha256_finish_ret(&ctx, digest);
		benchmark::DoNotOptimize(digest);
	}
	mbedtls_sha256_free(&ctx);
	state.SetBytesProcessed(int64_t(state.iterations()) * CRYPTO_BENCH_TOTAL);
}
BENCHMARK(BM_MbedTls_Sha256_64MiB)->Unit(benchmark::kMillisecond);

// A key made for the benchmark only.
PackedByteArray crypto_bench_bytes(int64_t p_count, uint8_t p_seed) {
	PackedByteArray bytes;
	bytes.resize(p_count);
	for (int64_t i = 0; i < p_count; i++) {
		bytes.set(i, uint8_t(p_seed + i * 7));
	}
	return bytes;
}

void BM_AESContext_CbcEncrypt_64MiB(benchmark::State &state) {
	ensure_crypto_bench_ready();
	const PackedByteArray &chunk = crypto_bench_chunk();
	const PackedByteArray key = crypto_bench_bytes(32, 3);
	const PackedByteArray iv = crypto_bench_bytes(16, 5);
	Ref<AESContext> ctx;
	ctx.instantiate();
	for (auto _ : state) {
		ctx->start(AESContext::MODE_CBC_ENCRYPT, key, iv);
		for (int64_t done = 0; done < CRYPTO_BENCH_TOTAL; done += CRYPTO_BENCH_CHUNK) {
			benchmark::DoNotOptimize(ctx->update(chunk));
		}
		ctx->finish();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * CRYPTO_BENCH_TOTAL);
}
BENCHMARK(BM_AESContext_CbcEncrypt_64MiB)->Unit(benchmark::kMillisecond);

// The same chunks through one reused output buffer; the context returns a new array per update, so
// the peer allocates one per chunk too.
void BM_MbedTls_AesCbcEncrypt_64MiB(benchmark::State &state) {
	const PackedByteArray &chunk = crypto_bench_chunk();
	const PackedByteArray key = crypto_bench_bytes(32, 3);
	const PackedByteArray start_iv = crypto_bench_bytes(16, 5);
	mbedtls_aes_context ctx;
	mbedtls_aes_init(&ctx);
	for (auto _ : state) {
		mbedtls_aes_setkey_enc(&ctx, key.ptr(), 256);
		uint8_t iv[16];
		memcpy(iv, start_iv.ptr(), 16);
		for (int64_t done = 0; done < CRYPTO_BENCH_TOTAL; done += CRYPTO_BENCH_CHUNK) {
			PackedByteArray out;
			out.resize(CRYPTO_BENCH_CHUNK);
			mbedtls_aes_crypt_cbc(&ctx, MBEDTLS_AES_ENCRYPT, size_t(CRYPTO_BENCH_CHUNK), iv, chunk.ptr(), out.ptrw());
			benchmark::DoNotOptimize(out);
		}
	}
	mbedtls_aes_free(&ctx);
	state.SetBytesProcessed(int64_t(state.iterations()) * CRYPTO_BENCH_TOTAL);
}
BENCHMARK(BM_MbedTls_AesCbcEncrypt_64MiB)->Unit(benchmark::kMillisecond);

} // namespace
