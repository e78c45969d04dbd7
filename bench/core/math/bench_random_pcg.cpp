#include "core/math/random_pcg.h"

#include <benchmark/benchmark.h>

#include <pcg_random.hpp>

#include <random>

// The engine's generator against the published PCG32 and the standard Mersenne twister, in one
// process so that the ratio holds on a noisy machine.

static void BM_RandomPCGRaw(benchmark::State &state) {
	RandomPCG generator(42, 54);
	for (auto _ : state) {
		benchmark::DoNotOptimize(generator.rand());
	}
}
BENCHMARK(BM_RandomPCGRaw);

static void BM_Pcg32Raw(benchmark::State &state) {
	pcg32 generator(42u, 54u);
	for (auto _ : state) {
		benchmark::DoNotOptimize(generator());
	}
}
BENCHMARK(BM_Pcg32Raw);

static void BM_Mt19937Raw(benchmark::State &state) {
	std::mt19937 generator(42);
	for (auto _ : state) {
		benchmark::DoNotOptimize(generator());
	}
}
BENCHMARK(BM_Mt19937Raw);

static void BM_RandomPCGBounded(benchmark::State &state) {
	RandomPCG generator(42, 54);
	const uint32_t bound = uint32_t(state.range(0));
	for (auto _ : state) {
		benchmark::DoNotOptimize(generator.rand(bound));
	}
}
BENCHMARK(BM_RandomPCGBounded)->Arg(6)->Arg(1000000007);

static void BM_Pcg32Bounded(benchmark::State &state) {
	pcg32 generator(42u, 54u);
	const uint32_t bound = uint32_t(state.range(0));
	for (auto _ : state) {
		benchmark::DoNotOptimize(generator(bound));
	}
}
BENCHMARK(BM_Pcg32Bounded)->Arg(6)->Arg(1000000007);

static void BM_Mt19937Bounded(benchmark::State &state) {
	std::mt19937 generator(42);
	std::uniform_int_distribution<uint32_t> distribution(0, uint32_t(state.range(0)) - 1);
	for (auto _ : state) {
		benchmark::DoNotOptimize(distribution(generator));
	}
}
BENCHMARK(BM_Mt19937Bounded)->Arg(6)->Arg(1000000007);

static void BM_RandomPCGFloat(benchmark::State &state) {
	RandomPCG generator(42, 54);
	for (auto _ : state) {
		benchmark::DoNotOptimize(generator.randf());
	}
}
BENCHMARK(BM_RandomPCGFloat);

static void BM_Mt19937Float(benchmark::State &state) {
	std::mt19937 generator(42);
	std::uniform_real_distribution<float> distribution(0.0f, 1.0f);
	for (auto _ : state) {
		benchmark::DoNotOptimize(distribution(generator));
	}
}
BENCHMARK(BM_Mt19937Float);

static void BM_RandomPCGIntRange(benchmark::State &state) {
	RandomPCG generator(42, 54);
	for (auto _ : state) {
		benchmark::DoNotOptimize(generator.random(-100, 100));
	}
}
BENCHMARK(BM_RandomPCGIntRange);
