#pragma once

#include "core/config/project_settings.h"
#include "core/os/memory.h"

#include "tests/core/object/object_test_access.h"

// The process's settings store for the length of a scope, made and deleted the engine's way as
// start-up and shut-down do. Tests reach the store through it like a pointer.
class ProjectSettingsScope {
	ProjectSettings *settings = nullptr;

public:
	ProjectSettingsScope() {
		ensure_object_model_ready();
		settings = memnew(ProjectSettings);
	}
	~ProjectSettingsScope() { memdelete(settings); }
	ProjectSettingsScope(const ProjectSettingsScope &) = delete;
	ProjectSettingsScope &operator=(const ProjectSettingsScope &) = delete;

	ProjectSettings *operator->() const { return settings; }
	ProjectSettings &operator*() const { return *settings; }
	ProjectSettings *get() const { return settings; }
};

// The store's private steps that start-up runs, for the tests of each step.
struct ProjectSettingsTestAccess {
	static Error load_text_or_binary(ProjectSettings &p_settings, const String &p_text, const String &p_binary) {
		return p_settings._load_settings_text_or_binary(p_text, p_binary);
	}
	static Error load_text(ProjectSettings &p_settings, const String &p_path) {
		return p_settings._load_settings_text(p_path);
	}
	// As if the cache file had not been read yet, with the given list cached.
	static void reset_global_class_list(ProjectSettings &p_settings, const Array &p_list) {
		p_settings.global_class_list = p_list;
		p_settings.global_class_list_loaded = false;
	}
	// Back to the state before start-up: no settings, no root, no pack, nothing loaded.
	static void reset_for_setup(ProjectSettings &p_settings) {
		p_settings.props.clear();
		p_settings.override_table.clear();
		p_settings.autoloads.clear();
		p_settings.global_groups.clear();
		p_settings.resource_path = String();
		p_settings.project_loaded = false;
		p_settings.using_datapack = false;
		p_settings.global_class_list_loaded = false;
		p_settings.scene_groups_cache.clear();
	}
	static void set_project_loaded(ProjectSettings &p_settings, bool p_loaded) { p_settings.project_loaded = p_loaded; }
};
