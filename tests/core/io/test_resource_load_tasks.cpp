#include "core/config/engine.h"
#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_loader.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/message_queue.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/string/print_string.h"

#include "resource_test_support.h"
#include "tests/core/object/test_worker_thread_pool_support.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The test platform, with sleeps that really sleep and may come from any thread.
class LoadTaskTestOS : public TestOS {
public:
	void delay_usec(uint64_t p_usec) const override { std::this_thread::sleep_for(std::chrono::microseconds(p_usec)); }
};

// A format loader for ".job" paths: each path runs the job the test gave it; reads are counted.
class JobLoader : public ResourceFormatLoader {
	OVCLASS(JobLoader, ResourceFormatLoader);

public:
	typedef std::function<Ref<Resource>(Error *r_error, std::atomic<float> *r_progress)> Job;
	std::map<std::string, Job> jobs; // Set before the loads start.
	std::mutex mutex;
	std::map<std::string, int> reads;

	Ref<Resource> load(const String &p_path, const String &p_original_path, Error *r_error, bool p_use_sub_threads,
			std::atomic<float> *r_progress, CacheMode p_cache_mode) override {
		const std::string path = p_path.to_utf8_bytes().get_data();
		{
			std::lock_guard<std::mutex> lock(mutex);
			reads[path]++;
		}
		const auto job = jobs.find(path);
		if (job == jobs.end()) {
			*r_error = ERR_FILE_NOT_FOUND;
			return Ref<Resource>();
		}
		return job->second(r_error, r_progress);
	}
	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back("job"); }

	int read_count(const std::string &p_path) {
		std::lock_guard<std::mutex> lock(mutex);
		return reads[p_path];
	}
};

// Records the lines printed while it lives.
struct TaskPrintedLines {
	PrintHandlerRecord record;
	std::mutex mutex;
	std::vector<std::string> lines;

	static void handle(void *p_self, const String &p_text, bool p_error, bool p_rich) {
		TaskPrintedLines *self = static_cast<TaskPrintedLines *>(p_self);
		std::lock_guard<std::mutex> lock(self->mutex);
		self->lines.push_back(p_text.to_utf8_bytes().get_data());
	}
	TaskPrintedLines() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~TaskPrintedLines() { remove_print_handler(&record); }

	std::vector<std::string> starting_with(const std::string &p_prefix) {
		std::lock_guard<std::mutex> lock(mutex);
		std::vector<std::string> found;
		for (const std::string &line : lines) {
			if (line.rfind(p_prefix, 0) == 0) {
				found.push_back(line);
			}
		}
		return found;
	}
};

Ref<ResourceHolder> make_holder(const Variant &p_value) {
	Ref<ResourceHolder> made;
	made.instantiate();
	made->value = p_value;
	return made;
}

// Every test runs with a platform, a main queue and a singleton pool of an explicit size, and ends
// with a shut-down of the load tasks, so that no task outlives it.
class ResourceLoadTaskTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_resource_test_classes();
		if (!ClassDB::class_exists("ResourceFormatLoader")) {
			register_resource_loader_classes();
		}
		// Classes finish their registration on the main thread before workers make instances.
		ResourceHolder::initialize_class();
		JobLoader::initialize_class();
		ResourceLoader::_path_remap("res://warm_up.job"); // Registers the file classes it asks.
	}

	LoadTaskTestOS os;
	MessageQueue main_queue;
	PoolHolder pool{ true };
	Ref<JobLoader> loader;

	void SetUp() override {
		pool->init(4, 1.0f); // Every thread may run load tasks.
		loader.instantiate();
		ResourceLoader::add_resource_format_loader(loader, true);
	}
	void TearDown() override {
		ResourceLoader::shutdown_load_tasks();
		ResourceLoader::remove_resource_format_loader(loader);
		main_queue.flush();
	}
	void job(const std::string &p_path, JobLoader::Job p_job) { loader->jobs[p_path] = std::move(p_job); }
	// A job that gives a new holder of the value.
	void job_giving(const std::string &p_path, const char *p_value) {
		job(p_path, [p_value](Error *, std::atomic<float> *) { return make_holder(p_value); });
	}
	// Runs the function on a pool task while the main thread keeps flushing its queue.
	void run_on_pool_flushing(std::function<void()> p_function) {
		std::atomic<bool> done{ false };
		const WorkerThreadPool::TaskID id = pool->add_task(work([&] {
			p_function();
			done = true;
		}));
		while (!done) {
			main_queue.flush();
			std::this_thread::yield();
		}
		pool->wait_for_task_completion(id);
	}
};

TEST_F(ResourceLoadTaskTest, TwoLoadsOfOnePathReadTheFileOnceAndShareTheObject) {
	Semaphore started;
	Semaphore gate;
	job("res://join.job", [&](Error *, std::atomic<float> *) {
		started.post();
		gate.wait();
		return make_holder("joined");
	});
	Ref<Resource> first;
	Ref<Resource> second;
	std::thread first_thread([&] { first = ResourceLoader::load("res://join.job"); });
	started.wait();
	std::atomic<bool> second_calling{ false };
	std::thread second_thread([&] {
		second_calling = true;
		second = ResourceLoader::load("res://join.job");
	});
	wait_until([&] { return second_calling.load(); });
	std::this_thread::sleep_for(std::chrono::milliseconds(20)); // Lets the second load join the first.
	gate.post();
	first_thread.join();
	second_thread.join();
	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(first, second);
	EXPECT_EQ(loader->read_count("res://join.job"), 1);
}

TEST_F(ResourceLoadTaskTest, ARequestForACachedPathIsLoadedAtTheFirstPoll) {
	const Ref<ResourceHolder> cached = make_holder("cached");
	cached->set_path("res://cached.job");
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://cached.job"), OK);
	float progress = 0.0f;
	EXPECT_EQ(ResourceLoader::load_threaded_get_status("res://cached.job", &progress),
			ResourceLoader::THREAD_LOAD_LOADED);
	EXPECT_EQ(progress, 1.0f);
	Error error = FAILED;
	EXPECT_EQ(ResourceLoader::load_threaded_get("res://cached.job", &error), Ref<Resource>(cached));
	EXPECT_EQ(error, OK);
	EXPECT_EQ(loader->read_count("res://cached.job"), 0);
}

TEST_F(ResourceLoadTaskTest, CacheModesOnTasks) {
	// Replacing keeps the cached object with the new content.
	const Ref<ResourceHolder> kept = make_holder("old");
	kept->set_path("res://replace.job");
	job_giving("res://replace.job", "new");
	const Ref<Resource> replaced = ResourceLoader::load("res://replace.job", "", ResourceLoader::CACHE_MODE_REPLACE);
	EXPECT_EQ(replaced, Ref<Resource>(kept));
	EXPECT_EQ(kept->value, Variant("new"));

	// A failed load while the cache holds the path gives the cached resource and the load's error.
	job("res://broken.job", [](Error *r_error, std::atomic<float> *) {
		*r_error = ERR_FILE_CORRUPT;
		return Ref<Resource>();
	});
	const Ref<ResourceHolder> survivor = make_holder("survivor");
	survivor->set_path("res://broken.job");
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://broken.job", "", false, ResourceLoader::CACHE_MODE_REPLACE),
			OK);
	Error error = OK;
	{
		ErrorCapture errors;
		EXPECT_EQ(ResourceLoader::load_threaded_get("res://broken.job", &error), Ref<Resource>(survivor));
	}
	EXPECT_EQ(error, ERR_FILE_CORRUPT);
}

TEST_F(ResourceLoadTaskTest, AnIgnoreModeBesideARunningTaskLoadsSeparatelyAndIsNotCached) {
	Semaphore started;
	Semaphore gate;
	std::atomic<int> runs{ 0 };
	job("res://beside.job", [&](Error *, std::atomic<float> *) {
		if (runs++ == 0) {
			started.post();
			gate.wait();
			return make_holder("registered");
		}
		return make_holder("separate");
	});
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://beside.job"), OK);
	started.wait();
	const Ref<Resource> separate = ResourceLoader::load("res://beside.job", "", ResourceLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(separate.is_valid());
	EXPECT_EQ(Object::cast_to<ResourceHolder>(separate.ptr())->value, Variant("separate"));
	EXPECT_FALSE(ResourceCache::has("res://beside.job"));
	gate.post();
	const Ref<Resource> registered = ResourceLoader::load_threaded_get("res://beside.job");
	EXPECT_EQ(ResourceCache::get_ref("res://beside.job"), registered);
	EXPECT_NE(registered, separate);
	EXPECT_EQ(loader->read_count("res://beside.job"), 2);
}

TEST_F(ResourceLoadTaskTest, ALoaderThatLoadsItsOwnPathOnAPoolThreadGetsBusy) {
	Error inner_error = OK;
	Ref<Resource> inner = make_holder("not empty");
	job("res://self.job", [&](Error *, std::atomic<float> *) {
		inner = ResourceLoader::load("res://self.job", "", ResourceLoader::CACHE_MODE_REUSE, &inner_error);
		return make_holder("outer");
	});
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://self.job"), OK);
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://self.job").is_valid());
	EXPECT_TRUE(inner.is_null());
	EXPECT_EQ(inner_error, ERR_BUSY);
}

TEST_F(ResourceLoadTaskTest, PoolThreadsLoadingEachOtherTakeOverAtTheSmallestIndex) {
	os.set_stdout_verbose(true);
	TaskPrintedLines printed;
	Semaphore a_in;
	Semaphore b_in;
	std::atomic<int> a_runs{ 0 };
	std::atomic<int> b_runs{ 0 };
	// Each first run waits until the other has started, so that the two loads run on two threads.
	const auto loading_other = [](const char *p_other, Semaphore &p_mine, Semaphore &p_theirs,
									   std::atomic<int> &p_runs) -> JobLoader::Job {
		return [p_other, &p_mine, &p_theirs, &p_runs](Error *, std::atomic<float> *) {
			if (p_runs++ == 0) {
				p_mine.post();
				p_theirs.wait();
			}
			const Ref<ResourceLoader::LoadToken> token = ResourceLoader::_load_start(p_other, "",
					ResourceLoader::THREAD_MODE_SUB_THREADS, ResourceLoader::CACHE_MODE_REUSE);
			Error error = OK;
			Ref<ResourceHolder> made = make_holder(p_other);
			made->sub = ResourceLoader::_load_finish(token, &error);
			return made;
		};
	};
	job("res://a.job", loading_other("res://b.job", a_in, b_in, a_runs));
	job("res://b.job", loading_other("res://a.job", b_in, a_in, b_runs));
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://a.job", "", true), OK);
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://b.job", "", true), OK);
	const Ref<Resource> a = ResourceLoader::load_threaded_get("res://a.job");
	const Ref<Resource> b = ResourceLoader::load_threaded_get("res://b.job");
	// Verbose stays on until the fixture's shut-down: a pool run may still print its completion.
	EXPECT_TRUE(a.is_valid());
	EXPECT_TRUE(b.is_valid());

	const std::vector<std::string> steals = printed.starting_with("CYCLE: Stealing on thread ");
	ASSERT_EQ(steals.size(), 1u);
	int taker = -1;
	int original = -1;
	char path[64] = {};
	ASSERT_EQ(std::sscanf(steals[0].c_str(), "CYCLE: Stealing on thread %d for resource '%63[^']' originally on thread %d",
					  &taker, path, &original),
			3);
	EXPECT_LT(taker, original);
	EXPECT_GE(taker, 0);
}

TEST_F(ResourceLoadTaskTest, ChangedConnectionsInsideAWorkerLoadAreRecordedThenMadeOnTheMainThread) {
	const Ref<ResourceHolder> shared = make_holder("shared");
	std::atomic<int> old_calls{ 0 };
	std::atomic<int> recorded_calls{ 0 };
	const Callable old_callable = work([&] { old_calls++; });
	const Callable recorded = work([&] { recorded_calls++; });
	const Callable dropped = work([] {});
	Object *gone = memnew(Object);
	const Callable invalid = callable_mp(gone, &Object::notify_property_list_changed);
	memdelete(gone);
	shared->connect_changed(old_callable);

	bool connected_during_load = true;
	Thread::ID deferred_thread = 0;
	std::atomic<int> deferred_runs{ 0 };
	job("res://conn.job", [&](Error *, std::atomic<float> *) {
		shared->connect_changed(recorded);
		shared->connect_changed(recorded);
		shared->connect_changed(dropped);
		shared->connect_changed(invalid);
		shared->disconnect_changed(dropped);
		shared->emit_changed();
		connected_during_load = shared->is_connected("changed", recorded);
		MessageQueue::get_singleton()->push_callablep(work([&] {
			deferred_thread = Thread::get_caller_id();
			deferred_runs++;
		}),
				nullptr, 0);
		return make_holder("conn");
	});
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://conn.job"), OK);
	ASSERT_TRUE(ResourceLoader::load_threaded_get("res://conn.job").is_valid());
	EXPECT_FALSE(connected_during_load);
	EXPECT_EQ(recorded_calls, 1); // Only what the load recorded, once.
	EXPECT_EQ(old_calls, 0);
	EXPECT_TRUE(shared->is_connected("changed", recorded));
	EXPECT_FALSE(shared->is_connected("changed", dropped));
	EXPECT_EQ(deferred_runs, 1); // Run by the loading thread when its load returned.
	EXPECT_NE(deferred_thread, Thread::get_caller_id());
	EXPECT_FALSE(main_queue.has_messages());
	shared->emit_changed();
	EXPECT_EQ(recorded_calls, 2);
	EXPECT_EQ(old_calls, 1);
}

TEST_F(ResourceLoadTaskTest, AWorkerCollectingAnOutermostLoadGetsItsConnectionsThroughTheMainQueue) {
	const Ref<ResourceHolder> shared = make_holder("shared");
	const Callable first = work([] {});
	const Callable second = work([] {});
	job("res://first.job", [&](Error *, std::atomic<float> *) {
		shared->connect_changed(first);
		return make_holder("first");
	});
	job("res://second.job", [&](Error *, std::atomic<float> *) {
		shared->connect_changed(second);
		return make_holder("second");
	});

	bool connected_on_return = false;
	run_on_pool_flushing([&] {
		const Ref<Resource> loaded = ResourceLoader::load("res://first.job");
		connected_on_return = loaded.is_valid() && shared->is_connected("changed", first);
	});
	EXPECT_TRUE(connected_on_return);

	// An import thread does not wait for the main thread: the connection comes with its next flush.
	std::atomic<bool> done{ false };
	const WorkerThreadPool::TaskID id = pool->add_task(work([&] {
		ResourceLoader::set_import_thread(true);
		ResourceLoader::load("res://second.job");
		ResourceLoader::set_import_thread(false);
		done = true;
	}));
	pool->wait_for_task_completion(id);
	EXPECT_TRUE(done);
	EXPECT_FALSE(shared->is_connected("changed", second));
	main_queue.flush();
	EXPECT_TRUE(shared->is_connected("changed", second));
}

TEST_F(ResourceLoadTaskTest, ShutdownFailsQueuedAndRunningTasksAndStartsAfresh) {
	Semaphore gate;
	std::atomic<int> entered{ 0 };
	std::atomic<bool> gated{ true };
	const char *paths[] = { "res://s0.job", "res://s1.job", "res://s2.job", "res://s3.job", "res://s4.job",
		"res://s5.job" };
	for (const char *path : paths) {
		job(path, [&](Error *, std::atomic<float> *) {
			entered++;
			if (gated) {
				gate.wait();
			}
			return make_holder("late");
		});
		ASSERT_EQ(ResourceLoader::load_threaded_request(path), OK);
	}
	wait_until([&] { return entered.load() == 3; }); // Three run (the low-priority share), three are queued.

	Ref<Resource> collected = make_holder("not empty");
	Error collected_error = OK;
	std::atomic<bool> collecting{ false };
	std::thread collector([&] {
		collecting = true;
		collected = ResourceLoader::load("res://s0.job", "", ResourceLoader::CACHE_MODE_REUSE, &collected_error);
	});
	wait_until([&] { return collecting.load(); });
	std::this_thread::sleep_for(std::chrono::milliseconds(20)); // Lets the collector join the running load.
	std::thread shutdown([] { ResourceLoader::shutdown_load_tasks(); });
	wait_until([] { return ResourceLoader::is_shutting_down_tasks(); });
	gated = false;
	gate.post(3);
	shutdown.join();
	collector.join();

	EXPECT_TRUE(collected.is_null());
	EXPECT_EQ(collected_error, FAILED);
	for (const char *path : paths) {
		EXPECT_EQ(ResourceLoader::load_threaded_get_status(path), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE) << path;
		EXPECT_FALSE(ResourceCache::has(path)) << path;
	}
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://s1.job"), OK);
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://s1.job").is_valid());
}

TEST_F(ResourceLoadTaskTest, EachRequestNeedsItsOwnGet) {
	// Set before any load: pool runs read the flag while they finish.
	os.set_stdout_verbose(true);
	job_giving("res://twice.job", "twice");
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://twice.job"), OK);
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://twice.job"), OK);
	const Ref<Resource> first = ResourceLoader::load_threaded_get("res://twice.job");
	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(ResourceLoader::load_threaded_get("res://twice.job"), first);
	EXPECT_EQ(loader->read_count("res://twice.job"), 1);

	TaskPrintedLines printed;
	Error error = OK;
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://twice.job", &error).is_null());
	EXPECT_EQ(error, ERR_INVALID_PARAMETER);
	EXPECT_EQ(ResourceLoader::load_threaded_get_status("res://twice.job"), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
	EXPECT_EQ(printed.starting_with("load_threaded_get(): No threaded load for resource path 'res://twice.job' has been "
									"initiated or its result has already been collected.")
					  .size(),
			1u);
}

TEST_F(ResourceLoadTaskTest, ProgressBlendsSubTasksAndNeverGoesBack) {
	Semaphore ready;
	Semaphore gate;
	Semaphore sub_gate;
	std::atomic<float> *own_progress = nullptr;
	Ref<ResourceLoader::LoadToken> back_reference;
	job("res://sub_done.job", [](Error *, std::atomic<float> *) { return make_holder("done"); });
	job("res://sub_wait.job", [&](Error *, std::atomic<float> *) {
		// Refers back to the task that waits for it.
		back_reference = ResourceLoader::_load_start("res://prog.job", "", ResourceLoader::THREAD_MODE_CURRENT,
				ResourceLoader::CACHE_MODE_IGNORE);
		sub_gate.wait();
		back_reference.unref();
		return make_holder("waited");
	});
	std::atomic<int> prog_runs{ 0 };
	job("res://prog.job", [&](Error *, std::atomic<float> *r_progress) {
		if (prog_runs++ > 0) {
			return make_holder("again");
		}
		own_progress = r_progress;
		*r_progress = 0.5f;
		const Ref<ResourceLoader::LoadToken> done = ResourceLoader::_load_start("res://sub_done.job", "",
				ResourceLoader::THREAD_MODE_SUB_THREADS, ResourceLoader::CACHE_MODE_REUSE);
		ResourceLoader::_load_finish(done);
		const Ref<ResourceLoader::LoadToken> waiting = ResourceLoader::_load_start("res://sub_wait.job", "",
				ResourceLoader::THREAD_MODE_SUB_THREADS, ResourceLoader::CACHE_MODE_REUSE);
		ready.post();
		gate.wait();
		ResourceLoader::_load_finish(waiting);
		return make_holder("prog");
	});
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://prog.job", "", true), OK);
	ready.wait();
	wait_until([&] { return prog_runs.load() == 2; }); // The back reference has run.

	float progress = -1.0f;
	EXPECT_EQ(ResourceLoader::load_threaded_get_status("res://prog.job", &progress),
			ResourceLoader::THREAD_LOAD_IN_PROGRESS);
	EXPECT_FLOAT_EQ(progress, 0.5f);
	*own_progress = 0.1f;
	ResourceLoader::load_threaded_get_status("res://prog.job", &progress);
	EXPECT_FLOAT_EQ(progress, 0.5f);

	sub_gate.post();
	gate.post();
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://prog.job").is_valid());
}

TEST_F(ResourceLoadTaskTest, RepeatedMainThreadPollsInOneFrameNudgeTheRenderer) {
	Engine engine;
	Semaphore gate;
	job("res://nudge.job", [&](Error *, std::atomic<float> *) {
		gate.wait();
		return make_holder("nudged");
	});
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://nudge.job"), OK);
	const uint64_t before = ResourceLoader::get_rendering_sync_count();
	const auto poll = [] { return ResourceLoader::load_threaded_get_status("res://nudge.job"); };

	ASSERT_EQ(poll(), ResourceLoader::THREAD_LOAD_IN_PROGRESS);
	EXPECT_EQ(ResourceLoader::get_rendering_sync_count(), before);
	poll();
	poll();
	EXPECT_EQ(ResourceLoader::get_rendering_sync_count(), before + 2);
	engine.increment_process_frames();
	poll();
	EXPECT_EQ(ResourceLoader::get_rendering_sync_count(), before + 2);

	os.set_separate_rendering_thread(true);
	poll();
	poll();
	EXPECT_EQ(ResourceLoader::get_rendering_sync_count(), before + 2);
	os.set_separate_rendering_thread(false);

	// Polls from other threads never nudge.
	std::thread other([&] {
		poll();
		poll();
	});
	other.join();
	EXPECT_EQ(ResourceLoader::get_rendering_sync_count(), before + 2);
	gate.post();
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://nudge.job").is_valid());
}

TEST_F(ResourceLoadTaskTest, AnUnknownUidMakesNoToken) {
	ErrorCapture errors;
	EXPECT_EQ(ResourceLoader::load_threaded_request("uid://d1"), FAILED);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error,
			"Condition \"local_path.is_empty()\" is true. Returning: Ref<ResourceLoader::LoadToken>()");
	EXPECT_EQ(errors.last().function, "_load_start");
	EXPECT_EQ(ResourceLoader::load_threaded_get_status("uid://d1"), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
}

} // namespace

namespace {

// Loads, requests, polls and collections from several threads over a few paths whose loaders load
// further paths, with a shut-down in the middle. The dependencies form no cycle: threads outside the
// pool cannot take over a load, so a ring through them would never end.
TEST_F(ResourceLoadTaskTest, ConcurrentLoadsRequestsAndAShutdownEndCleanly) {
	constexpr int PATH_COUNT = 6;
	const auto path_of = [](int p_index) { return "res://stress" + std::to_string(p_index) + ".job"; };
	for (int i = 0; i < PATH_COUNT; i++) {
		job(path_of(i), [i, path_of](Error *, std::atomic<float> *r_progress) {
			*r_progress = 0.5f;
			Ref<ResourceHolder> made = make_holder(i);
			if (i + 1 < PATH_COUNT) {
				const String next = String(path_of(i + 1).c_str());
				if (i % 2 == 0) {
					made->sub = ResourceLoader::load(next);
				} else {
					const Ref<ResourceLoader::LoadToken> token = ResourceLoader::_load_start(next, "",
							ResourceLoader::THREAD_MODE_SUB_THREADS, ResourceLoader::CACHE_MODE_REUSE);
					made->sub = ResourceLoader::_load_finish(token);
				}
			}
			return made;
		});
	}

	constexpr int THREAD_COUNT = 3;
	constexpr int STEPS = 150;
	std::atomic<int> finished_threads{ 0 };
	std::atomic<bool> shut_down{ false };
	const auto run = [&](uint32_t p_seed) {
		uint32_t state = p_seed;
		const auto next_random = [&state](uint32_t p_bound) {
			state = state * 1664525u + 1013904223u;
			return (state >> 8) % p_bound;
		};
		std::vector<String> requested;
		const ResourceLoader::CacheMode modes[] = { ResourceLoader::CACHE_MODE_REUSE, ResourceLoader::CACHE_MODE_IGNORE,
			ResourceLoader::CACHE_MODE_REPLACE, ResourceLoader::CACHE_MODE_IGNORE_DEEP };
		for (int step = 0; step < STEPS; step++) {
			const String path = String(path_of(int(next_random(PATH_COUNT))).c_str());
			switch (next_random(4)) {
				case 0:
					ResourceLoader::load(path, "", modes[next_random(4)]);
					break;
				case 1:
					if (ResourceLoader::load_threaded_request(path, "", next_random(2) == 0) == OK) {
						requested.push_back(path);
					}
					break;
				case 2: {
					float progress = 0.0f;
					ResourceLoader::load_threaded_get_status(path, &progress);
					EXPECT_GE(progress, 0.0f);
					EXPECT_LE(progress, 1.0f);
				} break;
				default:
					if (!requested.empty()) {
						ResourceLoader::load_threaded_get(requested.back());
						requested.pop_back();
					}
					break;
			}
		}
		for (const String &path : requested) {
			ResourceLoader::load_threaded_get(path);
		}
		finished_threads++;
	};

	std::vector<std::thread> threads;
	for (int i = 0; i < THREAD_COUNT; i++) {
		threads.emplace_back(run, uint32_t(12345 + i * 7919));
	}
	std::thread stopper([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
		ResourceLoader::shutdown_load_tasks();
		shut_down = true;
	});
	// The main thread plays the frame loop: deferred connections and calls run here.
	while (finished_threads.load() < THREAD_COUNT || !shut_down.load()) {
		main_queue.flush();
		std::this_thread::yield();
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	stopper.join();
	ResourceLoader::shutdown_load_tasks();
	for (int i = 0; i < PATH_COUNT; i++) {
		EXPECT_EQ(ResourceLoader::load_threaded_get_status(String(path_of(i).c_str())),
				ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
	}
	// Everything works again afterwards.
	const Ref<Resource> first = ResourceLoader::load(String(path_of(0).c_str()));
	ASSERT_TRUE(first.is_valid());
	EXPECT_TRUE(Object::cast_to<ResourceHolder>(first.ptr())->sub.is_valid());
}

} // namespace
