#pragma once

#include <atomic>
#include <cstdint>

// One byte (0 free, 1 held) for critical sections of a few instructions. It never sleeps, is not
// fair and does not know its owner.
class SpinLock {
	std::atomic<uint8_t> locked{ 0 };

public:
	void lock() {
		for (;;) {
			uint8_t expected = 0;
			if (locked.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
				return;
			}
			do {
				__builtin_ia32_pause();
			} while (locked.load(std::memory_order_relaxed) != 0);
		}
	}
	void unlock() { locked.store(0, std::memory_order_release); }
};

static_assert(sizeof(SpinLock) == 1);
