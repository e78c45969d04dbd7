#include "core/object/object.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/variant/call_argument_pointers.h"
#include "core/object/script_language.h"
#include "core/variant/variant.h"
#include "core/variant/variant_builtin_method_lookup.h"

void Variant::callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
		Callable::CallError &r_error) {
	if (type == OBJECT) {
		Object *object = get_live_object();
		if (object == nullptr) {
			r_error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
			return;
		}
		r_ret = object->callp(p_method, p_args, p_argcount, r_error);
		return;
	}
	r_error.error = Callable::CallError::CALL_OK;
	BuiltinMethodCallEntry entry;
	if (!find_builtin_method_for_call(type, p_method, entry)) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return;
	}
	entry.call(this, p_args, p_argcount, r_ret, *entry.default_arguments, r_error);
}

void Variant::callp_const(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
		Callable::CallError &r_error) const {
	if (type == OBJECT) {
		const Object *object = get_live_object();
		if (object == nullptr) {
			r_error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
			return;
		}
		r_ret = object->callp_const(p_method, p_args, p_argcount, r_error);
		return;
	}
	r_error.error = Callable::CallError::CALL_OK;
	BuiltinMethodCallEntry entry;
	if (!find_builtin_method_for_call(type, p_method, entry)) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return;
	}
	if (!entry.is_const) {
		r_error.error = Callable::CallError::CALL_ERROR_METHOD_NOT_CONST;
		return;
	}
	// A const method leaves its base as it was.
	entry.call(const_cast<Variant *>(this), p_args, p_argcount, r_ret, *entry.default_arguments, r_error);
}

void Variant::call_static(Type p_type, const StringName &p_method, const Variant **p_args, int p_argcount,
		Variant &r_ret, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_OK;
	BuiltinMethodCallEntry entry;
	if (!find_builtin_method_for_call(p_type, p_method, entry)) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return;
	}
	if (!entry.is_static) {
		r_error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
		return;
	}
	entry.call(nullptr, p_args, p_argcount, r_ret, *entry.default_arguments, r_error);
}

static String describe_call_error_reason(const Variant **p_argptrs, int p_argcount, const Callable::CallError &p_error) {
	switch (p_error.error) {
		case Callable::CallError::CALL_ERROR_INVALID_METHOD:
			return "Method not found";
		case Callable::CallError::CALL_ERROR_INVALID_ARGUMENT: {
			const int index = p_error.argument;
			const String expected = Variant::get_type_name(Variant::Type(p_error.expected));
			const String given = (p_argptrs != nullptr && index >= 0 && index < p_argcount)
					? Variant::get_type_name(p_argptrs[index]->get_type())
					: String("[missing argptr, type unknown]");
			return "Cannot convert argument " + String::num_int64(int64_t(index) + 1) + " from " + given + " to " +
					expected;
		}
		case Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS:
		case Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS:
			return "Method expected " + String::num_int64(p_error.expected) + " argument(s), but called with " +
					String::num_int64(p_argcount);
		case Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL:
			return "Instance is null";
		case Callable::CallError::CALL_ERROR_METHOD_NOT_CONST:
			return "Method not const in const instance";
		default:
			return String();
	}
}

String Variant::describe_call_error(const Object *p_base, const StringName &p_method, const Variant **p_argptrs,
		int p_argcount, const Callable::CallError &p_error) {
	if (p_error.error == Callable::CallError::CALL_OK) {
		return "Call OK";
	}
	const String reason = describe_call_error_reason(p_argptrs, p_argcount, p_error);
	String base_text;
	if (p_base != nullptr) {
		base_text = p_base->get_class_name();
		const Script *script = Object::cast_to<Script>(p_base->get_script().get_live_object());
		if (script != nullptr && script->get_path().is_resource_file()) {
			base_text += "(" + script->get_path().get_file() + ")";
		}
		base_text += "::";
	}
	return "'" + base_text + String(p_method) + "': " + reason;
}

String Variant::describe_call_error(const StringName &p_method, const Variant **p_argptrs, int p_argcount,
		const Callable::CallError &p_error) {
	return describe_call_error(nullptr, p_method, p_argptrs, p_argcount, p_error);
}

String Variant::describe_callable_error(const Callable &p_callable, const Variant **p_argptrs, int p_argcount,
		const Callable::CallError &p_error) {
	Vector<Variant> binds;
	p_callable.get_bound_arguments_ref(binds);
	const int unbinds = p_callable.get_unbound_arguments_count();
	const int received = p_argcount - unbinds;
	if (received < 0) {
		return "Callable unbinds " + String::num_int64(unbinds) + " arguments, but called with " +
				String::num_int64(p_argcount);
	}
	// The arguments the target received: the ones the unbinds kept, then the bound values.
	const int64_t total = int64_t(received) + binds.size();
	CallArgumentPointers pointers(total);
	for (int i = 0; i < received; i++) {
		pointers[i] = p_argptrs[i];
	}
	for (int64_t i = 0; i < binds.size(); i++) {
		pointers[received + i] = &binds[i];
	}
	return describe_call_error(p_callable.get_object(), p_callable.get_method(), pointers.ptr(), int(total), p_error);
}

void Variant::_variant_call_error(const String &p_method, const Callable::CallError &p_error) const {
	String message;
	switch (p_error.error) {
		case Callable::CallError::CALL_ERROR_INVALID_ARGUMENT:
			message = "Invalid type for argument #" + String::num_int64(p_error.argument) + ", expected '" +
					get_type_name(Type(p_error.expected)) + "'.";
			break;
		case Callable::CallError::CALL_ERROR_INVALID_METHOD:
			message = "Invalid method '" + p_method + "' for type '" + get_type_name(type) + "'.";
			break;
		case Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS:
			message = "Too many arguments for method '" + p_method + "'";
			break;
		default:
			return;
	}
	report_error("_variant_call_error", __FILE__, __LINE__, message);
}
