#include "core/io/resource_loader.h"

#include "core/io/resource.h"
#include "core/templates/hash_map.h"

namespace {

struct StandInEntry {
	Ref<Resource> resource;
	ResourceUID::ID uid = ResourceUID::INVALID_ID;
};

// Filled by tests on one thread before any reader runs.
HashMap<String, StandInEntry> &stand_in_resources() {
	static HashMap<String, StandInEntry> resources;
	return resources;
}

} // namespace

Ref<Resource> ResourceLoader::load(const String &p_path, const String &p_type_hint, CacheMode p_cache_mode,
		Error *r_error) {
	const StandInEntry *entry = stand_in_resources().getptr(p_path);
	if (r_error != nullptr) {
		*r_error = entry != nullptr ? OK : ERR_FILE_NOT_FOUND;
	}
	return entry != nullptr ? entry->resource : Ref<Resource>();
}

ResourceUID::ID ResourceLoader::get_resource_uid(const String &p_path) {
	const StandInEntry *entry = stand_in_resources().getptr(p_path);
	if (entry != nullptr) {
		return entry->uid;
	}
	// No format loader can name a file's id yet; the registry's reverse table can.
	const ResourceUID *registry = ResourceUID::get_singleton();
	return registry != nullptr ? registry->get_path_id(p_path) : ResourceUID::INVALID_ID;
}

SelfList<Resource>::List &ResourceLoader::translation_remapped_list() {
	static SelfList<Resource>::List *list = new SelfList<Resource>::List();
	return *list;
}

void ResourceLoader::set_stand_in_resource(const String &p_path, const Ref<Resource> &p_resource,
		ResourceUID::ID p_uid) {
	StandInEntry &entry = stand_in_resources()[p_path];
	entry.resource = p_resource;
	entry.uid = p_uid;
}

void ResourceLoader::clear_stand_in_resources() {
	stand_in_resources().clear();
}
