#include "core/object/ref_counted.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object_db.h"
#include "core/object/object_ov_extension.h"
#include "core/object/script_language.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/variant/variant_utility.h"

#include <thread>

RefCounted::RefCounted() :
		Object(true) {
	_define_ancestry(ANCESTRY_REF_COUNTED);
}

void RefCounted::_bind_methods() {
	ClassDB::bind_method("init_ref", &RefCounted::init_ref);
	ClassDB::bind_method("reference", &RefCounted::reference);
	ClassDB::bind_method("unreference", &RefCounted::unreference);
	ClassDB::bind_method("get_reference_count", &RefCounted::get_reference_count);
}

bool RefCounted::reference() {
	uint32_t count = refcount.load(std::memory_order_acquire);
	do {
		if (count == 0) {
			return false;
		}
	} while (!refcount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel));
	const uint32_t now = count + 1;
	if (now == 2) {
		_notify_referenced();
	}
	return now != 0;
}

void RefCounted::_notify_referenced() {
	if (ScriptInstance *instance = get_script_instance()) {
		instance->refcount_incremented();
	}
	ObjectOVExtension *extension = get_extension_class();
	if (extension != nullptr && extension->reference != nullptr) {
		extension->reference(get_extension_instance());
	}
	MutexGuard guard(_instance_binding_mutex);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		const InstanceBinding &binding = _instance_bindings[i];
		if (binding.reference_callback != nullptr) {
			binding.reference_callback(binding.token, binding.binding, true);
		}
	}
}

bool RefCounted::_notify_unreferenced(bool &r_die) {
	if (ScriptInstance *instance = get_script_instance()) {
		r_die = instance->refcount_decremented() && r_die;
	}
	ObjectOVExtension *extension = get_extension_class();
	if (extension != nullptr && extension->unreference != nullptr) {
		extension->unreference(get_extension_instance());
	}
	bool keep = true;
	MutexGuard guard(_instance_binding_mutex);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		const InstanceBinding &binding = _instance_bindings[i];
		if (binding.reference_callback != nullptr) {
			keep = binding.reference_callback(binding.token, binding.binding, false) && keep;
		}
	}
	return keep;
}

bool RefCounted::unreference() {
	unreferencing.fetch_add(1, std::memory_order_acq_rel);
	const uint32_t now = refcount.fetch_sub(1, std::memory_order_acq_rel) - 1;
	bool die = now == 0;
	if (now > 1) {
		// Also a count that was already 0 and wrapped: nobody is told.
		unreferencing.fetch_sub(1, std::memory_order_acq_rel);
		return false;
	}
	const bool keep = _notify_unreferenced(die);
	unreferencing.fetch_sub(1, std::memory_order_acq_rel);
	if (!(die && keep)) {
		return false;
	}
	// Another thread still inside unreference of this object must leave before it is destroyed.
	while (unreferencing.load(std::memory_order_acquire) != 0) {
		std::this_thread::yield();
	}
	return true;
}

bool RefCounted::init_ref() {
	if (!reference()) {
		return false;
	}
	if (refcount_init.load(std::memory_order_acquire) == 1 &&
			refcount_init.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		unreference();
	}
	return true;
}

void RefCounted::rearm_init_ref() {
	uint32_t count = refcount_init.load(std::memory_order_acquire);
	do {
		if (count == 0 || count + 1 == 0) {
			refcount_init.store(1, std::memory_order_release);
			return;
		}
	} while (!refcount_init.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel));
}

void release_reference(RefCounted *p_object) {
	if (p_object->unreference()) {
		memdelete(p_object);
	}
}

void WeakRef::_bind_methods() {
	ClassDB::bind_method("get_ref", &WeakRef::get_ref);
}

Variant WeakRef::get_ref() const {
	if (target.is_null()) {
		return Variant();
	}
	Object *object = ObjectDB::get_instance(target);
	if (object == nullptr) {
		return Variant();
	}
	RefCounted *counted = Object::cast_to<RefCounted>(object);
	if (counted == nullptr) {
		return Variant(object);
	}
	Ref<RefCounted> held(counted);
	if (held.is_null()) {
		return Variant(static_cast<const Object *>(nullptr));
	}
	return Variant(static_cast<const Object *>(counted));
}

void WeakRef::set_target_object(const Object *p_object) {
	target = p_object != nullptr ? p_object->get_instance_id() : ObjectID();
}

void WeakRef::set_target_reference(const Ref<RefCounted> &p_reference) {
	target = p_reference.is_valid() ? p_reference->get_instance_id() : ObjectID();
}

Variant weakref(const Variant &p_object, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_OK;
	if (p_object.get_type() == Variant::NIL) {
		Ref<WeakRef> empty;
		empty.instantiate();
		return empty;
	}
	if (p_object.get_type() != Variant::OBJECT) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 0;
		r_error.expected = Variant::OBJECT;
		return Variant();
	}
	Ref<WeakRef> weak;
	weak.instantiate();
	Object *object = p_object.get_live_object();
	RefCounted *counted = Object::cast_to<RefCounted>(object);
	if (counted != nullptr) {
		// Only while a reference can still be taken: an object being destroyed is not remembered.
		const Ref<RefCounted> held(p_object);
		weak->set_target_reference(held);
	} else {
		weak->set_target_object(object);
	}
	return weak;
}

namespace {

void weakref_call(Variant *r_ret, const Variant **p_args, int32_t, Callable::CallError &r_error) {
	*r_ret = weakref(*p_args[0], r_error);
}

void weakref_validated_call(Variant *r_ret, const Variant **p_args, int32_t) {
	Callable::CallError error;
	*r_ret = weakref(*p_args[0], error);
}

void weakref_ptr_call(void *r_ret, const void **p_args, int32_t) {
	Callable::CallError error;
	*static_cast<Variant *>(r_ret) = weakref(*static_cast<const Variant *>(p_args[0]), error);
}

Variant::Type weakref_argument_type(int32_t) {
	return Variant::NIL;
}

} // namespace

void register_weakref_utility_function() {
	UtilityFunctionInfo info;
	info.call_utility = &weakref_call;
	info.validated_call_utility = &weakref_validated_call;
	info.ptr_call_utility = &weakref_ptr_call;
	info.returns_value = true;
	info.argcount = 1;
	info.get_arg_type = &weakref_argument_type;
	info.return_type = Variant::NIL;
	info.category = UTILITY_CATEGORY_GENERAL;
	Vector<String> argument_names;
	argument_names.push_back("obj");
	register_utility_function("weakref", argument_names, info);
}
