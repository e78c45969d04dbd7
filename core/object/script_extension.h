#pragma once

#include "core/object/ov_virtual.h"
#include "core/object/script_language.h"

// A script whose behaviour a script or an extension library supplies: every slot forwards to the
// overridable virtual named after it with a leading underscore. Instances are created through the
// extension interface, which hands over native pointers, so `instance_create` and the placeholder slots
// keep the base behaviour here.
class ScriptExtension : public Script {
	OVCLASS(ScriptExtension, Script);

public:
	OVVIRTUAL_REQUIRED(_can_instantiate, bool())
	bool can_instantiate() const override {
		bool ret = false;
		_ov_call__can_instantiate(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_base_script, Ref<Script>())
	Ref<Script> get_base_script() const override {
		Ref<Script> ret;
		_ov_call__get_base_script(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_global_name, StringName())
	StringName get_global_name() const override {
		StringName ret;
		_ov_call__get_global_name(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_inherits_script, bool(Ref<Script>))
	bool inherits_script(const Ref<Script> &p_script) const override {
		bool ret = false;
		_ov_call__inherits_script(ret, p_script);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_instance_base_type, StringName())
	StringName get_instance_base_type() const override {
		StringName ret;
		_ov_call__get_instance_base_type(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_has_source_code, bool())
	bool has_source_code() const override {
		bool ret = false;
		_ov_call__has_source_code(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_source_code, String())
	String get_source_code() const override {
		String ret;
		_ov_call__get_source_code(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_set_source_code, void(String))
	void set_source_code(const String &p_code) override {
		_ov_call__set_source_code(p_code);
	}
	OVVIRTUAL_REQUIRED(_reload, Error(bool))
	Error reload(bool p_keep_state) override {
		Error ret = OK;
		_ov_call__reload(ret, p_keep_state);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_has_method, bool(StringName))
	bool has_method(const StringName &p_method) const override {
		bool ret = false;
		_ov_call__has_method(ret, p_method);
		return ret;
	}
	OVVIRTUAL(_has_static_method, bool(StringName))
	bool has_static_method(const StringName &p_method) const override {
		bool ret = false;
		return _ov_call__has_static_method(ret, p_method) ? ret : Script::has_static_method(p_method);
	}
	OVVIRTUAL_REQUIRED(_is_tool, bool())
	bool is_tool() const override {
		bool ret = false;
		_ov_call__is_tool(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_is_valid, bool())
	bool is_valid() const override {
		bool ret = false;
		_ov_call__is_valid(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_is_abstract, bool())
	bool is_abstract() const override {
		bool ret = false;
		_ov_call__is_abstract(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_get_language, ScriptLanguage*())
	ScriptLanguage *get_language() const override {
		ScriptLanguage *ret = nullptr;
		_ov_call__get_language(ret);
		return ret;
	}
	OVVIRTUAL_REQUIRED(_has_script_signal, bool(StringName))
	bool has_script_signal(const StringName &p_signal) const override {
		bool ret = false;
		_ov_call__has_script_signal(ret, p_signal);
		return ret;
	}
	OVVIRTUAL(_update_exports, void())
	void update_exports() override {
		if (!_ov_call__update_exports()) {
			Script::update_exports();
		}
	}
	OVVIRTUAL(_get_member_line, int(StringName))
	int get_member_line(const StringName &p_member) const override {
		int ret = 0;
		return _ov_call__get_member_line(ret, p_member) ? ret : Script::get_member_line(p_member);
	}
	OVVIRTUAL(_is_placeholder_fallback_enabled, bool())
	bool is_placeholder_fallback_enabled() const override {
		bool ret = false;
		return _ov_call__is_placeholder_fallback_enabled(ret) ? ret : Script::is_placeholder_fallback_enabled();
	}
	OVVIRTUAL_REQUIRED(_get_rpc_config, Variant())
	Variant get_rpc_config() const override {
		Variant ret;
		_ov_call__get_rpc_config(ret);
		return ret;
	}

	ScriptInstance *instance_create(Object *) override { return nullptr; }

	// A count, or nil when the script does not know the method.
	OVVIRTUAL(_get_script_method_argument_count, Variant(StringName))
	int get_script_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	// The method's description in its dictionary form.
	OVVIRTUAL_REQUIRED(_get_method_info, Dictionary(StringName))
	MethodInfo get_method_info(const StringName &p_method) const override;
	OVVIRTUAL_REQUIRED(_get_script_signal_list, TypedArray<Dictionary>())
	void get_script_signal_list(List<MethodInfo> *r_signals) const override;
	OVVIRTUAL_REQUIRED(_has_property_default_value, bool(StringName))
	OVVIRTUAL_REQUIRED(_get_property_default_value, Variant(StringName))
	bool get_property_default_value(const StringName &p_property, Variant &r_value) const override;
	OVVIRTUAL_REQUIRED(_get_script_method_list, TypedArray<Dictionary>())
	void get_script_method_list(List<MethodInfo> *p_list) const override;
	OVVIRTUAL_REQUIRED(_get_script_property_list, TypedArray<Dictionary>())
	void get_script_property_list(List<PropertyInfo> *p_list) const override;
	OVVIRTUAL(_get_constants, Dictionary())
	void get_constants(HashMap<StringName, Variant> *p_constants) override;
	OVVIRTUAL(_get_members, TypedArray<StringName>())
	void get_members(HashSet<StringName> *p_members) override;
};
