#pragma once

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/object_ov_extension.h"

#include "tests/core/string/string_name_test_access.h"

#include <cstdint>

// What the object-model tests reach behind the public surface.
struct ObjectTestAccess {
	static void set_extension(Object *p_object, ObjectOVExtension *p_extension, void *p_instance) {
		p_object->_extension = p_extension;
		p_object->_extension_instance = p_instance;
	}
	// Gives the object another id and answers the one it had; for texts that show the id.
	static ObjectID swap_id(Object *p_object, ObjectID p_id) {
		const ObjectID previous = p_object->_instance_id;
		p_object->_instance_id = p_id;
		return previous;
	}
	static const OVType *cached_ovtype(const Object *p_object) { return p_object->_ovtype_ptr; }
	static bool has_signal_lock(const Object *p_object) { return p_object->signal_lock != nullptr; }
};

struct ObjectDBTestAccess {
	// The whole table, so that a test can run on an empty one and put the shared one back.
	struct State {
		uint32_t slot_count = 0;
		uint32_t slot_max = 0;
		ObjectDB::ObjectSlot *object_slots = nullptr;
		uint64_t validator_counter = 0;
	};

	static void swap_state(State &r_state) {
		const State current{ ObjectDB::slot_count.load(), ObjectDB::slot_max.load(), ObjectDB::object_slots,
			ObjectDB::validator_counter };
		ObjectDB::slot_count.store(r_state.slot_count);
		ObjectDB::slot_max.store(r_state.slot_max);
		ObjectDB::object_slots = r_state.object_slots;
		ObjectDB::validator_counter = r_state.validator_counter;
		r_state = current;
	}
	static uint32_t slot_max() { return ObjectDB::slot_max.load(); }
	static uint64_t validator_counter() { return ObjectDB::validator_counter; }
	static void set_validator_counter(uint64_t p_counter) { ObjectDB::validator_counter = p_counter; }
	// Pretends the table is full at its largest size, without memory behind it.
	static void pretend_full() {
		ObjectDB::slot_count.store(ObjectDB::MAX_SLOTS);
		ObjectDB::slot_max.store(ObjectDB::MAX_SLOTS);
	}
};

struct ClassDBTestAccess {
	static ClassDB::ClassInfo *class_info(const StringName &p_class) { return ClassDB::_classes_table().getptr(p_class); }
};

// Names must exist before any class record is made, and Object's own constants are bound before a
// test's record freezes Object's.
inline void ensure_object_model_ready() {
	ensure_string_names_configured();
	Object::initialize_class();
}
