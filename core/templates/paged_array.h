#pragma once

#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/os/spin_lock.h"
#include "core/reporting/error_macros.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// Pages of `page_size` elements lent to PagedArrays and taken back, so that many short-lived arrays
// recycle the same memory. Arrays on different threads may share one pool.
template <class T>
class PagedArrayPool {
	T **page_pool = nullptr;
	uint32_t pages_allocated = 0;
	uint32_t *available_page_pool = nullptr; // A stack of ids of pages not lent out.
	uint32_t pages_available = 0;
	uint32_t page_size = 4096;
	SpinLock spin_lock;

public:
	// A power of two; set before the first page is lent.
	explicit PagedArrayPool(uint32_t p_page_size = 4096) :
			page_size(p_page_size) {}
	PagedArrayPool(const PagedArrayPool &) = delete;
	PagedArrayPool &operator=(const PagedArrayPool &) = delete;

	uint32_t get_page_size() const { return page_size; }

	// Lends a page: a recycled one when there is one, else a new one.
	T *alloc_page(uint32_t &r_id) {
		MutexGuard<SpinLock> guard(spin_lock);
		if (pages_available > 0) {
			pages_available--;
			r_id = available_page_pool[pages_available];
			return page_pool[r_id];
		}
		const uint32_t id = pages_allocated;
		T **new_page_pool = static_cast<T **>(realloc_static(page_pool, sizeof(T *) * (id + 1)));
		FATAL_NULL(new_page_pool);
		page_pool = new_page_pool;
		uint32_t *new_available = static_cast<uint32_t *>(realloc_static(available_page_pool, sizeof(uint32_t) * (id + 1)));
		FATAL_NULL(new_available);
		available_page_pool = new_available;
		page_pool[id] = static_cast<T *>(alloc_static(sizeof(T) * page_size));
		FATAL_COND_MSG(page_pool[id] == nullptr, "Out of memory");
		pages_allocated++;
		r_id = id;
		return page_pool[id];
	}

	void free_page(uint32_t p_id) {
		MutexGuard<SpinLock> guard(spin_lock);
		available_page_pool[pages_available] = p_id;
		pages_available++;
	}

	// Frees everything when every page is back; otherwise reports and frees nothing.
	~PagedArrayPool() {
		MutexGuard<SpinLock> guard(spin_lock);
		FAIL_COND_MSG(pages_available < pages_allocated, "Pages in use exist at exit in PagedArrayPool");
		for (uint32_t i = 0; i < pages_allocated; i++) {
			free_static(page_pool[i]);
		}
		if (page_pool != nullptr) {
			free_static(page_pool);
			free_static(available_page_pool);
		}
	}
};

// An append-mostly array made of pages borrowed from a PagedArrayPool. Element i lives on page
// i >> shift at position i & mask; only the last page is partly filled. Growing or merging moves
// page pointers, never elements.
template <class T>
class PagedArray {
	PagedArrayPool<T> *page_pool = nullptr;
	T **page_data = nullptr;
	uint32_t *page_ids = nullptr;
	uint32_t max_pages_used = 0;
	uint32_t page_size_shift = 0;
	uint32_t page_size_mask = 0;
	uint64_t count = 0;

	uint32_t _get_pages_in_use() const { return count == 0 ? 0 : uint32_t(((count - 1) >> page_size_shift) + 1); }

	void _grow_page_array() {
		max_pages_used = max_pages_used == 0 ? 1 : max_pages_used * 2;
		T **new_page_data = static_cast<T **>(realloc_static(page_data, sizeof(T *) * max_pages_used));
		FATAL_NULL(new_page_data);
		page_data = new_page_data;
		uint32_t *new_page_ids = static_cast<uint32_t *>(realloc_static(page_ids, sizeof(uint32_t) * max_pages_used));
		FATAL_NULL(new_page_ids);
		page_ids = new_page_ids;
	}

	// Appends a page (given or borrowed) after the pages in use.
	void _append_page(T *p_page, uint32_t p_id) {
		const uint32_t page_count = _get_pages_in_use();
		if (page_count + 1 > max_pages_used) {
			_grow_page_array();
		}
		page_data[page_count] = p_page;
		page_ids[page_count] = p_id;
	}

	static void _construct(T *p_slot, const T &p_value) {
		if constexpr (std::is_trivially_copyable_v<T>) {
			*p_slot = p_value;
		} else {
			memnew_placement(p_slot, T(p_value));
		}
	}

	static void _destroy(T *p_slot) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			p_slot->~T();
		}
	}

	T &_at(uint64_t p_index) const { return page_data[p_index >> page_size_shift][p_index & page_size_mask]; }

public:
	uint64_t size() const { return count; }
	bool is_empty() const { return count == 0; }

	// Refused while the array holds pages.
	void set_page_pool(PagedArrayPool<T> *p_page_pool) {
		FAIL_COND(max_pages_used > 0);
		page_pool = p_page_pool;
		page_size_mask = p_page_pool->get_page_size() - 1;
		page_size_shift = uint32_t(__builtin_popcount(page_size_mask));
	}

	void push_back(const T &p_value) {
		if ((count & page_size_mask) == 0) {
			FAIL_NULL(page_pool);
			uint32_t id = 0;
			T *page = page_pool->alloc_page(id);
			_append_page(page, id);
		}
		_construct(&_at(count), p_value);
		count++;
	}

	void pop_back() {
		FAIL_COND(count == 0);
		_destroy(&_at(count - 1));
		if ((count & page_size_mask) == 1) { // The last element of its page: give the page back.
			page_pool->free_page(page_ids[_get_pages_in_use() - 1]);
		}
		count--;
	}

	T &operator[](uint64_t p_index) {
		FATAL_UNSIGNED_INDEX(p_index, count);
		return _at(p_index);
	}
	const T &operator[](uint64_t p_index) const {
		FATAL_UNSIGNED_INDEX(p_index, count);
		return _at(p_index);
	}

	// O(1): the last element takes the removed one's place.
	void remove_at_unordered(uint64_t p_index) {
		FAIL_UNSIGNED_INDEX(p_index, count);
		if (p_index != count - 1) {
			_at(p_index) = _at(count - 1);
		}
		pop_back();
	}

	// Takes over every element of p_array (which ends empty) by moving its pages; only the elements of
	// this array's partly filled last page are copied. Order is not kept.
	void merge_unordered(PagedArray<T> &p_array) {
		FAIL_COND(page_pool != p_array.page_pool);
		FAIL_COND(&p_array == this); // Merging into itself would never end.

		const uint32_t page_size = page_size_mask + 1;
		uint32_t remainder = uint32_t(count & page_size_mask);
		T *remainder_page = nullptr;
		uint32_t remainder_page_id = 0;
		if (remainder > 0) {
			const uint32_t last_page = _get_pages_in_use() - 1;
			remainder_page = page_data[last_page];
			remainder_page_id = page_ids[last_page];
			count -= remainder;
		}

		uint32_t source_page = 0;
		while (p_array.count > 0) {
			_append_page(p_array.page_data[source_page], p_array.page_ids[source_page]);
			const uint64_t take = p_array.count < page_size ? p_array.count : page_size;
			p_array.count -= take;
			count += take;
			source_page++;
		}

		if (remainder_page == nullptr) {
			return;
		}
		const uint32_t new_remainder = uint32_t(count & page_size_mask);
		if (new_remainder > 0) {
			// Fill the free room of the last merged page from the end of the old partial page.
			T *last_page = page_data[_get_pages_in_use() - 1];
			const uint32_t to_copy = page_size - new_remainder < remainder ? page_size - new_remainder : remainder;
			for (uint32_t i = 0; i < to_copy; i++) {
				T *source = &remainder_page[remainder - to_copy + i];
				_construct(&last_page[new_remainder + i], *source);
				_destroy(source);
			}
			remainder -= to_copy;
			count += to_copy;
		}
		if (remainder == 0) {
			page_pool->free_page(remainder_page_id);
		} else {
			_append_page(remainder_page, remainder_page_id);
			count += remainder;
		}
	}

	// Gives every page back to the pool.
	void reset() {
		if (page_data == nullptr) {
			return;
		}
		for (uint64_t i = 0; i < count; i++) {
			_destroy(&_at(i));
		}
		const uint32_t pages_used = _get_pages_in_use();
		for (uint32_t i = 0; i < pages_used; i++) {
			page_pool->free_page(page_ids[i]);
		}
		free_static(page_data);
		free_static(page_ids);
		page_data = nullptr;
		page_ids = nullptr;
		max_pages_used = 0;
		count = 0;
	}

	PagedArray() = default;
	PagedArray(const PagedArray &) = delete;
	PagedArray &operator=(const PagedArray &) = delete;
	~PagedArray() { reset(); }
};
