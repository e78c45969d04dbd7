#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>
#include <concurrentqueue/concurrentqueue.h>
#include <sigc++/sigc++.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

class BenchEmitter : public Object {
	OVCLASS(BenchEmitter, Object);

public:
	int64_t total = 0;
	void on_value(int64_t p_value) { total += p_value; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("on_value", &BenchEmitter::on_value);
		ClassDB::add_signal("BenchEmitter", MethodInfo("value", PropertyInfo(Variant::INT, "value")));
	}
};

// Five classes deep, each with a few methods, so that a lookup of the root's method walks them all.
class BenchDepth1 : public BenchEmitter {
	OVCLASS(BenchDepth1, BenchEmitter);
	void m1() {}

protected:
	static void _bind_methods() { ClassDB::bind_method("m1", &BenchDepth1::m1); }
};
class BenchDepth2 : public BenchDepth1 {
	OVCLASS(BenchDepth2, BenchDepth1);
	void m2() {}

protected:
	static void _bind_methods() { ClassDB::bind_method("m2", &BenchDepth2::m2); }
};
class BenchDepth3 : public BenchDepth2 {
	OVCLASS(BenchDepth3, BenchDepth2);
	void m3() {}

protected:
	static void _bind_methods() { ClassDB::bind_method("m3", &BenchDepth3::m3); }
};
class BenchDepth4 : public BenchDepth3 {
	OVCLASS(BenchDepth4, BenchDepth3);
	void m4() {}

protected:
	static void _bind_methods() { ClassDB::bind_method("m4", &BenchDepth4::m4); }
};

void ensure_bench_classes() {
	ensure_string_names_for_bench();
	static const bool registered = [] {
		// Classes register on the main thread, as at start-up.
		Thread::make_main_thread();
		Object::initialize_class();
		ClassDB::register_class<BenchEmitter>();
		ClassDB::register_class<BenchDepth1>();
		ClassDB::register_class<BenchDepth2>();
		ClassDB::register_class<BenchDepth3>();
		ClassDB::register_class<BenchDepth4>();
		return true;
	}();
	(void)registered;
}

void BM_SignalEmission(benchmark::State &p_state) {
	ensure_bench_classes();
	const int connections = int(p_state.range(0));
	BenchEmitter *emitter = memnew(BenchEmitter);
	std::vector<BenchEmitter *> receivers;
	for (int i = 0; i < connections; i++) {
		BenchEmitter *receiver = memnew(BenchEmitter);
		emitter->connect("value", Callable(receiver, "on_value"));
		receivers.push_back(receiver);
	}
	const Variant value = 1;
	const Variant *args[] = { &value };
	for (auto _ : p_state) {
		emitter->emit_signalp("value", args, 1);
	}
	for (BenchEmitter *receiver : receivers) {
		memdelete(receiver);
	}
	memdelete(emitter);
}
BENCHMARK(BM_SignalEmission)->Arg(1)->Arg(5)->Arg(6)->Arg(32);

void BM_StdFunctionVectorEmission(benchmark::State &p_state) {
	const int connections = int(p_state.range(0));
	std::vector<int64_t> totals(size_t(connections), 0);
	std::vector<std::function<void(int64_t)>> slots;
	for (int i = 0; i < connections; i++) {
		slots.push_back([&totals, i](int64_t p_value) { totals[size_t(i)] += p_value; });
	}
	for (auto _ : p_state) {
		for (const std::function<void(int64_t)> &slot : slots) {
			slot(1);
		}
		benchmark::DoNotOptimize(totals.data());
	}
}
BENCHMARK(BM_StdFunctionVectorEmission)->Arg(1)->Arg(5)->Arg(6)->Arg(32);

void BM_SigcSignalEmission(benchmark::State &p_state) {
	const int connections = int(p_state.range(0));
	std::vector<int64_t> totals(size_t(connections), 0);
	sigc::signal<void(int64_t)> signal;
	for (int i = 0; i < connections; i++) {
		signal.connect([&totals, i](int64_t p_value) { totals[size_t(i)] += p_value; });
	}
	for (auto _ : p_state) {
		signal.emit(1);
		benchmark::DoNotOptimize(totals.data());
	}
}
BENCHMARK(BM_SigcSignalEmission)->Arg(1)->Arg(5)->Arg(6)->Arg(32);

constexpr int QUEUE_BATCH = 1000;

// 10^6 messages per iteration in batches of 1000, pushed by p_state.range(0) producers and flushed.
void BM_CallQueuePushFlush(benchmark::State &p_state) {
	ensure_bench_classes();
	const int producers = int(p_state.range(0));
	BenchEmitter *target = memnew(BenchEmitter);
	CallQueue queue;
	const Variant value = 1;
	const Variant *args[] = { &value };
	const StringName method = "on_value";
	for (auto _ : p_state) {
		for (int round = 0; round < 1000; round++) {
			std::vector<std::thread> threads;
			for (int p = 0; p < producers; p++) {
				threads.emplace_back([&] {
					for (int i = 0; i < QUEUE_BATCH / producers; i++) {
						queue.push_callp(target, method, args, 1);
					}
				});
			}
			for (std::thread &thread : threads) {
				thread.join();
			}
			queue.flush();
		}
	}
	memdelete(target);
}
BENCHMARK(BM_CallQueuePushFlush)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DequeUnderMutexPushFlush(benchmark::State &p_state) {
	const int producers = int(p_state.range(0));
	int64_t total = 0;
	std::deque<std::function<void()>> queue;
	NonRecursiveMutex mutex;
	for (auto _ : p_state) {
		for (int round = 0; round < 1000; round++) {
			std::vector<std::thread> threads;
			for (int p = 0; p < producers; p++) {
				threads.emplace_back([&] {
					for (int i = 0; i < QUEUE_BATCH / producers; i++) {
						MutexGuard guard(mutex);
						queue.emplace_back([&total] { total += 1; });
					}
				});
			}
			for (std::thread &thread : threads) {
				thread.join();
			}
			MutexGuard guard(mutex);
			while (!queue.empty()) {
				queue.front()();
				queue.pop_front();
			}
		}
	}
	benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_DequeUnderMutexPushFlush)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConcurrentQueuePushFlush(benchmark::State &p_state) {
	const int producers = int(p_state.range(0));
	int64_t total = 0;
	moodycamel::ConcurrentQueue<std::function<void()>> queue;
	for (auto _ : p_state) {
		for (int round = 0; round < 1000; round++) {
			std::vector<std::thread> threads;
			for (int p = 0; p < producers; p++) {
				threads.emplace_back([&] {
					for (int i = 0; i < QUEUE_BATCH / producers; i++) {
						queue.enqueue([&total] { total += 1; });
					}
				});
			}
			for (std::thread &thread : threads) {
				thread.join();
			}
			std::function<void()> message;
			while (queue.try_dequeue(message)) {
				message();
			}
		}
	}
	benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ConcurrentQueuePushFlush)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GetMethodFiveDeep(benchmark::State &p_state) {
	ensure_bench_classes();
	const StringName cls = "BenchDepth4";
	const StringName method = "on_value";
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(ClassDB::get_method(cls, method));
	}
}
BENCHMARK(BM_GetMethodFiveDeep);

void BM_UnorderedMapFiveDeep(benchmark::State &p_state) {
	std::vector<std::unordered_map<std::string, int>> levels(5);
	for (int level = 0; level < 5; level++) {
		for (int i = 0; i < 8; i++) {
			levels[size_t(level)]["method_" + std::to_string(level) + "_" + std::to_string(i)] = i;
		}
	}
	levels[0]["on_value"] = 1;
	const std::string method = "on_value";
	for (auto _ : p_state) {
		const int *found = nullptr;
		for (int level = 4; level >= 0 && found == nullptr; level--) {
			auto it = levels[size_t(level)].find(method);
			found = it != levels[size_t(level)].end() ? &it->second : nullptr;
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_UnorderedMapFiveDeep);

} // namespace
