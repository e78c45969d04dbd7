// Reading and writing settings files: the text form (project.orvel, override.cfg) and the binary form
// (project.binary, magic "ECFG").

#include "core/config/project_settings.h"

#include "core/io/file_access.h"
#include "core/io/marshalls.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_writer.h"

#include <algorithm>

namespace {

const char *const SETTINGS_FILES_HEADER[] = {
	"; Engine configuration file.",
	"; It's best edited using the editor UI and not directly,",
	"; since the parameters that go here are not all obvious.",
	";",
	"; Format:",
	";   [section] ; section goes between []",
	";   param=value ; assign values to parameters",
	"",
};

// A name and the order it is written in.
struct SettingsFilesEntry {
	String name;
	int32_t order = 0;
};

struct SettingsFilesEntryLess {
	bool operator()(const SettingsFilesEntry &p_a, const SettingsFilesEntry &p_b) const {
		if (p_a.order != p_b.order) {
			return p_a.order < p_b.order;
		}
		return p_a.name < p_b.name;
	}
};

// The section is the name's first path part; a name without "/" has the empty section.
void settings_files_split_name(const String &p_name, String &r_section, String &r_key) {
	const int64_t slash = p_name.find("/");
	if (slash == -1) {
		r_section = String();
		r_key = p_name;
		return;
	}
	r_section = p_name.substr(0, slash);
	r_key = p_name.substr(slash + 1);
}

String settings_files_full_name(const String &p_section, const String &p_key) {
	return p_section.is_empty() ? p_key : p_section + "/" + p_key;
}

void settings_files_append_32(LocalVector<uint8_t> &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t((p_value >> (8 * i)) & 0xFF));
	}
}

void settings_files_append_pascal(LocalVector<uint8_t> &r_bytes, const String &p_text) {
	const NarrowString utf8 = p_text.to_utf8_bytes();
	settings_files_append_32(r_bytes, uint32_t(utf8.length()));
	const uint8_t *data = reinterpret_cast<const uint8_t *>(utf8.get_data());
	for (int64_t i = 0; i < utf8.length(); i++) {
		r_bytes.push_back(data[i]);
	}
}

// The binary encoding of the value after its length.
Error settings_files_append_value(LocalVector<uint8_t> &r_bytes, const Variant &p_value, bool p_full_objects) {
	int length = 0;
	Error err = encode_variant(p_value, nullptr, length, p_full_objects);
	if (err != OK) {
		return err;
	}
	settings_files_append_32(r_bytes, uint32_t(length));
	const uint32_t start = r_bytes.size();
	r_bytes.resize(start + uint32_t(length));
	return encode_variant(p_value, r_bytes.ptr() + start, length, p_full_objects);
}

// Writes the whole content at once and checks that it reached the file.
Error settings_files_write(const Ref<FileAccess> &p_file, const uint8_t *p_bytes, uint64_t p_length) {
	const bool stored = p_file->store_buffer(p_bytes, p_length);
	p_file->flush();
	return stored && p_file->get_error() == OK ? OK : ERR_FILE_CANT_WRITE;
}

// What remains of a file being read, counted as it is read: asking the file each time costs calls to
// the system.
struct SettingsFilesReadBudget {
	uint64_t left = 0;

	// Takes p_bytes when the file still holds them.
	bool take(uint64_t p_bytes) {
		if (p_bytes > left) {
			return false;
		}
		left -= p_bytes;
		return true;
	}
};

} // namespace

ProjectSettings::ProjectSettings(const String &p_path) {
	if (load_settings_file(p_path) == OK) {
		resource_path = p_path.get_base_dir();
		project_loaded = true;
	}
}

Error ProjectSettings::load_settings_file(const String &p_path) {
	if (p_path.ends_with(".binary")) {
		return _load_settings_binary(p_path);
	}
	return _load_settings_text(p_path);
}

// Reading.

Error ProjectSettings::_load_settings_text(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	if (file.is_null()) {
		// Only absence passes silently: an unreadable project file must not look like a missing one.
		if (err == ERR_FILE_NOT_FOUND) {
			return ERR_FILE_NOT_FOUND;
		}
		err = err == OK ? ERR_FILE_CANT_OPEN : err;
		FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't open settings file '%s', error code %d.", p_path, err));
	}

	VariantParser::StreamFile stream(file);
	String section;
	int64_t config_version = 0;
	int32_t lines = 0;
	String error_text;
	while (true) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		// The project's own file: input actions are stored as event objects.
		err = VariantParser::read_tag_or_assignment(&stream, lines, error_text, tag, key, value, nullptr, true, true);
		if (err == ERR_FILE_EOF) {
			_convert_old_settings(config_version);
			last_save_time = FileAccess::get_modified_time(resource_path.path_join("project.orvel"));
			return OK;
		}
		FAIL_COND_V_MSG(err != OK, err,
				vformat("Error parsing '%s' at line %d: %s File might be corrupted.", p_path, lines, error_text));

		if (!key.is_empty()) {
			if (section.is_empty() && key == "config_version") {
				config_version = int64_t(value);
				FAIL_COND_V_MSG(config_version > CONFIG_VERSION, ERR_FILE_CANT_OPEN,
						vformat("Can't open project at '%s', its `config_version` (%d) is from a more recent and "
								"incompatible version of the engine. Expected config version: %d.",
								p_path, config_version, CONFIG_VERSION));
				continue;
			}
			set(StringName(settings_files_full_name(section, key)), value);
		} else if (!tag.name.is_empty()) {
			// A "]" inside a section name is written escaped.
			section = tag.name.replace("\\]", "]");
		}
	}
}

void ProjectSettings::_convert_old_settings(int64_t p_config_version) {
	if (p_config_version <= 3) {
		MutexGuard<Mutex> guard(settings_lock);
		for (RBMap<StringName, SettingRecord>::Element *entry = props.front(); entry != nullptr; entry = entry->next()) {
			SettingRecord &record = entry->value();
			if (!String(entry->key()).begins_with("input/") || record.value.get_type() != Variant::ARRAY) {
				continue;
			}
			Dictionary action;
			action["deadzone"] = 0.5;
			action["events"] = record.value;
			record.value = action;
		}
	} else if (p_config_version <= 5) {
		const StringName fullsize("application/boot_splash/fullsize");
		if (has_setting(fullsize)) {
			const bool stretch = get_setting(fullsize).booleanize();
			set(StringName("application/boot_splash/stretch_mode"), stretch ? 1 : 0);
			set(fullsize, Variant());
		}
	}
}

Error ProjectSettings::_load_settings_binary(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	if (file.is_null()) {
		return err == OK ? ERR_FILE_CANT_OPEN : err;
	}

	uint8_t hdr[4] = {};
	file->get_buffer(hdr, 4);
	FAIL_COND_V_MSG((hdr[0] != 'E' || hdr[1] != 'C' || hdr[2] != 'F' || hdr[3] != 'G'), ERR_FILE_CORRUPT,
			"Corrupted header in binary project.binary (not ECFG).");

	// Counts and lengths are checked against what the file still holds before anything is allocated.
	const String corrupt = vformat("Corrupted binary project file '%s': an entry runs past the end of the file.", p_path);
	const uint64_t length = file->get_length();
	SettingsFilesReadBudget budget{ length > 4 ? length - 4 : 0 };
	FAIL_COND_V_MSG(!budget.take(4), ERR_FILE_CORRUPT, corrupt);
	const uint32_t count = file->get_32();
	// Every entry takes at least its two lengths.
	FAIL_COND_V_MSG(uint64_t(count) * 8 > budget.left, ERR_FILE_CORRUPT, corrupt);
	LocalVector<uint8_t> bytes;
	for (uint32_t i = 0; i < count; i++) {
		const uint32_t name_length = file->get_32();
		FAIL_COND_V_MSG(!budget.take(4) || !budget.take(uint64_t(name_length) + 4), ERR_FILE_CORRUPT, corrupt);
		bytes.resize(name_length);
		file->get_buffer(bytes.ptr(), name_length);
		String name;
		name.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), int64_t(name_length));

		const uint32_t value_length = file->get_32();
		FAIL_COND_V_MSG(value_length > INT32_MAX || !budget.take(value_length), ERR_FILE_CORRUPT, corrupt);
		bytes.resize(value_length);
		file->get_buffer(bytes.ptr(), value_length);
		Variant value;
		// The project's own data: objects are allowed.
		err = decode_variant(value, bytes.ptr(), int(value_length), nullptr, true);
		CONTINUE_COND_MSG(err != OK, vformat("Error decoding property: '%s'.", name));
		set(StringName(name), value);
	}
	return OK;
}

Error ProjectSettings::_load_settings_text_or_binary(const String &p_text_path, const String &p_bin_path) {
	Error err = _load_settings_binary(p_bin_path);
	if (err == OK) {
		return OK;
	}
	if (err != ERR_FILE_NOT_FOUND) {
		REPORT_ERROR(vformat("Couldn't load file '%s', error code %d.", p_bin_path, err));
	}

	err = _load_settings_text(p_text_path);
	if (err == ERR_FILE_NOT_FOUND) {
		return err;
	}
	if (err != OK) {
		REPORT_ERROR(vformat("Couldn't load file '%s', error code %d.", p_text_path, err));
		return err;
	}

	// Projects made for 4.5 or earlier keep their skeleton behaviour. Only the first two-part
	// version in the feature list counts.
	const PackedStringArray features = get_setting("application/config/features");
	for (int64_t i = 0; i < features.size(); i++) {
		const String &feature = features[i];
		if (!feature.contains(".") || feature.get_slice_count(".") != 2) {
			continue;
		}
		const int64_t major = feature.get_slicec('.', 0).to_int();
		const int64_t minor = feature.get_slicec('.', 1).to_int();
		if (major == 4 && minor <= 5) {
			set(StringName("animation/compatibility/default_parent_skeleton_in_mesh_instance_3d"), true);
		}
		break;
	}
	return OK;
}

// Writing.

Error ProjectSettings::save() {
	const String path = resource_path.path_join("project.orvel");
	const Error err = save_custom(path);
	if (err == OK) {
		last_save_time = FileAccess::get_modified_time(path);
	}
	return err;
}

Error ProjectSettings::save_custom_bind(const String &p_path) {
	return save_custom(p_path);
}

Error ProjectSettings::save_custom(const String &p_path, const HashMap<String, Variant> &p_custom,
		const Vector<String> &p_custom_features, bool p_merge_with_current) {
	FAIL_COND_V_MSG(p_path.is_empty(), ERR_INVALID_PARAMETER, "Project settings save path cannot be empty.");

	MutexGuard<Mutex> guard(settings_lock);
	LocalVector<SettingsFilesEntry> entries;
	if (p_merge_with_current) {
		for (const RBMap<StringName, SettingRecord>::Element *entry = props.front(); entry != nullptr;
				entry = entry->next()) {
			const String name = entry->key();
			const SettingRecord &record = entry->value();
			if (p_custom.has(name) || record.value.hash_compare(record.initial_value)) {
				continue;
			}
			entries.push_back({ name, record.order });
		}
	}
	for (const KeyValue<String, Variant> &custom : p_custom) {
		const RBMap<StringName, SettingRecord>::Element *record = props.find(StringName(custom.key));
		entries.push_back({ custom.key, record != nullptr ? record->value().order : NO_BUILTIN_ORDER_BASE });
	}
	std::sort(entries.begin(), entries.end(), SettingsFilesEntryLess());

	SettingsSections sections;
	for (const SettingsFilesEntry &entry : entries) {
		String section;
		String key;
		settings_files_split_name(entry.name, section, key);
		if (!sections.has(section)) {
			sections.insert(section, List<String>());
		}
		sections[section].push_back(key);
	}

	String features;
	for (int64_t i = 0; i < p_custom_features.size(); i++) {
		if (i > 0) {
			features += ",";
		}
		features += p_custom_features[i].strip_edges().remove_char('"');
	}

	if (p_path.ends_with(".orvel") || p_path.ends_with("override.cfg")) {
		return _save_settings_text(p_path, sections, p_custom, features);
	}
	if (p_path.ends_with(".binary")) {
		return _save_settings_binary(p_path, sections, p_custom, features);
	}
	FAIL_FUNC_V_MSG(ERR_FILE_UNRECOGNIZED, vformat("Unknown config file format: '%s'.", p_path));
}

Variant ProjectSettings::_value_to_save(const String &p_name, const HashMap<String, Variant> &p_custom) const {
	const Variant *custom = p_custom.getptr(p_name);
	if (custom != nullptr) {
		return *custom;
	}
	return get(StringName(p_name));
}

Error ProjectSettings::_save_settings_text(const String &p_path, const SettingsSections &p_sections,
		const HashMap<String, Variant> &p_custom, const String &p_custom_features) {
	// The whole text is made first, so that a failure leaves the old file alone.
	String text;
	for (const char *line : SETTINGS_FILES_HEADER) {
		text += String(line) + "\n";
	}
	text += "config_version=" + int_to_string(CONFIG_VERSION) + "\n";
	if (!p_custom_features.is_empty()) {
		text += "custom_features=\"" + p_custom_features + "\"\n";
	}
	text += "\n";

	bool first = true;
	for (const SettingsSections::Element *section = p_sections.front(); section != nullptr;
			section = section->next()) {
		if (!first) {
			text += "\n";
		}
		first = false;
		if (!section->key().is_empty()) {
			text += "[" + section->key().replace("]", "\\]") + "]\n\n";
		}
		for (const List<String>::Element *key = section->value().front(); key != nullptr; key = key->next()) {
			String value_text;
			VariantTextWriter::write_to_text(
					_value_to_save(settings_files_full_name(section->key(), key->get()), p_custom), value_text, nullptr,
					nullptr, true);
			text += key->get().encode_property_name() + "=" + value_text + "\n";
		}
	}

	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	if (file.is_null() && err == OK) {
		err = ERR_FILE_CANT_OPEN;
	}
	FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't save project.orvel - %s.", p_path));
	const NarrowString utf8 = text.to_utf8_bytes();
	err = settings_files_write(file, reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length()));
	FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't write the settings file '%s'.", p_path));
	return OK;
}

Error ProjectSettings::_save_settings_binary(const String &p_path, const SettingsSections &p_sections,
		const HashMap<String, Variant> &p_custom, const String &p_custom_features) {
	// Every value is encoded before the file is opened, so that a value that cannot be encoded
	// leaves the old file alone.
	LocalVector<uint8_t> bytes;
	bytes.push_back('E');
	bytes.push_back('C');
	bytes.push_back('F');
	bytes.push_back('G');
	uint32_t count = 0;
	for (const SettingsSections::Element *section = p_sections.front(); section != nullptr;
			section = section->next()) {
		count += uint32_t(section->value().size());
	}
	Error err = OK;
	if (!p_custom_features.is_empty()) {
		settings_files_append_32(bytes, count + 1);
		settings_files_append_pascal(bytes, "_custom_features");
		err = settings_files_append_value(bytes, p_custom_features, false);
		FAIL_COND_V(err != OK, err);
	} else {
		settings_files_append_32(bytes, count);
	}
	for (const SettingsSections::Element *section = p_sections.front(); section != nullptr;
			section = section->next()) {
		for (const List<String>::Element *key = section->value().front(); key != nullptr; key = key->next()) {
			const String name = settings_files_full_name(section->key(), key->get());
			settings_files_append_pascal(bytes, name);
			err = settings_files_append_value(bytes, _value_to_save(name, p_custom), true);
			FAIL_COND_V_MSG(err != OK, ERR_INVALID_DATA, "Error when trying to encode Variant.");
		}
	}

	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	if (file.is_null() && err == OK) {
		err = ERR_FILE_CANT_OPEN;
	}
	FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't save project.binary at '%s'.", p_path));
	err = settings_files_write(file, bytes.ptr(), bytes.size());
	FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't write the settings file '%s'.", p_path));
	return OK;
}
