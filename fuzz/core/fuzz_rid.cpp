#include "core/templates/rid_owner.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// RID_Alloc driven by outside input: handles forged from raw bytes, stale handles and double frees
// must resolve to null or be refused, never reach a freed slot or disturb the live ones.

#define FUZZ_CHECK(m_cond)     \
	if (!(m_cond)) {           \
		__builtin_trap();      \
	} else                     \
		((void)0)

namespace {

class Reader {
	const uint8_t *data;
	size_t size;
	size_t pos = 0;

public:
	Reader(const uint8_t *p_data, size_t p_size) :
			data(p_data), size(p_size) {}
	bool more() const { return pos < size; }
	uint8_t byte() { return pos < size ? data[pos++] : 0; }
	uint64_t u64() {
		uint64_t value = 0;
		for (int i = 0; i < 8; i++) {
			value |= uint64_t(byte()) << (8 * i);
		}
		return value;
	}
};

template <bool THREAD_SAFE>
void fuzz_alloc(Reader &p_in) {
	RID_Alloc<uint64_t, THREAD_SAFE> alloc(16384);
	std::unordered_map<uint64_t, uint64_t> live; // Initialised handles and their values.
	std::unordered_set<uint64_t> reserved; // Allocated, not yet initialised.
	std::vector<uint64_t> seen; // Every handle ever given out, live or not.
	while (p_in.more()) {
		const uint8_t op = p_in.byte() % 6;
		switch (op) {
			case 0: {
				const uint64_t value = p_in.u64();
				const RID rid = alloc.make_rid(value);
				if (rid.is_valid()) {
					live[rid.get_id()] = value;
					seen.push_back(rid.get_id());
				}
			} break;
			case 1: {
				const RID rid = alloc._allocate_rid();
				if (rid.is_valid()) {
					reserved.insert(rid.get_id());
					seen.push_back(rid.get_id());
				}
			} break;
			case 2: {
				// Initialise a reserved handle, or try an arbitrary one.
				uint64_t id = p_in.u64();
				if (!reserved.empty() && (id & 1)) {
					id = *reserved.begin();
				}
				const bool was_reserved = reserved.erase(id) == 1;
				alloc.initialize_rid(RID::from_uint64(id), id);
				if (was_reserved) {
					live[id] = id;
				}
			} break;
			case 3: {
				// Free a handle seen before (perhaps already freed) or a forged one.
				uint64_t id = p_in.u64();
				if (!seen.empty() && (id & 1)) {
					id = seen[(id >> 1) % seen.size()];
				}
				alloc.free(RID::from_uint64(id));
				live.erase(id);
			} break;
			default: {
				// Resolve a forged handle aimed at the slots in use.
				uint64_t id = p_in.u64();
				if (op == 4) {
					id = (id & 0x7FFFFFFF00000000ULL) | (id & 0xFF);
				}
				if (!seen.empty() && op == 5) {
					id = seen[id % seen.size()];
				}
				const uint64_t *value = alloc.get_or_null(RID::from_uint64(id));
				auto it = live.find(id);
				FUZZ_CHECK((value != nullptr) == (it != live.end()));
				FUZZ_CHECK(!value || *value == it->second);
				FUZZ_CHECK(alloc.owns(RID::from_uint64(id)) == (it != live.end()));
			} break;
		}
		FUZZ_CHECK(alloc.get_rid_count() == live.size() + reserved.size());
	}
	for (const auto &[id, value] : live) {
		FUZZ_CHECK(*alloc.get_or_null(RID::from_uint64(id)) == value);
		alloc.free(RID::from_uint64(id));
	}
	for (uint64_t id : reserved) {
		// Reserved handles cannot be freed; initialise them first so the allocator ends empty.
		alloc.initialize_rid(RID::from_uint64(id), 0);
		alloc.free(RID::from_uint64(id));
	}
	FUZZ_CHECK(alloc.get_rid_count() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1) {
		return 0;
	}
	Reader in(p_data + 1, p_size - 1);
	if (p_data[0] & 1) {
		fuzz_alloc<true>(in);
	} else {
		fuzz_alloc<false>(in);
	}
	return 0;
}
