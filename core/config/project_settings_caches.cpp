// The caches of the project data folder that describe scripts and scenes without loading them: the
// global script class list and the groups of each scene. Also the queries on global groups and the
// resolution of autoload paths given as resource ids.

#include "core/config/project_settings.h"

#include "core/io/config_file.h"
#include "core/io/resource_uid.h"
#include "core/reporting/error_macros.h"

namespace {

const char *const CACHES_GLOBAL_CLASS_LIST_FILE = "global_script_class_cache.cfg";
const char *const CACHES_SCENE_GROUPS_FILE = "scene_groups_cache.cfg";

} // namespace

// Global script class list.

String ProjectSettings::get_global_class_list_path() const {
	return get_project_data_path().path_join(CACHES_GLOBAL_CLASS_LIST_FILE);
}

Array ProjectSettings::get_global_class_list() {
	if (!global_class_list_loaded) {
		Ref<ConfigFile> cache;
		cache.instantiate();
		if (cache->load(get_global_class_list_path()) == OK) {
			global_class_list = cache->get_value("", "list", Array());
		} else {
			// Not retried until the list is reloaded, so a missing file is reported once.
			REPORT_ERROR("Could not load global script cache.");
		}
		global_class_list_loaded = true;
	}
	Array typed;
	typed.set_typed(Variant::DICTIONARY, StringName(), Variant());
	if (global_class_list.is_same_typed(typed)) {
		return global_class_list;
	}
	// An element that is no record is left out, so that one bad line of the cache file does not
	// lose the whole list to the typed conversion.
	for (int32_t i = 0; i < global_class_list.size(); i++) {
		if (global_class_list[i].get_type() == Variant::DICTIONARY) {
			typed.push_back(global_class_list[i]);
		}
	}
	return typed;
}

void ProjectSettings::store_global_class_list(const Array &p_classes) {
	Ref<ConfigFile> cache;
	cache.instantiate();
	cache->set_value("", "list", p_classes);
	cache->save(get_global_class_list_path());
	global_class_list = p_classes;
}

// Scene groups cache.

String ProjectSettings::get_scene_groups_cache_path() const {
	return get_project_data_path().path_join(CACHES_SCENE_GROUPS_FILE);
}

void ProjectSettings::load_scene_groups_cache() {
	Ref<ConfigFile> cache;
	cache.instantiate();
	if (cache->load(get_scene_groups_cache_path()) != OK) {
		return;
	}
	const PackedStringArray scenes = cache->get_sections();
	for (int64_t i = 0; i < scenes.size(); i++) {
		const Array names = cache->get_value(scenes[i], "groups", Array());
		HashSet<StringName> groups;
		for (int32_t j = 0; j < names.size(); j++) {
			groups.insert(StringName(names[j]));
		}
		scene_groups_cache[StringName(scenes[i])] = groups;
	}
}

void ProjectSettings::save_scene_groups_cache() {
	Ref<ConfigFile> cache;
	cache.instantiate();
	for (const KeyValue<StringName, HashSet<StringName>> &scene : scene_groups_cache) {
		if (scene.value.is_empty()) {
			continue;
		}
		Array names;
		for (const StringName &group : scene.value) {
			names.push_back(group);
		}
		cache->set_value(scene.key, "groups", names);
	}
	cache->save(get_scene_groups_cache_path());
}

void ProjectSettings::add_scene_groups_cache(const StringName &p_path, const HashSet<StringName> &p_cache) {
	scene_groups_cache[p_path] = p_cache;
}

void ProjectSettings::remove_scene_groups_cache(const StringName &p_path) {
	scene_groups_cache.erase(p_path);
}

// Autoloads.

void ProjectSettings::resolve_autoload_paths() {
	for (KeyValue<StringName, AutoloadInfo> &autoload : autoloads) {
		autoload.value.path = ResourceUID::ensure_path(autoload.value.path);
	}
}
