#include "core/io/json.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <atomic>
#include <cmath>

namespace {

enum JsonTokenKind : int32_t {
	JSON_TK_CURLY_BRACKET_OPEN,
	JSON_TK_CURLY_BRACKET_CLOSE,
	JSON_TK_BRACKET_OPEN,
	JSON_TK_BRACKET_CLOSE,
	JSON_TK_IDENTIFIER,
	JSON_TK_STRING,
	JSON_TK_NUMBER,
	JSON_TK_COLON,
	JSON_TK_COMMA,
	JSON_TK_EOF,
	JSON_TK_MAX
};

// Quoted in the parser's messages, in the order of the kinds.
const char *const json_token_names[JSON_TK_MAX] = {
	"'{'", "'}'", "'['", "']'", "identifier", "string", "number", "':'", "','", "EOF",
};

struct JsonToken {
	JsonTokenKind type = JSON_TK_EOF;
	Variant value;
};

// The reader's position in the text. The text's terminating NUL is the end for the tokenizer, so a
// NUL inside the text ends it early.
struct JsonReader {
	const char32_t *str = nullptr;
	int64_t index = 0;
	int64_t len = 0;
	int line = 0;
	String *err_str = nullptr;

	Error fail(const char *p_message) {
		*err_str = p_message;
		return ERR_PARSE_ERROR;
	}
};

bool json_is_hex_digit(char32_t p_c) {
	return (p_c >= '0' && p_c <= '9') || (p_c >= 'a' && p_c <= 'f') || (p_c >= 'A' && p_c <= 'F');
}

uint32_t json_hex_value(char32_t p_c) {
	if (p_c >= '0' && p_c <= '9') {
		return uint32_t(p_c - '0');
	}
	if (p_c >= 'a' && p_c <= 'f') {
		return uint32_t(p_c - 'a' + 10);
	}
	return uint32_t(p_c - 'A' + 10);
}

// Reads the four hexadecimal digits that follow the reader's index (which is at the "u").
Error json_read_hex4(JsonReader &p_reader, uint32_t &r_value) {
	r_value = 0;
	for (int j = 0; j < 4; j++) {
		const char32_t c = p_reader.str[p_reader.index + 1];
		if (c == 0) {
			return p_reader.fail("Unterminated string");
		}
		if (!json_is_hex_digit(c)) {
			return p_reader.fail("Malformed hex constant in string");
		}
		r_value = (r_value << 4) | json_hex_value(c);
		p_reader.index++;
	}
	return OK;
}

// The escape whose backslash is at the index; the index is left on its last code point.
Error json_read_escape(JsonReader &p_reader, String &r_text) {
	p_reader.index++;
	const char32_t next = p_reader.str[p_reader.index];
	char32_t res = 0;
	switch (next) {
		case 0:
			return p_reader.fail("Unterminated string");
		case '"':
		case '/':
		case '\\':
			res = next;
			break;
		case 'b':
			res = 8;
			break;
		case 'f':
			res = 12;
			break;
		case 'n':
			res = 10;
			break;
		case 'r':
			res = 13;
			break;
		case 't':
			res = 9;
			break;
		case 'u': {
			uint32_t value = 0;
			Error err = json_read_hex4(p_reader, value);
			if (err != OK) {
				return err;
			}
			if (value >= 0xD800 && value <= 0xDBFF) {
				if (p_reader.str[p_reader.index + 1] != '\\' || p_reader.str[p_reader.index + 2] != 'u') {
					return p_reader.fail("Invalid UTF-16 sequence in string, unpaired lead surrogate");
				}
				p_reader.index += 2;
				uint32_t trail = 0;
				err = json_read_hex4(p_reader, trail);
				if (err != OK) {
					return err;
				}
				if (trail < 0xDC00 || trail > 0xDFFF) {
					return p_reader.fail("Invalid UTF-16 sequence in string, unpaired lead surrogate");
				}
				value = 0x10000 + ((value - 0xD800) << 10) + (trail - 0xDC00);
			} else if (value >= 0xDC00 && value <= 0xDFFF) {
				return p_reader.fail("Invalid UTF-16 sequence in string, unpaired trail surrogate");
			}
			res = char32_t(value);
		} break;
		default:
			return p_reader.fail("Invalid escape sequence");
	}
	r_text += res;
	return OK;
}

// The string whose opening quote is at the index.
Error json_read_string(JsonReader &p_reader, JsonToken &r_token) {
	p_reader.index++;
	String text;
	while (true) {
		const char32_t c = p_reader.str[p_reader.index];
		if (c == 0) {
			return p_reader.fail("Unterminated string");
		}
		if (c == '"') {
			p_reader.index++;
			break;
		}
		if (c == '\\') {
			const Error err = json_read_escape(p_reader, text);
			if (err != OK) {
				return err;
			}
		} else {
			if (c == '\n') {
				p_reader.line++;
			}
			text += c;
		}
		p_reader.index++;
	}
	r_token.type = JSON_TK_STRING;
	r_token.value = text;
	return OK;
}

bool json_is_ascii_letter(char32_t p_c) {
	return (p_c >= 'A' && p_c <= 'Z') || (p_c >= 'a' && p_c <= 'z');
}

Error json_get_token(JsonReader &p_reader, JsonToken &r_token) {
	if (p_reader.len <= 0) {
		return p_reader.fail("Unknown error getting token");
	}
	while (true) {
		const char32_t c = p_reader.str[p_reader.index];
		switch (c) {
			case 0:
				r_token.type = JSON_TK_EOF;
				return OK;
			case '\n':
				p_reader.line++;
				p_reader.index++;
				continue;
			case '{':
				r_token.type = JSON_TK_CURLY_BRACKET_OPEN;
				p_reader.index++;
				return OK;
			case '}':
				r_token.type = JSON_TK_CURLY_BRACKET_CLOSE;
				p_reader.index++;
				return OK;
			case '[':
				r_token.type = JSON_TK_BRACKET_OPEN;
				p_reader.index++;
				return OK;
			case ']':
				r_token.type = JSON_TK_BRACKET_CLOSE;
				p_reader.index++;
				return OK;
			case ':':
				r_token.type = JSON_TK_COLON;
				p_reader.index++;
				return OK;
			case ',':
				r_token.type = JSON_TK_COMMA;
				p_reader.index++;
				return OK;
			case '"':
				return json_read_string(p_reader, r_token);
			default:
				break;
		}
		if (c <= 32) {
			p_reader.index++;
			continue;
		}
		if (c == '-' || (c >= '0' && c <= '9')) {
			const char32_t *start = p_reader.str + p_reader.index;
			const char32_t *end = start;
			const double number = String::to_float(start, &end);
			p_reader.index += end - start;
			r_token.type = JSON_TK_NUMBER;
			r_token.value = number;
			return OK;
		}
		if (json_is_ascii_letter(c)) {
			String id;
			while (json_is_ascii_letter(p_reader.str[p_reader.index])) {
				id += p_reader.str[p_reader.index];
				p_reader.index++;
			}
			r_token.type = JSON_TK_IDENTIFIER;
			r_token.value = id;
			return OK;
		}
		return p_reader.fail("Unexpected character");
	}
}

Error json_parse_value(JsonReader &p_reader, const JsonToken &p_token, Variant &r_value, int p_depth);

Error json_parse_object(JsonReader &p_reader, Dictionary &r_object, int p_depth) {
	bool need_comma = false;
	JsonToken token;
	while (p_reader.index < p_reader.len) {
		Error err = json_get_token(p_reader, token);
		if (err != OK) {
			return err;
		}
		if (token.type == JSON_TK_CURLY_BRACKET_CLOSE) {
			return OK;
		}
		if (need_comma) {
			if (token.type != JSON_TK_COMMA) {
				return p_reader.fail("Expected '}' or ','");
			}
			need_comma = false;
			if (p_reader.index >= p_reader.len) {
				break;
			}
			err = json_get_token(p_reader, token);
			if (err != OK) {
				return err;
			}
			if (token.type == JSON_TK_CURLY_BRACKET_CLOSE) {
				return OK;
			}
		}
		if (token.type != JSON_TK_STRING) {
			return p_reader.fail("Expected key");
		}
		const Variant key = token.value;
		err = json_get_token(p_reader, token);
		if (err != OK) {
			return err;
		}
		if (token.type != JSON_TK_COLON) {
			return p_reader.fail("Expected ':'");
		}
		err = json_get_token(p_reader, token);
		if (err != OK) {
			return err;
		}
		Variant value;
		err = json_parse_value(p_reader, token, value, p_depth);
		if (err != OK) {
			return err;
		}
		r_object[key] = value;
		need_comma = true;
	}
	return p_reader.fail("Expected '}'");
}

Error json_parse_array(JsonReader &p_reader, Array &r_array, int p_depth) {
	bool need_comma = false;
	JsonToken token;
	while (p_reader.index < p_reader.len) {
		Error err = json_get_token(p_reader, token);
		if (err != OK) {
			return err;
		}
		if (token.type == JSON_TK_BRACKET_CLOSE) {
			return OK;
		}
		if (need_comma) {
			if (token.type != JSON_TK_COMMA) {
				return p_reader.fail("Expected ','");
			}
			need_comma = false;
			continue;
		}
		Variant value;
		err = json_parse_value(p_reader, token, value, p_depth);
		if (err != OK) {
			return err;
		}
		r_array.push_back(value);
		need_comma = true;
	}
	return p_reader.fail("Expected ']'");
}

Error json_parse_value(JsonReader &p_reader, const JsonToken &p_token, Variant &r_value, int p_depth) {
	if (p_depth > JSON::MAX_DEPTH) {
		*p_reader.err_str = "JSON structure is too deep";
		return ERR_OUT_OF_MEMORY;
	}
	switch (p_token.type) {
		case JSON_TK_CURLY_BRACKET_OPEN: {
			Dictionary object;
			const Error err = json_parse_object(p_reader, object, p_depth + 1);
			if (err != OK) {
				return err;
			}
			r_value = object;
			return OK;
		}
		case JSON_TK_BRACKET_OPEN: {
			Array array;
			const Error err = json_parse_array(p_reader, array, p_depth + 1);
			if (err != OK) {
				return err;
			}
			r_value = array;
			return OK;
		}
		case JSON_TK_IDENTIFIER: {
			const String id = p_token.value;
			if (id == "true") {
				r_value = true;
			} else if (id == "false") {
				r_value = false;
			} else if (id == "null") {
				r_value = Variant();
			} else {
				*p_reader.err_str = vformat("Expected 'true', 'false', or 'null', got '%s'", id);
				return ERR_PARSE_ERROR;
			}
			return OK;
		}
		case JSON_TK_STRING:
		case JSON_TK_NUMBER:
			r_value = p_token.value;
			return OK;
		default:
			*p_reader.err_str = vformat("Expected value, got '%s'", String(json_token_names[p_token.type]));
			return ERR_PARSE_ERROR;
	}
}

// Key order for sorted output: texts code point by code point, other keys by type, then by "<".
struct JsonKeyLess {
	bool operator()(const Variant &p_a, const Variant &p_b) const {
		const bool a_text = p_a.get_type() == Variant::STRING || p_a.get_type() == Variant::STRING_NAME;
		const bool b_text = p_b.get_type() == Variant::STRING || p_b.get_type() == Variant::STRING_NAME;
		if (a_text && b_text) {
			const String a = p_a;
			const String b = p_b;
			return json_text_less(a, b);
		}
		if (p_a.get_type() != p_b.get_type()) {
			return p_a.get_type() < p_b.get_type();
		}
		Variant result;
		bool valid = false;
		Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
		return valid && bool(result);
	}

	static bool json_text_less(const String &p_a, const String &p_b) {
		const char32_t *a = p_a.get_data();
		const char32_t *b = p_b.get_data();
		while (*a != 0 && *a == *b) {
			a++;
			b++;
		}
		return uint32_t(*a) < uint32_t(*b);
	}
};

std::atomic<bool> json_nan_warned{ false };

String json_number_text(double p_value, bool p_full_precision) {
	if (std::isinf(p_value)) {
		return p_value < 0 ? String("-1e99999") : String("1e99999");
	}
	if (p_value == 0) {
		return String("0.0");
	}
	if (p_full_precision) {
		const String text = String::num_scientific(p_value);
		if (text.contains(".") || text.contains("e")) {
			return text;
		}
		return text + ".0";
	}
	const double magnitude = std::log10(std::fabs(p_value));
	const int decimals = 14 - int(std::floor(magnitude));
	return String::num(p_value, decimals < 1 ? 1 : decimals);
}

} // namespace

namespace {

// The writer's settings and output for one stringify call. The containers are written by their own
// functions so that the recursion costs only a small frame per level: 1024 levels fit a thread's
// default stack.
struct JsonWriter {
	String &result;
	const String &indent;
	bool sort_keys;
	HashSet<const void *> &markers;
	bool full_precision;
	const char *colon;
	const char *end_statement;

	void write(const Variant &p_var, int p_level);
	void write_scalar(const Variant &p_var);
	void write_indent(int p_count) {
		for (int j = 0; j < p_count; j++) {
			result += indent;
		}
	}
	__attribute__((noinline)) void write_array(const Variant &p_var, int p_level);
	__attribute__((noinline)) void write_dictionary(const Variant &p_var, int p_level);
};

void JsonWriter::write(const Variant &p_var, int p_level) {
	if (p_level > JSON::MAX_DEPTH) {
		result += "...";
		report_error("_stringify", __FILE__, __LINE__, "JSON structure is too deep. Bailing.");
		return;
	}
	switch (p_var.get_type()) {
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_STRING_ARRAY:
		case Variant::ARRAY:
			write_array(p_var, p_level);
			return;
		case Variant::DICTIONARY:
			write_dictionary(p_var, p_level);
			return;
		default:
			write_scalar(p_var);
			return;
	}
}

__attribute__((noinline)) void JsonWriter::write_scalar(const Variant &p_var) {
	switch (p_var.get_type()) {
		case Variant::NIL:
			result += "null";
			return;
		case Variant::BOOL:
			result += bool(p_var) ? "true" : "false";
			return;
		case Variant::INT:
			result += String::num_int64(int64_t(p_var));
			return;
		case Variant::FLOAT: {
			const double value = p_var;
			if (std::isnan(value)) {
				if (!json_nan_warned.exchange(true)) {
					report_error("_stringify", __FILE__, __LINE__,
							"`NaN` (\"Not a Number\") found in argument passed to JSON.stringify(). `NaN` cannot be "
							"represented in JSON, so the value has been replaced with `null`. This warning will not be "
							"printed for any later NaN occurrences.",
							false, ERROR_TYPE_WARNING);
				}
				result += "null";
				return;
			}
			result += json_number_text(value, full_precision);
			return;
		}
		default:
			result += "\"";
			result += String(p_var).json_escape();
			result += "\"";
			return;
	}
}

void JsonWriter::write_array(const Variant &p_var, int p_level) {
	// A packed array becomes a new array with an identity of its own.
	const Array array = p_var;
	if (markers.has(array.data_identity())) {
		result += "\"[...]\"";
		report_error("_stringify", __FILE__, __LINE__, "Converting circular structure to JSON.");
		return;
	}
	if (array.is_empty()) {
		result += "[]";
		return;
	}
	result += "[";
	result += end_statement;
	markers.insert(array.data_identity());
	for (int i = 0; i < array.size(); i++) {
		if (i > 0) {
			result += ",";
			result += end_statement;
		}
		write_indent(p_level + 1);
		write(array[i], p_level + 1);
	}
	result += end_statement;
	write_indent(p_level);
	result += "]";
	markers.erase(array.data_identity());
}

void JsonWriter::write_dictionary(const Variant &p_var, int p_level) {
	const Dictionary dictionary = p_var;
	if (markers.has(dictionary.data_identity())) {
		result += "\"{...}\"";
		report_error("_stringify", __FILE__, __LINE__, "Converting circular structure to JSON.");
		return;
	}
	if (dictionary.is_empty()) {
		result += "{}";
		return;
	}
	result += "{";
	result += end_statement;
	markers.insert(dictionary.data_identity());
	Vector<Variant> keys;
	for (Dictionary::ConstIterator it = dictionary.begin(); it != dictionary.end(); ++it) {
		keys.push_back(it.key());
	}
	if (sort_keys) {
		keys.sort_custom(JsonKeyLess());
	}
	for (int64_t i = 0; i < keys.size(); i++) {
		if (i > 0) {
			result += ",";
			result += end_statement;
		}
		write_indent(p_level + 1);
		write_scalar(String(keys[i]));
		result += colon;
		write(dictionary[keys[i]], p_level + 1);
	}
	result += end_statement;
	write_indent(p_level);
	result += "}";
	markers.erase(dictionary.data_identity());
}

} // namespace

void JSON::_stringify(String &r_result, const Variant &p_var, const String &p_indent, int p_cur_indent,
		bool p_sort_keys, HashSet<const void *> &p_markers, bool p_full_precision) {
	const bool compact = p_indent.is_empty();
	JsonWriter writer{ r_result, p_indent, p_sort_keys, p_markers, p_full_precision, compact ? ":" : ": ",
		compact ? "" : "\n" };
	writer.write(p_var, p_cur_indent);
}

Error JSON::_parse_string(const String &p_json, Variant &r_ret, String &r_err_str, int &r_err_line) {
	JsonReader reader;
	reader.str = p_json.get_data();
	reader.len = p_json.length();
	reader.err_str = &r_err_str;

	JsonToken token;
	Error err = json_get_token(reader, token);
	if (err == OK) {
		err = json_parse_value(reader, token, r_ret, 0);
	}
	if (err == OK && reader.index < reader.len) {
		const Error trailing = json_get_token(reader, token);
		if (trailing != OK || token.type != JSON_TK_EOF) {
			r_err_str = "Expected 'EOF'";
			r_ret = Variant();
			err = ERR_PARSE_ERROR;
		}
	}
	r_err_line = reader.line;
	return err;
}

String JSON::stringify(const Variant &p_var, const String &p_indent, bool p_sort_keys, bool p_full_precision) {
	String result;
	HashSet<const void *> markers;
	_stringify(result, p_var, p_indent, 0, p_sort_keys, markers, p_full_precision);
	return result;
}

Variant JSON::parse_string(const String &p_json_string) {
	Ref<JSON> json;
	json.instantiate();
	const Error error = json->parse(p_json_string);
	FAIL_COND_V_MSG(error != Error::OK, Variant(),
			vformat("Parse JSON failed. Error at line %d: %s", json->get_error_line(), json->get_error_message()));
	return json->get_data();
}

Error JSON::parse(const String &p_json_string, bool p_keep_text) {
	int line = 0;
	const Error err = _parse_string(p_json_string, data, err_str, line);
	// A failure keeps the line the reader reached; a success resets it and leaves the old message.
	err_line = err == OK ? 0 : line;
	if (p_keep_text) {
		text = p_json_string;
	}
	return err;
}

void JSON::set_data(const Variant &p_data) {
	data = p_data;
	text = String();
}

namespace {

template <class R, class... P, class... D>
void json_bind_static(const char *p_name, R (*p_function)(P...), const D &...p_defaults) {
	const Variant defaults[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
	const Variant *pointers[sizeof...(D) + 1] = {};
	for (size_t i = 0; i < sizeof...(D); i++) {
		pointers[i] = &defaults[i];
	}
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(JSON::get_class_static(), p_function),
			false, p_name, pointers, int(sizeof...(D)));
}

} // namespace

void JSON::_bind_methods() {
	json_bind_static("stringify", &JSON::stringify, String(), true, false);
	json_bind_static("parse_string", &JSON::parse_string);
	ClassDB::bind_method("parse", &JSON::parse, false);
	ClassDB::bind_method("get_data", &JSON::get_data);
	ClassDB::bind_method("set_data", &JSON::set_data);
	ClassDB::bind_method("get_parsed_text", &JSON::get_parsed_text);
	ClassDB::bind_method("get_error_line", &JSON::get_error_line);
	ClassDB::bind_method("get_error_message", &JSON::get_error_message);
	json_bind_static("from_native", &JSON::from_native, false);
	json_bind_static("to_native", &JSON::to_native, false);

	ClassDB::add_property(get_class_static(),
			PropertyInfo(Variant::NIL, "data", PROPERTY_HINT_NONE, "",
					PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_NIL_IS_VARIANT),
			"set_data", "get_data");
}
