#pragma once

#include "core/object/property_info.h"
#include "core/object/script_instance.h"
#include "core/templates/hash_map.h"

// The instance given to an object whose script cannot run: it keeps the values of the script's
// properties (only those that differ from the defaults), reports the script's property list, defaults
// and constants, and answers no calls. In the script's fallback mode it keeps whatever the object is
// given instead.
class PlaceHolderScriptInstance : public ScriptInstance {
	Object *owner = nullptr;
	List<PropertyInfo> properties;
	HashMap<StringName, Variant> values;
	HashMap<StringName, Variant> constants;
	ScriptLanguage *language = nullptr;
	Ref<Script> script;

	// A placeholder without a script answers as outside fallback mode, with no defaults.
	bool _is_fallback_mode() const;
	bool _get_default(const StringName &p_name, Variant &r_value) const;

public:
	PlaceHolderScriptInstance(ScriptLanguage *p_language, Ref<Script> p_script, Object *p_owner);
	~PlaceHolderScriptInstance() override;

	bool set(const StringName &p_name, const Variant &p_value) override;
	bool get(const StringName &p_name, Variant &r_ret) const override;
	void get_property_list(List<PropertyInfo> *p_properties) const override;
	Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid = nullptr) const override;
	void validate_property(PropertyInfo &) const override {}
	bool property_can_revert(const StringName &) const override { return false; }
	bool property_get_revert(const StringName &, Variant &) const override { return false; }

	Object *get_owner() override { return owner; }

	void get_method_list(List<MethodInfo> *p_list) const override;
	bool has_method(const StringName &p_method) const override;
	int get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override;
	void notification(int, bool) override {}

	Ref<Script> get_script() const override { return script; }
	bool is_placeholder() const override { return true; }

	void property_set_fallback(const StringName &p_name, const Variant &p_value, bool *r_valid = nullptr) override;
	Variant property_get_fallback(const StringName &p_name, bool *r_valid = nullptr) override;

	Variant get_rpc_config() const override { return Variant(); }
	ScriptLanguage *get_language() override { return language; }

	// Takes the script's new property list and values: stored values of the right type stay, others
	// come from the new values, and values no longer listed or equal to their default go.
	void update(const List<PropertyInfo> &p_properties, const HashMap<StringName, Variant> &p_values);
};
