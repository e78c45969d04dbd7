#pragma once

#include "core/reporting/error_macros.h"
#include "core/templates/local_vector.h"

#include <cstdint>

// Slots that are handed out by id and recycled through a free list, most recently freed first.
// Slots never move and are never compacted, so an id stays valid until it is freed.
template <class T>
class PooledList {
	LocalVector<T> list;
	LocalVector<uint32_t> freelist;
	uint32_t _used_size = 0;

public:
	// Slots in use.
	uint32_t used_size() const { return _used_size; }
	// Slots ever created, in use or free.
	uint32_t size() const { return list.size(); }

	T &operator[](uint32_t p_index) { return list[p_index]; }
	const T &operator[](uint32_t p_index) const { return list[p_index]; }

	// Returns a slot and its id; a recycled slot keeps the contents it had when it was freed.
	T *request(uint32_t &r_id) {
		_used_size++;
		if (freelist.size()) {
			const uint32_t new_size = freelist.size() - 1;
			r_id = freelist[new_size];
			freelist.resize(new_size);
			return &list[r_id];
		}
		r_id = list.size();
		list.resize(r_id + 1);
		return &list[r_id];
	}

	void free(uint32_t p_id) {
		FAIL_UNSIGNED_INDEX(p_id, list.size());
		// A free with nothing in use is a double free: listing the id again would hand the slot out twice.
		FAIL_COND_MSG(!_used_size, "_used_size has become out of sync, have you double freed an item?");
		freelist.push_back(p_id);
		_used_size--;
	}
};
