#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/math/transform_3d.h"
#include "core/math/vector3.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_op_access.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// The validated operator forms that compiled scripts call, against the same operation written
// inline, in one process so that the ratio holds on a noisy machine; and the evaluate form into a
// reused Transform3D result, which overwrites its pooled block instead of taking a new one.

namespace {

void ensure_registered() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_operators();
		return true;
	}();
	(void)registered;
}

Variant::ValidatedOperatorEvaluator validated(Variant::Operator p_op, Variant::Type p_a, Variant::Type p_b) {
	ensure_registered();
	return Variant::get_validated_operator_evaluator(p_op, p_a, p_b);
}

} // namespace

static void BM_ValidatedIntAdd(benchmark::State &state) {
	const Variant::ValidatedOperatorEvaluator add = validated(Variant::OP_ADD, Variant::INT, Variant::INT);
	Variant left = int64_t(1);
	const Variant right = int64_t(3);
	Variant result = int64_t(0);
	for (auto _ : state) {
		add(&left, &right, &result);
		benchmark::DoNotOptimize(result);
		left = result;
	}
}
BENCHMARK(BM_ValidatedIntAdd);

static void BM_InlineIntAdd(benchmark::State &state) {
	int64_t left = 1;
	const int64_t right = 3;
	for (auto _ : state) {
		benchmark::DoNotOptimize(left);
		left = int64_t(uint64_t(left) + uint64_t(right));
		benchmark::DoNotOptimize(left);
	}
}
BENCHMARK(BM_InlineIntAdd);

static void BM_ValidatedVector3TimesFloat(benchmark::State &state) {
	const Variant::ValidatedOperatorEvaluator multiply =
			validated(Variant::OP_MULTIPLY, Variant::VECTOR3, Variant::FLOAT);
	const Variant left = Vector3(1, 2, 3);
	const Variant right = 1.0001;
	Variant result = Vector3();
	for (auto _ : state) {
		multiply(&left, &right, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ValidatedVector3TimesFloat);

static void BM_InlineVector3TimesFloat(benchmark::State &state) {
	Vector3 left(1, 2, 3);
	double right = 1.0001;
	for (auto _ : state) {
		benchmark::DoNotOptimize(left);
		benchmark::DoNotOptimize(right);
		Vector3 result = left * float(right);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_InlineVector3TimesFloat);

static void BM_ValidatedTransform3DTimesVector3(benchmark::State &state) {
	const Variant::ValidatedOperatorEvaluator multiply =
			validated(Variant::OP_MULTIPLY, Variant::TRANSFORM3D, Variant::VECTOR3);
	const Variant left = Transform3D(Basis(1, 2, 0, 0, 1, 3, 2, 0, 1), Vector3(1, 2, 3));
	const Variant right = Vector3(4, 5, 6);
	Variant result = Vector3();
	for (auto _ : state) {
		multiply(&left, &right, &result);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_ValidatedTransform3DTimesVector3);

static void BM_InlineTransform3DTimesVector3(benchmark::State &state) {
	Transform3D left(Basis(1, 2, 0, 0, 1, 3, 2, 0, 1), Vector3(1, 2, 3));
	Vector3 right(4, 5, 6);
	for (auto _ : state) {
		benchmark::DoNotOptimize(left);
		benchmark::DoNotOptimize(right);
		Vector3 result = left.xform(right);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_InlineTransform3DTimesVector3);

// The result already holds a Transform3D: its block is overwritten, so the loop takes no pool block.
// "new_blocks" counts the iterations that left the result in another block; it stays 0.
static void BM_EvaluateIntoReusedTransform3D(benchmark::State &state) {
	ensure_registered();
	const Variant left = Transform3D(Basis(1, 2, 0, 0, 1, 3, 2, 0, 1), Vector3(1, 2, 3));
	const Variant right = 2.0;
	Variant result = Transform3D();
	const void *block = VariantOpAccess::raw_value(&result);
	int64_t new_blocks = 0;
	bool valid = false;
	for (auto _ : state) {
		Variant::evaluate(Variant::OP_MULTIPLY, left, right, result, valid);
		benchmark::DoNotOptimize(result);
		if (VariantOpAccess::raw_value(&result) != block) {
			new_blocks++;
		}
	}
	state.counters["new_blocks"] = double(new_blocks);
}
BENCHMARK(BM_EvaluateIntoReusedTransform3D);
