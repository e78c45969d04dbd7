#include "core/os/atomic_flag.h"
#include "core/string/narrow_string.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/string/utf16_string.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Encoding whatever units a String may hold (raw appends keep surrogates, zero units and values past
// U+10FFFF): every encoder must size its output exactly, the UTF-8 length map must add up to the
// bytes written, and valid text must decode back to itself.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

bool is_scalar(char32_t p_unit) {
	return p_unit != 0 && p_unit <= 0x10FFFF && (p_unit < 0xD800 || p_unit > 0xDFFF);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Every bad unit is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 1 << 16) {
		return 0;
	}
	const size_t count = p_size / 4;
	char32_t *units = static_cast<char32_t *>(malloc(count == 0 ? 1 : count * sizeof(char32_t)));
	memcpy(units, p_data, count * sizeof(char32_t));
	String text;
	text.append_utf32_raw(Span<char32_t>(units, count));
	bool all_scalar = true;
	for (size_t i = 0; i < count; i++) {
		all_scalar &= is_scalar(units[i]);
	}
	free(units);

	Vector<uint8_t> lengths;
	const NarrowString utf8 = text.to_utf8_bytes(&lengths);
	check(lengths.size() == text.length());
	int64_t total = 0;
	for (int64_t i = 0; i < lengths.size(); i++) {
		check(lengths[i] >= 1 && lengths[i] <= 6);
		total += lengths[i];
	}
	check(utf8.length() == total);

	const Utf16String utf16 = text.to_utf16_units();
	check(utf16.length() >= text.length() && utf16.length() <= 2 * text.length());

	const NarrowString ascii = text.to_ascii_bytes(p_size % 2 == 1);
	check(ascii.length() == text.length());

	// A leading U+FEFF or U+FFFE reads back as a byte-order mark, not as text.
	const bool starts_with_mark = count > 0 && (text[0] == 0xFEFF || text[0] == 0xFFFE);
	if (all_scalar && !starts_with_mark) {
		String from_utf8;
		check(from_utf8.append_utf8(utf8.get_data(), utf8.length()) == OK);
		check(from_utf8 == text);
		String from_utf16;
		check(from_utf16.append_utf16(utf16.get_data(), utf16.length()) == OK);
		check(from_utf16 == text);
	}
	return 0;
}
