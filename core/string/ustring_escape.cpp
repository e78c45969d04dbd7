#include "core/string/ustring.h"

#include "core/io/ip_address.h"
#include "core/math/color.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/narrow_string.h"
#include "core/string/text_builder.h"
#include "core/string/utf16_string.h"
#include "core/templates/vector.h"

#include <cstring>

// Escaping, validation and byte buffers.

namespace {

// The replacement text of a unit, or null when the unit stays.
typedef const char *(*EscapeOf)(char32_t p_unit);

// Each unit replaced by its escape in one pass; the text itself when nothing is escaped. One pass
// gives what replacing the escapes one after the other (the backslash or '&' first) would, because no
// escape holds a unit that another escape replaces.
String escaped(const String &p_text, EscapeOf p_escape_of) {
	const char32_t *units = p_text.get_data();
	const int64_t length = p_text.length();
	int64_t first = 0;
	while (first < length && p_escape_of(units[first]) == nullptr) {
		first++;
	}
	if (first == length) {
		return p_text;
	}
	TextBuilder builder;
	builder.append(units, first);
	for (int64_t i = first; i < length; i++) {
		const char *escape = p_escape_of(units[i]);
		if (escape) {
			builder.append_ascii(escape, int64_t(strlen(escape)));
		} else {
			builder.append(units[i]);
		}
	}
	return builder.finish();
}

const char *c_escape_of(char32_t p_unit) {
	switch (p_unit) {
		case '\\':
			return "\\\\";
		case 7:
			return "\\a";
		case 8:
			return "\\b";
		case 12:
			return "\\f";
		case 10:
			return "\\n";
		case 13:
			return "\\r";
		case 9:
			return "\\t";
		case 11:
			return "\\v";
		case '\'':
			return "\\'";
		case '"':
			return "\\\"";
		default:
			return nullptr;
	}
}

const char *c_escape_multiline_of(char32_t p_unit) {
	switch (p_unit) {
		case '\\':
			return "\\\\";
		case '"':
			return "\\\"";
		default:
			return nullptr;
	}
}

// JSON has no "\v": the vertical tab is written as its code.
const char *json_escape_of(char32_t p_unit) {
	switch (p_unit) {
		case '\\':
			return "\\\\";
		case 8:
			return "\\b";
		case 12:
			return "\\f";
		case 10:
			return "\\n";
		case 13:
			return "\\r";
		case 9:
			return "\\t";
		case 11:
			return "\\u000b";
		case '"':
			return "\\\"";
		default:
			return nullptr;
	}
}

const char *xml_escape_of(char32_t p_unit) {
	switch (p_unit) {
		case '&':
			return "&amp;";
		case '<':
			return "&lt;";
		case '>':
			return "&gt;";
		default:
			return nullptr;
	}
}

const char *xml_escape_with_quotes_of(char32_t p_unit) {
	switch (p_unit) {
		case '\'':
			return "&apos;";
		case '"':
			return "&quot;";
		default:
			return xml_escape_of(p_unit);
	}
}

// The unit a C escape letter stands for, or 0 when the backslash starts no escape.
char32_t c_unescape_of(char32_t p_letter) {
	switch (p_letter) {
		case 'a':
			return 7;
		case 'b':
			return 8;
		case 'f':
			return 12;
		case 'n':
			return 10;
		case 'r':
			return 13;
		case 't':
			return 9;
		case 'v':
			return 11;
		case '\'':
			return '\'';
		case '"':
			return '"';
		case '\\':
			return '\\';
		default:
			return 0;
	}
}

bool is_hex_digit(char32_t p_unit) {
	return (p_unit >= '0' && p_unit <= '9') || (p_unit >= 'a' && p_unit <= 'f') || (p_unit >= 'A' && p_unit <= 'F');
}

uint32_t escape_hex_digit_value(char32_t p_unit) {
	if (p_unit >= '0' && p_unit <= '9') {
		return p_unit - '0';
	}
	if (p_unit >= 'a' && p_unit <= 'f') {
		return p_unit - 'a' + 10;
	}
	return p_unit - 'A' + 10;
}

bool is_decimal_digit(char32_t p_unit) {
	return p_unit >= '0' && p_unit <= '9';
}

bool is_ascii_identifier_unit(char32_t p_unit) {
	return p_unit == '_' || is_decimal_digit(p_unit) || (p_unit >= 'a' && p_unit <= 'z') ||
			(p_unit >= 'A' && p_unit <= 'Z');
}

// A code point that a String may hold: not a surrogate, not above U+10FFFF, not 0.
bool is_text_code_point(uint32_t p_value) {
	return p_value != 0 && p_value <= 0x10FFFF && !(p_value >= 0xD800 && p_value <= 0xDFFF);
}

// Reads the XML entity or character reference at units[0] == '&' (with `p_left` units from there
// on). Returns its length and sets r_unit, or returns 0 when there is none.
int64_t read_xml_entity(const char32_t *p_units, int64_t p_left, char32_t &r_unit) {
	if (p_left < 4) {
		return 0;
	}
	auto matches = [p_units, p_left](const char32_t *p_entity, int64_t p_length) {
		return p_left >= p_length && memcmp(p_units, p_entity, size_t(p_length) * sizeof(char32_t)) == 0;
	};
	if (matches(U"&lt;", 4)) {
		r_unit = '<';
		return 4;
	}
	if (matches(U"&gt;", 4)) {
		r_unit = '>';
		return 4;
	}
	if (matches(U"&amp;", 5)) {
		r_unit = '&';
		return 5;
	}
	if (matches(U"&apos;", 6)) {
		r_unit = '\'';
		return 6;
	}
	if (matches(U"&quot;", 6)) {
		r_unit = '"';
		return 6;
	}
	if (p_units[1] != '#') {
		return 0;
	}
	// Values are only read while they can still name a code point; longer ones are invalid anyway.
	constexpr uint32_t UNREADABLE = 0xFFFFFFFF;
	uint32_t value = 0;
	int64_t i = 2;
	if (p_units[2] == 'x') {
		for (i = 3; i < p_left && is_hex_digit(p_units[i]); i++) {
			value = value > 0x10FFFF ? UNREADABLE : value * 16 + escape_hex_digit_value(p_units[i]);
		}
	} else {
		for (; i < p_left && is_decimal_digit(p_units[i]); i++) {
			value = value > 0x10FFFF ? UNREADABLE : value * 10 + uint32_t(p_units[i] - '0');
		}
	}
	if (i >= p_left || p_units[i] != ';' || !is_text_code_point(value)) {
		return 0;
	}
	r_unit = char32_t(value);
	return i + 1;
}

// Percent-escapes decoded from the UTF-8 bytes of `p_text`, '+' read as a blank when asked.
String uri_decoded(const String &p_text, bool p_plus_is_blank) {
	const NarrowString bytes = p_text.to_utf8_bytes();
	const char *src = bytes.get_data();
	const int64_t length = bytes.length();
	if (length == 0) {
		return String();
	}
	char *decoded = static_cast<char *>(memalloc(size_t(length)));
	FAIL_NULL_V(decoded, String());
	int64_t written = 0;
	for (int64_t i = 0; i < length; i++) {
		const char byte = src[i];
		if (byte == '%' && i + 2 < length && is_hex_digit(uint8_t(src[i + 1])) && is_hex_digit(uint8_t(src[i + 2]))) {
			decoded[written++] = char(escape_hex_digit_value(uint8_t(src[i + 1])) * 16 + escape_hex_digit_value(uint8_t(src[i + 2])));
			i += 2;
		} else if (byte == '+' && p_plus_is_blank) {
			decoded[written++] = ' ';
		} else {
			decoded[written++] = byte;
		}
	}
	String result;
	result.append_utf8(decoded, written);
	memfree(decoded);
	return result == p_text ? p_text : result;
}

Vector<uint8_t> bytes_of(const void *p_data, int64_t p_count) {
	Vector<uint8_t> bytes;
	if (p_count <= 0 || bytes.resize_uninitialized(p_count) != OK) {
		return Vector<uint8_t>();
	}
	memcpy(bytes.ptrw(), p_data, size_t(p_count));
	return bytes;
}

// UTF-16 units as little-endian bytes.
Vector<uint8_t> utf16_bytes_of(const String &p_text) {
	const Utf16String units = p_text.to_utf16_units();
	const int64_t count = units.length();
	Vector<uint8_t> bytes;
	if (count == 0 || bytes.resize_uninitialized(count * 2) != OK) {
		return Vector<uint8_t>();
	}
	uint8_t *dst = bytes.ptrw();
	const char16_t *src = units.get_data();
	for (int64_t i = 0; i < count; i++) {
		dst[i * 2] = uint8_t(src[i] & 0xFF);
		dst[i * 2 + 1] = uint8_t(src[i] >> 8);
	}
	return bytes;
}

} // namespace

String String::c_escape() const {
	return escaped(*this, c_escape_of);
}

String String::c_escape_multiline() const {
	return escaped(*this, c_escape_multiline_of);
}

String String::c_unescape() const {
	const char32_t *units = get_data();
	const int64_t len = length();
	const int64_t first = [units, len]() {
		for (int64_t i = 0; i + 1 < len; i++) {
			if (units[i] == '\\' && c_unescape_of(units[i + 1]) != 0) {
				return i;
			}
		}
		return len;
	}();
	if (first == len) {
		return *this;
	}
	TextBuilder builder;
	builder.append(units, first);
	for (int64_t i = first; i < len; i++) {
		const char32_t decoded = (units[i] == '\\' && i + 1 < len) ? c_unescape_of(units[i + 1]) : 0;
		if (decoded != 0) {
			builder.append(decoded);
			i++;
		} else {
			builder.append(units[i]);
		}
	}
	return builder.finish();
}

String String::json_escape() const {
	return escaped(*this, json_escape_of);
}

String String::xml_escape(bool p_escape_quotes) const {
	return escaped(*this, p_escape_quotes ? xml_escape_with_quotes_of : xml_escape_of);
}

String String::xml_unescape() const {
	const char32_t *units = get_data();
	const int64_t len = length();
	char32_t unit = 0;
	int64_t first = 0;
	while (first < len && !(units[first] == '&' && read_xml_entity(units + first, len - first, unit) > 0)) {
		first++;
	}
	if (first == len) {
		return *this;
	}
	TextBuilder builder;
	builder.append(units, first);
	for (int64_t i = first; i < len; i++) {
		const int64_t entity_length = units[i] == '&' ? read_xml_entity(units + i, len - i, unit) : 0;
		if (entity_length > 0) {
			builder.append(unit);
			i += entity_length - 1;
		} else {
			builder.append(units[i]);
		}
	}
	return builder.finish();
}

String String::uri_encode() const {
	static const char hex_digits[] = "0123456789ABCDEF";
	const NarrowString bytes = to_utf8_bytes();
	const char *src = bytes.get_data();
	TextBuilder builder;
	for (int64_t i = 0; i < bytes.length(); i++) {
		const uint8_t byte = uint8_t(src[i]);
		const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
				(byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
		if (unreserved) {
			builder.append(char32_t(byte));
		} else {
			const char escape[3] = { '%', hex_digits[byte >> 4], hex_digits[byte & 0xF] };
			builder.append_ascii(escape, 3);
		}
	}
	const String result = builder.finish();
	return result == *this ? *this : result;
}

String String::uri_decode() const {
	return uri_decoded(*this, true);
}

String String::uri_file_decode() const {
	return uri_decoded(*this, false);
}

String String::encode_property_name() const {
	const char32_t *units = get_data();
	for (int64_t i = 0; i < length(); i++) {
		const char32_t c = units[i];
		if (c == '"' || c == ';' || c == '=' || c == '[' || c == ']' || c < 33 || c > 126) {
			return "\"" + c_escape_multiline() + "\"";
		}
	}
	return *this;
}

bool String::is_valid_ascii_identifier() const {
	const char32_t *units = get_data();
	const int64_t len = length();
	if (len == 0 || is_decimal_digit(units[0])) {
		return false;
	}
	for (int64_t i = 0; i < len; i++) {
		if (!is_ascii_identifier_unit(units[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_unicode_identifier() const {
	const char32_t *units = get_data();
	const int64_t len = length();
	if (len == 0 || !is_unicode_identifier_start(units[0])) {
		return false;
	}
	for (int64_t i = 1; i < len; i++) {
		if (!is_unicode_identifier_continue(units[i])) {
			return false;
		}
	}
	return true;
}

String String::validate_ascii_identifier() const {
	if (is_empty()) {
		return String("_");
	}
	if (is_valid_ascii_identifier()) {
		return *this;
	}
	const char32_t *units = get_data();
	const int64_t len = length();
	TextBuilder builder;
	if (is_decimal_digit(units[0])) {
		builder.append(U'_');
	}
	for (int64_t i = 0; i < len; i++) {
		builder.append(is_ascii_identifier_unit(units[i]) ? units[i] : U'_');
	}
	return builder.finish();
}

String String::validate_unicode_identifier() const {
	if (is_empty()) {
		return String("_");
	}
	if (is_valid_unicode_identifier()) {
		return *this;
	}
	const char32_t *units = get_data();
	const int64_t len = length();
	TextBuilder builder;
	if (!is_unicode_identifier_start(units[0])) {
		builder.append(U'_');
	}
	for (int64_t i = 0; i < len; i++) {
		builder.append(is_unicode_identifier_continue(units[i]) ? units[i] : U'_');
	}
	return builder.finish();
}

bool String::is_valid_hex_number(bool p_with_prefix) const {
	const char32_t *units = get_data();
	const int64_t len = length();
	if (len == 0) {
		return false;
	}
	if (len == 1) {
		return !p_with_prefix && is_hex_digit(units[0]);
	}
	int64_t from = 0;
	if (units[0] == '+' || units[0] == '-') {
		from++;
	}
	if (p_with_prefix) {
		if (len < 3 || units[from] != '0' || units[from + 1] != 'x') {
			return false;
		}
		from += 2;
	}
	if (from >= len) {
		return false;
	}
	for (int64_t i = from; i < len; i++) {
		if (!is_hex_digit(units[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_float() const {
	const char32_t *units = get_data();
	const int64_t len = length();
	int64_t from = 0;
	if (len > 0 && (units[0] == '+' || units[0] == '-')) {
		from++;
	}
	if (from >= len) {
		return false;
	}
	bool digits_found = false;
	bool exponent_found = false;
	bool period_found = false;
	bool exponent_sign_found = false;
	bool exponent_digits_found = false;
	for (int64_t i = from; i < len; i++) {
		const char32_t c = units[i];
		if (is_decimal_digit(c)) {
			if (exponent_found) {
				exponent_digits_found = true;
			} else {
				digits_found = true;
			}
		} else if ((c == 'e' || c == 'E') && digits_found && !exponent_found) {
			exponent_found = true;
		} else if (c == '.' && !period_found && !exponent_found) {
			period_found = true;
		} else if ((c == '+' || c == '-') && exponent_found && !exponent_sign_found && !exponent_digits_found) {
			exponent_sign_found = true;
		} else {
			return false;
		}
	}
	return digits_found;
}

bool String::is_valid_string() const {
	const char32_t *units = get_data();
	for (int64_t i = 0; i < length(); i++) {
		const char32_t c = units[i];
		if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
			return false;
		}
	}
	return true;
}

// Address texts are the network layer's: one parser serves both.
bool String::is_valid_ip_address() const {
	return IPAddress::is_valid_ip_address(*this);
}

bool String::is_valid_html_color() const {
	return Color::html_is_valid(*this);
}

Vector<uint8_t> String::to_ascii_buffer() const {
	if (is_empty()) {
		return Vector<uint8_t>();
	}
	const NarrowString bytes = to_ascii_bytes(false);
	return bytes_of(bytes.get_data(), bytes.length());
}

Vector<uint8_t> String::to_utf8_buffer() const {
	if (is_empty()) {
		return Vector<uint8_t>();
	}
	const NarrowString bytes = to_utf8_bytes();
	return bytes_of(bytes.get_data(), bytes.length());
}

Vector<uint8_t> String::to_utf16_buffer() const {
	if (is_empty()) {
		return Vector<uint8_t>();
	}
	return utf16_bytes_of(*this);
}

Vector<uint8_t> String::to_utf32_buffer() const {
	const int64_t len = length();
	Vector<uint8_t> bytes;
	if (len == 0 || bytes.resize_uninitialized(len * 4) != OK) {
		return Vector<uint8_t>();
	}
	uint8_t *dst = bytes.ptrw();
	const char32_t *src = get_data();
	for (int64_t i = 0; i < len; i++) {
		const uint32_t unit = uint32_t(src[i]);
		dst[i * 4] = uint8_t(unit);
		dst[i * 4 + 1] = uint8_t(unit >> 8);
		dst[i * 4 + 2] = uint8_t(unit >> 16);
		dst[i * 4 + 3] = uint8_t(unit >> 24);
	}
	return bytes;
}

Vector<uint8_t> String::to_wchar_buffer() const {
	return to_utf16_buffer();
}

Vector<uint8_t> String::to_multibyte_char_buffer(const String &p_encoding) const {
	const OS *os = OS::get_singleton();
	return os ? os->string_to_multibyte(p_encoding, *this) : Vector<uint8_t>();
}
