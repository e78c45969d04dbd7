#include "core/os/atomic_flag.h"
#include "core/os/atomic_number.h"
#include "core/os/atomic_ref_count.h"
#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/os/rw_lock.h"
#include "core/os/semaphore.h"
#include "core/os/spin_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(Locks, RecursiveMutexTryLocksAgainOnTheHoldingThread) {
	Mutex mutex;
	mutex.lock();
	EXPECT_TRUE(mutex.try_lock());
	bool taken_elsewhere = true;
	std::thread([&] { taken_elsewhere = mutex.try_lock(); }).join();
	EXPECT_FALSE(taken_elsewhere);
	mutex.unlock();
	mutex.unlock();
	std::thread([&] {
		taken_elsewhere = mutex.try_lock();
		if (taken_elsewhere) {
			mutex.unlock();
		}
	}).join();
	EXPECT_TRUE(taken_elsewhere);
}

TEST(Locks, NonRecursiveTryLockFailsWhileAnotherThreadHoldsIt) {
	NonRecursiveMutex mutex;
	Semaphore held, release;
	std::thread holder([&] {
		MutexGuard guard(mutex);
		held.post();
		release.wait();
	});
	held.wait();
	EXPECT_FALSE(mutex.try_lock());
	release.post();
	holder.join();
	EXPECT_TRUE(mutex.try_lock());
	mutex.unlock();
}

TEST(Locks, GuardStepsOutAndBackIn) {
	NonRecursiveMutex mutex;
	{
		MutexGuard guard(mutex);
		guard.unlock_temporarily();
		EXPECT_TRUE(mutex.try_lock());
		mutex.unlock();
		guard.relock();
		EXPECT_FALSE(mutex.try_lock());
	}
	EXPECT_TRUE(mutex.try_lock()); // The guard released it on leaving the scope.
	mutex.unlock();
}

TEST(LocksDeathTest, GuardMisuseEndsTheProcess) {
	NonRecursiveMutex mutex;
	EXPECT_DEATH(
			{
				MutexGuard guard(mutex);
				guard.relock();
			},
			"FATAL: Condition \"owns\" is true.");
	EXPECT_DEATH(
			{
				MutexGuard guard(mutex);
				guard.unlock_temporarily();
				guard.unlock_temporarily();
			},
			"FATAL: Condition \"!owns\" is true.");
}

TEST(Locks, SemaphoreCounts) {
	Semaphore semaphore;
	EXPECT_FALSE(semaphore.try_wait());
	semaphore.post();
	EXPECT_TRUE(semaphore.try_wait());
	EXPECT_FALSE(semaphore.try_wait());
}

TEST(Locks, PostOfThreeReleasesThreeWaiters) {
	Semaphore semaphore;
	std::atomic<int> released{ 0 };
	std::vector<std::thread> waiters;
	for (int i = 0; i < 4; i++) {
		waiters.emplace_back([&] {
			semaphore.wait();
			released++;
		});
	}
	semaphore.post(3);
	while (released.load() < 3) {
		std::this_thread::yield();
	}
	// The fourth is still waiting; one more post lets it go.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(released.load(), 3);
	semaphore.post();
	for (std::thread &t : waiters) {
		t.join();
	}
	EXPECT_EQ(released.load(), 4);
}

TEST(Locks, ConditionVariableWakesAWaiter) {
	NonRecursiveMutex mutex;
	ConditionVariable condition;
	bool ready = false;
	std::thread waiter([&] {
		MutexGuard guard(mutex);
		while (!ready) {
			condition.wait(guard);
		}
	});
	{
		MutexGuard guard(mutex);
		ready = true;
		condition.notify_all();
	}
	waiter.join();
	EXPECT_TRUE(ready);
}

TEST(Locks, SpinLockAndReadWriteLockExcludeWriters) {
	SpinLock spin;
	RWLock rw;
	int64_t spin_total = 0;
	int64_t rw_total = 0;
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < 10000; i++) {
				spin.lock();
				spin_total++;
				spin.unlock();
				rw.lock_write();
				rw_total++;
				rw.unlock_write();
				rw.lock_read();
				EXPECT_GE(rw_total, 1);
				rw.unlock_read();
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	EXPECT_EQ(spin_total, 40000);
	EXPECT_EQ(rw_total, 40000);
}

TEST(Locks, GlobalLockIsRecursive) {
	// On a helper thread with a bounded wait, so that a lock that is not recursive fails here instead
	// of hanging the whole run until its time-out.
	std::atomic<bool> nested_taken = false;
	std::atomic<bool> done = false;
	std::thread holder([&] {
		global_lock();
		global_lock();
		nested_taken = true;
		global_unlock();
		global_unlock();
		done = true;
	});
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!done && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	if (!done) {
		// The helper is stuck in the second lock; it is left behind so that the suite can go on.
		holder.detach();
		FAIL() << "the global lock was not taken a second time by its holder";
	}
	holder.join();
	EXPECT_TRUE(nested_taken);

	// Both holds were released: another thread takes the lock at once.
	std::atomic<bool> taken_after = false;
	std::thread([&] {
		global_lock();
		taken_after = true;
		global_unlock();
	}).join();
	EXPECT_TRUE(taken_after);
}

TEST(Atomics, NumberIncrementsOnlyFromNonZero) {
	AtomicNumber<uint64_t> number(0);
	EXPECT_EQ(number.increment_if_nonzero(), 0u);
	EXPECT_EQ(number.get(), 0u);
	number.set(5);
	EXPECT_EQ(number.increment_if_nonzero(), 6u);
	EXPECT_EQ(number.increment(), 7u);
	EXPECT_EQ(number.decrement(), 6u);

	AtomicNumber<uint32_t> full(UINT32_MAX);
	EXPECT_EQ(full.increment_if_nonzero(), 0u); // Refused: it would wrap to 0.
	EXPECT_EQ(full.get(), UINT32_MAX);
}

TEST(Atomics, RefCountRefusesFromZero) {
	AtomicRefCount count;
	count.init(0);
	EXPECT_FALSE(count.ref());
	EXPECT_EQ(count.get(), 0u);
	count.init();
	EXPECT_TRUE(count.ref());
	EXPECT_FALSE(count.unref());
	EXPECT_TRUE(count.unref());
}

TEST(Atomics, FlagSetIfClearAndClearIfSet) {
	AtomicFlag flag;
	EXPECT_FALSE(flag.clear_if_set());
	EXPECT_FALSE(flag.is_set());
	EXPECT_TRUE(flag.set_if_clear());
	EXPECT_FALSE(flag.set_if_clear());
	EXPECT_TRUE(flag.is_set());
	EXPECT_TRUE(flag.clear_if_set());
	EXPECT_FALSE(flag.is_set());
}

TEST(Atomics, ConcurrentRefAndUnrefBalance) {
	AtomicRefCount count;
	count.init();
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < 10000; i++) {
				ASSERT_TRUE(count.ref());
				ASSERT_FALSE(count.unref());
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	EXPECT_EQ(count.get(), 1u);
	EXPECT_TRUE(count.unref());
}
