#include "core/string/ustring.h"

#include "core/string/char_utils.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"
#include "core/string/utf16_string.h"
#include "core/templates/vector.h"

#include <cstring>

// Conversions between String and UTF-8, UTF-16, ASCII and Latin-1. Decoders never stop on bad
// input: each bad sequence becomes U+FFFD (or, for UTF-16, stays as it is), is reported and shows in
// the returned Error. Every conversion sizes its result before writing it.


static bool is_surrogate(uint32_t p_unit) {
	return p_unit >= 0xD800 && p_unit <= 0xDFFF;
}

static bool is_lead_surrogate(char16_t p_unit) {
	return p_unit >= 0xD800 && p_unit <= 0xDBFF;
}

static bool is_trail_surrogate(char16_t p_unit) {
	return p_unit >= 0xDC00 && p_unit <= 0xDFFF;
}

static bool is_continuation(uint8_t p_byte) {
	return p_byte >= 0x80 && p_byte <= 0xBF;
}

// UTF-8 decoding.

namespace {

// One decoding step: the code point written and the bytes consumed.
struct Utf8Step {
	char32_t unit;
	int consumed;
};

// Reads the bytes of a UTF-8 input; a byte beyond its end reads as 0.
class Utf8Reader {
	const uint8_t *bytes;
	int64_t count;

public:
	Utf8Reader(const uint8_t *p_bytes, int64_t p_count) :
			bytes(p_bytes), count(p_count) {}

	uint8_t at(int64_t p_index) const { return p_index < count ? bytes[p_index] : 0; }
	bool has(int64_t p_index) const { return p_index < count; }
};

// Gives U+FFFD for a bad sequence after reporting it.
Utf8Step replaced(int p_consumed, const String &p_message, bool p_critical) {
	report_unicode_error(p_message, p_critical);
	return { REPLACEMENT_CHARACTER, p_consumed };
}

} // namespace

// The sequence starting at `p_at`, whose lead byte is not zero. Only well-formed UTF-8 is accepted:
// no overlong forms, no surrogates, nothing above U+10FFFF. A truncated sequence consumes only its
// lead byte.
static Utf8Step decode_utf8_step(const Utf8Reader &p_in, int64_t p_at, bool &r_bad) {
	const uint8_t lead = p_in.at(p_at);
	if (lead < 0x80) {
		return { char32_t(lead), 1 };
	}
	r_bad = true;
	const uint8_t b1 = p_in.at(p_at + 1);
	if (lead < 0xC0 || lead >= 0xF8) {
		return replaced(1, vformat("Invalid UTF-8 leading byte (%x)", lead), true);
	}
	if (lead < 0xE0) {
		if (!p_in.has(p_at + 1)) {
			return replaced(1, vformat("Missing %x UTF-8 continuation byte", lead), true);
		}
		if (!is_continuation(b1)) {
			return replaced(1,
					vformat("Byte %x is not a correct continuation byte after %x", b1, lead), false);
		}
		if (lead < 0xC2) {
			return replaced(1, vformat("Overlong encoding (%x %x)", lead, b1), false);
		}
		r_bad = false;
		return { char32_t(((lead & 0x1F) << 6) | (b1 & 0x3F)), 2 };
	}
	// Three and four bytes: the second byte's range rules out overlong forms, surrogates and values
	// above U+10FFFF where the lead alone cannot.
	const bool three = lead < 0xF0;
	if (b1 == 0) {
		return replaced(1, vformat("Missing %x UTF-8 continuation byte", lead), true);
	}
	uint8_t lower = 0x80;
	uint8_t upper = 0xBF;
	if (lead == 0xE0) {
		lower = 0xA0;
	} else if (lead == 0xED) {
		upper = 0x9F;
	} else if (lead == 0xF0) {
		lower = 0x90;
	} else if (lead == 0xF4) {
		upper = 0x8F;
	}
	if (b1 < lower || b1 > upper) {
		return replaced(1, vformat("Byte %x is not a correct continuation byte after %x", b1, lead),
				false);
	}
	const uint8_t b2 = p_in.at(p_at + 2);
	if (b2 == 0) {
		return replaced(1, vformat("Missing %x %x UTF-8 continuation byte", lead, b1), true);
	}
	if (!is_continuation(b2)) {
		return replaced(2,
				vformat("Byte %x is not a correct continuation byte after %x %x", b2, lead, b1), false);
	}
	if (three) {
		r_bad = false;
		return { char32_t(((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)), 3 };
	}
	const uint8_t b3 = p_in.at(p_at + 3);
	if (b3 == 0) {
		return replaced(1, vformat("Missing %x %x %x UTF-8 continuation byte", lead, b1, b2), true);
	}
	if (!is_continuation(b3)) {
		return replaced(3,
				vformat("Byte %x is not a correct continuation byte after %x %x %x", b3, lead, b1, b2),
				false);
	}
	const uint32_t value = (uint32_t(lead & 0x07) << 18) | (uint32_t(b1 & 0x3F) << 12) | (uint32_t(b2 & 0x3F) << 6) |
			uint32_t(b3 & 0x3F);
	if (value > MAX_CODE_POINT) {
		// Leads 0xF5 to 0xF7.
		return replaced(1, vformat("Invalid unicode codepoint (%d)", int(value)), true);
	}
	r_bad = false;
	return { char32_t(value), 4 };
}

Error String::append_utf8(const char *p_utf8, int64_t p_length) {
	if (p_utf8 == nullptr) {
		return ERR_INVALID_DATA;
	}
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(p_utf8);
	// Evaluated left to right, so a zero-terminated input is never read past its zero.
	if ((p_length < 0 || p_length >= 3) && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
		bytes += 3;
		if (p_length >= 0) {
			p_length -= 3;
		}
	}
	if (p_length < 0) {
		p_length = int64_t(strlen(reinterpret_cast<const char *>(bytes)));
	}
	if (p_length == 0 || bytes[0] == 0) {
		return OK;
	}
	// One unit per byte is the most the input can give; the rest is given back afterwards.
	const int64_t old_length = length();
	char32_t *dst = _grow_for_append(uint64_t(p_length));
	if (dst == nullptr) {
		return ERR_OUT_OF_MEMORY;
	}
	const Utf8Reader in(bytes, p_length);
	Error result = OK;
	int64_t written = 0;
	for (int64_t at = 0; at < p_length && bytes[at] != 0;) {
		bool bad = false;
		const Utf8Step step = decode_utf8_step(in, at, bad);
		if (bad) {
			result = ERR_INVALID_DATA;
		}
		dst[written++] = step.unit;
		at += step.consumed;
	}
	dst[written] = 0;
	const int64_t new_length = old_length + written;
	resize(new_length == 0 ? 0 : new_length + 1);
	return result;
}

// UTF-8 encoding.

// Bytes the encoder writes for `p_unit`. Values UTF-8 cannot hold still get the old five- and
// six-byte forms, except those of 0x80000000 and above, which become U+FFFD.
static int utf8_sequence_length(uint32_t p_unit) {
	if (p_unit < 0x80) {
		return 1;
	}
	if (p_unit < 0x800) {
		return 2;
	}
	if (p_unit < 0x10000) {
		return 3;
	}
	if (p_unit < 0x200000) {
		return 4;
	}
	if (p_unit < 0x4000000) {
		return 5;
	}
	if (p_unit < 0x80000000) {
		return 6;
	}
	return 3;
}

static void report_unencodable_utf8(uint32_t p_unit) {
	if (p_unit >= 0x80000000) {
		report_unicode_error(vformat("Invalid unicode codepoint (%x), cannot represent as UTF-8", p_unit),
				true);
	} else if (p_unit > 0x10FFFF || (p_unit >= 0xD800 && p_unit <= 0xDFFF)) {
		// Not a scalar value, so not UTF-8; still written in the three- to six-byte form its size
		// takes, so that nothing of the text is lost.
		report_unicode_error(vformat("Invalid unicode codepoint (%x)", p_unit));
	}
}

// Writes `p_unit` and returns the next position.
static uint8_t *write_utf8(uint8_t *p_dst, uint32_t p_unit) {
	if (p_unit >= 0x80000000) {
		report_unicode_error(vformat("Non scalar value (%x)", p_unit), true);
		*p_dst++ = 0xEF;
		*p_dst++ = 0xBF;
		*p_dst++ = 0xBD;
		return p_dst;
	}
	const int count = utf8_sequence_length(p_unit);
	if (count == 1) {
		*p_dst++ = uint8_t(p_unit);
		return p_dst;
	}
	// The lead byte carries `count` high bits set, then the top bits of the value; each continuation
	// byte carries the next 6 bits, most significant first.
	static const uint8_t lead_marks[7] = { 0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC };
	*p_dst++ = uint8_t(lead_marks[count] | (p_unit >> (6 * (count - 1))));
	for (int shift = 6 * (count - 2); shift >= 0; shift -= 6) {
		*p_dst++ = uint8_t(0x80 | ((p_unit >> shift) & 0x3F));
	}
	return p_dst;
}

NarrowString String::to_utf8_bytes(Vector<uint8_t> *r_lengths) const {
	NarrowString result;
	const int64_t len = length();
	if (len == 0) {
		return result;
	}
	uint8_t *lengths = nullptr;
	if (r_lengths != nullptr && r_lengths->resize(len) == OK) {
		lengths = r_lengths->ptrw();
	}
	const char32_t *src = ptr();
	int64_t total = 0;
	for (int64_t i = 0; i < len; i++) {
		const uint32_t unit = uint32_t(src[i]);
		report_unencodable_utf8(unit);
		const int count = utf8_sequence_length(unit);
		if (lengths != nullptr) {
			lengths[i] = uint8_t(count);
		}
		total += count;
	}
	if (result.resize(total + 1) != OK) {
		return NarrowString();
	}
	uint8_t *dst = reinterpret_cast<uint8_t *>(result.ptrw());
	for (int64_t i = 0; i < len; i++) {
		dst = write_utf8(dst, uint32_t(src[i]));
	}
	*dst = 0;
	return result;
}

// UTF-16 decoding.

namespace {

// Reads UTF-16 units in the byte order chosen, up to a count or the first zero unit.
class Utf16Reader {
	const char16_t *units;
	int64_t count; // Negative: up to the first zero unit.
	bool swap;

public:
	Utf16Reader(const char16_t *p_units, int64_t p_count, bool p_swap) :
			units(p_units), count(p_count), swap(p_swap) {}

	// The unit at `p_index`, or 0 at the end of the input. Only called while every earlier unit was
	// non-zero, so a zero-terminated input is never read past its zero.
	char16_t at(int64_t p_index) const {
		if (count >= 0 && p_index >= count) {
			return 0;
		}
		const char16_t unit = units[p_index];
		return swap ? char16_t((unit >> 8) | (unit << 8)) : unit;
	}
};

} // namespace

// Walks the units, handing each code point to `p_emit`: a pair as one code point, an unpaired
// surrogate as itself. With `p_report`, unpaired surrogates are reported. Returns the code points
// and sets `r_unpaired` when any surrogate was unpaired.
template <class Emit>
static int64_t walk_utf16(const Utf16Reader &p_in, bool p_report, bool &r_unpaired, Emit p_emit) {
	int64_t emitted = 0;
	char16_t previous = 0;
	for (int64_t at = 0;; emitted++) {
		const char16_t unit = p_in.at(at);
		if (unit == 0) {
			break;
		}
		if (is_lead_surrogate(unit)) {
			const char16_t next = p_in.at(at + 1);
			if (is_trail_surrogate(next)) {
				p_emit((char32_t(unit - 0xD800) << 10) + char32_t(next - 0xDC00) + 0x10000);
				previous = next;
				at += 2;
				continue;
			}
			r_unpaired = true;
			if (p_report && next == 0) {
				report_unicode_error(vformat("Unpaired lead surrogate (%x [eol])", unit));
			} else if (p_report) {
				// The next unit, a lead or not a surrogate at all, is read on its own.
				report_unicode_error(vformat("Unpaired lead surrogate (%x [trail?] %x)", unit, next));
			}
		} else if (is_trail_surrogate(unit)) {
			r_unpaired = true;
			if (p_report) {
				report_unicode_error(vformat("Unpaired trail surrogate (%x [lead?] %x)", previous, unit));
			}
		}
		p_emit(char32_t(unit));
		previous = unit;
		at++;
	}
	return emitted;
}

Error String::append_utf16(const char16_t *p_utf16, int64_t p_length, bool p_default_little_endian) {
	if (p_utf16 == nullptr) {
		return ERR_INVALID_DATA;
	}
	if (p_length == 0) {
		return OK;
	}
	bool swap = !p_default_little_endian;
	if (p_utf16[0] == 0xFEFF || p_utf16[0] == 0xFFFE) {
		swap = p_utf16[0] == 0xFFFE;
		p_utf16++;
		if (p_length > 0 && --p_length == 0) {
			return OK;
		}
	}
	const Utf16Reader in(p_utf16, p_length, swap);
	bool unpaired = false;
	const int64_t count = walk_utf16(in, true, unpaired, [](char32_t) {});
	if (count == 0) {
		return OK;
	}
	char32_t *dst = _grow_for_append(uint64_t(count));
	if (dst == nullptr) {
		return ERR_OUT_OF_MEMORY;
	}
	bool ignored = false;
	walk_utf16(in, false, ignored, [&dst](char32_t p_unit) { *dst++ = p_unit; });
	return unpaired ? ERR_PARSE_ERROR : OK;
}

// UTF-16 encoding.

Utf16String String::to_utf16_units() const {
	Utf16String result;
	const int64_t len = length();
	if (len == 0) {
		return result;
	}
	const char32_t *src = ptr();
	int64_t total = 0;
	for (int64_t i = 0; i < len; i++) {
		const uint32_t unit = uint32_t(src[i]);
		if (unit <= 0xFFFF) {
			if (is_surrogate(unit)) {
				report_unicode_error(vformat("Unpaired surrogate (%x)", unit));
			}
			total += 1;
		} else if (unit <= MAX_CODE_POINT) {
			total += 2;
		} else {
			report_unicode_error(
					vformat("Invalid unicode codepoint (%x), cannot represent as UTF-16", unit), true);
			total += 1;
		}
	}
	if (result.resize(total + 1) != OK) {
		return Utf16String();
	}
	char16_t *dst = result.ptrw();
	for (int64_t i = 0; i < len; i++) {
		const uint32_t unit = uint32_t(src[i]);
		if (unit <= 0xFFFF) {
			*dst++ = char16_t(unit);
		} else if (unit <= MAX_CODE_POINT) {
			*dst++ = char16_t(0xD800 + ((unit - 0x10000) >> 10));
			*dst++ = char16_t(0xDC00 | (unit & 0x3FF));
		} else {
			*dst++ = char16_t(REPLACEMENT_CHARACTER);
		}
	}
	*dst = 0;
	return result;
}

// ASCII and Latin-1.

Error String::append_ascii_span(Span<char> p_chars) {
	if (p_chars.is_empty() || p_chars.ptr() == nullptr) {
		return OK;
	}
	char32_t *dst = _grow_for_append(p_chars.size());
	if (dst == nullptr) {
		return ERR_OUT_OF_MEMORY;
	}
	Error result = OK;
	const char *src = p_chars.ptr();
	for (uint64_t i = 0; i < p_chars.size(); i++) {
		const uint8_t byte = uint8_t(src[i]);
		if (byte > 0x7F) {
			report_unicode_error(vformat("Invalid ASCII codepoint (%x)", byte), true);
			dst[i] = REPLACEMENT_CHARACTER;
			result = ERR_INVALID_DATA;
		} else if (byte == 0) {
			// Replaced and reported, but not counted as bad data.
			report_unicode_error("Unexpected NUL character", true);
			dst[i] = REPLACEMENT_CHARACTER;
		} else {
			dst[i] = byte;
		}
	}
	return result;
}

NarrowString String::to_ascii_bytes(bool p_allow_extended) const {
	NarrowString result;
	const int64_t len = length();
	if (len == 0 || result.resize(len + 1) != OK) {
		return result;
	}
	const uint32_t limit = p_allow_extended ? 0x100 : 0x80;
	const char32_t *src = ptr();
	char *dst = result.ptrw();
	for (int64_t i = 0; i < len; i++) {
		const uint32_t unit = uint32_t(src[i]);
		if (unit < limit) {
			dst[i] = char(uint8_t(unit));
		} else {
			report_unicode_error(
					vformat("Invalid unicode codepoint (%x), cannot represent as ASCII/Latin-1", unit));
			dst[i] = ' ';
		}
	}
	dst[len] = 0;
	return result;
}
