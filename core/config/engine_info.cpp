// The engine's version, credits and licence queries.

#include "core/config/engine.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"
#include "core/version.h"
#include "core/version_credits.h"

namespace {

String engine_info_utf8(const char *p_text) {
	String text;
	text.append_utf8(p_text);
	return text;
}

Array engine_info_name_list(const char *const *p_names) {
	Array names;
	for (const char *const *name = p_names; *name != nullptr; name++) {
		names.push_back(engine_info_utf8(*name));
	}
	return names;
}

Array engine_info_text_list(const char *const *p_texts, int32_t p_count) {
	Array texts;
	for (int32_t i = 0; i < p_count; i++) {
		texts.push_back(engine_info_utf8(p_texts[i]));
	}
	return texts;
}

} // namespace

Dictionary Engine::get_version_info() const {
	return make_version_info(VersionFields());
}

Dictionary Engine::get_author_info() const {
	const char *const keys[] = { "lead_developers", "project_managers", "founders", "developers" };
	Dictionary info;
	for (int i = 0; i < 4; i++) {
		info[keys[i]] = engine_info_name_list(AUTHORS_TABLES[i]);
	}
	return info;
}

Dictionary Engine::get_donor_info() const {
	const char *const keys[] = { "patrons", "platinum_sponsors", "gold_sponsors", "silver_sponsors",
		"diamond_members", "titanium_members", "platinum_members", "gold_members" };
	Dictionary info;
	for (int i = 0; i < 8; i++) {
		info[keys[i]] = engine_info_name_list(DONORS_TABLES[i]);
	}
	return info;
}

TypedArray<Dictionary> Engine::get_copyright_info() const {
	TypedArray<Dictionary> components;
	for (int32_t i = 0; i < COPYRIGHT_INFO_COUNT; i++) {
		const ComponentCopyright &component = COPYRIGHT_INFO[i];
		Dictionary entry;
		entry["name"] = engine_info_utf8(component.name);
		Array parts;
		for (int32_t j = 0; j < component.part_count; j++) {
			const ComponentCopyrightPart &part = component.parts[j];
			Dictionary part_entry;
			part_entry["files"] = engine_info_text_list(part.files, part.file_count);
			part_entry["copyright"] = engine_info_text_list(part.copyright_statements, part.copyright_count);
			part_entry["license"] = engine_info_utf8(part.license);
			parts.push_back(part_entry);
		}
		entry["parts"] = parts;
		components.push_back(entry);
	}
	return components;
}

// The licence texts are read byte per character, as they were always reported: a UTF-8 sequence in
// one comes out as its bytes.
Dictionary Engine::get_license_info() const {
	Dictionary licenses;
	for (int32_t i = 0; i < LICENSE_COUNT; i++) {
		licenses[String(LICENSE_NAMES[i])] = String(LICENSE_BODIES[i]);
	}
	return licenses;
}

String Engine::get_license_text() const {
	return String(ENGINE_LICENSE_TEXT);
}
