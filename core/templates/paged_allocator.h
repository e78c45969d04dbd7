#pragma once

#include "core/os/memory.h"
#include "core/os/spin_lock.h"
#include "core/reporting/error_macros.h"

#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <utility>

// Reports live objects of a PagedAllocator at its destruction, naming their type.
void paged_allocator_report_leak(const char *p_type_name);

// Hands out fixed-size object slots from pages of `page_size` slots. Freed slots go onto a stack and
// are reused last-freed-first; pages go back to the system only at reset, when no slot is in use.
template <class T, bool THREAD_SAFE = false, uint32_t DEFAULT_PAGE_SIZE = 4096>
class PagedAllocator {
	T **page_pool = nullptr;
	T ***available_pool = nullptr; // The free-slot stack, paged like the slots.
	uint32_t pages_allocated = 0;
	uint32_t allocs_available = 0;
	uint32_t page_shift = 0;
	uint32_t page_mask = 0;
	uint32_t page_size = 0;
	SpinLock spin_lock;

	// Holds the spin lock for a scope when the allocator is thread-safe.
	class LockGuard {
		SpinLock &lock;

	public:
		explicit LockGuard(SpinLock &p_lock) :
				lock(p_lock) {
			if constexpr (THREAD_SAFE) {
				lock.lock();
			}
		}
		~LockGuard() {
			if constexpr (THREAD_SAFE) {
				lock.unlock();
			}
		}
	};

	void _add_page() {
		const uint32_t page = pages_allocated;
		T **new_page_pool = static_cast<T **>(realloc_static(page_pool, sizeof(T *) * (page + 1)));
		FATAL_NULL(new_page_pool);
		page_pool = new_page_pool;
		T ***new_available_pool = static_cast<T ***>(realloc_static(available_pool, sizeof(T **) * (page + 1)));
		FATAL_NULL(new_available_pool);
		available_pool = new_available_pool;
		page_pool[page] = static_cast<T *>(alloc_static(sizeof(T) * page_size));
		available_pool[page] = static_cast<T **>(alloc_static(sizeof(T *) * page_size));
		FATAL_COND_MSG(page_pool[page] == nullptr || available_pool[page] == nullptr, "Out of memory");
		pages_allocated++;
		// The stack is empty, so the new slots take its first page of positions.
		for (uint32_t i = 0; i < page_size; i++) {
			available_pool[0][i] = &page_pool[page][i];
		}
		allocs_available += page_size;
	}

	void _reset(bool p_allow_unfreed_objects) {
		if (!p_allow_unfreed_objects) {
			FAIL_COND(allocs_available < pages_allocated * page_size);
		}
		for (uint32_t i = 0; i < pages_allocated; i++) {
			free_static(page_pool[i]);
			free_static(available_pool[i]);
		}
		if (page_pool != nullptr) {
			free_static(page_pool);
			free_static(available_pool);
		}
		page_pool = nullptr;
		available_pool = nullptr;
		pages_allocated = 0;
		allocs_available = 0;
	}

public:
	// Sets the slots per page (a power of two); refused once pages exist.
	void configure(uint32_t p_page_size) {
		LockGuard guard(spin_lock);
		FAIL_COND(page_pool != nullptr);
		page_size = p_page_size;
		page_mask = p_page_size - 1;
		page_shift = uint32_t(__builtin_ctz(p_page_size));
	}

	template <class... Args>
	T *alloc(Args &&...p_args) {
		T *slot = nullptr;
		{
			LockGuard guard(spin_lock);
			if (allocs_available == 0) [[unlikely]] {
				_add_page();
			}
			allocs_available--;
			slot = available_pool[allocs_available >> page_shift][allocs_available & page_mask];
		}
		memset(static_cast<void *>(slot), 0, sizeof(T));
		return memnew_placement(slot, T(std::forward<Args>(p_args)...));
	}

	void free(T *p_mem) {
		p_mem->~T();
		LockGuard guard(spin_lock);
		available_pool[allocs_available >> page_shift][allocs_available & page_mask] = p_mem;
		allocs_available++;
	}

	// Gives every page back; refused while any slot is in use unless `p_allow_unfreed_objects` is set,
	// in which case the live objects are dropped without their destructors running.
	void reset(bool p_allow_unfreed_objects = false) {
		LockGuard guard(spin_lock);
		_reset(p_allow_unfreed_objects);
	}

	explicit PagedAllocator(uint32_t p_page_size = DEFAULT_PAGE_SIZE) { configure(p_page_size); }
	PagedAllocator(const PagedAllocator &) = delete;
	PagedAllocator &operator=(const PagedAllocator &) = delete;

	// With objects still alive the pages are kept (they may yet be used) and the leak is reported.
	~PagedAllocator() {
		LockGuard guard(spin_lock);
		if (allocs_available < pages_allocated * page_size) {
			paged_allocator_report_leak(typeid(T).name());
		} else {
			_reset(false);
		}
	}
};
