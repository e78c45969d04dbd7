#pragma once

#include "core/reporting/error_list.h"
#include "core/reporting/error_macros.h"
#include "core/templates/cowdata.h"
#include "core/templates/relocatable.h"
#include "core/templates/sort_array.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

template <class T>
class Vector;

// The `write` member of Vector: `v.write[i] = x` writes through a private copy of the buffer. It is
// an empty member at the Vector's own address, so its `this` is the Vector.
template <class T>
class VectorWriteProxy {
public:
	T &operator[](int64_t p_index) {
		FATAL_INDEX(p_index, ((Vector<T> *)(this))->_cowdata.size());
		return ((Vector<T> *)(this))->_cowdata.ptrw()[p_index];
	}
};

// The engine's general array: a copy-on-write buffer whose copies are O(1) and share the elements
// until one of them writes.
template <class T>
class Vector {
	friend class VectorWriteProxy<T>;

public:
	typedef int64_t Size;

	// Writable indexing, checked: `v.write[i]`.
	[[no_unique_address]] VectorWriteProxy<T> write;

private:
	CowData<T> _cowdata;

public:
	Vector() = default;
	Vector(std::initializer_list<T> p_init) :
			_cowdata(p_init) {}
	Vector(const Vector &p_from) :
			_cowdata(p_from._cowdata) {}
	Vector(Vector &&p_from) :
			_cowdata(std::move(p_from._cowdata)) {}

	Vector &operator=(const Vector &p_from) {
		_cowdata = p_from._cowdata;
		return *this;
	}
	Vector &operator=(Vector &&p_from) {
		_cowdata = std::move(p_from._cowdata);
		return *this;
	}

	Size size() const { return _cowdata.size(); }
	bool is_empty() const { return _cowdata.is_empty(); }
	// Elements the buffer holds before it must grow.
	uint64_t capacity() const { return _cowdata.capacity(); }

	// The element at `p_index`; a bad index stops the process.
	const T &operator[](Size p_index) const { return _cowdata.get(p_index); }

	// Read-only elements, null when empty. Never copies.
	const T *ptr() const { return _cowdata.ptr(); }
	// Writable elements, after making the buffer private.
	T *ptrw() { return _cowdata.ptrw(); }

	// A bad index is reported and changes nothing.
	void set(Size p_index, const T &p_elem) { _cowdata.set(p_index, p_elem); }

	// New plain elements are zeroed; new class elements default-constructed.
	Error resize(Size p_size) { return _cowdata.template resize<true>(p_size); }
	// Like resize, but new plain elements are left unwritten.
	Error resize_uninitialized(Size p_size) { return _cowdata.template resize<false>(p_size); }

	// Room for at least `p_size` elements, growing by the usual factor. Never shrinks.
	Error reserve(Size p_size) {
		FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		return _cowdata.reserve(p_size);
	}
	// Room for exactly `p_size` elements when there is less. Never shrinks.
	Error reserve_exact(Size p_size) {
		FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		return _cowdata.reserve_exact(p_size);
	}

	// Inserts before `p_pos` (0 … size); a bad position is reported as ERR_INVALID_PARAMETER.
	Error insert(Size p_pos, const T &p_val) { return _cowdata.insert(p_pos, p_val); }
	Error insert(Size p_pos, T &&p_val) { return _cowdata.insert(p_pos, std::move(p_val)); }

	Error push_back(const T &p_elem) { return _cowdata.insert(_cowdata.size(), p_elem); }
	Error push_back(T &&p_elem) { return _cowdata.insert(_cowdata.size(), std::move(p_elem)); }

	// A bad index is reported and changes nothing.
	void remove_at(Size p_index) { _cowdata.remove_at(p_index); }

	// Appends copies of the elements of `p_other`, which may be this vector.
	void append_array(const Vector &p_other) {
		const Size other_size = p_other.size();
		if (other_size == 0) {
			return;
		}
		const Size old_size = size();
		if (resize(old_size + other_size) != OK) {
			return;
		}
		T *w = ptrw();
		for (Size i = 0; i < other_size; i++) {
			w[old_size + i] = p_other[i];
		}
	}

	// Copies of elements [p_begin, p_end). Negative bounds count from the end; bounds beyond either
	// end are clamped to it.
	Vector slice(Size p_begin, Size p_end) const {
		Vector result;
		const Size s = size();
		const Size begin = clamp_to_index(p_begin, s);
		const Size end = clamp_to_index(p_end, s);
		FAIL_COND_V(begin > end, result);
		const Size count = end - begin;
		if (count == 0 || result.resize(count) != OK) {
			return result;
		}
		T *w = result.ptrw();
		const T *r = ptr();
		for (Size i = 0; i < count; i++) {
			w[i] = r[begin + i];
		}
		return result;
	}

	// Sorts by the element type's less-than.
	void sort() { sort_custom(DefaultComparator<T>()); }

	// Sorts by `p_compare(a, b)`, a less-than predicate.
	template <class Comparator>
	void sort_custom(Comparator p_compare) {
		const Size len = size();
		if (len < 2) {
			return;
		}
		SortArray<T, Comparator> sorter{ std::move(p_compare) };
		sorter.sort(ptrw(), len);
	}

private:
	static Size clamp_to_index(Size p_index, Size p_size) {
		if (p_index < -p_size) {
			p_index = -p_size;
		} else if (p_index > p_size) {
			p_index = p_size;
		}
		return p_index < 0 ? p_index + p_size : p_index;
	}
};

static_assert(sizeof(Vector<int>) == sizeof(void *), "Vector is one pointer, with `write` at its own address");

// A Vector is a single pointer to its heap buffer.
template <class T>
inline constexpr bool is_relocatable_v<Vector<T>> = true;
