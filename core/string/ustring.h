#pragma once

#include "core/reporting/error_list.h"
#include "core/templates/cowdata.h"
#include "core/templates/relocatable.h"
#include "core/templates/span.h"

#include <cstdint>

class NarrowString;
class Utf16String;
template <class T>
class Vector;

// The engine's text: 32-bit code units, one per code point, in a copy-on-write buffer that always
// ends in a zero unit. A string without a buffer and one whose buffer holds only the terminator are
// both empty and behave alike.
//
// `const char *` text is Latin-1: each byte is the code point of the same value. `const char16_t *`
// text is UTF-16, little-endian unless it starts with a byte-order mark.
class String {
	CowData<char32_t> _cowdata;

	// Makes this string's units follow the bytes of `p_cstr` (up to its first zero byte).
	void construct_from_cstring(const char *p_cstr);
	// Empties this string, then does the same as construct_from_cstring.
	void assign_cstring(const char *p_cstr);

	// Grows the buffer for `p_count` more units and writes the new terminator; returns where the
	// new units go, or null when the buffer could not grow (reported).
	char32_t *_grow_for_append(uint64_t p_count);
	// Whether `p_unit` points into this string's own buffer.
	bool _holds(const char32_t *p_unit) const;

public:
	String() = default;
	String(const char *p_cstr) { construct_from_cstring(p_cstr); }
	// The first `p_length` bytes; a negative length gives the empty string.
	String(const char *p_chars, int64_t p_length);
	String(const char32_t *p_str);
	// The first `p_length` units; a negative length gives the empty string.
	String(const char32_t *p_str, int64_t p_length);
	String(const char16_t *p_str);

	String &operator=(const char *p_cstr) {
		assign_cstring(p_cstr);
		return *this;
	}
	String &operator=(const char32_t *p_str);
	String &operator=(const char16_t *p_str);

	// A one-unit string; an invalid code point gives U+FFFD and a report.
	static String chr(char32_t p_char);

	// Storage.

	// Read-only units, null without a buffer. Never copies.
	const char32_t *ptr() const { return _cowdata.ptr(); }
	// Writable units, after making the buffer private. Not validated.
	char32_t *ptrw() { return _cowdata.ptrw(); }
	// Never null: the units followed by their terminator, or a shared zero unit for an empty string.
	const char32_t *get_data() const;
	// Units in the buffer, the terminator included; 0 without a buffer.
	int64_t size() const { return _cowdata.size(); }
	// Units before the terminator.
	int64_t length() const {
		const int64_t s = size();
		return s ? s - 1 : 0;
	}
	bool is_empty() const { return length() == 0; }
	// Sets the buffer size. Existing units stay; new ones are left unwritten, and the caller writes
	// them and the terminator.
	Error resize(int64_t p_size) { return _cowdata.resize<false>(p_size); }

	// Unit `p_index` for 0 <= p_index <= size(): index length() is the terminator and index size()
	// reads a zero. Any other index stops the process.
	const char32_t &operator[](int64_t p_index) const;
	// Writes unit `p_index` of a private buffer; an index outside the size is reported and changes
	// nothing.
	void set(int64_t p_index, char32_t p_char) { _cowdata.set(p_index, p_char); }

	// Appending. Each grows the buffer once and keeps the terminator rule.

	// Latin-1 bytes; a zero byte becomes U+FFFD with a report.
	void append_char_span(Span<char> p_chars);
	// Code points; a zero unit, a surrogate or a value above U+10FFFF becomes U+FFFD with a report.
	// ERR_PARSE_ERROR when any unit was replaced.
	Error append_utf32_span(Span<char32_t> p_units);
	// Units copied as they are, without validation.
	void append_utf32_raw(Span<char32_t> p_units);
	// UTF-8 bytes; a negative length reads up to the first zero byte, and a zero byte always ends the
	// input. Bad sequences become U+FFFD with a report and make the result ERR_INVALID_DATA.
	Error append_utf8(const char *p_utf8, int64_t p_length = -1);
	// UTF-16 units; a negative length reads up to the first zero unit. A leading byte-order mark
	// decides the byte order, else `p_default_little_endian` does. Unpaired surrogates are kept as
	// they are, reported, and make the result ERR_PARSE_ERROR.
	Error append_utf16(const char16_t *p_utf16, int64_t p_length = -1, bool p_default_little_endian = true);
	// 7-bit ASCII bytes; a byte above 0x7F becomes U+FFFD and makes the result ERR_INVALID_DATA.
	Error append_ascii_span(Span<char> p_chars);

	// Encoding.

	// UTF-8 bytes. With `r_lengths`, it receives the byte count written for each unit.
	NarrowString to_utf8_bytes(Vector<uint8_t> *r_lengths = nullptr) const;
	// UTF-16 units; values above U+10FFFF become U+FFFD.
	Utf16String to_utf16_units() const;
	// One byte per unit: ASCII, or Latin-1 with `p_allow_extended`; anything else becomes a space.
	NarrowString to_ascii_bytes(bool p_allow_extended = false) const;

	// Concatenation.

	String operator+(const String &p_str) const;
	String operator+(const char *p_str) const;
	String operator+(const char16_t *p_str) const;
	String operator+(const char32_t *p_str) const;
	String operator+(char32_t p_char) const;
	String &operator+=(const String &p_str);
	String &operator+=(const char *p_str);
	String &operator+=(const char16_t *p_str);
	String &operator+=(const char32_t *p_str);
	String &operator+=(char32_t p_char);

	// Comparison. Units compare as unsigned values; a proper prefix is smaller. (Each == also gives
	// != and the reversed argument order.)

	bool operator==(const String &p_str) const;
	bool operator==(const char *p_str) const;
	bool operator==(const char16_t *p_str) const;
	bool operator==(const char32_t *p_str) const;
	bool operator==(Span<char32_t> p_units) const;
	bool operator<(const String &p_str) const;
	bool operator<(const char *p_str) const;
	bool operator<(const char16_t *p_str) const;
	bool operator<(const char32_t *p_str) const;
	bool operator<=(const String &p_str) const { return !(p_str < *this); }
	bool operator>(const String &p_str) const { return p_str < *this; }
	bool operator>=(const String &p_str) const { return !(*this < p_str); }

	// Editors. Each returns a new string and leaves this one unchanged; a result equal to this
	// string shares its buffer.

	// `p_count` units from `p_from`; -1 means up to the end. Out-of-range arguments give the empty
	// string.
	String substr(int64_t p_from, int64_t p_count = -1) const;
	// The first `p_count` units; a negative count is taken from the end.
	String left(int64_t p_count) const;
	// `p_text` inserted before unit `p_position` (cut to the length); a negative position changes
	// nothing.
	String insert(int64_t p_position, const String &p_text) const;
	// Without the `p_count` units from `p_position`. Negative arguments are reported and give the
	// empty string.
	String erase(int64_t p_position, int64_t p_count = 1) const;
	// Without any occurrence of `p_char`.
	String remove_char(char32_t p_char) const;
	// Without any unit that occurs in `p_chars`.
	String remove_chars(const String &p_chars) const;
	String remove_chars(const char *p_chars) const;

	// Case.

	String to_lower() const;
	String to_upper() const;
	bool has_no_upper_case() const;

	// Orderings: negative, zero or positive like strcmp.

	signed char casecmp_to(const String &p_str) const;
	signed char nocasecmp_to(const String &p_str) const;
	// Runs of digits compare by value ("file2" before "file10").
	signed char naturalcasecmp_to(const String &p_str) const;
	signed char naturalnocasecmp_to(const String &p_str) const;
	// Natural order that also sorts "." and "_" names first, as file lists do.
	signed char filecasecmp_to(const String &p_str) const;
	signed char filenocasecmp_to(const String &p_str) const;

	// Hashes and digests.

	uint32_t hash() const;
	uint64_t hash_64() const;
	static uint32_t hash(const char *p_cstr);
	static uint32_t hash(const char *p_cstr, int p_len);
	static uint32_t hash(const char16_t *p_cstr);
	static uint32_t hash(const char16_t *p_cstr, int p_len);
	static uint32_t hash(const char32_t *p_cstr);
	static uint32_t hash(const char32_t *p_cstr, int p_len);
	String md5_text() const;
	String sha1_text() const;
	String sha256_text() const;
	Vector<uint8_t> md5_buffer() const;
	Vector<uint8_t> sha1_buffer() const;
	Vector<uint8_t> sha256_buffer() const;

	// Numbers in text (ustring_numbers.cpp). Readers never fail: text without a number gives 0, and
	// a 64-bit overflow is reported and clamped.

	// Decimal integer of the units before the first '.': other units are skipped, and a '-' met
	// while the value is still 0 flips the sign.
	int64_t to_int() const;
	// The same over Latin-1 bytes or UTF-16 units; a negative length reads up to the first '.' or
	// zero unit, an explicit one reads every unit in it.
	static int64_t to_int(const char *p_str, int64_t p_length = -1);
	static int64_t to_int(const char16_t *p_str, int64_t p_length = -1);
	// Strict reader for the splitters: the first run of digits, with a sign directly before it;
	// `p_clamp` gives the extreme on overflow without a report.
	static int64_t to_int(const char32_t *p_str, int64_t p_length = -1, bool p_clamp = false);
	// Hexadecimal with optional '-' and "0x"; another unit is reported and gives 0.
	int64_t hex_to_int() const;
	// Binary with optional '-' and "0b"; another unit gives 0.
	int64_t bin_to_int() const;
	// An optional sign, then digits only (no range check).
	bool is_valid_int() const;
	// An optional '-', then digits with at most one '.'.
	bool looks_numeric() const;
	// The engine's decimal reader over the whole string; 0 for the empty string.
	double to_float() const;
	// The same over zero-terminated text; `r_end` receives the first unit not used.
	static double to_float(const char *p_str);
	static double to_float(const char16_t *p_str, const char16_t **r_end = nullptr);
	static double to_float(const char32_t *p_str, const char32_t **r_end = nullptr);

	// Fixed-point text with `p_decimals` decimals (at most 32), trailing zeros dropped but one kept
	// after the point; a negative count picks 14 significant decimals.
	static String num(double p_value, int p_decimals = -1);
	// A real number for people: integral values without decimals (".0" added with `p_trailing`),
	// others with 14 (double) or 6 (float) significant decimals.
	static String real_to_text(double p_value, bool p_trailing);
	static String real_to_text(float p_value, bool p_trailing);
	// The shortest text that reads back as the same value; exponent form for very large and small
	// magnitudes ("1e+20", "1e-05").
	static String num_scientific(double p_value);
	static String num_scientific(float p_value);
	// Digits in `p_base` (2 to 36; another base is reported and gives the empty string).
	static String num_int64(int64_t p_value, int p_base = 10, bool p_capitalize_hex = false);
	static String num_uint64(uint64_t p_value, int p_base = 10, bool p_capitalize_hex = false);
	// Two lower-case hexadecimal characters per byte.
	static String hex_encode_bytes(const uint8_t *p_bytes, int p_count);
	// The 32 hexadecimal characters of a 16-byte digest.
	static String md5(const uint8_t *p_digest);
	// The bytes of hexadecimal text; an odd length or a bad character is reported and gives an
	// empty array.
	Vector<uint8_t> hex_decode() const;

	// Search, slicing and splitting.

	// Replacing and matching.

	// Word splitting and identifier styles.

	// Formatting.

	// Paths and file names.

	// Escaping, validation and byte buffers.
};

DECLARE_RELOCATABLE(String);

// The decimal digits of `p_value`.
String int_to_string(int64_t p_value);

String operator+(const char *p_left, const String &p_right);
String operator+(const char16_t *p_left, const String &p_right);
String operator+(char32_t p_left, const String &p_right);

// Prints a problem met while converting text. Critical reports are those where a unit was replaced
// by U+FFFD.
void report_unicode_error(const String &p_message, bool p_critical = false);
