#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind.h"
#include "core/object/object_ov_extension.h"
#include "core/object/ov_virtual.h"
#include "core/object/script_language.h"
#include "core/string/vformat.h"
#include "core/variant/array.h"
#include "core/variant/call_argument_pointers.h"

namespace {

const StringName &free_method_name() {
	static const StringName name("free");
	return name;
}

// "call", "call_deferred" and "emit_signal" take the name first: none, or one that is not text, is
// refused through the call error.
bool check_leading_name(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 1;
		return false;
	}
	const Variant::Type type = p_args[0]->get_type();
	if (type != Variant::STRING && type != Variant::STRING_NAME) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		return false;
	}
	return true;
}

} // namespace

Variant Object::callp(const StringName &p_method, const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_OK;
	if (p_method == free_method_name()) {
		if (is_ref_counted()) {
			// Its references would dangle: a reference-counted object goes with its last reference.
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			FAIL_FUNC_V_MSG(Variant(), "Can't free a RefCounted object.");
		}
		memdelete(this);
		r_error.error = Callable::CallError::CALL_OK;
		return Variant();
	}

	Variant result;
	if (script_instance != nullptr) {
		result = script_instance->callp(p_method, p_args, p_argcount, r_error);
		if (r_error.error != Callable::CallError::CALL_ERROR_INVALID_METHOD &&
				r_error.error != Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL) {
			return result;
		}
	}
	MethodBind *method = ClassDB::get_method(get_class_name(), p_method);
	if (method == nullptr) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return result;
	}
	return method->call(this, p_args, p_argcount, r_error);
}

Variant Object::callp_const(const StringName &p_method, const Variant **p_args, int p_argcount,
		Callable::CallError &r_error) const {
	r_error.error = Callable::CallError::CALL_OK;
	if (p_method == free_method_name()) {
		r_error.error = Callable::CallError::CALL_ERROR_METHOD_NOT_CONST;
		return Variant();
	}

	Variant result;
	if (script_instance != nullptr) {
		result = script_instance->call_const(p_method, p_args, p_argcount, r_error);
		switch (r_error.error) {
			case Callable::CallError::CALL_OK:
			case Callable::CallError::CALL_ERROR_INVALID_ARGUMENT:
			case Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS:
			case Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS:
				return result;
			default:
				break;
		}
	}
	MethodBind *method = ClassDB::get_method(get_class_name(), p_method);
	if (method == nullptr) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return result;
	}
	if (!method->is_const()) {
		r_error.error = Callable::CallError::CALL_ERROR_METHOD_NOT_CONST;
		return result;
	}
	return method->call(const_cast<Object *>(this), p_args, p_argcount, r_error);
}

Variant Object::callv(const StringName &p_method, const Array &p_args) {
	const int count = p_args.size();
	CallArgumentPointers pointers(count);
	for (int i = 0; i < count; i++) {
		pointers[i] = &p_args[i];
	}
	Callable::CallError error;
	const Variant result = callp(p_method, pointers.ptr(), count, error);
	if (error.error != Callable::CallError::CALL_OK) {
		FAIL_FUNC_V_MSG(Variant(), vformat("Error calling method from 'callv': %s.",
										   Variant::describe_call_error(this, p_method, pointers.ptr(), count, error)));
	}
	return result;
}

Variant Object::_call_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!check_leading_name(p_args, p_argcount, r_error)) {
		return Variant();
	}
	const StringName method = *p_args[0];
	return callp(method, &p_args[1], p_argcount - 1, r_error);
}

Variant Object::_call_deferred_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!check_leading_name(p_args, p_argcount, r_error)) {
		return Variant();
	}
	r_error.error = Callable::CallError::CALL_OK;
	const StringName method = *p_args[0];
	MessageQueue::get_singleton()->push_callp(get_instance_id(), method, &p_args[1], p_argcount - 1, true);
	return Variant();
}

void Object::push_deferred_call(const StringName &p_method, const Variant **p_args, int p_argcount) {
	MessageQueue::get_singleton()->push_callp(get_instance_id(), p_method, p_args, p_argcount, false);
}

void Object::set_deferred(const StringName &p_property, const Variant &p_value) {
	MessageQueue::get_singleton()->push_set(get_instance_id(), p_property, p_value);
}

bool Object::has_method(const StringName &p_method) const {
	if (p_method == free_method_name()) {
		return true;
	}
	if (script_instance != nullptr && script_instance->has_method(p_method)) {
		return true;
	}
	if (ClassDB::get_method(get_class_name(), p_method) != nullptr) {
		return true;
	}
	if (has_ancestry(ANCESTRY_SCRIPT)) {
		return static_cast<const Script *>(this)->has_static_method(p_method);
	}
	return false;
}

int Object::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	if (p_method == free_method_name()) {
		if (r_is_valid != nullptr) {
			*r_is_valid = true;
		}
		return 0;
	}
	bool valid = false;
	int count = 0;
	if (script_instance != nullptr) {
		count = script_instance->get_method_argument_count(p_method, &valid);
	}
	if (!valid) {
		count = ClassDB::get_method_argument_count(get_class_name(), p_method, &valid);
	}
	if (!valid && has_ancestry(ANCESTRY_SCRIPT)) {
		Ref<Script> script(const_cast<Script *>(static_cast<const Script *>(this)));
		while (script.is_valid() && !valid) {
			count = script->get_script_method_argument_count(p_method, &valid);
			script = script->get_base_script();
		}
	}
	if (!valid) {
		count = 0;
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = valid;
	}
	return count;
}

void Object::get_method_list(List<MethodInfo> *p_list) const {
	ClassDB::get_method_list(get_class_name(), p_list);
	if (script_instance != nullptr) {
		script_instance->get_method_list(p_list);
	}
}

// How an extension's virtual implementation is called when it was found as a plain function.
typedef void (*ExtensionVirtualFunc)(void *p_instance, const void **p_args, void *r_ret);

// Whether the lookup that get_virtual_method_ptr uses answers call data (run through
// call_virtual_with_data) rather than a function.
static bool virtual_lookup_gives_call_data(const ObjectOVExtension *p_extension) {
	if (p_extension->call_virtual_with_data == nullptr) {
		return false;
	}
	return p_extension->get_virtual_call_data != nullptr ||
			(p_extension->get_virtual == nullptr && p_extension->get_virtual_call_data_legacy != nullptr);
}

void Object::get_virtual_method_ptr(uint32_t p_hash, void **r_slot, const StringName &p_name,
		bool p_compatibility) const {
	const ObjectOVExtension *extension = _extension;
	void *handle = nullptr;
	if (extension != nullptr) {
		void *userdata = extension->class_userdata;
		if (extension->get_virtual_call_data != nullptr && extension->call_virtual_with_data != nullptr) {
			handle = extension->get_virtual_call_data(userdata, &p_name, p_hash);
		} else if (extension->get_virtual != nullptr) {
			handle = extension->get_virtual(userdata, &p_name, p_hash);
		} else if (p_compatibility ||
				ClassDB::get_virtual_method_compatibility_hashes(get_class_name(), p_name).is_empty()) {
			// Names alone are trusted only while no older signature of the virtual exists.
			if (extension->get_virtual_call_data_legacy != nullptr && extension->call_virtual_with_data != nullptr) {
				handle = extension->get_virtual_call_data_legacy(userdata, &p_name);
			} else if (extension->get_virtual_legacy != nullptr) {
				handle = extension->get_virtual_legacy(userdata, &p_name);
			}
		}
	}
	*r_slot = handle != nullptr ? handle : reinterpret_cast<void *>(~uintptr_t(0));
}

bool Object::call_virtual_script(const StringName &p_name, const Variant **p_args, int p_argcount, Variant &r_ret) {
	if (script_instance == nullptr || !script_instance->has_method(p_name)) {
		return false;
	}
	Callable::CallError error;
	r_ret = script_instance->callp(p_name, p_args, p_argcount, error);
	return error.error == Callable::CallError::CALL_OK;
}

bool Object::call_virtual_extension(const OVVirtualMethod &p_method, void **r_slot, const void **p_args, void *r_ret) {
	if (_extension == nullptr) {
		return false;
	}
	if (*r_slot == nullptr) {
		get_virtual_method_ptr(p_method.hash, r_slot, p_method.name, false);
	}
	void *handle = *r_slot;
	if (handle == reinterpret_cast<void *>(~uintptr_t(0))) {
		return false;
	}
	if (virtual_lookup_gives_call_data(_extension)) {
		_extension->call_virtual_with_data(_extension_instance, &p_method.name, handle, p_args, r_ret);
	} else {
		reinterpret_cast<ExtensionVirtualFunc>(handle)(_extension_instance, p_args, r_ret);
	}
	return true;
}

void Object::report_missing_virtual(OVVirtualMethod &p_method) const {
	if (!p_method.required || p_method.missing_reported.exchange(true)) {
		return;
	}
	REPORT_ERROR("Required virtual method " + String(get_class_name()) + "::" + String(p_method.name) +
			" must be overridden before calling.");
}

OVVirtualMethod::OVVirtualMethod(const char *p_name, bool p_required, const MethodInfo &p_description) :
		name(p_name), hash(p_description.compatibility_hash()), required(p_required) {}
