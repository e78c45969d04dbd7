#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Built-in method lookups and calls as dynamic callers make them, against a standard map keyed by
// text and against the String operation itself, in one process so that the ratios hold.

namespace {

void ensure_registered() {
	static const bool registered = [] {
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

std::vector<StringName> string_method_names() {
	List<StringName> list;
	Variant::get_builtin_method_list(Variant::STRING, &list);
	std::vector<StringName> names;
	for (const List<StringName>::Element *E = list.front(); E != nullptr; E = E->next()) {
		names.push_back(E->get());
	}
	return names;
}

void BM_BuiltinValidatedLookupByStringName(benchmark::State &p_state) {
	ensure_registered();
	const std::vector<StringName> names = string_method_names();
	size_t index = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(Variant::get_validated_builtin_method(Variant::STRING, names[index]));
		index = index + 1 == names.size() ? 0 : index + 1;
	}
}
BENCHMARK(BM_BuiltinValidatedLookupByStringName);

void BM_BuiltinUnorderedMapLookupByText(benchmark::State &p_state) {
	ensure_registered();
	const std::vector<StringName> names = string_method_names();
	std::unordered_map<std::string, BuiltinMethodValidatedCall> peer;
	std::vector<std::string> texts;
	for (const StringName &name : names) {
		texts.push_back(String(name).to_utf8_bytes().get_data());
		peer[texts.back()] = Variant::get_validated_builtin_method(Variant::STRING, name);
	}
	size_t index = 0;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(peer.find(texts[index])->second);
		index = index + 1 == texts.size() ? 0 : index + 1;
	}
}
BENCHMARK(BM_BuiltinUnorderedMapLookupByText);

const String haystack = String("the quick brown fox jumps over the lazy dog ").repeat(8);

void BM_BuiltinFindGeneralCall(benchmark::State &p_state) {
	ensure_registered();
	Variant base = haystack;
	const Variant needle = String("lazy cat");
	const Variant *args[] = { &needle };
	const StringName find = "find";
	Variant result;
	for (auto _ : p_state) {
		Callable::CallError error;
		base.callp(find, args, 1, result, error);
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_BuiltinFindGeneralCall);

void BM_StringFind(benchmark::State &p_state) {
	const String needle = "lazy cat";
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(haystack.find(needle));
	}
}
BENCHMARK(BM_StringFind);

} // namespace
