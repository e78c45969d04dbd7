#pragma once

#include "core/reporting/error_list.h"
#include "core/reporting/error_macros.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A vector with inline room for CAPACITY elements and no heap use.
template <class T, uint32_t CAPACITY>
class FixedVector {
	uint32_t _size = 0;
	alignas(T) uint8_t _data[CAPACITY * sizeof(T)];

	T *_ptr() { return reinterpret_cast<T *>(_data); }
	const T *_ptr() const { return reinterpret_cast<const T *>(_data); }

	void _destroy_from(uint32_t p_from) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (uint32_t i = p_from; i < _size; i++) {
				_ptr()[i].~T();
			}
		}
	}

public:
	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }
	T *ptr() { return _ptr(); }
	const T *ptr() const { return _ptr(); }

	void push_back(const T &p_value) {
		FAIL_COND(_size >= CAPACITY);
		new (&_ptr()[_size]) T(p_value);
		_size++;
	}

	// New elements are default-constructed (zero for plain types).
	Error resize_initialized(uint32_t p_size) {
		FAIL_COND_V(p_size > CAPACITY, ERR_OUT_OF_MEMORY);
		if (p_size < _size) {
			_destroy_from(p_size);
		} else if (p_size > _size) {
			if constexpr (std::is_trivially_constructible_v<T>) {
				memset(static_cast<void *>(&_ptr()[_size]), 0, sizeof(T) * (p_size - _size));
			} else {
				for (uint32_t i = _size; i < p_size; i++) {
					new (&_ptr()[i]) T;
				}
			}
		}
		_size = p_size;
		return OK;
	}

	T &operator[](uint32_t p_index) {
		FATAL_COND(p_index >= _size);
		return _ptr()[p_index];
	}
	const T &operator[](uint32_t p_index) const {
		FATAL_COND(p_index >= _size);
		return _ptr()[p_index];
	}

	T *begin() { return _ptr(); }
	T *end() { return _ptr() + _size; }
	const T *begin() const { return _ptr(); }
	const T *end() const { return _ptr() + _size; }

	FixedVector() = default;
	FixedVector(const FixedVector &p_other) {
		for (uint32_t i = 0; i < p_other._size; i++) {
			new (&_ptr()[i]) T(p_other._ptr()[i]);
		}
		_size = p_other._size;
	}
	FixedVector &operator=(const FixedVector &p_other) {
		if (this != &p_other) {
			_destroy_from(0);
			_size = 0;
			for (uint32_t i = 0; i < p_other._size; i++) {
				new (&_ptr()[i]) T(p_other._ptr()[i]);
			}
			_size = p_other._size;
		}
		return *this;
	}
	~FixedVector() { _destroy_from(0); }
};
