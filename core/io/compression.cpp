#include "core/io/compression.h"

#include "core/io/fastlz.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/reporting/error_macros.h"

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <cstring>

namespace {

constexpr int64_t INT_LIMIT = 2147483647;
constexpr int64_t DYNAMIC_CHUNK_SIZE = 16384;
constexpr int64_t FASTLZ_MIN_BUFFER = 16;

#define FASTLZ_COMPRESS_LIMIT_MSG                                                                              \
	"Cannot compress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation " \
	"uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define FASTLZ_DECOMPRESS_LIMIT_MSG                                                                              \
	"Cannot decompress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation " \
	"uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define ZLIB_COMPRESS_LIMIT_MSG                                                                                  \
	"Cannot compress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's " \
	"implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define ZLIB_DECOMPRESS_LIMIT_MSG                                                                                  \
	"Cannot decompress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's " \
	"implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define BROTLI_ONLY_DECODE_MSG "Only brotli decompression is supported."

voidpf zlib_alloc(voidpf p_opaque, uInt p_items, uInt p_size) {
	(void)p_opaque;
	return memalloc(size_t(p_items) * size_t(p_size));
}

void zlib_free(voidpf p_opaque, voidpf p_address) {
	(void)p_opaque;
	memfree(p_address);
}

void use_engine_allocator(z_stream &r_stream) {
	r_stream.zalloc = zlib_alloc;
	r_stream.zfree = zlib_free;
	r_stream.opaque = Z_NULL;
}

int window_bits(Compression::Mode p_mode) {
	return p_mode == Compression::MODE_DEFLATE ? 15 : 31;
}

struct ZstdDecompressionState {
	NonRecursiveMutex mutex;
	ZSTD_DCtx *context = nullptr;
	bool long_distance_matching = false;
	int window_log_size = 0;
	uint64_t creations = 0;
};

ZstdDecompressionState &zstd_state() {
	static ZstdDecompressionState state;
	return state;
}

// Called with the lock held.
ZSTD_DCtx *current_zstd_context() {
	ZstdDecompressionState &state = zstd_state();
	const bool ldm = Compression::zstd_long_distance_matching;
	const int window_log = Compression::zstd_window_log_size;
	if (state.context && state.long_distance_matching == ldm && state.window_log_size == window_log) {
		return state.context;
	}
	if (state.context) {
		ZSTD_freeDCtx(state.context);
	}
	state.context = ZSTD_createDCtx();
	state.creations++;
	if (state.context && ldm) {
		ZSTD_DCtx_setParameter(state.context, ZSTD_d_windowLogMax, window_log);
	}
	state.long_distance_matching = ldm;
	state.window_log_size = window_log;
	return state.context;
}

int64_t compress_fastlz(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size) {
	FAIL_COND_V_MSG(p_src_size > 2147483647, -1, FASTLZ_COMPRESS_LIMIT_MSG);
	if (p_src_size < FASTLZ_MIN_BUFFER) {
		uint8_t padded[FASTLZ_MIN_BUFFER] = {};
		if (p_src_size > 0) {
			memcpy(padded, p_src, size_t(p_src_size));
		}
		return FastLZ::compress(padded, int32_t(FASTLZ_MIN_BUFFER), p_dst);
	}
	return FastLZ::compress(p_src, int32_t(p_src_size), p_dst);
}

int64_t compress_zstd(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size) {
	ZSTD_CCtx *context = ZSTD_createCCtx();
	if (!context) {
		return -1;
	}
	ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, Compression::zstd_level);
	if (Compression::zstd_long_distance_matching) {
		ZSTD_CCtx_setParameter(context, ZSTD_c_enableLongDistanceMatching, 1);
		ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, Compression::zstd_window_log_size);
	}
	const size_t capacity = ZSTD_compressBound(size_t(p_src_size));
	const size_t result = ZSTD_compress2(context, p_dst, capacity, p_src, size_t(p_src_size));
	ZSTD_freeCCtx(context);
	return int64_t(result);
}

int64_t compress_zlib(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Compression::Mode p_mode) {
	FAIL_COND_V_MSG(p_src_size > 2147483647, -1, ZLIB_COMPRESS_LIMIT_MSG);
	z_stream stream = {};
	use_engine_allocator(stream);
	const int level = p_mode == Compression::MODE_DEFLATE ? Compression::zlib_level : Compression::gzip_level;
	if (deflateInit2(&stream, level, Z_DEFLATED, window_bits(p_mode), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
		return -1;
	}
	const uLong capacity = deflateBound(&stream, uLong(p_src_size));
	stream.next_in = const_cast<Bytef *>(p_src);
	stream.avail_in = uInt(p_src_size);
	stream.next_out = p_dst;
	stream.avail_out = uInt(capacity);
	deflate(&stream, Z_FINISH);
	const int64_t written = int64_t(capacity) - int64_t(stream.avail_out);
	deflateEnd(&stream);
	return written;
}

int64_t decompress_fastlz(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	FAIL_COND_V_MSG(p_dst_max_size > 2147483647, -1, FASTLZ_DECOMPRESS_LIMIT_MSG);
	if (p_src_size > INT_LIMIT) {
		return 0;
	}
	if (p_dst_max_size >= FASTLZ_MIN_BUFFER) {
		return FastLZ::decompress(p_src, int32_t(p_src_size), p_dst, int32_t(p_dst_max_size));
	}
	// Data shorter than 16 bytes was padded to 16 when compressed.
	uint8_t padded[FASTLZ_MIN_BUFFER];
	const int32_t produced = FastLZ::decompress(p_src, int32_t(p_src_size), padded, int32_t(FASTLZ_MIN_BUFFER));
	if (produced <= 0) {
		return produced;
	}
	const int64_t kept = produced < p_dst_max_size ? produced : p_dst_max_size;
	if (kept > 0) {
		memcpy(p_dst, padded, size_t(kept));
	}
	return kept;
}

int64_t decompress_zstd(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	ZstdDecompressionState &state = zstd_state();
	MutexGuard<NonRecursiveMutex> guard(state.mutex);
	ZSTD_DCtx *context = current_zstd_context();
	if (!context) {
		return -1;
	}
	return int64_t(ZSTD_decompressDCtx(context, p_dst, size_t(p_dst_max_size), p_src, size_t(p_src_size)));
}

int64_t decompress_brotli(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	size_t decoded_size = size_t(p_dst_max_size);
	const BrotliDecoderResult res = BrotliDecoderDecompress(size_t(p_src_size), p_src, &decoded_size, p_dst);
	FAIL_COND_V(res != BROTLI_DECODER_RESULT_SUCCESS, -1);
	return int64_t(decoded_size);
}

int64_t decompress_zlib(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size,
		Compression::Mode p_mode) {
	FAIL_COND_V_MSG(p_dst_max_size > 2147483647, -1, ZLIB_DECOMPRESS_LIMIT_MSG);
	z_stream stream = {};
	use_engine_allocator(stream);
	int err = inflateInit2(&stream, window_bits(p_mode));
	FAIL_COND_V(err != 0, -1);
	// zlib counts input in 32 bits; more input than that cannot belong to a stream we accept.
	stream.next_in = const_cast<Bytef *>(p_src);
	stream.avail_in = uInt(p_src_size > INT_LIMIT ? INT_LIMIT : p_src_size);
	stream.next_out = p_dst;
	stream.avail_out = uInt(p_dst_max_size);
	err = inflate(&stream, Z_FINISH);
	const int64_t total = int64_t(stream.total_out);
	inflateEnd(&stream);
	// 1 is the end of the stream.
	FAIL_COND_V(err != 1, -1);
	return total;
}

int decompress_dynamic_brotli(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src,
		int64_t p_src_size) {
	BrotliDecoderState *state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
	FAIL_NULL_V(state, -3);
	r_dst->resize(0);
	size_t available_in = size_t(p_src_size);
	const uint8_t *next_in = p_src;
	size_t total_out = 0;
	int result = 0;
	while (true) {
		const int64_t produced = int64_t(r_dst->size());
		if (r_dst->resize(produced + DYNAMIC_CHUNK_SIZE) != OK) {
			result = -4;
			break;
		}
		size_t available_out = size_t(DYNAMIC_CHUNK_SIZE);
		uint8_t *next_out = r_dst->ptrw() + produced;
		const BrotliDecoderResult res = BrotliDecoderDecompressStream(state, &available_in, &next_in,
				&available_out, &next_out, &total_out);
		if (res == BROTLI_DECODER_RESULT_ERROR) {
			REPORT_WARNING(BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state)));
			result = -3;
			break;
		}
		if (p_max_dst_size >= 0 && int64_t(total_out) > p_max_dst_size) {
			result = -5;
			break;
		}
		if (res == BROTLI_DECODER_RESULT_SUCCESS) {
			r_dst->resize(int64_t(total_out));
			BrotliDecoderDestroyInstance(state);
			return 0;
		}
		if (res == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT && available_in == 0) {
			result = -5;
			break;
		}
		r_dst->resize(int64_t(total_out));
	}
	BrotliDecoderDestroyInstance(state);
	r_dst->resize(0);
	return result;
}

int zlib_dynamic_failure(z_stream &r_stream, int p_err, Vector<uint8_t> *r_dst) {
	if (r_stream.msg) {
		REPORT_WARNING(r_stream.msg);
	}
	inflateEnd(&r_stream);
	r_dst->resize(0);
	return p_err == Z_NEED_DICT ? Z_DATA_ERROR : p_err;
}

int decompress_dynamic_zlib(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src,
		int64_t p_src_size, Compression::Mode p_mode) {
	z_stream stream = {};
	int err = inflateInit2(&stream, window_bits(p_mode));
	FAIL_COND_V(err != 0, -1);
	stream.next_in = const_cast<Bytef *>(p_src);
	stream.avail_in = uInt(p_src_size > INT_LIMIT ? INT_LIMIT : p_src_size);
	r_dst->resize(0);
	int64_t mark = 0;
	do {
		if (r_dst->resize(mark + DYNAMIC_CHUNK_SIZE) != OK) {
			return zlib_dynamic_failure(stream, Z_MEM_ERROR, r_dst);
		}
		stream.next_out = r_dst->ptrw() + mark;
		stream.avail_out = uInt(DYNAMIC_CHUNK_SIZE);
		do {
			err = inflate(&stream, Z_SYNC_FLUSH);
			if (err == Z_NEED_DICT || err == Z_DATA_ERROR || err == Z_MEM_ERROR || err == Z_STREAM_ERROR ||
					err == Z_BUF_ERROR) {
				return zlib_dynamic_failure(stream, err, r_dst);
			}
		} while (stream.avail_out > 0 && stream.avail_in > 0 && err != Z_STREAM_END);
		mark += DYNAMIC_CHUNK_SIZE;
		if (p_max_dst_size >= 0 && int64_t(stream.total_out) > p_max_dst_size) {
			inflateEnd(&stream);
			r_dst->resize(0);
			return Z_BUF_ERROR;
		}
	} while (err != Z_STREAM_END);
	r_dst->resize(int64_t(stream.total_out));
	inflateEnd(&stream);
	return Z_OK;
}

} // namespace

int64_t Compression::compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode) {
	FAIL_COND_V(p_src_size < 0, -1);
	switch (p_mode) {
		case MODE_FASTLZ:
			return compress_fastlz(p_dst, p_src, p_src_size);
		case MODE_DEFLATE:
		case MODE_GZIP:
			return compress_zlib(p_dst, p_src, p_src_size, p_mode);
		case MODE_ZSTD:
			return compress_zstd(p_dst, p_src, p_src_size);
		case MODE_BROTLI:
			FAIL_FUNC_V_MSG(-1, BROTLI_ONLY_DECODE_MSG);
	}
	FAIL_FUNC_V(-1);
}

int64_t Compression::get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode) {
	FAIL_COND_V(p_src_size < 0, -1);
	switch (p_mode) {
		case MODE_FASTLZ: {
			FAIL_COND_V_MSG(p_src_size > 2147483647, -1, FASTLZ_COMPRESS_LIMIT_MSG);
			const int64_t bound = p_src_size + p_src_size * 6 / 100;
			return bound < 66 ? 66 : bound;
		}
		case MODE_DEFLATE:
		case MODE_GZIP: {
			FAIL_COND_V_MSG(p_src_size > 2147483647, -1, ZLIB_COMPRESS_LIMIT_MSG);
			z_stream stream = {};
			use_engine_allocator(stream);
			if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits(p_mode), 8,
						Z_DEFAULT_STRATEGY) != Z_OK) {
				return -1;
			}
			const int64_t bound = int64_t(deflateBound(&stream, uLong(p_src_size)));
			deflateEnd(&stream);
			return bound;
		}
		case MODE_ZSTD:
			return int64_t(ZSTD_compressBound(size_t(p_src_size)));
		case MODE_BROTLI:
			FAIL_FUNC_V_MSG(-1, BROTLI_ONLY_DECODE_MSG);
	}
	FAIL_FUNC_V(-1);
}

int64_t Compression::decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size,
		Mode p_mode) {
	FAIL_COND_V(p_dst_max_size < 0 || p_src_size < 0, -1);
	switch (p_mode) {
		case MODE_FASTLZ:
			return decompress_fastlz(p_dst, p_dst_max_size, p_src, p_src_size);
		case MODE_DEFLATE:
		case MODE_GZIP:
			return decompress_zlib(p_dst, p_dst_max_size, p_src, p_src_size, p_mode);
		case MODE_ZSTD:
			return decompress_zstd(p_dst, p_dst_max_size, p_src, p_src_size);
		case MODE_BROTLI:
			return decompress_brotli(p_dst, p_dst_max_size, p_src, p_src_size);
	}
	FAIL_FUNC_V(-1);
}

int Compression::decompress_dynamic(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src,
		int64_t p_src_size, Mode p_mode) {
	FAIL_COND_V(p_src_size <= 0, -3);
	if (p_mode == MODE_BROTLI) {
		return decompress_dynamic_brotli(r_dst, p_max_dst_size, p_src, p_src_size);
	}
	FAIL_COND_V_MSG(p_mode != MODE_DEFLATE && p_mode != MODE_GZIP, -1,
			"Dynamic decompression is only supported with gzip, DEFLATE, and Brotli compression methods.");
	return decompress_dynamic_zlib(r_dst, p_max_dst_size, p_src, p_src_size, p_mode);
}

uint64_t Compression::get_zstd_context_creations() {
	ZstdDecompressionState &state = zstd_state();
	MutexGuard<NonRecursiveMutex> guard(state.mutex);
	return state.creations;
}
