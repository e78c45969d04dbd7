#pragma once

// Two values kept together, both writable.
template <class F, class S>
struct Pair {
	F first;
	S second;

	Pair() :
			first(), second() {}
	Pair(const F &p_first, const S &p_second) :
			first(p_first), second(p_second) {}

	bool operator==(const Pair &p_other) const { return first == p_other.first && second == p_other.second; }
	bool operator!=(const Pair &p_other) const { return !(*this == p_other); }
};
