#include "core/config/project_settings.h"

#include "core/os/os.h"

ProjectSettings::ProjectSettings() {
	if (singleton == nullptr) {
		singleton = this;
	}
}

ProjectSettings::~ProjectSettings() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

String ProjectSettings::globalize_path(const String &p_path) const {
	if (p_path.begins_with("res://")) {
		if (resource_path.is_empty()) {
			return p_path.substr(6);
		}
		return resource_path + p_path.substr(5);
	}
	if (p_path.begins_with("user://")) {
		const String data_dir = OS::get_singleton() != nullptr ? OS::get_singleton()->get_user_data_dir() : String();
		if (data_dir.is_empty()) {
			return p_path.substr(7);
		}
		return data_dir + p_path.substr(6);
	}
	return p_path;
}

void ProjectSettings::set_setting(const String &p_name, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		settings.erase(p_name);
	} else {
		settings[p_name] = p_value;
	}
}

Variant ProjectSettings::get_setting(const String &p_name) const {
	const Variant *value = settings.getptr(p_name);
	return value != nullptr ? *value : Variant();
}

Variant define_global_setting(const String &p_name, const Variant &p_default, bool p_restart_if_changed,
		bool p_ignore_value_in_docs, bool p_basic, bool p_internal) {
	(void)p_restart_if_changed;
	(void)p_ignore_value_in_docs;
	(void)p_basic;
	(void)p_internal;
	ProjectSettings *project_settings = ProjectSettings::get_singleton();
	if (project_settings == nullptr) {
		return p_default;
	}
	if (!project_settings->has_setting(p_name)) {
		project_settings->set_setting(p_name, p_default);
	}
	return project_settings->get_setting_with_override(p_name);
}
