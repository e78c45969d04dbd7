#pragma once

#include "core/templates/vector.h"

#include <cstdint>

// Byte-buffer compression in the engine's five modes. The settings are process-wide and copied
// from the project settings once at start-up.
class Compression {
public:
	enum Mode : int32_t {
		MODE_FASTLZ,
		MODE_DEFLATE,
		MODE_ZSTD,
		MODE_GZIP,
		MODE_BROTLI,
	};

	static inline bool zstd_long_distance_matching = false;
	static inline int zstd_level = 3;
	static inline int zstd_window_log_size = 27;
	static inline int zlib_level = -1;
	static inline int gzip_level = -1;

	// Returns the bytes written to p_dst, which holds get_max_compressed_buffer_size(p_src_size), or a
	// negative value on failure.
	static int64_t compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode = MODE_ZSTD);
	static int64_t get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode = MODE_ZSTD);
	// Returns the bytes produced, or a negative value (FastLZ: 0) on failure.
	static int64_t decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size,
			Mode p_mode = MODE_ZSTD);
	// Deflate, gzip and Brotli only, for output of unknown size: grows r_dst up to p_max_dst_size
	// (negative: no limit). Returns 0 on success or a zlib-style error code (-1 to -5).
	static int decompress_dynamic(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src,
			int64_t p_src_size, Mode p_mode);

	// How many shared Zstandard decompression contexts were made so far; lets tests see a remake.
	static uint64_t get_zstd_context_creations();
};
