#include "core/math/random_pcg.h"
#include "core/object/worker_thread_pool.h"

#include "tests/core/object/test_worker_thread_pool_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

typedef WorkerThreadPool::TaskID TaskID;
typedef WorkerThreadPool::GroupID GroupID;

// What every piece of work adds to, so that the run can be checked at the end.
struct Tally {
	std::atomic<int64_t> task_runs{ 0 };
	std::atomic<int64_t> element_sum{ 0 };
};

struct StressRun {
	WorkerThreadPool *pool;
	Tally tally;
};

// A task that may yield (and is woken by a newer task it posts), or wait for a newer task or group
// it posts itself. The choice comes from the seed, so a failing run repeats.
void stress_task(StressRun *p_run, uint32_t p_seed) {
	WorkerThreadPool *pool = p_run->pool;
	Tally *tally = &p_run->tally;
	tally->task_runs++;
	switch (p_seed % 4) {
		case 0: {
			const TaskID self = pool->get_caller_task_id();
			const TaskID waker = pool->add_task(work([pool, self, tally] {
				tally->task_runs++;
				pool->notify_yield_over(self);
			}),
					p_seed % 3 == 0);
			pool->yield();
			pool->wait_for_task_completion(waker);
			tally->task_runs--; // The waker counted itself.
		} break;
		case 1: {
			const TaskID nested = pool->add_task(work([tally] { tally->task_runs++; }), p_seed % 5 == 0);
			EXPECT_EQ(pool->wait_for_task_completion(nested), OK);
			tally->task_runs--;
		} break;
		case 2: {
			const uint32_t elements = p_seed % 17;
			const GroupID group = pool->add_group_task(indexed_work([tally](const Variant **p_args, int) {
				tally->element_sum += int64_t(*p_args[0]);
			}),
					int32_t(elements), int32_t(p_seed % 3) - 1);
			pool->wait_for_group_task_completion(group);
			tally->element_sum -= int64_t(elements) * (int64_t(elements) - 1) / 2;
		} break;
		default:
			break;
	}
}

TEST(WorkerThreadPoolStress, RandomPostsWaitsYieldsAndGroupsAllComplete) {
	PoolHolder pool;
	pool->init(4, 0.5f);
	StressRun run{ pool.get(), {} };
	RandomPCG random(20261217);

	std::vector<TaskID> pending_tasks;
	std::vector<GroupID> pending_groups;
	int64_t expected_tasks = 0;
	int64_t expected_sum = 0;
	for (int step = 0; step < 2000; step++) {
		switch (random.rand(5)) {
			case 0:
			case 1: {
				const uint32_t seed = random.rand();
				pending_tasks.push_back(pool->add_task(work([&run, seed] { stress_task(&run, seed); }), random.rand(2) == 0));
				expected_tasks++;
			} break;
			case 2: {
				const uint32_t elements = random.rand(300);
				const int32_t tasks = int32_t(random.rand(12)) - 1;
				Tally *tally = &run.tally;
				pending_groups.push_back(pool->add_group_task(indexed_work([tally](const Variant **p_args, int) {
					tally->element_sum += int64_t(*p_args[0]);
				}),
						int32_t(elements), tasks, random.rand(2) == 0));
				expected_sum += int64_t(elements) * (int64_t(elements) - 1) / 2;
			} break;
			case 3:
				if (!pending_tasks.empty()) {
					const uint32_t index = random.rand(uint32_t(pending_tasks.size()));
					EXPECT_EQ(pool->wait_for_task_completion(pending_tasks[index]), OK);
					pending_tasks.erase(pending_tasks.begin() + index);
				}
				break;
			default:
				if (!pending_groups.empty()) {
					pool->wait_for_group_task_completion(pending_groups.back());
					pending_groups.pop_back();
				}
				break;
		}
	}
	for (TaskID id : pending_tasks) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
	for (GroupID id : pending_groups) {
		pool->wait_for_group_task_completion(id);
	}
	EXPECT_EQ(run.tally.task_runs, expected_tasks);
	EXPECT_EQ(run.tally.element_sum, expected_sum);
}

} // namespace
