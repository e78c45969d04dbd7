// Finding the game at start-up (a pack named by the caller, a pack in or beside the executable or in
// the working folder, the platform's resource folder, or the project folder) and mounting packs.

#include "core/config/project_settings.h"

#include "core/io/compression.h"
#include "core/io/dir_access.h"
#include "core/io/dir_access_pack.h"
#include "core/io/pack_registry.h"
#include "core/io/packed_source_directory.h"
#include "core/io/resource_uid.h"
#include "core/object/script_server.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

namespace {

const char *const SETUP_DISABLE_OVERRIDE = "application/config/disable_project_settings_override";
const char *const SETUP_SETTINGS_OVERRIDE = "application/config/project_settings_override";

String setup_resource_dir() {
	const OS *os = OS::get_singleton();
	return os != nullptr ? os->get_resource_dir() : String();
}

// One trailing "/" goes, except from the file-system root, which would be left empty.
String setup_without_trailing_slash(const String &p_path) {
	if (p_path.length() > 1 && p_path.ends_with("/")) {
		return p_path.substr(0, p_path.length() - 1);
	}
	return p_path;
}

} // namespace

Variant ProjectSettings::_setting_or(const char *p_name, const Variant &p_default) const {
	if (!has_setting(p_name)) {
		return p_default;
	}
	return get_setting_with_override(p_name);
}

bool ProjectSettings::_overrides_disabled() const {
	return _setting_or(SETUP_DISABLE_OVERRIDE, false).booleanize();
}

Error ProjectSettings::setup(const String &p_path, const String &p_main_pack, bool p_ignore_override) {
	const Error err = _setup(p_path, p_main_pack, p_ignore_override);
	if (err == OK && !p_ignore_override && !_overrides_disabled()) {
		const String custom_settings = _setting_or(SETUP_SETTINGS_OVERRIDE, String());
		if (!custom_settings.is_empty()) {
			_load_settings_text(custom_settings);
		}
	}

	update_project_data_dir_name();
	Compression::zstd_long_distance_matching =
			_setting_or("compression/formats/zstd/long_distance_matching", Compression::zstd_long_distance_matching)
					.booleanize();
	Compression::zstd_level = int(_setting_or("compression/formats/zstd/compression_level", Compression::zstd_level));
	Compression::zstd_window_log_size =
			int(_setting_or("compression/formats/zstd/window_log_size", Compression::zstd_window_log_size));
	Compression::zlib_level = int(_setting_or("compression/formats/zlib/compression_level", Compression::zlib_level));
	Compression::gzip_level = int(_setting_or("compression/formats/gzip/compression_level", Compression::gzip_level));
	load_scene_groups_cache();

	project_loaded = err == OK;
	return err;
}

Error ProjectSettings::_load_project_with_overrides(const String &p_text_path, const String &p_bin_path,
		const Vector<String> &p_override_paths, bool p_ignore_override) {
	const Error err = _load_settings_text_or_binary(p_text_path, p_bin_path);
	if (err != OK || p_ignore_override || _overrides_disabled()) {
		return err;
	}
	// Later files win where both set a name; missing or faulty ones are left behind.
	for (int64_t i = 0; i < p_override_paths.size(); i++) {
		_load_settings_text(p_override_paths[i]);
	}
	return OK;
}

bool ProjectSettings::_mount_pack_near_executable(String &r_exec_dir) {
	const OS *os = OS::get_singleton();
	const String exec_path = os != nullptr ? os->get_executable_path() : String();
	if (exec_path.is_empty()) {
		return false;
	}
	r_exec_dir = exec_path.get_base_dir();
	const String exec_file = exec_path.get_file();
	const String exec_base = exec_file.get_basename();
	// A pack inside the executable; one named after it beside it; the same in the working folder.
	const String candidates[] = {
		exec_path,
		r_exec_dir.path_join(exec_base + ".pck"),
		r_exec_dir.path_join(exec_file + ".pck"),
		exec_base + ".pck",
		exec_file + ".pck",
	};
	for (const String &candidate : candidates) {
		if (load_resource_pack(candidate, false, 0, true)) {
			return true;
		}
	}
	return false;
}

Error ProjectSettings::_setup(const String &p_path, const String &p_main_pack, bool p_ignore_override) {
	if (!setup_resource_dir().is_empty()) {
		resource_path = setup_without_trailing_slash(setup_resource_dir().replace("\\", "/"));
	}

	if (!p_main_pack.is_empty()) {
		const bool ok = load_resource_pack(p_main_pack, false, 0, true);
		FAIL_COND_V_MSG(!ok, ERR_CANT_OPEN, vformat("Cannot open resource pack '%s'.", p_main_pack));
		Vector<String> overrides;
		overrides.push_back(p_main_pack.get_base_dir().path_join("override.cfg"));
		return _load_project_with_overrides("res://project.orvel", "res://project.binary", overrides,
				p_ignore_override);
	}

	String exec_dir;
	if (_mount_pack_near_executable(exec_dir)) {
		// The pack is the game: nowhere else is searched, whatever it holds.
		Vector<String> overrides;
		overrides.push_back("res://override.cfg");
		overrides.push_back(exec_dir.path_join("override.cfg"));
		return _load_project_with_overrides("res://project.orvel", "res://project.binary", overrides,
				p_ignore_override);
	}

	if (!setup_resource_dir().is_empty()) {
		Vector<String> overrides;
		overrides.push_back("res://override.cfg");
		return _load_project_with_overrides("res://project.orvel", "res://project.binary", overrides,
				p_ignore_override);
	}

	// The project folder; a path that is no folder leaves the search in the working folder.
	Ref<DirAccess> d = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	FAIL_COND_V_MSG(d.is_null(), ERR_CANT_CREATE, vformat("Cannot create DirAccess for path '%s'.", p_path));
	d->change_dir(p_path);
	const String current_dir = d->get_current_dir(true).replace("\\", "/");
	resource_path = current_dir;
	Vector<String> overrides;
	overrides.push_back(current_dir.path_join("override.cfg"));
	const Error err = _load_project_with_overrides(current_dir.path_join("project.orvel"),
			current_dir.path_join("project.binary"), overrides, p_ignore_override);
	if (err != OK) {
		return err;
	}
	resource_path = setup_without_trailing_slash(resource_path);
	return OK;
}

bool ProjectSettings::load_resource_pack(const String &p_pack, bool p_replace_files, int32_t p_offset,
		bool p_main_pack) {
	PackRegistry *registry = PackRegistry::get_singleton();
	if (registry == nullptr || registry->is_disabled()) {
		return false;
	}
	// "res://" is mounted only as the project folder below.
	if (p_pack == "res://") {
		return false;
	}

	if (!p_main_pack && !using_datapack && !setup_resource_dir().is_empty()) {
		// The project folder joins the pack lookups, so its files stay visible beside the pack's.
		registry->register_source(memnew(PackedSourceDirectory));
		registry->mount_pack("res://", false, 0);
		DirAccess::set_create_func(DirAccess::ACCESS_RESOURCES, &DirAccessPack::create);
		using_datapack = true;
	}

	// A negative offset widens to a position past any file, which the pack sources refuse.
	if (registry->mount_pack(p_pack, p_replace_files, uint64_t(int64_t(p_offset))) != OK) {
		return false;
	}

	if (project_loaded) {
		reload_global_class_list();
		ResourceUID *uids = ResourceUID::get_singleton();
		if (uids != nullptr) {
			uids->load_from_cache(false);
		}
	}

	if (!using_datapack) {
		DirAccess::set_create_func(DirAccess::ACCESS_RESOURCES, &DirAccessPack::create);
		using_datapack = true;
	}
	return true;
}

void ProjectSettings::reload_global_class_list() {
	global_class_list_loaded = false;
	const Array list = get_global_class_list();
	static const char *const REQUIRED_KEYS[] = { "class", "language", "path", "base", "is_abstract", "is_tool" };
	for (int32_t i = 0; i < list.size(); i++) {
		const Dictionary record = list[i];
		bool complete = true;
		for (const char *key : REQUIRED_KEYS) {
			complete = complete && record.has(key);
		}
		if (!complete) {
			continue;
		}
		ScriptServer::add_global_class(StringName(record["class"]), StringName(record["base"]),
				StringName(record["language"]), String(record["path"]), bool(record["is_abstract"]),
				bool(record["is_tool"]));
	}
}
