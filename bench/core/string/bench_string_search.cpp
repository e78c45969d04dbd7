#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Searching and splitting a long text: the engine's String against std::u32string's find and
// std::boyer_moore_searcher over the same units.

namespace {

// Words of a small alphabet, so that the needle's first units occur often and false starts cost.
std::u32string make_text(int64_t p_length) {
	std::mt19937 random(2024);
	std::u32string text;
	while (int64_t(text.size()) < p_length) {
		const int word = 1 + int(random() % 8);
		for (int i = 0; i < word; i++) {
			text += char32_t('a' + random() % 4);
		}
		text += U',';
	}
	return text;
}

const char32_t NEEDLE[] = U"abcdabcdx";

String engine_string(const std::u32string &p_text) {
	return String(p_text.c_str(), int64_t(p_text.size()));
}

void BM_Find_Engine(benchmark::State &p_state) {
	const String text = engine_string(make_text(p_state.range(0)) + NEEDLE);
	const String needle(NEEDLE);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(text.find(needle));
	}
}

void BM_Find_U32String(benchmark::State &p_state) {
	const std::u32string text = make_text(p_state.range(0)) + NEEDLE;
	const std::u32string needle(NEEDLE);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(text.find(needle));
	}
}

void BM_Find_BoyerMoore(benchmark::State &p_state) {
	const std::u32string text = make_text(p_state.range(0)) + NEEDLE;
	const std::u32string needle(NEEDLE);
	for (auto _ : p_state) {
		// Building the searcher's tables is part of each search, as it is for a one-off find.
		const std::boyer_moore_searcher searcher(needle.begin(), needle.end());
		benchmark::DoNotOptimize(std::search(text.begin(), text.end(), searcher));
	}
}

void BM_Split_Engine(benchmark::State &p_state) {
	const String text = engine_string(make_text(p_state.range(0)));
	for (auto _ : p_state) {
		const Vector<String> fields = text.split(",");
		benchmark::DoNotOptimize(fields.ptr());
	}
}

void BM_Split_U32String(benchmark::State &p_state) {
	const std::u32string text = make_text(p_state.range(0));
	for (auto _ : p_state) {
		std::vector<std::u32string> fields;
		size_t from = 0;
		for (;;) {
			const size_t end = text.find(U',', from);
			fields.push_back(text.substr(from, end == std::u32string::npos ? std::u32string::npos : end - from));
			if (end == std::u32string::npos) {
				break;
			}
			from = end + 1;
		}
		benchmark::DoNotOptimize(fields.data());
	}
}

} // namespace

BENCHMARK(BM_Find_Engine)->Arg(1 << 16);
BENCHMARK(BM_Find_U32String)->Arg(1 << 16);
BENCHMARK(BM_Find_BoyerMoore)->Arg(1 << 16);
BENCHMARK(BM_Split_Engine)->Arg(1 << 16);
BENCHMARK(BM_Split_U32String)->Arg(1 << 16);
