#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_writer.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

// The value text reader against RapidJSON on the equivalent JSON, the number-list reader against a
// std::from_chars loop over the same text, and the writer's float text against std::to_chars.

namespace {

// A resource-like text: an array of node records with names, numbers, vectors and packed arrays, and
// the JSON that holds the same data.
struct GeneratedTexts {
	std::string value_text;
	std::string json_text;
};

GeneratedTexts generate_resource_texts(int p_nodes) {
	GeneratedTexts texts;
	texts.value_text = "[";
	texts.json_text = "[";
	char buffer[512];
	for (int i = 0; i < p_nodes; i++) {
		const char *separator = i > 0 ? ",\n" : "";
		const double x = i * 0.25;
		const double y = -i * 1.5;
		snprintf(buffer, sizeof(buffer),
				"%s{\n\"name\": \"Node%d\",\n\"visible\": true,\n\"index\": %d,\n\"position\": Vector3(%g, %g, 1.5),\n"
				"\"weights\": PackedFloat32Array(0.5, 0.25, %g, 1),\n\"tags\": [\"a\", \"b\"]\n}",
				separator, i, i, x, y, x);
		texts.value_text += buffer;
		snprintf(buffer, sizeof(buffer),
				"%s{\n\"name\": \"Node%d\",\n\"visible\": true,\n\"index\": %d,\n\"position\": [%g, %g, 1.5],\n"
				"\"weights\": [0.5, 0.25, %g, 1],\n\"tags\": [\"a\", \"b\"]\n}",
				separator, i, i, x, y, x);
		texts.json_text += buffer;
	}
	texts.value_text += "]";
	texts.json_text += "]";
	return texts;
}

const GeneratedTexts &resource_texts() {
	static const GeneratedTexts texts = generate_resource_texts(20000);
	return texts;
}

void BM_ReadValue_LargeResource(benchmark::State &p_state) {
	const String text = String(resource_texts().value_text.c_str());
	for (auto _ : p_state) {
		VariantParser::StreamString stream(text);
		Variant value;
		String error;
		int32_t line = 0;
		const Error err = VariantParser::read_stream_value(&stream, value, error, line);
		benchmark::DoNotOptimize(err);
		benchmark::DoNotOptimize(value);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(resource_texts().value_text.size()));
}
BENCHMARK(BM_ReadValue_LargeResource)->Unit(benchmark::kMillisecond);

void BM_RapidJson_LargeResource(benchmark::State &p_state) {
	const std::string &text = resource_texts().json_text;
	for (auto _ : p_state) {
		rapidjson::Document document;
		document.Parse(text.c_str(), text.size());
		benchmark::DoNotOptimize(document.HasParseError());
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RapidJson_LargeResource)->Unit(benchmark::kMillisecond);

const std::string &float_list_text() {
	static const std::string text = [] {
		std::string list = "(";
		char buffer[32];
		for (int i = 0; i < 1000000; i++) {
			snprintf(buffer, sizeof(buffer), i > 0 ? ", %.6g" : "%.6g", i * 0.37 - 1000.0);
			list += buffer;
		}
		return list + ")";
	}();
	return text;
}

void BM_ParseNumberList_1M(benchmark::State &p_state) {
	const String text = String(float_list_text().c_str());
	for (auto _ : p_state) {
		VariantParser::StreamString stream(text);
		Vector<float> list;
		String error;
		int32_t line = 0;
		const Error err = VariantParser::parse_number_list(&stream, list, line, error);
		benchmark::DoNotOptimize(err);
		benchmark::DoNotOptimize(list.ptr());
	}
}
BENCHMARK(BM_ParseNumberList_1M)->Unit(benchmark::kMillisecond);

void BM_FromChars_1M(benchmark::State &p_state) {
	const std::string &text = float_list_text();
	for (auto _ : p_state) {
		std::vector<float> list;
		const char *cursor = text.data() + 1;
		const char *end = text.data() + text.size();
		while (cursor < end && *cursor != ')') {
			float value = 0.0f;
			const std::from_chars_result result = std::from_chars(cursor, end, value);
			if (result.ec != std::errc()) {
				break;
			}
			list.push_back(value);
			cursor = result.ptr;
			while (cursor < end && (*cursor == ',' || *cursor == ' ')) {
				cursor++;
			}
		}
		benchmark::DoNotOptimize(list.data());
	}
}
BENCHMARK(BM_FromChars_1M)->Unit(benchmark::kMillisecond);

std::vector<double> writer_doubles() {
	std::vector<double> values;
	for (int i = 0; i < 10000; i++) {
		values.push_back((i * 7919 % 100003) * 0.001234567 - 50.0);
	}
	return values;
}

void BM_WriterFloatText(benchmark::State &p_state) {
	const std::vector<double> values = writer_doubles();
	for (auto _ : p_state) {
		for (const double value : values) {
			String text;
			VariantTextWriter::write_to_text(value, text);
			benchmark::DoNotOptimize(text.ptr());
		}
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_WriterFloatText);

void BM_ToCharsFloatText(benchmark::State &p_state) {
	const std::vector<double> values = writer_doubles();
	char buffer[64];
	for (auto _ : p_state) {
		for (const double value : values) {
			const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
			benchmark::DoNotOptimize(result.ptr);
		}
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_ToCharsFloatText);

} // namespace
