#pragma once

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/mutex.h"
#include "core/os/spin_lock.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/rb_map.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <atomic>
#include <cstdint>

class Dictionary;
template <class T>
class TypedArray;

// The process-wide table of named settings that every subsystem reads its configuration from. A
// setting may carry variants for platforms, builds or project features under its name followed by
// "." and a feature tag; readers ask for the base name and get the variant the running system selects.
// Keys under "autoload/", "autoload_prepend/" and "global_group/" are mirrored into the autoload and
// global-group tables. The store also converts between virtual paths ("res://", "user://",
// "uid://") and file-system paths. Values are read and written under one recursive lock, so any
// thread may read while another stores; a change is counted and announced once per message-queue
// flush through the deferred "settings_changed" signal.
class ProjectSettings : public Object {
	OVCLASS(ProjectSettings, Object);
	friend struct ProjectSettingsTestAccess;

public:
	// Orders below this mark settings the engine defines; settings created by storing start here.
	static constexpr int32_t USER_ORDER_BASE = 1 << 16;
	// Settings under this prefix are editor overrides and cannot be reverted.
	static constexpr const char *EDITOR_OVERRIDE_PREFIX = "editor_overrides/";
	// The word the project data folder name (".orvel", or "orvel") is made from.
	static constexpr const char *PROJECT_DATA_DIR_SUFFIX = "orvel";

	// One setting as the store holds it.
	struct SettingRecord {
		int32_t order = 0; // Sort key of the property list; below USER_ORDER_BASE means built-in.
		bool basic = false; // Shown in the basic (non-advanced) view.
		bool internal = false; // Hidden from editors.
		Variant value; // Shared with the caller for arrays, dictionaries and objects.
		Variant initial_value; // The engine default; a shallow copy taken when it is recorded.
		bool restart_if_changed = false; // A change takes effect only after a restart.
	};

	// One scene or script that start-up instantiates under the scene tree's root.
	struct AutoloadInfo {
		StringName name; // Also the node's name and, for a singleton, the global name.
		String path; // Resource path, simplified.
		bool is_singleton = false; // Also published to the script languages as a global name.
	};

	// One variant of a setting: the feature tag that selects it and the full name it is stored under.
	struct FeatureOverride {
		StringName feature;
		StringName setting;
	};

private:
	static inline ProjectSettings *singleton = nullptr;

	mutable Mutex settings_lock;
	bool emission_pending = false;
	// Read without the lock by CachedSetting on any thread.
	std::atomic<uint32_t> settings_version{ 1 };
	HashSet<StringName> changed_settings; // In order of first change.
	// Names changed while settings_changed is being emitted; they stay listed for the next emission.
	HashSet<StringName> changed_during_emission;
	bool emitting = false;
	int32_t next_user_order = USER_ORDER_BASE;
	int32_t next_builtin_order = 0;
	RBMap<StringName, SettingRecord> props;
	String resource_path;
	HashMap<StringName, PropertyInfo> custom_property_info;
	bool using_datapack = false;
	bool project_loaded = false;
	HashSet<String> custom_features;
	HashMap<StringName, LocalVector<FeatureOverride>> override_table;
	HashSet<String> hidden_prefixes; // In the order they were added.
	HashMap<StringName, AutoloadInfo> autoloads;
	HashMap<StringName, String> global_groups;
	String project_data_dir_name;
	uint64_t last_save_time = 0; // Modification time of the project file when it was last read or saved.
	Array global_class_list; // Dictionaries, one per global script class.
	bool global_class_list_loaded = false; // The cache file was read, whether or not that worked.
	HashMap<StringName, HashSet<StringName>> scene_groups_cache; // Group names by scene path.

	// Settings files.
	Error _load_settings_text(const String &p_path);
	Error _load_settings_binary(const String &p_path);
	// The binary file when it loads, else the text file.
	Error _load_settings_text_or_binary(const String &p_text_path, const String &p_bin_path);
	// Upgrades what a text file of an older config version left in the store.
	void _convert_old_settings(int64_t p_config_version);
	// Section name to its keys, both in writing order.
	using SettingsSections = RBMap<String, List<String>>;
	Error _save_settings_text(const String &p_path, const SettingsSections &p_sections,
			const HashMap<String, Variant> &p_custom, const String &p_custom_features);
	Error _save_settings_binary(const String &p_path, const SettingsSections &p_sections,
			const HashMap<String, Variant> &p_custom, const String &p_custom_features);
	// The value an entry line writes: the custom entry of that name, else the stored value.
	Variant _value_to_save(const String &p_name, const HashMap<String, Variant> &p_custom) const;

	// Project discovery.
	Error _setup(const String &p_path, const String &p_main_pack, bool p_ignore_override);
	// The project files, then (when they loaded and overrides are allowed) the override files in order.
	Error _load_project_with_overrides(const String &p_text_path, const String &p_bin_path,
			const Vector<String> &p_override_paths, bool p_ignore_override);
	bool _overrides_disabled() const;
	// Mounts the first pack found in or beside the executable or in the working folder; r_exec_dir
	// receives the executable's folder.
	bool _mount_pack_near_executable(String &r_exec_dir);
	// The setting's value with its overrides, or the default when the store has no such setting.
	Variant _setting_or(const char *p_name, const Variant &p_default) const;

	// The script forms of the operations whose engine forms take more.
	bool _load_resource_pack_bind(const String &p_pack, bool p_replace_files, int32_t p_offset);
	TypedArray<Dictionary> _get_global_class_list_bind();

	void _record_feature_overrides(const String &p_name);
	void _mirror_stored_setting(const String &p_name, const Variant &p_value);
	void _mirror_removed_setting(const String &p_name);
	void queue_settings_changed(const StringName &p_name);
	// The usage flags a setting is listed with: editor and storage, storage alone when hidden, plus its marks.
	uint32_t _usage_of(const String &p_name, const SettingRecord &p_record) const;

protected:
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	bool _property_can_revert(const StringName &p_name) const;
	bool _property_get_revert(const StringName &p_name, Variant &r_property) const;
	static void _bind_methods();

public:
	// Null before the store is constructed and after it is deleted.
	static ProjectSettings *get_singleton() { return singleton; }

	// Values.
	bool has_setting(const String &p_name) const;
	// Goes through the object's property setter, so names the object layer claims never arrive here.
	void set_setting(const String &p_name, const Variant &p_value);
	// The stored value without overrides; the default, silently, when there is no such setting.
	Variant get_setting(const String &p_name, const Variant &p_default = Variant()) const;
	// The value of the first recorded variant whose feature tag the running system has, else the
	// setting's own value, else null with a warning. The engine's common read.
	Variant get_setting_with_override(const StringName &p_name) const;
	// The same, with the tags chosen by the caller instead of the running system.
	Variant get_setting_with_override_and_custom_features(const StringName &p_name,
			const PackedStringArray &p_features) const;

	// Per-setting metadata. Each reports a missing setting and changes nothing.
	void set_initial_value(const String &p_name, const Variant &p_value);
	void set_restart_if_changed(const String &p_name, bool p_restart);
	void set_as_basic(const String &p_name, bool p_basic);
	void set_as_internal(const String &p_name, bool p_internal);
	// Only checks that the setting exists; the flag is not recorded.
	void set_ignore_value_in_docs(const String &p_name, bool p_ignore);
	bool get_ignore_value_in_docs(const String &p_name) const;
	int32_t get_order(const String &p_name) const;
	void set_order(const String &p_name, int32_t p_order);
	// Gives a setting with a user order the next built-in one; a built-in order stays.
	void set_builtin_order(const String &p_name);
	bool is_builtin_setting(const String &p_name) const;
	// Erases the setting and announces it, without counting a new version.
	void clear(const String &p_name);
	void set_custom_property_info(const PropertyInfo &p_info);
	// The script form of set_custom_property_info: "name" and "type", optionally "hint" and
	// "hint_string".
	void add_property_info(const Dictionary &p_info);
	// Settings under the prefix are listed for storage only.
	void add_hidden_prefix(const String &p_prefix);
	const HashMap<StringName, PropertyInfo> &get_custom_property_info() const { return custom_property_info; }

	// Change tracking.
	uint32_t get_settings_version() const { return settings_version.load(std::memory_order_acquire); }
	// The names changed since the last "settings_changed", in order of first change.
	PackedStringArray get_changed_settings() const;
	bool check_changed_settings_in_group(const String &p_setting_prefix) const;
	// Run by the message queue: emits "settings_changed" once for everything collected.
	void emit_settings_changed();
	// Whether the project added the tag through "_custom_features".
	bool has_custom_feature(const String &p_feature) const;

	// Autoloads and global groups.
	void add_autoload(const AutoloadInfo &p_autoload, bool p_at_front = false);
	void remove_autoload(const StringName &p_autoload);
	bool has_autoload(const StringName &p_autoload) const { return autoloads.has(p_autoload); }
	AutoloadInfo get_autoload(const StringName &p_name) const;
	// In autoload order.
	const HashMap<StringName, AutoloadInfo> &get_autoload_list() const { return autoloads; }
	void add_global_group(const StringName &p_name, const String &p_description);
	void remove_global_group(const StringName &p_name);
	// Descriptions by group name, in the order the groups were declared.
	const HashMap<StringName, String> &get_global_groups_list() const { return global_groups; }

	// Resource paths.
	// A file-system path under the resource root as "res://"; any other path simplified.
	String localize_path(const String &p_path) const;
	// "res://", "uid://" and "user://" paths as file-system paths; any other path unchanged.
	String globalize_path(const String &p_path) const;
	// The project folder with "/" separators; empty until one is set.
	String get_resource_path() const { return resource_path; }
	void set_resource_path(const String &p_path);
	// ".orvel", or "orvel" when the hidden-folder setting is false; empty until start-up sets it.
	String get_project_data_dir_name() const { return project_data_dir_name; }
	// Derives the name from "application/config/use_hidden_project_data_directory".
	void update_project_data_dir_name();
	String get_project_data_path() const;
	String get_imported_files_path() const;

	// Settings files.
	// The highest "config_version" a text file may have, and the one every text file is written with.
	static constexpr int32_t CONFIG_VERSION = 5;
	// The order a custom entry of a save gets when the store has no setting of its name.
	static constexpr int32_t NO_BUILTIN_ORDER_BASE = (1 << 28) - 1;
	// A path ending in ".binary" in the binary form, any other in the text form.
	Error load_settings_file(const String &p_path);
	// Writes the settings that differ from their defaults to "project.orvel" in the resource root.
	Error save();
	// Writes a settings file: the custom entries, plus (when merging) every setting that differs from
	// its default. The path's ending picks the form: ".orvel" or "override.cfg" text, ".binary" binary.
	Error save_custom(const String &p_path, const HashMap<String, Variant> &p_custom = HashMap<String, Variant>(),
			const Vector<String> &p_custom_features = Vector<String>(), bool p_merge_with_current = true);
	// The script form: no custom entries or features, merging.
	Error save_custom_bind(const String &p_path);
	uint64_t get_last_saved_time() const { return last_save_time; }

	// Project discovery.
	// Finds the game (the main pack; a pack in or beside the executable or in the working folder; the
	// platform's resource folder; the project folder p_path) and loads its settings and overrides.
	// ERR_FILE_NOT_FOUND when no project file was found.
	Error setup(const String &p_path, const String &p_main_pack, bool p_ignore_override = false);
	// Mounts a pack so that "res://" reads from it. After start-up the global classes and resource ids
	// of the pack are taken in too. The offset is where the pack starts in its file.
	bool load_resource_pack(const String &p_pack, bool p_replace_files = true, int32_t p_offset = 0,
			bool p_main_pack = false);
	// Reads the global class list again and registers its classes with the script server.
	void reload_global_class_list();

	// Global script class list, kept in the project data folder.
	// Typed to Dictionary. The first call reads the cache file; a failed read is reported once.
	Array get_global_class_list();
	// Writes the cache file (a failure is not reported) and keeps the list.
	void store_global_class_list(const Array &p_classes);
	String get_global_class_list_path() const;

	// Scene groups cache: the groups of each scene, kept in the project data folder.
	// Adds what the file holds; a missing or unreadable file changes nothing, silently.
	void load_scene_groups_cache();
	// Scenes without groups are left out; a failure is not reported.
	void save_scene_groups_cache();
	void add_scene_groups_cache(const StringName &p_path, const HashSet<StringName> &p_cache);
	void remove_scene_groups_cache(const StringName &p_path);
	const HashMap<StringName, HashSet<StringName>> &get_scene_groups_cache() const { return scene_groups_cache; }
	String get_scene_groups_cache_path() const;

	bool has_global_group(const StringName &p_name) const { return global_groups.has(p_name); }
	// Autoload paths given as "uid://" become the paths the ids stand for.
	void resolve_autoload_paths();

	// Start-up state.
	bool is_using_datapack() const { return using_datapack; }
	bool is_project_loaded() const { return project_loaded; }

	// Fatal when a store already exists.
	ProjectSettings();
	// A separate store, not the singleton and without engine defaults, filled from a settings file
	// (see load_settings_file); on success its resource root is the file's folder. For reading another
	// project's settings.
	explicit ProjectSettings(const String &p_path);
	~ProjectSettings() override;
};

// Registers the engine's default of a setting and returns its current value (the project's value or
// a variant of it when there is one, else the default). The default becomes the setting's initial
// value and the setting becomes built-in. Without a settings store the default is returned.
Variant define_global_setting(const String &p_name, const Variant &p_default, bool p_restart_if_changed,
		bool p_ignore_value_in_docs, bool p_basic, bool p_internal);
// The same, recording the description for the setting too.
Variant define_global_setting_with_info(const PropertyInfo &p_info, const Variant &p_default,
		bool p_restart_if_changed, bool p_ignore_value_in_docs, bool p_basic, bool p_internal);

// A setting read often (per frame, per draw call): the converted value is kept and read again only
// when the store's change counter has moved, so a read costs one comparison while nothing changes.
// Safe to read from any thread.
template <class T>
class CachedSetting {
	StringName name;
	uint32_t version = 0; // The store starts at 1, so the first read loads.
	T value{};
	SpinLock lock;

public:
	explicit CachedSetting(const StringName &p_name) :
			name(p_name) {}

	T get() {
		lock.lock();
		const ProjectSettings *settings = ProjectSettings::get_singleton();
		if (settings != nullptr) {
			const uint32_t current = settings->get_settings_version();
			if (current != version) {
				value = T(settings->get_setting_with_override(name));
				version = current;
			}
		}
		T result = value;
		lock.unlock();
		return result;
	}
};
