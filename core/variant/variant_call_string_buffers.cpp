// The last String methods: the byte buffers (STRING and STRING_NAME), the static constructors that
// format numbers (STRING only, called without a base value) and, as the very last registration,
// the STRING_NAME `hash` that reads the hash stored in the name.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_tables.h"

#include <cstdint>

void register_builtin_string_buffer_methods();

namespace {

// Byte buffers.

PackedByteArray to_ascii_buffer(const String &p_base) { return p_base.to_ascii_buffer(); }
PackedByteArray to_utf8_buffer(const String &p_base) { return p_base.to_utf8_buffer(); }
PackedByteArray to_utf16_buffer(const String &p_base) { return p_base.to_utf16_buffer(); }
PackedByteArray to_utf32_buffer(const String &p_base) { return p_base.to_utf32_buffer(); }
PackedByteArray to_wchar_buffer(const String &p_base) { return p_base.to_wchar_buffer(); }
PackedByteArray to_multibyte_char_buffer(const String &p_base, const String &p_encoding) {
	return p_base.to_multibyte_char_buffer(p_encoding);
}
PackedByteArray string_hex_decode(const String &p_base) { return p_base.hex_decode(); }

// Static constructors. Bases and decimals are 32-bit; the values of num_uint64 and humanize_size
// are the script integer's 64 bits read as unsigned.

String num_scientific(double p_value) { return String::num_scientific(p_value); }
String num(double p_value, int32_t p_decimals) { return String::num(p_value, p_decimals); }
String string_num_int64(int64_t p_value, int32_t p_base, bool p_capitalize) {
	return String::num_int64(p_value, p_base, p_capitalize);
}
String string_num_uint64(uint64_t p_value, int32_t p_base, bool p_capitalize) {
	return String::num_uint64(p_value, p_base, p_capitalize);
}
String chr(char32_t p_char) { return String::chr(p_char); }
String humanize_size(uint64_t p_size) { return String::humanize_size(p_size); }

// The name's own hash: 5381 for the empty name, no String built.
uint32_t name_hash(const StringName &p_base) { return p_base.hash(); }

// A const method of String, then its STRING_NAME twin with the same signature and defaults.
template <auto F>
void bind_string_buffers(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<String, F>::binding(Variant::STRING, p_name, true), Vector<String>(),
			p_defaults);
	register_builtin_method(BuiltinMethodEntries<StringName, F>::binding(Variant::STRING_NAME, p_name, true),
			Vector<String>(), p_defaults);
}

template <auto F>
void bind_static(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinStaticMethodEntries<String, F>::binding(Variant::STRING, p_name, false),
			Vector<String>(), p_defaults);
}

} // namespace

void register_builtin_string_buffer_methods() {
	bind_string_buffers<to_ascii_buffer>("to_ascii_buffer");
	bind_string_buffers<to_utf8_buffer>("to_utf8_buffer");
	bind_string_buffers<to_utf16_buffer>("to_utf16_buffer");
	bind_string_buffers<to_utf32_buffer>("to_utf32_buffer");
	bind_string_buffers<to_wchar_buffer>("to_wchar_buffer");
	bind_string_buffers<to_multibyte_char_buffer>("to_multibyte_char_buffer", { String() });
	bind_string_buffers<string_hex_decode>("hex_decode");

	bind_static<num_scientific>("num_scientific");
	bind_static<num>("num", { -1 });
	bind_static<string_num_int64>("num_int64", { 10, false });
	bind_static<string_num_uint64>("num_uint64", { 10, false });
	bind_static<chr>("chr");
	bind_static<humanize_size>("humanize_size");

	register_builtin_method(BuiltinMethodEntries<StringName, name_hash>::binding(Variant::STRING_NAME, "hash", true),
			Vector<String>(), Vector<Variant>());
}
