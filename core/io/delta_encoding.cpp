#include "core/io/delta_encoding.h"

#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <cstring>
#include <memory>

namespace DeltaEncoding {

namespace {

struct CompressionContextDeleter {
	void operator()(ZSTD_CCtx *p_context) const { ZSTD_freeCCtx(p_context); }
};
struct DecompressionContextDeleter {
	void operator()(ZSTD_DCtx *p_context) const { ZSTD_freeDCtx(p_context); }
};
using CompressionContext = std::unique_ptr<ZSTD_CCtx, CompressionContextDeleter>;
using DecompressionContext = std::unique_ptr<ZSTD_DCtx, DecompressionContextDeleter>;

String zstd_failure(const char *p_step, size_t p_zstd_result) {
	const ZSTD_ErrorCode code = ZSTD_getErrorCode(p_zstd_result);
	return vformat("%s Zstandard reported error code %d: \"%s\".", String(p_step), int64_t(code),
			String(ZSTD_getErrorString(code)));
}

// Every block of a frame has a three-byte header and yields at most one full block, so a frame of
// this many bytes cannot produce more. A recorded content size above it is a lie meant to make the
// decoder reserve memory it will never fill.
uint64_t most_a_frame_can_produce(uint64_t p_frame_size) {
	constexpr uint64_t BLOCK_HEADER_SIZE = 3;
	return (p_frame_size / BLOCK_HEADER_SIZE) * uint64_t(ZSTD_BLOCKSIZE_MAX);
}

} // namespace

// The context (if any) is released by its owner as the function returns.
#define FAIL_ON_ZSTD_ERROR(m_step) \
	FAIL_COND_V_MSG(ZSTD_isError(zstd_result), FAILED, zstd_failure(m_step, zstd_result))

Error encode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_new_data, Vector<uint8_t> &r_delta,
		int p_compression_level) {
	size_t zstd_result = ZSTD_compressBound(p_new_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Calculating compression bounds failed.");

	const uint64_t delta_capacity = uint64_t(zstd_result) + DELTA_HEADER_SIZE;
	r_delta.reserve_exact(int64_t(delta_capacity));
	FAIL_COND_V(r_delta.resize_uninitialized(int64_t(delta_capacity)) != OK, FAILED);
	uint8_t *delta = r_delta.ptrw();
	memcpy(delta, DELTA_MAGIC, sizeof(DELTA_MAGIC));
	delta[4] = DELTA_VERSION_NUMBER;

	CompressionContext context(ZSTD_createCCtx());
	FAIL_COND_V(context == nullptr, FAILED);

	zstd_result = ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, p_compression_level);
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting compression level failed.");
	zstd_result = ZSTD_CCtx_setPledgedSrcSize(context.get(), p_new_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting pledged source size failed.");
	zstd_result = ZSTD_CCtx_refPrefix(context.get(), p_old_data.ptr(), p_old_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting prefix dictionary failed.");
	zstd_result = ZSTD_CCtx_setParameter(context.get(), ZSTD_c_contentSizeFlag, 1);
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting content size flag failed.");
	zstd_result = ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting checksum flag failed.");

	zstd_result = ZSTD_compress2(context.get(), delta + DELTA_HEADER_SIZE, size_t(delta_capacity - DELTA_HEADER_SIZE),
			p_new_data.ptr(), p_new_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Compression failed.");

	r_delta.resize(int64_t(zstd_result + DELTA_HEADER_SIZE));
	return OK;
}

Error decode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_delta, Vector<uint8_t> &r_new_data) {
	FAIL_COND_V_MSG(p_delta.size() < DELTA_HEADER_SIZE, ERR_INVALID_DATA,
			vformat("Failed to decode delta. File size (%d) is too small.", int64_t(p_delta.size())));
	const uint8_t *magic = p_delta.ptr();
	FAIL_COND_V_MSG(memcmp(magic, DELTA_MAGIC, 4) != 0, ERR_FILE_CORRUPT, "Failed to decode delta. Header is invalid.");
	const uint8_t version = p_delta.ptr()[4];
	FAIL_COND_V_MSG(version != DELTA_VERSION_NUMBER, ERR_FILE_UNRECOGNIZED,
			vformat("Failed to decode delta. Expected version %d but found %d.", int64_t(DELTA_VERSION_NUMBER),
					int64_t(version)));

	const uint8_t *frame = p_delta.ptr() + DELTA_HEADER_SIZE;
	const uint64_t frame_size = p_delta.size() - DELTA_HEADER_SIZE;
	size_t zstd_result = ZSTD_getFrameContentSize(frame, frame_size);
	FAIL_ON_ZSTD_ERROR("Failed to decode delta. Unable to find decompressed size.");
	const uint64_t content_size = zstd_result;
	FAIL_COND_V_MSG(content_size > most_a_frame_can_produce(frame_size), ERR_FILE_CORRUPT,
			vformat("Failed to decode delta. Recorded content size (%d) is more than the delta can hold.",
					int64_t(content_size)));

	r_new_data.reserve_exact(int64_t(content_size));
	FAIL_COND_V(r_new_data.resize_uninitialized(int64_t(content_size)) != OK, ERR_OUT_OF_MEMORY);

	DecompressionContext context(ZSTD_createDCtx());
	FAIL_COND_V(context == nullptr, FAILED);
	zstd_result = ZSTD_DCtx_refPrefix(context.get(), p_old_data.ptr(), p_old_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to decode delta. Setting prefix dictionary failed.");

	zstd_result = ZSTD_decompressDCtx(context.get(), r_new_data.ptrw(), size_t(content_size), frame, size_t(frame_size));
	FAIL_ON_ZSTD_ERROR("Failed to decode delta. Decompression failed.");
	FAIL_COND_V(zstd_result != (size_t)r_new_data.size(), ERR_FILE_CORRUPT);
	return OK;
}

#undef FAIL_ON_ZSTD_ERROR

} // namespace DeltaEncoding
