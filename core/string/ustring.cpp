#include "core/string/ustring.h"

#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"
#include "core/string/print_string.h"

#include <cstdio>
#include <cstring>

static_assert(sizeof(String) == sizeof(void *), "String holds one pointer: the buffer");

// What an empty string reads at every index it may read.
static const char32_t zero_unit = 0;


static bool is_surrogate(char32_t p_unit) {
	return p_unit >= 0xD800 && p_unit <= 0xDFFF;
}

static int64_t terminated_length(const char32_t *p_str) {
	int64_t length = 0;
	while (p_str[length] != 0) {
		length++;
	}
	return length;
}

void report_unicode_error(const String &p_message, bool p_critical) {
	String text = p_critical ? String(U"Unicode parsing error, some characters were replaced with \uFFFD (U+FFFD): ")
							 : String("Unicode parsing error: ");
	text += p_message;
	print_error_text(text);
}

// Construction.

void String::construct_from_cstring(const char *p_cstr) {
	if (p_cstr == nullptr) {
		return;
	}
	append_char_span(Span<char>(p_cstr, strlen(p_cstr)));
}

void String::assign_cstring(const char *p_cstr) {
	_cowdata = CowData<char32_t>();
	construct_from_cstring(p_cstr);
}

String::String(const char *p_chars, int64_t p_length) {
	if (p_chars != nullptr && p_length > 0) {
		append_char_span(Span<char>(p_chars, uint64_t(p_length)));
	}
}

String::String(const char32_t *p_str) {
	if (p_str != nullptr) {
		append_utf32_span(Span<char32_t>(p_str, terminated_length(p_str)));
	}
}

String::String(const char32_t *p_str, int64_t p_length) {
	if (p_str != nullptr && p_length > 0) {
		append_utf32_span(Span<char32_t>(p_str, uint64_t(p_length)));
	}
}

String::String(const char16_t *p_str) {
	append_utf16(p_str);
}

String &String::operator=(const char32_t *p_str) {
	*this = String(p_str);
	return *this;
}

String &String::operator=(const char16_t *p_str) {
	*this = String(p_str);
	return *this;
}

String String::chr(char32_t p_char) {
	String result;
	result.append_utf32_span(Span<char32_t>(&p_char, 1));
	return result;
}

// Storage.

const char32_t *String::get_data() const {
	return size() > 0 ? _cowdata.ptr() : &zero_unit;
}

const char32_t &String::operator[](int64_t p_index) const {
	if (p_index == size()) {
		return zero_unit;
	}
	return _cowdata.get(p_index);
}

bool String::_holds(const char32_t *p_unit) const {
	const char32_t *units = _cowdata.ptr();
	return units != nullptr && p_unit >= units && p_unit < units + size();
}

char32_t *String::_grow_for_append(uint64_t p_count) {
	const int64_t old_length = length();
	FAIL_COND_V(p_count > uint64_t(INT64_MAX - 1 - old_length), nullptr);
	if (resize(old_length + int64_t(p_count) + 1) != OK) {
		return nullptr;
	}
	char32_t *tail = ptrw() + old_length;
	tail[p_count] = 0;
	return tail;
}

// Appending.

void String::append_char_span(Span<char> p_chars) {
	if (p_chars.is_empty() || p_chars.ptr() == nullptr) {
		return;
	}
	char32_t *dst = _grow_for_append(p_chars.size());
	if (dst == nullptr) {
		return;
	}
	const char *src = p_chars.ptr();
	for (uint64_t i = 0; i < p_chars.size(); i++) {
		const uint8_t byte = uint8_t(src[i]);
		if (byte == 0) {
			dst[i] = REPLACEMENT_CHARACTER;
			report_unicode_error("Unexpected NUL character", true);
		} else {
			dst[i] = byte;
		}
	}
}

Error String::append_utf32_span(Span<char32_t> p_units) {
	if (p_units.is_empty() || p_units.ptr() == nullptr) {
		return OK;
	}
	// Growing may move this string's buffer; when the units come from it, a shared copy keeps the
	// old buffer alive until they are read.
	const String source_owner = _holds(p_units.ptr()) ? *this : String();
	char32_t *dst = _grow_for_append(p_units.size());
	if (dst == nullptr) {
		return ERR_OUT_OF_MEMORY;
	}
	const char32_t *src = p_units.ptr();
	Error result = OK;
	for (uint64_t i = 0; i < p_units.size(); i++) {
		const char32_t unit = src[i];
		if (unit == 0) {
			report_unicode_error("Unexpected NUL character", true);
		} else if (is_surrogate(unit)) {
			report_unicode_error(vformat("Unpaired surrogate (%x)", uint32_t(unit)), true);
		} else if (unit > MAX_CODE_POINT) {
			report_unicode_error(vformat("Invalid unicode codepoint (%x)", uint32_t(unit)), true);
		} else {
			dst[i] = unit;
			continue;
		}
		dst[i] = REPLACEMENT_CHARACTER;
		result = ERR_PARSE_ERROR;
	}
	return result;
}

void String::append_utf32_raw(Span<char32_t> p_units) {
	if (p_units.is_empty() || p_units.ptr() == nullptr) {
		return;
	}
	const String source_owner = _holds(p_units.ptr()) ? *this : String();
	char32_t *dst = _grow_for_append(p_units.size());
	if (dst == nullptr) {
		return;
	}
	memcpy(dst, p_units.ptr(), p_units.size() * sizeof(char32_t));
}

// Concatenation.

String &String::operator+=(const String &p_str) {
	if (p_str.is_empty()) {
		return *this;
	}
	if (is_empty()) {
		*this = p_str;
		return *this;
	}
	append_utf32_raw(Span<char32_t>(p_str.ptr(), p_str.length()));
	return *this;
}

String &String::operator+=(const char *p_str) {
	if (p_str != nullptr) {
		append_char_span(Span<char>(p_str, strlen(p_str)));
	}
	return *this;
}

String &String::operator+=(const char16_t *p_str) {
	*this += String(p_str);
	return *this;
}

String &String::operator+=(const char32_t *p_str) {
	if (p_str != nullptr) {
		append_utf32_span(Span<char32_t>(p_str, terminated_length(p_str)));
	}
	return *this;
}

String &String::operator+=(char32_t p_char) {
	append_utf32_span(Span<char32_t>(&p_char, 1));
	return *this;
}

String String::operator+(const String &p_str) const {
	String result = *this;
	result += p_str;
	return result;
}

String String::operator+(const char *p_str) const {
	String result = *this;
	result += p_str;
	return result;
}

String String::operator+(const char16_t *p_str) const {
	String result = *this;
	result += p_str;
	return result;
}

String String::operator+(const char32_t *p_str) const {
	String result = *this;
	result += p_str;
	return result;
}

String String::operator+(char32_t p_char) const {
	String result = *this;
	result += p_char;
	return result;
}

String operator+(const char *p_left, const String &p_right) {
	String result(p_left);
	result += p_right;
	return result;
}

String operator+(const char16_t *p_left, const String &p_right) {
	String result(p_left);
	result += p_right;
	return result;
}

String operator+(char32_t p_left, const String &p_right) {
	String result = String::chr(p_left);
	result += p_right;
	return result;
}

// Comparison.

bool String::operator==(const String &p_str) const {
	const int64_t len = length();
	if (len != p_str.length()) {
		return false;
	}
	return len == 0 || memcmp(ptr(), p_str.ptr(), size_t(len) * sizeof(char32_t)) == 0;
}

bool String::operator==(const char *p_str) const {
	if (p_str == nullptr) {
		return is_empty();
	}
	const int64_t len = length();
	if (int64_t(strlen(p_str)) != len) {
		return false;
	}
	const char32_t *units = get_data();
	for (int64_t i = 0; i < len; i++) {
		if (units[i] != char32_t(uint8_t(p_str[i]))) {
			return false;
		}
	}
	return true;
}

bool String::operator==(const char16_t *p_str) const {
	return *this == String(p_str);
}

bool String::operator==(const char32_t *p_str) const {
	if (p_str == nullptr) {
		return is_empty();
	}
	return *this == Span<char32_t>(p_str, terminated_length(p_str));
}

bool String::operator==(Span<char32_t> p_units) const {
	const int64_t len = length();
	if (uint64_t(len) != p_units.size()) {
		return false;
	}
	return len == 0 || memcmp(ptr(), p_units.ptr(), size_t(len) * sizeof(char32_t)) == 0;
}

// Lexicographic order of zero-terminated texts by unsigned unit value; the terminator ends `p_a`
// and, being the smallest unit, makes a proper prefix compare smaller.
template <class Unit>
static bool terminated_less(const char32_t *p_a, const Unit *p_b) {
	typedef std::make_unsigned_t<Unit> UnsignedUnit;
	int64_t i = 0;
	while (p_a[i] != 0 && uint32_t(p_a[i]) == uint32_t(UnsignedUnit(p_b[i]))) {
		i++;
	}
	return uint32_t(p_a[i]) < uint32_t(UnsignedUnit(p_b[i]));
}

bool String::operator<(const String &p_str) const {
	return terminated_less(get_data(), p_str.get_data());
}

bool String::operator<(const char *p_str) const {
	return terminated_less(get_data(), p_str ? p_str : "");
}

bool String::operator<(const char16_t *p_str) const {
	return *this < String(p_str);
}

bool String::operator<(const char32_t *p_str) const {
	return terminated_less(get_data(), p_str ? p_str : U"");
}

// Editors.

String String::substr(int64_t p_from, int64_t p_count) const {
	const int64_t len = length();
	if (len == 0 || p_from < 0 || p_from >= len) {
		return String();
	}
	if (p_count == -1) {
		p_count = len - p_from;
	}
	if (p_count <= 0) {
		return String();
	}
	if (p_count > len - p_from) {
		p_count = len - p_from;
	}
	if (p_from == 0 && p_count == len) {
		return *this;
	}
	String result;
	result.append_utf32_raw(Span<char32_t>(ptr() + p_from, uint64_t(p_count)));
	return result;
}

String String::left(int64_t p_count) const {
	const int64_t len = length();
	if (p_count < 0) {
		p_count += len;
	}
	if (p_count < 1) {
		return String();
	}
	if (p_count >= len) {
		return *this;
	}
	String result;
	result.append_utf32_raw(Span<char32_t>(ptr(), uint64_t(p_count)));
	return result;
}

String String::insert(int64_t p_position, const String &p_text) const {
	if (p_text.is_empty() || p_position < 0) {
		return *this;
	}
	const int64_t len = length();
	if (p_position > len) {
		p_position = len;
	}
	const int64_t text_len = p_text.length();
	FAIL_COND_V_MSG(len + text_len > INT32_MAX, *this, "The inserted string would be longer than 2147483647 characters.");
	String result;
	char32_t *dst = result._grow_for_append(uint64_t(len) + uint64_t(text_len));
	if (dst == nullptr) {
		return *this;
	}
	const char32_t *src = get_data();
	memcpy(dst, src, size_t(p_position) * sizeof(char32_t));
	memcpy(dst + p_position, p_text.ptr(), size_t(text_len) * sizeof(char32_t));
	memcpy(dst + p_position + text_len, src + p_position, size_t(len - p_position) * sizeof(char32_t));
	return result;
}

String String::erase(int64_t p_position, int64_t p_count) const {
	FAIL_COND_V_MSG(p_position < 0, String(),
			vformat("Invalid starting position for `String.erase()`: %d. Starting position must be positive or zero.",
					p_position));
	FAIL_COND_V_MSG(p_count < 0, String(),
			vformat("Invalid character count for `String.erase()`: %d. Character count must be positive or zero.",
					p_count));
	if (p_count > INT64_MAX - p_position) {
		p_count = INT64_MAX - p_position; // Everything from the position on.
	}
	return left(p_position) + substr(p_position + p_count);
}

// Units of `p_source` not in `p_set`, as a new string; `p_source` itself when none is in it.
static String without_units(const String &p_source, const char32_t *p_set, int64_t p_set_length) {
	auto in_set = [p_set, p_set_length](char32_t p_unit) {
		for (int64_t i = 0; i < p_set_length; i++) {
			if (p_set[i] == p_unit) {
				return true;
			}
		}
		return false;
	};
	const int64_t len = p_source.length();
	const char32_t *src = p_source.get_data();
	int64_t first_hit = 0;
	while (first_hit < len && !in_set(src[first_hit])) {
		first_hit++;
	}
	if (first_hit == len) {
		return p_source;
	}
	String result;
	if (result.resize(len + 1) != OK) {
		return p_source;
	}
	char32_t *dst = result.ptrw();
	memcpy(dst, src, size_t(first_hit) * sizeof(char32_t));
	int64_t kept = first_hit;
	for (int64_t i = first_hit + 1; i < len; i++) {
		if (!in_set(src[i])) {
			dst[kept++] = src[i];
		}
	}
	dst[kept] = 0;
	result.resize(kept == 0 ? 0 : kept + 1);
	return result;
}

String String::remove_char(char32_t p_char) const {
	if (p_char == 0) {
		return *this;
	}
	return without_units(*this, &p_char, 1);
}

String String::remove_chars(const String &p_chars) const {
	const int64_t set_length = p_chars.length();
	if (set_length == 0) {
		return *this;
	}
	if (set_length == 1) {
		return remove_char(p_chars[0]);
	}
	return without_units(*this, p_chars.get_data(), set_length);
}

String String::remove_chars(const char *p_chars) const {
	return remove_chars(String(p_chars));
}
