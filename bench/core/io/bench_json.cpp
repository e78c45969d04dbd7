#include "core/io/json.h"
#include "core/os/thread.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

// Parsing and writing a large generated document (nested objects, arrays, escaped strings and
// numbers): the engine's JSON against RapidJSON and nlohmann::json on the same text.

namespace {

void ensure_json_bench_classes() {
	ensure_string_names_for_bench();
	static const bool registered = [] {
		Thread::make_main_thread();
		Object::initialize_class();
		JSON::initialize_class();
		return true;
	}();
	(void)registered;
}

// About 10 MB of JSON text.
const std::string &json_bench_document() {
	static const std::string text = [] {
		std::string out = "[";
		uint32_t state = 12345;
		for (int record = 0; out.size() < 10 * 1024 * 1024; record++) {
			state = state * 1664525u + 1013904223u;
			if (record > 0) {
				out += ",";
			}
			out += "{\"id\":" + std::to_string(record) + ",\"name\":\"item \\\"" + std::to_string(state % 1000) +
					"\\\"\\n\\tline\",\"score\":" + std::to_string(double(state % 100000) / 7.0) +
					",\"tags\":[\"a\",\"b\\u00e9\",\"c\"],\"pos\":{\"x\":" + std::to_string(state % 640) +
					",\"y\":" + std::to_string((state >> 8) % 480) + ",\"deep\":{\"on\":true,\"off\":null}}}";
		}
		out += "]";
		return out;
	}();
	return text;
}

String json_bench_text() {
	const std::string &bytes = json_bench_document();
	String text;
	text.append_utf8(bytes.data(), int64_t(bytes.size()));
	return text;
}

void BM_JSON_Parse(benchmark::State &state) {
	ensure_json_bench_classes();
	const String text = json_bench_text();
	for (auto _ : state) {
		Ref<JSON> json;
		json.instantiate();
		benchmark::DoNotOptimize(json->parse(text));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json_bench_document().size()));
}
BENCHMARK(BM_JSON_Parse)->Unit(benchmark::kMillisecond);

void BM_RapidJSON_Parse(benchmark::State &state) {
	const std::string &text = json_bench_document();
	for (auto _ : state) {
		rapidjson::Document document;
		document.Parse(text.c_str(), text.size());
		benchmark::DoNotOptimize(document.HasParseError());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RapidJSON_Parse)->Unit(benchmark::kMillisecond);

void BM_Nlohmann_Parse(benchmark::State &state) {
	const std::string &text = json_bench_document();
	for (auto _ : state) {
		nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
		benchmark::DoNotOptimize(document.is_discarded());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Nlohmann_Parse)->Unit(benchmark::kMillisecond);

void BM_JSON_Stringify(benchmark::State &state) {
	ensure_json_bench_classes();
	const Variant data = JSON::parse_string(json_bench_text());
	for (auto _ : state) {
		benchmark::DoNotOptimize(JSON::stringify(data, String(), false));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json_bench_document().size()));
}
BENCHMARK(BM_JSON_Stringify)->Unit(benchmark::kMillisecond);

void BM_RapidJSON_Write(benchmark::State &state) {
	const std::string &text = json_bench_document();
	rapidjson::Document document;
	document.Parse(text.c_str(), text.size());
	for (auto _ : state) {
		rapidjson::StringBuffer buffer;
		rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
		document.Accept(writer);
		benchmark::DoNotOptimize(buffer.GetString());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RapidJSON_Write)->Unit(benchmark::kMillisecond);

void BM_Nlohmann_Dump(benchmark::State &state) {
	const std::string &text = json_bench_document();
	const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
	for (auto _ : state) {
		benchmark::DoNotOptimize(document.dump());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Nlohmann_Dump)->Unit(benchmark::kMillisecond);

} // namespace
