#pragma once

#include "core/object/object_id.h"
#include "core/os/spin_lock.h"
#include "core/reporting/error_macros.h"

#include <atomic>
#include <cstdint>

class Object;

// The table of every live object, by ObjectID. A slot freed by an object's removal is the next one
// reused; its validator changes, so ids of removed objects yield null, never another object.
class ObjectDB {
	friend class Object;
	friend struct ObjectDBTestAccess;

public:
	// The 24-bit slot index bounds the table.
	static constexpr uint32_t MAX_SLOTS = uint32_t(1) << ObjectID::SLOT_BITS;

	typedef void (*DebugFunc)(Object *p_object, void *p_user_data);

private:
	struct ObjectSlot {
		uint64_t validator : 39; // 0 while free.
		uint64_t next_free : 24; // A free slot; meaningful at positions from `slot_count` on.
		uint64_t is_ref_counted : 1;
		Object *object;
	};

	static inline SpinLock spin_lock;
	// Both are written under the lock; the range test of a lookup and the object count read them
	// without it.
	static inline std::atomic<uint32_t> slot_count{ 0 };
	static inline std::atomic<uint32_t> slot_max{ 0 };
	static inline ObjectSlot *object_slots = nullptr;
	static inline uint64_t validator_counter = 0;

	// Only the Object constructors and the removal paths of Object call these.
	static ObjectID add_instance(Object *p_object);
	static void remove_instance(ObjectID p_id);

public:
	// Null for 0, for an id whose object is gone, and (with a report) for a slot beyond the table.
	static Object *get_instance(ObjectID p_id) {
		const uint32_t slot = p_id.get_slot();
		{
			const uint32_t slot_max = ObjectDB::slot_max.load(std::memory_order_relaxed);
			FAIL_COND_V(slot >= slot_max, nullptr);
		}
		spin_lock.lock();
		const ObjectSlot &entry = object_slots[slot];
		Object *object = entry.validator == p_id.get_validator() ? entry.object : nullptr;
		spin_lock.unlock();
		return object;
	}

	// Calls `p_func` for every live object in slot order, with the table locked: the callback must
	// not create, delete or look up objects.
	static void for_each_object(DebugFunc p_func, void *p_user_data);
	// Read without the lock.
	static uint32_t get_object_count() { return slot_count.load(std::memory_order_relaxed); }

	static void setup() {}
	// Reports the objects still alive and releases the table; once only, at shutdown.
	static void cleanup();
};
