#pragma once

#include "core/string/ustring.h"
#include "core/templates/hash_map.h"

#include <cstdint>

// Stand-in for the resource-id registry: the "uid://" text form and a table of known ids with their
// paths, all the file layer asks of it. Absent until someone makes one; the full registry (created
// ids, the cache file, the script interface) replaces it.
class ResourceUID {
public:
	typedef int64_t ID;
	static constexpr ID INVALID_ID = -1;

private:
	static inline ResourceUID *singleton = nullptr;

	HashMap<ID, String> paths;

public:
	static ResourceUID *get_singleton() { return singleton; }

	// INVALID_ID for text that is not a "uid://" text.
	ID text_to_id(const String &p_text) const;
	bool has_id(ID p_id) const { return paths.has(p_id); }
	String get_id_path(ID p_id) const;
	void add_id(ID p_id, const String &p_path) { paths[p_id] = p_path; }

	ResourceUID();
	~ResourceUID();
	ResourceUID(const ResourceUID &) = delete;
	ResourceUID &operator=(const ResourceUID &) = delete;
};
