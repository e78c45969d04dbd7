#include "core/string/char_utils.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Wildcard patterns come from users (filters, search boxes). Run with a time limit
// (-timeout=2): a pattern with many stars must not take exponential time, and every answer must
// agree with a table over all (pattern, text) positions.

namespace {

constexpr size_t MAX_PATTERN = 256;
constexpr size_t MAX_TEXT = 4096;

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

bool units_match(char32_t p_pattern, char32_t p_text, bool p_case_sensitive) {
	if (p_pattern == '?') {
		return p_text != '.';
	}
	return p_case_sensitive ? p_pattern == p_text : upper_case_of(p_pattern) == upper_case_of(p_text);
}

// reachable[j] after row i: the first i pattern units can match the first j text units.
bool table_match(const String &p_pattern, const String &p_text, bool p_case_sensitive) {
	if (p_pattern.is_empty() || p_text.is_empty()) {
		return false;
	}
	const size_t text_length = size_t(p_text.length());
	std::vector<char> reachable(text_length + 1, 0);
	reachable[0] = 1;
	for (int64_t i = 0; i < p_pattern.length(); i++) {
		const char32_t unit = p_pattern[i];
		std::vector<char> next(text_length + 1, 0);
		if (unit == '*') {
			bool any = false;
			for (size_t j = 0; j <= text_length; j++) {
				any = any || reachable[j];
				next[j] = any;
			}
		} else {
			for (size_t j = 0; j < text_length; j++) {
				next[j + 1] = reachable[j] && units_match(unit, p_text[int64_t(j)], p_case_sensitive);
			}
		}
		reachable.swap(next);
	}
	return reachable[text_length];
}

// Each byte is a code point; a zero byte stands for U+0100, so no unit is ever replaced or reported.
String text_of(const uint8_t *p_bytes, size_t p_count) {
	std::vector<char32_t> units;
	for (size_t i = 0; i < p_count; i++) {
		units.push_back(p_bytes[i] == 0 ? char32_t(0x100) : char32_t(p_bytes[i]));
	}
	return String(units.data(), int64_t(units.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	// The first byte splits the input into pattern and text.
	if (p_size == 0) {
		return 0;
	}
	const size_t pattern_size = p_data[0] % (p_size < MAX_PATTERN ? p_size : MAX_PATTERN);
	const size_t text_size = p_size - 1 - pattern_size > MAX_TEXT ? MAX_TEXT : p_size - 1 - pattern_size;
	const String pattern = text_of(p_data + 1, pattern_size);
	const String text = text_of(p_data + 1 + pattern_size, text_size);
	check(text.match(pattern) == table_match(pattern, text, true));
	check(text.matchn(pattern) == table_match(pattern, text, false));
	return 0;
}
