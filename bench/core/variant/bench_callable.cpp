#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/object.h"
#include "core/object/class_db.h"
#include "core/os/thread.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

namespace {

// A target whose call by name adds its one argument, as a bound method would.
class BenchCallTarget : public Object {
	OVCLASS(BenchCallTarget, Object);

public:
	int64_t total = 0;

	int64_t add(int64_t p_value) {
		total += p_value;
		return total;
	}

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (p_method == add_name() && p_argcount == 1) {
			r_error.error = Callable::CallError::CALL_OK;
			return add(int64_t(*p_args[0]));
		}
		return Object::callp(p_method, p_args, p_argcount, r_error);
	}

	static const StringName &add_name() {
		static const StringName name("add");
		return name;
	}
};

// Start-up as the engine does it, once for the process: names, the main thread, the object model and
// the built-in methods.
void ensure_callable_bench_ready() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		ClassDB::register_class<BenchCallTarget>();
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)ready;
}

struct CallableFixture {
	BenchCallTarget *target = nullptr;

	CallableFixture() {
		ensure_callable_bench_ready();
		target = memnew(BenchCallTarget);
	}
	~CallableFixture() { memdelete(target); }
};

void run_callable(benchmark::State &p_state, const Callable &p_callable, int p_argcount) {
	const Variant argument = 1;
	const Variant *args[] = { &argument };
	Variant result;
	Callable::CallError error;
	for (auto _ : p_state) {
		p_callable.callp(args, p_argcount, result, error);
		benchmark::DoNotOptimize(result);
	}
}

void BM_CallableStandard(benchmark::State &p_state) {
	CallableFixture fixture;
	run_callable(p_state, Callable(fixture.target, BenchCallTarget::add_name()), 1);
}
BENCHMARK(BM_CallableStandard);

void BM_CallableBound(benchmark::State &p_state) {
	CallableFixture fixture;
	run_callable(p_state, Callable(fixture.target, BenchCallTarget::add_name()).bind(1), 0);
}
BENCHMARK(BM_CallableBound);

void BM_CallableMethodPointer(benchmark::State &p_state) {
	CallableFixture fixture;
	run_callable(p_state, callable_mp(fixture.target, &BenchCallTarget::add), 1);
}
BENCHMARK(BM_CallableMethodPointer);

void BM_CallableVariantMethod(benchmark::State &p_state) {
	ensure_callable_bench_ready();
	run_callable(p_state, Callable::create(Variant("a text value"), "length"), 0);
}
BENCHMARK(BM_CallableVariantMethod);

// The peer: a type-erased call through the standard library.
void BM_StdFunction(benchmark::State &p_state) {
	CallableFixture fixture;
	BenchCallTarget *target = fixture.target;
	const std::function<int64_t(int64_t)> function = [target](int64_t p_value) { return target->add(p_value); };
	int64_t argument = 1;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(argument);
		int64_t result = function(argument);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_StdFunction);

} // namespace
