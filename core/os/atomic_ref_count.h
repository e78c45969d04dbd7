#pragma once

#include "core/os/atomic_number.h"

#include <cstdint>

// An atomic reference count that refuses new references once it has reached 0.
class AtomicRefCount {
	AtomicNumber<uint32_t> count;

public:
	void init(uint32_t p_value = 1) { count.set(p_value); }
	// Adds one unless the count is 0; false when it was 0.
	bool ref() { return count.increment_if_nonzero() != 0; }
	// Subtracts one; true when the count reaches 0 and the holder must free the object.
	bool unref() { return count.decrement() == 0; }
	uint32_t get() const { return count.get(); }
};
