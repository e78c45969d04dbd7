#pragma once

#include <cstdint>

// Our codec of the FastLZ block format. Level 1 reaches back 8192 bytes with matches of up to 264
// bytes; level 2 reaches back 73,726 bytes with matches of any length. The level sits in the top
// three bits of the first byte, so the decoder needs no other hint.
namespace FastLZ {

// The output holds at least max(66, p_length + p_length * 6 / 100) bytes. Level 0 picks level 1
// below 65,536 input bytes and level 2 from there. Returns the bytes written; 0 for empty input
// or an unknown level.
int32_t compress_level(int p_level, const uint8_t *p_input, int32_t p_length, uint8_t *r_output);
int32_t compress(const uint8_t *p_input, int32_t p_length, uint8_t *r_output);

// Returns the bytes written, or 0 when the data is malformed or would not fit p_max_out bytes.
int32_t decompress(const uint8_t *p_input, int32_t p_length, uint8_t *r_output, int32_t p_max_out);

} // namespace FastLZ
