#pragma once

#include <shared_mutex>

// Any number of readers or one writer. Neither mode is re-entrant, and a reader must release before
// asking to write.
class RWLock {
	std::shared_mutex mutex;

public:
	void lock_read() { mutex.lock_shared(); }
	void unlock_read() { mutex.unlock_shared(); }
	void lock_write() { mutex.lock(); }
	void unlock_write() { mutex.unlock(); }
};
