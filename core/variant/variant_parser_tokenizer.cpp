#include "core/variant/variant_parser.h"

#include "core/math/color.h"
#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/string_name.h"
#include "core/templates/local_vector.h"
#include "core/variant/text_accumulator.h"

const char *const VariantParser::token_kind_names[TOKEN_MAX] = {
	"'{'",
	"'}'",
	"'['",
	"']'",
	"'('",
	"')'",
	"identifier",
	"string",
	"string_name",
	"number",
	"color",
	"':'",
	"','",
	"'.'",
	"'='",
	"EOF",
	"ERROR",
};

uint32_t VariantParser::StreamString::_read_buffer(char32_t *p_buffer, uint32_t p_num_chars) {
	FAIL_COND_V(!p_num_chars, 0);
	FAIL_NULL_V(p_buffer, 0);

	const int64_t remaining = text.length() - int64_t(position);
	const uint32_t available = remaining > 0 ? uint32_t(remaining) : 0;
	const char32_t *source = text.get_data() + position;
	if (available >= p_num_chars) {
		for (uint32_t i = 0; i < p_num_chars; i++) {
			p_buffer[i] = source[i];
		}
		position += int32_t(p_num_chars);
		return p_num_chars;
	}
	for (uint32_t i = 0; i < available; i++) {
		p_buffer[i] = source[i];
	}
	position += int32_t(available);
	p_buffer[available] = 0;
	return available;
}

bool VariantParser::StreamString::_at_end() const {
	return position > text.length();
}

namespace {

Error token_error(VariantParser::ValueToken &r_token, String &r_err_str, const char *p_message) {
	r_token.kind = VariantParser::TOKEN_ERROR;
	r_err_str = p_message;
	return ERR_PARSE_ERROR;
}

bool is_hex_digit(char32_t p_char) {
	return (p_char >= '0' && p_char <= '9') || (p_char >= 'a' && p_char <= 'f') || (p_char >= 'A' && p_char <= 'F');
}

uint32_t hex_digit_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return p_char - '0';
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return p_char - 'a' + 10;
	}
	return p_char - 'A' + 10;
}

bool is_identifier_start(char32_t p_char) {
	return (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z') || p_char == '_';
}

bool is_identifier_char(char32_t p_char) {
	return is_identifier_start(p_char) || (p_char >= '0' && p_char <= '9');
}

bool is_lead_surrogate(char32_t p_char) {
	return p_char >= 0xD800 && p_char <= 0xDBFF;
}

bool is_trail_surrogate(char32_t p_char) {
	return p_char >= 0xDC00 && p_char <= 0xDFFF;
}

constexpr const char *UNPAIRED_LEAD = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
constexpr const char *UNPAIRED_TRAIL = "Invalid UTF-16 sequence in string, unpaired trail surrogate";

// Builds a string's text. From a file the raw characters are UTF-8 bytes, decoded in runs; an escape
// gives a code point, which is appended as it is.
class StringTextBuilder {
public:
	explicit StringTextBuilder(bool p_raw_is_utf8) :
			_raw_is_utf8(p_raw_is_utf8) {}

	void append_raw(char32_t p_char) {
		if (_raw_is_utf8) {
			_flush_units();
			_bytes.push_back(char(uint8_t(p_char)));
		} else {
			_units.push_back(p_char);
		}
	}
	void append_code_point(char32_t p_char) {
		_flush_bytes();
		_units.push_back(p_char);
	}
	String finish() {
		_flush();
		return _text;
	}

private:
	// Raw bytes are decoded together; code points are appended in runs rather than one by one. At most
	// one of the two runs is pending at a time, so the text keeps its order.
	void _flush_bytes() {
		if (!_bytes.is_empty()) {
			_text.append_utf8(_bytes.ptr(), int64_t(_bytes.size()));
			_bytes.clear();
		}
	}
	void _flush_units() {
		if (!_units.is_empty()) {
			_text.append_utf32_span(Span<char32_t>(_units.ptr(), _units.size()));
			_units.clear();
		}
	}
	void _flush() {
		_flush_bytes();
		_flush_units();
	}

	bool _raw_is_utf8;
	LocalVector<char> _bytes;
	LocalVector<char32_t> _units;
	String _text;
};

// Reads the body of an escape after its backslash; r_char receives the escaped value.
Error read_escape(VariantParser::Stream *p_stream, VariantParser::ValueToken &r_token, String &r_err_str,
		char32_t &r_char) {
	const char32_t letter = p_stream->next_char();
	if (letter == 0) {
		return token_error(r_token, r_err_str, "Unterminated string");
	}
	int hex_digits = 0;
	switch (letter) {
		case 'a':
			r_char = 7;
			return OK;
		case 'b':
			r_char = 8;
			return OK;
		case 't':
			r_char = 9;
			return OK;
		case 'n':
			r_char = 10;
			return OK;
		case 'v':
			r_char = 11;
			return OK;
		case 'f':
			r_char = 12;
			return OK;
		case 'r':
			r_char = 13;
			return OK;
		case 'u':
			hex_digits = 4;
			break;
		case 'U':
			hex_digits = 6;
			break;
		default:
			r_char = letter;
			return OK;
	}
	char32_t value = 0;
	for (int i = 0; i < hex_digits; i++) {
		const char32_t digit = p_stream->next_char();
		if (digit == 0) {
			return token_error(r_token, r_err_str, "Unterminated string");
		}
		if (!is_hex_digit(digit)) {
			return token_error(r_token, r_err_str, "Malformed hex constant in string");
		}
		value = (value << 4) | hex_digit_value(digit);
	}
	r_char = value;
	return OK;
}

// The opening quote is consumed.
Error read_string(VariantParser::Stream *p_stream, VariantParser::ValueToken &r_token, int32_t &r_line,
		String &r_err_str, bool p_string_name) {
	StringTextBuilder text(p_stream->reads_utf8());
	char32_t pending_lead = 0;
	while (true) {
		const char32_t ch = p_stream->next_char();
		if (ch == 0) {
			return token_error(r_token, r_err_str, "Unterminated string");
		}
		if (ch == '\\') {
			char32_t escaped = 0;
			const Error err = read_escape(p_stream, r_token, r_err_str, escaped);
			if (err != OK) {
				return err;
			}
			if (is_lead_surrogate(escaped)) {
				if (pending_lead != 0) {
					return token_error(r_token, r_err_str, UNPAIRED_LEAD);
				}
				pending_lead = escaped;
			} else if (is_trail_surrogate(escaped)) {
				if (pending_lead == 0) {
					return token_error(r_token, r_err_str, UNPAIRED_TRAIL);
				}
				text.append_code_point((pending_lead << 10) + escaped - 0x35FDC00);
				pending_lead = 0;
			} else {
				if (pending_lead != 0) {
					return token_error(r_token, r_err_str, UNPAIRED_LEAD);
				}
				text.append_code_point(escaped);
			}
			continue;
		}
		if (pending_lead != 0) {
			return token_error(r_token, r_err_str, UNPAIRED_LEAD);
		}
		if (ch == '"') {
			break;
		}
		if (ch == '\n') {
			r_line++;
		}
		text.append_raw(ch);
	}
	if (p_string_name) {
		r_token.kind = VariantParser::TOKEN_STRING_NAME;
		r_token.value = StringName(text.finish());
	} else {
		r_token.kind = VariantParser::TOKEN_STRING;
		r_token.value = text.finish();
	}
	return OK;
}

// The '#' is consumed. A colour at the very end of the input ends there, as a number does.
Error read_color(VariantParser::Stream *p_stream, VariantParser::ValueToken &r_token) {
	TextAccumulator text;
	text.append('#');
	while (true) {
		const char32_t ch = p_stream->next_char();
		if (p_stream->at_end()) {
			p_stream->pushed_back = 0;
			break;
		}
		if (!is_hex_digit(ch)) {
			p_stream->pushed_back = ch;
			break;
		}
		text.append(ch);
	}
	r_token.kind = VariantParser::TOKEN_COLOR;
	r_token.value = Color::html(text.as_string());
	return OK;
}

enum class NumberPart {
	INTEGER,
	FRACTION,
	EXPONENT,
};

// p_first is a digit; p_text may already hold a '-'.
Error read_number(VariantParser::Stream *p_stream, VariantParser::ValueToken &r_token, TextAccumulator &p_text,
		char32_t p_first) {
	NumberPart part = NumberPart::INTEGER;
	bool is_float = false;
	bool exponent_sign_allowed = true;
	char32_t ch = p_first;
	while (true) {
		bool accept = false;
		switch (part) {
			case NumberPart::INTEGER:
				if (is_digit(ch)) {
					accept = true;
				} else if (ch == '.') {
					accept = true;
					is_float = true;
					part = NumberPart::FRACTION;
				} else if (ch == 'e' || ch == 'E') {
					accept = true;
					is_float = true;
					part = NumberPart::EXPONENT;
				}
				break;
			case NumberPart::FRACTION:
				if (is_digit(ch)) {
					accept = true;
				} else if (ch == 'e' || ch == 'E') {
					accept = true;
					part = NumberPart::EXPONENT;
				}
				break;
			case NumberPart::EXPONENT:
				if (is_digit(ch)) {
					accept = true;
					exponent_sign_allowed = false;
				} else if ((ch == '+' || ch == '-') && exponent_sign_allowed) {
					accept = true;
					exponent_sign_allowed = false;
				}
				break;
		}
		if (!accept) {
			break;
		}
		p_text.append(ch);
		ch = p_stream->next_char();
	}
	p_stream->pushed_back = ch;
	r_token.kind = VariantParser::TOKEN_NUMBER;
	if (is_float) {
		r_token.value = p_text.as_float();
	} else {
		r_token.value = p_text.as_int();
	}
	return OK;
}

Error read_identifier(VariantParser::Stream *p_stream, VariantParser::ValueToken &r_token, TextAccumulator &p_text,
		char32_t p_first) {
	char32_t ch = p_first;
	while (is_identifier_char(ch)) {
		p_text.append(ch);
		ch = p_stream->next_char();
	}
	p_stream->pushed_back = ch;
	r_token.kind = VariantParser::TOKEN_IDENTIFIER;
	r_token.value = p_text.as_string();
	return OK;
}

Error read_number_or_identifier(VariantParser::Stream *p_stream, VariantParser::ValueToken &r_token,
		String &r_err_str, char32_t p_first) {
	TextAccumulator text;
	char32_t ch = p_first;
	if (ch == '-') {
		text.append('-');
		ch = p_stream->next_char();
		if (p_stream->at_end()) {
			return token_error(r_token, r_err_str, "Unexpected character");
		}
	}
	if (is_digit(ch)) {
		return read_number(p_stream, r_token, text, ch);
	}
	if (is_identifier_start(ch)) {
		return read_identifier(p_stream, r_token, text, ch);
	}
	return token_error(r_token, r_err_str, "Unexpected character");
}

bool tokenizer_skip_comment(VariantParser::Stream *p_stream, int32_t &r_line) {
	while (true) {
		const char32_t ch = p_stream->next_char();
		if (p_stream->at_end()) {
			return false;
		}
		if (ch == '\n') {
			r_line++;
			return true;
		}
	}
}

} // namespace

Error VariantParser::get_token(Stream *p_stream, ValueToken &r_token, int32_t &r_line, String &r_err_str) {
	while (true) {
		char32_t ch;
		if (p_stream->pushed_back != 0) {
			ch = p_stream->pushed_back;
			p_stream->pushed_back = 0;
		} else {
			ch = p_stream->next_char();
			if (p_stream->at_end()) {
				r_token.kind = TOKEN_EOF;
				return OK;
			}
		}

		switch (ch) {
			case '\n':
				r_line++;
				continue;
			case 0:
				r_token.kind = TOKEN_EOF;
				return OK;
			case '{':
				r_token.kind = TOKEN_OPEN_BRACE;
				return OK;
			case '}':
				r_token.kind = TOKEN_CLOSE_BRACE;
				return OK;
			case '[':
				r_token.kind = TOKEN_OPEN_BRACKET;
				return OK;
			case ']':
				r_token.kind = TOKEN_CLOSE_BRACKET;
				return OK;
			case '(':
				r_token.kind = TOKEN_OPEN_PAREN;
				return OK;
			case ')':
				r_token.kind = TOKEN_CLOSE_PAREN;
				return OK;
			case ':':
				r_token.kind = TOKEN_COLON;
				return OK;
			case ',':
				r_token.kind = TOKEN_COMMA;
				return OK;
			case '.':
				r_token.kind = TOKEN_PERIOD;
				return OK;
			case '=':
				r_token.kind = TOKEN_EQUAL;
				return OK;
			case ';':
				if (!tokenizer_skip_comment(p_stream, r_line)) {
					r_token.kind = TOKEN_EOF;
					return OK;
				}
				continue;
			case '#':
				return read_color(p_stream, r_token);
			case '"':
				return read_string(p_stream, r_token, r_line, r_err_str, false);
			case '&':
			case '@':
				if (p_stream->next_char() != '"') {
					return token_error(r_token, r_err_str, "Expected '\"' after '&'");
				}
				return read_string(p_stream, r_token, r_line, r_err_str, true);
			default:
				break;
		}
		if (ch < 33) {
			continue;
		}
		return read_number_or_identifier(p_stream, r_token, r_err_str, ch);
	}
}
