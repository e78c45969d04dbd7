#include "core/string/narrow_string.h"
#include "core/string/ustring.h"

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// UTF-8 decoding into String and encoding back, against iconv (UTF-8 <-> UTF-32, the same forms as
// String's) and ICU (UTF-8 <-> UTF-16). Every contender allocates its output once per run, as
// String does. The argument picks the text: mostly ASCII, Latin with accents, CJK, or emoji.

namespace {

constexpr size_t SAMPLE_CODE_POINTS = 32 * 1024;

enum SampleKind {
	SAMPLE_ASCII,
	SAMPLE_LATIN,
	SAMPLE_CJK,
	SAMPLE_EMOJI,
	SAMPLE_KIND_COUNT,
};

void append_code_point(std::string &r_utf8, char32_t p_code_point) {
	if (p_code_point < 0x80) {
		r_utf8 += char(p_code_point);
	} else if (p_code_point < 0x800) {
		r_utf8 += char(0xC0 | (p_code_point >> 6));
		r_utf8 += char(0x80 | (p_code_point & 0x3F));
	} else if (p_code_point < 0x10000) {
		r_utf8 += char(0xE0 | (p_code_point >> 12));
		r_utf8 += char(0x80 | ((p_code_point >> 6) & 0x3F));
		r_utf8 += char(0x80 | (p_code_point & 0x3F));
	} else {
		r_utf8 += char(0xF0 | (p_code_point >> 18));
		r_utf8 += char(0x80 | ((p_code_point >> 12) & 0x3F));
		r_utf8 += char(0x80 | ((p_code_point >> 6) & 0x3F));
		r_utf8 += char(0x80 | (p_code_point & 0x3F));
	}
}

// Words of lower-case letters separated by blanks, with every fourth letter (or so) taken from the
// sample's own range.
std::string make_sample(SampleKind p_kind) {
	std::mt19937 random(uint32_t(p_kind) + 7);
	std::string utf8;
	for (size_t i = 0; i < SAMPLE_CODE_POINTS; i++) {
		const uint32_t pick = random();
		char32_t code_point = U'a' + pick % 26;
		if (pick % 7 == 0) {
			code_point = U' ';
		} else if (pick % 4 == 0) {
			switch (p_kind) {
				case SAMPLE_ASCII:
					break;
				case SAMPLE_LATIN:
					code_point = 0xC0 + (pick >> 8) % 0x40; // Latin-1 letters: two bytes.
					break;
				case SAMPLE_CJK:
					code_point = 0x4E00 + (pick >> 8) % 0x5000; // Three bytes.
					break;
				case SAMPLE_EMOJI:
					code_point = 0x1F600 + (pick >> 8) % 0x50; // Four bytes.
					break;
				default:
					break;
			}
		}
		append_code_point(utf8, code_point);
	}
	return utf8;
}

const std::string &sample(int64_t p_kind) {
	static const std::vector<std::string> samples = [] {
		std::vector<std::string> all;
		for (int kind = 0; kind < SAMPLE_KIND_COUNT; kind++) {
			all.push_back(make_sample(SampleKind(kind)));
		}
		return all;
	}();
	return samples[size_t(p_kind)];
}

String sample_string(int64_t p_kind) {
	const std::string &utf8 = sample(p_kind);
	String decoded;
	decoded.append_utf8(utf8.data(), int64_t(utf8.size()));
	return decoded;
}

std::u16string sample_utf16(int64_t p_kind) {
	const std::string &utf8 = sample(p_kind);
	std::u16string utf16(utf8.size(), u'\0');
	int32_t length = 0;
	UErrorCode status = U_ZERO_ERROR;
	u_strFromUTF8(reinterpret_cast<UChar *>(utf16.data()), int32_t(utf16.size()), &length, utf8.data(),
			int32_t(utf8.size()), &status);
	utf16.resize(U_SUCCESS(status) ? size_t(length) : 0);
	return utf16;
}

// Runs iconv over the whole input into a fresh block sized for the worst case.
size_t convert_with_iconv(iconv_t p_converter, const char *p_input, size_t p_input_size, size_t p_output_capacity) {
	char *output = static_cast<char *>(malloc(p_output_capacity));
	char *in = const_cast<char *>(p_input);
	size_t in_left = p_input_size;
	char *out = output;
	size_t out_left = p_output_capacity;
	iconv(p_converter, nullptr, nullptr, nullptr, nullptr);
	iconv(p_converter, &in, &in_left, &out, &out_left);
	benchmark::DoNotOptimize(output);
	free(output);
	return p_output_capacity - out_left;
}

void set_label(benchmark::State &p_state) {
	static const char *labels[] = { "ascii", "latin", "cjk", "emoji" };
	p_state.SetLabel(labels[p_state.range(0)]);
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(sample(p_state.range(0)).size()));
}

void BM_Utf8Decode_String(benchmark::State &p_state) {
	const std::string &utf8 = sample(p_state.range(0));
	for (auto _ : p_state) {
		String decoded;
		decoded.append_utf8(utf8.data(), int64_t(utf8.size()));
		benchmark::DoNotOptimize(decoded.ptr());
	}
	set_label(p_state);
}

void BM_Utf8Decode_Iconv(benchmark::State &p_state) {
	const std::string &utf8 = sample(p_state.range(0));
	iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(convert_with_iconv(converter, utf8.data(), utf8.size(), (utf8.size() + 1) * 4));
	}
	iconv_close(converter);
	set_label(p_state);
}

void BM_Utf8Decode_Icu(benchmark::State &p_state) {
	const std::string &utf8 = sample(p_state.range(0));
	for (auto _ : p_state) {
		const int32_t capacity = int32_t(utf8.size()) + 1;
		UChar *output = static_cast<UChar *>(malloc(size_t(capacity) * sizeof(UChar)));
		int32_t length = 0;
		UErrorCode status = U_ZERO_ERROR;
		u_strFromUTF8(output, capacity, &length, utf8.data(), int32_t(utf8.size()), &status);
		benchmark::DoNotOptimize(output);
		free(output);
	}
	set_label(p_state);
}

void BM_Utf8Encode_String(benchmark::State &p_state) {
	const String text = sample_string(p_state.range(0));
	for (auto _ : p_state) {
		const NarrowString encoded = text.to_utf8_bytes();
		benchmark::DoNotOptimize(encoded.ptr());
	}
	set_label(p_state);
}

void BM_Utf8Encode_Iconv(benchmark::State &p_state) {
	const String text = sample_string(p_state.range(0));
	const size_t input_size = size_t(text.length()) * sizeof(char32_t);
	iconv_t converter = iconv_open("UTF-8", "UTF-32LE");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(convert_with_iconv(converter, reinterpret_cast<const char *>(text.ptr()),
				input_size, size_t(text.length()) * 4 + 1));
	}
	iconv_close(converter);
	set_label(p_state);
}

void BM_Utf8Encode_Icu(benchmark::State &p_state) {
	const std::u16string utf16 = sample_utf16(p_state.range(0));
	const UChar *input = reinterpret_cast<const UChar *>(utf16.data());
	for (auto _ : p_state) {
		const int32_t capacity = int32_t(utf16.size()) * 3 + 1;
		char *output = static_cast<char *>(malloc(size_t(capacity)));
		int32_t length = 0;
		UErrorCode status = U_ZERO_ERROR;
		u_strToUTF8(output, capacity, &length, input, int32_t(utf16.size()), &status);
		benchmark::DoNotOptimize(output);
		free(output);
	}
	set_label(p_state);
}

} // namespace

BENCHMARK(BM_Utf8Decode_String)->DenseRange(0, SAMPLE_KIND_COUNT - 1);
BENCHMARK(BM_Utf8Decode_Iconv)->DenseRange(0, SAMPLE_KIND_COUNT - 1);
BENCHMARK(BM_Utf8Decode_Icu)->DenseRange(0, SAMPLE_KIND_COUNT - 1);
BENCHMARK(BM_Utf8Encode_String)->DenseRange(0, SAMPLE_KIND_COUNT - 1);
BENCHMARK(BM_Utf8Encode_Iconv)->DenseRange(0, SAMPLE_KIND_COUNT - 1);
BENCHMARK(BM_Utf8Encode_Icu)->DenseRange(0, SAMPLE_KIND_COUNT - 1);
