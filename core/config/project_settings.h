#pragma once

#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"

// Stand-in for the project settings: only the singleton, the project's resource folder and the
// turning of virtual paths into native ones, which the file layer needs. Absent until someone makes
// one (start-up or a test); the full settings replace it.
class ProjectSettings {
	static inline ProjectSettings *singleton = nullptr;

	String resource_path; // The project folder; empty means the working folder.
	// Stand-in store: plain values by name, without orders, flags or feature-tag overrides.
	HashMap<String, Variant> settings;

public:
	static ProjectSettings *get_singleton() { return singleton; }

	String get_resource_path() const { return resource_path; }
	void set_resource_path(const String &p_path) { resource_path = p_path; }

	// "res://" and "user://" paths become native ones; others stay as they are.
	String globalize_path(const String &p_path) const;

	// Whether the project defines the setting.
	bool has_setting(const String &p_name) const { return settings.has(p_name); }
	// Stand-in: stores the value; null removes the setting.
	void set_setting(const String &p_name, const Variant &p_value);
	// The value, or null when the project does not define it.
	Variant get_setting(const String &p_name) const;
	// Stand-in: the value as get_setting gives it; feature-tag overrides come with the full settings.
	Variant get_setting_with_override(const String &p_name) const { return get_setting(p_name); }

	ProjectSettings();
	~ProjectSettings();
	ProjectSettings(const ProjectSettings &) = delete;
	ProjectSettings &operator=(const ProjectSettings &) = delete;
};

// Registers the engine's default for a setting and answers its current value: the project's value
// when it has one, else the default. Stand-in: the flags are accepted and not recorded, and without a
// settings object the default is answered.
Variant define_global_setting(const String &p_name, const Variant &p_default, bool p_restart_if_changed = false,
		bool p_ignore_value_in_docs = false, bool p_basic = false, bool p_internal = false);
