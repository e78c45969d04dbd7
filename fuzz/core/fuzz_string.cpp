#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/string/utf16_string.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// Runs String's appends, decoders and editors over fuzzer-chosen text and arguments, checking each
// result against a std::u32string model. Any text must decode without over-reading, leave only
// valid code points where the decoder promises them, and re-encode to its input when it decoded
// cleanly.

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr size_t MAX_MODEL_LENGTH = 1 << 14;

// Hands out the fuzzer's bytes as operation codes, numbers and text.
class Input {
	const uint8_t *data;
	size_t left;

public:
	Input(const uint8_t *p_data, size_t p_size) :
			data(p_data), left(p_size) {}

	bool is_empty() const { return left == 0; }

	uint8_t byte() {
		if (left == 0) {
			return 0;
		}
		left--;
		return *data++;
	}

	// A small signed number, so that negative and out-of-range positions come up often.
	int64_t position() { return int64_t(int8_t(byte())) * (byte() % 4 + 1); }

	// Up to 64 bytes of text, in a heap block of exactly that size so that ASan sees any over-read.
	std::string text() {
		size_t count = byte() % 65;
		if (count > left) {
			count = left;
		}
		std::string result(reinterpret_cast<const char *>(data), count);
		data += count;
		left -= count;
		return result;
	}
};

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

void check_matches(const String &p_string, const std::u32string &p_model) {
	check(p_string.length() == int64_t(p_model.size()));
	const char32_t *units = p_string.get_data();
	check(memcmp(units, p_model.data(), p_model.size() * sizeof(char32_t)) == 0);
	check(units[p_model.size()] == 0);
}

bool is_scalar(char32_t p_unit) {
	return p_unit != 0 && p_unit <= 0x10FFFF && (p_unit < 0xD800 || p_unit > 0xDFFF);
}

std::u32string units_of(const String &p_string) {
	return std::u32string(p_string.get_data(), size_t(p_string.length()));
}

// Bytes up to the first zero, without a leading byte-order mark: what a clean decode covers.
std::string clean_utf8_source(const std::string &p_bytes) {
	std::string source = p_bytes.substr(0, strnlen(p_bytes.data(), p_bytes.size()));
	if (source.compare(0, 3, "\xEF\xBB\xBF") == 0) {
		source.erase(0, 3);
	}
	return source;
}

void append_utf8(String &r_string, std::u32string &r_model, const std::string &p_bytes) {
	char *block = static_cast<char *>(malloc(p_bytes.empty() ? 1 : p_bytes.size()));
	memcpy(block, p_bytes.data(), p_bytes.size());
	String decoded;
	const Error err = decoded.append_utf8(block, int64_t(p_bytes.size()));
	free(block);
	const std::u32string units = units_of(decoded);
	for (char32_t unit : units) {
		check(is_scalar(unit));
	}
	if (err == OK) {
		const NarrowString encoded = decoded.to_utf8_bytes();
		check(std::string(encoded.get_data(), size_t(encoded.length())) == clean_utf8_source(p_bytes));
	}
	r_string += decoded;
	r_model += units;
}

void append_utf16(String &r_string, std::u32string &r_model, const std::string &p_bytes, bool p_little_endian) {
	const size_t count = p_bytes.size() / 2;
	char16_t *units = static_cast<char16_t *>(malloc(count == 0 ? 1 : count * sizeof(char16_t)));
	memcpy(units, p_bytes.data(), count * sizeof(char16_t));
	String decoded;
	const Error err = decoded.append_utf16(units, int64_t(count), p_little_endian);
	if (err == OK && count > 0) {
		// A clean decode re-encodes to the units read, in native order without the mark.
		size_t start = 0;
		bool swap = !p_little_endian;
		if (units[0] == 0xFEFF || units[0] == 0xFFFE) {
			swap = units[0] == 0xFFFE;
			start = 1;
		}
		std::u16string expected;
		for (size_t i = start; i < count; i++) {
			const char16_t unit = swap ? char16_t((units[i] >> 8) | (units[i] << 8)) : units[i];
			if (unit == 0) {
				break;
			}
			expected.push_back(unit);
		}
		const Utf16String encoded = decoded.to_utf16_units();
		check(std::u16string(encoded.get_data(), size_t(encoded.length())) == expected);
	}
	free(units);
	r_string += decoded;
	r_model += units_of(decoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Input in(p_data, p_size);
	String s;
	std::u32string model;
	while (!in.is_empty()) {
		const uint8_t op = in.byte() % 13;
		switch (op) {
			case 0: {
				const std::string bytes = in.text();
				s.append_char_span(Span<char>(bytes.data(), bytes.size()));
				for (char c : bytes) {
					model.push_back(c == 0 ? REPLACEMENT : char32_t(uint8_t(c)));
				}
			} break;
			case 1:
			case 2: {
				const std::string bytes = in.text();
				const size_t count = bytes.size() / 4;
				std::u32string units(count, 0);
				memcpy(units.data(), bytes.data(), count * 4);
				if (op == 1) {
					const Error err = s.append_utf32_span(Span<char32_t>(units.data(), count));
					bool replaced = false;
					for (char32_t unit : units) {
						replaced |= !is_scalar(unit);
						model.push_back(is_scalar(unit) ? unit : REPLACEMENT);
					}
					check(err == (replaced ? ERR_PARSE_ERROR : OK));
				} else {
					s.append_utf32_raw(Span<char32_t>(units.data(), count));
					model += units;
				}
			} break;
			case 3:
				append_utf8(s, model, in.text());
				break;
			case 4: {
				const bool little_endian = in.byte() & 1;
				append_utf16(s, model, in.text(), little_endian);
			} break;
			case 5: {
				const std::string bytes = in.text();
				const Error err = s.append_ascii_span(Span<char>(bytes.data(), bytes.size()));
				bool high = false;
				for (char c : bytes) {
					const uint8_t b = uint8_t(c);
					high |= b > 0x7F;
					model.push_back(b == 0 || b > 0x7F ? REPLACEMENT : char32_t(b));
				}
				check(err == (high ? ERR_INVALID_DATA : OK));
			} break;
			case 6: {
				const int64_t from = in.position();
				const int64_t count = in.position();
				const int64_t len = int64_t(model.size());
				int64_t n = count == -1 ? len - from : count;
				s = s.substr(from, count);
				if (len == 0 || from < 0 || from >= len || n <= 0) {
					model.clear();
				} else {
					model = model.substr(size_t(from), size_t(n));
				}
			} break;
			case 7: {
				int64_t count = in.position();
				s = s.left(count);
				if (count < 0) {
					count += int64_t(model.size());
				}
				model = count < 1 ? std::u32string() : model.substr(0, size_t(count));
			} break;
			case 8: {
				const int64_t position = in.position();
				const String piece = s.substr(in.byte() % 8, in.byte() % 8);
				s = s.insert(position, piece);
				if (!piece.is_empty() && position >= 0) {
					model.insert(std::min(size_t(position), model.size()), units_of(piece));
				}
			} break;
			case 9: {
				const int64_t position = in.position();
				const int64_t count = in.position();
				s = s.erase(position, count);
				if (position < 0 || count < 0) {
					model.clear();
				} else if (size_t(position) < model.size()) {
					model.erase(size_t(position), size_t(count));
				}
			} break;
			case 10: {
				const char32_t unit = in.byte();
				s = s.remove_char(unit);
				if (unit != 0) {
					std::erase(model, unit);
				}
			} break;
			case 11: {
				const std::string set = in.text().substr(0, 4);
				s = s.remove_chars(set.c_str());
				const std::u32string set_units = units_of(String(set.c_str()));
				std::erase_if(model, [&](char32_t unit) { return set_units.find(unit) != std::u32string::npos; });
			} break;
			case 12: {
				// Comparison against a copy edited in its last unit.
				String other = s;
				if (other.length() > 0) {
					other.set(other.length() - 1, in.byte());
				}
				const std::u32string other_model = units_of(other);
				check((s == other) == (model == other_model));
				// Ordering reads up to the first zero unit; raw appends can put one inside.
				const bool has_zero = model.find(char32_t(0)) != std::u32string::npos ||
						other_model.find(char32_t(0)) != std::u32string::npos;
				if (!has_zero) {
					check((s < other) == (model < other_model));
				}
				check(units_of(s) == model);
			} break;
		}
		check_matches(s, model);
		if (model.size() > MAX_MODEL_LENGTH) {
			s = String();
			model.clear();
		}
	}
	return 0;
}
