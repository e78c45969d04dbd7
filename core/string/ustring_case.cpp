#include "core/string/ustring.h"

#include "core/string/char_utils.h"

#include <cstdint>

// Case conversion, case classes and the three-way comparisons that order text for people and for
// file lists. Every comparison reads both sides up to their terminating zero unit.

static String map_units(const String &p_text, char32_t (*p_map)(char32_t)) {
	if (p_text.is_empty()) {
		return p_text;
	}
	const int64_t length = p_text.length();
	String result;
	if (result.resize(length + 1) != OK) {
		return String();
	}
	const char32_t *source = p_text.get_data();
	char32_t *target = result.ptrw();
	for (int64_t i = 0; i < length; i++) {
		target[i] = p_map(source[i]);
	}
	target[length] = 0;
	return result;
}

String String::to_lower() const {
	return map_units(*this, lower_case_of);
}

String String::to_upper() const {
	return map_units(*this, upper_case_of);
}

bool String::has_no_upper_case() const {
	for (const char32_t *unit = get_data(); *unit != 0; unit++) {
		if (is_upper_case(*unit)) {
			return false;
		}
	}
	return true;
}

// The value a unit sorts by: raw (compared unsigned) or folded through upper_case_of (compared
// signed, as the case tables are).
template <bool FOLD>
static int64_t sort_key(char32_t p_unit) {
	if constexpr (FOLD) {
		return int64_t(int32_t(upper_case_of(p_unit)));
	} else {
		return int64_t(p_unit);
	}
}

template <bool FOLD>
static signed char plain_compare(const String &p_a, const String &p_b) {
	if (p_a.is_empty()) {
		return p_b.is_empty() ? 0 : -1;
	}
	if (p_b.is_empty()) {
		return 1;
	}
	const char32_t *a = p_a.get_data();
	const char32_t *b = p_b.get_data();
	for (;; a++, b++) {
		if (*b == 0) {
			return *a != 0 ? 1 : 0;
		}
		// A shorter A stops here too: its terminator sorts below any unit of B.
		const int64_t key_a = sort_key<FOLD>(*a);
		const int64_t key_b = sort_key<FOLD>(*b);
		if (key_a < key_b) {
			return -1;
		}
		if (key_a > key_b) {
			return 1;
		}
	}
}

// Compares the digit runs starting at *r_a and *r_b by numeric value without converting them, so
// runs of any length work; leading zeros never decide. On a tie both pointers move past their runs.
static signed char compare_digit_runs(const char32_t *&r_a, const char32_t *&r_b) {
	while (*r_a == '0') {
		r_a++;
	}
	while (*r_b == '0') {
		r_b++;
	}
	const char32_t *end_a = r_a;
	while (is_digit(*end_a)) {
		end_a++;
	}
	const char32_t *end_b = r_b;
	while (is_digit(*end_b)) {
		end_b++;
	}
	const int64_t digits_a = end_a - r_a;
	const int64_t digits_b = end_b - r_b;
	if (digits_a != digits_b) {
		return digits_a < digits_b ? -1 : 1;
	}
	for (int64_t i = 0; i < digits_a; i++) {
		if (r_a[i] != r_b[i]) {
			return r_a[i] < r_b[i] ? -1 : 1;
		}
	}
	r_a = end_a;
	r_b = end_b;
	return 0;
}

template <bool FOLD>
static signed char natural_compare(const char32_t *p_a, const char32_t *p_b) {
	const char32_t *a = p_a;
	const char32_t *b = p_b;

	// More leading dots sort first, so "." and ".." come before the names they stand beside.
	while (*a == '.') {
		if (*b != '.') {
			return -1;
		}
		b++;
		if (*b == 0) {
			return 1;
		}
		a++;
		if (*a == 0) {
			return -1;
		}
	}
	if (*b == '.') {
		return 1;
	}

	for (;;) {
		if (*a == 0) {
			return *b != 0 ? -1 : 0;
		}
		if (*b == 0) {
			return 1;
		}
		const bool digit_a = is_digit(*a);
		const bool digit_b = is_digit(*b);
		if (digit_a != digit_b) {
			return digit_a ? -1 : 1;
		}
		if (digit_a) {
			const signed char order = compare_digit_runs(a, b);
			if (order != 0) {
				return order;
			}
			continue;
		}
		const int64_t key_a = sort_key<FOLD>(*a);
		const int64_t key_b = sort_key<FOLD>(*b);
		if (key_a < key_b) {
			return -1;
		}
		if (key_a > key_b) {
			return 1;
		}
		a++;
		b++;
	}
}

// Among leading characters of file names '.' sorts before '_', and '_' before everything else;
// leading underscores common to both names are skipped before the natural comparison.
template <bool FOLD>
static signed char file_compare(const char32_t *p_a, const char32_t *p_b) {
	const char32_t *a = p_a;
	const char32_t *b = p_b;
	while (*a == '_') {
		if (*b != '_') {
			if (*b == 0) {
				break;
			}
			return *b == '.' ? 1 : -1;
		}
		a++;
		b++;
	}
	if (*a != 0 && *b == '_') {
		return *a == '.' ? -1 : 1;
	}
	return natural_compare<FOLD>(a, b);
}

signed char String::casecmp_to(const String &p_str) const {
	return plain_compare<false>(*this, p_str);
}

signed char String::nocasecmp_to(const String &p_str) const {
	return plain_compare<true>(*this, p_str);
}

signed char String::naturalcasecmp_to(const String &p_str) const {
	return natural_compare<false>(get_data(), p_str.get_data());
}

signed char String::naturalnocasecmp_to(const String &p_str) const {
	return natural_compare<true>(get_data(), p_str.get_data());
}

signed char String::filecasecmp_to(const String &p_str) const {
	return file_compare<false>(get_data(), p_str.get_data());
}

signed char String::filenocasecmp_to(const String &p_str) const {
	return file_compare<true>(get_data(), p_str.get_data());
}
