#pragma once

#include "core/string/ustring.h"

// Stand-in for the project settings: only the singleton, the project's resource folder and the
// turning of virtual paths into native ones, which the file layer needs. Absent until someone makes
// one (start-up or a test); the full settings replace it.
class ProjectSettings {
	static inline ProjectSettings *singleton = nullptr;

	String resource_path; // The project folder; empty means the working folder.

public:
	static ProjectSettings *get_singleton() { return singleton; }

	String get_resource_path() const { return resource_path; }
	void set_resource_path(const String &p_path) { resource_path = p_path; }

	// "res://" and "user://" paths become native ones; others stay as they are.
	String globalize_path(const String &p_path) const;

	ProjectSettings();
	~ProjectSettings();
	ProjectSettings(const ProjectSettings &) = delete;
	ProjectSettings &operator=(const ProjectSettings &) = delete;
};
