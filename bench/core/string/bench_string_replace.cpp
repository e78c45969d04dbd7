#include "core/string/ustring.h"

#include <benchmark/benchmark.h>

#include <fnmatch.h>

#include <random>
#include <string>

// Replacing in a long text against std::u32string, and wildcard matching with many stars against
// the C library's fnmatch over the same text as bytes.

namespace {

std::u32string make_text(int64_t p_length) {
	std::mt19937 random(77);
	std::u32string text;
	while (int64_t(text.size()) < p_length) {
		text += char32_t('a' + random() % 6);
	}
	return text;
}

void BM_Replace_Engine(benchmark::State &p_state) {
	const std::u32string source = make_text(p_state.range(0));
	const String text(source.c_str(), int64_t(source.size()));
	const String key("ab");
	const String with("xyz");
	for (auto _ : p_state) {
		const String result = text.replace(key, with);
		benchmark::DoNotOptimize(result.ptr());
	}
}

void BM_Replace_U32String(benchmark::State &p_state) {
	const std::u32string text = make_text(p_state.range(0));
	const std::u32string key = U"ab";
	const std::u32string with = U"xyz";
	for (auto _ : p_state) {
		std::u32string result;
		result.reserve(text.size());
		size_t from = 0;
		for (size_t at = text.find(key); at != std::u32string::npos; at = text.find(key, from)) {
			result.append(text, from, at - from);
			result += with;
			from = at + key.size();
		}
		result.append(text, from, std::u32string::npos);
		benchmark::DoNotOptimize(result.data());
	}
}

// Twelve stars before a unit that never occurs: every star has to give up.
const char STAR_PATTERN[] = "*a*b*c*d*a*b*c*d*a*b*c*d*z";

void BM_MatchManyStars_Engine(benchmark::State &p_state) {
	const std::u32string source = make_text(p_state.range(0));
	const String text(source.c_str(), int64_t(source.size()));
	const String pattern(STAR_PATTERN);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(text.match(pattern));
	}
}

void BM_MatchManyStars_Fnmatch(benchmark::State &p_state) {
	const std::u32string source = make_text(p_state.range(0));
	const std::string text(source.begin(), source.end());
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(fnmatch(STAR_PATTERN, text.c_str(), 0));
	}
}

} // namespace

BENCHMARK(BM_Replace_Engine)->Arg(1 << 16);
BENCHMARK(BM_Replace_U32String)->Arg(1 << 16);
BENCHMARK(BM_MatchManyStars_Engine)->Arg(1 << 10)->Arg(1 << 14);
BENCHMARK(BM_MatchManyStars_Fnmatch)->Arg(1 << 10)->Arg(1 << 14);
