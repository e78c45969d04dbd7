#pragma once

#include "core/object/ref_counted.h"

// SHELL: only the class, its place in the hierarchy and its ancestry mark, so that Image can derive
// from it. The resource issue fills it in (name, path and cache, scene-unique ids, change notices,
// duplication, the virtual operations and the script interface); until then nothing else is here.
class Resource : public RefCounted {
	OVCLASS(Resource, RefCounted);

public:
	Resource();
	~Resource() override;
};

template <>
struct OVAncestry<Resource> {
	static constexpr uint32_t bit = Object::ANCESTRY_RESOURCE;
};
