#pragma once

#include "core/templates/hashfuncs.h"

#include <cstdint>

// The opaque handle by which servers give out the objects they own: the slot index in the owning
// allocator in bits 0-31 and the slot's validator in bits 32-62. The id 0 is the null handle.
class RID {
	friend class RID_AllocBase;
	uint64_t _id = 0;

public:
	bool operator==(const RID &p_rid) const { return _id == p_rid._id; }
	bool operator!=(const RID &p_rid) const { return _id != p_rid._id; }
	bool operator<(const RID &p_rid) const { return _id < p_rid._id; }
	bool operator<=(const RID &p_rid) const { return _id <= p_rid._id; }
	bool operator>(const RID &p_rid) const { return _id > p_rid._id; }
	bool operator>=(const RID &p_rid) const { return _id >= p_rid._id; }

	bool is_valid() const { return _id != 0; }
	bool is_null() const { return _id == 0; }

	uint32_t get_local_index() const { return uint32_t(_id & 0xFFFFFFFF); }
	uint64_t get_id() const { return _id; }
	uint32_t hash() const { return hash_one_uint64(_id); }

	static RID from_uint64(uint64_t p_id) {
		RID rid;
		rid._id = p_id;
		return rid;
	}
};
