#include "bench/core/string/string_name_bench_setup.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/optimized_translation.h"
#include "core/string/string_name.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Translation requests through the server's main domain with 1, 10 and 50 catalogues loaded: a
// message found in the catalogue for the current locale, one found nowhere (both scans run to the
// end), and one found only through the fallback locale. Then lookups in a compressed catalogue of
// plain and of SMAZ-compressed texts.

namespace {

void ensure_engine() {
	static const bool ready = [] {
		Thread::make_main_thread();
		ensure_string_names_for_bench();
		register_variant_constructors();
		register_variant_operators();
		register_translation_classes();
		return true;
	}();
	(void)ready;
}

// Locales of the catalogues that are neither the current locale nor the fallback.
const char *const OTHER_LOCALES[] = { "fr", "es", "it", "de_AT", "pt_BR", "ja", "ru", "de_CH", "nl" };
constexpr int MESSAGES_PER_CATALOGUE = 50;

enum RequestKind { HIT, MISS, FALLBACK };

Ref<Translation> filled_catalogue(const char *p_locale) {
	Ref<Translation> catalogue;
	catalogue.instantiate();
	catalogue->set_locale(p_locale);
	for (int i = 0; i < MESSAGES_PER_CATALOGUE; i++) {
		const std::string source = "message " + std::to_string(i);
		catalogue->add_message(StringName(source.c_str()), StringName((source + " in " + p_locale).c_str()));
	}
	return catalogue;
}

// The server with p_count catalogues; the last is the one the request should be answered from.
void run_translate(benchmark::State &state, RequestKind p_kind) {
	ensure_engine();
	TranslationServer *server = memnew(TranslationServer);
	server->set_locale("de_DE");
	server->set_fallback("en");
	const int count = int(state.range(0));
	for (int i = 0; i < count - 1; i++) {
		server->add_translation(filled_catalogue(OTHER_LOCALES[i % 9]));
	}
	Ref<Translation> answering = filled_catalogue(p_kind == FALLBACK ? "en" : "de_DE");
	answering->add_message("Wanted", "Gesucht");
	server->add_translation(answering);

	const StringName message = p_kind == MISS ? StringName("Nowhere") : StringName("Wanted");
	for (auto _ : state) {
		benchmark::DoNotOptimize(server->translate(message));
	}
	memdelete(server);
}

void BM_TranslateHit(benchmark::State &state) {
	run_translate(state, HIT);
}
BENCHMARK(BM_TranslateHit)->Arg(1)->Arg(10)->Arg(50);

void BM_TranslateMiss(benchmark::State &state) {
	run_translate(state, MISS);
}
BENCHMARK(BM_TranslateMiss)->Arg(1)->Arg(10)->Arg(50);

void BM_TranslateFallback(benchmark::State &state) {
	run_translate(state, FALLBACK);
}
BENCHMARK(BM_TranslateFallback)->Arg(1)->Arg(10)->Arg(50);

uint32_t hash_of(const std::string &p_text, uint32_t p_seed) {
	return OptimizedTranslation::hash_bytes(reinterpret_cast<const uint8_t *>(p_text.data()), int64_t(p_text.size()),
			p_seed);
}

// One bucket per source in a table of twice as many slots, each text stored plain or as SMAZ codes
// ("the" "and" "ing" repeated, 21 bytes of text from 7 codes).
Ref<OptimizedTranslation> compressed_catalogue(const std::vector<std::string> &p_sources, bool p_smaz) {
	const int slots = int(p_sources.size()) * 2;
	Vector<int32_t> hash_table;
	hash_table.resize(slots);
	for (int i = 0; i < slots; i++) {
		hash_table.write[i] = -1;
	}
	std::vector<std::vector<const std::string *>> buckets;
	buckets.resize(size_t(slots));
	for (const std::string &source : p_sources) {
		buckets[hash_of(source, 0) % uint32_t(slots)].push_back(&source);
	}
	const std::vector<uint8_t> smaz_text = { 1, 7, 70, 1, 7, 70, 1 };
	const std::string plain_text = "theandingtheandingthe";
	Vector<int32_t> bucket_table;
	Vector<uint8_t> strings;
	for (int slot = 0; slot < slots; slot++) {
		if (buckets[size_t(slot)].empty()) {
			continue;
		}
		hash_table.write[slot] = int32_t(bucket_table.size());
		bucket_table.push_back(int32_t(buckets[size_t(slot)].size()));
		bucket_table.push_back(0);
		for (const std::string *source : buckets[size_t(slot)]) {
			bucket_table.push_back(int32_t(hash_of(*source, 0)));
			bucket_table.push_back(int32_t(strings.size()));
			if (p_smaz) {
				bucket_table.push_back(int32_t(smaz_text.size()));
				for (uint8_t byte : smaz_text) {
					strings.push_back(byte);
				}
			} else {
				bucket_table.push_back(int32_t(plain_text.size()));
				for (char byte : plain_text) {
					strings.push_back(uint8_t(byte));
				}
			}
			bucket_table.push_back(int32_t(plain_text.size()));
		}
	}
	Ref<OptimizedTranslation> catalogue;
	catalogue.instantiate();
	catalogue->set("hash_table", hash_table);
	catalogue->set("bucket_table", bucket_table);
	catalogue->set("strings", strings);
	return catalogue;
}

void run_compressed_lookup(benchmark::State &state, bool p_smaz) {
	ensure_engine();
	std::vector<std::string> sources;
	std::vector<StringName> names;
	for (int i = 0; i < 200; i++) {
		sources.push_back("message " + std::to_string(i));
		names.push_back(StringName(sources.back().c_str()));
	}
	const Ref<OptimizedTranslation> catalogue = compressed_catalogue(sources, p_smaz);
	size_t next = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(catalogue->get_message(names[next]));
		next = (next + 1) % names.size();
	}
}

void BM_OptimizedTranslationPlain(benchmark::State &state) {
	run_compressed_lookup(state, false);
}
BENCHMARK(BM_OptimizedTranslationPlain);

void BM_OptimizedTranslationSmaz(benchmark::State &state) {
	run_compressed_lookup(state, true);
}
BENCHMARK(BM_OptimizedTranslationSmaz);

} // namespace
