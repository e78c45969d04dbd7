#include "core/math/expression.h"

#include "core/string/char_utils.h"

#include <cstdint>
#include <limits>

const char *Expression::token_name[TK_MAX] = {
	"CURLY BRACKET OPEN",
	"CURLY BRACKET CLOSE",
	"BRACKET OPEN",
	"BRACKET CLOSE",
	"PARENTHESIS OPEN",
	"PARENTHESIS CLOSE",
	"IDENTIFIER",
	"BUILTIN FUNC",
	"SELF",
	"CONSTANT",
	"BASIC TYPE",
	"COLON",
	"COMMA",
	"PERIOD",
	"OP IN",
	"OP EQUAL",
	"OP NOT EQUAL",
	"OP LESS",
	"OP LESS EQUAL",
	"OP GREATER",
	"OP GREATER EQUAL",
	"OP AND",
	"OP OR",
	"OP NOT",
	"OP ADD",
	"OP SUB",
	"OP MUL",
	"OP DIV",
	"OP MOD",
	"OP POW",
	"OP SHIFT LEFT",
	"OP SHIFT RIGHT",
	"OP BIT AND",
	"OP BIT OR",
	"OP BIT XOR",
	"OP BIT INVERT",
	"OP INPUT",
	"EOF",
	"ERROR",
};

namespace {

// The value of a hexadecimal digit, or -1.
int32_t expression_hex_digit_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int32_t(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int32_t(p_char - 'a') + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return int32_t(p_char - 'A') + 10;
	}
	return -1;
}

bool is_lead_surrogate(char32_t p_char) {
	return (p_char & 0xFFFFFC00u) == 0xD800u;
}

bool is_trail_surrogate(char32_t p_char) {
	return (p_char & 0xFFFFFC00u) == 0xDC00u;
}

// A String keeps what an escape produced, values above U+10FFFF included; a zero cannot live inside
// a String and goes through the checked append, which replaces it.
void append_escaped(String &r_text, char32_t p_char) {
	if (p_char == 0) {
		r_text += p_char;
	} else {
		r_text.append_utf32_raw(Span<char32_t>(&p_char, 1));
	}
}

} // namespace

void Expression::_set_error(const String &p_error) {
	if (error_set) {
		return;
	}
	error_str = p_error;
	error_set = true;
}

char32_t Expression::_read_char() {
	if (text_pos >= expression_text.length()) {
		return 0;
	}
	return expression_text[text_pos++];
}

char32_t Expression::_peek_char() const {
	if (text_pos >= expression_text.length()) {
		return 0;
	}
	return expression_text[text_pos];
}

Error Expression::_make_error(const String &p_error, Token &r_token) {
	_set_error(p_error);
	r_token.type = TK_ERROR;
	r_token.value = Variant();
	return ERR_PARSE_ERROR;
}

Error Expression::_get_token(Token &r_token) {
	r_token.value = Variant();
	while (true) {
		const char32_t c = _read_char();
		if (c >= 1 && c <= 32) {
			continue;
		}
		// The pairs below consume their second code point only when it completes the pair.
		switch (c) {
			case 0:
				r_token.type = TK_EOF;
				return OK;
			case '{':
				r_token.type = TK_CURLY_BRACKET_OPEN;
				return OK;
			case '}':
				r_token.type = TK_CURLY_BRACKET_CLOSE;
				return OK;
			case '[':
				r_token.type = TK_BRACKET_OPEN;
				return OK;
			case ']':
				r_token.type = TK_BRACKET_CLOSE;
				return OK;
			case '(':
				r_token.type = TK_PARENTHESIS_OPEN;
				return OK;
			case ')':
				r_token.type = TK_PARENTHESIS_CLOSE;
				return OK;
			case ':':
				r_token.type = TK_COLON;
				return OK;
			case ',':
				r_token.type = TK_COMMA;
				return OK;
			case '+':
				r_token.type = TK_OP_ADD;
				return OK;
			case '-':
				r_token.type = TK_OP_SUB;
				return OK;
			case '/':
				r_token.type = TK_OP_DIV;
				return OK;
			case '%':
				r_token.type = TK_OP_MOD;
				return OK;
			case '^':
				r_token.type = TK_OP_BIT_XOR;
				return OK;
			case '~':
				r_token.type = TK_OP_BIT_INVERT;
				return OK;
			case '!':
				if (_peek_char() == '=') {
					text_pos++;
					r_token.type = TK_OP_NOT_EQUAL;
				} else {
					r_token.type = TK_OP_NOT;
				}
				return OK;
			case '&':
				if (_peek_char() == '&') {
					text_pos++;
					r_token.type = TK_OP_AND;
				} else {
					r_token.type = TK_OP_BIT_AND;
				}
				return OK;
			case '|':
				if (_peek_char() == '|') {
					text_pos++;
					r_token.type = TK_OP_OR;
				} else {
					r_token.type = TK_OP_BIT_OR;
				}
				return OK;
			case '*':
				if (_peek_char() == '*') {
					text_pos++;
					r_token.type = TK_OP_POW;
				} else {
					r_token.type = TK_OP_MUL;
				}
				return OK;
			case '<':
				if (_peek_char() == '=') {
					text_pos++;
					r_token.type = TK_OP_LESS_EQUAL;
				} else if (_peek_char() == '<') {
					text_pos++;
					r_token.type = TK_OP_SHIFT_LEFT;
				} else {
					r_token.type = TK_OP_LESS;
				}
				return OK;
			case '>':
				if (_peek_char() == '=') {
					text_pos++;
					r_token.type = TK_OP_GREATER_EQUAL;
				} else if (_peek_char() == '>') {
					text_pos++;
					r_token.type = TK_OP_SHIFT_RIGHT;
				} else {
					r_token.type = TK_OP_GREATER;
				}
				return OK;
			case '=':
				if (_peek_char() == '=') {
					text_pos++;
					r_token.type = TK_OP_EQUAL;
					return OK;
				}
				return _make_error("Expected '='", r_token);
			case '$': {
				if (!is_digit(_peek_char())) {
					return _make_error("Expected number after '$'", r_token);
				}
				// Saturates: an index this large names no input, and execute says so.
				int64_t index = 0;
				while (is_digit(_peek_char())) {
					index = index * 10 + int64_t(_read_char() - '0');
					if (index > INT32_MAX) {
						index = INT32_MAX;
					}
				}
				r_token.type = TK_INPUT;
				r_token.value = index;
				return OK;
			}
			case '"':
			case '\'':
				return _read_string(c, r_token);
			default:
				break;
		}
		if (is_digit(c) || (c == '.' && is_digit(_peek_char()))) {
			return _read_number(c, r_token);
		}
		if (is_unicode_identifier_start(c)) {
			_read_word(c, r_token);
			return OK;
		}
		if (c == '.') {
			r_token.type = TK_PERIOD;
			return OK;
		}
		return _make_error("Unexpected character.", r_token);
	}
}

Error Expression::_read_string(char32_t p_quote, Token &r_token) {
	String text;
	// A lead surrogate waiting for its trail.
	char32_t held_lead = 0;
	while (true) {
		const char32_t c = _read_char();
		if (c == 0) {
			return _make_error("Unterminated String", r_token);
		}
		if (c == p_quote) {
			if (held_lead != 0) {
				return _make_error("Invalid UTF-16 sequence in string, unpaired lead surrogate", r_token);
			}
			break;
		}
		if (c != '\\') {
			if (held_lead != 0) {
				return _make_error("Invalid UTF-16 sequence in string, unpaired lead surrogate", r_token);
			}
			text += c;
			continue;
		}

		const char32_t escape = _read_char();
		if (escape == 0) {
			return _make_error("Unterminated String", r_token);
		}
		char32_t result = 0;
		switch (escape) {
			case 'b':
				result = 8;
				break;
			case 't':
				result = 9;
				break;
			case 'n':
				result = 10;
				break;
			case 'f':
				result = 12;
				break;
			case 'r':
				result = 13;
				break;
			case 'u':
			case 'U': {
				const int digits = escape == 'U' ? 6 : 4;
				for (int i = 0; i < digits; i++) {
					const char32_t digit = _read_char();
					if (digit == 0) {
						return _make_error("Unterminated String", r_token);
					}
					const int32_t value = expression_hex_digit_value(digit);
					if (value < 0) {
						return _make_error("Malformed hex constant in string", r_token);
					}
					result = (result << 4) | char32_t(value);
				}
			} break;
			default:
				result = escape;
				break;
		}

		if (is_lead_surrogate(result)) {
			if (held_lead != 0) {
				return _make_error("Invalid UTF-16 sequence in string, unpaired lead surrogate", r_token);
			}
			held_lead = result;
			continue;
		}
		if (is_trail_surrogate(result)) {
			if (held_lead == 0) {
				return _make_error("Invalid UTF-16 sequence in string, unpaired trail surrogate", r_token);
			}
			result = (held_lead - 0xD800u) * 0x400u + (result - 0xDC00u) + 0x10000u;
			held_lead = 0;
		} else if (held_lead != 0) {
			return _make_error("Invalid UTF-16 sequence in string, unpaired lead surrogate", r_token);
		}
		append_escaped(text, result);
	}
	r_token.type = TK_CONSTANT;
	r_token.value = text;
	return OK;
}

Error Expression::_read_number(char32_t p_first, Token &r_token) {
	enum Reading {
		READING_INT,
		READING_HEX,
		READING_BIN,
		READING_DEC,
		READING_EXP,
		READING_DONE,
	};

	Reading reading = READING_INT;
	bool is_float = false;
	if (p_first == '.') {
		reading = READING_DEC;
		is_float = true;
	} else if (p_first == '0' && (_peek_char() == 'x' || _peek_char() == 'X')) {
		reading = READING_HEX;
	} else if (p_first == '0' && (_peek_char() == 'b' || _peek_char() == 'B')) {
		reading = READING_BIN;
	}
	const Reading base = reading;

	String number;
	number += p_first;
	bool exponent_sign = false;
	bool exponent_digits = false;
	while (true) {
		const int32_t before = text_pos;
		const char32_t c = _read_char();
		switch (reading) {
			case READING_INT:
				if (c == '.') {
					reading = READING_DEC;
					is_float = true;
				} else if (c == 'e' || c == 'E') {
					reading = READING_EXP;
					is_float = true;
				} else if (!is_digit(c)) {
					reading = READING_DONE;
				}
				break;
			case READING_HEX:
				if (c != 'x' && c != 'X' && expression_hex_digit_value(c) < 0) {
					reading = READING_DONE;
				}
				break;
			case READING_BIN:
				if (c != 'b' && c != 'B' && c != '0' && c != '1') {
					reading = READING_DONE;
				}
				break;
			case READING_DEC:
				if (c == 'e' || c == 'E') {
					reading = READING_EXP;
				} else if (!is_digit(c)) {
					reading = READING_DONE;
				}
				break;
			case READING_EXP:
				if (is_digit(c)) {
					exponent_digits = true;
				} else if ((c == '+' || c == '-') && !exponent_sign && !exponent_digits) {
					exponent_sign = true;
				} else {
					reading = READING_DONE;
				}
				break;
			case READING_DONE:
				break;
		}
		if (reading == READING_DONE) {
			// The code point that ends the number stays unread; so does a zero inside the text,
			// which reads as the end.
			text_pos = before;
			break;
		}
		number += c;
	}

	r_token.type = TK_CONSTANT;
	if (is_float) {
		r_token.value = number.to_float();
	} else if (base == READING_HEX) {
		r_token.value = number.hex_to_int();
	} else if (base == READING_BIN) {
		r_token.value = number.bin_to_int();
	} else {
		r_token.value = number.to_int();
	}
	return OK;
}

void Expression::_read_word(char32_t p_first, Token &r_token) {
	String word;
	word += p_first;
	while (is_unicode_identifier_continue(_peek_char()) && _peek_char() != 0) {
		word += _read_char();
	}

	r_token.type = TK_CONSTANT;
	if (word == "in") {
		r_token.type = TK_OP_IN;
	} else if (word == "null") {
		r_token.value = Variant();
	} else if (word == "true") {
		r_token.value = true;
	} else if (word == "false") {
		r_token.value = false;
	} else if (word == "PI") {
		r_token.value = 3.141592653589793;
	} else if (word == "TAU") {
		r_token.value = 6.283185307179586;
	} else if (word == "INF") {
		r_token.value = std::numeric_limits<double>::infinity();
	} else if (word == "NAN") {
		r_token.value = std::numeric_limits<double>::quiet_NaN();
	} else if (word == "not") {
		r_token.type = TK_OP_NOT;
	} else if (word == "or") {
		r_token.type = TK_OP_OR;
	} else if (word == "and") {
		r_token.type = TK_OP_AND;
	} else if (word == "self") {
		r_token.type = TK_SELF;
	} else {
		const Variant::Type type = Variant::get_type_by_name(word);
		if (type != Variant::VARIANT_MAX) {
			r_token.type = TK_BASIC_TYPE;
			r_token.value = int64_t(type);
		} else if (Variant::has_utility_function(word)) {
			r_token.type = TK_BUILTIN_FUNC;
			r_token.value = word;
		} else {
			r_token.type = TK_IDENTIFIER;
			r_token.value = word;
		}
	}
}
