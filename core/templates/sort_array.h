#pragma once

#include "core/reporting/error_macros.h"

#include <cstdint>
#include <utility>

// The less-than of the element type.
template <class T>
struct DefaultComparator {
	bool operator()(const T &p_a, const T &p_b) const { return p_a < p_b; }
};

// In-place, unstable introsort of a contiguous array: median-of-three quicksort, heap sort once the
// recursion gets too deep, and a final insertion sort. The comparison may be user code that is not a
// strict weak ordering, so every scan that would otherwise rely on a sentinel checks its bound,
// reports, and stops there instead of leaving the array; the result is then not fully ordered.
template <class T, class Comparator = DefaultComparator<T>>
class SortArray {
	// Ranges this small are left to the final insertion sort.
	static constexpr int64_t INTROSORT_THRESHOLD = 16;

	static constexpr const char *BAD_COMPARE_TEXT = "bad comparison function; sorting will be broken";

	// Index of the median of the three elements, by the comparator.
	int64_t median_of_3(const T *p_array, int64_t p_a, int64_t p_b, int64_t p_c) const {
		const bool a_less_b = compare(p_array[p_a], p_array[p_b]);
		const int64_t larger = a_less_b ? p_b : p_a;
		const int64_t smaller = a_less_b ? p_a : p_b;
		if (compare(p_array[larger], p_array[p_c])) {
			return larger;
		}
		if (compare(p_array[smaller], p_array[p_c])) {
			return p_c;
		}
		return smaller;
	}

	// Splits [p_first, p_last) around the element at `p_pivot` and returns the cut.
	int64_t partitioner(int64_t p_first, int64_t p_last, int64_t p_pivot, T *p_array) const {
		const int64_t range_first = p_first;
		const int64_t range_last = p_last;
		while (true) {
			while (compare(p_array[p_first], p_array[p_pivot])) {
				if (p_first == range_last - 1) {
					REPORT_ERROR(BAD_COMPARE_TEXT);
					break;
				}
				p_first++;
			}
			p_last--;
			while (compare(p_array[p_pivot], p_array[p_last])) {
				if (p_last == range_first) {
					REPORT_ERROR(BAD_COMPARE_TEXT);
					break;
				}
				p_last--;
			}
			if (!(p_first < p_last)) {
				return p_first;
			}
			std::swap(p_array[p_first], p_array[p_last]);
			if (p_pivot == p_first) {
				p_pivot = p_last;
			} else if (p_pivot == p_last) {
				p_pivot = p_first;
			}
			p_first++;
		}
	}

	// Moves the hole at `p_hole` (relative to `p_first`) down to a leaf along the larger children,
	// then pushes `p_value` up from there while it is greater than its parent.
	void adjust_heap(int64_t p_first, int64_t p_hole, int64_t p_len, T p_value, T *p_array) const {
		const int64_t top = p_hole;
		int64_t second_child = 2 * p_hole + 2;
		while (second_child < p_len) {
			if (compare(p_array[p_first + second_child], p_array[p_first + second_child - 1])) {
				second_child--;
			}
			p_array[p_first + p_hole] = std::move(p_array[p_first + second_child]);
			p_hole = second_child;
			second_child = 2 * second_child + 2;
		}
		if (second_child == p_len) {
			p_array[p_first + p_hole] = std::move(p_array[p_first + second_child - 1]);
			p_hole = second_child - 1;
		}
		int64_t parent = (p_hole - 1) / 2;
		while (p_hole > top && compare(p_array[p_first + parent], p_value)) {
			p_array[p_first + p_hole] = std::move(p_array[p_first + parent]);
			p_hole = parent;
			parent = (p_hole - 1) / 2;
		}
		p_array[p_first + p_hole] = std::move(p_value);
	}

	void heap_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		const int64_t len = p_last - p_first;
		if (len < 2) {
			return;
		}
		for (int64_t parent = (len - 2) / 2; parent >= 0; parent--) {
			adjust_heap(p_first, parent, len, std::move(p_array[p_first + parent]), p_array);
		}
		while (p_last - p_first > 1) {
			p_last--;
			T value = std::move(p_array[p_last]);
			p_array[p_last] = std::move(p_array[p_first]);
			adjust_heap(p_first, 0, p_last - p_first, std::move(value), p_array);
		}
	}

	void introsort(int64_t p_first, int64_t p_last, T *p_array, int64_t p_max_depth) const {
		while (p_last - p_first > INTROSORT_THRESHOLD) {
			if (p_max_depth == 0) {
				heap_sort(p_first, p_last, p_array);
				return;
			}
			p_max_depth--;
			const int64_t pivot = median_of_3(p_array, p_first, p_first + (p_last - p_first) / 2, p_last - 1);
			const int64_t cut = partitioner(p_first, p_last, pivot, p_array);
			introsort(cut, p_last, p_array, p_max_depth);
			p_last = cut;
		}
	}

	// Moves `p_value` left from the hole at `p_last` past every element it is less than. The scan has
	// no sentinel of its own: a smaller element is expected further left, which only a broken
	// comparison can deny.
	void unguarded_linear_insert(int64_t p_last, T p_value, T *p_array) const {
		int64_t next = p_last - 1;
		while (compare(p_value, p_array[next])) {
			if (next == 0) {
				REPORT_ERROR(BAD_COMPARE_TEXT);
				break;
			}
			p_array[p_last] = std::move(p_array[next]);
			p_last = next;
			next--;
		}
		p_array[p_last] = std::move(p_value);
	}

	void linear_insert(int64_t p_first, int64_t p_last, T *p_array) const {
		T value = std::move(p_array[p_last]);
		if (compare(value, p_array[p_first])) {
			for (int64_t i = p_last; i > p_first; i--) {
				p_array[i] = std::move(p_array[i - 1]);
			}
			p_array[p_first] = std::move(value);
		} else {
			unguarded_linear_insert(p_last, std::move(value), p_array);
		}
	}

	void insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		for (int64_t i = p_first + 1; i < p_last; i++) {
			linear_insert(p_first, i, p_array);
		}
	}

	void unguarded_insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		for (int64_t i = p_first; i < p_last; i++) {
			unguarded_linear_insert(i, std::move(p_array[i]), p_array);
		}
	}

	void final_insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		if (p_last - p_first > INTROSORT_THRESHOLD) {
			insertion_sort(p_first, p_first + INTROSORT_THRESHOLD, p_array);
			unguarded_insertion_sort(p_first + INTROSORT_THRESHOLD, p_last, p_array);
		} else {
			insertion_sort(p_first, p_last, p_array);
		}
	}

	// Leaves the p_middle − p_first smallest elements of [p_first, p_last) in [p_first, p_middle) as a
	// max-heap, so that its top is the largest of them.
	void partial_select(int64_t p_first, int64_t p_middle, int64_t p_last, T *p_array) const {
		const int64_t len = p_middle - p_first;
		for (int64_t parent = (len - 2) / 2; len >= 2 && parent >= 0; parent--) {
			adjust_heap(p_first, parent, len, std::move(p_array[p_first + parent]), p_array);
		}
		for (int64_t i = p_middle; i < p_last; i++) {
			if (compare(p_array[i], p_array[p_first])) {
				T value = std::move(p_array[i]);
				p_array[i] = std::move(p_array[p_first]);
				adjust_heap(p_first, 0, len, std::move(value), p_array);
			}
		}
	}

	void introselect(int64_t p_first, int64_t p_nth, int64_t p_last, T *p_array, int64_t p_max_depth) const {
		while (p_last - p_first > 3) {
			if (p_max_depth == 0) {
				partial_select(p_first, p_nth + 1, p_last, p_array);
				std::swap(p_array[p_first], p_array[p_nth]);
				return;
			}
			p_max_depth--;
			const int64_t pivot = median_of_3(p_array, p_first, p_first + (p_last - p_first) / 2, p_last - 1);
			const int64_t cut = partitioner(p_first, p_last, pivot, p_array);
			if (cut <= p_nth) {
				p_first = cut;
			} else {
				p_last = cut;
			}
		}
		insertion_sort(p_first, p_last, p_array);
	}

	// Two per halving of `p_len` down to 1.
	static int64_t depth_limit(int64_t p_len) {
		int64_t halvings = 0;
		while (p_len > 1) {
			p_len >>= 1;
			halvings++;
		}
		return 2 * halvings;
	}

public:
	// The less-than predicate.
	mutable Comparator compare;

	// Puts at place p_nth of [p_first, p_last) the element a full sort would put there, with no greater
	// element before it and no smaller one after it; the rest stays unordered.
	void nth_element(int64_t p_first, int64_t p_last, int64_t p_nth, T *p_array) const {
		if (p_first == p_last || p_nth == p_last) {
			return;
		}
		introselect(p_first, p_nth, p_last, p_array, depth_limit(p_last - p_first));
	}

	// Sorts elements 0 … p_len − 1 of `p_array` in place.
	void sort(T *p_array, int64_t p_len) const {
		if (p_len > 1) {
			introsort(0, p_len, p_array, depth_limit(p_len));
		}
		final_insertion_sort(0, p_len, p_array);
	}
};
