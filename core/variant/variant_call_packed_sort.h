#pragma once

// Ordering of packed-array elements: the element less-than of each packed type, the in-place
// introsort behind `sort` and the bisection behind `bsearch`. Only the element less-than is ever
// called, so a less-than that is no strict order (floats holding NaN) still ends every loop and
// never reads outside the range; the elements are only moved, never converted.

#include "core/math/color.h"

#include <cstdint>
#include <utility>

// The element order of a packed array: the element type's own less-than; for Color, component by
// component in r, g, b, a order, the first component that differs deciding.
template <class T>
struct PackedElementLess {
	bool operator()(const T &p_a, const T &p_b) const { return p_a < p_b; }
};

template <>
struct PackedElementLess<Color> {
	bool operator()(const Color &p_a, const Color &p_b) const {
		for (int32_t i = 0; i < 4; i++) {
			if (p_a.components[i] != p_b.components[i]) {
				return p_a.components[i] < p_b.components[i];
			}
		}
		return false;
	}
};

// Introsort of a plain element array: partitions while a range holds more than RANGE_LEFT_TO_INSERTION
// elements and the depth budget lasts, heap-sorts a range whose budget ran out, and ends with one
// insertion pass over the whole array. Not stable.
template <class T, class Less = PackedElementLess<T>>
class PackedIntrosort {
public:
	// Ranges this small are left to the final insertion pass.
	static constexpr int64_t RANGE_LEFT_TO_INSERTION = 16;

	explicit PackedIntrosort(T *p_elements, Less p_less = Less()) :
			elements(p_elements), less(std::move(p_less)) {}

	// Twice the number of halvings that bring p_count down to 1.
	static int64_t depth_budget(int64_t p_count) {
		int64_t halvings = 0;
		for (int64_t rest = p_count; rest > 1; rest >>= 1) {
			halvings++;
		}
		return halvings * 2;
	}

	void sort(int64_t p_count) {
		if (p_count == 0) {
			return;
		}
		partition_phase(0, p_count, depth_budget(p_count));
		insertion_pass(p_count);
	}

private:
	T *elements;
	Less less;

	// Recurses only on the upper part of each cut, so the depth stays within the budget.
	void partition_phase(int64_t p_first, int64_t p_last, int64_t p_budget) {
		while (p_last - p_first > RANGE_LEFT_TO_INSERTION) {
			if (p_budget == 0) {
				heap_sort(p_first, p_last);
				return;
			}
			p_budget--;
			const int64_t pivot = median_of_three(p_first, p_first + (p_last - p_first) / 2, p_last - 1);
			const int64_t cut = partition(p_first, p_last, pivot);
			partition_phase(cut, p_last, p_budget);
			p_last = cut;
		}
	}

	int64_t median_of_three(int64_t p_first, int64_t p_middle, int64_t p_last) const {
		const T &a = elements[p_first];
		const T &b = elements[p_middle];
		const T &c = elements[p_last];
		if (less(a, b)) {
			if (less(b, c)) {
				return p_middle;
			}
			return less(a, c) ? p_last : p_first;
		}
		if (less(a, c)) {
			return p_first;
		}
		return less(b, c) ? p_last : p_middle;
	}

	// Hoare partition around the element that starts at p_pivot. Both scans stop at p_pivot's
	// starting position; past it, each scan is stopped by the element the other scan left behind,
	// which failed the very comparison that now stops it. So the scans stay inside the range
	// whatever the less-than answers.
	int64_t partition(int64_t p_first, int64_t p_last, const int64_t p_pivot) {
		int64_t pivot_at = p_pivot;
		while (true) {
			while (p_first != p_pivot && less(elements[p_first], elements[pivot_at])) {
				p_first++;
			}
			p_last--;
			while (p_last != p_pivot && less(elements[pivot_at], elements[p_last])) {
				p_last--;
			}
			if (!(p_first < p_last)) {
				return p_first;
			}
			std::swap(elements[p_first], elements[p_last]);
			if (pivot_at == p_first) {
				pivot_at = p_last;
			} else if (pivot_at == p_last) {
				pivot_at = p_first;
			}
			p_first++;
		}
	}

	// Max-heap over [p_first, p_last), positions counted from p_first.
	void heap_sort(int64_t p_first, int64_t p_last) {
		T *heap = elements + p_first;
		int64_t length = p_last - p_first;
		if (length >= 2) {
			for (int64_t hole = (length - 2) / 2; hole >= 0; hole--) {
				T value = std::move(heap[hole]);
				sift(heap, hole, length, std::move(value));
			}
		}
		while (length > 1) {
			T value = std::move(heap[length - 1]);
			heap[length - 1] = std::move(heap[0]);
			length--;
			sift(heap, 0, length, std::move(value));
		}
	}

	// Moves the hole at p_hole down to a leaf along the greater children, then lets p_value rise from
	// there to its place, no higher than p_hole.
	void sift(T *p_heap, int64_t p_hole, int64_t p_length, T p_value) {
		const int64_t top = p_hole;
		int64_t hole = p_hole;
		int64_t child = 2 * hole + 2;
		while (child < p_length) {
			if (less(p_heap[child], p_heap[child - 1])) {
				child--;
			}
			p_heap[hole] = std::move(p_heap[child]);
			hole = child;
			child = 2 * hole + 2;
		}
		if (child == p_length) {
			p_heap[hole] = std::move(p_heap[p_length - 1]);
			hole = p_length - 1;
		}
		while (hole > top) {
			const int64_t parent = (hole - 1) / 2;
			if (!less(p_heap[parent], p_value)) {
				break;
			}
			p_heap[hole] = std::move(p_heap[parent]);
			hole = parent;
		}
		p_heap[hole] = std::move(p_value);
	}

	void insertion_pass(int64_t p_count) {
		const int64_t guarded_end = p_count > RANGE_LEFT_TO_INSERTION ? RANGE_LEFT_TO_INSERTION : p_count;
		for (int64_t i = 1; i < guarded_end; i++) {
			insert_from_front(i);
		}
		for (int64_t i = guarded_end; i < p_count; i++) {
			walk_left(i);
		}
	}

	// An element less than the first goes straight to the front.
	void insert_from_front(int64_t p_index) {
		if (!less(elements[p_index], elements[0])) {
			walk_left(p_index);
			return;
		}
		T value = std::move(elements[p_index]);
		for (int64_t i = p_index; i > 0; i--) {
			elements[i] = std::move(elements[i - 1]);
		}
		elements[0] = std::move(value);
	}

	// With a strict order the smallest element already stands at 0 and stops the walk; without one
	// (NaN) nothing does, so the walk stops at 0 itself.
	void walk_left(int64_t p_index) {
		T value = std::move(elements[p_index]);
		int64_t gap = p_index;
		while (gap > 0 && less(value, elements[gap - 1])) {
			elements[gap] = std::move(elements[gap - 1]);
			gap--;
		}
		elements[gap] = std::move(value);
	}
};

// The first position whose element is not less than p_value (p_before), or the first whose element
// p_value is less than (otherwise); p_count when there is none. The elements are expected in order
// but never checked.
template <class T, class Less = PackedElementLess<T>>
int64_t packed_bisect(const T *p_elements, uint64_t p_count, const T &p_value, bool p_before) {
	const Less less;
	uint64_t low = 0;
	uint64_t high = p_count;
	while (low < high) {
		const uint64_t middle = (low + high) / 2;
		const bool go_right = p_before ? less(p_elements[middle], p_value) : !less(p_value, p_elements[middle]);
		if (go_right) {
			low = middle + 1;
		} else {
			high = middle;
		}
	}
	return int64_t(low);
}
