#include "core/variant/container_type_validate.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/variant/callable.h"

bool ContainerTypeValidate::validate(Variant &r_variant, const char *p_operation) const {
	if (type == Variant::NIL) {
		return true;
	}
	return _internal_validate(r_variant, p_operation);
}

bool ContainerTypeValidate::_internal_validate(Variant &r_variant, const char *p_operation) const {
	const Variant::Type value_type = r_variant.get_type();
	if (value_type == type) {
		return type != Variant::OBJECT || _internal_validate_object(r_variant, p_operation);
	}
	if (value_type == Variant::NIL && type == Variant::OBJECT) {
		return true;
	}
	if (Variant::can_convert_strict(value_type, type)) {
		const Variant *args[1] = { &r_variant };
		Callable::CallError ce;
		Variant converted;
		Variant::construct(type, converted, args, 1, ce);
		if (ce.error == Callable::CallError::CALL_OK) {
			r_variant = converted;
			return true;
		}
	}
	FAIL_FUNC_V_MSG(false, vformat("Attempted to %s a variable of type '%s' into a %s of type '%s'.", p_operation,
								   Variant::get_type_name(value_type), place_name, Variant::get_type_name(type)));
}

bool ContainerTypeValidate::_internal_validate_object(const Variant &p_variant, const char *p_operation) const {
	// A freed object is never touched: like a null object, it is accepted.
	const Object *object = p_variant.get_live_object();
	if (object == nullptr) {
		return true;
	}
	if (class_name == StringName()) {
		return true;
	}
	const StringName &object_class = object->get_class_name();
	if (object_class != class_name && !ClassDB::is_parent_class(object_class, class_name)) {
		FAIL_FUNC_V_MSG(false, vformat("Attempted to %s an object of type '%s' into a %s, which does not inherit from '%s'.",
									   p_operation, String(object_class), place_name, String(class_name)));
	}
	if (script.is_null()) {
		return true;
	}
	const Ref<Script> object_script = object->get_script();
	if (object_script.is_null() || (object_script != script && !object_script->inherits_script(script))) {
		FAIL_FUNC_V_MSG(false, vformat("Attempted to %s an object into a %s, that does not inherit from '%s'.",
									   p_operation, place_name, String(script->get_class_name())));
	}
	return true;
}

bool ContainerTypeValidate::operator==(const ContainerTypeValidate &p_other) const {
	return type == p_other.type && class_name == p_other.class_name && script == p_other.script;
}

bool ContainerTypeValidate::covers(const ContainerTypeValidate &p_other) const {
	if (type != p_other.type) {
		return false;
	}
	if (type != Variant::OBJECT) {
		return true;
	}
	if (class_name == StringName()) {
		return true;
	}
	if (p_other.class_name == StringName()) {
		return false;
	}
	if (class_name != p_other.class_name && !ClassDB::is_parent_class(p_other.class_name, class_name)) {
		return false;
	}
	if (script.is_null()) {
		return true;
	}
	if (p_other.script.is_null()) {
		return false;
	}
	return p_other.script == script || p_other.script->inherits_script(script);
}
