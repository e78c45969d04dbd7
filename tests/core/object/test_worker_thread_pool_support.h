#pragma once

#include "core/object/worker_thread_pool.h"
#include "core/os/semaphore.h"

#include "tests/core/object/object_test_access.h"

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

// What the pool tests read behind the public surface, always under the pool's lock.
struct WorkerThreadPoolTestAccess {
	typedef WorkerThreadPool::TaskID TaskID;

	static uint32_t max_low_priority_threads(WorkerThreadPool *p_pool) {
		MutexGuard lock(p_pool->task_mutex);
		return p_pool->max_low_priority_threads;
	}
	static uint32_t thread_count(WorkerThreadPool *p_pool) {
		MutexGuard lock(p_pool->task_mutex);
		return p_pool->threads.size();
	}
	static uint32_t thread_capacity(WorkerThreadPool *p_pool) {
		MutexGuard lock(p_pool->task_mutex);
		return p_pool->threads.get_capacity();
	}
	static uint32_t low_priority_queue_length(WorkerThreadPool *p_pool) {
		MutexGuard lock(p_pool->task_mutex);
		uint32_t length = 0;
		for (SelfList<WorkerThreadPool::Task> *link = p_pool->low_priority_queue.first(); link != nullptr;
				link = link->next()) {
			length++;
		}
		return length;
	}
	static WorkerThreadPool::Stage stage(WorkerThreadPool *p_pool) {
		MutexGuard lock(p_pool->task_mutex);
		return p_pool->stage;
	}
	// Whether the task is registered, has not started and has not run.
	static bool is_waiting_to_start(WorkerThreadPool *p_pool, TaskID p_id) {
		MutexGuard lock(p_pool->task_mutex);
		WorkerThreadPool::Task **task = p_pool->tasks.getptr(p_id);
		return task != nullptr && (*task)->thread_index == -1 && !(*task)->completed;
	}
	static bool group_waiter_claimed(WorkerThreadPool *p_pool, WorkerThreadPool::GroupID p_id) {
		MutexGuard lock(p_pool->task_mutex);
		WorkerThreadPool::Group **group = p_pool->groups.getptr(p_id);
		return group != nullptr && (*group)->waiter_claimed;
	}
	static uint32_t user_waiters(WorkerThreadPool *p_pool, TaskID p_id) {
		MutexGuard lock(p_pool->task_mutex);
		WorkerThreadPool::Task **task = p_pool->tasks.getptr(p_id);
		return task != nullptr ? (*task)->user_waiters : 0;
	}
	static bool is_signaled(WorkerThreadPool *p_pool, uint32_t p_thread_index) {
		MutexGuard lock(p_pool->task_mutex);
		return p_pool->threads[p_thread_index]->signaled;
	}
	// Whether the pool thread sleeps inside a yield, with no wake-up left to look at.
	static bool sleeps_in_yield(WorkerThreadPool *p_pool, uint32_t p_thread_index) {
		MutexGuard lock(p_pool->task_mutex);
		const WorkerThreadPool::PoolThread *thread = p_pool->threads[p_thread_index];
		return thread->awaited_task == reinterpret_cast<WorkerThreadPool::Task *>(uintptr_t(1)) && !thread->signaled;
	}
};

// Work for the pool in a test: a function of the arguments, as a callable.
class FunctionCallable : public CallableCustom {
	std::function<void(const Variant **, int)> function;

	static bool same(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool before(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }

public:
	explicit FunctionCallable(std::function<void(const Variant **, int)> p_function) :
			function(std::move(p_function)) {}

	uint32_t hash() const override { return 0; }
	String get_as_text() const override { return "test work"; }
	CompareEqualFunc get_equal_comparator() const override { return &same; }
	CompareLessFunc get_less_comparator() const override { return &before; }
	ObjectID get_object() const override { return ObjectID(); }
	bool is_valid() const override { return true; }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		r_call_error.error = Callable::CallError::CALL_OK;
		function(p_arguments, p_argcount);
	}
};

inline Callable work(std::function<void()> p_function) {
	return Callable(memnew(FunctionCallable([p_function](const Variant **, int) { p_function(); })));
}

inline Callable indexed_work(std::function<void(const Variant **, int)> p_function) {
	return Callable(memnew(FunctionCallable(std::move(p_function))));
}

// A pool of its own per test, with an explicit thread count; finished and deleted with the test.
class PoolHolder {
	WorkerThreadPool *pool;

public:
	explicit PoolHolder(bool p_singleton = false) {
		ensure_object_model_ready();
		pool = memnew(WorkerThreadPool(p_singleton));
	}
	~PoolHolder() { memdelete(pool); }
	PoolHolder(const PoolHolder &) = delete;
	PoolHolder &operator=(const PoolHolder &) = delete;

	WorkerThreadPool *operator->() const { return pool; }
	WorkerThreadPool *get() const { return pool; }
};

// Polls a condition that another thread is bound to make true; never a timed wait.
template <class F>
void wait_until(F p_condition) {
	while (!p_condition()) {
		std::this_thread::yield();
	}
}
