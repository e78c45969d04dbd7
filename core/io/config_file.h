#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"
#include "core/variant/variant_parser.h"

class FileAccess;

// Named sections of named values, read and written as an INI-like text whose values are in the
// engine's value text form; also through the encrypted file layer, with a key or a password. Sections
// and keys keep the order they were first set in; the section with the empty name (keys outside any
// section) always comes first. A section exists only while it holds a key, and no value is nil:
// setting nil erases the key. Values are read with objects off, since configuration files are
// typically save data.
class ConfigFile : public RefCounted {
	OVCLASS(ConfigFile, RefCounted);

	HashMap<String, HashMap<String, Variant>> values;

	// Reads items until the end of the text or the first error; p_path names the source in reports.
	Error _parse(const String &p_path, VariantParser::Stream *p_stream);
	// The whole text; section names escape "]" only when p_escape_brackets is set.
	String _write_text(bool p_escape_brackets) const;
	// Writes the text into p_file; ERR_FILE_CANT_WRITE when the file reports an error.
	Error _save_to(const Ref<FileAccess> &p_file) const;
	Error _load_encrypted(const String &p_path, const Vector<uint8_t> *p_key, const String &p_password);
	Error _save_encrypted(const String &p_path, const Vector<uint8_t> *p_key, const String &p_password);

protected:
	static void _bind_methods();

public:
	// A null value erases the key, and the section with its last key.
	void set_value(const String &p_section, const String &p_key, const Variant &p_value);
	// The default when the section or key is missing; with a null default that is reported too.
	Variant get_value(const String &p_section, const String &p_key, const Variant &p_default = Variant()) const;
	bool has_section(const String &p_section) const { return values.has(p_section); }
	bool has_section_key(const String &p_section, const String &p_key) const;
	// In order, the empty section included when it exists.
	PackedStringArray get_sections() const;
	// In order; reported and empty when the section does not exist.
	PackedStringArray get_section_keys(const String &p_section) const;
	void erase_section(const String &p_section);
	void erase_section_key(const String &p_section, const String &p_key);

	// The loading forms add to what the object holds: the open error, or the reader's error with a
	// report, keeping what was read before it.
	Error load(const String &p_path);
	// Reads the text of p_data, named "<string>" in reports.
	Error parse(const String &p_data);
	// The open error, or ERR_FILE_CANT_WRITE when writing fails.
	Error save(const String &p_path);
	// The text save writes, except that section names are written unchanged.
	String encode_to_text() const;

	Error load_encrypted(const String &p_path, const Vector<uint8_t> &p_key);
	Error load_encrypted_pass(const String &p_path, const String &p_password);
	// The key must be 32 bytes; it is checked before the file is opened, so a bad key leaves it intact.
	Error save_encrypted(const String &p_path, const Vector<uint8_t> &p_key);
	Error save_encrypted_pass(const String &p_path, const String &p_password);

	void clear() { values.clear(); }
};
