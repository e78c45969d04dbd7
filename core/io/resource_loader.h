#pragma once

#include "core/io/resource_uid.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/self_list.h"
#include "core/variant/callable.h"

class Resource;

// Stand-in for the resource loader: only the questions the value text reader and writer and resources
// ask.
// Until loaders exist, "loading" finds what was registered with set_stand_in_resource; the full
// loader (format loaders, the cache, threaded loads) replaces this.
class ResourceLoader {
public:
	enum CacheMode {
		CACHE_MODE_IGNORE,
		CACHE_MODE_REUSE,
		CACHE_MODE_REPLACE,
		CACHE_MODE_IGNORE_DEEP,
		CACHE_MODE_REPLACE_DEEP,
	};

	// The resource at the path; null (and ERR_FILE_NOT_FOUND in r_error) when there is none.
	static Ref<Resource> load(const String &p_path, const String &p_type_hint = String(),
			CacheMode p_cache_mode = CACHE_MODE_REUSE, Error *r_error = nullptr);
	// Stand-in: resources loaded through a translation remap are reloaded after a locale change once
	// remaps exist; until then nothing is remapped, so nothing is reloaded.
	static void reload_remapped_resources() {}
	// The unique id recorded for the path, or ResourceUID::INVALID_ID.
	static ResourceUID::ID get_resource_uid(const String &p_path);
	// Stand-in: nothing is remapped until path remaps exist.
	static String path_remap(const String &p_path) { return p_path; }

	// Stand-in: how deep the calling thread is inside loads. No thread loads yet, so always 0, and the
	// three calls for "changed" during a threaded load are never reached.
	static int get_load_nesting() { return 0; }
	static void emit_recorded_changed(Resource *p_resource) { (void)p_resource; }
	static void record_changed_connection(Resource *p_resource, const Callable &p_callable, uint32_t p_flags) {
		(void)p_resource;
		(void)p_callable;
		(void)p_flags;
	}
	static void drop_changed_connection(Resource *p_resource, const Callable &p_callable) {
		(void)p_resource;
		(void)p_callable;
	}
	// The resources loaded through a translation remap; guarded by the resource cache's lock.
	static SelfList<Resource>::List &translation_remapped_list();

	// Stand-in only: makes load() find p_resource at p_path, with p_uid as its recorded id.
	static void set_stand_in_resource(const String &p_path, const Ref<Resource> &p_resource,
			ResourceUID::ID p_uid = ResourceUID::INVALID_ID);
	static void clear_stand_in_resources();
};
