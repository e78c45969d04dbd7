#include "core/variant/variant_parser.h"

#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

namespace {

using VP = VariantParser;

// The raw text between "[" and "]": a backslash keeps the next "]" in the name (backslash included).
Error read_simple_tag(VP::Stream *p_stream, String &r_err_str, VP::ParsedTag &r_tag) {
	r_tag.name = String();
	const bool utf8 = p_stream->reads_utf8();
	LocalVector<char> bytes;
	String text;
	bool escaped = false;
	while (true) {
		const char32_t ch = p_stream->next_char();
		if (p_stream->at_end()) {
			r_err_str = "Unexpected EOF while parsing simple tag";
			return ERR_PARSE_ERROR;
		}
		if (ch == ']' && !escaped) {
			break;
		}
		escaped = ch == '\\';
		if (utf8) {
			bytes.push_back(char(uint8_t(ch)));
		} else {
			text += ch;
		}
	}
	if (utf8 && !bytes.is_empty()) {
		text.append_utf8(bytes.ptr(), int64_t(bytes.size()));
	}
	r_tag.name = text.strip_edges();
	return OK;
}

Error read_full_tag(VP::ValueToken &r_token, VP::Stream *p_stream, int32_t &r_line, String &r_err_str,
		VP::ParsedTag &r_tag, const VP::ResourceRefHandlers *p_handlers, bool p_allow_objects) {
	VP::get_token(p_stream, r_token, r_line, r_err_str);
	if (r_token.kind != VP::TOKEN_IDENTIFIER) {
		r_err_str = "Expected identifier (tag name)";
		return ERR_PARSE_ERROR;
	}
	r_tag.name = r_token.value;
	bool building_name = true;
	while (true) {
		if (p_stream->at_end()) {
			r_err_str = vformat("Unexpected EOF while parsing tag '%s'", r_tag.name);
			return ERR_FILE_CORRUPT;
		}
		VP::get_token(p_stream, r_token, r_line, r_err_str);
		if (r_token.kind == VP::TOKEN_CLOSE_BRACKET) {
			return OK;
		}
		if (building_name) {
			if (r_token.kind == VP::TOKEN_PERIOD) {
				r_tag.name += ".";
				VP::get_token(p_stream, r_token, r_line, r_err_str);
			} else if (r_token.kind == VP::TOKEN_COLON) {
				r_tag.name += ":";
				VP::get_token(p_stream, r_token, r_line, r_err_str);
			} else {
				building_name = false;
			}
		}
		if (r_token.kind != VP::TOKEN_IDENTIFIER) {
			r_err_str = "Expected identifier";
			return ERR_PARSE_ERROR;
		}
		const String identifier = r_token.value;
		if (building_name) {
			r_tag.name += identifier;
			continue;
		}
		VP::get_token(p_stream, r_token, r_line, r_err_str);
		if (r_token.kind != VP::TOKEN_EQUAL) {
			r_err_str = "Expected '=' after identifier";
			return ERR_PARSE_ERROR;
		}
		VP::get_token(p_stream, r_token, r_line, r_err_str);
		Variant value;
		const Error err = VP::read_value(r_token, value, p_stream, r_line, r_err_str, p_handlers, p_allow_objects);
		if (err != OK) {
			return err;
		}
		r_tag.values[identifier] = value;
	}
}

// Skips a comment up to its newline; false at the end of the input.
bool skip_comment(VP::Stream *p_stream, int32_t &r_line) {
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

Error VariantParser::read_tag_after_bracket(ValueToken &r_token, Stream *p_stream, int32_t &r_line,
		String &r_err_str, ParsedTag &r_tag, const ResourceRefHandlers *p_handlers, bool p_simple_tag,
		bool p_allow_objects) {
	r_tag.values.clear();
	if (r_token.kind != TOKEN_OPEN_BRACKET) {
		r_err_str = "Expected '['";
		return ERR_PARSE_ERROR;
	}
	if (p_simple_tag) {
		return read_simple_tag(p_stream, r_err_str, r_tag);
	}
	return read_full_tag(r_token, p_stream, r_line, r_err_str, r_tag, p_handlers, p_allow_objects);
}

Error VariantParser::read_tag(Stream *p_stream, int32_t &r_line, String &r_err_str, ParsedTag &r_tag,
		const ResourceRefHandlers *p_handlers, bool p_simple_tag, bool p_allow_objects) {
	ValueToken token;
	get_token(p_stream, token, r_line, r_err_str);
	if (token.kind == TOKEN_EOF) {
		return ERR_FILE_EOF;
	}
	if (token.kind != TOKEN_OPEN_BRACKET) {
		r_err_str = "Expected '['";
		return ERR_PARSE_ERROR;
	}
	return read_tag_after_bracket(token, p_stream, r_line, r_err_str, r_tag, p_handlers, p_simple_tag,
			p_allow_objects);
}

Error VariantParser::read_tag_or_assignment(Stream *p_stream, int32_t &r_line, String &r_err_str, ParsedTag &r_tag,
		String &r_assign, Variant &r_value, const ResourceRefHandlers *p_handlers, bool p_simple_tag,
		bool p_allow_objects) {
	r_assign = String();
	String key;
	while (true) {
		char32_t ch;
		if (p_stream->pushed_back != 0) {
			ch = p_stream->pushed_back;
			p_stream->pushed_back = 0;
		} else {
			ch = p_stream->next_char();
		}
		if (p_stream->at_end()) {
			return ERR_FILE_EOF;
		}
		if (ch == '[' && key.is_empty()) {
			p_stream->pushed_back = '[';
			return read_tag(p_stream, r_line, r_err_str, r_tag, p_handlers, p_simple_tag, p_allow_objects);
		}
		if (ch == ';') {
			if (!skip_comment(p_stream, r_line)) {
				return ERR_FILE_EOF;
			}
			continue;
		}
		if (ch < 33) {
			if (ch == '\n') {
				r_line++;
			}
			continue;
		}
		if (ch == '=') {
			r_assign = key;
			ValueToken token;
			get_token(p_stream, token, r_line, r_err_str);
			return read_value(token, r_value, p_stream, r_line, r_err_str, p_handlers, p_allow_objects);
		}
		if (ch == '"') {
			p_stream->pushed_back = '"';
			ValueToken token;
			const Error err = get_token(p_stream, token, r_line, r_err_str);
			if (err != OK) {
				return err;
			}
			if (token.kind != TOKEN_STRING) {
				r_err_str = "Error reading quoted string";
				return ERR_INVALID_DATA;
			}
			key = token.value;
			continue;
		}
		key += ch;
	}
}

Error VariantParser::read_stream_value(Stream *p_stream, Variant &r_value, String &r_err_str, int32_t &r_line,
		const ResourceRefHandlers *p_handlers, bool p_allow_objects) {
	ValueToken token;
	const Error err = get_token(p_stream, token, r_line, r_err_str);
	if (err != OK) {
		return err;
	}
	if (token.kind == TOKEN_EOF) {
		return ERR_FILE_EOF;
	}
	return read_value(token, r_value, p_stream, r_line, r_err_str, p_handlers, p_allow_objects);
}
