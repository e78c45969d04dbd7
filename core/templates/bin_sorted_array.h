#pragma once

#include "core/reporting/error_macros.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_array.h"

#include <cstdint>
#include <utility>

// Keeps the elements of a PagedArray grouped in contiguous bins: the highest-numbered bin first, bin 0
// last. bin_limits[b] is the index of the last element of bin b. Elements move by swaps, and each
// element that lands on a new index is told so through _update_idx.
template <class T>
class BinSortedArray {
	PagedArray<T> array;
	LocalVector<uint64_t> bin_limits;

	// Subclasses whose elements record their own index override this.
	virtual void _update_idx(T &r_element, uint64_t p_idx) {}

	void _swap(uint64_t p_a, uint64_t p_b) {
		std::swap(array[p_a], array[p_b]);
		_update_idx(array[p_a], p_a);
		_update_idx(array[p_b], p_b);
	}

public:
	// Appends the element to bin p_bin; returns its index.
	uint64_t insert(const T &p_element, uint64_t p_bin) {
		array.push_back(p_element);
		uint64_t new_idx = array.size() - 1;
		_update_idx(array[new_idx], new_idx);
		bin_limits[0] = new_idx;
		if (p_bin != 0) {
			new_idx = move(new_idx, p_bin);
		}
		return new_idx;
	}

	// Moves an element to another bin, one bin at a time; returns its new index.
	uint64_t move(uint64_t p_idx, uint64_t p_bin) {
		FAIL_UNSIGNED_INDEX_V(p_idx, array.size(), ~uint64_t(0));

		uint64_t current_bin = bin_limits.size() - 1;
		while (p_idx > bin_limits[uint32_t(current_bin)]) {
			current_bin--;
		}
		uint64_t current_idx = p_idx;
		while (p_bin > current_bin) {
			uint64_t swap_idx = 0;
			if (current_bin == bin_limits.size() - 1) {
				bin_limits.push_back(0);
			} else {
				bin_limits[uint32_t(current_bin + 1)]++;
				swap_idx = bin_limits[uint32_t(current_bin + 1)];
			}
			if (current_idx != swap_idx) {
				_swap(current_idx, swap_idx);
				current_idx = swap_idx;
			}
			current_bin++;
		}
		while (p_bin < current_bin) {
			const uint64_t swap_idx = bin_limits[uint32_t(current_bin)];
			if (current_idx != swap_idx) {
				_swap(current_idx, swap_idx);
			}
			if (current_bin == bin_limits.size() - 1 && bin_limits[uint32_t(current_bin)] == 0) {
				bin_limits.resize(bin_limits.size() - 1);
			} else {
				bin_limits[uint32_t(current_bin)]--;
			}
			current_idx = swap_idx;
			current_bin--;
		}
		return current_idx;
	}

	void remove_at(uint64_t p_idx) {
		FAIL_UNSIGNED_INDEX(p_idx, array.size());
		const uint64_t new_idx = move(p_idx, 0);
		const uint64_t last_idx = array.size() - 1;
		if (new_idx != last_idx) {
			_swap(new_idx, last_idx);
		}
		if (bin_limits[0] > 0) {
			bin_limits[0]--;
		}
		array.pop_back();
	}

	void set_page_pool(PagedArrayPool<T> *p_page_pool) { array.set_page_pool(p_page_pool); }

	uint64_t size() const { return array.size(); }

	uint64_t get_bin_count() const {
		if (array.size() == 0) {
			return 0;
		}
		return bin_limits.size();
	}

	uint64_t get_bin_size(uint64_t p_bin) const {
		FAIL_COND_V(p_bin >= get_bin_count(), 0);
		if (p_bin == bin_limits.size() - 1) {
			return bin_limits[uint32_t(p_bin)] + 1;
		}
		return bin_limits[uint32_t(p_bin)] - bin_limits[uint32_t(p_bin + 1)];
	}

	uint64_t get_bin_start(uint64_t p_bin) const {
		FAIL_COND_V(p_bin >= get_bin_count(), ~0U);
		if (p_bin == bin_limits.size() - 1) {
			return 0;
		}
		return bin_limits[uint32_t(p_bin + 1)] + 1;
	}

	T &operator[](uint64_t p_index) { return array[p_index]; }
	const T &operator[](uint64_t p_index) const { return array[p_index]; }

	BinSortedArray() { bin_limits.push_back(0); }
	virtual ~BinSortedArray() {}
};
