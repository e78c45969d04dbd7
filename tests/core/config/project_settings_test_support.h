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
