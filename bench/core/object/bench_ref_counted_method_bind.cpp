#include "core/object/method_bind_typed.h"
#include "core/object/ref_counted.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

class BenchCounted : public RefCounted {
	OVCLASS(BenchCounted, RefCounted);

public:
	int64_t total = 0;
	int64_t add(int64_t p_value) {
		total += p_value;
		return total;
	}
};

struct PlainCounted {
	int64_t total = 0;
};

void BM_RefCopy(benchmark::State &p_state) {
	ensure_string_names_for_bench();
	Ref<BenchCounted> held;
	held.instantiate();
	for (auto _ : p_state) {
		Ref<BenchCounted> copy = held;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(BM_RefCopy);

void BM_SharedPtrCopy(benchmark::State &p_state) {
	std::shared_ptr<PlainCounted> held = std::make_shared<PlainCounted>();
	for (auto _ : p_state) {
		std::shared_ptr<PlainCounted> copy = held;
		benchmark::DoNotOptimize(copy.get());
	}
}
BENCHMARK(BM_SharedPtrCopy);

// The bind under test and its object, shared by the call benchmarks.
struct CallFixture {
	Ref<BenchCounted> object;
	MethodBind *bind = nullptr;

	CallFixture() {
		ensure_string_names_for_bench();
		object.instantiate();
		bind = create_method_bind(&BenchCounted::add);
	}
	~CallFixture() { memdelete(bind); }
};

void BM_DirectCall(benchmark::State &p_state) {
	CallFixture fixture;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(fixture.object->add(1));
	}
}
BENCHMARK(BM_DirectCall);

void BM_StdFunctionCall(benchmark::State &p_state) {
	CallFixture fixture;
	BenchCounted *object = fixture.object.ptr();
	std::function<int64_t(int64_t)> call = [object](int64_t p_value) { return object->add(p_value); };
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(call(1));
	}
}
BENCHMARK(BM_StdFunctionCall);

void BM_MethodBindCall(benchmark::State &p_state) {
	CallFixture fixture;
	const Variant argument(1);
	const Variant *args[] = { &argument };
	Callable::CallError error;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(fixture.bind->call(fixture.object.ptr(), args, 1, error));
	}
}
BENCHMARK(BM_MethodBindCall);

void BM_MethodBindValidatedCall(benchmark::State &p_state) {
	CallFixture fixture;
	const Variant argument(1);
	const Variant *args[] = { &argument };
	Variant result(int64_t(0));
	for (auto _ : p_state) {
		fixture.bind->validated_call(fixture.object.ptr(), args, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_MethodBindValidatedCall);

void BM_MethodBindPtrcall(benchmark::State &p_state) {
	CallFixture fixture;
	const int64_t argument = 1;
	const void *args[] = { &argument };
	int64_t result = 0;
	for (auto _ : p_state) {
		fixture.bind->ptrcall(fixture.object.ptr(), args, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_MethodBindPtrcall);

} // namespace
