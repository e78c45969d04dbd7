#include "core/string/char_utils.h"

#include "core/string/unicode_case_tables.h"
#include "core/string/unicode_identifier_tables.h"

#include <cstdint>

// Code units are compared as signed values, so units above INT32_MAX (never valid
// Unicode) find no row and map to themselves.
static char32_t map_case(const CaseMapping *p_table, int p_rows, char32_t p_char) {
	const int32_t key = static_cast<int32_t>(p_char);
	int low = 0;
	int high = p_rows - 1;
	while (low <= high) {
		const int middle = (low + high) / 2;
		if (key < p_table[middle].code_point) {
			high = middle - 1;
		} else if (key > p_table[middle].code_point) {
			low = middle + 1;
		} else {
			return static_cast<char32_t>(p_table[middle].mapped);
		}
	}
	return p_char;
}

static bool in_ranges(const CodePointRange *p_ranges, int p_rows, char32_t p_char) {
	const int32_t key = static_cast<int32_t>(p_char);
	int low = 0;
	int high = p_rows - 1;
	while (low <= high) {
		const int middle = (low + high) / 2;
		if (key < p_ranges[middle].first) {
			high = middle - 1;
		} else if (key > p_ranges[middle].last) {
			low = middle + 1;
		} else {
			return true;
		}
	}
	return false;
}

// ASCII, the bulk of identifiers and file names, skips the bisection; the tables give the same
// answers there.
char32_t upper_case_of(char32_t p_char) {
	if (p_char < 0x80) {
		return (p_char >= 'a' && p_char <= 'z') ? p_char - ('a' - 'A') : p_char;
	}
	return map_case(upper_case_table, UPPER_CASE_TABLE_SIZE, p_char);
}

char32_t lower_case_of(char32_t p_char) {
	if (p_char < 0x80) {
		return (p_char >= 'A' && p_char <= 'Z') ? p_char + ('a' - 'A') : p_char;
	}
	return map_case(lower_case_table, LOWER_CASE_TABLE_SIZE, p_char);
}

bool is_upper_case(char32_t p_char) {
	return in_ranges(upper_case_ranges, UPPER_CASE_RANGES_SIZE, p_char);
}

bool is_lower_case(char32_t p_char) {
	return in_ranges(lower_case_ranges, LOWER_CASE_RANGES_SIZE, p_char);
}

bool is_unicode_identifier_start(char32_t p_char) {
	return in_ranges(identifier_start_ranges, IDENTIFIER_START_RANGES_SIZE, p_char);
}

bool is_unicode_identifier_continue(char32_t p_char) {
	return in_ranges(identifier_continue_ranges, IDENTIFIER_CONTINUE_RANGES_SIZE, p_char);
}
