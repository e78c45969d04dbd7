#pragma once

#include <atomic>

// An atomic integer of a chosen width; read-modify-write operations are sequentially consistent.
template <class T>
class AtomicNumber {
	std::atomic<T> value;

public:
	explicit AtomicNumber(T p_value = 0) :
			value(p_value) {}

	T get() const { return value.load(); }
	void set(T p_value) { value.store(p_value); }
	// Returns the new value.
	T increment() { return value.fetch_add(1) + 1; }
	// Returns the new value.
	T decrement() { return value.fetch_sub(1) - 1; }
	T add(T p_amount) { return value.fetch_add(p_amount) + p_amount; }
	T sub(T p_amount) { return value.fetch_sub(p_amount) - p_amount; }
	T exchange(T p_value) { return value.exchange(p_value); }
	bool compare_exchange(T p_expected, T p_value) { return value.compare_exchange_strong(p_expected, p_value); }
	// Returns the new value, or 0 without changing anything when the value was 0: a reference is only
	// taken from something that is not already going away.
	T increment_if_nonzero() {
		T current = value.load();
		// A count that would wrap to 0 is refused too, leaving the value as it is.
		while (current != 0 && T(current + 1) != 0) {
			if (value.compare_exchange_weak(current, current + 1)) {
				return current + 1;
			}
		}
		return 0;
	}
};
