#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/container_output.h"
#include "core/templates/relocatable.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// A growable array that owns its elements outright: no sharing, no header, 32-bit sizes. A tight
// vector grows to exactly the size asked for; an ordinary one by half again, like Vector.
template <class T, bool TIGHT = false>
class LocalVector {
	uint32_t count = 0;
	uint32_t capacity = 0;
	T *data = nullptr;

	uint32_t _grown_capacity(uint32_t p_size) const {
		if constexpr (TIGHT) {
			return p_size;
		} else {
			uint32_t new_capacity = capacity + (capacity + 1) / 2;
			if (new_capacity < p_size) {
				new_capacity = p_size;
			}
			if (new_capacity < 3) {
				new_capacity = 2;
			}
			return new_capacity;
		}
	}

	// Moves the elements into a block of `capacity` elements; data is null when that fails.
	void _reallocate() {
		if constexpr (is_relocatable_v<T>) {
			data = static_cast<T *>(realloc_static(data, sizeof(T) * size_t(capacity)));
		} else {
			T *new_data = static_cast<T *>(alloc_static(sizeof(T) * size_t(capacity)));
			if (new_data != nullptr) {
				for (uint32_t i = 0; i < count; i++) {
					memnew_placement(&new_data[i], T(std::move(data[i])));
					data[i].~T();
				}
				if (data != nullptr) {
					free_static(data);
				}
			}
			data = new_data;
		}
	}

	void _destroy_range(uint32_t p_from, uint32_t p_to) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (uint32_t i = p_from; i < p_to; i++) {
				data[i].~T();
			}
		}
	}

	void _copy_from(const LocalVector &p_other) {
		reserve(p_other.count);
		for (uint32_t i = 0; i < p_other.count; i++) {
			memnew_placement(&data[i], T(p_other.data[i]));
		}
		count = p_other.count;
	}

public:
	uint32_t size() const { return count; }
	bool is_empty() const { return count == 0; }
	uint32_t get_capacity() const { return capacity; }
	T *ptr() { return data; }
	const T *ptr() const { return data; }

	void reserve(uint32_t p_size) {
		if (p_size > capacity) {
			capacity = _grown_capacity(p_size);
			_reallocate();
			FATAL_COND_MSG(!data, "Out of memory");
		} else if (p_size < count && container_verbose_output()) {
			REPORT_WARNING("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
		}
	}

	void push_back(const T &p_value) {
		if (count == capacity) {
			reserve(count + 1);
		}
		memnew_placement(&data[count], T(p_value));
		count++;
	}
	void push_back(T &&p_value) {
		if (count == capacity) {
			reserve(count + 1);
		}
		memnew_placement(&data[count], T(std::move(p_value)));
		count++;
	}

	// New elements are default-constructed (zero for plain types). Shrinking keeps the memory.
	void resize(uint32_t p_size) {
		if (p_size < count) {
			_destroy_range(p_size, count);
		} else if (p_size > count) {
			reserve(p_size);
			if constexpr (std::is_trivially_constructible_v<T>) {
				memset(static_cast<void *>(&data[count]), 0, sizeof(T) * size_t(p_size - count));
			} else {
				for (uint32_t i = count; i < p_size; i++) {
					memnew_placement(&data[i], T);
				}
			}
		}
		count = p_size;
	}

	void clear() { resize(0); }

	void insert(uint32_t p_pos, const T &p_value) {
		FAIL_UNSIGNED_INDEX(p_pos, count + 1);
		if (p_pos == count) {
			push_back(p_value);
			return;
		}
		T value = p_value; // p_value may live in this vector.
		resize(count + 1);
		for (uint32_t i = count - 1; i > p_pos; i--) {
			data[i] = std::move(data[i - 1]);
		}
		data[p_pos] = std::move(value);
	}

	// Keeps the order of the remaining elements.
	void remove_at(uint32_t p_index) {
		FAIL_UNSIGNED_INDEX(p_index, count);
		count--;
		for (uint32_t i = p_index; i < count; i++) {
			data[i] = std::move(data[i + 1]);
		}
		data[count].~T();
	}

	// O(1): the last element takes the removed one's place.
	void remove_at_unordered(uint32_t p_index) {
		FAIL_UNSIGNED_INDEX(p_index, count);
		count--;
		if (p_index < count) {
			data[p_index] = std::move(data[count]);
		}
		data[count].~T();
	}

	// The index of the first element equal to p_value at or after p_from, or -1.
	int64_t find(const T &p_value, uint32_t p_from = 0) const {
		for (uint32_t i = p_from; i < count; i++) {
			if (data[i] == p_value) {
				return int64_t(i);
			}
		}
		return -1;
	}

	void erase_unordered(const T &p_value) {
		const int64_t index = find(p_value);
		if (index >= 0) {
			remove_at_unordered(uint32_t(index));
		}
	}

	T &operator[](uint32_t p_index) {
		FATAL_UNSIGNED_INDEX(p_index, count);
		return data[p_index];
	}
	const T &operator[](uint32_t p_index) const {
		FATAL_UNSIGNED_INDEX(p_index, count);
		return data[p_index];
	}

	T *begin() { return data; }
	T *end() { return data + count; }
	const T *begin() const { return data; }
	const T *end() const { return data + count; }

	LocalVector() = default;
	LocalVector(const LocalVector &p_other) { _copy_from(p_other); }
	LocalVector(LocalVector &&p_other) :
			count(p_other.count), capacity(p_other.capacity), data(p_other.data) {
		p_other.count = 0;
		p_other.capacity = 0;
		p_other.data = nullptr;
	}
	LocalVector &operator=(const LocalVector &p_other) {
		if (this != &p_other) {
			clear();
			_copy_from(p_other);
		}
		return *this;
	}
	LocalVector &operator=(LocalVector &&p_other) {
		if (this != &p_other) {
			clear();
			if (data != nullptr) {
				free_static(data);
			}
			count = p_other.count;
			capacity = p_other.capacity;
			data = p_other.data;
			p_other.count = 0;
			p_other.capacity = 0;
			p_other.data = nullptr;
		}
		return *this;
	}
	~LocalVector() {
		_destroy_range(0, count);
		if (data != nullptr) {
			free_static(data);
		}
	}
};

template <class T, bool TIGHT>
inline constexpr bool is_relocatable_v<LocalVector<T, TIGHT>> = true;
