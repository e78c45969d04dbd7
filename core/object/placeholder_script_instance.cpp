#include "core/object/placeholder_script_instance.h"

#include "core/object/object.h"
#include "core/object/script.h"
#include "core/templates/hash_set.h"
#include "core/templates/local_vector.h"

PlaceHolderScriptInstance::PlaceHolderScriptInstance(ScriptLanguage *p_language, Ref<Script> p_script,
		Object *p_owner) :
		owner(p_owner), language(p_language), script(p_script) {
}

PlaceHolderScriptInstance::~PlaceHolderScriptInstance() {
	if (script.is_valid()) {
		script->placeholder_erased(this);
	}
}

bool PlaceHolderScriptInstance::_is_fallback_mode() const {
	return script.is_valid() && script->is_placeholder_fallback_enabled();
}

bool PlaceHolderScriptInstance::_get_default(const StringName &p_name, Variant &r_value) const {
	return script.is_valid() && script->get_property_default_value(p_name, r_value);
}

// The operator table's answer read as a bool; an evaluation that fails counts as false.
static bool evaluates_true(Variant::Operator p_op, const Variant &p_a, const Variant &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(p_op, p_a, p_b, result, valid);
	return valid && bool(result);
}

bool PlaceHolderScriptInstance::set(const StringName &p_name, const Variant &p_value) {
	if (_is_fallback_mode()) {
		return false;
	}
	Variant default_value;
	if (values.has(p_name)) {
		if (_get_default(p_name, default_value) && evaluates_true(Variant::OP_EQUAL, default_value, p_value)) {
			values.erase(p_name);
		} else {
			values[p_name] = p_value;
		}
		return true;
	}
	if (!_get_default(p_name, default_value)) {
		return false;
	}
	if (evaluates_true(Variant::OP_NOT_EQUAL, default_value, p_value)) {
		values[p_name] = p_value;
	}
	return true;
}

bool PlaceHolderScriptInstance::get(const StringName &p_name, Variant &r_ret) const {
	if (const Variant *value = values.getptr(p_name)) {
		r_ret = *value;
		return true;
	}
	if (const Variant *constant = constants.getptr(p_name)) {
		r_ret = *constant;
		return true;
	}
	if (!_is_fallback_mode()) {
		Variant default_value;
		if (_get_default(p_name, default_value)) {
			r_ret = default_value;
			return true;
		}
	}
	return false;
}

void PlaceHolderScriptInstance::get_property_list(List<PropertyInfo> *p_properties) const {
	for (const List<PropertyInfo>::Element *e = properties.front(); e != nullptr; e = e->next()) {
		const PropertyInfo &property = e->get();
		p_properties->push_back(property);
	}
}

Variant::Type PlaceHolderScriptInstance::get_property_type(const StringName &p_name, bool *r_is_valid) const {
	const Variant *found = values.getptr(p_name);
	if (found == nullptr) {
		found = constants.getptr(p_name);
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = found != nullptr;
	}
	return found != nullptr ? found->get_type() : Variant::NIL;
}

void PlaceHolderScriptInstance::get_method_list(List<MethodInfo> *p_list) const {
	if (_is_fallback_mode() || script.is_null()) {
		return;
	}
	script->get_script_method_list(p_list);
}

bool PlaceHolderScriptInstance::has_method(const StringName &p_method) const {
	if (_is_fallback_mode()) {
		return false;
	}
	for (Ref<Script> s = script; s.is_valid(); s = s->get_base_script()) {
		if (s->has_method(p_method)) {
			return true;
		}
	}
	return false;
}

int PlaceHolderScriptInstance::get_method_argument_count(const StringName &, bool *r_is_valid) const {
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return 0;
}

Variant PlaceHolderScriptInstance::callp(const StringName &, const Variant **, int, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
	return Variant();
}

void PlaceHolderScriptInstance::property_set_fallback(const StringName &p_name, const Variant &p_value,
		bool *r_valid) {
	if (_is_fallback_mode()) {
		values[p_name] = p_value;
		bool listed = false;
		for (const List<PropertyInfo>::Element *e = properties.front(); e != nullptr; e = e->next()) {
			const PropertyInfo &property = e->get();
			if (property.name == p_name) {
				listed = true;
				break;
			}
		}
		if (!listed) {
			const Object *object = p_value.get_live_object();
			const bool is_node = object != nullptr && object->is_class(StringName("Node"));
			properties.push_back(PropertyInfo(p_value.get_type(), p_name,
					is_node ? PROPERTY_HINT_NODE_TYPE : PROPERTY_HINT_NONE, String(),
					PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_SCRIPT_VARIABLE));
		}
	}
	// The object's own property is never changed this way.
	if (r_valid != nullptr) {
		*r_valid = false;
	}
}

Variant PlaceHolderScriptInstance::property_get_fallback(const StringName &p_name, bool *r_valid) {
	if (_is_fallback_mode()) {
		const Variant *found = values.getptr(p_name);
		if (found == nullptr) {
			found = constants.getptr(p_name);
		}
		if (found != nullptr) {
			if (r_valid != nullptr) {
				*r_valid = true;
			}
			return *found;
		}
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return Variant();
}

void PlaceHolderScriptInstance::update(const List<PropertyInfo> &p_properties,
		const HashMap<StringName, Variant> &p_values) {
	HashSet<StringName> listed;
	for (const List<PropertyInfo>::Element *e = p_properties.front(); e != nullptr; e = e->next()) {
		const PropertyInfo &property = e->get();
		if (property.usage & (PROPERTY_USAGE_GROUP | PROPERTY_USAGE_CATEGORY | PROPERTY_USAGE_SUBGROUP)) {
			continue;
		}
		const StringName name = property.name;
		listed.insert(name);
		const Variant *stored = values.getptr(name);
		if (stored != nullptr && (property.type == Variant::NIL || stored->get_type() == property.type)) {
			continue;
		}
		if (const Variant *given = p_values.getptr(name)) {
			values[name] = *given;
		}
	}

	properties = p_properties;

	LocalVector<StringName> to_remove;
	for (const KeyValue<StringName, Variant> &entry : values) {
		if (!listed.has(entry.key)) {
			to_remove.push_back(entry.key);
		}
		Variant default_value;
		if (_get_default(entry.key, default_value) && default_value == entry.value) {
			to_remove.push_back(entry.key);
		}
	}
	for (const StringName &name : to_remove) {
		values.erase(name);
	}

	if (owner != nullptr && owner->get_script_instance() == this) {
		owner->notify_property_list_changed();
	}

	constants.clear();
	if (script.is_valid()) {
		script->get_constants(&constants);
	}
}
