#include "core/math/transform_3d.h"
#include "core/math/vector3.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_pools.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

// Variant against std::variant, in one process so that the ratio holds on a noisy machine. Each
// benchmark reports the heap allocations it made per operation: none are expected for inline types
// and for same-type assignment of pooled types (pool pages are set up before the timing starts).

namespace {

std::atomic<uint64_t> heap_allocations{ 0 };

} // namespace

// Counting the process's heap allocations by taking over malloc and friends, which forward to the C
// library. The sanitizers bring their own malloc, so the count is left out of sanitized builds.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VARIANT_BENCH_COUNTS_ALLOCATIONS 1
extern "C" {
void *__libc_malloc(size_t p_size);
void *__libc_calloc(size_t p_count, size_t p_size);
void *__libc_realloc(void *p_memory, size_t p_size);
void __libc_free(void *p_memory);

void *malloc(size_t p_size) {
	heap_allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_malloc(p_size);
}
void *calloc(size_t p_count, size_t p_size) {
	heap_allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_calloc(p_count, p_size);
}
void *realloc(void *p_memory, size_t p_size) {
	heap_allocations.fetch_add(1, std::memory_order_relaxed);
	return __libc_realloc(p_memory, p_size);
}
void free(void *p_memory) {
	__libc_free(p_memory);
}
}
#endif

// The heap allocations counted so far (always 0 when the sanitizers keep the count out), for the
// other variant benchmarks that report allocations per operation.
uint64_t bench_heap_allocation_count() {
	return heap_allocations.load(std::memory_order_relaxed);
}

namespace {

// Reports the allocations made since construction as an average per iteration.
class AllocationCount {
	benchmark::State &state;
	uint64_t start;

public:
	explicit AllocationCount(benchmark::State &p_state) :
			state(p_state), start(heap_allocations.load(std::memory_order_relaxed)) {}
	~AllocationCount() {
#ifdef VARIANT_BENCH_COUNTS_ALLOCATIONS
		const double made = double(heap_allocations.load(std::memory_order_relaxed) - start);
		state.counters["allocs_per_op"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
#endif
	}
};

using PeerVariant = std::variant<std::monostate, bool, int64_t, double, std::string, Vector3, Transform3D>;

const Transform3D sample_transform(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(1, 2, 3));

// Takes the pool's first page outside the timed loop.
void warm_pools() {
	const Variant transform(sample_transform);
	benchmark::DoNotOptimize(&transform);
}

void BM_VariantCopyInline(benchmark::State &state) {
	const Variant source(Vector3(1, 2, 3));
	AllocationCount count(state);
	for (auto _ : state) {
		Variant copy(source);
		benchmark::DoNotOptimize(&copy);
	}
}
BENCHMARK(BM_VariantCopyInline);

void BM_StdVariantCopyInline(benchmark::State &state) {
	const PeerVariant source(Vector3(1, 2, 3));
	AllocationCount count(state);
	for (auto _ : state) {
		PeerVariant copy(source);
		benchmark::DoNotOptimize(&copy);
	}
}
BENCHMARK(BM_StdVariantCopyInline);

// A copy takes a block of its own and gives it back.
void BM_VariantCopyPooled(benchmark::State &state) {
	warm_pools();
	const Variant source(sample_transform);
	AllocationCount count(state);
	for (auto _ : state) {
		Variant copy(source);
		benchmark::DoNotOptimize(&copy);
	}
}
BENCHMARK(BM_VariantCopyPooled);

void BM_StdVariantCopyLarge(benchmark::State &state) {
	const PeerVariant source(sample_transform);
	AllocationCount count(state);
	for (auto _ : state) {
		PeerVariant copy(source);
		benchmark::DoNotOptimize(&copy);
	}
}
BENCHMARK(BM_StdVariantCopyLarge);

void BM_VariantAssignSameTypePooled(benchmark::State &state) {
	const Variant source(sample_transform);
	Variant target(Transform3D{});
	AllocationCount count(state);
	for (auto _ : state) {
		target = source;
		benchmark::DoNotOptimize(&target);
	}
}
BENCHMARK(BM_VariantAssignSameTypePooled);

void BM_StdVariantAssignSameTypeLarge(benchmark::State &state) {
	const PeerVariant source(sample_transform);
	PeerVariant target(Transform3D{});
	AllocationCount count(state);
	for (auto _ : state) {
		target = source;
		benchmark::DoNotOptimize(&target);
	}
}
BENCHMARK(BM_StdVariantAssignSameTypeLarge);

void BM_VariantCopyString(benchmark::State &state) {
	const Variant source(String("a text shared by reference"));
	AllocationCount count(state);
	for (auto _ : state) {
		Variant copy(source);
		benchmark::DoNotOptimize(&copy);
	}
}
BENCHMARK(BM_VariantCopyString);

void BM_StdVariantCopyString(benchmark::State &state) {
	const PeerVariant source(std::string("a text shared by reference"));
	AllocationCount count(state);
	for (auto _ : state) {
		PeerVariant copy(source);
		benchmark::DoNotOptimize(&copy);
	}
}
BENCHMARK(BM_StdVariantCopyString);

// Dispatch through the operator table for an integer addition.
void add_ints(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
	retype_result(r_ret, Variant::INT);
	r_ret = Variant(int64_t(p_left) + int64_t(p_right));
	r_valid = true;
}

void BM_VariantEvaluate(benchmark::State &state) {
	register_variant_operators();
	if (Variant::get_operator_return_type(Variant::OP_ADD, Variant::INT, Variant::INT) == Variant::NIL) {
		// Until the arithmetic evaluators are registered, a plain addition stands in.
		register_operator_evaluator(Variant::OP_ADD, Variant::INT, Variant::INT, Variant::INT, add_ints, nullptr,
				nullptr);
	}
	const Variant left(int64_t(40));
	const Variant right(int64_t(2));
	Variant result;
	bool valid = false;
	AllocationCount count(state);
	for (auto _ : state) {
		Variant::evaluate(Variant::OP_ADD, left, right, result, valid);
		benchmark::DoNotOptimize(&result);
	}
}
BENCHMARK(BM_VariantEvaluate);

struct PeerAdd {
	PeerVariant operator()(int64_t p_left, int64_t p_right) const { return PeerVariant(p_left + p_right); }
	template <class A, class B>
	PeerVariant operator()(const A &, const B &) const {
		return PeerVariant();
	}
};

void BM_StdVisit(benchmark::State &state) {
	const PeerVariant left(int64_t(40));
	const PeerVariant right(int64_t(2));
	PeerVariant result;
	AllocationCount count(state);
	for (auto _ : state) {
		result = std::visit(PeerAdd(), left, right);
		benchmark::DoNotOptimize(&result);
	}
}
BENCHMARK(BM_StdVisit);

// One block from the medium pool against the general heap.
void BM_PooledBlock(benchmark::State &state) {
	warm_pools();
	AllocationCount count(state);
	for (auto _ : state) {
		Transform3D *block = VariantPools::new_transform3d(sample_transform);
		benchmark::DoNotOptimize(block);
		VariantPools::free_transform3d(block);
	}
}
BENCHMARK(BM_PooledBlock);

void BM_NewDelete(benchmark::State &state) {
	AllocationCount count(state);
	for (auto _ : state) {
		Transform3D *block = new Transform3D(sample_transform);
		benchmark::DoNotOptimize(block);
		delete block;
	}
}
BENCHMARK(BM_NewDelete);

} // namespace
