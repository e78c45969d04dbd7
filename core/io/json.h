#pragma once

#include "core/io/resource.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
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

protected:
	static void _bind_methods();

public:
	// The value as JSON text; an empty indent writes it compactly on one line.
	static String stringify(const Variant &p_var, const String &p_indent = String(), bool p_sort_keys = true,
			bool p_full_precision = false);
	// The value the text holds, or nil (with a report) when it is not valid JSON.
	static Variant parse_string(const String &p_json_string);

	// Parses into `data`; keeps the text for get_parsed_text when asked.
	Error parse(const String &p_json_string, bool p_keep_text = false);

	Variant get_data() const { return data; }
	// Replaces the data and forgets the parsed text.
	void set_data(const Variant &p_data);
	String get_parsed_text() const { return text; }
	int get_error_line() const { return err_line; }
	String get_error_message() const { return err_str; }
};
