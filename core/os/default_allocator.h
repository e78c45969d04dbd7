#pragma once

#include "core/os/memory.h"

// The engine allocator as a template argument, for containers that take their node allocator as one.
class DefaultAllocator {
public:
	static void *alloc(size_t p_bytes) { return alloc_static(p_bytes, false); }
	static void free(void *p_ptr) { free_static(p_ptr, false); }
};
