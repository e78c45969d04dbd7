#include "core/os/os.h"

#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

// Stand-in for the Windows layer's code-page conversion, over iconv. Of its table of code-page names
// (looked up in upper case) it knows the active ANSI page (the empty name and "CP_ACP", Windows-1252
// as on an English system), UTF-8, UTF-16 and the WINDOWS-125x pages. Like the system conversion it
// is not strict: bytes the page cannot map become U+FFFD without a report.

namespace {

struct CodePage {
	const char *name; // As the table holds it, upper case.
	const char *iconv_name; // Null: the bytes already are UTF-16 little-endian units.
};

const CodePage CODE_PAGES[] = {
	{ "", "CP1252" },
	{ "CP_ACP", "CP1252" },
	{ "UTF-16", nullptr },
	{ "WINDOWS-1250", "CP1250" },
	{ "WINDOWS-1251", "CP1251" },
	{ "WINDOWS-1252", "CP1252" },
	{ "WINDOWS-1253", "CP1253" },
	{ "WINDOWS-1254", "CP1254" },
	{ "WINDOWS-1255", "CP1255" },
	{ "WINDOWS-1256", "CP1256" },
	{ "WINDOWS-1257", "CP1257" },
	{ "WINDOWS-1258", "CP1258" },
	{ "UTF-8", "UTF-8" },
};

constexpr char16_t REPLACEMENT_UNIT = 0xFFFD;

const CodePage *find_code_page(const String &p_name) {
	const String name = p_name.to_upper();
	for (const CodePage &page : CODE_PAGES) {
		if (name == page.name) {
			return &page;
		}
	}
	return nullptr;
}

// UTF-16 input: whole units as they are, an odd last byte as one replacement unit.
Vector<char16_t> units_of_utf16_bytes(const Vector<uint8_t> &p_bytes) {
	Vector<char16_t> units;
	const int64_t whole = p_bytes.size() / 2;
	if (units.resize_uninitialized(whole + p_bytes.size() % 2) != OK) {
		return units;
	}
	memcpy(units.ptrw(), p_bytes.ptr(), size_t(whole) * 2);
	if (p_bytes.size() % 2) {
		units.set(whole, REPLACEMENT_UNIT);
	}
	return units;
}

// Converts through iconv into UTF-16 little-endian units. Every byte gives at most one unit (a
// four-byte UTF-8 sequence gives two), so a buffer of one unit per byte always holds the result.
Error convert_to_utf16(iconv_t p_converter, const Vector<uint8_t> &p_bytes, Vector<char16_t> &r_units) {
	if (r_units.resize_uninitialized(p_bytes.size()) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	char *in = reinterpret_cast<char *>(const_cast<uint8_t *>(p_bytes.ptr()));
	size_t in_left = size_t(p_bytes.size());
	char *out = reinterpret_cast<char *>(r_units.ptrw());
	size_t out_left = size_t(r_units.size()) * 2;
	while (in_left > 0) {
		if (iconv(p_converter, &in, &in_left, &out, &out_left) != size_t(-1)) {
			break;
		}
		if ((errno != EILSEQ && errno != EINVAL) || out_left < 2) {
			return FAILED;
		}
		// An unmappable or cut-off sequence: one replacement unit for its first byte, then go on.
		memcpy(out, &REPLACEMENT_UNIT, 2);
		out += 2;
		out_left -= 2;
		in++;
		in_left--;
	}
	r_units.resize((out - reinterpret_cast<char *>(r_units.ptrw())) / 2);
	return OK;
}

} // namespace

String OS::multibyte_to_string(const String &p_encoding, const Vector<uint8_t> &p_array) const {
	const CodePage *encoding = find_code_page(p_encoding);
	FAIL_NULL_V_MSG(encoding, String(), "Conversion failed: Unknown encoding");
	if (p_array.is_empty()) {
		FAIL_FUNC_V_MSG(String(), "Conversion failed: No text to convert.");
	}
	Vector<char16_t> units;
	if (encoding->iconv_name == nullptr) {
		units = units_of_utf16_bytes(p_array);
	} else {
		const iconv_t converter = iconv_open("UTF-16LE", encoding->iconv_name);
		if (converter == iconv_t(-1)) {
			FAIL_FUNC_V_MSG(String(), vformat("Conversion failed: %s", strerror(errno)));
		}
		const Error err = convert_to_utf16(converter, p_array, units);
		iconv_close(converter);
		if (err != OK) {
			FAIL_FUNC_V_MSG(String(), "Conversion failed: The data cannot be converted.");
		}
	}
	String text;
	if (units.is_empty()) {
		return text;
	}
	text.append_utf16(units.ptr(), units.size(), true);
	return text;
}
