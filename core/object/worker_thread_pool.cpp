#include "core/object/worker_thread_pool.h"

#include "core/math/math_funcs.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_typed.h"
#include "core/object/script_server.h"
#include "core/object/thread_node_access.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/templates/hash_map.h"

#include <unistd.h>

#include <algorithm>

thread_local WorkerThreadPool::AllowanceSlot WorkerThreadPool::allowance_slots[WorkerThreadPool::MAX_UNLOCKABLE_LOCKS];
thread_local WorkerThreadPool::PoolThread *WorkerThreadPool::current_pool_thread = nullptr;

// Stands in `awaited_task` for a yielding thread; never the address of a real task.
#define YIELD_MARKER (reinterpret_cast<Task *>(uintptr_t(1)))

// Linux refuses thread names longer than this.
static constexpr int64_t THREAD_NAME_MAX_LENGTH = 15;
// Room kept in `threads` for threads added later for dedicated tasks.
static constexpr uint32_t MIN_THREAD_CAPACITY = 5;
// Member tasks of a group are posted in batches of this many, collected on the stack.
static constexpr uint32_t GROUP_POST_BATCH = 64;

typedef MutexGuard<NonRecursiveMutex> TaskLock;

// The pools created by name; the singleton's destructor ends them.
static HashMap<StringName, WorkerThreadPool *> &named_pools() {
	static HashMap<StringName, WorkerThreadPool *> pools;
	return pools;
}

static int32_t default_thread_count() {
	if (const OS *os = OS::get_singleton()) {
		return os->get_default_thread_pool_size();
	}
	const int64_t processors = sysconf(_SC_NPROCESSORS_ONLN);
	return processors > 0 ? int32_t(processors) : 1;
}

// Threads.

bool WorkerThreadPool::_start_thread(uint32_t p_index) {
	PoolThread *thread = threads[p_index];
	thread->index = p_index;
	thread->pool = this;
	return thread->thread.start(&WorkerThreadPool::_thread_main, thread) != Thread::UNASSIGNED_ID;
}

void WorkerThreadPool::_thread_main(void *p_thread) {
	PoolThread *thread = static_cast<PoolThread *>(p_thread);
	WorkerThreadPool *pool = thread->pool;
	current_pool_thread = thread;
	Thread::set_name(vformat("WorkerThread %d", thread->index).left(THREAD_NAME_MAX_LENGTH));

	for (;;) {
		Task *task = nullptr;
		Task *previous = nullptr;
		{
			TaskLock lock(pool->task_mutex);
			for (;;) {
				if (pool->_check_stage(thread, lock)) {
					return;
				}
				thread->signaled = false;
				if (pool->task_queue.first() != nullptr) {
					break;
				}
				thread->wakeup.wait(lock);
			}
			task = pool->task_queue.first()->self();
			pool->task_queue.remove(&task->queue_link);
			previous = pool->_begin_task(thread, task);
		}
		pool->_process_task(thread, task, previous);
	}
}

void WorkerThreadPool::_wake_thread(PoolThread *p_thread, const PoolThread *p_current) {
	if (p_thread != p_current) {
		p_thread->wakeup.notify_one();
	}
	p_thread->signaled = true;
}

void WorkerThreadPool::_wake_all_threads() {
	for (PoolThread *thread : threads) {
		_wake_thread(thread, nullptr);
	}
}

WorkerThreadPool::PoolThread *WorkerThreadPool::_get_caller_thread() const {
	PoolThread *thread = current_pool_thread;
	return thread != nullptr && thread->pool == this ? thread : nullptr;
}

int32_t WorkerThreadPool::get_thread_index() const {
	const PoolThread *thread = _get_caller_thread();
	return thread != nullptr ? int32_t(thread->index) : -1;
}

// Posting.

WorkerThreadPool::TaskID WorkerThreadPool::_add_task(const Callable &p_callable, NativeFunc p_func, void *p_userdata,
		BaseTemplateUserdata *p_template_userdata, bool p_high_priority, const String &p_description, bool p_dedicated) {
	TaskLock lock(task_mutex);
	Task *task = task_allocator.alloc();
	const TaskID id = next_id++;
	task->id = id;
	task->callable = p_callable;
	task->native_func = p_func;
	task->native_func_userdata = p_userdata;
	task->template_userdata = p_template_userdata;
	task->description = p_description;
	task->dedicated = p_dedicated;
	tasks.insert(id, task);

	if (p_dedicated) {
		dedicated_task_count++;
		const int thread_count = int(threads.size());
		if (dedicated_task_count >= uint32_t(thread_count)) {
			print_verbose_text(vformat(
					"A greater number of dedicated threads were requested (%d) than threads available (%d). Please increase the number of available worker task threads. Recovering this session by spawning more worker task threads.",
					dedicated_task_count + 1, thread_count));
			FATAL_COND_MSG(thread_count + 1 > (int)threads.get_capacity(), "Reserve trick for worker thread pool failed. Crashing.");
			threads.push_back(memnew(PoolThread));
			if (!_start_thread(uint32_t(thread_count))) {
				memdelete(threads[thread_count]);
				threads.resize(uint32_t(thread_count));
			}
		}
	}

	_post_tasks(lock, &task, 1, p_high_priority, p_dedicated);
	return id;
}

WorkerThreadPool::TaskID WorkerThreadPool::add_task(const Callable &p_action, bool p_high_priority,
		const String &p_description, bool p_dedicated) {
	return _add_task(p_action, nullptr, nullptr, nullptr, p_high_priority, p_description, p_dedicated);
}

WorkerThreadPool::TaskID WorkerThreadPool::add_native_task(NativeFunc p_func, void *p_userdata, bool p_high_priority,
		const String &p_description) {
	return _add_task(Callable(), p_func, p_userdata, nullptr, p_high_priority, p_description, false);
}

void WorkerThreadPool::_run_tasks_on_caller(TaskLock &p_lock, Task **p_tasks, uint32_t p_count) {
	// The caller is no thread of this pool; a record of its own lets the tasks run and complete as
	// they would on a pool thread, so that their ids are awaited as usual.
	PoolThread caller;
	caller.pool = this;
	for (uint32_t i = 0; i < p_count; i++) {
		Task *previous = _begin_task(&caller, p_tasks[i]);
		p_tasks[i]->thread_index = -1; // No thread of `threads` can be told to end its yields.
		p_lock.unlock_temporarily();
		_process_task(&caller, p_tasks[i], previous);
		p_lock.relock();
	}
}

void WorkerThreadPool::_post_tasks(TaskLock &p_lock, Task **p_tasks, uint32_t p_count, bool p_high_priority,
		bool p_dedicated) {
	if (threads.is_empty() && !p_dedicated) {
		_run_tasks_on_caller(p_lock, p_tasks, p_count);
		return;
	}
	PoolThread *caller = _get_caller_thread();
	while (stage == STAGE_LEAVE_LANGUAGES) {
		// The thread that made the threads leave the languages later finishes the pool itself, so
		// waiting for that stage change would never end.
		if (caller == nullptr && Thread::get_caller_id() == languages_exit_caller) {
			_run_tasks_on_caller(p_lock, p_tasks, p_count);
			return;
		}
		control_condition.wait(p_lock);
	}

	uint32_t to_process = 0;
	uint32_t to_promote = 0;
	for (uint32_t i = 0; i < p_count; i++) {
		Task *task = p_tasks[i];
		task->low_priority = !p_high_priority;
		if (p_high_priority || low_priority_threads_used < max_low_priority_threads) {
			task_queue.add_last(&task->queue_link);
			if (!p_high_priority) {
				low_priority_threads_used++;
			}
			to_process++;
		} else {
			low_priority_queue.add_last(&task->queue_link);
			to_promote++;
		}
	}
	_notify_threads(caller, to_process, to_promote);
}

void WorkerThreadPool::_notify_threads(const PoolThread *p_current, uint32_t p_to_process, uint32_t p_to_promote) {
	const uint32_t thread_count = threads.size();
	if (thread_count == 0) {
		return;
	}
	for (uint32_t visited = 0; visited < thread_count && (p_to_process > 0 || p_to_promote > 0); visited++) {
		PoolThread *thread = threads[notify_cursor];
		notify_cursor = (notify_cursor + 1) % thread_count;
		if (thread->signaled) {
			continue;
		}
		if (thread->current_task != nullptr) {
			// A thread inside a wait that holds a low-priority slot promotes low-priority work.
			if (p_to_promote > 0 && thread->is_waiting() && thread->low_priority_depth > 0) {
				_wake_thread(thread, p_current);
				p_to_promote--;
			}
		} else if (p_to_process > 0) {
			_wake_thread(thread, p_current);
			p_to_process--;
		}
	}
	// Threads idle inside a wait take queued work too.
	for (uint32_t visited = 0; visited < thread_count && p_to_process > 0; visited++) {
		PoolThread *thread = threads[notify_cursor];
		notify_cursor = (notify_cursor + 1) % thread_count;
		if (!thread->signaled && thread->is_waiting()) {
			_wake_thread(thread, p_current);
			p_to_process--;
		}
	}
}

bool WorkerThreadPool::_try_promote_low_priority_task() {
	SelfList<Task> *first = low_priority_queue.first();
	if (first == nullptr) {
		return false;
	}
	low_priority_queue.remove(first);
	task_queue.add_last(first);
	low_priority_threads_used++;
	return true;
}

// Running.

WorkerThreadPool::Task *WorkerThreadPool::_begin_task(PoolThread *p_thread, Task *p_task) {
	// Done while the task is taken off the queue, so that no post mistakes the thread for an idle one.
	p_task->thread_index = int32_t(p_thread->index);
	Task *previous = p_thread->current_task;
	p_thread->current_task = p_task;
	p_thread->runs_dedicated = p_task->dedicated;
	if (p_task->low_priority) {
		p_thread->low_priority_depth++;
	}
	return previous;
}

void WorkerThreadPool::_process_task(PoolThread *p_thread, Task *p_task, Task *p_previous) {
	// Every task starts with the thread's defaults: no node access and the main call queue.
	const bool previous_node_access = get_thread_node_access_flag();
	CallQueue *previous_queue_override =
			MessageQueue::get_singleton() != MessageQueue::get_main_queue() ? MessageQueue::get_singleton() : nullptr;
	set_thread_node_access_flag(false);
	MessageQueue::set_thread_queue_override(nullptr);
	ScriptServer::thread_enter();

	const bool low_priority = p_task->low_priority;
	if (p_task->group != nullptr) {
		_run_group_member(p_task);
		task_mutex.lock();
		_free_task(p_task);
	} else {
		if (p_task->native_func != nullptr) {
			p_task->native_func(p_task->native_func_userdata);
		} else if (p_task->template_userdata != nullptr) {
			p_task->template_userdata->run();
			memdelete(p_task->template_userdata);
			p_task->template_userdata = nullptr;
		} else {
			Callable::CallError call_error;
			Variant result;
			p_task->callable.callp(nullptr, 0, result, call_error);
		}
		task_mutex.lock();
		_complete_task(p_task);
	}

	p_thread->current_task = p_previous;
	p_thread->runs_dedicated = p_previous != nullptr && p_previous->dedicated;
	if (low_priority) {
		p_thread->low_priority_depth--;
		low_priority_threads_used--;
		if (_try_promote_low_priority_task() && p_previous != nullptr) {
			// This thread goes back into a wait, not to its loop, so someone else takes the task.
			_notify_threads(p_thread, 1, 0);
		}
	}
	task_mutex.unlock();

	set_thread_node_access_flag(previous_node_access);
	MessageQueue::set_thread_queue_override(previous_queue_override);
}

void WorkerThreadPool::_complete_task(Task *p_task) {
	p_task->completed = true;
	p_task->thread_index = -1;
	if (p_task->user_waiters > 0) {
		p_task->done_semaphore.post(p_task->user_waiters);
	}
	for (PoolThread *thread : threads) {
		if (thread->awaited_task == p_task) {
			_wake_thread(thread, nullptr);
		}
	}
}

void WorkerThreadPool::_free_task(Task *p_task) {
	if (p_task->group == nullptr && p_task->template_userdata != nullptr) {
		memdelete(p_task->template_userdata);
	}
	task_allocator.free(p_task);
}

void WorkerThreadPool::_release_task(Task *p_task) {
	tasks.erase(p_task->id);
	_free_task(p_task);
}

// Waiting.

bool WorkerThreadPool::is_task_completed(TaskID p_task_id) const {
	TaskLock lock(task_mutex);
	Task *const *task = tasks.getptr(p_task_id);
	if (task == nullptr) {
		lock.unlock_temporarily();
		FAIL_FUNC_V_MSG(false, "Invalid Task ID");
	}
	return (*task)->completed;
}

Error WorkerThreadPool::wait_for_task_completion(TaskID p_task_id) {
	TaskLock lock(task_mutex);
	Task **found = tasks.getptr(p_task_id);
	if (found == nullptr) {
		lock.unlock_temporarily();
		FAIL_FUNC_V_MSG(ERR_INVALID_PARAMETER, "Invalid Task ID");
	}
	Task *task = *found;
	if (task->completed) {
		if (task->pool_waiters == 0 && task->user_waiters == 0) {
			_release_task(task);
		}
		return OK;
	}

	PoolThread *caller = _get_caller_thread();
	if (caller != nullptr) {
		// Nested waits only ever go to newer tasks, so that two threads never wait for each other.
		if (caller->current_task != nullptr && p_task_id <= caller->current_task->id) {
			return ERR_BUSY;
		}
		task->pool_waiters++;
		lock.unlock_temporarily();
		_wait_helping(caller, task, nullptr);
		lock.relock();
		task->pool_waiters--;
	} else {
		task->user_waiters++;
		lock.unlock_temporarily();
		task->done_semaphore.wait();
		lock.relock();
		task->user_waiters--;
	}
	if (task->pool_waiters == 0 && task->user_waiters == 0) {
		_release_task(task);
	}
	return OK;
}

bool WorkerThreadPool::_is_wait_over(PoolThread *p_thread, Task *p_awaited_task, Group *p_awaited_group) {
	if (p_awaited_group != nullptr) {
		return p_awaited_group->completed.load(std::memory_order_acquire);
	}
	if (p_awaited_task != YIELD_MARKER) {
		return p_awaited_task->completed;
	}
	// The yield end belongs to the yielding task, not to the thread: a task nested inside the yield
	// never takes it over.
	Task *yielding = p_thread->current_task;
	if (yielding != nullptr && yielding->yield_over_pending) {
		yielding->yield_over_pending = false;
		return true;
	}
	return false;
}

void WorkerThreadPool::_wait_helping(PoolThread *p_thread, Task *p_awaited_task, Group *p_awaited_group) {
	const bool yielding = p_awaited_task == YIELD_MARKER;
	const bool release_allowance = this == singleton;
	for (;;) {
		Task *task_to_process = nullptr;
		Task *previous = nullptr;
		{
			TaskLock lock(task_mutex);
			const bool was_signaled = p_thread->signaled;
			p_thread->signaled = false;
			if (_check_stage(p_thread, lock)) {
				return;
			}
			// Not only the current task: a low-priority task suspended beneath it holds a slot too, and
			// while this thread waits that slot must keep low-priority work moving, or a high-priority
			// task nested above it would wait for work that is never admitted.
			const bool current_low_priority = p_thread->low_priority_depth > 0;
			if (_is_wait_over(p_thread, p_awaited_task, p_awaited_group)) {
				if (was_signaled) {
					// The wake-up may have been meant for work; pass it on.
					const uint32_t to_process = task_queue.first() != nullptr ? 1 : 0;
					const uint32_t to_promote = current_low_priority && low_priority_queue.first() != nullptr ? 1 : 0;
					if (to_process > 0 || to_promote > 0) {
						p_thread->signaled = true;
						_notify_threads(p_thread, to_process, to_promote);
					}
				}
				return;
			}
			if (current_low_priority && low_priority_queue.first() != nullptr) {
				if (_try_promote_low_priority_task()) {
					_notify_threads(p_thread, 1, 0);
				}
			}
			if (SelfList<Task> *first = task_queue.first()) {
				Task *candidate = first->self();
				if ((yielding || p_thread->runs_dedicated) && candidate->dedicated) {
					// A dedicated task would hold this thread under the suspended one; another takes it.
					_notify_threads(p_thread, 1, 0);
				} else {
					task_queue.remove(first);
					task_to_process = candidate;
					previous = _begin_task(p_thread, candidate);
				}
			}
			if (task_to_process == nullptr) {
				p_thread->awaited_task = p_awaited_group != nullptr ? nullptr : p_awaited_task;
				p_thread->awaited_group = p_awaited_group;
				if (release_allowance) {
					_unlock_allowance_zones();
				}
				p_thread->wakeup.wait(lock);
				p_thread->awaited_task = nullptr;
				p_thread->awaited_group = nullptr;
			}
		}
		if (task_to_process != nullptr) {
			_process_task(p_thread, task_to_process, previous);
		} else if (release_allowance) {
			_relock_allowance_zones();
		}
	}
}

void WorkerThreadPool::yield() {
	PoolThread *thread = _get_caller_thread();
	const int32_t th_index = thread != nullptr ? int32_t(thread->index) : -1;
	FAIL_COND_MSG(th_index == -1, "This function can only be called from a worker thread.");
	_wait_helping(thread, YIELD_MARKER, nullptr);

	task_mutex.lock();
	const Stage current_stage = stage;
	task_mutex.unlock();
	// Once the threads have left the languages, a resumed task stays out of them.
	if (current_stage == STAGE_RUNNING || current_stage == STAGE_AWAIT_IDLE) {
		ScriptServer::thread_enter();
	}
}

void WorkerThreadPool::notify_yield_over(TaskID p_task_id) {
	TaskLock lock(task_mutex);
	Task **found = tasks.getptr(p_task_id);
	if (found == nullptr) {
		lock.unlock_temporarily();
		FAIL_FUNC_MSG("Invalid Task ID.");
	}
	Task *task = *found;
	if (task->completed) {
		return;
	}
	task->yield_over_pending = true;
	if (task->thread_index != -1) {
		_wake_thread(threads[uint32_t(task->thread_index)], nullptr);
	}
}

WorkerThreadPool::TaskID WorkerThreadPool::get_caller_task_id() const {
	const PoolThread *thread = _get_caller_thread();
	if (thread == nullptr || thread->current_task == nullptr) {
		return INVALID_TASK_ID;
	}
	return thread->current_task->id;
}

// Groups.

WorkerThreadPool::GroupID WorkerThreadPool::_add_group_task(const Callable &p_callable, NativeGroupFunc p_func,
		void *p_userdata, BaseTemplateUserdata *p_template_userdata, int32_t p_elements, int32_t p_tasks,
		bool p_high_priority, const String &p_description) {
	if (p_elements < 0) {
		if (p_template_userdata != nullptr) {
			memdelete(p_template_userdata);
		}
		FAIL_COND_V(p_elements < 0, INVALID_TASK_ID);
	}

	TaskLock lock(task_mutex);
	int32_t task_count = p_tasks;
	if (task_count < 0) {
		task_count = threads.is_empty() ? 1 : int32_t(threads.size());
	}
	// Members beyond the element count would find nothing to do, and a group without members would
	// never complete.
	task_count = std::clamp(task_count, 1, std::max(p_elements, 1));

	Group *group = group_allocator.alloc();
	group->element_count = uint32_t(p_elements);
	group->id = next_id++;
	const GroupID id = group->id;
	groups.insert(id, group);

	if (p_elements == 0) {
		group->completed.store(true, std::memory_order_release);
		group->done_semaphore.post();
		group->tasks_used = 0;
		if (p_template_userdata != nullptr) {
			memdelete(p_template_userdata);
		}
		return id;
	}

	group->tasks_used = uint32_t(task_count);
	Task *members[GROUP_POST_BATCH];
	uint32_t remaining = uint32_t(task_count);
	while (remaining > 0) {
		const uint32_t batch = std::min(remaining, GROUP_POST_BATCH);
		for (uint32_t i = 0; i < batch; i++) {
			Task *task = task_allocator.alloc();
			task->native_group_func = p_func;
			task->native_func_userdata = p_userdata;
			task->description = p_description;
			task->group = group;
			task->callable = p_callable;
			task->template_userdata = p_template_userdata;
			members[i] = task;
		}
		_post_tasks(lock, members, batch, p_high_priority, false);
		remaining -= batch;
	}
	return id;
}

WorkerThreadPool::GroupID WorkerThreadPool::add_native_group_task(NativeGroupFunc p_func, void *p_userdata,
		int32_t p_elements, int32_t p_tasks, bool p_high_priority, const String &p_description) {
	return _add_group_task(Callable(), p_func, p_userdata, nullptr, p_elements, p_tasks, p_high_priority,
			p_description);
}

WorkerThreadPool::GroupID WorkerThreadPool::add_group_task(const Callable &p_action, int32_t p_elements,
		int32_t p_tasks, bool p_high_priority, const String &p_description) {
	return _add_group_task(p_action, nullptr, nullptr, nullptr, p_elements, p_tasks, p_high_priority, p_description);
}

void WorkerThreadPool::_run_group_member(Task *p_task) {
	Group *group = p_task->group;
	for (;;) {
		const uint32_t index = group->next_index.fetch_add(1, std::memory_order_relaxed);
		if (index >= group->element_count) {
			break;
		}
		if (p_task->native_group_func != nullptr) {
			p_task->native_group_func(p_task->native_func_userdata, index);
		} else if (p_task->template_userdata != nullptr) {
			p_task->template_userdata->run_indexed(index);
		} else {
			const Variant argument(index);
			const Variant *arguments[1] = { &argument };
			Callable::CallError call_error;
			Variant result;
			p_task->callable.callp(arguments, 1, result, call_error);
		}
		if (group->completed_count.fetch_add(1, std::memory_order_acq_rel) + 1 == group->element_count) {
			// This member ran the last element: the group is complete.
			if (p_task->template_userdata != nullptr) {
				memdelete(p_task->template_userdata);
			}
			task_mutex.lock();
			group->completed.store(true, std::memory_order_release);
			for (PoolThread *thread : threads) {
				if (thread->awaited_group == group) {
					_wake_thread(thread, nullptr);
				}
			}
			task_mutex.unlock();
			group->done_semaphore.post();
		}
	}
	p_task->template_userdata = nullptr; // Shared by the members; freed above by the last one.
	_finish_group_use(group);
}

void WorkerThreadPool::_finish_group_use(Group *p_group) {
	const uint32_t users = p_group->tasks_used + 1;
	if (p_group->finished_users.fetch_add(1, std::memory_order_acq_rel) + 1 == users) {
		TaskLock lock(task_mutex);
		group_allocator.free(p_group);
	}
}

bool WorkerThreadPool::is_group_task_completed(GroupID p_group) const {
	TaskLock lock(task_mutex);
	Group *const *group = groups.getptr(p_group);
	if (group == nullptr) {
		lock.unlock_temporarily();
		FAIL_FUNC_V_MSG(false, "Invalid Group ID");
	}
	return (*group)->completed.load(std::memory_order_acquire);
}

uint32_t WorkerThreadPool::get_group_processed_element_count(GroupID p_group) const {
	TaskLock lock(task_mutex);
	Group *const *group = groups.getptr(p_group);
	if (group == nullptr) {
		lock.unlock_temporarily();
		FAIL_FUNC_V_MSG(0, "Invalid Group ID");
	}
	return (*group)->completed_count.load(std::memory_order_acquire);
}

void WorkerThreadPool::wait_for_group_task_completion(GroupID p_group) {
	Group *group = nullptr;
	{
		TaskLock lock(task_mutex);
		Group **found = groups.getptr(p_group);
		// The semaphore is posted once, so a second waiter at the same time would sleep for ever.
		if (found == nullptr || (*found)->waiter_claimed) {
			lock.unlock_temporarily();
			FAIL_FUNC_MSG("Invalid Group ID.");
		}
		group = *found;
		group->waiter_claimed = true;
	}

	// A pool thread keeps running queued work, the group's own members included, until it completes.
	if (PoolThread *caller = _get_caller_thread()) {
		_wait_helping(caller, nullptr, group);
		if (!group->completed.load(std::memory_order_acquire)) {
			return; // The pool is shutting down and its threads stop taking work.
		}
	}
	const bool release_allowance = this == singleton;
	if (release_allowance) {
		_unlock_allowance_zones();
	}
	group->done_semaphore.wait();
	if (release_allowance) {
		_relock_allowance_zones();
	}
	_finish_group_use(group);

	TaskLock lock(task_mutex);
	groups.erase(p_group);
}

WorkerThreadPool::GroupID WorkerThreadPool::get_caller_group_id() const {
	const PoolThread *thread = _get_caller_thread();
	if (thread == nullptr || thread->current_task == nullptr || thread->current_task->group == nullptr) {
		return INVALID_TASK_ID;
	}
	return thread->current_task->group->id;
}

WorkerThreadPool *WorkerThreadPool::get_pool_by_name(const StringName &p_name) {
	HashMap<StringName, WorkerThreadPool *> &pools = named_pools();
	if (WorkerThreadPool **pool = pools.getptr(p_name)) {
		return *pool;
	}
	WorkerThreadPool *pool = memnew(WorkerThreadPool(false));
	pool->init(-1, 0.3f);
	pools.insert(p_name, pool);
	return pool;
}

// Locks released while the holder sleeps.

uint32_t WorkerThreadPool::_enter_allowance_zone(void *p_lock, AllowanceLockFunc p_unlock, AllowanceLockFunc p_relock) {
	// A lock registered again shares its slot: released twice it would be unlocked twice.
	for (uint32_t i = 0; i < MAX_UNLOCKABLE_LOCKS; i++) {
		if (allowance_slots[i].lock == p_lock) {
			allowance_slots[i].count++;
			return i;
		}
	}
	for (uint32_t i = 0; i < MAX_UNLOCKABLE_LOCKS; i++) {
		AllowanceSlot &slot = allowance_slots[i];
		if (slot.lock == nullptr) {
			slot.lock = p_lock;
			slot.unlock = p_unlock;
			slot.relock = p_relock;
			slot.count = 1;
			return i;
		}
	}
	FAIL_FUNC_V_MSG(0xffffffffU, "No more unlockable lock slots available. Engine bug.");
}

void WorkerThreadPool::_thread_exit_unlock_allowance_zone(uint32_t p_zone_id) {
	FAIL_UNSIGNED_INDEX(p_zone_id, MAX_UNLOCKABLE_LOCKS);
	AllowanceSlot &slot = allowance_slots[p_zone_id];
	FAIL_COND(slot.count == 0);
	slot.count--;
	if (slot.count == 0) {
		slot = AllowanceSlot();
	}
}

void WorkerThreadPool::_unlock_allowance_zones() {
	for (AllowanceSlot &slot : allowance_slots) {
		if (slot.lock != nullptr) {
			slot.unlock(slot.lock);
		}
	}
}

void WorkerThreadPool::_relock_allowance_zones() {
	for (AllowanceSlot &slot : allowance_slots) {
		if (slot.lock != nullptr) {
			slot.relock(slot.lock);
		}
	}
}

// Start-up and shutdown.

uint32_t WorkerThreadPool::_low_priority_limit(int32_t p_thread_count, float p_ratio) {
	float limit = float(p_thread_count) * p_ratio;
	if (!(limit >= 1.0f)) { // Also catches a ratio that is not a number.
		limit = 1.0f;
	} else if (limit > float(p_thread_count - 1)) {
		limit = float(p_thread_count - 1);
	}
	// One thread at a full ratio would leave no room at all, and low-priority work would never run.
	return uint32_t(std::max(Math::float_to_int<int32_t>(limit), 1));
}

void WorkerThreadPool::init(int32_t p_thread_count, float p_low_priority_task_ratio) {
	FAIL_COND(threads.size() > 0);
	stage = STAGE_RUNNING;
	stage_counter = 0;
	if (p_thread_count < 0) {
		p_thread_count = default_thread_count();
	}
	max_low_priority_threads = _low_priority_limit(p_thread_count, p_low_priority_task_ratio);
	print_verbose_text(vformat("WorkerThreadPool: %d threads, %d max low-priority.", p_thread_count,
			max_low_priority_threads));

	threads.reserve(std::max(MIN_THREAD_CAPACITY, uint32_t(p_thread_count)));
	for (int32_t i = 0; i < p_thread_count; i++) {
		threads.push_back(memnew(PoolThread));
	}
	TaskLock lock(task_mutex);
	for (uint32_t i = 0; i < threads.size(); i++) {
		if (!_start_thread(i)) {
			// Run with the threads that did start.
			for (uint32_t j = i; j < threads.size(); j++) {
				memdelete(threads[j]);
			}
			threads.resize(i);
			break;
		}
	}
}

bool WorkerThreadPool::_check_stage(PoolThread *p_thread, TaskLock &p_lock) {
	switch (stage) {
		case STAGE_RUNNING:
			return false;
		case STAGE_AWAIT_IDLE:
			if (!p_thread->idle_acknowledged && task_queue.first() == nullptr && low_priority_queue.first() == nullptr) {
				p_thread->idle_acknowledged = true;
				stage_counter++;
				control_condition.notify_all();
			}
			return false;
		case STAGE_LEAVE_LANGUAGES:
			if (!p_thread->languages_left) {
				p_lock.unlock_temporarily();
				ScriptServer::thread_exit();
				p_lock.relock();
				p_thread->languages_left = true;
				stage_counter++;
				control_condition.notify_all();
			}
			return false;
		case STAGE_EXIT:
			return true;
	}
	return false;
}

void WorkerThreadPool::_switch_stage(Stage p_stage) {
	stage = p_stage;
	stage_counter = 0;
	_wake_all_threads();
	control_condition.notify_all();
}

void WorkerThreadPool::exit_languages_threads() {
	if (threads.is_empty()) {
		return;
	}
	TaskLock lock(task_mutex);
	languages_exit_caller = Thread::get_caller_id();
	_switch_stage(STAGE_AWAIT_IDLE);
	while (stage_counter < threads.size()) {
		control_condition.wait(lock);
	}
	_switch_stage(STAGE_LEAVE_LANGUAGES);
	while (stage_counter < threads.size()) {
		control_condition.wait(lock);
	}
}

void WorkerThreadPool::finish() {
	if (threads.is_empty()) {
		return;
	}
	{
		TaskLock lock(task_mutex);
		for (SelfList<Task> *link = low_priority_queue.first(); link != nullptr; link = link->next()) {
			print_error_text("Task waiting was never re-claimed: " + link->self()->description);
		}
		stage = STAGE_EXIT;
		_wake_all_threads();
		control_condition.notify_all();
	}
	for (PoolThread *thread : threads) {
		thread->thread.wait_to_finish();
	}
	{
		TaskLock lock(task_mutex);
		// Members left queued when their group completed without them, or when the threads stopped.
		SelfList<Task>::List *queues[2] = { &task_queue, &low_priority_queue };
		for (SelfList<Task>::List *queue : queues) {
			while (SelfList<Task> *link = queue->first()) {
				Task *task = link->self();
				queue->remove(link);
				if (Group *group = task->group) {
					task->template_userdata = nullptr;
					task_allocator.free(task);
					if (group->finished_users.fetch_add(1, std::memory_order_acq_rel) + 1 == group->tasks_used + 1) {
						group_allocator.free(group);
					}
				}
			}
		}
		for (KeyValue<TaskID, Task *> &entry : tasks) {
			_free_task(entry.value);
		}
		tasks.clear();
		for (PoolThread *thread : threads) {
			memdelete(thread);
		}
		threads.clear();
	}
}

WorkerThreadPool::WorkerThreadPool(bool p_singleton) {
	if (p_singleton) {
		singleton = this;
	}
}

WorkerThreadPool::~WorkerThreadPool() {
	finish();
	if (singleton == this) {
		singleton = nullptr;
		HashMap<StringName, WorkerThreadPool *> &pools = named_pools();
		for (KeyValue<StringName, WorkerThreadPool *> &entry : pools) {
			entry.value->finish();
			memdelete(entry.value);
		}
		pools.clear();
	}
}

// Script interface.

WorkerThreadPool::TaskID WorkerThreadPool::_add_task_bind(const Callable &p_action, bool p_high_priority,
		const String &p_description) {
	return _add_task(p_action, nullptr, nullptr, nullptr, p_high_priority, p_description, false);
}

WorkerThreadPool::GroupID WorkerThreadPool::_add_group_task_bind(const Callable &p_action, int32_t p_elements,
		int32_t p_tasks, bool p_high_priority, const String &p_description) {
	return _add_group_task(p_action, nullptr, nullptr, nullptr, p_elements, p_tasks, p_high_priority, p_description);
}

void WorkerThreadPool::_bind_methods() {
	ClassDB::bind_method("add_task", &WorkerThreadPool::_add_task_bind, false, String());
	ClassDB::bind_method("is_task_completed", &WorkerThreadPool::is_task_completed);
	ClassDB::bind_method("wait_for_task_completion", &WorkerThreadPool::wait_for_task_completion);
	ClassDB::bind_method("get_caller_task_id", &WorkerThreadPool::get_caller_task_id);
	ClassDB::bind_method("add_group_task", &WorkerThreadPool::_add_group_task_bind, -1, false, String());
	ClassDB::bind_method("is_group_task_completed", &WorkerThreadPool::is_group_task_completed);
	ClassDB::bind_method("get_group_processed_element_count", &WorkerThreadPool::get_group_processed_element_count);
	ClassDB::bind_method("wait_for_group_task_completion", &WorkerThreadPool::wait_for_group_task_completion);
	ClassDB::bind_method("get_caller_group_id", &WorkerThreadPool::get_caller_group_id);
}
