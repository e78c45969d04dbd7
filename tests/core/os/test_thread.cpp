#include "core/os/thread.h"

#include "core/os/semaphore.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns literal report text into a death-test pattern.
std::string literal_pattern(const std::string &p_text) {
	std::string pattern;
	for (char c : p_text) {
		if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
			pattern += '\\';
		}
		pattern += c;
	}
	return pattern;
}

void expect_one_report(const ErrorCapture &p_errors, const std::string &p_function, const std::string &p_error,
		const std::string &p_message) {
	ASSERT_EQ(p_errors.count(), 1u);
	EXPECT_EQ(p_errors.last().function, p_function);
	EXPECT_EQ(p_errors.last().error, p_error);
	EXPECT_EQ(p_errors.last().message, p_message);
}

// What a started thread saw of itself.
struct Sighting {
	Thread::ID caller_id = Thread::UNASSIGNED_ID;
	bool main_thread = true;
};

void record_sighting(void *p_sighting) {
	Sighting *sighting = static_cast<Sighting *>(p_sighting);
	sighting->caller_id = Thread::get_caller_id();
	sighting->main_thread = Thread::is_main_thread();
}

void do_nothing(void *) {}

} // namespace

TEST(Thread, EveryStartedThreadRunsUnderTheIdItsStarterGot) {
	constexpr int THREAD_COUNT = 8;
	Thread threads[THREAD_COUNT];
	Sighting sightings[THREAD_COUNT];
	Thread::ID ids[THREAD_COUNT];
	for (int i = 0; i < THREAD_COUNT; i++) {
		ids[i] = threads[i].start(record_sighting, &sightings[i]);
		EXPECT_TRUE(threads[i].is_started());
		EXPECT_EQ(threads[i].get_id(), ids[i]);
	}
	for (int i = 0; i < THREAD_COUNT; i++) {
		threads[i].wait_to_finish();
		EXPECT_FALSE(threads[i].is_started());
		EXPECT_EQ(threads[i].get_id(), Thread::UNASSIGNED_ID);
	}
	for (int i = 0; i < THREAD_COUNT; i++) {
		EXPECT_EQ(sightings[i].caller_id, ids[i]);
		EXPECT_FALSE(sightings[i].main_thread);
		EXPECT_GT(ids[i], Thread::MAIN_ID);
		for (int j = 0; j < i; j++) {
			EXPECT_NE(ids[i], ids[j]);
		}
	}
	EXPECT_TRUE(Thread::is_main_thread()); // The test executable claimed the role, as start-up does.
	EXPECT_EQ(Thread::get_caller_id(), Thread::MAIN_ID);
}

namespace {

struct BlockedRun {
	Semaphore release;
	std::atomic<int> runs{ 0 };
};

void run_when_released(void *p_run) {
	BlockedRun *run = static_cast<BlockedRun *>(p_run);
	run->release.wait();
	run->runs++;
}

} // namespace

TEST(Thread, RestartReportsAndLeavesTheFirstThreadJoinable) {
	BlockedRun run;
	Thread thread;
	const Thread::ID first = thread.start(run_when_released, &run);
	ASSERT_NE(first, Thread::UNASSIGNED_ID);

	ErrorCapture errors;
	EXPECT_EQ(thread.start(run_when_released, &run), Thread::UNASSIGNED_ID);
	expect_one_report(errors, "start", "Condition \"id != UNASSIGNED_ID\" is true. Returning: UNASSIGNED_ID",
			"A Thread object has been re-started without wait_to_finish() having been called on it.");
	EXPECT_EQ(thread.get_id(), first);

	run.release.post();
	thread.wait_to_finish();
	EXPECT_EQ(run.runs, 1);
	EXPECT_EQ(errors.count(), 1u);

	// Waited for, the object starts again, under a new id.
	run.release.post();
	const Thread::ID second = thread.start(run_when_released, &run);
	EXPECT_GT(second, first);
	thread.wait_to_finish();
	EXPECT_EQ(run.runs, 2);
}

namespace {

struct SelfWait {
	Thread thread;
	Semaphore started; // Posted once `start` has returned, so the object is complete.
};

void wait_for_self(void *p_self_wait) {
	SelfWait *self_wait = static_cast<SelfWait *>(p_self_wait);
	self_wait->started.wait();
	self_wait->thread.wait_to_finish();
}

} // namespace

TEST(Thread, WaitToFinishMisuseReportsAndReturns) {
	const std::string never_started_error = "Condition \"id == UNASSIGNED_ID\" is true.";
	const std::string never_started_message = "Attempt of waiting to finish on a thread that was never started.";
	{
		ErrorCapture errors;
		Thread idle;
		idle.wait_to_finish();
		expect_one_report(errors, "wait_to_finish", never_started_error, never_started_message);
	}
	{
		Thread thread;
		thread.start(do_nothing, nullptr);
		thread.wait_to_finish();
		ErrorCapture errors;
		thread.wait_to_finish();
		expect_one_report(errors, "wait_to_finish", never_started_error, never_started_message);
	}
	{
		SelfWait self_wait;
		self_wait.thread.start(wait_for_self, &self_wait);
		ErrorCapture errors;
		self_wait.started.post();
		self_wait.thread.wait_to_finish(); // Returns: the thread's own attempt did not block it.
		expect_one_report(errors, "wait_to_finish", "Condition \"id == get_caller_id()\" is true.",
				"Threads can't wait to finish on themselves, another thread must wait.");
		EXPECT_FALSE(self_wait.thread.is_started());
	}
}

namespace {

// Outlives the test: the detached thread still touches it after the test body has moved on.
struct DetachedRun {
	Semaphore release;
	Semaphore finished;
	std::atomic<bool> ran{ false };
};

DetachedRun &detached_run() {
	static DetachedRun *run = new DetachedRun;
	return *run;
}

// Signals from the thread's exit, after everything run around the body, so that no later test's
// hooks can still meet this thread.
struct PostFinishedOnExit {
	~PostFinishedOnExit() { detached_run().finished.post(); }
};

void run_detached(void *) {
	thread_local PostFinishedOnExit post_finished_on_exit;
	(void)post_finished_on_exit;
	detached_run().release.wait();
	detached_run().ran = true;
}

} // namespace

TEST(Thread, DestroyingAStartedObjectLetsTheThreadRunToItsEnd) {
	ErrorCapture errors;
	{
		Thread thread;
		thread.start(run_detached, nullptr);
	}
	detached_run().release.post();
	detached_run().finished.wait();
	EXPECT_TRUE(detached_run().ran);
	EXPECT_TRUE(errors.empty());
}

TEST(Thread, MainThreadRoleMovesBetweenThreads) {
	ErrorCapture errors;
	Thread::make_main_thread(); // The holder claiming again changes nothing.
	EXPECT_TRUE(Thread::is_main_thread());

	Thread thread;
	const Thread::ID issued_before = thread.start(do_nothing, nullptr);
	thread.wait_to_finish();

	Thread::release_main_thread();
	EXPECT_FALSE(Thread::is_main_thread());
	const Thread::ID fresh = Thread::get_caller_id();
	EXPECT_GT(fresh, issued_before);

	struct Claim {
		bool was_main_after_claim = false;
		bool was_main_after_release = true;
		Thread::ID id_after_release = Thread::UNASSIGNED_ID;
	} claim;
	thread.start(
			[](void *p_claim) {
				Claim *c = static_cast<Claim *>(p_claim);
				Thread::make_main_thread();
				c->was_main_after_claim = Thread::is_main_thread() && Thread::get_caller_id() == Thread::MAIN_ID;
				Thread::release_main_thread();
				c->was_main_after_release = Thread::is_main_thread();
				c->id_after_release = Thread::get_caller_id();
			},
			&claim);
	thread.wait_to_finish();
	EXPECT_TRUE(claim.was_main_after_claim);
	EXPECT_FALSE(claim.was_main_after_release);
	EXPECT_GT(claim.id_after_release, fresh);

	Thread::make_main_thread(); // Hand the role back for the tests that follow.
	EXPECT_TRUE(Thread::is_main_thread());
	EXPECT_EQ(Thread::get_caller_id(), Thread::MAIN_ID);
	EXPECT_TRUE(errors.empty());
}

namespace {

// Writes each report's function and error text to standard error, where a death test can match them;
// the printed report line shows only the message.
ErrorHandlerRecord stderr_echo = { [](void *, const char *p_function, const char *, int, const char *p_error,
										   const char *p_message, bool, ErrorKind) {
	fprintf(stderr, "reported by %s: %s | %s\n", p_function, p_error, p_message);
} };

void run_on_new_thread(Thread::Callback p_callback) {
	register_error_handler(&stderr_echo);
	Thread thread;
	thread.start(p_callback, nullptr);
	thread.wait_to_finish();
}

} // namespace

TEST(ThreadDeathTest, SecondClaimantOfTheMainThreadRoleStopsTheProcess) {
	EXPECT_DEATH(run_on_new_thread([](void *) { Thread::make_main_thread(); }),
			literal_pattern("reported by make_main_thread: FATAL: Condition \"!is_main_thread_assigned.set_if_clear()\" "
							"is true. | A second thread attempted to become the main thread."));
}

TEST(ThreadDeathTest, ReleasingTheRoleFromAnotherThreadStopsTheProcess) {
	EXPECT_DEATH(run_on_new_thread([](void *) { Thread::release_main_thread(); }),
			literal_pattern("reported by release_main_thread: FATAL: Condition \"caller_id != MAIN_ID\" is true. | "
							"Trying to release main thread from a thread that isn't main."));
}

namespace {

// Hooks have no user data, so they log here; the log is read only after the thread was waited for.
std::vector<std::string> &hook_log() {
	static std::vector<std::string> log;
	return log;
}

} // namespace

class ThreadHooks : public testing::Test {
protected:
	void SetUp() override { hook_log().clear(); }
	void TearDown() override { Thread::set_platform_functions(Thread::PlatformFunctions()); }
};

TEST_F(ThreadHooks, RunInOrderAroundTheBodyOnTheNewThread) {
	Thread::PlatformFunctions functions;
	functions.set_priority = [](Thread::Priority p_priority) {
		hook_log().push_back("set_priority " + std::to_string(p_priority));
	};
	functions.init = [] { hook_log().push_back("init"); };
	functions.wrapper = [](Thread::Callback p_callback, void *p_userdata) {
		hook_log().push_back("wrapper in");
		p_callback(p_userdata);
		hook_log().push_back("wrapper out");
	};
	functions.term = [] { hook_log().push_back("term " + std::to_string(Thread::get_caller_id())); };
	Thread::set_platform_functions(functions);

	Thread::Settings settings;
	settings.priority = Thread::PRIORITY_HIGH;
	Thread thread;
	const Thread::ID id = thread.start([](void *) { hook_log().push_back("body"); }, nullptr, settings);
	thread.wait_to_finish();

	const std::vector<std::string> expected = { "set_priority 2", "init", "wrapper in", "body", "wrapper out",
		"term " + std::to_string(id) };
	EXPECT_EQ(hook_log(), expected);
}

TEST_F(ThreadHooks, DefaultPriorityIsNormal) {
	Thread::PlatformFunctions functions;
	functions.set_priority = [](Thread::Priority p_priority) {
		hook_log().push_back("set_priority " + std::to_string(p_priority));
	};
	Thread::set_platform_functions(functions);
	Thread thread;
	thread.start(do_nothing, nullptr);
	thread.wait_to_finish();
	EXPECT_EQ(hook_log(), std::vector<std::string>{ "set_priority 1" });
}

// Runs in a process of its own: no thread there has asked for an id before (claiming the main-thread
// role draws none).
TEST(IsolatedThreadIds, FirstStartedThreadGetsIdTwoAndSeesItAsItsCallerId) {
	Sighting sighting;
	Thread thread;
	EXPECT_EQ(thread.start(record_sighting, &sighting), 2u);
	thread.wait_to_finish();
	EXPECT_EQ(sighting.caller_id, 2u);
	EXPECT_FALSE(sighting.main_thread);
	EXPECT_EQ(Thread::get_caller_id(), Thread::MAIN_ID);
}

// Runs in a process of its own, since it makes every thread creation fail for a moment. The leak
// checker at the process's exit shows that the start record was freed.
TEST(IsolatedThreadStartFailure, RefusedStartReportsAndLeavesTheObjectIdle) {
	pthread_attr_t saved_defaults;
	ASSERT_EQ(pthread_getattr_default_np(&saved_defaults), 0);
	pthread_attr_t impossible;
	pthread_attr_init(&impossible);
	// No address space holds a stack this large.
	ASSERT_EQ(pthread_attr_setstacksize(&impossible, size_t(1) << 62), 0);
	ASSERT_EQ(pthread_setattr_default_np(&impossible), 0);

	Sighting sighting;
	Thread thread;
	ErrorCapture errors;
	const Thread::ID refused = thread.start(record_sighting, &sighting);
	pthread_setattr_default_np(&saved_defaults);
	pthread_attr_destroy(&impossible);
	pthread_attr_destroy(&saved_defaults);

	EXPECT_EQ(refused, Thread::UNASSIGNED_ID);
	EXPECT_FALSE(thread.is_started());
	EXPECT_EQ(thread.get_id(), Thread::UNASSIGNED_ID);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "start");
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: UNASSIGNED_ID");
	EXPECT_EQ(errors.last().message.rfind("The system refused to create a thread: ", 0), 0u) << errors.last().message;

	// Idle again, so it can start and be waited for.
	const Thread::ID started = thread.start(record_sighting, &sighting);
	ASSERT_NE(started, Thread::UNASSIGNED_ID);
	thread.wait_to_finish();
	EXPECT_EQ(sighting.caller_id, started);
	EXPECT_EQ(errors.count(), 1u);
}
