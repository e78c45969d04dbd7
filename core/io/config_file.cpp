#include "core/io/config_file.h"

#include "core/io/file_access.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_writer.h"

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

Error ConfigFile::load(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	if (file.is_null()) {
		return err;
	}
	VariantParser::StreamFile stream(file);
	String section;
	int32_t line = 0;
	while (true) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		String error_text;
		err = VariantParser::read_tag_or_assignment(&stream, line, error_text, tag, key, value, nullptr, true);
		if (err == ERR_FILE_EOF) {
			return OK;
		}
		FAIL_COND_V_MSG(err != OK, err, vformat("ConfigFile parse error at %s:%d: %s.", p_path, line, error_text));
		if (!key.is_empty()) {
			set_value(section, key, value);
		} else if (!tag.name.is_empty()) {
			section = tag.name.replace("\\]", "]");
		}
	}
}

Error ConfigFile::save(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	if (file.is_null()) {
		return err;
	}
	bool first = true;
	for (const KeyValue<String, HashMap<String, Variant>> &section : values) {
		if (!first) {
			file->store_string("\n");
		}
		first = false;
		if (!section.key.is_empty()) {
			file->store_string("[" + section.key.replace("]", "\\]") + "]\n\n");
		}
		for (const KeyValue<String, Variant> &entry : section.value) {
			String text;
			VariantTextWriter::write_to_text(entry.value, text, nullptr, nullptr, true);
			file->store_string(entry.key.encode_property_name() + "=" + text + "\n");
		}
	}
	return OK;
}
