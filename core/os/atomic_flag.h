#pragma once

#include <atomic>

// An atomic boolean.
class AtomicFlag {
	std::atomic<bool> flag;

public:
	explicit constexpr AtomicFlag(bool p_value = false) :
			flag(p_value) {}

	bool is_set() const { return flag.load(); }
	void set() { flag.store(true); }
	void clear() { flag.store(false); }
	// Sets it; true when it was clear.
	bool set_if_clear() { return !flag.exchange(true); }
	// Clears it; true when it was set.
	bool clear_if_set() { return flag.exchange(false); }
};
