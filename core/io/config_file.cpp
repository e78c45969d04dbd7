#include "core/io/config_file.h"

#include "core/io/file_access.h"
#include "core/io/file_access_encrypted.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_writer.h"

namespace {

bool config_file_write_failed(const Ref<FileAccess> &p_file) {
	const Error err = p_file->get_error();
	return err != OK && err != ERR_FILE_EOF;
}

} // namespace

void ConfigFile::set_value(const String &p_section, const String &p_key, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		HashMap<String, Variant> *section = values.getptr(p_section);
		if (section == nullptr) {
			return;
		}
		section->erase(p_key);
		if (section->is_empty()) {
			values.erase(p_section);
		}
		return;
	}
	if (!values.has(p_section)) {
		values.insert(p_section, HashMap<String, Variant>(), p_section.is_empty());
	}
	values[p_section][p_key] = p_value;
}

Variant ConfigFile::get_value(const String &p_section, const String &p_key, const Variant &p_default) const {
	const HashMap<String, Variant> *section = values.getptr(p_section);
	const Variant *value = section != nullptr ? section->getptr(p_key) : nullptr;
	if (value == nullptr) {
		FAIL_COND_V_MSG(p_default.get_type() == Variant::NIL, Variant(),
				vformat("Couldn't find the given section \"%s\" and key \"%s\", and no default was given.", p_section,
						p_key));
		return p_default;
	}
	return *value;
}

bool ConfigFile::has_section_key(const String &p_section, const String &p_key) const {
	const HashMap<String, Variant> *section = values.getptr(p_section);
	return section != nullptr && section->has(p_key);
}

PackedStringArray ConfigFile::get_sections() const {
	PackedStringArray sections;
	for (const KeyValue<String, HashMap<String, Variant>> &section : values) {
		sections.push_back(section.key);
	}
	return sections;
}

PackedStringArray ConfigFile::get_section_keys(const String &p_section) const {
	PackedStringArray keys;
	FAIL_COND_V_MSG(!values.has(p_section), keys,
			vformat("Cannot get keys from nonexistent section \"%s\".", p_section));
	for (const KeyValue<String, Variant> &entry : values[p_section]) {
		keys.push_back(entry.key);
	}
	return keys;
}

void ConfigFile::erase_section(const String &p_section) {
	FAIL_COND_MSG(!values.has(p_section), vformat("Cannot erase nonexistent section \"%s\".", p_section));
	values.erase(p_section);
}

void ConfigFile::erase_section_key(const String &p_section, const String &p_key) {
	FAIL_COND_MSG(!values.has(p_section),
			vformat("Cannot erase key \"%s\" from nonexistent section \"%s\".", p_key, p_section));
	FAIL_COND_MSG(!values[p_section].has(p_key),
			vformat("Cannot erase nonexistent key \"%s\" from section \"%s\".", p_key, p_section));
	values[p_section].erase(p_key);
	if (values[p_section].is_empty()) {
		values.erase(p_section);
	}
}

// Reading.

Error ConfigFile::_parse(const String &p_path, VariantParser::Stream *p_stream) {
	String section;
	int32_t line = 0;
	while (true) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		String error_text;
		// Objects stay off: a configuration file is data, and must not create objects or load scripts.
		const Error err = VariantParser::read_tag_or_assignment(p_stream, line, error_text, tag, key, value,
				nullptr, true, false);
		if (err == ERR_FILE_EOF) {
			return OK;
		}
		if (err != OK) {
			FAIL_FUNC_V_MSG(err, vformat("ConfigFile parse error at %s:%d: %s.", p_path, line, error_text));
		}
		if (!key.is_empty()) {
			set_value(section, key, value);
		} else if (!tag.name.is_empty()) {
			section = tag.name.replace("\\]", "]");
		}
	}
}

Error ConfigFile::load(const String &p_path) {
	Error err = OK;
	const Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	if (file.is_null()) {
		return err;
	}
	VariantParser::StreamFile stream(file);
	return _parse(p_path, &stream);
}

Error ConfigFile::parse(const String &p_data) {
	VariantParser::StreamString stream(p_data);
	return _parse("<string>", &stream);
}

Error ConfigFile::load_encrypted(const String &p_path, const Vector<uint8_t> &p_key) {
	return _load_encrypted(p_path, &p_key, String());
}

Error ConfigFile::load_encrypted_pass(const String &p_path, const String &p_password) {
	return _load_encrypted(p_path, nullptr, p_password);
}

Error ConfigFile::_load_encrypted(const String &p_path, const Vector<uint8_t> *p_key, const String &p_password) {
	Error err = OK;
	const Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	if (file.is_null()) {
		return err;
	}
	Ref<FileAccessEncrypted> encrypted;
	encrypted.instantiate();
	err = p_key != nullptr ? encrypted->open_and_parse(file, *p_key, FileAccessEncrypted::MODE_READ)
						   : encrypted->open_and_parse_password(file, p_password, FileAccessEncrypted::MODE_READ);
	if (err != OK) {
		return err;
	}
	VariantParser::StreamFile stream(encrypted);
	return _parse(p_path, &stream);
}

// Writing.

String ConfigFile::_write_text(bool p_escape_brackets) const {
	String text;
	bool first = true;
	for (const KeyValue<String, HashMap<String, Variant>> &section : values) {
		if (!first) {
			text += "\n";
		}
		first = false;
		if (!section.key.is_empty()) {
			const String name = p_escape_brackets ? section.key.replace("]", "\\]") : section.key;
			text += "[" + name + "]\n\n";
		}
		for (const KeyValue<String, Variant> &entry : section.value) {
			String value_text;
			VariantTextWriter::write_to_text(entry.value, value_text, nullptr, nullptr, true);
			text += entry.key.encode_property_name() + "=" + value_text + "\n";
		}
	}
	return text;
}

Error ConfigFile::_save_to(const Ref<FileAccess> &p_file) const {
	const bool stored = p_file->store_string(_write_text(true));
	p_file->flush();
	return stored && !config_file_write_failed(p_file) ? OK : ERR_FILE_CANT_WRITE;
}

String ConfigFile::encode_to_text() const {
	return _write_text(false);
}

Error ConfigFile::save(const String &p_path) {
	Error err = OK;
	const Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	if (file.is_null()) {
		return err;
	}
	return _save_to(file);
}

Error ConfigFile::save_encrypted(const String &p_path, const Vector<uint8_t> &p_key) {
	// Opening for writing empties the file, so a key the encrypted layer would refuse must not get there.
	FAIL_COND_V(p_key.size() != 32, ERR_INVALID_PARAMETER);
	return _save_encrypted(p_path, &p_key, String());
}

Error ConfigFile::save_encrypted_pass(const String &p_path, const String &p_password) {
	return _save_encrypted(p_path, nullptr, p_password);
}

Error ConfigFile::_save_encrypted(const String &p_path, const Vector<uint8_t> *p_key, const String &p_password) {
	Error err = OK;
	const Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	if (file.is_null()) {
		return err;
	}
	Ref<FileAccessEncrypted> encrypted;
	encrypted.instantiate();
	err = p_key != nullptr ? encrypted->open_and_parse(file, *p_key, FileAccessEncrypted::MODE_WRITE_AES256)
						   : encrypted->open_and_parse_password(file, p_password, FileAccessEncrypted::MODE_WRITE_AES256);
	if (err != OK) {
		return err;
	}
	const bool stored = encrypted->store_string(_write_text(true));
	// The encrypted layer writes everything into the file when it closes.
	encrypted->close();
	file->flush();
	return stored && !config_file_write_failed(file) ? OK : ERR_FILE_CANT_WRITE;
}

void ConfigFile::_bind_methods() {
	ClassDB::bind_method("set_value", &ConfigFile::set_value);
	ClassDB::bind_method("get_value", &ConfigFile::get_value, Variant());
	ClassDB::bind_method("has_section", &ConfigFile::has_section);
	ClassDB::bind_method("has_section_key", &ConfigFile::has_section_key);
	ClassDB::bind_method("get_sections", &ConfigFile::get_sections);
	ClassDB::bind_method("get_section_keys", &ConfigFile::get_section_keys);
	ClassDB::bind_method("erase_section", &ConfigFile::erase_section);
	ClassDB::bind_method("erase_section_key", &ConfigFile::erase_section_key);
	ClassDB::bind_method("load", &ConfigFile::load);
	ClassDB::bind_method("parse", &ConfigFile::parse);
	ClassDB::bind_method("save", &ConfigFile::save);
	ClassDB::bind_method("encode_to_text", &ConfigFile::encode_to_text);
	ClassDB::bind_method("load_encrypted", &ConfigFile::load_encrypted);
	ClassDB::bind_method("load_encrypted_pass", &ConfigFile::load_encrypted_pass);
	ClassDB::bind_method("save_encrypted", &ConfigFile::save_encrypted);
	ClassDB::bind_method("save_encrypted_pass", &ConfigFile::save_encrypted_pass);
	ClassDB::bind_method("clear", &ConfigFile::clear);
}
