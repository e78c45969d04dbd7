#include "core/object/script.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/variant/dictionary.h"

Script::Script() {
	_define_ancestry(ANCESTRY_SCRIPT);
}

int Script::get_script_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	const MethodInfo info = get_method_info(p_method);
	if (info.id == 0 && info.name.is_empty()) {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return 0;
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = true;
	}
	return int(info.arguments.size());
}

TypedArray<Dictionary> Script::_get_script_property_list() {
	TypedArray<Dictionary> result;
	List<PropertyInfo> list;
	get_script_property_list(&list);
	for (const List<PropertyInfo>::Element *e = list.front(); e != nullptr; e = e->next()) {
		const PropertyInfo &property = e->get();
		result.push_back(property.to_dictionary());
	}
	return result;
}

TypedArray<Dictionary> Script::_get_script_method_list() {
	TypedArray<Dictionary> result;
	List<MethodInfo> list;
	get_script_method_list(&list);
	for (const List<MethodInfo>::Element *e = list.front(); e != nullptr; e = e->next()) {
		const MethodInfo &method = e->get();
		result.push_back(Dictionary(method));
	}
	return result;
}

TypedArray<Dictionary> Script::_get_script_signal_list() {
	TypedArray<Dictionary> result;
	List<MethodInfo> list;
	get_script_signal_list(&list);
	for (const List<MethodInfo>::Element *e = list.front(); e != nullptr; e = e->next()) {
		const MethodInfo &signal = e->get();
		result.push_back(Dictionary(signal));
	}
	return result;
}

Dictionary Script::_get_script_constant_map() {
	Dictionary result;
	HashMap<StringName, Variant> constants;
	get_constants(&constants);
	for (const KeyValue<StringName, Variant> &constant : constants) {
		result[constant.key] = constant.value;
	}
	return result;
}

Variant Script::_get_property_default_value(const StringName &p_property) {
	Variant value;
	return get_property_default_value(p_property, value) ? value : Variant();
}

bool Script::_instance_has(Object *p_object) const {
	if (p_object == nullptr) {
		return false;
	}
	const Variant script = p_object->get_script();
	return script.get_live_object() == this;
}

void Script::_bind_methods() {
	ClassDB::bind_method("can_instantiate", &Script::can_instantiate);
	ClassDB::bind_method("instance_has", &Script::_instance_has);
	ClassDB::bind_method("has_source_code", &Script::has_source_code);
	ClassDB::bind_method("get_source_code", &Script::get_source_code);
	ClassDB::bind_method("set_source_code", &Script::set_source_code);
	ClassDB::bind_method("reload", &Script::reload, false);
	ClassDB::bind_method("get_base_script", &Script::get_base_script);
	ClassDB::bind_method("get_instance_base_type", &Script::get_instance_base_type);
	ClassDB::bind_method("get_global_name", &Script::get_global_name);
	ClassDB::bind_method("has_script_method", &Script::has_method);
	ClassDB::bind_method("has_script_signal", &Script::has_script_signal);
	ClassDB::bind_method("get_script_property_list", &Script::_get_script_property_list);
	ClassDB::bind_method("get_script_method_list", &Script::_get_script_method_list);
	ClassDB::bind_method("get_script_signal_list", &Script::_get_script_signal_list);
	ClassDB::bind_method("get_script_constant_map", &Script::_get_script_constant_map);
	ClassDB::bind_method("get_property_default_value", &Script::_get_property_default_value);
	ClassDB::bind_method("is_tool", &Script::is_tool);
	ClassDB::bind_method("is_abstract", &Script::is_abstract);
	ClassDB::bind_method("get_rpc_config", &Script::get_rpc_config);

	ClassDB::add_property(get_class_static(),
			PropertyInfo(Variant::STRING, "source_code", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_source_code", "get_source_code");
}
