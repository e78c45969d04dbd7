#include "core/object/message_queue.h"
#include "core/object/thread_node_access.h"
#include "core/object/worker_thread_pool.h"
#include "core/string/print_string.h"

#include "tests/core/object/test_worker_thread_pool_support.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

typedef WorkerThreadPool::TaskID TaskID;
typedef WorkerThreadPoolTestAccess Access;

// A task that reports that it started, then blocks until its gate opens.
struct GatedWork {
	Semaphore started;
	Semaphore gate;
	std::atomic<bool> finished{ false };

	static void run(void *p_self) {
		GatedWork *self = static_cast<GatedWork *>(p_self);
		self->started.post();
		self->gate.wait();
		self->finished = true;
	}
};

// Records the lines printed while it lives.
struct PrintedLines {
	PrintHandlerRecord record;
	std::mutex mutex;
	std::vector<std::string> lines;
	Semaphore *on_line = nullptr; // Posted for every line, when set.

	static void handle(void *p_self, const String &p_text, bool p_error, bool p_rich) {
		PrintedLines *self = static_cast<PrintedLines *>(p_self);
		{
			std::lock_guard<std::mutex> lock(self->mutex);
			self->lines.push_back((p_error ? "err:" : "out:") + std::string(p_text.to_utf8_bytes().get_data()));
		}
		if (self->on_line != nullptr) {
			self->on_line->post();
		}
	}

	PrintedLines() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~PrintedLines() { remove_print_handler(&record); }

	bool has(const std::string &p_line) {
		std::lock_guard<std::mutex> lock(mutex);
		for (const std::string &line : lines) {
			if (line == p_line) {
				return true;
			}
		}
		return false;
	}
};

TEST(WorkerThreadPoolInit, LowPriorityLimitFollowsThreadCountAndRatio) {
	struct Case {
		int32_t threads;
		float ratio;
		uint32_t limit;
	};
	const Case cases[] = {
		{ 8, 0.3f, 2 },
		{ 8, 0.5f, 4 },
		{ 8, 1.0f, 7 },
		{ 2, 0.3f, 1 },
		{ 1, 0.3f, 1 },
		{ 1, 1.0f, 1 }, // Never 0: low-priority work must still run on a single thread.
		{ 0, 0.3f, 1 },
		{ 3, -2.0f, 1 },
	};
	for (const Case &c : cases) {
		PoolHolder pool;
		pool->init(c.threads, c.ratio);
		EXPECT_EQ(Access::max_low_priority_threads(pool.get()), c.limit) << c.threads << " threads at " << c.ratio;
		EXPECT_EQ(Access::thread_count(pool.get()), uint32_t(c.threads));
	}
}

TEST(WorkerThreadPoolInit, ReservesRoomForThreadsAddedLater) {
	PoolHolder small;
	small->init(3, 0.3f);
	EXPECT_EQ(Access::thread_capacity(small.get()), 5u);
	PoolHolder large;
	large->init(12, 0.3f);
	EXPECT_EQ(Access::thread_capacity(large.get()), 12u);

	ErrorCapture errors;
	small->init(4, 0.3f);
	EXPECT_TRUE(errors.has_error("Condition \"threads.size() > 0\" is true.", "init"));
	EXPECT_EQ(Access::thread_count(small.get()), 3u);
}

TEST(WorkerThreadPoolInit, DefaultThreadCountIsOnePerProcessor) {
	PoolHolder pool;
	pool->init(-1, 0.3f);
	EXPECT_EQ(Access::thread_count(pool.get()), uint32_t(sysconf(_SC_NPROCESSORS_ONLN)));
}

// Thread names pass through the platform hook, which names the thread as Linux allows.
std::mutex names_mutex;
std::set<std::string> thread_names;
bool every_name_accepted = true;

Error record_thread_name(const String &p_name) {
	const std::string name = p_name.to_utf8_bytes().get_data();
	const bool accepted = pthread_setname_np(pthread_self(), name.c_str()) == 0;
	std::lock_guard<std::mutex> lock(names_mutex);
	thread_names.insert(name);
	every_name_accepted = every_name_accepted && accepted;
	return accepted ? OK : ERR_INVALID_PARAMETER;
}

TEST(WorkerThreadPoolInit, NamesThreadsByIndexWithinTheLinuxLimit) {
	Thread::PlatformFunctions functions;
	functions.set_name = record_thread_name;
	Thread::set_platform_functions(functions);
	{
		PoolHolder pool;
		pool->init(101, 0.3f);
		pool->finish(); // Every thread has named itself once it has ended.
	}
	Thread::set_platform_functions(Thread::PlatformFunctions());

	EXPECT_TRUE(every_name_accepted);
	EXPECT_EQ(thread_names.count("WorkerThread 0"), 1u);
	EXPECT_EQ(thread_names.count("WorkerThread 7"), 1u);
	EXPECT_EQ(thread_names.count("WorkerThread 99"), 1u);
	EXPECT_EQ(thread_names.count("WorkerThread 10"), 1u); // Index 100 is cut to the same 15 characters.
	EXPECT_EQ(thread_names.size(), 100u);
}

TEST(WorkerThreadPoolTasks, LowPriorityTasksWaitForAdmissionHighPriorityNever) {
	PoolHolder pool;
	pool->init(8, 0.3f);
	GatedWork low[3];
	TaskID low_ids[3];
	for (int i = 0; i < 3; i++) {
		low_ids[i] = pool->add_native_task(&GatedWork::run, &low[i], false, "low");
	}
	low[0].started.wait();
	low[1].started.wait();
	EXPECT_EQ(Access::low_priority_queue_length(pool.get()), 1u);
	EXPECT_TRUE(Access::is_waiting_to_start(pool.get(), low_ids[2]));

	// Both admitted tasks still hold their threads, yet high-priority work runs.
	std::atomic<int> high_runs{ 0 };
	TaskID high_ids[4];
	for (TaskID &id : high_ids) {
		id = pool->add_task(work([&high_runs] { high_runs++; }), true);
	}
	for (TaskID id : high_ids) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
	EXPECT_EQ(high_runs, 4);
	EXPECT_TRUE(Access::is_waiting_to_start(pool.get(), low_ids[2]));

	low[0].gate.post();
	low[2].started.wait(); // Admitted once the first one finished.
	EXPECT_EQ(Access::low_priority_queue_length(pool.get()), 0u);
	low[1].gate.post();
	low[2].gate.post();
	for (TaskID id : low_ids) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
}

TEST(WorkerThreadPoolTasks, SingleThreadAtFullRatioStillRunsLowPriorityWork) {
	PoolHolder pool;
	pool->init(1, 1.0f);
	std::atomic<int> runs{ 0 };
	const TaskID first = pool->add_task(work([&runs] { runs++; }));
	const TaskID second = pool->add_task(work([&runs] { runs++; }));
	EXPECT_EQ(pool->wait_for_task_completion(first), OK);
	EXPECT_EQ(pool->wait_for_task_completion(second), OK);
	EXPECT_EQ(runs, 2);
}

TEST(WorkerThreadPoolTasks, IdsStartAtOneAndEachIsAwaitedOnce) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	const TaskID first = pool->add_task(work([] {}));
	EXPECT_EQ(first, 1);
	const WorkerThreadPool::GroupID group = pool->add_group_task(indexed_work([](const Variant **, int) {}), 4);
	EXPECT_EQ(group, 2);
	const TaskID after_group = pool->add_task(work([] {}));
	EXPECT_EQ(after_group, 3);

	EXPECT_EQ(pool->wait_for_task_completion(first), OK);
	pool->wait_for_group_task_completion(group);
	EXPECT_EQ(pool->wait_for_task_completion(after_group), OK);

	ErrorCapture errors;
	EXPECT_EQ(pool->wait_for_task_completion(first), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: ERR_INVALID_PARAMETER", "wait_for_task_completion"));
	EXPECT_EQ(errors.last().message, "Invalid Task ID");

	EXPECT_FALSE(pool->is_task_completed(first));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: false", "is_task_completed"));
	EXPECT_EQ(errors.last().message, "Invalid Task ID");

	pool->notify_yield_over(77);
	EXPECT_TRUE(errors.has_error("Method/function failed.", "notify_yield_over"));
	EXPECT_EQ(errors.last().message, "Invalid Task ID.");
}

TEST(WorkerThreadPoolTasks, CompletionStaysVisibleUntilTheWait) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	GatedWork gated;
	const TaskID id = pool->add_native_task(&GatedWork::run, &gated);
	gated.started.wait();
	EXPECT_FALSE(pool->is_task_completed(id));
	gated.gate.post();
	wait_until([&] { return pool->is_task_completed(id); });
	EXPECT_TRUE(pool->is_task_completed(id)); // Asking does not release the id.
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
}

TEST(WorkerThreadPoolTasks, PoolThreadRefusesOlderTasksAndHelpsWithNewerOnes) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	// Ids 1 to 8 are spent, so that the tasks below get 9, 10 and 11.
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(pool->wait_for_task_completion(pool->add_task(work([] {}))), OK);
	}
	GatedWork older; // Task 9 holds the other thread.
	const TaskID older_id = pool->add_native_task(&GatedWork::run, &older, true);
	older.started.wait();

	struct Seen {
		Error wait_older = OK;
		Error wait_self = OK;
		Error wait_newer = ERR_BUG;
		TaskID newer_id = 0;
		int32_t outer_thread = -2;
		int32_t newer_thread = -3;
		TaskID id_inside_newer = 0;
		TaskID id_after_wait = 0;
	} seen;
	WorkerThreadPool *p = pool.get();
	const TaskID outer_id = pool->add_task(work([p, &seen, older_id] {
		seen.outer_thread = p->get_thread_index();
		seen.wait_older = p->wait_for_task_completion(older_id);
		seen.wait_self = p->wait_for_task_completion(p->get_caller_task_id());
		seen.newer_id = p->add_task(work([p, &seen] {
			seen.newer_thread = p->get_thread_index();
			seen.id_inside_newer = p->get_caller_task_id();
		}));
		// The only free thread is this one: the newer task runs nested inside the wait.
		seen.wait_newer = p->wait_for_task_completion(seen.newer_id);
		seen.id_after_wait = p->get_caller_task_id();
	}), true);
	EXPECT_EQ(outer_id, 10);
	EXPECT_EQ(pool->wait_for_task_completion(outer_id), OK);

	EXPECT_EQ(seen.wait_older, ERR_BUSY);
	EXPECT_EQ(seen.wait_self, ERR_BUSY);
	EXPECT_EQ(seen.newer_id, 11);
	EXPECT_EQ(seen.wait_newer, OK);
	EXPECT_EQ(seen.newer_thread, seen.outer_thread);
	EXPECT_EQ(seen.id_inside_newer, 11);
	EXPECT_EQ(seen.id_after_wait, 10);

	// The refused wait left the older task registered.
	older.gate.post();
	EXPECT_EQ(pool->wait_for_task_completion(older_id), OK);
}

TEST(WorkerThreadPoolTasks, EveryOutsideWaiterIsReleased) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	GatedWork gated;
	const TaskID id = pool->add_native_task(&GatedWork::run, &gated);

	struct Waiter {
		WorkerThreadPool *pool;
		TaskID id;
		Error result = ERR_BUG;
		Thread thread{};
	};
	Waiter waiters[3] = { { pool.get(), id }, { pool.get(), id }, { pool.get(), id } };
	for (Waiter &waiter : waiters) {
		waiter.thread.start(
				[](void *p_waiter) {
					Waiter *w = static_cast<Waiter *>(p_waiter);
					w->result = w->pool->wait_for_task_completion(w->id);
				},
				&waiter);
	}
	wait_until([&] { return Access::user_waiters(pool.get(), id) == 3; });
	gated.gate.post();
	for (Waiter &waiter : waiters) {
		waiter.thread.wait_to_finish();
		EXPECT_EQ(waiter.result, OK);
	}
	ErrorCapture errors;
	EXPECT_EQ(pool->wait_for_task_completion(id), ERR_INVALID_PARAMETER); // The last waiter released it.
}

TEST(WorkerThreadPoolTasks, PoolWithoutThreadsRunsOnThePostingThread) {
	PoolHolder pool; // Never started.
	const Thread::ID poster = Thread::get_caller_id();
	Thread::ID ran_on = Thread::UNASSIGNED_ID;
	const TaskID id = pool->add_task(work([&ran_on] { ran_on = Thread::get_caller_id(); }));
	EXPECT_EQ(ran_on, poster);
	EXPECT_TRUE(pool->is_task_completed(id));
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);

	int sum = 0;
	const WorkerThreadPool::GroupID group = pool->add_native_group_task(
			[](void *p_sum, uint32_t p_index) { *static_cast<int *>(p_sum) += int(p_index); }, &sum, 5);
	EXPECT_EQ(sum, 10);
	EXPECT_TRUE(pool->is_group_task_completed(group));
	pool->wait_for_group_task_completion(group);
}

TEST(WorkerThreadPoolTasks, BoundMemberFunctionsRunAndAreReleased) {
	struct Counter {
		int total = 0;
		void add(int p_amount) { total += p_amount; }
		void add_index(uint32_t p_index, int p_amount) { total += int(p_index) * p_amount; }
	} counter;
	PoolHolder pool;
	pool->init(2, 0.3f);
	typedef WorkerThreadPool::TaskUserData<Counter, void (Counter::*)(int), int> AddTask;
	const TaskID id = pool->_add_task(Callable(), nullptr, nullptr, memnew(AddTask(&counter, &Counter::add, 5)), false,
			String(), false);
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	EXPECT_EQ(counter.total, 5);

	typedef WorkerThreadPool::GroupUserData<Counter, void (Counter::*)(uint32_t, int), int> AddGroup;
	// One member runs the three elements in turn.
	const WorkerThreadPool::GroupID group = pool->_add_group_task(Callable(), nullptr, nullptr,
			memnew(AddGroup(&counter, &Counter::add_index, 2)), 3, 1, false, String());
	pool->wait_for_group_task_completion(group);
	EXPECT_EQ(counter.total, 11);
	// An empty group and a refused one release their work at once.
	pool->wait_for_group_task_completion(pool->_add_group_task(Callable(), nullptr, nullptr,
			memnew(AddGroup(&counter, &Counter::add_index, 2)), 0, 1, false, String()));
	ErrorCapture errors;
	EXPECT_EQ(pool->_add_group_task(Callable(), nullptr, nullptr, memnew(AddGroup(&counter, &Counter::add_index, 2)),
					  -1, 1, false, String()),
			WorkerThreadPool::INVALID_TASK_ID);
}

// Yields.

TEST(WorkerThreadPoolYield, EndsWhenNotifiedEvenBeforeTheTaskStarted) {
	PoolHolder pool;
	pool->init(1, 0.3f);
	GatedWork blocker;
	const TaskID blocker_id = pool->add_native_task(&GatedWork::run, &blocker, true);
	blocker.started.wait();

	WorkerThreadPool *p = pool.get();
	std::atomic<bool> yielded{ false };
	const TaskID early = pool->add_task(work([p, &yielded] {
		p->yield();
		yielded = true;
	}), true);
	ASSERT_TRUE(Access::is_waiting_to_start(pool.get(), early));
	pool->notify_yield_over(early);
	blocker.gate.post();
	EXPECT_EQ(pool->wait_for_task_completion(early), OK);
	EXPECT_TRUE(yielded);
	EXPECT_EQ(pool->wait_for_task_completion(blocker_id), OK);

	// Once the task has run, a late notice changes nothing and reports nothing.
	const TaskID done = pool->add_task(work([] {}));
	wait_until([&] { return pool->is_task_completed(done); });
	ErrorCapture errors;
	pool->notify_yield_over(done);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(pool->wait_for_task_completion(done), OK);
}

TEST(WorkerThreadPoolYield, NestedTaskDoesNotTakeTheOuterYieldEnd) {
	PoolHolder pool;
	pool->init(1, 0.3f);
	WorkerThreadPool *p = pool.get();
	Semaphore outer_yielding;
	std::atomic<int> order{ 0 };
	std::atomic<int> outer_resumed_at{ 0 };
	std::atomic<int> inner_resumed_at{ 0 };
	TaskID inner_id = 0;
	const TaskID outer_id = pool->add_task(work([&] {
		outer_yielding.post();
		p->yield();
		outer_resumed_at = ++order;
	}), true);
	outer_yielding.wait();
	wait_until([&] { return Access::sleeps_in_yield(p, 0); });
	// Runs nested inside the outer yield, on the pool's only thread.
	Semaphore inner_yielding;
	inner_id = pool->add_task(work([&] {
		inner_yielding.post();
		p->yield();
		inner_resumed_at = ++order;
	}), true);
	inner_yielding.wait();
	pool->notify_yield_over(outer_id); // Must not end the inner yield.
	pool->notify_yield_over(inner_id);
	EXPECT_EQ(pool->wait_for_task_completion(inner_id), OK);
	EXPECT_EQ(pool->wait_for_task_completion(outer_id), OK);
	EXPECT_EQ(inner_resumed_at, 1);
	EXPECT_EQ(outer_resumed_at, 2);
}

TEST(WorkerThreadPoolYield, RefusedOutsideAPoolThread) {
	PoolHolder pool;
	pool->init(1, 0.3f);
	ErrorCapture errors;
	pool->yield();
	EXPECT_TRUE(errors.has_error("Condition \"th_index == -1\" is true.", "yield"));
	EXPECT_EQ(errors.last().message, "This function can only be called from a worker thread.");
}

TEST(WorkerThreadPoolYield, YieldingThreadLeavesDedicatedTasksToOthers) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	WorkerThreadPool *p = pool.get();
	Semaphore yielding;
	std::atomic<int32_t> yield_thread{ -1 };
	const TaskID yielder = pool->add_task(work([&] {
		yield_thread = p->get_thread_index();
		yielding.post();
		p->yield();
	}), true);
	yielding.wait();
	wait_until([&] { return Access::sleeps_in_yield(p, uint32_t(yield_thread.load())); });
	// The other thread may still hold a wake-up from the first post; once it has looked, the next
	// post goes to it rather than into the yield.
	const uint32_t other_thread = 1 - uint32_t(yield_thread.load());
	wait_until([&] { return !Access::is_signaled(p, other_thread); });
	GatedWork busy; // Holds the other thread.
	const TaskID busy_id = pool->add_native_task(&GatedWork::run, &busy, true);
	busy.started.wait();

	std::atomic<int32_t> dedicated_thread{ -1 };
	const TaskID dedicated = pool->add_task(work([&] { dedicated_thread = p->get_thread_index(); }), true, "pump", true);
	// The yielding thread was woken for the task, looked at it and went back to sleep without it.
	wait_until([&] { return Access::sleeps_in_yield(p, uint32_t(yield_thread.load())); });
	EXPECT_TRUE(Access::is_waiting_to_start(p, dedicated));

	busy.gate.post();
	EXPECT_EQ(pool->wait_for_task_completion(dedicated), OK);
	EXPECT_NE(dedicated_thread, yield_thread);
	pool->notify_yield_over(yielder);
	EXPECT_EQ(pool->wait_for_task_completion(yielder), OK);
	EXPECT_EQ(pool->wait_for_task_completion(busy_id), OK);
}

TEST(WorkerThreadPoolTasks, DedicatedTaskBeyondTheThreadsAddsOne) {
	TestOS os;
	os.set_stdout_verbose(true);
	PrintedLines printed;
	PoolHolder pool;
	pool->init(2, 0.3f);
	GatedWork first;
	GatedWork second;
	const TaskID first_id = pool->_add_task(Callable(), &GatedWork::run, &first, nullptr, true, "pump 1", true);
	EXPECT_EQ(Access::thread_count(pool.get()), 2u);
	const TaskID second_id = pool->_add_task(Callable(), &GatedWork::run, &second, nullptr, true, "pump 2", true);
	EXPECT_EQ(Access::thread_count(pool.get()), 3u);
	EXPECT_TRUE(printed.has("out:A greater number of dedicated threads were requested (3) than threads available (2). "
							"Please increase the number of available worker task threads. Recovering this session by "
							"spawning more worker task threads."));
	// Both dedicated tasks hold a thread, and the third still serves ordinary work.
	first.started.wait();
	second.started.wait();
	EXPECT_EQ(pool->wait_for_task_completion(pool->add_task(work([] {}), true)), OK);
	first.gate.post();
	second.gate.post();
	EXPECT_EQ(pool->wait_for_task_completion(first_id), OK);
	EXPECT_EQ(pool->wait_for_task_completion(second_id), OK);
}

TEST(WorkerThreadPoolTasks, NestedTaskStartsWithThreadDefaultsAndOuterGetsItsOwnBack) {
	MessageQueue main_queue;
	CallQueue own_queue;
	PoolHolder pool;
	pool->init(1, 0.3f);
	WorkerThreadPool *p = pool.get();
	struct Seen {
		bool inner_node_access = true;
		CallQueue *inner_queue = nullptr;
		bool outer_node_access_after = false;
		CallQueue *outer_queue_after = nullptr;
	} seen;
	std::atomic<int> deferred_runs{ 0 };
	const TaskID outer = pool->add_task(work([&] {
		set_thread_node_access_flag(true);
		MessageQueue::set_thread_queue_override(&own_queue);
		const TaskID inner = p->add_task(work([&] {
			seen.inner_node_access = get_thread_node_access_flag();
			seen.inner_queue = MessageQueue::get_singleton();
			MessageQueue::get_singleton()->push_callablep(work([&deferred_runs] { deferred_runs++; }), nullptr, 0);
		}));
		p->wait_for_task_completion(inner); // Runs the inner task nested, on this thread.
		seen.outer_node_access_after = get_thread_node_access_flag();
		seen.outer_queue_after = MessageQueue::get_singleton();
		set_thread_node_access_flag(false);
		MessageQueue::set_thread_queue_override(nullptr);
	}));
	EXPECT_EQ(pool->wait_for_task_completion(outer), OK);

	EXPECT_FALSE(seen.inner_node_access);
	EXPECT_EQ(seen.inner_queue, &main_queue);
	EXPECT_TRUE(seen.outer_node_access_after);
	EXPECT_EQ(seen.outer_queue_after, &own_queue);
	EXPECT_FALSE(own_queue.has_messages());
	EXPECT_EQ(main_queue.flush(), OK);
	EXPECT_EQ(deferred_runs, 1);
}

// Locks released while their holder sleeps in the singleton pool.

TEST(WorkerThreadPoolAllowance, RegisteredLockIsReleasedDuringTheWait) {
	ASSERT_EQ(WorkerThreadPool::get_singleton(), nullptr);
	PoolHolder pool(true);
	pool->init(1, 0.3f);
	struct Shared {
		Mutex mutex;
		std::atomic<int> runs{ 0 };
	} shared;
	{
		MutexGuard<Mutex> held(shared.mutex);
		const uint32_t zone = WorkerThreadPool::_thread_enter_unlock_allowance_zone(held);
		EXPECT_EQ(zone, 0u);
		EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(held), 0u); // The same lock again.
		// Every element needs the lock this thread holds while it waits.
		const WorkerThreadPool::GroupID group = pool->add_native_group_task(
				[](void *p_shared, uint32_t) {
					Shared *data = static_cast<Shared *>(p_shared);
					MutexGuard<Mutex> lock(data->mutex);
					data->runs++;
				},
				&shared, 3);
		pool->wait_for_group_task_completion(group);
		WorkerThreadPool::_thread_exit_unlock_allowance_zone(zone);
		WorkerThreadPool::_thread_exit_unlock_allowance_zone(zone);
	}
	EXPECT_EQ(shared.runs, 3);
}

TEST(WorkerThreadPoolAllowance, ThirdLockFindsNoSlot) {
	ErrorCapture errors; // Registered before the locks are taken, as reports take the global lock.
	NonRecursiveMutex a;
	NonRecursiveMutex b;
	NonRecursiveMutex c;
	MutexGuard<NonRecursiveMutex> lock_a(a);
	MutexGuard<NonRecursiveMutex> lock_b(b);
	MutexGuard<NonRecursiveMutex> lock_c(c);
	const uint32_t zone_a = WorkerThreadPool::_thread_enter_unlock_allowance_zone(lock_a);
	const uint32_t zone_b = WorkerThreadPool::_thread_enter_unlock_allowance_zone(lock_b);
	EXPECT_EQ(zone_a, 0u);
	EXPECT_EQ(zone_b, 1u);
	EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(lock_c), 0xffffffffU);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: 0xffffffffU", "_enter_allowance_zone"));
	EXPECT_EQ(errors.last().message, "No more unlockable lock slots available. Engine bug.");
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(zone_a);
	EXPECT_EQ(WorkerThreadPool::_thread_enter_unlock_allowance_zone(lock_c), 0u); // A freed slot is reused.
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(0);
	WorkerThreadPool::_thread_exit_unlock_allowance_zone(zone_b);
}

// Shutdown.

TEST(WorkerThreadPoolShutdown, WithoutThreadsBothStepsReturnAtOnce) {
	PoolHolder pool;
	pool->exit_languages_threads();
	pool->finish();
	EXPECT_EQ(pool->wait_for_task_completion(pool->add_task(work([] {}))), OK);
}

TEST(WorkerThreadPoolShutdown, LeavingTheLanguagesWaitsForQueuedWork) {
	PoolHolder pool;
	pool->init(1, 0.3f);
	GatedWork blocker;
	const TaskID blocker_id = pool->add_native_task(&GatedWork::run, &blocker, true);
	blocker.started.wait();
	std::atomic<bool> queued_ran{ false };
	const TaskID queued = pool->add_task(work([&queued_ran] { queued_ran = true; }), true);

	struct Exit {
		WorkerThreadPool *pool;
		std::atomic<bool> returned{ false };
		bool queued_ran_before_return = false;
		std::atomic<bool> *queued_ran;
		Thread::ID own_post_ran_on = 0;
		Error own_post_wait = ERR_BUG;
	} exit_run{ pool.get(), {}, false, &queued_ran };
	Thread exiter;
	const Thread::ID exiter_id = exiter.start(
			[](void *p_exit) {
				Exit *e = static_cast<Exit *>(p_exit);
				e->pool->exit_languages_threads();
				e->queued_ran_before_return = *e->queued_ran;
				e->returned = true;
				// This thread will finish the pool itself: its own post runs at once rather than wait.
				const TaskID own = e->pool->add_task(work([e] { e->own_post_ran_on = Thread::get_caller_id(); }));
				e->own_post_wait = e->pool->wait_for_task_completion(own);
			},
			&exit_run);
	wait_until([&] { return Access::stage(pool.get()) == WorkerThreadPool::STAGE_AWAIT_IDLE; });
	EXPECT_FALSE(exit_run.returned); // The only thread is still held by the blocker.
	blocker.gate.post();
	exiter.wait_to_finish();

	EXPECT_TRUE(exit_run.queued_ran_before_return);
	EXPECT_EQ(Access::stage(pool.get()), WorkerThreadPool::STAGE_LEAVE_LANGUAGES);
	EXPECT_EQ(exit_run.own_post_ran_on, exiter_id);
	EXPECT_EQ(exit_run.own_post_wait, OK);
	EXPECT_EQ(pool->wait_for_task_completion(blocker_id), OK);
	EXPECT_EQ(pool->wait_for_task_completion(queued), OK);
}

TEST(WorkerThreadPoolShutdown, ReportsLowPriorityTasksNeverAdmitted) {
	PoolHolder pool;
	pool->init(1, 0.3f);
	GatedWork admitted;
	pool->add_native_task(&GatedWork::run, &admitted, false, "admitted");
	admitted.started.wait();
	std::atomic<bool> late_ran{ false };
	pool->add_task(work([&late_ran] { late_ran = true; }), false, "late work");

	PrintedLines printed;
	// The report comes before the threads are joined; it opens the gate the admitted task waits at.
	printed.on_line = &admitted.gate;
	pool->finish();
	printed.on_line = nullptr;
	EXPECT_TRUE(printed.has("err:Task waiting was never re-claimed: late work"));
	EXPECT_TRUE(admitted.finished);
	EXPECT_FALSE(late_ran);
}

} // namespace
