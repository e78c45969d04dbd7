#include "core/math/vector2.h"
#include "core/math/vector3i.h"
#include "core/string/format_arg.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// String::sprintf over a fuzzer-chosen format and arguments, as format strings from catalogues
// reach it. The format must never crash or read out of bounds; a failure must be one of the known
// messages with the flag set, and a success must be well-formed text.
//
// Input: one byte of argument count (up to 8), then per argument a kind byte and its payload, then
// the format as UTF-32 units. Widths and precisions above 4096 are skipped: they only make the
// formatter allocate what it was asked for.

namespace {

const char *const FAILURE_MESSAGES[] = {
	"not enough arguments for format string",
	"a number is required",
	"* wants number or vector",
	"too many decimal points in format",
	"%v requires a vector type (Vector2/3/4/2i/3i/4i)",
	"unsigned integer is lower than minimum",
	"unsigned integer is invalid Unicode character",
	"unsigned integer is greater than maximum",
	"%c requires number or single-character string",
	"unsupported format character",
	"incomplete format",
	"not all arguments converted during string formatting",
};

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

class Input {
	const uint8_t *data;
	size_t left;

public:
	Input(const uint8_t *p_data, size_t p_size) :
			data(p_data), left(p_size) {}

	uint8_t byte() {
		if (left == 0) {
			return 0;
		}
		left--;
		return *data++;
	}
	int32_t int32() {
		uint32_t value = 0;
		for (int i = 0; i < 4; i++) {
			value = (value << 8) | byte();
		}
		return int32_t(value);
	}
	std::u32string rest_as_units() {
		std::u32string units;
		while (left >= 4) {
			char32_t unit = 0;
			memcpy(&unit, data, 4);
			data += 4;
			left -= 4;
			units.push_back(unit);
		}
		return units;
	}
};

// A width or precision beyond the cap makes the format uninteresting.
bool has_large_number(const std::u32string &p_format) {
	int64_t value = 0;
	for (char32_t unit : p_format) {
		if (unit >= '0' && unit <= '9') {
			value = value * 10 + int64_t(unit - '0');
			if (value > 4096) {
				return true;
			}
		} else {
			value = 0;
		}
	}
	return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Input in(p_data, p_size);
	const int count = in.byte() % 9;
	std::vector<String> texts;
	texts.reserve(count);
	std::vector<Vector2> vectors2;
	vectors2.reserve(count);
	std::vector<Vector3i> vectors3i;
	vectors3i.reserve(count);
	std::vector<FormatArg> args;
	for (int i = 0; i < count; i++) {
		switch (in.byte() % 6) {
			case 0: {
				// Small integers, so that '*' asks for modest widths, and the %c limits.
				static const int64_t specials[] = { INT64_MIN, -1, 0, 0xD800, 0x10FFFF, 0x110000, 65 };
				const int32_t raw = in.int32();
				args.push_back(format_arg(raw & 1 ? specials[uint32_t(raw >> 1) % 7] : int64_t(int16_t(raw >> 1))));
			} break;
			case 1: {
				const int32_t raw = in.int32();
				float value = 0;
				memcpy(&value, &raw, 4);
				if (!(value > -4096.0f && value < 4096.0f)) {
					value = value != value ? value : (value > 0 ? INFINITY : -INFINITY);
				}
				args.push_back(format_arg(value));
			} break;
			case 2: {
				char32_t units[3] = { char32_t(in.byte()), char32_t(0x100 + in.byte()), 0 };
				texts.push_back(String(units, in.byte() % 3));
				args.push_back(format_arg(texts.back()));
			} break;
			case 3:
				vectors2.push_back(Vector2(float(int8_t(in.byte())) / 4, float(int8_t(in.byte()))));
				args.push_back(format_arg(vectors2.back()));
				break;
			case 4:
				vectors3i.push_back(Vector3i(int8_t(in.byte()), int8_t(in.byte()), in.int32()));
				args.push_back(format_arg(vectors3i.back()));
				break;
			default:
				args.push_back(format_arg(bool(in.byte() & 1)));
				break;
		}
	}
	const std::u32string units = in.rest_as_units();
	if (has_large_number(units)) {
		return 0;
	}
	String format;
	format.append_utf32_raw(Span<char32_t>(units.data(), units.size()));

	bool error = false;
	const String result = format.sprintf(Span<FormatArg>(args.data(), args.size()), &error);
	if (error) {
		bool known = false;
		for (const char *message : FAILURE_MESSAGES) {
			known |= result == message;
		}
		check(known);
	} else if (format.is_valid_string()) {
		check(result.is_valid_string());
	}
	return 0;
}
