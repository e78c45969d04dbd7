#pragma once

#include "core/reporting/error_list.h"
#include "core/templates/cowdata.h"
#include "core/templates/relocatable.h"
#include "core/templates/span.h"

#include <cstdint>

class NarrowString;
class Utf16String;
struct FormatArg;
class Variant;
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

	// Positions count units and -1 means "not found"; searches never report. The n forms compare
	// the lower-case forms of both sides.

	// The first start at or after `p_from` where `p_str` occurs. A negative `p_from` counts back from
	// the last possible start (-1 is that start); an empty needle or a start outside the text gives -1.
	int64_t find(const String &p_str, int64_t p_from = 0) const;
	int64_t find(const char *p_str, int64_t p_from = 0) const;
	int64_t findn(const String &p_str, int64_t p_from = 0) const;
	int64_t findn(const char *p_str, int64_t p_from = 0) const;
	// The last start at or before `p_from`, with the same start rule as find.
	int64_t rfind(const String &p_str, int64_t p_from = -1) const;
	int64_t rfind(const char *p_str, int64_t p_from = -1) const;
	int64_t rfindn(const String &p_str, int64_t p_from = -1) const;
	int64_t rfindn(const char *p_str, int64_t p_from = -1) const;
	// The first index at or after `p_from` holding `p_char`; a negative `p_from` counts from the end.
	int64_t find_character(char32_t p_char, int64_t p_from = 0) const;
	int64_t find_char(char32_t p_char, int64_t p_from = 0) const { return find_character(p_char, p_from); }
	// The last index at or before `p_from` holding `p_char`; a negative `p_from` counts from the end.
	int64_t rfind_character(char32_t p_char, int64_t p_from = -1) const;
	bool contains(const String &p_str) const { return find(p_str) != -1; }
	bool containsn(const String &p_str) const { return findn(p_str) != -1; }
	// Non-overlapping occurrences within [`p_from`, `p_to`); `p_to` 0 means up to the end.
	int64_t count(const String &p_what, int64_t p_from = 0, int64_t p_to = 0) const;
	int64_t count(const char *p_what, int64_t p_from = 0, int64_t p_to = 0) const;
	int64_t countn(const String &p_what, int64_t p_from = 0, int64_t p_to = 0) const;
	int64_t countn(const char *p_what, int64_t p_from = 0, int64_t p_to = 0) const;
	// The first index at or after `p_from` where any key occurs; `r_key` receives the first key (in
	// array order) that matches there. An empty key matches everywhere.
	int64_t find_any_of(const Vector<String> &p_keys, int64_t p_from = 0, int64_t *r_key = nullptr) const;

	// An empty text begins and ends every string; a null one none.
	bool begins_with(const String &p_str) const;
	bool begins_with(const char *p_str) const;
	bool ends_with(const String &p_str) const;
	bool ends_with(const char *p_str) const;
	bool is_wrapped_in(const String &p_str) const { return begins_with(p_str) && ends_with(p_str); }
	// Wrapped in double quotes, or else in apostrophes.
	bool has_quotes() const;
	// Whether this string's units occur in `p_str` in order, not necessarily adjacent.
	bool is_subsequence_of(const String &p_str) const;
	bool is_subsequence_ofn(const String &p_str) const;

	// 1 + the occurrences of `p_splitter`; 0 when either is empty.
	int64_t get_slice_count(const String &p_splitter) const;
	int64_t get_slice_count(const char *p_splitter) const;
	// Field `p_slice` (from 0) between splitters; the whole string when the splitter never occurs.
	String get_slice(const String &p_splitter, int64_t p_slice) const;
	String get_slice(const char *p_splitter, int64_t p_slice) const;
	String get_slicec(char32_t p_splitter, int64_t p_slice) const;
	// The fields between splitters; an empty splitter makes each unit a field. With `p_maxsplit`
	// above 0 the last field holds everything after the first `p_maxsplit` fields.
	Vector<String> split(const String &p_splitter = String(), bool p_allow_empty = true, int64_t p_maxsplit = 0) const;
	Vector<String> split(const char *p_splitter, bool p_allow_empty = true, int64_t p_maxsplit = 0) const;
	// As split, but `p_maxsplit` counts fields from the right.
	Vector<String> rsplit(const String &p_splitter = String(), bool p_allow_empty = true, int64_t p_maxsplit = 0) const;
	Vector<String> rsplit(const char *p_splitter, bool p_allow_empty = true, int64_t p_maxsplit = 0) const;
	// The runs of units above 0x20.
	Vector<String> split_whitespace(int64_t p_maxsplit = 0) const;
	// Each field read as a decimal number; empty fields, when allowed, give 0.
	Vector<double> split_floats(const String &p_splitter, bool p_allow_empty = true) const;
	// Fields end at any of the splitters; empty splitters are ignored.
	Vector<float> split_floats_multi(const Vector<String> &p_splitters, bool p_allow_empty = true) const;
	// Each field read as an integer, keeping its low 32 bits.
	Vector<int32_t> split_integers(const String &p_splitter, bool p_allow_empty = true) const;
	Vector<int32_t> split_integers_multi(const Vector<String> &p_splitters, bool p_allow_empty = true) const;
	// The parts with this string between each two.
	String join(const Vector<String> &p_parts) const;
	// Every pair of adjacent units.
	Vector<String> bigrams() const;
	// Without leading and/or trailing units at or below 0x20.
	String strip_edges(bool p_left = true, bool p_right = true) const;
	// Every line prefixed with its number from 1, right-aligned in four columns, and " | ".
	String numbered_lines() const;
	// Cuts a URL into "scheme://" (lower case), host (lower case, without IPv6 brackets), port (0 when
	// absent), path (from the first '/', query included) and fragment. User information is dropped.
	// ERR_INVALID_PARAMETER for an empty host, an unclosed '[', two ':' or a port outside 1 to 65535.
	Error split_url(String &r_scheme, String &r_host, int &r_port, String &r_path, String &r_fragment) const;

	// Replacing and matching.

	// None of these change this string; a result equal to it shares its buffer.

	// Every non-overlapping occurrence of `p_key`, left to right, replaced by `p_with`. The n form
	// compares case-insensitively. 8-bit arguments are ASCII.
	String replace(const String &p_key, const String &p_with) const;
	String replace(const char *p_key, const char *p_with) const;
	String replacen(const String &p_key, const String &p_with) const;
	String replacen(const char *p_key, const char *p_with) const;
	String replace_first(const String &p_key, const String &p_with) const;
	String replace_first(const char *p_key, const char *p_with) const;
	// A zero `p_with` is reported and changes nothing.
	String replace_char(char32_t p_key, char32_t p_with) const;
	// Every unit that occurs in `p_keys` replaced by `p_with`.
	String replace_chars(const String &p_keys, char32_t p_with) const;
	String replace_chars(const char *p_keys, char32_t p_with) const;
	// This string `p_count` times over. A negative count, or a result beyond 2147483647 units, is
	// reported and gives the empty string.
	String repeat(int64_t p_count) const;
	String reverse() const;
	// The last `p_length` units; a negative length means all but the first -`p_length`.
	String right(int64_t p_length) const;
	// Without the leading (lstrip) or trailing (rstrip) units that occur in `p_chars`.
	String lstrip(const String &p_chars) const;
	String rstrip(const String &p_chars) const;
	// Without any unit below 32.
	String strip_escapes() const;
	String trim_prefix(const String &p_prefix) const;
	String trim_prefix(const char *p_prefix) const;
	String trim_suffix(const String &p_suffix) const;
	String trim_suffix(const char *p_suffix) const;
	String quote(const String &p_quote = "\"") const;
	// Without the first and last unit when has_quotes.
	String unquote() const;
	// Every non-empty line prefixed with `p_prefix`.
	String indent(const String &p_prefix) const;
	// Without the indentation of the first line holding text, removed from every line as far as
	// it matches.
	String dedent() const;
	// Wildcards: '*' matches any run of units, '?' any one unit but '.'. An empty string or pattern
	// matches nothing. The n form compares case-insensitively.
	bool match(const String &p_wildcard) const;
	bool matchn(const String &p_wildcard) const;
	// Shared bigrams, from 0.0 to 1.0 (equal strings).
	float similarity(const String &p_string) const;
	// The unit at `p_idx`; an index outside the text is reported and gives 0.
	char32_t unicode_at(int64_t p_idx) const;

	// Word splitting and identifier styles.

	// The words of identifiers: a boundary falls between a letter and a digit, before a capital after
	// a lower-case letter, and before the last capital of an acronym; '-', '_' and blanks separate.

	// A space at every word boundary, separators turned into spaces, all lower case.
	String space_compound_words() const;
	// "Some Property Name".
	String capitalize() const;
	// "someName".
	String to_camel_case() const;
	// "SomeName".
	String to_pascal_case() const;
	// "some_name"; leading and trailing separators stay.
	String to_snake_case() const;
	// "some-name".
	String to_kebab_case() const;

	// Formatting.

	// printf-like text from this format over `p_values`: "%d" "%o" "%x" "%X" (with 'u' read as
	// unsigned), "%f", "%v" (vectors), "%s", "%c", "%%", with flags '+', '-', '0', a width, a
	// precision, "*" for either, and "N$" to name argument N. On a format error the result is the
	// error's message and *r_error stays true; nothing is reported.
	String sprintf(Span<FormatArg> p_values, bool *r_error = nullptr) const;
	// The same over values: each one's type decides what its directive accepts.
	String sprintf(Span<Variant> p_values, bool *r_error = nullptr) const;
	// This text with placeholders filled from `p_values`: an Array (elements by index, or key-value
	// pairs as two-element arrays), a Dictionary (by key) or an Object (by property name). In
	// `p_placeholder` "_" stands for the key; without a "_", each array element fills the next
	// placeholder.
	String format(const Variant &p_values, const String &p_placeholder = "{_}") const;
	// Copies of `p_character` before (lpad) or after (rpad) the text until it is `p_min_length` long
	// (longer with a longer `p_character`). A result beyond 2^31 - 1 units is reported and empty.
	String lpad(int p_min_length, const String &p_character = " ") const;
	String rpad(int p_min_length, const String &p_character = " ") const;
	// Zeros after any sign until the integer part has `p_digits` digits.
	String pad_zeros(int p_digits) const;
	// The decimals cut (not rounded) or padded with zeros to `p_digits`; 0 or less drops the point.
	String pad_decimals(int p_digits) const;
	// A byte count with a power-of-1024 unit: "1024 B", "1.50 KiB", "200.0 GiB".
	static String humanize_size(uint64_t p_size);

	// Paths and file names.

	// Paths keep a "scheme://", drive ("C:/") or network-share ("//") prefix as written, accept '\\'
	// as a separator and never touch the file system.

	// "." and ".." resolved and separators made single '/'; a leading ".." stays in relative and
	// res:// paths.
	String simplify_path() const;
	// Starts with '/' or '\\', or holds ":/" or ":\\" (schemes and drives).
	bool is_absolute_path() const;
	bool is_relative_path() const;
	// Starts with "//" or two backslashes.
	bool is_unc_path() const;
	// The directory part, keeping the root prefix: "res://a/b.png" gives "res://a", "/x" gives "/".
	String get_base_dir() const;
	// The part after the last separator.
	String get_file() const;
	// The part after the last '.' of the file name, or empty.
	String get_extension() const;
	// The path without the file name's extension and its '.'.
	String get_basename() const;
	// This path and `p_file` joined with one '/' (none added when either side has it).
	String path_join(const String &p_file) const;
	// The relative path from this directory to the directory `p_path`; `p_path` itself when the two
	// share no root (other drives).
	String path_to(const String &p_path) const;
	// The relative path from this directory to the file `p_path`.
	String path_to_file(const String &p_path) const;
	// A res:// path naming no sub-resource ("::").
	bool is_resource_file() const;
	// Not empty, no edge blanks and none of : / \\ ? * " | % < >.
	bool is_valid_filename() const;
	// Edges stripped and each invalid file-name character replaced by '_'.
	String validate_filename() const;
	// Each of . : @ / " % replaced by '_'.
	String validate_node_name() const;
	// ". : @ / \" %", without '@' when internal names are allowed.
	static String get_invalid_node_name_characters(bool p_allow_internal = false);

	// Escaping, validation and byte buffers.

	// Text as a C string literal's body: backslashes, the control escapes a b f n r t v and both
	// quotes written with a backslash.
	String c_escape() const;
	// Only backslashes and double quotes escaped.
	String c_escape_multiline() const;
	// The escapes of c_escape decoded in one left-to-right pass, so that c_unescape(c_escape(t)) is
	// t; any other backslash is kept.
	String c_unescape() const;
	// Text as a JSON string's body; the vertical tab is written "\\u000b".
	String json_escape() const;
	// '&', '<' and '>' (and both quotes with `p_escape_quotes`) as XML entities.
	String xml_escape(bool p_escape_quotes = false) const;
	// The five XML entities and character references decoded; invalid references (0, surrogates,
	// above U+10FFFF) stay as written.
	String xml_unescape() const;
	// Percent-encoded UTF-8, keeping A-Z a-z 0-9 - . _ ~.
	String uri_encode() const;
	// Percent-escapes decoded and '+' read as a blank, then read as UTF-8.
	String uri_decode() const;
	// The same, keeping '+'.
	String uri_file_decode() const;
	// The text, or the text quoted with c_escape_multiline when it holds blanks, non-ASCII or " ; = [ ].
	String encode_property_name() const;
	// Not empty, not starting with a digit, only '_', ASCII digits and letters.
	bool is_valid_ascii_identifier() const;
	// Starts with a Unicode identifier-start character (or '_'), continues with identifier characters.
	bool is_valid_unicode_identifier() const;
	// "_" put before a leading digit (or for the empty text) and every other invalid unit made '_'.
	String validate_ascii_identifier() const;
	String validate_unicode_identifier() const;
	// Hexadecimal digits after an optional sign and, with `p_with_prefix`, a required "0x".
	bool is_valid_hex_number(bool p_with_prefix) const;
	// Optional sign, digits with at most one '.', and an optional exponent.
	bool is_valid_float() const;
	// No surrogate and nothing above U+10FFFF.
	bool is_valid_string() const;
	// An IPv4 dotted quad or an IPv6 address, as the network layer's address parser reads them.
	bool is_valid_ip_address() const;
	// A colour code the colour type reads.
	bool is_valid_html_color() const;
	// The text's bytes in an encoding, without a terminator; empty for the empty text. ASCII reports
	// units above 127; wide characters are UTF-16 little-endian; UTF-32 is little-endian.
	Vector<uint8_t> to_ascii_buffer() const;
	Vector<uint8_t> to_utf8_buffer() const;
	Vector<uint8_t> to_utf16_buffer() const;
	Vector<uint8_t> to_utf32_buffer() const;
	Vector<uint8_t> to_wchar_buffer() const;
	// The bytes of the named code page, from the operating-system layer.
	Vector<uint8_t> to_multibyte_char_buffer(const String &p_encoding = String()) const;
};

DECLARE_RELOCATABLE(String);

// The decimal digits of `p_value`.
String int_to_string(int64_t p_value);
// The decimal digits of `p_value`.
String uint_to_string(uint64_t p_value);
// String::num with the default decimals.
String real_to_string(double p_value);
// The message translated for the current locale, or unchanged without a translation server.
String runtime_translate(const String &p_message, const String &p_context = String());
// The singular or plural form for `p_n`, translated; without a translation server the singular for
// 1 and the plural otherwise.
String runtime_translate_plural(const String &p_message, const String &p_message_plural, int p_n,
		const String &p_context = String());

String operator+(const char *p_left, const String &p_right);
String operator+(const char16_t *p_left, const String &p_right);
String operator+(char32_t p_left, const String &p_right);

// Prints a problem met while converting text. Critical reports are those where a unit was replaced
// by U+FFFD.
void report_unicode_error(const String &p_message, bool p_critical = false);
