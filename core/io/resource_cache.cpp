#include "core/io/resource_cache.h"

#include "core/io/resource.h"
#include "core/os/mutex.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

HashMap<String, Resource *> &ResourceCache::resources() {
	static HashMap<String, Resource *> *table = new HashMap<String, Resource *>();
	return *table;
}

Mutex &ResourceCache::lock() {
	static Mutex *cache_lock = new Mutex();
	return *cache_lock;
}

void ResourceCache::_drop_dead_entry(const String &p_path, Resource *p_resource) {
	p_resource->path_cache = String();
	resources().erase(p_path);
}

Ref<Resource> ResourceCache::get_ref(const String &p_path) {
	MutexGuard guard(lock());
	Resource **entry = resources().getptr(p_path);
	if (entry == nullptr) {
		return Ref<Resource>();
	}
	Resource *resource = *entry;
	// Taking a reference fails once the count has reached zero: the resource is dying.
	Ref<Resource> ref(resource);
	if (ref.is_null()) {
		_drop_dead_entry(p_path, resource);
	}
	return ref;
}

bool ResourceCache::has(const String &p_path) {
	MutexGuard guard(lock());
	Resource **entry = resources().getptr(p_path);
	if (entry == nullptr) {
		return false;
	}
	if ((*entry)->get_reference_count() == 0) {
		_drop_dead_entry(p_path, *entry);
		return false;
	}
	return true;
}

void ResourceCache::get_cached_resources(List<Ref<Resource>> *p_resources) {
	MutexGuard guard(lock());
	List<String> dead;
	for (const KeyValue<String, Resource *> &entry : resources()) {
		Ref<Resource> ref(entry.value);
		if (ref.is_null()) {
			dead.push_back(entry.key);
			continue;
		}
		p_resources->push_back(ref);
	}
	for (const List<String>::Element *E = dead.front(); E != nullptr; E = E->next()) {
		_drop_dead_entry(E->get(), resources()[E->get()]);
	}
}

int ResourceCache::get_cached_resource_count() {
	MutexGuard guard(lock());
	return int(resources().size());
}

void ResourceCache::clear() {
	HashMap<String, Resource *> &table = resources();
	if (table.is_empty()) {
		return;
	}
	const int count = int(table.size());
	if (is_verbose_output_enabled()) {
		REPORT_ERROR(vformat("%d resources still in use at exit.", count));
		for (const KeyValue<String, Resource *> &entry : table) {
			print_text_line(vformat("Resource still in use: %s (%s)", entry.key, entry.value->get_class()));
		}
	} else {
		REPORT_ERROR(vformat("%d resources still in use at exit (run with --verbose for details).", count));
	}
	table.clear();
}
