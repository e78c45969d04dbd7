#include "core/string/ustring.h"

#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/templates/local_vector.h"

#include <cstring>
#include <type_traits>

// Editing and matching. Each result is built with one allocation sized in advance, and a result
// equal to the receiver is the receiver itself, sharing its buffer.

namespace {

// Results are refused beyond this many units: positions and counts elsewhere are 32-bit.
constexpr int64_t MAX_RESULT_LENGTH = INT32_MAX;

int64_t byte_length(const char *p_str) {
	return p_str == nullptr ? 0 : int64_t(strlen(p_str));
}

// A string of `p_length` units whose terminator is written; empty when the length is 0 or the
// buffer could not be made.
String string_of_length(int64_t p_length, char32_t *&r_units) {
	String result;
	r_units = nullptr;
	if (p_length > 0 && result.resize(p_length + 1) == OK) {
		r_units = result.ptrw();
		r_units[p_length] = 0;
	}
	return result;
}

void copy_units(char32_t *p_to, const char32_t *p_from, int64_t p_count) {
	memcpy(p_to, p_from, size_t(p_count) * sizeof(char32_t));
}

template <class K>
int64_t search(const String &p_this, const K &p_key, int64_t p_from, bool p_case_insensitive) {
	return p_case_insensitive ? p_this.findn(p_key, p_from) : p_this.find(p_key, p_from);
}

template <class K>
String _replace_common(const String &p_this, const K &p_key, int64_t p_key_length, const String &p_with, bool p_case_insensitive) {
	const int64_t key_length = p_key_length;
	if (key_length == 0 || p_this.is_empty()) {
		return p_this;
	}
	LocalVector<int32_t> found;
	for (int64_t from = 0;;) {
		const int64_t result = search(p_this, p_key, from, p_case_insensitive);
		if (result == -1) {
			break;
		}
		FAIL_COND_V_MSG((result + key_length) > 2147483647, p_this, "Key length too long");
		found.push_back(int32_t(result));
		from = result + key_length;
	}
	if (found.size() == 0) {
		return p_this;
	}

	const int64_t with_length = p_with.length();
	const int64_t new_length = (with_length - key_length) * int64_t(found.size()) + p_this.length();
	FAIL_COND_V_MSG(new_length > MAX_RESULT_LENGTH, p_this,
			"The replaced string would be longer than 2147483647 characters.");
	char32_t *dst;
	String result = string_of_length(new_length, dst);
	if (dst == nullptr) {
		return result;
	}
	const char32_t *src = p_this.get_data();
	int64_t copied_to = 0;
	for (uint32_t i = 0; i < found.size(); i++) {
		const int64_t at = found[i];
		copy_units(dst, src + copied_to, at - copied_to);
		dst += at - copied_to;
		copy_units(dst, p_with.get_data(), with_length);
		dst += with_length;
		copied_to = at + key_length;
	}
	copy_units(dst, src + copied_to, p_this.length() - copied_to);
	return result;
}

String first_replaced(const String &p_this, int64_t p_at, int64_t p_key_length, const String &p_with) {
	if (p_at == -1) {
		return p_this;
	}
	const int64_t length = p_this.length();
	const int64_t with_length = p_with.length();
	char32_t *dst;
	String result = string_of_length(length - p_key_length + with_length, dst);
	if (dst == nullptr) {
		return result;
	}
	const char32_t *src = p_this.get_data();
	copy_units(dst, src, p_at);
	copy_units(dst + p_at, p_with.get_data(), with_length);
	copy_units(dst + p_at + with_length, src + p_at + p_key_length, length - p_at - p_key_length);
	return result;
}

template <class C>
bool holds_unit(const C *p_units, int64_t p_count, char32_t p_unit) {
	for (int64_t i = 0; i < p_count; i++) {
		if (char32_t(std::make_unsigned_t<C>(p_units[i])) == p_unit) {
			return true;
		}
	}
	return false;
}

template <class C>
String _replace_chars_common(const String &p_this, const C *p_keys, int64_t p_key_count, char32_t p_with) {
	FAIL_COND_V_MSG(p_with == 0, p_this, "`with` must not be the NUL character.");
	if (p_key_count == 0) {
		return p_this;
	}
	if (p_key_count == 1) {
		return p_this.replace_char(char32_t(std::make_unsigned_t<C>(p_keys[0])), p_with);
	}
	const int64_t length = p_this.length();
	const char32_t *src = p_this.get_data();
	int64_t first = 0;
	while (first < length && !holds_unit(p_keys, p_key_count, src[first])) {
		first++;
	}
	if (first == length) {
		return p_this;
	}
	char32_t *dst;
	String result = string_of_length(length, dst);
	if (dst == nullptr) {
		return result;
	}
	copy_units(dst, src, first);
	for (int64_t i = first; i < length; i++) {
		dst[i] = holds_unit(p_keys, p_key_count, src[i]) ? p_with : src[i];
	}
	return result;
}

bool holds(const String &p_set, char32_t p_unit) {
	return p_set.find_character(p_unit) != -1;
}

// The same string, shared, when the built text did not change it.
String same_or(const String &p_this, const String &p_built) {
	return p_built == p_this ? p_this : p_built;
}

template <bool FOLD>
bool unit_matches(char32_t p_pattern, char32_t p_text) {
	if (p_pattern == '?') {
		return p_text != '.';
	}
	if constexpr (FOLD) {
		return upper_case_of(p_pattern) == upper_case_of(p_text);
	} else {
		return p_pattern == p_text;
	}
}

// Both texts end in a zero unit. On a mismatch only the latest '*' needs to take one unit more: any
// way the earlier stars could match is covered by what the latest one may absorb, so this gives the
// same answers as trying every split while staying within pattern length × text length steps.
template <bool FOLD>
bool wildcard_match(const char32_t *p_pattern, const char32_t *p_text) {
	const char32_t *star = nullptr;
	const char32_t *star_text = nullptr;
	for (;;) {
		if (*p_text == 0) {
			while (*p_pattern == '*') {
				p_pattern++;
			}
			return *p_pattern == 0;
		}
		if (*p_pattern == '*') {
			star = p_pattern++;
			star_text = p_text;
		} else if (*p_pattern != 0 && unit_matches<FOLD>(*p_pattern, *p_text)) {
			p_pattern++;
			p_text++;
		} else if (star != nullptr) {
			p_pattern = star + 1;
			p_text = ++star_text;
		} else {
			return false;
		}
	}
}

} // namespace

// Replacing.

String String::replace(const String &p_key, const String &p_with) const {
	return _replace_common(*this, p_key, p_key.length(), p_with, false);
}

String String::replace(const char *p_key, const char *p_with) const {
	return _replace_common(*this, p_key, byte_length(p_key), String(p_with), false);
}

String String::replacen(const String &p_key, const String &p_with) const {
	return _replace_common(*this, p_key, p_key.length(), p_with, true);
}

String String::replacen(const char *p_key, const char *p_with) const {
	return _replace_common(*this, p_key, byte_length(p_key), String(p_with), true);
}

String String::replace_first(const String &p_key, const String &p_with) const {
	return first_replaced(*this, find(p_key), p_key.length(), p_with);
}

String String::replace_first(const char *p_key, const char *p_with) const {
	return first_replaced(*this, find(p_key), byte_length(p_key), String(p_with));
}

String String::replace_char(char32_t p_key, char32_t p_with) const {
	FAIL_COND_V_MSG(p_with == 0, *this, "`with` must not be the NUL character.");
	if (p_key == 0 || is_empty()) {
		return *this;
	}
	const int64_t first = find_character(p_key);
	if (first == -1) {
		return *this;
	}
	const int64_t len = length();
	char32_t *dst;
	String result = string_of_length(len, dst);
	if (dst == nullptr) {
		return result;
	}
	const char32_t *src = get_data();
	copy_units(dst, src, first);
	for (int64_t i = first; i < len; i++) {
		dst[i] = src[i] == p_key ? p_with : src[i];
	}
	return result;
}

String String::replace_chars(const String &p_keys, char32_t p_with) const {
	return _replace_chars_common(*this, p_keys.get_data(), p_keys.length(), p_with);
}

String String::replace_chars(const char *p_keys, char32_t p_with) const {
	return _replace_chars_common(*this, p_keys, byte_length(p_keys), p_with);
}

// Repeating, reversing and cutting.

String String::repeat(int64_t p_count) const {
	FAIL_COND_V_MSG(p_count < 0, "", "Parameter count should be a positive number.");
	const int64_t len = length();
	if (p_count == 0 || len == 0) {
		return String();
	}
	if (p_count == 1) {
		return *this;
	}
	// Compared before multiplying, so a huge count cannot wrap the product.
	const bool result_too_long = p_count > MAX_RESULT_LENGTH / len;
	FAIL_COND_V_MSG(result_too_long, "", "The repeated string would be longer than 2147483647 characters.");
	char32_t *dst;
	String result = string_of_length(p_count * len, dst);
	if (dst == nullptr) {
		return result;
	}
	copy_units(dst, get_data(), len);
	int64_t done = 1;
	int64_t chunk = 1;
	while (done < p_count) {
		copy_units(dst + done * len, dst, chunk * len);
		done += chunk;
		chunk = chunk * 2 < p_count - done ? chunk * 2 : p_count - done;
	}
	return result;
}

String String::reverse() const {
	const int64_t len = length();
	if (len < 2) {
		return *this;
	}
	char32_t *dst;
	String result = string_of_length(len, dst);
	if (dst == nullptr) {
		return result;
	}
	const char32_t *src = get_data();
	for (int64_t i = 0; i < len; i++) {
		dst[i] = src[len - 1 - i];
	}
	return result;
}

String String::right(int64_t p_length) const {
	const int64_t len = length();
	if (p_length < 0) {
		p_length += len;
	}
	if (p_length < 1) {
		return String();
	}
	if (p_length >= len) {
		return *this;
	}
	return substr(len - p_length, p_length);
}

String String::lstrip(const String &p_chars) const {
	const int64_t len = length();
	const char32_t *units = get_data();
	int64_t begin = 0;
	while (begin < len && holds(p_chars, units[begin])) {
		begin++;
	}
	return substr(begin);
}

String String::rstrip(const String &p_chars) const {
	const char32_t *units = get_data();
	int64_t end = length();
	while (end > 0 && holds(p_chars, units[end - 1])) {
		end--;
	}
	return left(end);
}

String String::strip_escapes() const {
	const int64_t len = length();
	const char32_t *src = get_data();
	int64_t first = 0;
	while (first < len && src[first] > 31) {
		first++;
	}
	if (first == len) {
		return *this;
	}
	String result;
	result.append_utf32_raw(Span<char32_t>(src, uint64_t(first)));
	for (int64_t i = first + 1; i < len; i++) {
		if (src[i] > 31) {
			result += src[i];
		}
	}
	return result;
}

String String::trim_prefix(const String &p_prefix) const {
	return begins_with(p_prefix) ? substr(p_prefix.length()) : *this;
}

String String::trim_prefix(const char *p_prefix) const {
	return begins_with(p_prefix) ? substr(byte_length(p_prefix)) : *this;
}

String String::trim_suffix(const String &p_suffix) const {
	return ends_with(p_suffix) ? left(length() - p_suffix.length()) : *this;
}

String String::trim_suffix(const char *p_suffix) const {
	return ends_with(p_suffix) ? left(length() - byte_length(p_suffix)) : *this;
}

// Quotes and lines.

String String::quote(const String &p_quote) const {
	return p_quote + *this + p_quote;
}

String String::unquote() const {
	if (!has_quotes()) {
		return *this;
	}
	return substr(1, length() - 2);
}

String String::indent(const String &p_prefix) const {
	const int64_t len = length();
	const char32_t *units = get_data();
	String result;
	int64_t line_start = 0;
	for (int64_t i = 0; i < len; i++) {
		if (units[i] != '\n') {
			continue;
		}
		if (i == line_start) {
			result += U'\n';
		} else {
			result += p_prefix;
			result += substr(line_start, i - line_start + 1);
		}
		line_start = i + 1;
	}
	if (line_start < len) {
		result += p_prefix;
		result += substr(line_start);
	}
	return same_or(*this, result);
}

String String::dedent() const {
	const int64_t len = length();
	const char32_t *units = get_data();
	String result;
	String indentation;
	bool has_indent = false;
	bool has_text = false;
	int64_t line_start = 0;
	int64_t indent_stop = -1;
	for (int64_t i = 0; i < len; i++) {
		const char32_t c = units[i];
		if (c == '\n') {
			if (has_text) {
				result += substr(indent_stop, i - indent_stop);
			}
			result += U'\n';
			has_text = false;
			line_start = i + 1;
			indent_stop = -1;
		} else if (!has_text) {
			if (c > 32) {
				has_text = true;
				if (!has_indent) {
					has_indent = true;
					indentation = substr(line_start, i - line_start);
					indent_stop = i;
				}
			}
			if (has_indent && indent_stop == -1) {
				const int64_t column = i - line_start;
				if (column >= indentation.length() || c != indentation[column]) {
					indent_stop = i;
				}
			}
		}
	}
	if (has_text) {
		result += substr(indent_stop);
	}
	return same_or(*this, result);
}

// Matching.

bool String::match(const String &p_wildcard) const {
	if (p_wildcard.is_empty() || is_empty()) {
		return false;
	}
	return wildcard_match<false>(p_wildcard.get_data(), get_data());
}

bool String::matchn(const String &p_wildcard) const {
	if (p_wildcard.is_empty() || is_empty()) {
		return false;
	}
	return wildcard_match<true>(p_wildcard.get_data(), get_data());
}

float String::similarity(const String &p_string) const {
	if (*this == p_string) {
		return 1.0f;
	}
	const int64_t source_length = length();
	const int64_t target_length = p_string.length();
	if (source_length < 2 || target_length < 2) {
		return 0.0f;
	}
	const char32_t *source = get_data();
	const char32_t *target = p_string.get_data();
	int64_t shared = 0;
	for (int64_t i = 0; i + 1 < source_length; i++) {
		for (int64_t j = 0; j + 1 < target_length; j++) {
			if (source[i] == target[j] && source[i + 1] == target[j + 1]) {
				shared++;
				break;
			}
		}
	}
	return (2.0f * float(shared)) / float((source_length - 1) + (target_length - 1));
}

char32_t String::unicode_at(int64_t p_idx) const {
	FAIL_INDEX_V(p_idx, length(), 0);
	return get_data()[p_idx];
}
