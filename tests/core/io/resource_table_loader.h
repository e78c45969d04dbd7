#pragma once

#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/templates/hash_map.h"

#include "tests/core/object/object_test_access.h"

// A format loader that reads nothing: it answers for the paths a test put in its table, with the
// resources stored there. A path outside the table is recognised and not found, as a file that is gone.
class ResourceTableLoader : public ResourceFormatLoader {
	OVCLASS(ResourceTableLoader, ResourceFormatLoader);

public:
	HashMap<String, Ref<Resource>> table;
	int load_count = 0;

	Ref<Resource> load(const String &p_path, const String &p_original_path, Error *r_error, bool p_use_sub_threads,
			std::atomic<float> *r_progress, CacheMode p_cache_mode) override {
		load_count++;
		const Ref<Resource> *stored = table.getptr(p_path);
		if (r_error != nullptr) {
			*r_error = stored != nullptr ? OK : ERR_FILE_NOT_FOUND;
		}
		return stored != nullptr ? *stored : Ref<Resource>();
	}
	bool recognize_path(const String &p_path, const String &p_for_type) const override {
		const Ref<Resource> *stored = table.getptr(p_path);
		return stored == nullptr || p_for_type.is_empty() || (*stored)->is_class(StringName(p_for_type));
	}
	bool exists(const String &p_path) const override { return table.has(p_path); }
	String get_resource_type(const String &p_path) const override {
		const Ref<Resource> *stored = table.getptr(p_path);
		return stored != nullptr ? String((*stored)->get_class()) : String();
	}
};

// Puts a table loader in front of the registered loaders for the length of a scope.
class ScopedResourceTable {
	Ref<ResourceTableLoader> loader;

public:
	ScopedResourceTable() {
		ensure_object_model_ready();
		if (!ClassDB::is_class_exposed("ResourceFormatLoader")) {
			register_resource_loader_classes();
		}
		loader.instantiate();
		ResourceLoader::add_resource_format_loader(loader, true);
	}
	~ScopedResourceTable() { ResourceLoader::remove_resource_format_loader(loader); }
	ScopedResourceTable(const ScopedResourceTable &) = delete;
	ScopedResourceTable &operator=(const ScopedResourceTable &) = delete;

	void put(const String &p_path, const Ref<Resource> &p_resource) { loader->table[p_path] = p_resource; }
	ResourceTableLoader *operator->() const { return loader.ptr(); }
};
