// The String methods that escape and validate text, and those that read numbers, pad and trim
// affixes. Each is registered for STRING and then, under the same name, for STRING_NAME. Integer
// parameters are 32-bit: they take the low 32 bits of the script's integer.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_tables.h"

#include <cstdint>

void register_builtin_string_escape_methods();

namespace {

// Escaping and validation.

String xml_escape(const String &p_base, bool p_escape_quotes) { return p_base.xml_escape(p_escape_quotes); }
String xml_unescape(const String &p_base) { return p_base.xml_unescape(); }
String uri_encode(const String &p_base) { return p_base.uri_encode(); }
String uri_decode(const String &p_base) { return p_base.uri_decode(); }
String uri_file_decode(const String &p_base) { return p_base.uri_file_decode(); }
String c_escape(const String &p_base) { return p_base.c_escape(); }
String c_unescape(const String &p_base) { return p_base.c_unescape(); }
String json_escape(const String &p_base) { return p_base.json_escape(); }
String validate_node_name(const String &p_base) { return p_base.validate_node_name(); }
String validate_filename(const String &p_base) { return p_base.validate_filename(); }
bool is_valid_ascii_identifier(const String &p_base) { return p_base.is_valid_ascii_identifier(); }
bool is_valid_unicode_identifier(const String &p_base) { return p_base.is_valid_unicode_identifier(); }

// Number parsing, padding and affixes.

bool string_is_valid_int(const String &p_base) { return p_base.is_valid_int(); }
bool is_valid_float(const String &p_base) { return p_base.is_valid_float(); }
bool is_valid_hex_number(const String &p_base, bool p_with_prefix) { return p_base.is_valid_hex_number(p_with_prefix); }
bool is_valid_html_color(const String &p_base) { return p_base.is_valid_html_color(); }
bool is_valid_ip_address(const String &p_base) { return p_base.is_valid_ip_address(); }
bool is_valid_filename(const String &p_base) { return p_base.is_valid_filename(); }
int64_t string_to_int(const String &p_base) { return p_base.to_int(); }
double to_float(const String &p_base) { return p_base.to_float(); }
int64_t string_hex_to_int(const String &p_base) { return p_base.hex_to_int(); }
int64_t string_bin_to_int(const String &p_base) { return p_base.bin_to_int(); }
String lpad(const String &p_base, int32_t p_min_length, const String &p_fill) {
	return p_base.lpad(p_min_length, p_fill);
}
String rpad(const String &p_base, int32_t p_min_length, const String &p_fill) {
	return p_base.rpad(p_min_length, p_fill);
}
String pad_decimals(const String &p_base, int32_t p_digits) { return p_base.pad_decimals(p_digits); }
String pad_zeros(const String &p_base, int32_t p_digits) { return p_base.pad_zeros(p_digits); }
String trim_prefix(const String &p_base, const String &p_prefix) { return p_base.trim_prefix(p_prefix); }
String trim_suffix(const String &p_base, const String &p_suffix) { return p_base.trim_suffix(p_suffix); }

// A const method of String, then its STRING_NAME twin with the same signature and defaults.
template <auto F>
void bind_string_escapes(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<String, F>::binding(Variant::STRING, p_name, true), Vector<String>(),
			p_defaults);
	register_builtin_method(BuiltinMethodEntries<StringName, F>::binding(Variant::STRING_NAME, p_name, true),
			Vector<String>(), p_defaults);
}

} // namespace

void register_builtin_string_escape_methods() {
	bind_string_escapes<xml_escape>("xml_escape", { false });
	bind_string_escapes<xml_unescape>("xml_unescape");
	bind_string_escapes<uri_encode>("uri_encode");
	bind_string_escapes<uri_decode>("uri_decode");
	bind_string_escapes<uri_file_decode>("uri_file_decode");
	bind_string_escapes<c_escape>("c_escape");
	bind_string_escapes<c_unescape>("c_unescape");
	bind_string_escapes<json_escape>("json_escape");
	bind_string_escapes<validate_node_name>("validate_node_name");
	bind_string_escapes<validate_filename>("validate_filename");
	bind_string_escapes<is_valid_ascii_identifier>("is_valid_ascii_identifier");
	bind_string_escapes<is_valid_unicode_identifier>("is_valid_unicode_identifier");
	// The older name of the ASCII test.
	bind_string_escapes<is_valid_ascii_identifier>("is_valid_identifier");

	bind_string_escapes<string_is_valid_int>("is_valid_int");
	bind_string_escapes<is_valid_float>("is_valid_float");
	bind_string_escapes<is_valid_hex_number>("is_valid_hex_number", { false });
	bind_string_escapes<is_valid_html_color>("is_valid_html_color");
	bind_string_escapes<is_valid_ip_address>("is_valid_ip_address");
	bind_string_escapes<is_valid_filename>("is_valid_filename");
	bind_string_escapes<string_to_int>("to_int");
	bind_string_escapes<to_float>("to_float");
	bind_string_escapes<string_hex_to_int>("hex_to_int");
	bind_string_escapes<string_bin_to_int>("bin_to_int");
	bind_string_escapes<lpad>("lpad", { String(" ") });
	bind_string_escapes<rpad>("rpad", { String(" ") });
	bind_string_escapes<pad_decimals>("pad_decimals");
	bind_string_escapes<pad_zeros>("pad_zeros");
	bind_string_escapes<trim_prefix>("trim_prefix");
	bind_string_escapes<trim_suffix>("trim_suffix");
}
