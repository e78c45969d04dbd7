#include "bench/core/string/string_name_bench_setup.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/locale_operations.h"
#include "core/string/locale_tables.h"
#include "core/string/plural_rules.h"
#include "core/string/string_name.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"

#include <benchmark/benchmark.h>

// Locale comparison with its per-pair cache against scoring every call afresh (what choosing
// catalogues for a locale would cost without the cache), and plural-form lookups that hit the
// 64-entry cache against lookups that always miss it and evaluate the rule. Each pair runs in one
// process.

namespace {

void ensure_tables() {
	static const bool ready = [] {
		Thread::make_main_thread();
		ensure_string_names_for_bench();
		register_variant_constructors();
		register_variant_operators();
		fill_locale_tables();
		return true;
	}();
	(void)ready;
}

const char *const LOCALE_PAIRS[][2] = {
	{ "en_US", "en_GB" },
	{ "zh", "zh_TW" },
	{ "sr_Latn_ME", "sr_RS" },
	{ "pt-BR", "pt_PT" },
};

void BM_CompareLocalesCached(benchmark::State &state) {
	ensure_tables();
	LocaleOperations operations;
	size_t pair = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(operations.compare_locales(LOCALE_PAIRS[pair][0], LOCALE_PAIRS[pair][1]));
		pair = (pair + 1) % 4;
	}
}
BENCHMARK(BM_CompareLocalesCached);

void BM_CompareLocalesUncached(benchmark::State &state) {
	ensure_tables();
	size_t pair = 0;
	for (auto _ : state) {
		LocaleOperations operations;
		benchmark::DoNotOptimize(operations.compare_locales(LOCALE_PAIRS[pair][0], LOCALE_PAIRS[pair][1]));
		pair = (pair + 1) % 4;
	}
}
BENCHMARK(BM_CompareLocalesUncached);

// Arabic: six forms, up to five conditions on a count's path.
const char *const ARABIC_RULES =
		"nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 && n%100<=99 ? 4 : 5);";

// Cycling over p_distinct counts: up to 64 stay cached; a longer cycle evicts each count before its
// next turn.
void run_plural_rules(benchmark::State &state, int p_distinct) {
	ensure_tables();
	PluralRules *rules = PluralRules::parse(ARABIC_RULES);
	if (rules == nullptr) {
		state.SkipWithError("parse failed");
		return;
	}
	int n = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(rules->evaluate(n));
		n = (n + 1) % p_distinct;
	}
	memdelete(rules);
}

void BM_PluralRulesEvaluateWarm(benchmark::State &state) {
	run_plural_rules(state, 32);
}
BENCHMARK(BM_PluralRulesEvaluateWarm);

void BM_PluralRulesEvaluateCold(benchmark::State &state) {
	run_plural_rules(state, 1000);
}
BENCHMARK(BM_PluralRulesEvaluateCold);

} // namespace
