#pragma once

#include <cstdint>

// Readers of numbers in text, over raw units so that every text type can share them. They never fail:
// text without a number gives 0, a 64-bit overflow is reported and clamped, and a reader stops at the
// end of its input. `String` offers them as members.

// The engine's decimal-to-double reader, for 8-bit, 16-bit and 32-bit zero-terminated text: optional
// blanks (space, tab, line feed), sign, digits with at most one '.', then an optional exponent
// ('e' or 'E', sign, digits). At most 18 significant digits are used and the scale is a product of
// powers of ten, so the result may differ in the last bit from a correctly rounded conversion.
// r_end, when given, receives the first unit not used; without any digit it is p_string itself. A
// null p_string gives 0.
// Exponents beyond +-511 are clamped with the warning "Exponent too high".
template <typename C>
double built_in_strtod(const C *p_string, const C **r_end = nullptr);

// Lenient decimal reader of 8-bit (Latin-1) or UTF-16 text: units other than digits are skipped, and
// a '-' met before any non-zero digit flips the sign. A negative length reads up to the first '.' or
// zero unit; an explicit length reads every unit in it. Overflow reports from "_to_int" and gives
// INT64_MAX or INT64_MIN.
int64_t to_int(const char *p_text, int64_t p_length = -1);
int64_t to_int(const char16_t *p_text, int64_t p_length = -1);
// The same rule over the first p_length code points, stopping at the first '.' ('.5' gives 0); the
// overflow report quotes all of them. This is `String::to_int`.
int64_t to_int_before_point(const char32_t *p_text, int64_t p_length);

// Strict reader used by the splitters: skips to the first digit or sign, which must be followed
// directly by digits, and stops at the first non-digit. A negative length reads up to a zero unit.
// Overflow gives INT64_MAX or INT64_MIN, reported from "to_int" unless p_clamp is set.
int64_t to_int(const char32_t *p_text, int64_t p_length = -1, bool p_clamp = false);

// Hexadecimal with an optional '-' and "0x" prefix; any other unit is reported and gives 0.
int64_t hex_to_int(const char32_t *p_text, int64_t p_length);
// Binary with an optional '-' and "0b" prefix; any other unit gives 0 without a report.
int64_t bin_to_int(const char32_t *p_text, int64_t p_length);

// An optional sign (when more follows), then only the digits '0' to '9'; no range check.
bool is_valid_int(const char32_t *p_text, int64_t p_length);
// An optional leading '-', then digits with at most one '.'.
bool looks_numeric(const char32_t *p_text, int64_t p_length);
