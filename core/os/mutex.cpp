#include "core/os/mutex.h"

#include <new>

// Built on first use and never destroyed, so reports made by exit handlers still find it.
static Mutex &get_global_mutex() {
	alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
	static Mutex *mutex = new (storage) Mutex;
	return *mutex;
}

void global_lock() {
	get_global_mutex().lock();
}

void global_unlock() {
	get_global_mutex().unlock();
}
