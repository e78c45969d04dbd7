#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"

// SHELL: only the class, its place in the hierarchy and its ancestry mark, so that Image can derive
// from it. The resource issue fills it in (name, path and cache, scene-unique ids, change notices,
// duplication, the virtual operations and the script interface); until then nothing else is here.
class Resource : public RefCounted {
	OVCLASS(Resource, RefCounted);

	String path_cache;

public:
	Resource();
	~Resource() override;

	// Stand-in until the resource issue: the path alone, without the cache or change notices.
	void set_path(const String &p_path) { path_cache = p_path; }
	String get_path() const { return path_cache; }
};

template <>
struct OVAncestry<Resource> {
	static constexpr uint32_t bit = Object::ANCESTRY_RESOURCE;
};
