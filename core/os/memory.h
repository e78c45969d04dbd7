#pragma once

#include "core/reporting/error_macros.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// All heap memory of the engine goes through these functions. With `p_pad_align` a 16-byte header
// sits in front of the block: bytes 0-7 hold the size last requested, bytes 8-15 are free for the
// array protocol (the element count). Blocks keep the heap's 16-byte alignment either way.

inline constexpr size_t MEMORY_HEADER_SIZE = 16;
// Offset of the size word from the pointer handed out, and of the element-count word.
inline constexpr size_t MEMORY_SIZE_OFFSET = 16;
inline constexpr size_t MEMORY_ELEMENT_COUNT_OFFSET = 8;

void *alloc_static(size_t p_bytes, bool p_pad_align = false);
void *alloc_static_cleared(size_t p_bytes, bool p_pad_align = false);
void *realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align = false);
void free_static(void *p_ptr, bool p_pad_align = false);

// `p_alignment` must be a power of two. The 32-bit distance back to the heap block's start is stored
// just before the pointer handed out.
void *alloc_static_aligned(size_t p_bytes, size_t p_alignment);
void *realloc_static_aligned(void *p_memory, size_t p_bytes, size_t p_prev_bytes, size_t p_alignment);
void free_static_aligned(void *p_memory);

// The allocator keeps no statistics: usage reads 0 and availability the all-ones value.
uint64_t get_static_usage();
uint64_t get_static_peak_usage();
uint64_t get_static_available();

// Allocation without header for single objects; the containers pass it to memnew_with_allocator.
void *memnew_allocate(size_t p_bytes);

// Test hook: on the calling thread, after `p_skip` more successful requests, the next `p_count` requests
// to alloc_static, alloc_static_cleared and realloc_static (to a non-zero size) fail as if the heap were
// exhausted, with the same reports. Lets tests reach the out-of-memory paths; (0, 0) switches it off.
void memory_fail_allocations(uint32_t p_skip, uint32_t p_count);

inline uint64_t *memory_size_word(void *p_block) {
	return reinterpret_cast<uint64_t *>(static_cast<uint8_t *>(p_block) - MEMORY_SIZE_OFFSET);
}
inline uint64_t *memory_element_count_word(void *p_block) {
	return reinterpret_cast<uint64_t *>(static_cast<uint8_t *>(p_block) - MEMORY_ELEMENT_COUNT_OFFSET);
}

#define memalloc(m_size) alloc_static(m_size)
#define memalloc_cleared(m_size) alloc_static_cleared(m_size)
#define memrealloc(m_mem, m_size) realloc_static(m_mem, m_size)
#define memfree(m_mem) free_static(m_mem)

// Object-model hooks. The Object overloads are defined by the object model; every other type takes
// the no-op overloads, so creating or deleting a plain type costs nothing extra.
class Object;
void postinitialize_handler(Object *p_object);
bool predelete_handler(Object *p_object);
inline void postinitialize_handler(void *) {}
inline bool predelete_handler(void *) {
	return true;
}

// Objects created through memnew must not need more than the heap's alignment.
inline constexpr size_t MEMNEW_MAX_ALIGNMENT = 16;

struct MemnewTag {};
inline void *operator new(size_t p_size, MemnewTag) {
	return alloc_static(p_size);
}
inline void operator delete(void *p_mem, MemnewTag) {
	free_static(p_mem);
}

template <class T>
T *memnew_finish(T *p_object) {
	static_assert(alignof(T) <= MEMNEW_MAX_ALIGNMENT, "memnew types need at most 16-byte alignment");
	if (p_object) {
		postinitialize_handler(p_object);
	}
	return p_object;
}

// memnew(Type(args)) or memnew(Type).
#define memnew(m_class) memnew_finish(new (MemnewTag{}) m_class)
// Constructs with memory from a caller-given allocation function.
#define memnew_with_allocator(m_class, m_allocator) memnew_finish(new ((m_allocator)(sizeof(m_class))) m_class)
// Constructs in memory the caller owns; no object-model hooks run.
#define memnew_placement(m_placement, m_class) (new (m_placement) m_class)

template <class T>
void memdelete(T *p_object) {
	if (!predelete_handler(p_object)) {
		return; // The object model kept it alive.
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		p_object->~T();
	}
	free_static(p_object, false);
}

// Like memdelete, handing the memory back through a caller-given release function.
template <class T, class F>
void memdelete_with_allocator(T *p_object, F p_free) {
	if (!predelete_handler(p_object)) {
		return;
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		p_object->~T();
	}
	p_free(p_object);
}

#define memdelete_notnull(m_v) \
	{                          \
		if (m_v) {             \
			memdelete(m_v);    \
		}                      \
	}

// Arrays carry their element count in the word just before the first element. Zero elements give
// null and allocate nothing.
template <class T>
T *memnew_arr_template(size_t p_elements) {
	if (p_elements == 0) {
		return nullptr;
	}
	size_t bytes = 0;
	void *mem = nullptr;
	if (!__builtin_mul_overflow(p_elements, sizeof(T), &bytes)) {
		mem = alloc_static(bytes, true);
	}
	FAIL_NULL_V(mem, nullptr);
	*memory_element_count_word(mem) = p_elements;
	T *elements = static_cast<T *>(mem);
	if constexpr (!std::is_trivially_constructible_v<T>) {
		for (size_t i = 0; i < p_elements; i++) {
			new (&elements[i]) T;
		}
	}
	return elements;
}

#define memnew_arr(m_class, m_count) memnew_arr_template<m_class>(m_count)

// The element count of an array from memnew_arr_template.
template <class T>
size_t memarr_len(const T *p_array) {
	return *memory_element_count_word(const_cast<T *>(p_array));
}

template <class T>
void memdelete_arr(T *p_array) {
	if (p_array == nullptr) {
		return; // What a zero-element memnew_arr gave.
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		const size_t count = memarr_len(p_array);
		for (size_t i = 0; i < count; i++) {
			p_array[i].~T();
		}
	}
	free_static(p_array, true);
}

// The name that goes with memnew_arr_template.
template <class T>
void memdelete_arr_template(T *p_array) {
	memdelete_arr(p_array);
}
