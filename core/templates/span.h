#pragma once

#include "core/reporting/error_macros.h"

#include <cstdint>

// A non-owning, read-only view of `_len` consecutive elements. The viewed memory must outlive it;
// text views need not end in a zero.
template <class T>
class Span {
	const T *_ptr = nullptr;
	uint64_t _len = 0;

public:
	constexpr Span() = default;
	constexpr Span(const T *p_ptr, uint64_t p_len) :
			_ptr(p_ptr), _len(p_len) {}

	constexpr const T *ptr() const { return _ptr; }
	constexpr uint64_t size() const { return _len; }
	constexpr bool is_empty() const { return _len == 0; }

	// A bad index stops the process.
	const T &operator[](uint64_t p_idx) const {
		FATAL_COND(p_idx >= _len);
		return _ptr[p_idx];
	}

	constexpr const T *begin() const { return _ptr; }
	constexpr const T *end() const { return _ptr + _len; }
};
