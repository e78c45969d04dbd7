#pragma once

#include "core/os/condition_variable.h"

#include <cstdint>

// A counting semaphore starting at 0.
class Semaphore {
	NonRecursiveMutex mutex;
	ConditionVariable condition;
	uint32_t count = 0;

public:
	void post() {
		MutexGuard guard(mutex);
		count++;
		condition.notify_one();
	}
	// Adds `p_count` and wakes up to that many waiters.
	void post(uint32_t p_count) {
		MutexGuard guard(mutex);
		count += p_count;
		for (uint32_t i = 0; i < p_count; i++) {
			condition.notify_one();
		}
	}
	void wait() {
		MutexGuard guard(mutex);
		while (count == 0) {
			condition.wait(guard);
		}
		count--;
	}
	bool try_wait() {
		MutexGuard guard(mutex);
		if (count == 0) {
			return false;
		}
		count--;
		return true;
	}
};
