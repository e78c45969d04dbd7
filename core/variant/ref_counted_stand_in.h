#pragma once

#include "core/object/object.h"
#include "core/os/atomic_ref_count.h"

// STAND-IN until reference-counted objects get their own class and header: only the counters and the
// three calls a Variant makes on the objects it holds. Delete this file when that class exists.
class RefCounted : public Object {
	AtomicRefCount refcount;
	// 1 until the first handle adopts the creator's initial reference.
	AtomicRefCount refcount_init;

public:
	RefCounted() :
			Object(true) {
		refcount.init();
		refcount_init.init();
	}

	// Takes the object for a handle; the first time it adopts the creator's initial reference.
	bool init_ref() {
		if (!reference()) {
			return false;
		}
		if (refcount_init.get() > 0 && refcount_init.unref()) {
			unreference();
		}
		return true;
	}
	// Adds a reference unless the count already reached 0.
	bool reference() { return refcount.ref(); }
	// Drops a reference; true when that was the last and the caller must delete the object.
	bool unreference() { return refcount.unref(); }
	int get_reference_count() const { return int(refcount.get()); }
};
