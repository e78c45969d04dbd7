#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_list.h"
#include "core/reporting/error_macros.h"
#include "core/templates/container_output.h"
#include "core/templates/relocatable.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

// Shared, copy-on-write element buffer: the storage of Vector, String and the packed arrays.
//
// A CowData holds one pointer, to the first element of its buffer, or null when empty. The buffer is
// one block from the engine allocator: a 32-byte header followed by the elements. The header is read
// backwards from the element pointer, and String and the packed arrays read it directly, so its
// layout is fixed:
//     -32  reference count (64-bit unsigned, atomic)
//     -24  capacity in elements (64-bit unsigned)
//     -16  size in elements (64-bit signed)
//      -8  unused
// Copying a container shares the buffer; the first write through a container whose buffer is shared
// gives that container a private copy.
template <class T>
class CowData {
public:
	typedef int64_t Size;
	typedef uint64_t USize;

	// Byte offsets of the header fields from the start of the block.
	static constexpr USize REF_COUNT_OFFSET = 0;
	static constexpr USize CAPACITY_OFFSET = 8;
	static constexpr USize SIZE_OFFSET = 16;
	// Byte offset of the first element from the start of the block.
	static constexpr USize DATA_OFFSET = 32;

private:
	T *_ptr = nullptr;

	// Asking for less than the size changes nothing, but is likely a caller's mistake.
	static constexpr const char *RESERVE_BELOW_SIZE_TEXT =
			"reserve() called with a capacity smaller than the current size. This is likely a mistake.";

	// Plain types are neither constructed nor destroyed explicitly and are copied bytewise. (Functions,
	// not constants: an element type may still be incomplete where CowData<T> is declared.)
	static constexpr bool _constructs() { return !std::is_trivially_constructible_v<T>; }
	static constexpr bool _destructs() { return !std::is_trivially_destructible_v<T>; }
	static constexpr bool _copies_bytewise() { return std::is_trivially_copyable_v<T>; }

	// Through an integer: the optimiser otherwise sees the elements as the whole object and warns
	// that the header in front of them is out of bounds.
	static uint8_t *_block_of(T *p_ptr) { return reinterpret_cast<uint8_t *>(reinterpret_cast<uintptr_t>(p_ptr) - DATA_OFFSET); }
	static uint64_t *_refcount_of(T *p_ptr) {
		return reinterpret_cast<uint64_t *>(_block_of(p_ptr) + REF_COUNT_OFFSET);
	}
	static USize *_capacity_of(T *p_ptr) { return reinterpret_cast<USize *>(_block_of(p_ptr) + CAPACITY_OFFSET); }
	static Size *_size_of(T *p_ptr) { return reinterpret_cast<Size *>(_block_of(p_ptr) + SIZE_OFFSET); }

	uint64_t _refcount() const { return __atomic_load_n(_refcount_of(_ptr), __ATOMIC_ACQUIRE); }
	bool _is_shared() const { return _refcount() != 1; }

	// The block size for `p_capacity` elements; false when it does not fit in a size_t, which is then
	// treated as an allocation the heap refused.
	static bool _block_bytes(USize p_capacity, size_t &r_bytes) {
		size_t element_bytes = 0;
		if (__builtin_mul_overflow(p_capacity, sizeof(T), &element_bytes)) {
			return false;
		}
		return !__builtin_add_overflow(element_bytes, DATA_OFFSET, &r_bytes);
	}

	// Capacity for holding `p_size` elements: half again when it must grow, never below 2.
	static USize _grown_capacity(USize p_capacity, USize p_size) {
		if (p_capacity >= p_size) {
			return p_capacity;
		}
		USize capacity = p_capacity + (p_capacity + 1) / 2;
		if (capacity < p_size) {
			capacity = p_size;
		}
		if (capacity < 3) {
			capacity = 2;
		}
		return capacity;
	}

	// Capacity after shrinking to `p_size`: only once below a quarter, so that alternating inserts
	// and removals near a boundary do not reallocate every time.
	static USize _shrunk_capacity(USize p_capacity, USize p_size) {
		if (p_size < p_capacity / 4) {
			return p_size + (p_size + 1) / 2;
		}
		return p_capacity;
	}

	static void _construct_default(T *p_dst, Size p_count, bool p_zero_plain) {
		if constexpr (_constructs()) {
			for (Size i = 0; i < p_count; i++) {
				new (&p_dst[i]) T();
			}
		} else if (p_zero_plain && p_count > 0) {
			memset((void *)p_dst, 0, size_t(p_count) * sizeof(T));
		}
	}

	static void _copy_construct(T *p_dst, const T *p_src, Size p_count) {
		if constexpr (_copies_bytewise()) {
			if (p_count > 0) {
				memcpy((void *)p_dst, (const void *)p_src, size_t(p_count) * sizeof(T));
			}
		} else {
			for (Size i = 0; i < p_count; i++) {
				new (&p_dst[i]) T(p_src[i]);
			}
		}
	}

	static void _destroy(T *p_elements, Size p_count) {
		if constexpr (_destructs()) {
			for (Size i = 0; i < p_count; i++) {
				p_elements[i].~T();
			}
		}
	}

	// Moves `p_count` live elements to uninitialised memory that may overlap them, leaving the old
	// slots uninitialised.
	static void _relocate(T *p_dst, T *p_src, Size p_count) {
		if (p_count <= 0 || p_dst == p_src) {
			return;
		}
		if constexpr (is_relocatable_v<T>) {
			memmove((void *)p_dst, (const void *)p_src, size_t(p_count) * sizeof(T));
		} else if (p_dst < p_src) {
			for (Size i = 0; i < p_count; i++) {
				new (&p_dst[i]) T(std::move(p_src[i]));
				p_src[i].~T();
			}
		} else {
			for (Size i = p_count - 1; i >= 0; i--) {
				new (&p_dst[i]) T(std::move(p_src[i]));
				p_src[i].~T();
			}
		}
	}

	// Takes one more reference on the buffer at `p_ptr`; false when its last owner is already
	// freeing it (count 0) or the count would wrap.
	static bool _try_ref(T *p_ptr) {
		uint64_t *count = _refcount_of(p_ptr);
		uint64_t current = __atomic_load_n(count, __ATOMIC_ACQUIRE);
		while (current != 0) {
			if (__atomic_compare_exchange_n(count, &current, current + 1, true, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
				return current != UINT64_MAX;
			}
		}
		return false;
	}

	// Drops one reference on the buffer at `p_ptr`, destroying and freeing it with the last one.
	static void _unref(T *p_ptr) {
		if (__atomic_fetch_sub(_refcount_of(p_ptr), 1, __ATOMIC_ACQ_REL) != 1) {
			return;
		}
		_destroy(p_ptr, *_size_of(p_ptr));
		free_static(_block_of(p_ptr), false);
	}

	// Allocates an unshared buffer of exactly `p_capacity` elements with size 0 and holds it. On
	// failure the container keeps the pointer it had.
	Error _alloc_exact(USize p_capacity) {
		static_assert(alignof(T) <= 16, "CowData elements need at most the heap's 16-byte alignment");
		size_t bytes = 0;
		void *mem_new = nullptr;
		if (_block_bytes(p_capacity, bytes)) {
			mem_new = alloc_static(bytes, false);
		}
		FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);
		T *ptr = reinterpret_cast<T *>(static_cast<uint8_t *>(mem_new) + DATA_OFFSET);
		__atomic_store_n(_refcount_of(ptr), uint64_t(1), __ATOMIC_RELEASE);
		*_capacity_of(ptr) = p_capacity;
		*_size_of(ptr) = 0;
		_ptr = ptr;
		return OK;
	}

	// Resizes the held, unshared buffer to exactly `p_capacity` elements, which must not be below the
	// size. On failure the buffer stays as it was.
	Error _realloc_exact(USize p_capacity) {
		size_t bytes = 0;
		void *mem_new = nullptr;
		if constexpr (is_relocatable_v<T>) {
			if (_block_bytes(p_capacity, bytes)) {
				mem_new = realloc_static(_block_of(_ptr), bytes, false);
			}
			FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);
			_ptr = reinterpret_cast<T *>(static_cast<uint8_t *>(mem_new) + DATA_OFFSET);
		} else {
			// The heap's realloc would move the bytes; these elements must move one by one.
			if (_block_bytes(p_capacity, bytes)) {
				mem_new = alloc_static(bytes, false);
			}
			FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);
			T *ptr = reinterpret_cast<T *>(static_cast<uint8_t *>(mem_new) + DATA_OFFSET);
			memcpy(mem_new, _block_of(_ptr), DATA_OFFSET);
			_relocate(ptr, _ptr, size());
			free_static(_block_of(_ptr), false);
			_ptr = ptr;
		}
		*_capacity_of(_ptr) = p_capacity;
		return OK;
	}

	// Reallocates the held, unshared buffer down to `p_capacity` when that is below its capacity. A
	// smaller buffer only saves memory: when the heap cannot provide one (reported by _realloc_exact),
	// the larger buffer keeps serving.
	void _shrink_buffer(USize p_capacity) {
		if (p_capacity < capacity()) {
			(void)_realloc_exact(p_capacity);
		}
	}

	// Gives up a shared buffer for a fresh one of `p_capacity` elements holding copies of the first
	// `p_prefix` old elements, then `p_gap` uninitialised slots, then copies of the last `p_suffix`
	// old elements. On failure the container keeps the old buffer.
	Error copy_to_exact_buffer(USize p_capacity, Size p_prefix, Size p_gap, Size p_suffix) {
		T *old = _ptr;
		const Size old_size = size();
		Error err = _alloc_exact(p_capacity);
		if (err != OK) {
			_ptr = old;
			return err;
		}
		_copy_construct(_ptr, old, p_prefix);
		_copy_construct(_ptr + p_prefix + p_gap, old + old_size - p_suffix, p_suffix);
		*_size_of(_ptr) = p_prefix + p_gap + p_suffix;
		_unref(old);
		return OK;
	}

	// Makes the held buffer private, copying it when shared. On failure the container keeps the
	// shared buffer.
	Error _copy_on_write() {
		if (_ptr == nullptr || !_is_shared()) {
			return OK;
		}
		return copy_to_exact_buffer(capacity(), size(), 0, 0);
	}

	// Opens an uninitialised slot at `p_pos` (already checked), growing or unsharing as needed.
	Error _open_slot(Size p_pos) {
		const Size old_size = size();
		const Size new_size = old_size + 1;
		if (_ptr == nullptr) {
			Error err = _alloc_exact(2);
			if (err != OK) {
				return err;
			}
			*_size_of(_ptr) = 1;
			return OK;
		}
		if (_is_shared()) {
			return copy_to_exact_buffer(_grown_capacity(capacity(), new_size), p_pos, 1, old_size - p_pos);
		}
		if (capacity() < USize(new_size)) {
			Error err = _realloc_exact(_grown_capacity(capacity(), new_size));
			if (err != OK) {
				return err;
			}
		}
		_relocate(_ptr + p_pos + 1, _ptr + p_pos, old_size - p_pos);
		*_size_of(_ptr) = new_size;
		return OK;
	}

	// Whether an element can be appended in place: a private buffer with room to spare. The value
	// to append then stays where it is, wherever it lives.
	bool _can_append_in_place() const {
		return _ptr != nullptr && USize(*_size_of(_ptr)) < *_capacity_of(_ptr) && !_is_shared();
	}

	bool _holds(const T *p_element) const {
		return _ptr != nullptr && p_element >= _ptr && p_element < _ptr + size();
	}

	// Grows the capacity to `p_capacity` when below it; the size and the elements stay.
	Error _reserve_capacity(USize p_capacity) {
		if (_ptr == nullptr) {
			return p_capacity == 0 ? OK : _alloc_exact(p_capacity);
		}
		if (capacity() >= p_capacity) {
			return OK;
		}
		if (_is_shared()) {
			return copy_to_exact_buffer(p_capacity, size(), 0, 0);
		}
		return _realloc_exact(p_capacity);
	}

	void assign_shared(const CowData &p_from) {
		if (_ptr == p_from._ptr) {
			return;
		}
		// The reference on the source is taken before our own buffer is released: the source may
		// live inside that buffer (an element holding a container of its own type).
		T *from = p_from._ptr;
		const bool referenced = from != nullptr && _try_ref(from);
		release_refs();
		if (referenced) {
			_ptr = from;
		}
	}

	void assign_moved(CowData &p_from) {
		if (_ptr == p_from._ptr) {
			return;
		}
		// Taken before releasing, for the same reason as in assign_shared.
		T *from = p_from._ptr;
		p_from._ptr = nullptr;
		release_refs();
		_ptr = from;
	}

	void release_refs() {
		if (_ptr == nullptr) {
			return;
		}
		T *ptr = _ptr;
		_ptr = nullptr;
		_unref(ptr);
	}

public:
	CowData() = default;
	~CowData() { release_refs(); }

	CowData(const CowData &p_from) { assign_shared(p_from); }
	CowData(CowData &&p_from) { assign_moved(p_from); }
	CowData(std::initializer_list<T> p_init) {
		if (p_init.size() == 0) {
			return;
		}
		FATAL_COND(_alloc_exact(p_init.size()));
		_copy_construct(_ptr, p_init.begin(), Size(p_init.size()));
		*_size_of(_ptr) = Size(p_init.size());
	}

	CowData &operator=(const CowData &p_from) {
		assign_shared(p_from);
		return *this;
	}
	CowData &operator=(CowData &&p_from) {
		assign_moved(p_from);
		return *this;
	}

	// Number of elements; 0 when empty.
	Size size() const { return _ptr ? *_size_of(_ptr) : 0; }
	bool is_empty() const { return _ptr == nullptr || *_size_of(_ptr) == 0; }
	// Number of elements the buffer holds before it must grow; 0 when empty.
	USize capacity() const { return _ptr ? *_capacity_of(_ptr) : 0; }

	// Read-only elements, null when empty. Never copies.
	const T *ptr() const { return _ptr; }
	// Writable elements: the buffer is made private first.
	T *ptrw() {
		FATAL_COND(_copy_on_write());
		return _ptr;
	}

	// The element at `p_index`; a bad index stops the process.
	const T &get(Size p_index) const {
		FATAL_INDEX(p_index, size());
		return _ptr[p_index];
	}

	// Assigns the element at `p_index`; a bad index is reported and changes nothing.
	void set(Size p_index, const T &p_elem) {
		FAIL_INDEX(p_index, size());
		FATAL_COND(_copy_on_write());
		_ptr[p_index] = p_elem;
	}

	// Sets the number of elements. New elements of class types are default-constructed; new
	// elements of plain types are zeroed when `p_initialize` is set and left unwritten otherwise.
	template <bool p_initialize = true>
	Error resize(Size p_size) {
		FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		const Size current = size();
		if (p_size == current) {
			return OK;
		}
		if (p_size == 0) {
			release_refs();
			return OK;
		}
		if (p_size > current) {
			Error err = _reserve_capacity(_grown_capacity(capacity(), USize(p_size)));
			if (err != OK) {
				return err;
			}
			if (_is_shared()) {
				// Enough capacity already, but another container sees these elements.
				err = copy_to_exact_buffer(capacity(), current, 0, 0);
				if (err != OK) {
					return err;
				}
			}
			_construct_default(_ptr + current, p_size - current, p_initialize);
			*_size_of(_ptr) = p_size;
			return OK;
		}
		const USize shrunk = _shrunk_capacity(capacity(), USize(p_size));
		if (_is_shared()) {
			return copy_to_exact_buffer(shrunk, p_size, 0, 0);
		}
		_destroy(_ptr + p_size, current - p_size);
		*_size_of(_ptr) = p_size;
		_shrink_buffer(shrunk);
		return OK;
	}

	// Ensures room for `p_size` elements, growing by the usual factor. Never shrinks.
	Error reserve(Size p_size) {
		FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		if (p_size < size() && container_verbose_output()) {
			REPORT_WARNING(RESERVE_BELOW_SIZE_TEXT);
		}
		return _reserve_capacity(_grown_capacity(capacity(), USize(p_size)));
	}

	// Ensures room for exactly `p_size` elements when the capacity is below it. Never shrinks.
	Error reserve_exact(Size p_size) {
		FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		if (p_size < size() && container_verbose_output()) {
			REPORT_WARNING(RESERVE_BELOW_SIZE_TEXT);
		}
		return _reserve_capacity(USize(p_size));
	}

	// Inserts a copy of `p_val` before position `p_pos` (0 … size).
	Error insert(Size p_pos, const T &p_val) {
		const Size new_size = size() + 1;
		FAIL_INDEX_V(p_pos, new_size, ERR_INVALID_PARAMETER);
		if (p_pos == new_size - 1 && _can_append_in_place()) {
			new (&_ptr[p_pos]) T(p_val);
			*_size_of(_ptr) = new_size;
			return OK;
		}
		if (_holds(__builtin_addressof(p_val))) {
			// Growing would move the value out from under us.
			T copy(p_val);
			Error err = _open_slot(p_pos);
			if (err == OK) {
				new (&_ptr[p_pos]) T(std::move(copy));
			}
			return err;
		}
		Error err = _open_slot(p_pos);
		if (err == OK) {
			new (&_ptr[p_pos]) T(p_val);
		}
		return err;
	}

	// Inserts `p_val` before position `p_pos` (0 … size), moving it in.
	Error insert(Size p_pos, T &&p_val) {
		const Size new_size = size() + 1;
		FAIL_INDEX_V(p_pos, new_size, ERR_INVALID_PARAMETER);
		if (p_pos == new_size - 1 && _can_append_in_place()) {
			new (&_ptr[p_pos]) T(std::move(p_val));
			*_size_of(_ptr) = new_size;
			return OK;
		}
		if (_holds(__builtin_addressof(p_val))) {
			T copy(std::move(p_val));
			Error err = _open_slot(p_pos);
			if (err == OK) {
				new (&_ptr[p_pos]) T(std::move(copy));
			}
			return err;
		}
		Error err = _open_slot(p_pos);
		if (err == OK) {
			new (&_ptr[p_pos]) T(std::move(p_val));
		}
		return err;
	}

	// Removes the element at `p_index`; a bad index is reported and changes nothing.
	void remove_at(Size p_index) {
		const Size prev_size = size();
		FAIL_INDEX(p_index, prev_size);
		if (prev_size == 1) {
			release_refs();
			return;
		}
		const USize shrunk = _shrunk_capacity(capacity(), USize(prev_size - 1));
		if (_is_shared()) {
			Error err = copy_to_exact_buffer(shrunk, p_index, 0, prev_size - 1 - p_index);
			FATAL_COND(err);
			return;
		}
		_destroy(_ptr + p_index, 1);
		_relocate(_ptr + p_index, _ptr + p_index + 1, prev_size - 1 - p_index);
		*_size_of(_ptr) = prev_size - 1;
		_shrink_buffer(shrunk);
	}
};

// A CowData is a single pointer to its heap buffer.
template <class T>
inline constexpr bool is_relocatable_v<CowData<T>> = true;
