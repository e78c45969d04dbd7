#pragma once

#include "core/templates/local_vector.h"

#include <cstdint>

// The open list of the A* searches: a binary heap of point pointers in a local vector. The top is the
// point with the smallest f_score and, among equal f_score, the largest g_score (the one farthest
// from the start). P needs `f_score` and `g_score`.
template <class P>
class AStarOpenList {
	LocalVector<P *> heap;

	static bool _ranks_below(const P *p_a, const P *p_b) {
		return p_a->f_score > p_b->f_score || (p_a->f_score == p_b->f_score && p_a->g_score < p_b->g_score);
	}

	void _sift_up(int64_t p_slot, P *p_value) {
		int64_t parent = (p_slot - 1) / 2;
		while (p_slot > 0 && _ranks_below(heap[parent], p_value)) {
			heap[p_slot] = heap[parent];
			p_slot = parent;
			parent = (p_slot - 1) / 2;
		}
		heap[p_slot] = p_value;
	}

public:
	bool is_empty() const { return heap.is_empty(); }
	uint32_t size() const { return heap.size(); }
	P *top() const { return heap[0]; }
	void clear() { heap.clear(); }

	void push(P *p_point) {
		heap.push_back(p_point);
		_sift_up(int64_t(heap.size()) - 1, p_point);
	}

	// The last entry fills the vacated top after the hole has descended along the better children.
	void pop() {
		const int64_t count = heap.size();
		P *value = heap[count - 1];
		heap[count - 1] = heap[0];
		const int64_t len = count - 1;
		int64_t hole = 0;
		int64_t child = 2;
		while (child < len) {
			if (_ranks_below(heap[child], heap[child - 1])) {
				child--;
			}
			heap[hole] = heap[child];
			hole = child;
			child = 2 * hole + 2;
		}
		if (child == len) {
			heap[hole] = heap[child - 1];
			hole = child - 1;
		}
		if (len > 0) {
			_sift_up(hole, value);
		}
		heap.resize(uint32_t(len));
	}

	// After a point already in the list got a better score: finds it from the front and sifts it up.
	void improve(P *p_point) {
		for (uint32_t i = 0; i < heap.size(); i++) {
			if (heap[i] == p_point) {
				_sift_up(i, p_point);
				return;
			}
		}
	}
};
