#include "core/object/script_extension.h"

#include "core/variant/dictionary.h"

int ScriptExtension::get_script_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	Variant count;
	if (!_ov_call__get_script_method_argument_count(count, p_method)) {
		return Script::get_script_method_argument_count(p_method, r_is_valid);
	}
	const bool valid = count.get_type() == Variant::INT;
	if (r_is_valid != nullptr) {
		*r_is_valid = valid;
	}
	return valid ? int(int64_t(count)) : 0;
}

MethodInfo ScriptExtension::get_method_info(const StringName &p_method) const {
	Dictionary info;
	_ov_call__get_method_info(info, p_method);
	return info.is_empty() ? MethodInfo() : MethodInfo::from_dictionary(info);
}

// Descriptions handed over as dictionaries; anything else in the array is skipped.
static void append_method_descriptions(const TypedArray<Dictionary> &p_descriptions, List<MethodInfo> *r_list) {
	for (int i = 0; i < p_descriptions.size(); i++) {
		if (p_descriptions[i].get_type() == Variant::DICTIONARY) {
			r_list->push_back(MethodInfo::from_dictionary(p_descriptions[i]));
		}
	}
}

void ScriptExtension::get_script_signal_list(List<MethodInfo> *r_signals) const {
	TypedArray<Dictionary> signals;
	_ov_call__get_script_signal_list(signals);
	append_method_descriptions(signals, r_signals);
}

bool ScriptExtension::get_property_default_value(const StringName &p_property, Variant &r_value) const {
	bool has_default = false;
	_ov_call__has_property_default_value(has_default, p_property);
	if (!has_default) {
		return false;
	}
	Variant value;
	if (!_ov_call__get_property_default_value(value, p_property)) {
		return false;
	}
	r_value = value;
	return true;
}

void ScriptExtension::get_script_method_list(List<MethodInfo> *p_list) const {
	TypedArray<Dictionary> methods;
	_ov_call__get_script_method_list(methods);
	append_method_descriptions(methods, p_list);
}

void ScriptExtension::get_script_property_list(List<PropertyInfo> *p_list) const {
	TypedArray<Dictionary> properties;
	_ov_call__get_script_property_list(properties);
	for (int i = 0; i < properties.size(); i++) {
		if (properties[i].get_type() == Variant::DICTIONARY) {
			p_list->push_back(PropertyInfo::from_dictionary(properties[i]));
		}
	}
}

void ScriptExtension::get_constants(HashMap<StringName, Variant> *p_constants) {
	Dictionary constants;
	if (!_ov_call__get_constants(constants)) {
		return;
	}
	const Array keys = constants.keys();
	for (int i = 0; i < keys.size(); i++) {
		p_constants->insert(StringName(keys[i]), constants[keys[i]]);
	}
}

void ScriptExtension::get_members(HashSet<StringName> *p_members) {
	TypedArray<StringName> members;
	if (!_ov_call__get_members(members)) {
		return;
	}
	for (int i = 0; i < members.size(); i++) {
		p_members->insert(StringName(members[i]));
	}
}
