#pragma once

#include "core/os/mutex.h"

#include <condition_variable>

// Waited on only with its paired NonRecursiveMutex held through a MutexGuard; callers re-test their
// condition in a loop, since wake-ups may be spurious.
class ConditionVariable {
	std::condition_variable condition;

public:
	// Releases the guard's mutex while asleep and takes it again before returning. No time-out.
	void wait(MutexGuard<NonRecursiveMutex> &p_guard) {
		std::unique_lock<std::mutex> lock(p_guard.mutex->mutex, std::adopt_lock);
		condition.wait(lock);
		lock.release();
	}
	void notify_one() { condition.notify_one(); }
	void notify_all() { condition.notify_all(); }
};
