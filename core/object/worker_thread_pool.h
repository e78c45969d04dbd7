#pragma once

#include "core/object/object.h"
#include "core/os/condition_variable.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"
#include "core/templates/self_list.h"
#include "core/variant/callable.h"

#include <atomic>
#include <cstdint>

// Runs short and long jobs on a fixed set of worker threads. Work comes as single tasks (a callable,
// a native function with user data, or a bound member function) or as group tasks that spread a
// number of elements over several tasks. Low-priority tasks share a limited number of threads;
// high-priority tasks always enter the run queue. A pool thread that waits for a task keeps running
// queued work until the awaited task completes.
//
// Every task id and every group id must be awaited exactly once; the wait releases it.
class WorkerThreadPool : public Object {
	OVCLASS(WorkerThreadPool, Object);

public:
	typedef int64_t TaskID;
	typedef int64_t GroupID;

	static constexpr TaskID INVALID_TASK_ID = -1;

	// Stages of the pool's threads; they only advance, until `init` starts a new set of threads.
	enum Stage : int32_t {
		STAGE_RUNNING,
		STAGE_AWAIT_IDLE, // Every thread reports once it has found both queues empty.
		STAGE_LEAVE_LANGUAGES, // Every thread leaves the script languages; new posts wait.
		STAGE_EXIT, // Threads return from their loop.
	};

	// Work given as a member function bound to an instance; the pool owns and deletes it.
	class BaseTemplateUserdata {
	public:
		// The work of a single task.
		virtual void run() = 0;
		// The work of one group element.
		virtual void run_indexed(uint32_t p_index) = 0;
		virtual ~BaseTemplateUserdata() {}
	};

	// A single task that calls `(instance->*method)(userdata)`.
	template <class C, class M, class U>
	class TaskUserData : public BaseTemplateUserdata {
	public:
		C *instance;
		M method;
		U userdata;

		TaskUserData(C *p_instance, M p_method, U p_userdata) :
				instance(p_instance), method(p_method), userdata(p_userdata) {}
		void run() override { (instance->*method)(userdata); }
		void run_indexed(uint32_t) override {}
	};

	// A group whose elements call `(instance->*method)(index, userdata)`.
	template <class C, class M, class U>
	class GroupUserData : public BaseTemplateUserdata {
	public:
		C *instance;
		M method;
		U userdata;

		GroupUserData(C *p_instance, M p_method, U p_userdata) :
				instance(p_instance), method(p_method), userdata(p_userdata) {}
		void run() override {}
		void run_indexed(uint32_t p_index) override { (instance->*method)(p_index, userdata); }
	};

	typedef void (*NativeFunc)(void *p_userdata);
	typedef void (*NativeGroupFunc)(void *p_userdata, uint32_t p_index);

private:
	friend struct WorkerThreadPoolTestAccess;

	struct Group;

	struct Task {
		TaskID id = INVALID_TASK_ID; // Stays invalid for group members.
		Callable callable; // Used when neither native form is set.
		NativeFunc native_func = nullptr;
		NativeGroupFunc native_group_func = nullptr;
		void *native_func_userdata = nullptr;
		String description; // Names the work in the shutdown report.
		Semaphore done_semaphore; // Posted once per waiting thread outside the pool.
		bool completed : 1 = false;
		bool yield_over_pending : 1 = false; // A yield end was signalled and not yet consumed.
		bool dedicated : 1 = false;
		Group *group = nullptr; // The group this member serves, or none.
		SelfList<Task> queue_link;
		uint32_t pool_waiters = 0; // Pool threads waiting for it.
		uint32_t user_waiters = 0; // Other threads waiting for it.
		bool low_priority = false;
		BaseTemplateUserdata *template_userdata = nullptr; // Owned, except when shared by a group.
		int32_t thread_index = -1; // The pool thread running it; -1 before it starts and after.

		Task() :
				queue_link(this) {}
	};

	struct Group {
		GroupID id = -1;
		std::atomic<uint32_t> next_index{ 0 }; // The next element index to hand out.
		std::atomic<uint32_t> completed_count{ 0 }; // Elements whose work has returned.
		uint32_t element_count = 0;
		Semaphore done_semaphore; // Posted exactly once, when the group completes.
		std::atomic<bool> completed{ false };
		// Users done with the record: every member task and the one waiter. The last one frees it.
		std::atomic<uint32_t> finished_users{ 0 };
		uint32_t tasks_used = 0; // Member tasks created for the group.
		bool waiter_claimed = false; // A thread is waiting for it; a second one is refused.
	};

	struct PoolThread {
		uint32_t index = 0; // Position in `threads`.
		Thread thread;
		bool signaled = false; // Woken for a reason it has not yet looked at.
		bool idle_acknowledged = false;
		bool languages_left = false;
		bool runs_dedicated = false; // Its current task is dedicated.
		// Low-priority tasks on its stack, the current one and those suspended in waits beneath it.
		uint32_t low_priority_depth = 0;
		Task *current_task = nullptr; // The innermost task it runs.
		// What it sleeps for inside a wait: a task, the yield marker, or (below) a group.
		Task *awaited_task = nullptr;
		Group *awaited_group = nullptr;
		ConditionVariable wakeup; // Always waited on with `task_mutex`.
		WorkerThreadPool *pool = nullptr;

		bool is_waiting() const { return awaited_task != nullptr || awaited_group != nullptr; }
	};

	// A lock registered by its holder so that the singleton pool may release it while the holder sleeps.
	typedef void (*AllowanceLockFunc)(void *p_lock);
	struct AllowanceSlot {
		void *lock = nullptr;
		AllowanceLockFunc unlock = nullptr;
		AllowanceLockFunc relock = nullptr;
		uint32_t count = 0;
	};
	static constexpr uint32_t MAX_UNLOCKABLE_LOCKS = 2;
	static thread_local AllowanceSlot allowance_slots[MAX_UNLOCKABLE_LOCKS];

	// The record of the calling thread when it is a pool thread (of any pool).
	static thread_local PoolThread *current_pool_thread;

	static inline WorkerThreadPool *singleton = nullptr;

	PagedAllocator<Task, false, 1024> task_allocator;
	PagedAllocator<Group, false, 256> group_allocator;
	SelfList<Task>::List low_priority_queue;
	SelfList<Task>::List task_queue;
	mutable NonRecursiveMutex task_mutex;
	// Reserved before the threads start and never relocated: each thread holds its own record.
	LocalVector<PoolThread *, true> threads;
	Stage stage = STAGE_RUNNING;
	uint32_t stage_counter = 0;
	ConditionVariable control_condition;
	AHashMap<TaskID, Task *> tasks;
	AHashMap<GroupID, Group *> groups;
	uint32_t max_low_priority_threads = 0;
	uint32_t low_priority_threads_used = 0;
	uint32_t notify_cursor = 0;
	TaskID next_id = 1;
	uint32_t dedicated_task_count = 0;
	// The thread that ran `exit_languages_threads`; its own later posts run at once.
	Thread::ID languages_exit_caller = Thread::UNASSIGNED_ID;

	static void _thread_main(void *p_thread);
	bool _check_stage(PoolThread *p_thread, MutexGuard<NonRecursiveMutex> &p_lock);
	void _switch_stage(Stage p_stage);
	void _wake_thread(PoolThread *p_thread, const PoolThread *p_current);
	void _wake_all_threads();
	bool _start_thread(uint32_t p_index);

	PoolThread *_get_caller_thread() const;
	void _post_tasks(MutexGuard<NonRecursiveMutex> &p_lock, Task **p_tasks, uint32_t p_count, bool p_high_priority,
			bool p_dedicated);
	void _run_tasks_on_caller(MutexGuard<NonRecursiveMutex> &p_lock, Task **p_tasks, uint32_t p_count);
	void _notify_threads(const PoolThread *p_current, uint32_t p_to_process, uint32_t p_to_promote);
	bool _try_promote_low_priority_task();
	Task *_begin_task(PoolThread *p_thread, Task *p_task);
	void _process_task(PoolThread *p_thread, Task *p_task, Task *p_previous);
	void _run_group_member(Task *p_task);
	void _complete_task(Task *p_task);
	void _release_task(Task *p_task);
	void _free_task(Task *p_task);
	void _wait_helping(PoolThread *p_thread, Task *p_awaited_task, Group *p_awaited_group);
	bool _is_wait_over(PoolThread *p_thread, Task *p_awaited_task, Group *p_awaited_group);
	void _finish_group_use(Group *p_group);

	static void _unlock_allowance_zones();
	static void _relock_allowance_zones();
	static uint32_t _enter_allowance_zone(void *p_lock, AllowanceLockFunc p_unlock, AllowanceLockFunc p_relock);
	template <class M>
	static void _unlock_guard(void *p_guard) {
		static_cast<MutexGuard<M> *>(p_guard)->unlock_temporarily();
	}
	template <class M>
	static void _relock_guard(void *p_guard) {
		static_cast<MutexGuard<M> *>(p_guard)->relock();
	}

	static uint32_t _low_priority_limit(int32_t p_thread_count, float p_ratio);

	// Script forms: never dedicated.
	TaskID _add_task_bind(const Callable &p_action, bool p_high_priority, const String &p_description);
	GroupID _add_group_task_bind(const Callable &p_action, int32_t p_elements, int32_t p_tasks, bool p_high_priority,
			const String &p_description);

protected:
	static void _bind_methods();

public:
	// The common entry of single tasks. The work is the native function when set, else the template
	// user data (owned from here on), else the callable.
	TaskID _add_task(const Callable &p_callable, NativeFunc p_func, void *p_userdata,
			BaseTemplateUserdata *p_template_userdata, bool p_high_priority, const String &p_description,
			bool p_dedicated);
	TaskID add_task(const Callable &p_action, bool p_high_priority = false, const String &p_description = String(),
			bool p_dedicated = false);
	TaskID add_native_task(NativeFunc p_func, void *p_userdata, bool p_high_priority = false,
			const String &p_description = String());

	bool is_task_completed(TaskID p_task_id) const;
	// OK once the task has run; ERR_BUSY when a pool thread waits for a task not newer than its own;
	// ERR_INVALID_PARAMETER for an id that is not (or no longer) registered.
	Error wait_for_task_completion(TaskID p_task_id);

	// From inside a running task: lets the thread run other work until `notify_yield_over` names it.
	void yield();
	void notify_yield_over(TaskID p_task_id);

	// The common entry of group tasks; `p_tasks` below 0 means one per pool thread. The template user
	// data is owned from here on.
	GroupID _add_group_task(const Callable &p_callable, NativeGroupFunc p_func, void *p_userdata,
			BaseTemplateUserdata *p_template_userdata, int32_t p_elements, int32_t p_tasks, bool p_high_priority,
			const String &p_description);
	GroupID add_native_group_task(NativeGroupFunc p_func, void *p_userdata, int32_t p_elements, int32_t p_tasks = -1,
			bool p_high_priority = false, const String &p_description = String());
	// The callable receives each element index as its one argument.
	GroupID add_group_task(const Callable &p_action, int32_t p_elements, int32_t p_tasks = -1,
			bool p_high_priority = false, const String &p_description = String());

	bool is_group_task_completed(GroupID p_group) const;
	uint32_t get_group_processed_element_count(GroupID p_group) const;
	void wait_for_group_task_completion(GroupID p_group);

	// The task the calling pool thread runs, or INVALID_TASK_ID elsewhere and for group members.
	TaskID get_caller_task_id() const;
	// The group whose member the calling pool thread runs, or INVALID_TASK_ID.
	GroupID get_caller_group_id() const;
	// The calling thread's index in this pool, or -1.
	int32_t get_thread_index() const;

	// Registers a lock the caller holds around its waits: while the thread sleeps inside the singleton
	// pool, the lock is released. Answers the zone id for the exit call, or 0xffffffff when both slots
	// hold other locks.
	template <class M>
	static uint32_t _thread_enter_unlock_allowance_zone(MutexGuard<M> &p_lock) {
		return _enter_allowance_zone(&p_lock, &_unlock_guard<M>, &_relock_guard<M>);
	}
	static void _thread_exit_unlock_allowance_zone(uint32_t p_zone_id);

	// Starts the threads; a negative count means one per logical processor.
	void init(int32_t p_thread_count = -1, float p_low_priority_task_ratio = 0.3f);
	// Waits until every thread has been idle once and has left the script languages.
	void exit_languages_threads();
	// Stops and joins the threads.
	void finish();

	static WorkerThreadPool *get_singleton() { return singleton; }
	// The pool of that name, created (with one thread per processor) on first request.
	static WorkerThreadPool *get_pool_by_name(const StringName &p_name);

	explicit WorkerThreadPool(bool p_singleton);
	~WorkerThreadPool() override;
};
