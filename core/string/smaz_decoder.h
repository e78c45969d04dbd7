#pragma once

#include <cstdint>

// Expands short texts compressed with the SMAZ codebook. Bytes 0 to 253 stand for codebook entries,
// 254 copies the next byte as is, and 255 followed by a count c copies the next c + 1 bytes.
//
// Writes at most p_capacity bytes to r_output and answers how many were written. Answers
// p_capacity + 1 when the expansion would not fit, and -1 when the input ends inside a code.
int64_t smaz_decompress(const uint8_t *p_input, int64_t p_input_size, uint8_t *r_output, int64_t p_capacity);

// The longest text a single input byte can expand to; bounds the output of p_input_size bytes.
constexpr int64_t SMAZ_MAX_EXPANSION_PER_BYTE = 7;
