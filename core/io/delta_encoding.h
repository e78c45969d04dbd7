#pragma once

#include "core/reporting/error_list.h"
#include "core/templates/span.h"
#include "core/templates/vector.h"

#include <cstdint>

// Deltas that rebuild new bytes from old ones: a five-byte header ("OVDL", version 1) and one
// Zstandard frame compressed with the old bytes as a raw-content prefix, recording the content size
// and a checksum. A delta is valid only against the exact old bytes it was made from.
namespace DeltaEncoding {

inline constexpr uint8_t DELTA_MAGIC[4] = { 'O', 'V', 'D', 'L' };
inline constexpr uint8_t DELTA_VERSION_NUMBER = 1;
inline constexpr uint64_t DELTA_HEADER_SIZE = 5;

// OK or FAILED; r_delta is usable only on OK.
Error encode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_new_data, Vector<uint8_t> &r_delta,
		int p_compression_level);
// OK, ERR_INVALID_DATA, ERR_FILE_CORRUPT, ERR_FILE_UNRECOGNIZED or FAILED; r_new_data is usable only on OK.
Error decode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_delta, Vector<uint8_t> &r_new_data);

} // namespace DeltaEncoding
