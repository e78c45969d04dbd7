#pragma once

#include "core/io/resource.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

class Object;
class StringName;
struct MethodInfo;
struct PropertyInfo;
class ScriptInstance;

// The registry of script languages. Until languages can be registered there is nobody to tell about
// threads, so the per-thread notifications do nothing.
class ScriptServer {
public:
	// Called on every new engine thread before its body runs.
	static void thread_enter();
	// Called on every new engine thread after its body has returned.
	static void thread_exit();
};

// Stand-in: the script resource with only what objects ask of the script they carry. Script
// languages derive from it once the script interfaces exist.
class Script : public Resource {
	OVCLASS(Script, Resource);

public:
	virtual bool can_instantiate() const { return false; }
	virtual bool is_abstract() const { return false; }
	// A new instance owned by `p_owner`, or null.
	virtual ScriptInstance *instance_create(Object *) { return nullptr; }
	virtual bool has_script_signal(const StringName &) const { return false; }
	virtual void get_script_signal_list(List<MethodInfo> *) const {}
	virtual bool has_static_method(const StringName &) const { return false; }
	virtual int get_script_method_argument_count(const StringName &, bool *r_is_valid = nullptr) const {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return 0;
	}
	virtual Ref<Script> get_base_script() const { return Ref<Script>(); }
	// The resource path, shown in reports.
	virtual String get_script_path() const { return String(); }

	Script();
};

template <>
struct OVAncestry<Script> {
	static constexpr uint32_t bit = Object::ANCESTRY_SCRIPT;
};

// The per-object state of a script, owned by the object it is attached to. Stand-in: only the
// operations the object record itself uses are declared so far; those a script may leave out answer
// "not handled".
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

	// Property access; false when the script does not handle the name.
	virtual bool set(const StringName &, const Variant &) { return false; }
	virtual bool get(const StringName &, Variant &) const { return false; }
	virtual void get_property_list(List<PropertyInfo> *) const {}
	virtual bool property_can_revert(const StringName &) const { return false; }
	virtual bool property_get_revert(const StringName &, Variant &) const { return false; }

	// Calls by name; an unknown method answers CALL_ERROR_INVALID_METHOD.
	virtual Variant callp(const StringName &, const Variant **, int, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
	virtual Variant call_const(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) {
		return callp(p_method, p_args, p_argcount, r_error);
	}
	virtual bool has_method(const StringName &) const { return false; }
	virtual int get_method_argument_count(const StringName &, bool *r_is_valid = nullptr) const {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return 0;
	}
	virtual void get_method_list(List<MethodInfo> *) const {}
	// The text form of the owner; `r_valid` false leaves it to the object.
	virtual String to_string(bool *r_valid) {
		if (r_valid != nullptr) {
			*r_valid = false;
		}
		return String();
	}
	virtual Ref<Script> get_script() const { return Ref<Script>(); }
};
