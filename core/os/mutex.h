#pragma once

#include "core/reporting/error_macros.h"

#include <mutex>

// A recursive mutex: the holder may lock it again and must unlock it as many times.
class Mutex {
	std::recursive_mutex mutex;

public:
	void lock() { mutex.lock(); }
	// True when taken without waiting; succeeds for the thread that already holds it.
	bool try_lock() { return mutex.try_lock(); }
	void unlock() { mutex.unlock(); }
};

// A non-recursive mutex, usable from its zero state. The holder must not lock it again.
class NonRecursiveMutex {
	friend class ConditionVariable;
	std::mutex mutex;

public:
	void lock() { mutex.lock(); }
	bool try_lock() { return mutex.try_lock(); }
	void unlock() { mutex.unlock(); }
};

// Locks a mutex for the length of a scope; can step out of the lock and back in.
template <class M>
class MutexGuard {
	friend class ConditionVariable;
	M *mutex;
	bool owns = false;

public:
	explicit MutexGuard(M &p_mutex) :
			mutex(&p_mutex) {
		mutex->lock();
		owns = true;
	}
	~MutexGuard() {
		if (owns) {
			mutex->unlock();
		}
	}
	MutexGuard(const MutexGuard &) = delete;
	MutexGuard &operator=(const MutexGuard &) = delete;

	void unlock_temporarily() {
		FATAL_COND(!owns);
		mutex->unlock();
		owns = false;
	}
	void relock() {
		FATAL_COND(owns);
		mutex->lock();
		owns = true;
	}
};

// The process-wide recursive lock guarding the print and error handler lists. It exists from the
// first static initialiser to the last exit handler.
void global_lock();
void global_unlock();
