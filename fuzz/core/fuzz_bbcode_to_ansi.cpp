#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Rich text from scripts: any text must convert in one pass without reading past it, end with the
// reset sequence, and come out unchanged (but for the reset) when it holds no tag opener.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

constexpr char32_t RESET[] = U"\033[0m";
constexpr int64_t RESET_LENGTH = 4;

// The first byte chooses how the rest is read: as Latin-1 bytes, where brackets and tag names come up
// often, or as whole 32-bit units, so that values beyond Latin-1 and non-characters turn up too.
String text_of(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return String();
	}
	const bool wide = p_data[0] & 1;
	const size_t count = wide ? (p_size - 1) / 4 : p_size - 1;
	// A block of exactly the text's size, so that ASan sees any over-read.
	char32_t *units = static_cast<char32_t *>(malloc(count == 0 ? 1 : count * sizeof(char32_t)));
	if (wide) {
		memcpy(units, p_data + 1, count * sizeof(char32_t));
	} else {
		for (size_t i = 0; i < count; i++) {
			units[i] = p_data[i + 1];
		}
	}
	String text;
	text.append_utf32_raw(Span<char32_t>(units, count));
	free(units);
	return text;
}

bool contains(const String &p_text, char32_t p_unit) {
	for (int64_t i = 0; i < p_text.length(); i++) {
		if (p_text[i] == p_unit) {
			return true;
		}
	}
	return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 1 << 16) {
		return 0;
	}
	const String text = text_of(p_data, p_size);
	const String ansi = bbcode_to_ansi(text);
	const int64_t length = ansi.length();
	check(length >= RESET_LENGTH);
	check(memcmp(ansi.get_data() + length - RESET_LENGTH, RESET, RESET_LENGTH * sizeof(char32_t)) == 0);
	if (!contains(text, U'[')) {
		check(ansi == text + RESET);
	}
	return 0;
}
