#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// The unescapers over fuzzer-chosen text, as XML, URIs and PO strings reach them, and the round
// trips of their escapers. Nothing may crash or read out of bounds; decoded text must be
// well-formed and each escaper must be undone by its unescaper.
//
// Input: one selector byte, then the text as UTF-32 units.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1) {
		return 0;
	}
	const uint8_t selector = p_data[0];
	std::u32string units((p_size - 1) / 4, 0);
	memcpy(units.data(), p_data + 1, units.size() * 4);
	String text;
	text.append_utf32_raw(Span<char32_t>(units.data(), units.size()));
	// Zero units cannot travel through UTF-8 text (a zero byte ends it).
	const bool well_formed = text.is_valid_string() && units.find(char32_t(0)) == std::u32string::npos;

	switch (selector % 4) {
		case 0: {
			const String decoded = text.xml_unescape();
			check(!well_formed || decoded.is_valid_string());
			check(decoded.length() <= text.length());
			check(text.xml_escape(true).xml_unescape() == text);
		} break;
		case 1: {
			const String decoded = text.uri_decode();
			check(decoded.is_valid_string());
			(void)text.uri_file_decode();
			// The UTF-8 reader drops a leading byte-order mark.
			if (well_formed && (units.empty() || units[0] != 0xFEFF)) {
				check(text.uri_encode().uri_decode() == text);
			}
		} break;
		case 2: {
			const String decoded = text.c_unescape();
			check(decoded.length() <= text.length());
			check(text.c_escape().c_unescape() == text);
			check(text.json_escape().length() >= text.length());
		} break;
		default:
			(void)text.is_valid_unicode_identifier();
			(void)text.validate_unicode_identifier();
			(void)text.is_valid_float();
			(void)text.is_valid_hex_number(selector & 0x80);
			(void)text.encode_property_name();
			break;
	}
	return 0;
}
