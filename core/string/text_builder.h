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
	// The buffer grows in doublings and holds `used` units of text; its size is trimmed to the text
	// when it is finished.
	String text;
	char32_t *buffer = nullptr;
	int64_t capacity = 0;
	int64_t used = 0;
	bool failed = false;

	// Room for `p_count` more units, or null once the text is refused.
	char32_t *extend(int64_t p_count) {
		if (failed || p_count <= 0) {
			return nullptr;
		}
		if (p_count > MAX_LENGTH - used) {
			failed = true;
			return nullptr;
		}
		if (used + p_count > capacity) {
			int64_t grown = capacity < 16 ? 16 : capacity * 2;
			if (grown < used + p_count) {
				grown = used + p_count;
			}
			if (grown > MAX_LENGTH) {
				grown = MAX_LENGTH;
			}
			// One unit more for the terminator.
			if (text.resize(grown + 1) != OK) {
				failed = true;
				return nullptr;
			}
			buffer = text.ptrw();
			capacity = grown;
		}
		char32_t *dst = buffer + used;
		used += p_count;
		return dst;
	}

public:
	// Room for `p_count` units in all, so that a text of about that length grows its buffer once.
	void reserve(int64_t p_count) {
		if (!failed && p_count > capacity && p_count <= MAX_LENGTH && text.resize(p_count + 1) == OK) {
			buffer = text.ptrw();
			capacity = p_count;
		}
	}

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
		if (text.resize(used + 1) != OK) {
			return String();
		}
		text.ptrw()[used] = 0;
		String result = text;
		text = String();
		buffer = nullptr;
		capacity = 0;
		used = 0;
		return result;
	}
};
