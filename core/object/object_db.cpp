#include "core/object/object_db.h"

#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

ObjectID ObjectDB::add_instance(Object *p_object) {
	spin_lock.lock();
	const uint32_t count = slot_count.load(std::memory_order_relaxed);
	const uint32_t capacity = slot_max.load(std::memory_order_relaxed);
	if (count == capacity) {
		if (capacity == MAX_SLOTS) [[unlikely]] {
			// A slot index wider than 24 bits would spill into the validator and alias other ids.
			spin_lock.unlock();
			FATAL_COND_MSG(capacity == MAX_SLOTS,
					vformat("ObjectDB is full: at most %d objects can be alive at once.", int64_t(MAX_SLOTS)));
		}
		const uint32_t new_capacity = capacity == 0 ? 1 : capacity * 2;
		ObjectSlot *slots = static_cast<ObjectSlot *>(realloc_static(object_slots, sizeof(ObjectSlot) * new_capacity));
		if (slots == nullptr) [[unlikely]] {
			spin_lock.unlock();
			FATAL_NOW_MSG("Out of memory");
		}
		for (uint32_t i = capacity; i < new_capacity; i++) {
			slots[i].object = nullptr;
			slots[i].is_ref_counted = 0;
			slots[i].validator = 0;
			slots[i].next_free = i;
		}
		object_slots = slots;
		slot_max.store(new_capacity, std::memory_order_relaxed);
	}

	const uint32_t slot = object_slots[count].next_free;
	if (object_slots[slot].object != nullptr) [[unlikely]] {
		spin_lock.unlock();
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"object_slots[slot].object != nullptr\" is true. Returning: ObjectID()");
		return ObjectID();
	}
	const bool ref_counted = p_object->is_ref_counted();
	object_slots[slot].object = p_object;
	object_slots[slot].is_ref_counted = ref_counted;
	validator_counter = (validator_counter + 1) & ObjectID::VALIDATOR_MASK;
	if (validator_counter == 0) [[unlikely]] {
		validator_counter = 1;
	}
	object_slots[slot].validator = validator_counter;
	const uint64_t id = (validator_counter << ObjectID::SLOT_BITS) | (ref_counted ? ObjectID::REF_COUNTED_BIT : 0) | slot;
	slot_count.store(count + 1, std::memory_order_relaxed);
	spin_lock.unlock();
	return ObjectID(id);
}

void ObjectDB::remove_instance(ObjectID p_id) {
	spin_lock.lock();
	const uint32_t slot = p_id.get_slot();
	const uint32_t count = slot_count.load(std::memory_order_relaxed) - 1;
	slot_count.store(count, std::memory_order_relaxed);
	object_slots[count].next_free = slot;
	object_slots[slot].validator = 0;
	object_slots[slot].is_ref_counted = 0;
	object_slots[slot].object = nullptr;
	spin_lock.unlock();
}

void ObjectDB::for_each_object(DebugFunc p_func, void *p_user_data) {
	spin_lock.lock();
	const uint32_t count = slot_count.load(std::memory_order_relaxed);
	const uint32_t capacity = slot_max.load(std::memory_order_relaxed);
	uint32_t found = 0;
	for (uint32_t i = 0; found < count && i < capacity; i++) {
		if (object_slots[i].validator == 0) {
			continue;
		}
		p_func(object_slots[i].object, p_user_data);
		found++;
	}
	spin_lock.unlock();
}

void ObjectDB::cleanup() {
	spin_lock.lock();
	const uint32_t count = slot_count.load(std::memory_order_relaxed);
	if (count != 0) {
		report_error("cleanup", __FILE__, __LINE__,
				vformat("%d ObjectDB %s leaked at exit (run with `--verbose` for details).", int64_t(count),
						count == 1 ? "instance was" : "instances were"),
				false, ERROR_TYPE_WARNING);
		if (is_verbose_output_enabled()) {
			const uint32_t capacity = slot_max.load(std::memory_order_relaxed);
			uint32_t found = 0;
			for (uint32_t i = 0; found < count && i < capacity; i++) {
				const ObjectSlot &entry = object_slots[i];
				if (entry.validator == 0) {
					continue;
				}
				found++;
				const uint64_t id = (uint64_t(entry.validator) << ObjectID::SLOT_BITS) |
						(entry.is_ref_counted ? ObjectID::REF_COUNTED_BIT : 0) | i;
				print_text_line(String("Leaked instance: ") + String(entry.object->get_class_name()) + ":" + String::num_uint64(id));
			}
			print_text_line("Hint: Leaked instances typically happen when nodes are removed from the scene tree (with `remove_child()`) but not freed (with `free()` or `queue_free()`).");
		}
	}
	if (object_slots != nullptr) {
		free_static(object_slots);
		object_slots = nullptr;
	}
	slot_count.store(0, std::memory_order_relaxed);
	slot_max.store(0, std::memory_order_relaxed);
	spin_lock.unlock();
}
