#include "core/math/color.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>

// Colour text from resource files, themes, rich-text markup and scripts: parsing must take any
// text without reading past it, trapping or hanging, and whatever it accepts must be a colour the
// text forms agree on.

namespace {
void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

void fuzz_text(const String &p_text) {
	const bool valid = Color::html_is_valid(p_text);
	const Color parsed = Color::html(p_text);
	if (valid) {
		// Valid codes parse to channels in [0, 1] that survive printing and parsing again.
		for (int32_t i = 0; i < 4; i++) {
			check(parsed[i] >= 0.0f && parsed[i] <= 1.0f);
		}
		check(Color::html(parsed.to_html()) == parsed);
	}
	const Color fallback(0.25f, 0.5f, 0.75f, 1.0f);
	const Color named = Color::named(p_text);
	const int32_t index = Color::named_color_index(p_text);
	check(index >= -1 && index < Color::get_named_color_count());
	const Color from_text = Color::from_string(p_text, fallback);
	if (valid) {
		check(from_text.is_same(parsed));
	} else if (index >= 0) {
		check(from_text.is_same(named));
	} else {
		check(from_text.is_same(fallback));
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	// The bytes as Latin-1 (each byte its own code point) and as UTF-8.
	fuzz_text(String(reinterpret_cast<const char *>(p_data), int64_t(p_size)));
	String utf8;
	utf8.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	fuzz_text(utf8);
	return 0;
}
