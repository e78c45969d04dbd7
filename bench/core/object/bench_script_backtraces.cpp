#include "core/object/script_backtrace.h"
#include "core/object/script_server.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"
#include "tests/core/object/script_test_stubs.h"

#include <benchmark/benchmark.h>

// Every error report captures the script backtraces. With no language running that must cost no more
// than taking a lock and testing a flag, which the reference below does; with one language the cost is
// building its backtrace.

namespace {

const bool object_model_ready = [] {
	ensure_string_names_for_bench();
	Thread::make_main_thread();
	Object::initialize_class();
	return true;
}();

void BM_ScriptBacktraces_NoLanguageReady(benchmark::State &state) {
	for (auto _ : state) {
		benchmark::DoNotOptimize(ScriptServer::capture_script_backtraces(false));
	}
}
BENCHMARK(BM_ScriptBacktraces_NoLanguageReady);

// The reference: one lock and one flag test, answering an empty list.
void BM_ScriptBacktraces_LockAndFlagReference(benchmark::State &state) {
	static Mutex mutex;
	static bool ready = false;
	for (auto _ : state) {
		LocalVector<Ref<ScriptBacktrace>> result;
		mutex.lock();
		if (ready) {
			result.resize(1);
		}
		mutex.unlock();
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ScriptBacktraces_LockAndFlagReference);

void BM_ScriptBacktraces_OneLanguageThreeFrames(benchmark::State &state) {
	ScriptLanguageStub *language = memnew(ScriptLanguageStub("Bench", "bench", "BenchScript"));
	language->push_frame("_process", "res://player.bench", 42);
	language->push_frame("move", "res://player.bench", 17);
	language->push_frame("_ready", "res://main.bench", 3);
	ScriptServer::register_language(language);
	ScriptServer::init_languages();
	for (auto _ : state) {
		benchmark::DoNotOptimize(ScriptServer::capture_script_backtraces(false));
	}
	ScriptServer::finish_languages();
	ScriptServer::unregister_language(language);
	memdelete(language);
}
BENCHMARK(BM_ScriptBacktraces_OneLanguageThreeFrames);

} // namespace
