#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"

// Stand-in: the smallest form of the configuration file, with only what the project settings'
// caches need (values by section and key, loading and saving the text form), until the
// configuration file itself exists with its script interface and encrypted variants.
//
// Named sections of named values, read and written as an INI-like text whose values are in the
// engine's value text form. Sections and keys keep the order they were first set in; the section
// with the empty name (keys outside any section) always comes first.
class ConfigFile : public RefCounted {
	OVCLASS(ConfigFile, RefCounted);

	HashMap<String, HashMap<String, Variant>> values;

public:
	// A null value erases the key, and the section with its last key.
	void set_value(const String &p_section, const String &p_key, const Variant &p_value);
	// The default when the section or key is missing; with a null default that is reported too.
	Variant get_value(const String &p_section, const String &p_key, const Variant &p_default = Variant()) const;
	bool has_section(const String &p_section) const { return values.has(p_section); }
	bool has_section_key(const String &p_section, const String &p_key) const;
	// In file order, the empty section included when it exists.
	PackedStringArray get_sections() const;

	// Adds to what the object holds; the open error, or the reader's error with a report.
	Error load(const String &p_path);
	// The open error; writes are not checked.
	Error save(const String &p_path);
};
