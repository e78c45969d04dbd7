#pragma once

// The shared record behind Array handles. Only the array's own code (and its tests) include this.

#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/templates/vector.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

#include <initializer_list>

// The record every handle of one array shares.
struct ArraySharedData {
	AtomicRefCount refcount; // Handles sharing this record.
	Vector<Variant> array; // The elements, copy-on-write.
	// Null while writable. Once set the array is read-only, and this value is the scratch copy that
	// element reads hand out.
	Variant *read_only = nullptr;
	ContainerTypeValidate typed; // The element restriction.

	ArraySharedData() { refcount.init(); }
	explicit ArraySharedData(std::initializer_list<Variant> p_init) :
			array(p_init) { refcount.init(); }
	ArraySharedData(const ArraySharedData &) = delete;
	ArraySharedData &operator=(const ArraySharedData &) = delete;

	// The scratch value goes first; then the members in reverse order: the restriction, then the elements.
	~ArraySharedData() {
		if (read_only != nullptr) {
			memdelete(read_only);
		}
	}
};
