#pragma once

#include "core/reporting/error_list.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstring>

// Builds a String by appending into one growing buffer, for the String operations that assemble a
// result piece by piece. Results longer than MAX_LENGTH units are refused: the builder then fails
// and gives the empty string.
class TextBuilder {
public:
	static constexpr int64_t MAX_LENGTH = INT32_MAX;

private:
	String text;
	int64_t used = 0;
	bool failed = false;

	// Room for `p_count` more units, or null once the text is refused.
	char32_t *extend(int64_t p_count) {
		if (failed || p_count <= 0) {
			return nullptr;
		}
		if (p_count > MAX_LENGTH - used || text.resize(used + p_count + 1) != OK) {
			failed = true;
			return nullptr;
		}
		char32_t *dst = text.ptrw() + used;
		used += p_count;
		return dst;
	}

public:
	bool has_failed() const { return failed; }
	int64_t length() const { return used; }

	void append(char32_t p_unit) {
		char32_t *dst = extend(1);
		if (dst) {
			*dst = p_unit;
		}
	}
	void append(const char32_t *p_units, int64_t p_count) {
		char32_t *dst = extend(p_count);
		if (dst) {
			memcpy(dst, p_units, size_t(p_count) * sizeof(char32_t));
		}
	}
	void append(const String &p_text) { append(p_text.get_data(), p_text.length()); }
	void append_ascii(const char *p_chars, int64_t p_count) {
		char32_t *dst = extend(p_count);
		for (int64_t i = 0; dst && i < p_count; i++) {
			dst[i] = char32_t(uint8_t(p_chars[i]));
		}
	}
	void append_repeated(char32_t p_unit, int64_t p_count) {
		char32_t *dst = extend(p_count);
		for (int64_t i = 0; dst && i < p_count; i++) {
			dst[i] = p_unit;
		}
	}

	// The text built; the builder is left empty.
	String finish() {
		if (failed || used == 0) {
			return String();
		}
		text.ptrw()[used] = 0;
		String result = text;
		text = String();
		used = 0;
		return result;
	}
};

