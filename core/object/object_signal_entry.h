#pragma once

#include "core/object/object.h"
#include "core/object/property_info.h"

// A signal of an object with the connections made to it, keyed by each callable's base comparator.
struct Object::SignalEntry {
	struct Slot {
		// 0 for an ordinary connection; the number of connects of a reference-counted one.
		int32_t reference_count = 0;
		Connection conn;
		List<Connection>::Element *incoming_entry = nullptr; // The target's copy, if it has a target.
	};

	MethodInfo user_signal; // Empty name unless this is a user signal.
	HashMap<Callable, Slot> slot_map;
	bool removable = false; // Only user signals added by scripts.
};
