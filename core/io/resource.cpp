#include "core/io/resource.h"

// SHELL: see resource.h.

Resource::Resource() {
	_define_ancestry(ANCESTRY_RESOURCE);
}

Resource::~Resource() {}
