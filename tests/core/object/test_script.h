#pragma once

#include "core/object/property_info.h"
#include "script_test_stubs.h"
#include "core/templates/hash_map.h"

// A script for the object-model tests: its instances hold the property "script_var", answer the
// method "script_method" (one argument, echoed back) and the text form "<scripted>", and list one
// property. The script declares the signal "script_signal".
class TestScript : public ScriptStub {
	OVCLASS(TestScript, Script);

public:
	bool abstract = false;
	bool instantiable = true;

	bool can_instantiate() const override { return instantiable; }
	bool is_abstract() const override { return abstract; }
	ScriptInstance *instance_create(Object *p_owner) override;
	bool has_script_signal(const StringName &p_signal) const override { return p_signal == StringName("script_signal"); }
	void get_script_signal_list(List<MethodInfo> *p_signals) const override {
		p_signals->push_back(MethodInfo("script_signal"));
	}
	// Scripts made for tests are not loaded, so they stay out of the resource cache.
	TestScript() { set_path_cache("res://test_script.ovs"); }
};

class TestScriptInstance : public ScriptInstanceStub {
public:
	Ref<TestScript> script;
	Object *owner = nullptr;
	Variant script_var = 7;
	bool *destroyed = nullptr;

	~TestScriptInstance() override {
		if (destroyed != nullptr) {
			*destroyed = true;
		}
	}

	void validate_property(PropertyInfo &) const override {}
	Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid) const override {
		const bool known = p_name == StringName("script_var");
		if (r_is_valid != nullptr) {
			*r_is_valid = known;
		}
		return known ? Variant::INT : Variant::NIL;
	}
	void notification(int, bool) override {}

	bool set(const StringName &p_name, const Variant &p_value) override {
		if (p_name != StringName("script_var")) {
			return false;
		}
		script_var = p_value;
		return true;
	}
	bool get(const StringName &p_name, Variant &r_value) const override {
		if (p_name != StringName("script_var")) {
			return false;
		}
		r_value = script_var;
		return true;
	}
	void get_property_list(List<PropertyInfo> *p_list) const override {
		p_list->push_back(PropertyInfo(Variant::INT, "script_var"));
	}
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (p_method != StringName("script_method")) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		if (p_argcount != 1) {
			r_error.error = p_argcount > 1 ? Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS
										   : Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
			r_error.expected = 1;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		return String("script:") + String(*p_args[0]);
	}
	bool has_method(const StringName &p_method) const override { return p_method == StringName("script_method"); }
	String to_string(bool *r_valid) override {
		*r_valid = true;
		return "<scripted>";
	}
	Ref<Script> get_script() const override { return script; }
};

inline ScriptInstance *TestScript::instance_create(Object *p_owner) {
	TestScriptInstance *instance = memnew(TestScriptInstance);
	instance->script = Ref<TestScript>(this);
	instance->owner = p_owner;
	return instance;
}
