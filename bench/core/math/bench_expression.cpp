#include "bench/core/variant/builtin_method_bench_setup.h"
#include "bench/core/string/string_name_bench_setup.h"
#include "core/math/expression.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"

#include <benchmark/benchmark.h>

#include <muParser.h>

// One arithmetic expression with two inputs, parsed once and evaluated again and again (as debugger
// watches and property expressions are), against muparser on the same text in the same process.
// muparser reports errors by throwing, so this file alone is built with exceptions.

namespace {

const char *const TEXT = "sin(x) * 2 + y / 3 - (x * y) + sqrt(x * x + y * y)";

void ensure_tables() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		register_variant_constructors();
		register_variant_operators();
		ensure_utility_functions_for_bench();
		return true;
	}();
	(void)ready;
}

void BM_ExpressionExecute(benchmark::State &state) {
	ensure_tables();
	Ref<Expression> expression;
	expression.instantiate();
	Vector<String> names;
	names.push_back("x");
	names.push_back("y");
	if (expression->parse(TEXT, names) != OK) {
		state.SkipWithError("parse failed");
		return;
	}
	Array inputs;
	inputs.push_back(0.5);
	inputs.push_back(4.0);
	double x = 0.5;
	for (auto _ : state) {
		inputs[0] = x;
		benchmark::DoNotOptimize(expression->execute(inputs));
		x += 0.001;
	}
}
BENCHMARK(BM_ExpressionExecute);

void BM_MuparserEval(benchmark::State &state) {
	mu::Parser parser;
	double x = 0.5;
	double y = 4.0;
	parser.DefineVar("x", &x);
	parser.DefineVar("y", &y);
	parser.SetExpr(TEXT);
	for (auto _ : state) {
		benchmark::DoNotOptimize(parser.Eval());
		x += 0.001;
	}
}
BENCHMARK(BM_MuparserEval);

void BM_ExpressionParse(benchmark::State &state) {
	ensure_tables();
	Ref<Expression> expression;
	expression.instantiate();
	Vector<String> names;
	names.push_back("x");
	names.push_back("y");
	const String text = TEXT;
	for (auto _ : state) {
		benchmark::DoNotOptimize(expression->parse(text, names));
	}
}
BENCHMARK(BM_ExpressionParse);

void BM_MuparserParse(benchmark::State &state) {
	double x = 0.5;
	double y = 4.0;
	for (auto _ : state) {
		mu::Parser parser;
		parser.DefineVar("x", &x);
		parser.DefineVar("y", &y);
		parser.SetExpr(TEXT);
		// muparser parses on the first evaluation.
		benchmark::DoNotOptimize(parser.Eval());
	}
}
BENCHMARK(BM_MuparserParse);

} // namespace
