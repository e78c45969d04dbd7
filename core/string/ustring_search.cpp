#include "core/string/ustring.h"

#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/number_parsing.h"
#include "core/string/vformat.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Searching, counting, fields and splitting. Searches scan the units in place and never allocate;
// 8-bit needles are Latin-1, so each byte is read unsigned.

namespace {

template <bool FOLD>
inline char32_t folded(char32_t p_unit) {
	if constexpr (FOLD) {
		return lower_case_of(p_unit);
	} else {
		return p_unit;
	}
}

template <class C>
inline char32_t unit_of(C p_unit) {
	return char32_t(std::make_unsigned_t<C>(p_unit));
}

int64_t search_byte_length(const char *p_str) {
	return p_str == nullptr ? 0 : int64_t(strlen(p_str));
}

template <bool FOLD, class C>
bool equal_units(const char32_t *p_text, const C *p_needle, int64_t p_length) {
	if constexpr (!FOLD && std::is_same_v<C, char32_t>) {
		return memcmp(p_text, p_needle, size_t(p_length) * sizeof(char32_t)) == 0;
	} else {
		for (int64_t i = 0; i < p_length; i++) {
			if (folded<FOLD>(p_text[i]) != folded<FOLD>(unit_of(p_needle[i]))) {
				return false;
			}
		}
		return true;
	}
}

// The first start in [p_first, p_last] where the needle occurs, or -1.
template <bool FOLD, class C>
int64_t first_match(const char32_t *p_text, int64_t p_first, int64_t p_last, const C *p_needle, int64_t p_needle_length) {
	const char32_t head = folded<FOLD>(unit_of(p_needle[0]));
	for (int64_t start = p_first; start <= p_last; start++) {
		if (folded<FOLD>(p_text[start]) == head && equal_units<FOLD>(p_text + start + 1, p_needle + 1, p_needle_length - 1)) {
			return start;
		}
	}
	return -1;
}

// The last start in [p_first, p_last] where the needle occurs, or -1.
template <bool FOLD, class C>
int64_t last_match(const char32_t *p_text, int64_t p_first, int64_t p_last, const C *p_needle, int64_t p_needle_length) {
	const char32_t head = folded<FOLD>(unit_of(p_needle[0]));
	for (int64_t start = p_last; start >= p_first; start--) {
		if (folded<FOLD>(p_text[start]) == head && equal_units<FOLD>(p_text + start + 1, p_needle + 1, p_needle_length - 1)) {
			return start;
		}
	}
	return -1;
}

// The start a search begins at: `p_from`, or counted back from the last possible start when negative;
// -1 when that lies outside the text.
int64_t search_start(int64_t p_length, int64_t p_needle_length, int64_t p_from) {
	const int64_t last_start = p_length - p_needle_length;
	if (p_needle_length == 0 || last_start < 0) {
		return -1;
	}
	const int64_t start = p_from < 0 ? p_from + last_start + 1 : p_from;
	return (start < 0 || start > last_start) ? -1 : start;
}

template <bool FOLD, class C>
int64_t find_forward(const String &p_text, const C *p_needle, int64_t p_needle_length, int64_t p_from) {
	const int64_t start = search_start(p_text.length(), p_needle_length, p_from);
	if (start < 0) {
		return -1;
	}
	return first_match<FOLD>(p_text.get_data(), start, p_text.length() - p_needle_length, p_needle, p_needle_length);
}

template <bool FOLD, class C>
int64_t find_backward(const String &p_text, const C *p_needle, int64_t p_needle_length, int64_t p_from) {
	const int64_t start = search_start(p_text.length(), p_needle_length, p_from);
	if (start < 0) {
		return -1;
	}
	return last_match<FOLD>(p_text.get_data(), 0, start, p_needle, p_needle_length);
}

template <bool FOLD, class C>
int64_t count_matches(const String &p_text, const C *p_needle, int64_t p_needle_length, int64_t p_from, int64_t p_to) {
	const int64_t length = p_text.length();
	if (p_needle_length == 0 || length < p_needle_length || p_from < 0 || p_to < 0) {
		return 0;
	}
	if (p_to == 0) {
		p_to = length;
	} else if (p_from >= p_to) {
		return 0;
	}
	if (p_to > length) {
		p_to = length;
	}
	const char32_t *units = p_text.get_data();
	const int64_t last_start = p_to - p_needle_length;
	int64_t found = 0;
	for (int64_t start = p_from; start <= last_start;) {
		const int64_t at = first_match<FOLD>(units, start, last_start, p_needle, p_needle_length);
		if (at < 0) {
			break;
		}
		found++;
		start = at + p_needle_length;
	}
	return found;
}

template <class C>
bool begins_with_units(const String &p_text, const C *p_prefix, int64_t p_prefix_length) {
	return p_prefix_length <= p_text.length() && equal_units<false>(p_text.get_data(), p_prefix, p_prefix_length);
}

template <class C>
bool ends_with_units(const String &p_text, const C *p_suffix, int64_t p_suffix_length) {
	const int64_t start = p_text.length() - p_suffix_length;
	return start >= 0 && equal_units<false>(p_text.get_data() + start, p_suffix, p_suffix_length);
}

template <bool FOLD>
bool is_subsequence(const String &p_sequence, const String &p_text) {
	const int64_t sequence_length = p_sequence.length();
	if (sequence_length == 0) {
		return true;
	}
	if (p_text.length() < sequence_length) {
		return false;
	}
	const char32_t *sequence = p_sequence.get_data();
	int64_t next = 0;
	for (const char32_t *unit = p_text.get_data(); *unit != 0; unit++) {
		if (folded<FOLD>(*unit) == folded<FOLD>(sequence[next])) {
			next++;
			if (next == sequence_length) {
				return true;
			}
		}
	}
	return false;
}

template <class C>
int64_t slice_count(const String &p_text, const C *p_splitter, int64_t p_splitter_length) {
	if (p_text.is_empty() || p_splitter_length == 0) {
		return 0;
	}
	return 1 + count_matches<false>(p_text, p_splitter, p_splitter_length, 0, 0);
}

template <class C>
String slice_of(const String &p_text, const C *p_splitter, int64_t p_splitter_length, int64_t p_slice) {
	const int64_t length = p_text.length();
	if (length == 0 || p_splitter_length == 0 || p_slice < 0) {
		return String();
	}
	if (find_forward<false>(p_text, p_splitter, p_splitter_length, 0) == -1) {
		return p_text;
	}
	int64_t from = 0;
	for (;;) {
		int64_t end = find_forward<false>(p_text, p_splitter, p_splitter_length, from);
		if (end == -1) {
			end = length;
		}
		if (p_slice == 0) {
			return p_text.substr(from, end - from);
		}
		if (end == length) {
			return String();
		}
		from = end + p_splitter_length;
		p_slice--;
	}
}

// Calls `p_field(from, end)` for every field between splitters, left to right, until it returns
// false. An empty splitter makes every unit a field; an empty text is one empty field.
template <class C, class F>
void for_each_field(const String &p_text, const C *p_splitter, int64_t p_splitter_length, F p_field) {
	const int64_t length = p_text.length();
	if (length == 0) {
		p_field(int64_t(0), int64_t(0));
		return;
	}
	int64_t from = 0;
	for (;;) {
		int64_t end;
		if (p_splitter_length == 0) {
			end = from + 1;
		} else {
			end = find_forward<false>(p_text, p_splitter, p_splitter_length, from);
			if (end == -1) {
				end = length;
			}
		}
		if (!p_field(from, end) || end == length) {
			return;
		}
		from = end + p_splitter_length;
	}
}

template <class C>
Vector<String> split_fields(const String &p_text, const C *p_splitter, int64_t p_splitter_length, bool p_allow_empty, int64_t p_maxsplit) {
	Vector<String> fields;
	if (p_text.is_empty()) {
		if (p_allow_empty) {
			fields.push_back(String());
		}
		return fields;
	}
	for_each_field(p_text, p_splitter, p_splitter_length, [&](int64_t p_from, int64_t p_end) {
		if (p_end == p_from && !p_allow_empty) {
			return true;
		}
		if (p_maxsplit > 0 && fields.size() == p_maxsplit) {
			fields.push_back(p_text.substr(p_from));
			return false;
		}
		fields.push_back(p_text.substr(p_from, p_end - p_from));
		return true;
	});
	return fields;
}

template <class C>
Vector<String> rsplit_fields(const String &p_text, const C *p_splitter, int64_t p_splitter_length, bool p_allow_empty, int64_t p_maxsplit) {
	Vector<String> fields;
	int64_t rest = p_text.length();
	bool whole_rest_taken = false;
	// An empty text at an empty splitter still gives its one empty field (the loop takes it whole).
	while (rest >= p_splitter_length) {
		if (p_maxsplit > 0 && fields.size() == p_maxsplit) {
			break;
		}
		int64_t at;
		if (p_splitter_length == 0) {
			at = rest == 1 ? -1 : rest - 1;
		} else {
			at = find_backward<false>(p_text, p_splitter, p_splitter_length, rest - p_splitter_length);
		}
		if (at < 0) {
			fields.push_back(p_text.substr(0, rest));
			whole_rest_taken = true;
			break;
		}
		const int64_t field_start = at + p_splitter_length;
		if (p_allow_empty || rest > field_start) {
			fields.push_back(p_text.substr(field_start, rest - field_start));
		}
		rest = at;
	}
	if (!whole_rest_taken && (p_allow_empty || rest > 0)) {
		fields.push_back(p_text.substr(0, rest));
	}
	const int64_t count = fields.size();
	for (int64_t i = 0; i < count / 2; i++) {
		const String first = fields[i];
		fields.set(i, fields[count - 1 - i]);
		fields.set(count - 1 - i, first);
	}
	return fields;
}

Vector<String> non_empty(const Vector<String> &p_keys) {
	Vector<String> keys;
	for (int64_t i = 0; i < p_keys.size(); i++) {
		if (!p_keys[i].is_empty()) {
			keys.push_back(p_keys[i]);
		}
	}
	return keys;
}

// Calls `p_field(from, end)` for every field between any of the splitters, left to right. Empty
// splitters are left out: they would match everywhere and never let a field end past them.
template <class F>
void for_each_field_multi(const String &p_text, const Vector<String> &p_splitters, F p_field) {
	const Vector<String> splitters = non_empty(p_splitters);
	const int64_t length = p_text.length();
	int64_t from = 0;
	for (;;) {
		int64_t key = -1;
		int64_t end = p_text.find_any_of(splitters, from, &key);
		if (end == -1) {
			end = length;
		}
		p_field(from, end);
		if (end == length) {
			return;
		}
		from = end + splitters[key].length();
	}
}

// Field [p_from, p_end) read as a decimal number, on a private copy whose unit after the field is
// briefly the terminator.
double field_to_double(char32_t *p_units, int64_t p_from, int64_t p_end) {
	const char32_t after = p_units[p_end];
	p_units[p_end] = 0;
	const double value = built_in_strtod<char32_t>(p_units + p_from);
	p_units[p_end] = after;
	return value;
}

int32_t field_to_int32(const char32_t *p_units, int64_t p_from, int64_t p_end) {
	if (p_end == p_from) {
		return 0;
	}
	// The low 32 bits, as the wider reader's value wraps into the field type.
	return int32_t(uint32_t(uint64_t(to_int(p_units + p_from, p_end - p_from, false))));
}

bool is_scheme_unit(char32_t p_unit) {
	return is_ascii_letter(p_unit) || is_digit(p_unit) || p_unit == '+' || p_unit == '-' || p_unit == '.';
}

} // namespace

// Searching.

int64_t String::find(const String &p_str, int64_t p_from) const {
	return find_forward<false>(*this, p_str.get_data(), p_str.length(), p_from);
}

int64_t String::find(const char *p_str, int64_t p_from) const {
	return find_forward<false>(*this, p_str, search_byte_length(p_str), p_from);
}

int64_t String::findn(const String &p_str, int64_t p_from) const {
	return find_forward<true>(*this, p_str.get_data(), p_str.length(), p_from);
}

int64_t String::findn(const char *p_str, int64_t p_from) const {
	return find_forward<true>(*this, p_str, search_byte_length(p_str), p_from);
}

int64_t String::rfind(const String &p_str, int64_t p_from) const {
	return find_backward<false>(*this, p_str.get_data(), p_str.length(), p_from);
}

int64_t String::rfind(const char *p_str, int64_t p_from) const {
	return find_backward<false>(*this, p_str, search_byte_length(p_str), p_from);
}

int64_t String::rfindn(const String &p_str, int64_t p_from) const {
	return find_backward<true>(*this, p_str.get_data(), p_str.length(), p_from);
}

int64_t String::rfindn(const char *p_str, int64_t p_from) const {
	return find_backward<true>(*this, p_str, search_byte_length(p_str), p_from);
}

int64_t String::find_character(char32_t p_char, int64_t p_from) const {
	const int64_t len = length();
	if (p_from < 0) {
		p_from += len;
		if (p_from < 0) {
			return -1;
		}
	}
	const char32_t *units = get_data();
	for (int64_t i = p_from; i < len; i++) {
		if (units[i] == p_char) {
			return i;
		}
	}
	return -1;
}

int64_t String::rfind_character(char32_t p_char, int64_t p_from) const {
	const int64_t len = length();
	if (p_from < 0) {
		p_from += len;
	}
	if (p_from < 0 || p_from >= len) {
		return -1;
	}
	const char32_t *units = get_data();
	for (int64_t i = p_from; i >= 0; i--) {
		if (units[i] == p_char) {
			return i;
		}
	}
	return -1;
}

int64_t String::count(const String &p_what, int64_t p_from, int64_t p_to) const {
	return count_matches<false>(*this, p_what.get_data(), p_what.length(), p_from, p_to);
}

int64_t String::count(const char *p_what, int64_t p_from, int64_t p_to) const {
	return count_matches<false>(*this, p_what, search_byte_length(p_what), p_from, p_to);
}

int64_t String::countn(const String &p_what, int64_t p_from, int64_t p_to) const {
	return count_matches<true>(*this, p_what.get_data(), p_what.length(), p_from, p_to);
}

int64_t String::countn(const char *p_what, int64_t p_from, int64_t p_to) const {
	return count_matches<true>(*this, p_what, search_byte_length(p_what), p_from, p_to);
}

int64_t String::find_any_of(const Vector<String> &p_keys, int64_t p_from, int64_t *r_key) const {
	const int64_t len = length();
	const int64_t key_count = p_keys.size();
	if (p_from < 0 || key_count == 0 || len == 0) {
		return -1;
	}
	const char32_t *units = get_data();
	for (int64_t i = p_from; i < len; i++) {
		for (int64_t k = 0; k < key_count; k++) {
			const String &key = p_keys[k];
			const int64_t key_length = key.length();
			if (key_length <= len - i && equal_units<false>(units + i, key.get_data(), key_length)) {
				if (r_key != nullptr) {
					*r_key = k;
				}
				return i;
			}
		}
	}
	return -1;
}

// Prefixes, suffixes and subsequences.

bool String::begins_with(const String &p_str) const {
	return begins_with_units(*this, p_str.get_data(), p_str.length());
}

bool String::begins_with(const char *p_str) const {
	return p_str != nullptr && begins_with_units(*this, p_str, search_byte_length(p_str));
}

bool String::ends_with(const String &p_str) const {
	return ends_with_units(*this, p_str.get_data(), p_str.length());
}

bool String::ends_with(const char *p_str) const {
	return p_str != nullptr && ends_with_units(*this, p_str, search_byte_length(p_str));
}

bool String::has_quotes() const {
	const int64_t len = length();
	if (len == 0) {
		return false;
	}
	const char32_t first = get_data()[0];
	return (first == '"' || first == '\'') && get_data()[len - 1] == first;
}

bool String::is_subsequence_of(const String &p_str) const {
	return is_subsequence<false>(*this, p_str);
}

bool String::is_subsequence_ofn(const String &p_str) const {
	return is_subsequence<true>(*this, p_str);
}

// Fields.

int64_t String::get_slice_count(const String &p_splitter) const {
	return slice_count(*this, p_splitter.get_data(), p_splitter.length());
}

int64_t String::get_slice_count(const char *p_splitter) const {
	return slice_count(*this, p_splitter, search_byte_length(p_splitter));
}

String String::get_slice(const String &p_splitter, int64_t p_slice) const {
	return slice_of(*this, p_splitter.get_data(), p_splitter.length(), p_slice);
}

String String::get_slice(const char *p_splitter, int64_t p_slice) const {
	return slice_of(*this, p_splitter, search_byte_length(p_splitter), p_slice);
}

String String::get_slicec(char32_t p_splitter, int64_t p_slice) const {
	const int64_t len = length();
	if (len == 0 || p_slice < 0) {
		return String();
	}
	const char32_t *units = get_data();
	int64_t from = 0;
	for (int64_t i = 0; i <= len; i++) {
		if (i == len || units[i] == p_splitter) {
			if (p_slice == 0) {
				return substr(from, i - from);
			}
			p_slice--;
			from = i + 1;
		}
	}
	return String();
}

// Splitting.

Vector<String> String::split(const String &p_splitter, bool p_allow_empty, int64_t p_maxsplit) const {
	return split_fields(*this, p_splitter.get_data(), p_splitter.length(), p_allow_empty, p_maxsplit);
}

Vector<String> String::split(const char *p_splitter, bool p_allow_empty, int64_t p_maxsplit) const {
	return split_fields(*this, p_splitter == nullptr ? "" : p_splitter, search_byte_length(p_splitter), p_allow_empty, p_maxsplit);
}

Vector<String> String::rsplit(const String &p_splitter, bool p_allow_empty, int64_t p_maxsplit) const {
	return rsplit_fields(*this, p_splitter.get_data(), p_splitter.length(), p_allow_empty, p_maxsplit);
}

Vector<String> String::rsplit(const char *p_splitter, bool p_allow_empty, int64_t p_maxsplit) const {
	return rsplit_fields(*this, p_splitter == nullptr ? "" : p_splitter, search_byte_length(p_splitter), p_allow_empty, p_maxsplit);
}

Vector<String> String::split_whitespace(int64_t p_maxsplit) const {
	Vector<String> words;
	const int64_t len = length();
	const char32_t *units = get_data();
	int64_t word_start = -1;
	for (int64_t i = 0; i <= len; i++) {
		const bool in_word = i < len && units[i] > 0x20;
		if (in_word && word_start < 0) {
			word_start = i;
		} else if (!in_word && word_start >= 0) {
			if (p_maxsplit > 0 && words.size() == p_maxsplit) {
				words.push_back(substr(word_start));
				break;
			}
			words.push_back(substr(word_start, i - word_start));
			word_start = -1;
		}
	}
	return words;
}

Vector<double> String::split_floats(const String &p_splitter, bool p_allow_empty) const {
	Vector<double> values;
	if (is_empty()) {
		return values;
	}
	String copy = *this;
	char32_t *units = copy.ptrw();
	// An empty splitter never occurs: the whole text is one number.
	if (p_splitter.is_empty()) {
		values.push_back(field_to_double(units, 0, length()));
		return values;
	}
	for_each_field(*this, p_splitter.get_data(), p_splitter.length(), [&](int64_t p_from, int64_t p_end) {
		if (p_end > p_from) {
			values.push_back(field_to_double(units, p_from, p_end));
		} else if (p_allow_empty) {
			values.push_back(0.0);
		}
		return true;
	});
	return values;
}

Vector<float> String::split_floats_multi(const Vector<String> &p_splitters, bool p_allow_empty) const {
	Vector<float> values;
	String copy = *this;
	char32_t *units = copy.is_empty() ? nullptr : copy.ptrw();
	for_each_field_multi(*this, p_splitters, [&](int64_t p_from, int64_t p_end) {
		if (p_end > p_from) {
			values.push_back(float(field_to_double(units, p_from, p_end)));
		} else if (p_allow_empty) {
			values.push_back(0.0f);
		}
	});
	return values;
}

Vector<int32_t> String::split_integers(const String &p_splitter, bool p_allow_empty) const {
	Vector<int32_t> values;
	const char32_t *units = get_data();
	for_each_field(*this, p_splitter.get_data(), p_splitter.length(), [&](int64_t p_from, int64_t p_end) {
		if (p_allow_empty || p_end > p_from) {
			values.push_back(field_to_int32(units, p_from, p_end));
		}
		return true;
	});
	return values;
}

Vector<int32_t> String::split_integers_multi(const Vector<String> &p_splitters, bool p_allow_empty) const {
	Vector<int32_t> values;
	const char32_t *units = get_data();
	for_each_field_multi(*this, p_splitters, [&](int64_t p_from, int64_t p_end) {
		if (p_allow_empty || p_end > p_from) {
			values.push_back(field_to_int32(units, p_from, p_end));
		}
	});
	return values;
}

// Joining and trimming.

String String::join(const Vector<String> &p_parts) const {
	const int64_t part_count = p_parts.size();
	if (part_count == 0) {
		return String();
	}
	if (part_count == 1) {
		return p_parts[0];
	}
	const int64_t separator_length = length();
	int64_t total = separator_length * (part_count - 1);
	for (int64_t i = 0; i < part_count; i++) {
		total += p_parts[i].length();
	}
	FAIL_COND_V_MSG(total > INT32_MAX, String(), "The joined string would be longer than 2147483647 characters.");
	if (total == 0) {
		return String();
	}
	String result;
	if (result.resize(total + 1) != OK) {
		return String();
	}
	char32_t *dst = result.ptrw();
	for (int64_t i = 0; i < part_count; i++) {
		if (i > 0) {
			memcpy(dst, get_data(), size_t(separator_length) * sizeof(char32_t));
			dst += separator_length;
		}
		const int64_t part_length = p_parts[i].length();
		memcpy(dst, p_parts[i].get_data(), size_t(part_length) * sizeof(char32_t));
		dst += part_length;
	}
	*dst = 0;
	return result;
}

Vector<String> String::bigrams() const {
	Vector<String> pairs;
	const int64_t len = length();
	for (int64_t i = 0; i + 1 < len; i++) {
		pairs.push_back(substr(i, 2));
	}
	return pairs;
}

String String::strip_edges(bool p_left, bool p_right) const {
	const int64_t len = length();
	const char32_t *units = get_data();
	int64_t begin = 0;
	int64_t end = len;
	if (p_left) {
		while (begin < len && units[begin] <= 0x20) {
			begin++;
		}
	}
	if (p_right) {
		while (end > begin && units[end - 1] <= 0x20) {
			end--;
		}
	}
	return substr(begin, end - begin);
}

String String::numbered_lines() const {
	const Vector<String> lines = split("\n");
	String text;
	for (int64_t i = 0; i < lines.size(); i++) {
		if (i > 0) {
			text += "\n";
		}
		text += vformat("%4d | %s", i + 1, lines[i]);
	}
	return text;
}

// URLs.

Error String::split_url(String &r_scheme, String &r_host, int &r_port, String &r_path, String &r_fragment) const {
	r_scheme = String();
	r_host = String();
	r_port = 0;
	r_path = String();
	r_fragment = String();

	String base = *this;
	const int64_t scheme_end = find("://");
	if (scheme_end >= 0) {
		bool valid_scheme = true;
		for (int64_t i = 0; i < scheme_end; i++) {
			if (!is_scheme_unit(get_data()[i])) {
				valid_scheme = false;
				break;
			}
		}
		if (valid_scheme) {
			r_scheme = left(scheme_end + 3).to_lower();
			base = substr(scheme_end + 3);
		}
	}

	const int64_t fragment_mark = base.find_character('#');
	if (fragment_mark >= 0) {
		r_fragment = base.substr(fragment_mark + 1);
		base = base.left(fragment_mark);
	}
	const int64_t path_start = base.find_character('/');
	if (path_start >= 0) {
		r_path = base.substr(path_start);
		base = base.left(path_start);
	}
	const int64_t user_end = base.find_character('@');
	if (user_end >= 0) {
		base = base.substr(user_end + 1);
	}

	String host;
	String port_text;
	if (base.begins_with("[")) {
		const int64_t bracket_end = base.rfind_character(']');
		if (bracket_end < 0) {
			return ERR_INVALID_PARAMETER;
		}
		host = base.substr(1, bracket_end - 1);
		port_text = base.substr(bracket_end + 1);
	} else {
		const int64_t colon = base.find_character(':');
		if (colon >= 0) {
			if (base.find_character(':', colon + 1) >= 0) {
				return ERR_INVALID_PARAMETER;
			}
			host = base.left(colon);
			port_text = base.substr(colon);
		} else {
			host = base;
		}
	}
	if (host.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	r_host = host.to_lower();

	if (port_text.begins_with(":")) {
		const String digits = port_text.substr(1);
		if (!digits.is_valid_int()) {
			return ERR_INVALID_PARAMETER;
		}
		// Clamped without a report: a long digit run is just another bad port.
		const int64_t port = to_int(digits.get_data(), digits.length(), true);
		r_port = port > INT32_MAX ? INT32_MAX : (port < INT32_MIN ? INT32_MIN : int(port));
		if (port < 1 || port > 65535) {
			return ERR_INVALID_PARAMETER;
		}
	}
	return OK;
}
