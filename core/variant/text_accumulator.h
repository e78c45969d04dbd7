#pragma once

#include "core/string/ustring.h"

#include <cstdint>

// Gathers the text of one number, identifier or colour token. Short texts (nearly all of them) stay
// in the inline buffer, so reading them costs no allocation; longer ones move to a String.
class TextAccumulator {
public:
	static constexpr int32_t INLINE_CAPACITY = 64;

	void clear() {
		_length = 0;
		_overflow = String();
	}
	void append(char32_t p_char);
	int64_t length() const { return _overflow.is_empty() ? _length : _overflow.length(); }

	String as_string() const;
	// The text read as a 64-bit float, as String::to_float does.
	double as_float() const;
	// The text read as a 64-bit integer, as String::to_int does (overflow reported and clamped).
	int64_t as_int() const;

private:
	// Zero-terminated units of the whole text, wherever they are.
	const char32_t *_units() const;

	char32_t _inline[INLINE_CAPACITY + 1] = {};
	int32_t _length = 0;
	String _overflow;
};
