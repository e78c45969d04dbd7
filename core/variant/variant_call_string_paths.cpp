// The String methods that split, join, trim and take paths apart, and those that read code points,
// indent, hash, digest and test containment. Each is registered for STRING and then for
// STRING_NAME, except `hash`, which STRING_NAME answers from the stored hash of the name instead.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_tables.h"

#include <cstdint>

void register_builtin_string_path_methods();

namespace {

// Splitting, joining, trimming and path parts.

PackedStringArray split(const String &p_base, const String &p_delimiter, bool p_allow_empty, int32_t p_maxsplit) {
	return p_base.split(p_delimiter, p_allow_empty, p_maxsplit);
}
PackedStringArray rsplit(const String &p_base, const String &p_delimiter, bool p_allow_empty, int32_t p_maxsplit) {
	return p_base.rsplit(p_delimiter, p_allow_empty, p_maxsplit);
}
PackedFloat64Array split_floats(const String &p_base, const String &p_delimiter, bool p_allow_empty) {
	return p_base.split_floats(p_delimiter, p_allow_empty);
}
String join(const String &p_base, const PackedStringArray &p_parts) { return p_base.join(p_parts); }
String to_upper(const String &p_base) { return p_base.to_upper(); }
String to_lower(const String &p_base) { return p_base.to_lower(); }
String left(const String &p_base, int32_t p_length) { return p_base.left(p_length); }
String right(const String &p_base, int32_t p_length) { return p_base.right(p_length); }
String strip_edges(const String &p_base, bool p_left, bool p_right) { return p_base.strip_edges(p_left, p_right); }
String strip_escapes(const String &p_base) { return p_base.strip_escapes(); }
String lstrip(const String &p_base, const String &p_chars) { return p_base.lstrip(p_chars); }
String rstrip(const String &p_base, const String &p_chars) { return p_base.rstrip(p_chars); }
String get_extension(const String &p_base) { return p_base.get_extension(); }
String get_basename(const String &p_base) { return p_base.get_basename(); }
String path_join(const String &p_base, const String &p_file) { return p_base.path_join(p_file); }

// Code points, indentation, hashing, containment and path queries.

char32_t unicode_at(const String &p_base, int32_t p_index) { return p_base.unicode_at(p_index); }
String indent(const String &p_base, const String &p_prefix) { return p_base.indent(p_prefix); }
String dedent(const String &p_base) { return p_base.dedent(); }
uint32_t hash(const String &p_base) { return p_base.hash(); }
String md5_text(const String &p_base) { return p_base.md5_text(); }
String sha1_text(const String &p_base) { return p_base.sha1_text(); }
String sha256_text(const String &p_base) { return p_base.sha256_text(); }
PackedByteArray md5_buffer(const String &p_base) { return p_base.md5_buffer(); }
PackedByteArray sha1_buffer(const String &p_base) { return p_base.sha1_buffer(); }
PackedByteArray sha256_buffer(const String &p_base) { return p_base.sha256_buffer(); }
bool is_empty(const String &p_base) { return p_base.is_empty(); }
bool contains(const String &p_base, const String &p_what) { return p_base.find(p_what) != -1; }
bool containsn(const String &p_base, const String &p_what) { return p_base.findn(p_what) != -1; }
bool is_absolute_path(const String &p_base) { return p_base.is_absolute_path(); }
bool is_relative_path(const String &p_base) { return p_base.is_relative_path(); }
String simplify_path(const String &p_base) { return p_base.simplify_path(); }
String get_base_dir(const String &p_base) { return p_base.get_base_dir(); }
String get_file(const String &p_base) { return p_base.get_file(); }

template <auto F>
void bind_string_only(const char *p_name) {
	register_builtin_method(BuiltinMethodEntries<String, F>::binding(Variant::STRING, p_name, true), Vector<String>(),
			Vector<Variant>());
}

// A const method of String, then its STRING_NAME twin with the same signature and defaults.
template <auto F>
void bind_string_paths(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<String, F>::binding(Variant::STRING, p_name, true), Vector<String>(),
			p_defaults);
	register_builtin_method(BuiltinMethodEntries<StringName, F>::binding(Variant::STRING_NAME, p_name, true),
			Vector<String>(), p_defaults);
}

} // namespace

void register_builtin_string_path_methods() {
	bind_string_paths<split>("split", { String(), true, 0 });
	bind_string_paths<rsplit>("rsplit", { String(), true, 0 });
	bind_string_paths<split_floats>("split_floats", { true });
	bind_string_paths<join>("join");
	bind_string_paths<to_upper>("to_upper");
	bind_string_paths<to_lower>("to_lower");
	bind_string_paths<left>("left");
	bind_string_paths<right>("right");
	bind_string_paths<strip_edges>("strip_edges", { true, true });
	bind_string_paths<strip_escapes>("strip_escapes");
	bind_string_paths<lstrip>("lstrip");
	bind_string_paths<rstrip>("rstrip");
	bind_string_paths<get_extension>("get_extension");
	bind_string_paths<get_basename>("get_basename");
	bind_string_paths<path_join>("path_join");

	bind_string_paths<unicode_at>("unicode_at");
	bind_string_paths<indent>("indent");
	bind_string_paths<dedent>("dedent");
	bind_string_only<hash>("hash");
	bind_string_paths<md5_text>("md5_text");
	bind_string_paths<sha1_text>("sha1_text");
	bind_string_paths<sha256_text>("sha256_text");
	bind_string_paths<md5_buffer>("md5_buffer");
	bind_string_paths<sha1_buffer>("sha1_buffer");
	bind_string_paths<sha256_buffer>("sha256_buffer");
	bind_string_paths<is_empty>("is_empty");
	bind_string_paths<contains>("contains");
	bind_string_paths<containsn>("containsn");
	bind_string_paths<is_absolute_path>("is_absolute_path");
	bind_string_paths<is_relative_path>("is_relative_path");
	bind_string_paths<simplify_path>("simplify_path");
	bind_string_paths<get_base_dir>("get_base_dir");
	bind_string_paths<get_file>("get_file");
}
