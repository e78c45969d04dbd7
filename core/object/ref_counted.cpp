#include "core/object/ref_counted.h"

#include "core/object/object_db.h"
#include "core/object/object_ov_extension.h"
#include "core/object/script_language.h"
#include "core/os/memory.h"

#include <thread>

RefCounted::RefCounted() :
		Object(true) {
	_define_ancestry(ANCESTRY_REF_COUNTED);
}

void RefCounted::_bind_methods() {
	// Script methods are bound once the class database frees its binds at teardown.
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
	// Script methods are bound once the class database frees its binds at teardown.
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
