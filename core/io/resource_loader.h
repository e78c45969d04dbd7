#pragma once

#include "core/io/resource_uid.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"

class Resource;

// Stand-in for the resource loader: only the two questions the value text reader and writer ask.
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

	// Stand-in only: makes load() find p_resource at p_path, with p_uid as its recorded id.
	static void set_stand_in_resource(const String &p_path, const Ref<Resource> &p_resource,
			ResourceUID::ID p_uid = ResourceUID::INVALID_ID);
	static void clear_stand_in_resources();
};
