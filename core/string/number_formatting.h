#pragma once

#include "core/reporting/error_list.h"

#include <cstdint>

// Writers of numbers as text, over raw byte buffers (the text is ASCII), and the hexadecimal byte
// codec. `String` offers them as members returning `String`.

// Longest text of num_int64 or num_uint64: 64 binary digits and a sign.
inline constexpr int INT_TEXT_MAX_LENGTH = 65;
// Most decimals write_num prints.
inline constexpr int NUM_MAX_DECIMALS = 32;
// What write_num's usual texts fit in; the few longer ones (huge values with many decimals, up to
// 343 characters) report their length so that the caller can retry with a larger buffer.
inline constexpr int NUM_TEXT_BUFFER_SIZE = 325;

// Writes p_value in p_base (2 to 36) into r_buffer (INT_TEXT_MAX_LENGTH bytes, not terminated) and
// returns the count: digits '0'-'9', then 'a' onward ('A' with p_capitalize_hex), '-' first when
// negative. A base outside 2 to 36 is reported from "num_int64" and writes nothing.
int num_int64(char *r_buffer, int64_t p_value, int p_base = 10, bool p_capitalize_hex = false);
// The same for an unsigned value; reports from "num_uint64".
int num_uint64(char *r_buffer, uint64_t p_value, int p_base = 10, bool p_capitalize_hex = false);
// num_int64 in base 10.
int int_to_string(char *r_buffer, int64_t p_value);
// Characters of the base-10 text of p_value, '-' included (INT64_MIN counts 20).
int decimal_char_count(int64_t p_value);

// Fixed-point text as printf's "%.Nlf" gives it, N = p_decimals (at most 32). A negative p_decimals
// picks 14 significant decimals: 14 for magnitudes up to 10, fewer above, none from 1e15 on.
// Trailing zeros after the point are dropped but one is kept after it ("1.0", "-0.0"); NaN and the
// infinities give "nan", "inf" and "-inf". Works like snprintf: returns the text's length and writes
// all of it (zero-terminated) only when that length is below p_capacity; otherwise call again with
// a capacity of at least the returned length + 1.
int write_num(char *r_buffer, int p_capacity, double p_value, int p_decimals = -1);
// Text for showing a real number to people: integral values as integers (plus ".0" with
// p_trailing), others with 14 (double) or 6 (float) significant decimals. Same buffer rules as
// write_num.
int write_real_text(char *r_buffer, int p_capacity, double p_value, bool p_trailing);
int write_real_text(char *r_buffer, int p_capacity, float p_value, bool p_trailing);
// The shortest text that reads back as p_value (see write_shortest_double), or "nan", "inf", "-inf".
// r_buffer holds SHORTEST_TEXT_MAX_LENGTH bytes; returns the count, not terminated.
int write_num_scientific(char *r_buffer, double p_value);
int write_num_scientific(char *r_buffer, float p_value);

// Two lower-case hexadecimal characters per byte, high nibble first, into r_buffer (2 * p_count
// units, not terminated). Returns the count written; 0 for a count of 0 or less.
int64_t hex_encode_bytes(char *r_buffer, const uint8_t *p_bytes, int p_count);
int64_t hex_encode_bytes(char32_t *r_buffer, const uint8_t *p_bytes, int p_count);
// Decodes p_length hexadecimal units (either case) into p_length / 2 bytes. An odd length or a unit
// that is not a hexadecimal digit is reported from "hex_decode" and gives ERR_INVALID_DATA; r_bytes
// may then hold part of the result.
Error hex_decode(uint8_t *r_bytes, const char32_t *p_text, int64_t p_length);
