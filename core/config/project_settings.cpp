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
