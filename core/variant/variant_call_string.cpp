// The built-in methods of String, each registered for STRING and, right after, under the same name
// for STRING_NAME (the name's text standing in for the String). Integer parameters of the String
// operations are 32-bit: they take the low 32 bits of the script's integer.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_tables.h"

#include <cstdint>

// The later groups, registered after these in one order (variant_call_string_*.cpp).
void register_builtin_string_path_methods();
void register_builtin_string_escape_methods();
void register_builtin_string_buffer_methods();

namespace {

// Comparison, length and slicing.

int8_t casecmp_to(const String &p_base, const String &p_other) { return p_base.casecmp_to(p_other); }
int8_t nocasecmp_to(const String &p_base, const String &p_other) { return p_base.nocasecmp_to(p_other); }
int8_t naturalcasecmp_to(const String &p_base, const String &p_other) { return p_base.naturalcasecmp_to(p_other); }
int8_t naturalnocasecmp_to(const String &p_base, const String &p_other) {
	return p_base.naturalnocasecmp_to(p_other);
}
int8_t filecasecmp_to(const String &p_base, const String &p_other) { return p_base.filecasecmp_to(p_other); }
int8_t filenocasecmp_to(const String &p_base, const String &p_other) { return p_base.filenocasecmp_to(p_other); }
int64_t length(const String &p_base) { return p_base.length(); }
String substr(const String &p_base, int32_t p_from, int32_t p_count) { return p_base.substr(p_from, p_count); }
String get_slice(const String &p_base, const String &p_delimiter, int32_t p_slice) {
	return p_base.get_slice(p_delimiter, p_slice);
}
String get_slicec(const String &p_base, char32_t p_delimiter, int32_t p_slice) {
	return p_base.get_slicec(p_delimiter, p_slice);
}
int32_t get_slice_count(const String &p_base, const String &p_delimiter) {
	return int32_t(p_base.get_slice_count(p_delimiter));
}

// Search, counting and matching.

int32_t find(const String &p_base, const String &p_what, int32_t p_from) { return int32_t(p_base.find(p_what, p_from)); }
int32_t findn(const String &p_base, const String &p_what, int32_t p_from) {
	return int32_t(p_base.findn(p_what, p_from));
}
int32_t count(const String &p_base, const String &p_what, int32_t p_from, int32_t p_to) {
	return int32_t(p_base.count(p_what, p_from, p_to));
}
int32_t countn(const String &p_base, const String &p_what, int32_t p_from, int32_t p_to) {
	return int32_t(p_base.countn(p_what, p_from, p_to));
}
int32_t rfind(const String &p_base, const String &p_what, int32_t p_from) {
	return int32_t(p_base.rfind(p_what, p_from));
}
int32_t rfindn(const String &p_base, const String &p_what, int32_t p_from) {
	return int32_t(p_base.rfindn(p_what, p_from));
}
bool match(const String &p_base, const String &p_pattern) { return p_base.match(p_pattern); }
bool matchn(const String &p_base, const String &p_pattern) { return p_base.matchn(p_pattern); }
bool begins_with(const String &p_base, const String &p_prefix) { return p_base.begins_with(p_prefix); }
bool ends_with(const String &p_base, const String &p_suffix) { return p_base.ends_with(p_suffix); }
bool is_subsequence_of(const String &p_base, const String &p_other) { return p_base.is_subsequence_of(p_other); }
bool is_subsequence_ofn(const String &p_base, const String &p_other) { return p_base.is_subsequence_ofn(p_other); }
PackedStringArray bigrams(const String &p_base) { return p_base.bigrams(); }
float similarity(const String &p_base, const String &p_other) { return p_base.similarity(p_other); }

// Formatting, replacement and case conversion.

String format(const String &p_base, const Variant &p_values, const String &p_placeholder) {
	return p_base.format(p_values, p_placeholder);
}
String replace(const String &p_base, const String &p_what, const String &p_with) {
	return p_base.replace(p_what, p_with);
}
String replacen(const String &p_base, const String &p_what, const String &p_with) {
	return p_base.replacen(p_what, p_with);
}
String replace_char(const String &p_base, char32_t p_key, char32_t p_with) { return p_base.replace_char(p_key, p_with); }
String replace_chars(const String &p_base, const String &p_keys, char32_t p_with) {
	return p_base.replace_chars(p_keys, p_with);
}
String remove_char(const String &p_base, char32_t p_char) { return p_base.remove_char(p_char); }
String remove_chars(const String &p_base, const String &p_chars) { return p_base.remove_chars(p_chars); }
String repeat(const String &p_base, int32_t p_count) { return p_base.repeat(p_count); }
String reverse(const String &p_base) { return p_base.reverse(); }
String insert(const String &p_base, int32_t p_position, const String &p_text) {
	return p_base.insert(p_position, p_text);
}
String erase(const String &p_base, int32_t p_position, int32_t p_count) { return p_base.erase(p_position, p_count); }
String capitalize(const String &p_base) { return p_base.capitalize(); }
String to_camel_case(const String &p_base) { return p_base.to_camel_case(); }
String to_pascal_case(const String &p_base) { return p_base.to_pascal_case(); }
String to_snake_case(const String &p_base) { return p_base.to_snake_case(); }
String to_kebab_case(const String &p_base) { return p_base.to_kebab_case(); }

// A const method of String, then its STRING_NAME twin with the same signature and defaults.
template <auto F>
void bind(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<String, F>::binding(Variant::STRING, p_name, true), Vector<String>(),
			p_defaults);
	register_builtin_method(BuiltinMethodEntries<StringName, F>::binding(Variant::STRING_NAME, p_name, true),
			Vector<String>(), p_defaults);
}

} // namespace

void register_builtin_string_methods() {
	bind<casecmp_to>("casecmp_to");
	bind<nocasecmp_to>("nocasecmp_to");
	bind<naturalcasecmp_to>("naturalcasecmp_to");
	bind<naturalnocasecmp_to>("naturalnocasecmp_to");
	bind<filecasecmp_to>("filecasecmp_to");
	bind<filenocasecmp_to>("filenocasecmp_to");
	bind<length>("length");
	bind<substr>("substr", { -1 });
	bind<get_slice>("get_slice");
	bind<get_slicec>("get_slicec");
	bind<get_slice_count>("get_slice_count");
	bind<find>("find", { 0 });
	bind<findn>("findn", { 0 });
	bind<count>("count", { 0, 0 });
	bind<countn>("countn", { 0, 0 });
	bind<rfind>("rfind", { -1 });
	bind<rfindn>("rfindn", { -1 });
	bind<match>("match");
	bind<matchn>("matchn");
	bind<begins_with>("begins_with");
	bind<ends_with>("ends_with");
	bind<is_subsequence_of>("is_subsequence_of");
	bind<is_subsequence_ofn>("is_subsequence_ofn");
	bind<bigrams>("bigrams");
	bind<similarity>("similarity");

	bind<format>("format", { String("{_}") });
	bind<replace>("replace");
	bind<replacen>("replacen");
	bind<replace_char>("replace_char");
	bind<replace_chars>("replace_chars");
	bind<remove_char>("remove_char");
	bind<remove_chars>("remove_chars");
	bind<repeat>("repeat");
	bind<reverse>("reverse");
	bind<insert>("insert");
	bind<erase>("erase", { 1 });
	bind<capitalize>("capitalize");
	bind<to_camel_case>("to_camel_case");
	bind<to_pascal_case>("to_pascal_case");
	bind<to_snake_case>("to_snake_case");
	bind<to_kebab_case>("to_kebab_case");

	register_builtin_string_path_methods();
	register_builtin_string_escape_methods();
	register_builtin_string_buffer_methods();
}
