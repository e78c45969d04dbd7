#pragma once

#include "core/object/ref_counted.h"
#include "core/templates/list.h"
#include "core/templates/pair.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

class Object;
class Script;
class ScriptLanguage;
class StringName;
struct MethodInfo;
struct PropertyInfo;

// The per-object state of a script, owned by the object it is attached to: the object hands it property
// access, calls and notifications first. Not an object itself.
class ScriptInstance {
public:
	// Property access; false when the script does not handle the name.
	virtual bool set(const StringName &p_name, const Variant &p_value) = 0;
	virtual bool get(const StringName &p_name, Variant &r_ret) const = 0;
	virtual void get_property_list(List<PropertyInfo> *p_properties) const = 0;
	// The type of a script property; `r_is_valid` tells whether the script has it.
	virtual Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid = nullptr) const = 0;
	// Lets the script adjust a property's description after the class and the extension did.
	virtual void validate_property(PropertyInfo &p_property) const = 0;
	virtual bool property_can_revert(const StringName &p_name) const = 0;
	virtual bool property_get_revert(const StringName &p_name, Variant &r_ret) const = 0;

	virtual Object *get_owner() { return nullptr; }
	// The stored values of the properties that have storage usage and that `get` handles.
	virtual void get_property_state(List<Pair<StringName, Variant>> &r_state);

	virtual void get_method_list(List<MethodInfo> *p_list) const = 0;
	virtual bool has_method(const StringName &p_method) const = 0;
	// Looked up through the script and its base scripts.
	virtual int get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) = 0;
	virtual Variant call_const(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error);
	virtual void notification(int p_notification, bool p_reversed = false) = 0;
	// The text form of the owner; `r_valid` false leaves it to the object.
	virtual String to_string(bool *r_valid);

	// The object's reference count rose to 2.
	virtual void refcount_incremented() {}
	// The count fell to 1 or 0; false keeps the object alive.
	virtual bool refcount_decremented() { return true; }

	virtual Ref<Script> get_script() const = 0;
	virtual bool is_placeholder() const { return false; }

	// Properties the object itself does not know, for instances that keep them anyway.
	virtual void property_set_fallback(const StringName &p_name, const Variant &p_value, bool *r_valid);
	virtual Variant property_get_fallback(const StringName &p_name, bool *r_valid);

	virtual Variant get_rpc_config() const;
	virtual ScriptLanguage *get_language() = 0;

	virtual ~ScriptInstance() {}
};
