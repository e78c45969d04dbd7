#include "core/extension/ov_extension_method_bind.h"

#include "core/object/object.h"

OVExtensionMethodBind::OVExtensionMethodBind(const StringName &p_class, const Description &p_description) :
		method_userdata(p_description.method_userdata),
		call_func(p_description.call_func),
		ptrcall_func(p_description.ptrcall_func),
		return_value(p_description.return_value),
		arguments(p_description.arguments),
		vararg((p_description.method_flags & METHOD_FLAG_VARARG) != 0) {
	set_name(p_description.name);
	set_instance_class(p_class);
	set_hint_flags(p_description.method_flags);
	set_const((p_description.method_flags & METHOD_FLAG_CONST) != 0);
	set_static((p_description.method_flags & METHOD_FLAG_STATIC) != 0);
	set_returns(p_description.has_return_value);
	generate_argument_types(int(arguments.size()));
	set_default_arguments(p_description.default_arguments);
}

void *OVExtensionMethodBind::_instance_of(const Object *p_object) {
	return p_object != nullptr ? p_object->get_extension_instance() : nullptr;
}

Variant::Type OVExtensionMethodBind::gen_argument_type(int p_arg) const {
	return gen_argument_type_info(p_arg).type;
}

PropertyInfo OVExtensionMethodBind::gen_argument_type_info(int p_arg) const {
	if (p_arg < 0) {
		return has_return() ? return_value : PropertyInfo();
	}
	return p_arg < arguments.size() ? arguments[p_arg] : PropertyInfo();
}

Variant OVExtensionMethodBind::call(Object *p_object, const Variant **p_args, int p_arg_count,
		Callable::CallError &r_error) const {
	Variant result;
	r_error.error = Callable::CallError::CALL_OK;
	if (call_func != nullptr) {
		call_func(method_userdata, _instance_of(p_object), p_args, p_arg_count, &result, &r_error);
	}
	return result;
}

void OVExtensionMethodBind::validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const {
	Callable::CallError error;
	Variant result = call(p_object, p_args, get_argument_count(), error);
	if (has_return() && r_ret != nullptr) {
		*r_ret = result;
	}
}

void OVExtensionMethodBind::ptrcall(Object *p_object, const void **p_args, void *r_ret) const {
	if (ptrcall_func != nullptr) {
		ptrcall_func(method_userdata, _instance_of(p_object), p_args, r_ret);
	}
}
