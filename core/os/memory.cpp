#include "core/os/memory.h"

#include <cstdlib>
#include <cstring>

static inline void *header_to_block(void *p_heap) {
	return static_cast<uint8_t *>(p_heap) + MEMORY_HEADER_SIZE;
}

static inline void *block_to_header(void *p_block) {
	return static_cast<uint8_t *>(p_block) - MEMORY_HEADER_SIZE;
}

// The heap request for a block of `p_bytes`; 0 when the header would overflow the size type, which
// is then refused like any allocation the heap cannot serve.
static inline bool padded_size(size_t p_bytes, bool p_pad_align, size_t &r_total) {
	if (!p_pad_align) {
		r_total = p_bytes;
		return true;
	}
	return !__builtin_add_overflow(p_bytes, MEMORY_HEADER_SIZE, &r_total);
}

namespace {

// The failure hook's state, per thread so that other threads' allocations go on as usual.
thread_local uint32_t allocations_to_skip = 0;
thread_local uint32_t allocations_to_fail = 0;

// Whether the hook refuses this request.
inline bool hook_refuses() {
	if (allocations_to_fail == 0) [[likely]] {
		return false;
	}
	if (allocations_to_skip > 0) {
		allocations_to_skip--;
		return false;
	}
	allocations_to_fail--;
	return true;
}

} // namespace

void memory_fail_allocations(uint32_t p_skip, uint32_t p_count) {
	allocations_to_skip = p_skip;
	allocations_to_fail = p_count;
}

void *alloc_static(size_t p_bytes, bool p_pad_align) {
	size_t total = 0;
	void *mem = !hook_refuses() && padded_size(p_bytes, p_pad_align, total) ? malloc(total) : nullptr;
	FAIL_NULL_V(mem, nullptr);
	if (!p_pad_align) {
		return mem;
	}
	*static_cast<uint64_t *>(mem) = p_bytes;
	return header_to_block(mem);
}

void *alloc_static_cleared(size_t p_bytes, bool p_pad_align) {
	size_t total = 0;
	void *mem = !hook_refuses() && padded_size(p_bytes, p_pad_align, total) ? calloc(1, total) : nullptr;
	if (mem == nullptr) [[unlikely]] {
		report_error("alloc_static", __FILE__, __LINE__, "Parameter \"mem\" is null.");
		return nullptr;
	}
	if (!p_pad_align) {
		return mem;
	}
	*static_cast<uint64_t *>(mem) = p_bytes;
	return header_to_block(mem);
}

void *memnew_allocate(size_t p_bytes) {
	return alloc_static(p_bytes, false);
}

void *realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align) {
	if (p_memory == nullptr) {
		return alloc_static(p_bytes, p_pad_align);
	}
	if (!p_pad_align) {
		if (p_bytes == 0) {
			free(p_memory);
			return nullptr;
		}
		void *mem = hook_refuses() ? nullptr : realloc(p_memory, p_bytes);
		FAIL_COND_V(mem == nullptr && p_bytes > 0, nullptr);
		return mem;
	}

	void *heap = block_to_header(p_memory);
	if (p_bytes == 0) {
		free(heap);
		return nullptr;
	}
	size_t total = 0;
	void *mem = !hook_refuses() && padded_size(p_bytes, true, total) ? realloc(heap, total) : nullptr;
	FAIL_NULL_V(mem, nullptr); // The old block stays valid.
	*static_cast<uint64_t *>(mem) = p_bytes;
	return header_to_block(mem);
}

void free_static(void *p_ptr, bool p_pad_align) {
	FAIL_NULL(p_ptr);
	free(p_pad_align ? block_to_header(p_ptr) : p_ptr);
}

void *alloc_static_aligned(size_t p_bytes, size_t p_alignment) {
	const bool bad_alignment = p_alignment == 0 || (p_alignment & (p_alignment - 1)) != 0 || p_alignment > (1u << 30);
	FAIL_COND_V(bad_alignment, nullptr);
	size_t total = 0;
	const bool size_overflows = __builtin_add_overflow(p_bytes, p_alignment + 3, &total);
	FAIL_COND_V(size_overflows, nullptr);
	void *heap = malloc(total);
	if (heap == nullptr) {
		return nullptr;
	}
	const uintptr_t start = reinterpret_cast<uintptr_t>(heap);
	const uintptr_t aligned = (start + sizeof(uint32_t) + p_alignment - 1) & ~(uintptr_t)(p_alignment - 1);
	const uint32_t distance = (uint32_t)(aligned - start);
	memcpy(reinterpret_cast<void *>(aligned - sizeof(uint32_t)), &distance, sizeof(distance));
	return reinterpret_cast<void *>(aligned);
}

void *realloc_static_aligned(void *p_memory, size_t p_bytes, size_t p_prev_bytes, size_t p_alignment) {
	if (p_memory == nullptr) {
		return alloc_static_aligned(p_bytes, p_alignment);
	}
	void *block = alloc_static_aligned(p_bytes, p_alignment);
	if (block) {
		memcpy(block, p_memory, p_prev_bytes < p_bytes ? p_prev_bytes : p_bytes);
	}
	free_static_aligned(p_memory);
	return block;
}

void free_static_aligned(void *p_memory) {
	uint32_t distance = 0;
	memcpy(&distance, static_cast<uint8_t *>(p_memory) - sizeof(uint32_t), sizeof(distance));
	free(static_cast<uint8_t *>(p_memory) - distance);
}

uint64_t get_static_usage() {
	return 0;
}

uint64_t get_static_peak_usage() {
	return 0;
}

uint64_t get_static_available() {
	return UINT64_MAX;
}
