#include "core/variant/text_accumulator.h"

#include "core/string/number_parsing.h"

void TextAccumulator::append(char32_t p_char) {
	if (!_overflow.is_empty()) {
		_overflow += p_char;
		return;
	}
	if (_length < INLINE_CAPACITY) {
		_inline[_length++] = p_char;
		_inline[_length] = 0;
		return;
	}
	_overflow = String(_inline, _length);
	_overflow += p_char;
}

const char32_t *TextAccumulator::_units() const {
	return _overflow.is_empty() ? _inline : _overflow.get_data();
}

String TextAccumulator::as_string() const {
	if (!_overflow.is_empty()) {
		return _overflow;
	}
	return String(_inline, _length);
}

double TextAccumulator::as_float() const {
	if (length() == 0) {
		return 0.0;
	}
	return built_in_strtod<char32_t>(_units());
}

int64_t TextAccumulator::as_int() const {
	return to_int_before_point(_units(), length());
}
