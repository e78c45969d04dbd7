#pragma once

#include "core/io/resource.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/string/string_name.h"
#include "core/templates/hash_set.h"
#include "core/variant/variant.h"

// A JSON document as a resource: the text parser that turns JSON text into a tree of values, the
// writer that turns such a tree back into text, and the tagged encoding that carries every value
// type through JSON ("i:5", {"type": "Vector2", "args": [...]}) and back. The dialect reads every
// number as a 64-bit float, accepts a trailing comma in objects and arrays and keeps raw control
// characters in strings; the writer spells the infinities 1e99999 and -1e99999 and NaN null.
class JSON : public Resource {
	OVCLASS(JSON, Resource);

public:
	// Deepest nesting the parser reads and the writer writes.
	static constexpr int MAX_DEPTH = 1024;

private:
	String text; // The source of the last parse that kept it.
	Variant data; // The parsed value, or the one given to set_data.
	String err_str; // Message of the last failed parse.
	int err_line = 0; // Line of the last failed parse, counted from 0; 0 after a success.

	static void _stringify(String &r_result, const Variant &p_var, const String &p_indent, int p_cur_indent,
			bool p_sort_keys, HashSet<const void *> &p_markers, bool p_full_precision);
	static Error _parse_string(const String &p_json, Variant &r_ret, String &r_err_str, int &r_err_line);

public:
	// What a typed container allows in one slot: a built-in type, and for objects a class and a script.
	struct ElementType {
		uint32_t builtin_type = 0;
		StringName class_name;
		Variant script;
	};

	static Variant _from_native(const Variant &p_variant, bool p_full_objects, int p_depth);
	static Variant _to_native(const Variant &p_json, bool p_allow_objects, int p_depth);
	// Writes one slot's type under the key; false (reported) when it cannot be written.
	static bool _encode_container_type(Dictionary &r_dict, const String &p_key, const ElementType &p_type,
			bool p_full_objects);
	// Reads one slot's type from the key; an absent key leaves the slot untyped.
	static bool _decode_container_type(const Dictionary &p_dict, const String &p_key, ElementType &r_type,
			bool p_allow_objects);

private:

protected:
	static void _bind_methods();

public:
	// The value as JSON text; an empty indent writes it compactly on one line.
	static String stringify(const Variant &p_var, const String &p_indent = String(), bool p_sort_keys = true,
			bool p_full_precision = false);
	// The value the text holds, or nil (with a report) when it is not valid JSON.
	static Variant parse_string(const String &p_json_string);

	// The value as a tree of JSON values only (tagged strings and typed dictionaries); objects only when
	// full objects is set.
	static Variant from_native(const Variant &p_variant, bool p_full_objects = false);
	// The value such a tree stands for. Objects are created only when allow objects is set: it names
	// classes to instantiate and scripts to load, so data from outside never passes it.
	static Variant to_native(const Variant &p_json, bool p_allow_objects = false);

	// Parses into `data`; keeps the text for get_parsed_text when asked.
	Error parse(const String &p_json_string, bool p_keep_text = false);

	Variant get_data() const { return data; }
	// Replaces the data and forgets the parsed text.
	void set_data(const Variant &p_data);
	String get_parsed_text() const { return text; }
	int get_error_line() const { return err_line; }
	String get_error_message() const { return err_str; }
};
