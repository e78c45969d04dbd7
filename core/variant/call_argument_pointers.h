#pragma once

#include "core/os/memory.h"

#include <cstdint>

class Variant;

// The argument pointers of one forwarded call. Argument counts come from scripts and extensions, so
// the list lives inside this object while it is short and on the heap beyond that, never in a
// stack array sized by the caller.
class CallArgumentPointers {
	static constexpr int64_t INLINE_CAPACITY = 16;

	const Variant *inline_pointers[INLINE_CAPACITY];
	const Variant **pointers = inline_pointers;

public:
	// Room for `p_count` pointers; a count of 0 or less gives an empty list.
	explicit CallArgumentPointers(int64_t p_count) {
		if (p_count > INLINE_CAPACITY) {
			pointers = static_cast<const Variant **>(memalloc(sizeof(const Variant *) * size_t(p_count)));
		}
	}
	~CallArgumentPointers() {
		if (pointers != inline_pointers) {
			memfree(pointers);
		}
	}
	CallArgumentPointers(const CallArgumentPointers &) = delete;
	CallArgumentPointers &operator=(const CallArgumentPointers &) = delete;

	const Variant **ptr() { return pointers; }
	const Variant *&operator[](int64_t p_index) { return pointers[p_index]; }
};
