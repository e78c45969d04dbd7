#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/worker_thread_pool.h"

#include "tests/support/bound_method_call.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/test_worker_thread_pool_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace {

typedef WorkerThreadPool::TaskID TaskID;
typedef WorkerThreadPool::GroupID GroupID;

// Counts the runs of every element index, and what the element saw of its caller ids.
struct ElementRecord {
	std::vector<std::atomic<int>> runs;
	std::atomic<int> wrong_caller_ids{ 0 };
	WorkerThreadPool *pool = nullptr;
	std::atomic<GroupID> group{ WorkerThreadPool::INVALID_TASK_ID };

	ElementRecord(WorkerThreadPool *p_pool, uint32_t p_elements) :
			runs(p_elements), pool(p_pool) {}

	static void run(void *p_self, uint32_t p_index) {
		ElementRecord *self = static_cast<ElementRecord *>(p_self);
		self->runs[p_index]++;
		// Members have no task id of their own; they know their group.
		wait_until([self] { return self->group.load() != WorkerThreadPool::INVALID_TASK_ID; });
		if (self->pool->get_caller_task_id() != WorkerThreadPool::INVALID_TASK_ID ||
				self->pool->get_caller_group_id() != self->group.load()) {
			self->wrong_caller_ids++;
		}
	}

	bool each_ran_once() const {
		for (const std::atomic<int> &count : runs) {
			if (count != 1) {
				return false;
			}
		}
		return true;
	}
};

TEST(WorkerThreadPoolGroups, EmptyGroupIsCompleteAtOnce) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	const GroupID group = pool->add_group_task(indexed_work([](const Variant **, int) {}), 0);
	EXPECT_TRUE(pool->is_group_task_completed(group));
	EXPECT_EQ(pool->get_group_processed_element_count(group), 0u);
	pool->wait_for_group_task_completion(group);

	ErrorCapture errors;
	pool->wait_for_group_task_completion(group);
	EXPECT_TRUE(errors.has_error("Method/function failed.", "wait_for_group_task_completion"));
	EXPECT_EQ(errors.last().message, "Invalid Group ID.");
	EXPECT_FALSE(pool->is_group_task_completed(group));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: false", "is_group_task_completed"));
	EXPECT_EQ(errors.last().message, "Invalid Group ID");
	EXPECT_EQ(pool->get_group_processed_element_count(group), 0u);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: 0", "get_group_processed_element_count"));
	EXPECT_EQ(errors.last().message, "Invalid Group ID");
}

TEST(WorkerThreadPoolGroups, EveryElementRunsOnceWhateverTheMemberCount) {
	struct Case {
		uint32_t elements;
		int32_t tasks;
	};
	const Case cases[] = {
		{ 1000, -1 }, // One member per thread.
		{ 3, 8 }, // More members than elements.
		{ 50, 0 }, // No member asked for: one still runs them.
		{ 7, 1 },
	};
	for (const Case &c : cases) {
		PoolHolder pool;
		pool->init(8, 0.3f);
		ElementRecord record(pool.get(), c.elements);
		const GroupID group = pool->add_native_group_task(&ElementRecord::run, &record, int32_t(c.elements), c.tasks);
		record.group = group;
		wait_until([&] { return pool->is_group_task_completed(group); });
		EXPECT_EQ(pool->get_group_processed_element_count(group), c.elements) << c.elements << " elements";
		pool->wait_for_group_task_completion(group);
		EXPECT_TRUE(record.each_ran_once()) << c.elements << " elements, " << c.tasks << " tasks";
		EXPECT_EQ(record.wrong_caller_ids, 0);
	}
}

TEST(WorkerThreadPoolGroups, NegativeElementCountIsRefused) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	ErrorCapture errors;
	EXPECT_EQ(pool->add_group_task(indexed_work([](const Variant **, int) {}), -1), WorkerThreadPool::INVALID_TASK_ID);
	EXPECT_TRUE(errors.has_error("Condition \"p_elements < 0\" is true. Returning: INVALID_TASK_ID", "_add_group_task"));
	// Nothing took an id.
	const TaskID next = pool->add_task(work([] {}));
	EXPECT_EQ(next, 1);
	EXPECT_EQ(pool->wait_for_task_completion(next), OK);
}

TEST(WorkerThreadPoolGroups, PoolThreadWaitingForAGroupRunsItsMembers) {
	PoolHolder pool;
	pool->init(1, 0.3f);
	WorkerThreadPool *p = pool.get();
	std::atomic<int> runs{ 0 };
	std::atomic<int32_t> member_thread{ -2 };
	const TaskID outer = pool->add_task(work([&] {
		// The pool's only thread waits: it must run the members itself.
		const GroupID group = p->add_group_task(indexed_work([&](const Variant **, int) {
			runs++;
			member_thread = p->get_thread_index();
		}),
				4, 2);
		p->wait_for_group_task_completion(group);
	}));
	EXPECT_EQ(pool->wait_for_task_completion(outer), OK);
	EXPECT_EQ(runs, 4);
	EXPECT_EQ(member_thread, 0);
}

TEST(WorkerThreadPoolGroups, SecondWaiterAtTheSameTimeIsRefused) {
	PoolHolder pool;
	pool->init(2, 0.3f);
	Semaphore gate;
	Semaphore started;
	Semaphore *semaphores[2] = { &started, &gate };
	const GroupID group = pool->add_native_group_task(
			[](void *p_semaphores, uint32_t) {
				Semaphore **semaphores = static_cast<Semaphore **>(p_semaphores);
				semaphores[0]->post();
				semaphores[1]->wait();
			},
			semaphores, 1);
	started.wait();
	struct Waiter {
		WorkerThreadPool *pool;
		GroupID group;
		Thread thread{};
	} first{ pool.get(), group };
	first.thread.start(
			[](void *p_waiter) {
				Waiter *w = static_cast<Waiter *>(p_waiter);
				w->pool->wait_for_group_task_completion(w->group);
			},
			&first);
	wait_until([&] { return WorkerThreadPoolTestAccess::group_waiter_claimed(pool.get(), group); });
	// The semaphore is posted once: a second waiter is told off instead of sleeping for ever.
	ErrorCapture errors;
	pool->wait_for_group_task_completion(group);
	EXPECT_TRUE(errors.has_error("Method/function failed.", "wait_for_group_task_completion"));
	EXPECT_EQ(errors.last().message, "Invalid Group ID.");
	gate.post();
	first.thread.wait_to_finish();
}

// The script interface.

void register_pool_class() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		static testing::Environment *const cleanup =
				testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "WorkerThreadPool" }));
		(void)cleanup;
		ClassDB::register_abstract_class<WorkerThreadPool>();
	}
}

TEST(WorkerThreadPoolScript, MethodsAreBoundWithTheirDefaults) {
	register_pool_class();
	struct Expected {
		const char *name;
		int arguments;
		int defaults;
		bool is_const;
	};
	const Expected expected[] = {
		{ "add_task", 3, 2, false },
		{ "is_task_completed", 1, 0, true },
		{ "wait_for_task_completion", 1, 0, false },
		{ "get_caller_task_id", 0, 0, true },
		{ "add_group_task", 5, 3, false },
		{ "is_group_task_completed", 1, 0, true },
		{ "get_group_processed_element_count", 1, 0, true },
		{ "wait_for_group_task_completion", 1, 0, false },
		{ "get_caller_group_id", 0, 0, true },
	};
	for (const Expected &method : expected) {
		MethodBind *bind = ClassDB::get_method("WorkerThreadPool", method.name);
		ASSERT_NE(bind, nullptr) << method.name;
		EXPECT_EQ(bind->get_argument_count(), method.arguments) << method.name;
		EXPECT_EQ(bind->get_default_argument_count(), method.defaults) << method.name;
		EXPECT_EQ(bind->is_const(), method.is_const) << method.name;
	}
	MethodBind *add_group = ClassDB::get_method("WorkerThreadPool", "add_group_task");
	EXPECT_EQ(add_group->get_default_argument(2), Variant(-1));
	EXPECT_EQ(add_group->get_default_argument(3), Variant(false));
	EXPECT_EQ(add_group->get_default_argument(4), Variant(String()));
	EXPECT_EQ(ClassDB::get_method("WorkerThreadPool", "yield"), nullptr);
	EXPECT_EQ(ClassDB::get_method("WorkerThreadPool", "notify_yield_over"), nullptr);
}

TEST(WorkerThreadPoolScript, GroupWithDefaultsPassesEachIndex) {
	register_pool_class();
	PoolHolder pool;
	pool->init(4, 0.3f);
	std::mutex mutex;
	std::multiset<int64_t> indices;
	std::atomic<int> bad_calls{ 0 };
	const Callable action = indexed_work([&](const Variant **p_args, int p_count) {
		if (p_count != 1 || p_args[0]->get_type() != Variant::INT) {
			bad_calls++;
			return;
		}
		std::lock_guard<std::mutex> lock(mutex);
		indices.insert(int64_t(*p_args[0]));
	});
	const Variant group = call_bound(pool.get(), "WorkerThreadPool", "add_group_task", { action, 20 });
	ASSERT_EQ(group.get_type(), Variant::INT);
	call_bound(pool.get(), "WorkerThreadPool", "wait_for_group_task_completion", { group });
	EXPECT_EQ(bad_calls, 0);
	ASSERT_EQ(indices.size(), 20u);
	int64_t expected = 0;
	for (int64_t index : indices) {
		EXPECT_EQ(index, expected++);
	}

	std::atomic<int> runs{ 0 };
	const Variant task = call_bound(pool.get(), "WorkerThreadPool", "add_task", { work([&runs] { runs++; }) });
	EXPECT_EQ(call_bound(pool.get(), "WorkerThreadPool", "wait_for_task_completion", { task }), Variant(int64_t(OK)));
	EXPECT_EQ(runs, 1);
	EXPECT_EQ(call_bound(pool.get(), "WorkerThreadPool", "get_caller_task_id", {}), Variant(int64_t(-1)));
	EXPECT_EQ(call_bound(pool.get(), "WorkerThreadPool", "get_caller_group_id", {}), Variant(int64_t(-1)));
}

TEST(WorkerThreadPoolScript, UnknownIdsAreReportedNotTrusted) {
	register_pool_class();
	PoolHolder pool;
	pool->init(2, 0.3f);
	ErrorCapture errors;
	EXPECT_EQ(call_bound(pool.get(), "WorkerThreadPool", "wait_for_task_completion", { int64_t(12345) }),
			Variant(int64_t(ERR_INVALID_PARAMETER)));
	EXPECT_EQ(call_bound(pool.get(), "WorkerThreadPool", "is_task_completed", { int64_t(-1) }), Variant(false));
	call_bound(pool.get(), "WorkerThreadPool", "wait_for_group_task_completion", { int64_t(99) });
	EXPECT_EQ(call_bound(pool.get(), "WorkerThreadPool", "add_group_task", { work([] {}), -5 }), Variant(int64_t(-1)));
	EXPECT_EQ(errors.count(), 4u);
}

TEST(WorkerThreadPoolNamed, NamedPoolsLiveUntilTheSingletonGoes) {
	ASSERT_EQ(WorkerThreadPool::get_singleton(), nullptr);
	ensure_object_model_ready();
	WorkerThreadPool *main_pool = memnew(WorkerThreadPool(true));
	EXPECT_EQ(WorkerThreadPool::get_singleton(), main_pool);
	WorkerThreadPool *loading = WorkerThreadPool::get_pool_by_name("loading");
	EXPECT_EQ(WorkerThreadPool::get_pool_by_name("loading"), loading);
	WorkerThreadPool *audio = WorkerThreadPool::get_pool_by_name("audio");
	EXPECT_NE(audio, loading);
	EXPECT_NE(loading, main_pool);
	std::atomic<int> runs{ 0 };
	EXPECT_EQ(loading->wait_for_task_completion(loading->add_task(work([&runs] { runs++; }))), OK);
	EXPECT_EQ(runs, 1);

	const ObjectID loading_id = loading->get_instance_id();
	memdelete(main_pool);
	EXPECT_EQ(WorkerThreadPool::get_singleton(), nullptr);
	EXPECT_EQ(ObjectDB::get_instance(loading_id), nullptr);
}

} // namespace
