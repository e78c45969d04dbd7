#pragma once

#include "core/io/resource.h"
#include "core/object/property_info.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/variant/typed_array.h"

class Dictionary;
class PlaceHolderScriptInstance;
class ScriptInstance;
class ScriptLanguage;

// The resource that holds one script: its source, its compiled form and its members. Objects that carry
// a script ask it for a `ScriptInstance`. Every language provides its own subclass.
class Script : public Resource {
	OVCLASS(Script, Resource);

protected:
	static void _bind_methods();

	TypedArray<Dictionary> _get_script_property_list();
	TypedArray<Dictionary> _get_script_method_list();
	TypedArray<Dictionary> _get_script_signal_list();
	Dictionary _get_script_constant_map();
	Variant _get_property_default_value(const StringName &p_property);
	bool _instance_has(Object *p_object) const;

public:
	Script();

	String get_save_class_name() const override { return "Script"; }

	// Told when one of its placeholder instances is destroyed.
	virtual void placeholder_erased(PlaceHolderScriptInstance *p_placeholder) { (void)p_placeholder; }

	virtual bool can_instantiate() const = 0;
	virtual Ref<Script> get_base_script() const = 0;
	virtual StringName get_global_name() const = 0;
	virtual bool inherits_script(const Ref<Script> &p_script) const = 0;
	// The native class that the instances extend.
	virtual StringName get_instance_base_type() const = 0;
	virtual ScriptInstance *instance_create(Object *p_this) = 0;
	virtual PlaceHolderScriptInstance *placeholder_instance_create(Object *p_this) {
		(void)p_this;
		return nullptr;
	}

	virtual bool has_source_code() const = 0;
	virtual String get_source_code() const = 0;
	virtual void set_source_code(const String &p_code) = 0;
	virtual Error reload(bool p_keep_state = false) = 0;

	virtual bool has_method(const StringName &p_method) const = 0;
	virtual bool has_static_method(const StringName &p_method) const {
		(void)p_method;
		return false;
	}
	// 0 with `r_is_valid` false when the script does not know the method.
	virtual int get_script_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
	virtual MethodInfo get_method_info(const StringName &p_method) const = 0;

	virtual bool is_tool() const = 0;
	virtual bool is_valid() const = 0;
	virtual bool is_abstract() const = 0;
	virtual ScriptLanguage *get_language() const = 0;

	virtual bool has_script_signal(const StringName &p_signal) const = 0;
	virtual void get_script_signal_list(List<MethodInfo> *r_signals) const = 0;
	// False when the script has no default for the property.
	virtual bool get_property_default_value(const StringName &p_property, Variant &r_value) const = 0;
	virtual void update_exports() {}
	virtual void get_script_method_list(List<MethodInfo> *p_list) const = 0;
	virtual void get_script_property_list(List<PropertyInfo> *p_list) const = 0;
	virtual int get_member_line(const StringName &p_member) const {
		(void)p_member;
		return -1;
	}
	virtual void get_constants(HashMap<StringName, Variant> *p_constants) { (void)p_constants; }
	virtual void get_members(HashSet<StringName> *p_members) { (void)p_members; }
	// Whether its placeholders keep every property the object is given.
	virtual bool is_placeholder_fallback_enabled() const { return false; }
	virtual Variant get_rpc_config() const = 0;
};

template <>
struct OVAncestry<Script> {
	static constexpr uint32_t bit = Object::ANCESTRY_SCRIPT;
};
