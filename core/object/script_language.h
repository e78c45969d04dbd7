#pragma once

#include "core/variant/variant.h"

class StringName;
struct PropertyInfo;

// The registry of script languages. Until languages can be registered there is nobody to tell about
// threads, so the per-thread notifications do nothing.
class ScriptServer {
public:
	// Called on every new engine thread before its body runs.
	static void thread_enter();
	// Called on every new engine thread after its body has returned.
	static void thread_exit();
};

// The per-object state of a script, owned by the object it is attached to. Only the operations the
// object record itself uses are declared so far.
class ScriptInstance {
public:
	virtual ~ScriptInstance() {}

	// Lets the script adjust a property's description after the class and the extension did.
	virtual void validate_property(PropertyInfo &p_property) const = 0;
	// The type of a script property; `r_is_valid` tells whether the script has it.
	virtual Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid = nullptr) const = 0;
	virtual void notification(int p_notification, bool p_reversed = false) = 0;
	// The object's reference count rose to 2.
	virtual void refcount_incremented() {}
	// The count fell to 1 or 0; false keeps the object alive.
	virtual bool refcount_decremented() { return true; }
};
