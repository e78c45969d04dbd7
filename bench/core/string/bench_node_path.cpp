#include "core/string/node_path.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// NodePath parsing, equality and hashing against the plain alternative: the path kept as separate
// std::u32string pieces. Parsing interns every piece; afterwards equality compares interned names
// and the hash is cached in the shared record. Both run in one process.

namespace {

const char32_t PATH_TEXT[] = U"/root/Level/Enemies/Goblin42/Sprite:material:shader_parameter/tint";

// The pieces of `p_text` between '/' and ':', empty ones dropped, as a plain peer of parsing.
std::vector<std::u32string> split_pieces(const std::u32string &p_text) {
	std::vector<std::u32string> pieces;
	std::u32string piece;
	for (char32_t c : p_text) {
		if (c == U'/' || c == U':') {
			if (!piece.empty()) {
				pieces.push_back(piece);
				piece.clear();
			}
		} else {
			piece.push_back(c);
		}
	}
	if (!piece.empty()) {
		pieces.push_back(piece);
	}
	return pieces;
}

} // namespace

static void BM_NodePathParse(benchmark::State &state) {
	ensure_string_names_for_bench();
	const String text(PATH_TEXT);
	// Keeps the names interned, as a loaded scene does.
	const NodePath held(text);
	for (auto _ : state) {
		NodePath path(text);
		benchmark::DoNotOptimize(path.get_name_count());
	}
}

static void BM_U32StringSplitPath(benchmark::State &state) {
	const std::u32string text(PATH_TEXT);
	for (auto _ : state) {
		std::vector<std::u32string> pieces = split_pieces(text);
		benchmark::DoNotOptimize(pieces.data());
	}
}

// Two paths parsed apart, so that they share names but not their record.
static void BM_NodePathEquality(benchmark::State &state) {
	ensure_string_names_for_bench();
	const NodePath first{ String(PATH_TEXT) };
	const NodePath second{ String(PATH_TEXT) };
	for (auto _ : state) {
		benchmark::DoNotOptimize(first == second);
	}
}

static void BM_U32StringPiecesEquality(benchmark::State &state) {
	const std::vector<std::u32string> first = split_pieces(PATH_TEXT);
	const std::vector<std::u32string> second = split_pieces(PATH_TEXT);
	for (auto _ : state) {
		benchmark::DoNotOptimize(first == second);
	}
}

static void BM_NodePathHash(benchmark::State &state) {
	ensure_string_names_for_bench();
	const NodePath path{ String(PATH_TEXT) };
	for (auto _ : state) {
		benchmark::DoNotOptimize(path.hash());
	}
}

// The first hash of a path: both joins are built, interned and mixed.
static void BM_NodePathFirstHash(benchmark::State &state) {
	ensure_string_names_for_bench();
	const NodePath parsed{ String(PATH_TEXT) };
	const Vector<StringName> names = parsed.get_names();
	const Vector<StringName> subnames = parsed.get_subnames();
	for (auto _ : state) {
		const NodePath path(names, subnames, true);
		benchmark::DoNotOptimize(path.hash());
	}
}

static void BM_U32StringHash(benchmark::State &state) {
	const std::u32string text(PATH_TEXT);
	for (auto _ : state) {
		benchmark::DoNotOptimize(std::hash<std::u32string>()(text));
	}
}

BENCHMARK(BM_NodePathParse);
BENCHMARK(BM_U32StringSplitPath);
BENCHMARK(BM_NodePathEquality);
BENCHMARK(BM_U32StringPiecesEquality);
BENCHMARK(BM_NodePathHash);
BENCHMARK(BM_NodePathFirstHash);
BENCHMARK(BM_U32StringHash);
