#include "core/string/string_name.h"
#include "core/string/ustring.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// Interning against a std::unordered_set of std::u32string, the usual way to keep one copy of each
// text. Interning takes the table lock and walks one chain; the set hashes and compares without a
// lock. Both run in one process so that the ratio holds on a noisy machine.

namespace {

// Identifier-like texts, as property and method names are.
std::vector<std::u32string> make_texts(int64_t p_count) {
	std::vector<std::u32string> texts;
	for (int64_t i = 0; i < p_count; i++) {
		std::u32string text = U"property_";
		for (char c : std::to_string(i * 7919)) {
			text.push_back(char32_t(c));
		}
		texts.push_back(text);
	}
	return texts;
}

std::vector<String> to_strings(const std::vector<std::u32string> &p_texts) {
	std::vector<String> strings;
	for (const std::u32string &text : p_texts) {
		strings.push_back(String(text.c_str(), int64_t(text.size())));
	}
	return strings;
}

} // namespace

// Interning texts that are already in the table, as a lookup by name does.
static void BM_StringNameInternExisting(benchmark::State &state) {
	ensure_string_names_for_bench();
	const std::vector<String> texts = to_strings(make_texts(state.range(0)));
	std::vector<StringName> held(texts.begin(), texts.end());
	for (auto _ : state) {
		for (const String &text : texts) {
			StringName name(text);
			benchmark::DoNotOptimize(name.hash());
		}
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_UnorderedSetFindExisting(benchmark::State &state) {
	const std::vector<std::u32string> texts = make_texts(state.range(0));
	const std::unordered_set<std::u32string> set(texts.begin(), texts.end());
	for (auto _ : state) {
		for (const std::u32string &text : texts) {
			benchmark::DoNotOptimize(&*set.find(text));
		}
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Interning new texts and releasing them: an entry is made, then unlinked.
static void BM_StringNameInternAndRelease(benchmark::State &state) {
	ensure_string_names_for_bench();
	const std::vector<String> texts = to_strings(make_texts(state.range(0)));
	for (auto _ : state) {
		std::vector<StringName> names(texts.begin(), texts.end());
		benchmark::DoNotOptimize(names.data());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_UnorderedSetInsertAndClear(benchmark::State &state) {
	const std::vector<std::u32string> texts = make_texts(state.range(0));
	for (auto _ : state) {
		std::unordered_set<std::u32string> set(texts.begin(), texts.end());
		benchmark::DoNotOptimize(&set);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Once interned, equality is a pointer comparison; the peer compares characters.
static void BM_StringNameEquality(benchmark::State &state) {
	ensure_string_names_for_bench();
	const std::vector<String> texts = to_strings(make_texts(state.range(0)));
	const std::vector<StringName> first(texts.begin(), texts.end());
	const std::vector<StringName> second(texts.begin(), texts.end());
	for (auto _ : state) {
		int64_t equal = 0;
		for (size_t i = 0; i < first.size(); i++) {
			equal += first[i] == second[i];
		}
		benchmark::DoNotOptimize(equal);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_U32StringEquality(benchmark::State &state) {
	const std::vector<std::u32string> first = make_texts(state.range(0));
	const std::vector<std::u32string> second = make_texts(state.range(0));
	for (auto _ : state) {
		int64_t equal = 0;
		for (size_t i = 0; i < first.size(); i++) {
			equal += first[i] == second[i];
		}
		benchmark::DoNotOptimize(equal);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StringNameInternExisting)->Arg(1024)->Arg(65536);
BENCHMARK(BM_UnorderedSetFindExisting)->Arg(1024)->Arg(65536);
BENCHMARK(BM_StringNameInternAndRelease)->Arg(1024)->Arg(65536);
BENCHMARK(BM_UnorderedSetInsertAndClear)->Arg(1024)->Arg(65536);
BENCHMARK(BM_StringNameEquality)->Arg(1024);
BENCHMARK(BM_U32StringEquality)->Arg(1024);
