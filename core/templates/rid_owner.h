#pragma once

#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/reporting/error_macros.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The root of the RID allocators. Every allocator draws its validators from one process-wide
// counter, so a handle is never valid for a slot it was not made for.
class RID_AllocBase {
	static std::atomic<uint64_t> base_id;

protected:
	// A validator from 1 to 0x7FFFFFFF; it repeats only after 0x7FFFFFFF allocations.
	static uint32_t _gen_validator() { return uint32_t((base_id.fetch_add(1) + 1) % 0x7FFFFFFF) + 1; }
	static RID _make_from_id(uint64_t p_id) {
		RID rid;
		rid._id = p_id;
		return rid;
	}

	// Builds the "element limit" message (with the type's description when there is one) into r_text.
	static void _format_limit_message(char *r_text, size_t p_size, const char *p_description);
	// Prints the exit-time leak line.
	static void _print_leak(uint32_t p_count, const char *p_type);

public:
	// A new value of the process-wide counter: strictly increasing, shared with every allocator.
	static uint64_t gen_id() { return base_id.fetch_add(1) + 1; }

	virtual ~RID_AllocBase() {}
};

// Stores objects of type T in fixed chunks behind RIDs. Each slot carries a validator: 0xFFFFFFFF for a
// free slot, the handle's validator with bit 31 set while allocated but not initialised, the plain
// validator once initialised. A stale or forged handle therefore resolves to null instead of reaching
// a freed slot. Thread-safe allocators lock on allocation and free, and resolve handles without a
// lock: their chunk tables are sized once, up front, for a maximum element count.
template <class T, bool THREAD_SAFE = false>
class RID_Alloc : public RID_AllocBase {
	static constexpr uint32_t FREE_VALIDATOR = 0xFFFFFFFF;
	static constexpr uint32_t UNINITIALIZED_BIT = 0x80000000;

	struct Slot {
		alignas(T) uint8_t data[sizeof(T)];
		uint32_t validator;
	};

	Slot **chunks = nullptr;
	uint32_t **free_list_chunks = nullptr;
	uint32_t elements_in_chunk = 1;
	// Published with release after the chunk it covers, so lock-free readers see the chunk.
	std::atomic<uint32_t> slot_count{ 0 };
	std::atomic<uint32_t> used_count{ 0 };
	uint32_t chunk_limit = 0;
	const char *description = nullptr;
	mutable Mutex mutex;

	// Holds the mutex for a scope when the allocator is thread-safe; can let go early to report.
	class LockGuard {
		Mutex *mutex = nullptr;

	public:
		explicit LockGuard(Mutex &p_mutex) {
			if constexpr (THREAD_SAFE) {
				mutex = &p_mutex;
				mutex->lock();
			}
		}
		void release() {
			if (mutex) {
				mutex->unlock();
				mutex = nullptr;
			}
		}
		~LockGuard() { release(); }
	};

	static uint32_t _load_validator(Slot &p_slot) {
		return std::atomic_ref<uint32_t>(p_slot.validator).load(std::memory_order_acquire);
	}
	static void _store_validator(Slot &p_slot, uint32_t p_validator) {
		std::atomic_ref<uint32_t>(p_slot.validator).store(p_validator, std::memory_order_release);
	}

	Slot &_slot(uint32_t p_index) const { return chunks[p_index / elements_in_chunk][p_index % elements_in_chunk]; }
	uint32_t &_free_list_entry(uint32_t p_position) const {
		return free_list_chunks[p_position / elements_in_chunk][p_position % elements_in_chunk];
	}

	void _add_chunk(uint32_t p_chunk) {
		if constexpr (!THREAD_SAFE) {
			Slot **new_chunks = static_cast<Slot **>(realloc_static(chunks, sizeof(Slot *) * (p_chunk + 1)));
			FATAL_NULL(new_chunks);
			chunks = new_chunks;
			uint32_t **new_free_list = static_cast<uint32_t **>(realloc_static(free_list_chunks, sizeof(uint32_t *) * (p_chunk + 1)));
			FATAL_NULL(new_free_list);
			free_list_chunks = new_free_list;
		}
		Slot *chunk = static_cast<Slot *>(alloc_static(sizeof(Slot) * elements_in_chunk));
		uint32_t *free_list = static_cast<uint32_t *>(alloc_static(sizeof(uint32_t) * elements_in_chunk));
		FATAL_COND_MSG(chunk == nullptr || free_list == nullptr, "Out of memory");
		const uint32_t first_index = slot_count.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < elements_in_chunk; i++) {
			chunk[i].validator = FREE_VALIDATOR;
			free_list[i] = first_index + i;
		}
		chunks[p_chunk] = chunk;
		free_list_chunks[p_chunk] = free_list;
		slot_count.store(first_index + elements_in_chunk, std::memory_order_release);
	}

public:
	// Reserves a slot; the handle resolves only after initialize_rid.
	RID _allocate_rid() {
		LockGuard guard(mutex);
		const uint32_t used = used_count.load(std::memory_order_relaxed);
		const uint32_t slots = slot_count.load(std::memory_order_relaxed);
		if (used == slots) {
			const uint32_t chunk = slots / elements_in_chunk;
			if (THREAD_SAFE && chunk == chunk_limit) {
				guard.release();
				char message[256];
				_format_limit_message(message, sizeof(message), description);
				FAIL_FUNC_V_MSG(RID(), message);
			}
			_add_chunk(chunk);
		}
		const uint32_t index = _free_list_entry(used);
		const uint32_t validator = _gen_validator();
		_store_validator(_slot(index), validator | UNINITIALIZED_BIT);
		used_count.store(used + 1, std::memory_order_relaxed);
		return _make_from_id((uint64_t(validator) << 32) | index);
	}

	// The element of a handle, or null. With p_initialize, the reserved slot of a fresh handle is
	// marked initialised (initialize_rid constructs the value there).
	T *get_or_null(const RID &p_rid, bool p_initialize = false) {
		if (p_rid == RID()) {
			return nullptr;
		}
		const uint64_t id = p_rid.get_id();
		const uint32_t index = uint32_t(id & 0xFFFFFFFF);
		if (index >= slot_count.load(std::memory_order_acquire)) {
			return nullptr;
		}
		Slot &slot = _slot(index);
		const uint32_t validator = uint32_t(id >> 32);
		const uint32_t stored = _load_validator(slot);
		if (p_initialize) {
			if (!(stored & UNINITIALIZED_BIT)) {
				FAIL_FUNC_V_MSG(nullptr, "Initializing already initialized RID");
			}
			if ((stored & ~UNINITIALIZED_BIT) != validator) {
				FAIL_FUNC_V_MSG(nullptr, "Attempting to initialize the wrong RID");
			}
			_store_validator(slot, validator);
			return reinterpret_cast<T *>(slot.data);
		}
		if (stored != validator) {
			if ((stored & UNINITIALIZED_BIT) && stored != FREE_VALIDATOR) {
				FAIL_FUNC_V_MSG(nullptr, "Attempting to use an uninitialized RID");
			}
			return nullptr; // Stale or forged: silently nothing.
		}
		return reinterpret_cast<T *>(slot.data);
	}

	void initialize_rid(const RID &p_rid, const T &p_value) {
		T *mem = get_or_null(p_rid, true);
		FAIL_NULL(mem);
		memnew_placement(mem, T(p_value));
	}
	void initialize_rid(const RID &p_rid) {
		T *mem = get_or_null(p_rid, true);
		FAIL_NULL(mem);
		memnew_placement(mem, T());
	}

	RID make_rid(const T &p_value) {
		const RID rid = _allocate_rid();
		initialize_rid(rid, p_value);
		return rid;
	}
	RID make_rid() {
		const RID rid = _allocate_rid();
		initialize_rid(rid);
		return rid;
	}

	// Whether the handle names an initialised element of this allocator; never reports.
	bool owns(const RID &p_rid) const {
		if (p_rid == RID()) {
			return false;
		}
		const uint64_t id = p_rid.get_id();
		const uint32_t index = uint32_t(id & 0xFFFFFFFF);
		if (index >= slot_count.load(std::memory_order_acquire)) {
			return false;
		}
		return _load_validator(_slot(index)) == uint32_t(id >> 32);
	}

	void free(const RID &p_rid) {
		LockGuard guard(mutex);
		const uint64_t id = p_rid.get_id();
		const uint32_t index = uint32_t(id & 0xFFFFFFFF);
		if (index >= slot_count.load(std::memory_order_relaxed)) {
			guard.release();
			FAIL_FUNC();
		}
		Slot &slot = _slot(index);
		const uint32_t stored = _load_validator(slot);
		if (stored & UNINITIALIZED_BIT) {
			guard.release();
			FAIL_FUNC_MSG("Attempted to free an uninitialized or invalid RID");
		}
		if (stored != uint32_t(id >> 32)) {
			guard.release();
			FAIL_FUNC();
		}
		reinterpret_cast<T *>(slot.data)->~T();
		_store_validator(slot, FREE_VALIDATOR);
		const uint32_t used = used_count.load(std::memory_order_relaxed) - 1;
		_free_list_entry(used) = index;
		used_count.store(used, std::memory_order_relaxed);
	}

	void replace(const RID &p_rid, const T &p_new_value) {
		T *ptr = get_or_null(p_rid);
		FAIL_NULL(ptr);
		*ptr = p_new_value;
	}

	// Names the type in messages; the text must outlive the allocator.
	void set_description(const char *p_description) { description = p_description; }

	// Slots in use, read without the lock.
	uint32_t get_rid_count() const { return used_count.load(std::memory_order_relaxed); }

	// Every handle in use, taken under the lock.
	void get_owned_list(LocalVector<RID> *p_owned) const {
		LockGuard guard(mutex);
		const uint32_t slots = slot_count.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < slots; i++) {
			const uint32_t stored = _load_validator(_slot(i));
			if (stored != FREE_VALIDATOR) {
				p_owned->push_back(_make_from_id((uint64_t(stored & ~UNINITIALIZED_BIT) << 32) | i));
			}
		}
	}

	// Thread-safe allocators refuse to grow past p_maximum_number_of_elements (rounded up to whole
	// chunks); the others grow without limit.
	explicit RID_Alloc(uint32_t p_maximum_number_of_elements = 262144) {
		elements_in_chunk = sizeof(T) > 65536 ? 1 : uint32_t(65536 / sizeof(T));
		if constexpr (THREAD_SAFE) {
			chunk_limit = p_maximum_number_of_elements / elements_in_chunk + 1;
			chunks = static_cast<Slot **>(alloc_static_cleared(sizeof(Slot *) * chunk_limit));
			free_list_chunks = static_cast<uint32_t **>(alloc_static_cleared(sizeof(uint32_t *) * chunk_limit));
			FATAL_COND_MSG(chunks == nullptr || free_list_chunks == nullptr, "Out of memory");
		}
	}
	RID_Alloc(const RID_Alloc &) = delete;
	RID_Alloc &operator=(const RID_Alloc &) = delete;

	~RID_Alloc() override {
		const uint32_t used = used_count.load();
		const uint32_t slots = slot_count.load();
		if (used > 0) {
			_print_leak(used, description ? description : typeid(T).name());
			// The leaked values are still destroyed, so whatever they own is released too.
			for (uint32_t i = 0; i < slots; i++) {
				const uint32_t stored = _slot(i).validator;
				if (!(stored & UNINITIALIZED_BIT)) {
					reinterpret_cast<T *>(_slot(i).data)->~T();
				}
			}
		}
		const uint32_t chunk_count = slots / elements_in_chunk;
		for (uint32_t i = 0; i < chunk_count; i++) {
			free_static(chunks[i]);
			free_static(free_list_chunks[i]);
		}
		if (chunks != nullptr) {
			free_static(chunks);
			free_static(free_list_chunks);
		}
	}
};

// The front end the servers use. T is either the object itself (get_or_null gives a pointer into the
// allocator) or a pointer to it (get_or_null gives the stored pointer).
template <class T, bool THREAD_SAFE = false>
class RID_Owner {
	RID_Alloc<T, THREAD_SAFE> alloc;

public:
	using Ref = std::conditional_t<std::is_pointer_v<T>, T, T *>;

	explicit RID_Owner(uint32_t p_maximum_number_of_elements = 262144) :
			alloc(p_maximum_number_of_elements) {}

	RID make_rid(const T &p_value) { return alloc.make_rid(p_value); }
	RID make_rid() { return alloc.make_rid(); }
	RID allocate_rid() { return alloc._allocate_rid(); }
	void initialize_rid(const RID &p_rid, const T &p_value) { alloc.initialize_rid(p_rid, p_value); }
	void initialize_rid(const RID &p_rid) { alloc.initialize_rid(p_rid); }

	Ref get_or_null(const RID &p_rid) {
		T *element = alloc.get_or_null(p_rid);
		if constexpr (std::is_pointer_v<T>) {
			return element ? *element : nullptr;
		} else {
			return element;
		}
	}

	bool owns(const RID &p_rid) const { return alloc.owns(p_rid); }
	void free(const RID &p_rid) { alloc.free(p_rid); }
	void replace(const RID &p_rid, const T &p_new_value) { alloc.replace(p_rid, p_new_value); }
	void set_description(const char *p_description) { alloc.set_description(p_description); }
	uint32_t get_rid_count() const { return alloc.get_rid_count(); }
	void get_owned_list(LocalVector<RID> *p_owned) const { alloc.get_owned_list(p_owned); }
};
