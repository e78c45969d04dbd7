#include "core/string/ustring.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

// String appends and comparisons against std::u32string, in one process so that the ratio holds on
// a noisy machine. String validates every appended code point; std::u32string does not.

namespace {

// Text of `p_length` code points, mostly ASCII with some accented and astral ones.
std::u32string make_text(int64_t p_length) {
	static const char32_t alphabet[] = U"abcdefghijklmnopqrstuvwxyz éüß€\U0001F600";
	const size_t alphabet_size = sizeof(alphabet) / sizeof(alphabet[0]) - 1;
	std::u32string text;
	for (int64_t i = 0; i < p_length; i++) {
		text.push_back(alphabet[(i * 7 + i / 3) % alphabet_size]);
	}
	return text;
}

String to_string(const std::u32string &p_text) {
	return String(p_text.c_str(), int64_t(p_text.size()));
}

} // namespace

static void BM_StringAppendCodePoint(benchmark::State &state) {
	const std::u32string text = make_text(state.range(0));
	for (auto _ : state) {
		String s;
		for (char32_t c : text) {
			s += c;
		}
		benchmark::DoNotOptimize(s.ptr());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_U32StringAppendCodePoint(benchmark::State &state) {
	const std::u32string text = make_text(state.range(0));
	for (auto _ : state) {
		std::u32string s;
		for (char32_t c : text) {
			s += c;
		}
		benchmark::DoNotOptimize(s.data());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Building a text from many short pieces, as report and path builders do.
static void BM_StringAppendPieces(benchmark::State &state) {
	const String piece = to_string(make_text(12));
	for (auto _ : state) {
		String s = "start";
		for (int64_t i = 0; i < state.range(0); i++) {
			s += piece;
		}
		benchmark::DoNotOptimize(s.ptr());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_U32StringAppendPieces(benchmark::State &state) {
	const std::u32string piece = make_text(12);
	for (auto _ : state) {
		std::u32string s = U"start";
		for (int64_t i = 0; i < state.range(0); i++) {
			s += piece;
		}
		benchmark::DoNotOptimize(s.data());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Equal texts in separate buffers: the whole length is compared.
static void BM_StringEquals(benchmark::State &state) {
	const std::u32string text = make_text(state.range(0));
	const String a = to_string(text);
	const String b = to_string(text);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a == b);
	}
	state.SetBytesProcessed(state.iterations() * state.range(0) * int64_t(sizeof(char32_t)));
}

static void BM_U32StringEquals(benchmark::State &state) {
	const std::u32string a = make_text(state.range(0));
	const std::u32string b = a;
	for (auto _ : state) {
		benchmark::DoNotOptimize(a == b);
	}
	state.SetBytesProcessed(state.iterations() * state.range(0) * int64_t(sizeof(char32_t)));
}

// Texts that differ only in their last unit.
static void BM_StringLess(benchmark::State &state) {
	std::u32string text = make_text(state.range(0));
	const String a = to_string(text);
	text.back() = U'~';
	const String b = to_string(text);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a < b);
	}
	state.SetBytesProcessed(state.iterations() * state.range(0) * int64_t(sizeof(char32_t)));
}

static void BM_U32StringLess(benchmark::State &state) {
	const std::u32string a = make_text(state.range(0));
	std::u32string b = a;
	b.back() = U'~';
	for (auto _ : state) {
		benchmark::DoNotOptimize(a < b);
	}
	state.SetBytesProcessed(state.iterations() * state.range(0) * int64_t(sizeof(char32_t)));
}

BENCHMARK(BM_StringAppendCodePoint)->Arg(16)->Arg(4096);
BENCHMARK(BM_U32StringAppendCodePoint)->Arg(16)->Arg(4096);
BENCHMARK(BM_StringAppendPieces)->Arg(16)->Arg(1024);
BENCHMARK(BM_U32StringAppendPieces)->Arg(16)->Arg(1024);
BENCHMARK(BM_StringEquals)->Arg(16)->Arg(4096);
BENCHMARK(BM_U32StringEquals)->Arg(16)->Arg(4096);
BENCHMARK(BM_StringLess)->Arg(16)->Arg(4096);
BENCHMARK(BM_U32StringLess)->Arg(16)->Arg(4096);
