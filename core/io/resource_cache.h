#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

class Mutex;
class Resource;

// The process-wide table from a resource path to the live resource loaded from it: what makes two
// loads of one path give one object. It owns nothing; a resource leaves it when its last reference
// goes. An entry whose resource has begun dying is dead: lookups treat it as absent, remove it and
// clear that resource's path.
class ResourceCache {
	friend class Resource;

	// Insertion-ordered; never destroyed, so that a resource freed during static destruction still
	// finds its table and lock.
	static HashMap<String, Resource *> &resources();
	// Clears the resource's path and drops its entry; the caller holds the lock.
	static void _drop_dead_entry(const String &p_path, Resource *p_resource);

public:
	// The one recursive lock over the table and every path change made together with an entry.
	static Mutex &lock();

	// The live resource cached under the path, or null.
	static Ref<Resource> get_ref(const String &p_path);
	static bool has(const String &p_path);
	// Appends every live cached resource, in insertion order.
	static void get_cached_resources(List<Ref<Resource>> *p_resources);
	// Dead entries included.
	static int get_cached_resource_count();
	// Shut-down: reports what is still cached and empties the table without telling the resources.
	static void clear();
};
