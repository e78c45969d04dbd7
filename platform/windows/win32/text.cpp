#include "platform/windows/win32/layer_internal.h"

#include <cstring>

namespace win32::layer {

namespace {

void text_append_utf8(std::string &r_out, uint32_t p_code_point) {
	if (p_code_point < 0x80) {
		r_out += char(p_code_point);
	} else if (p_code_point < 0x800) {
		r_out += char(0xC0 | (p_code_point >> 6));
		r_out += char(0x80 | (p_code_point & 0x3F));
	} else if (p_code_point < 0x10000) {
		r_out += char(0xE0 | (p_code_point >> 12));
		r_out += char(0x80 | ((p_code_point >> 6) & 0x3F));
		r_out += char(0x80 | (p_code_point & 0x3F));
	} else {
		r_out += char(0xF0 | (p_code_point >> 18));
		r_out += char(0x80 | ((p_code_point >> 12) & 0x3F));
		r_out += char(0x80 | ((p_code_point >> 6) & 0x3F));
		r_out += char(0x80 | (p_code_point & 0x3F));
	}
}

constexpr uint32_t TEXT_REPLACEMENT = 0xFFFD;

} // namespace

std::string to_utf8(const WCHAR *p_text) {
	if (p_text == nullptr) {
		return std::string();
	}
	return to_utf8(std::u16string(p_text));
}

std::string to_utf8(const std::u16string &p_text) {
	std::string out;
	out.reserve(p_text.size());
	for (size_t i = 0; i < p_text.size(); i++) {
		const uint32_t unit = p_text[i];
		if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < p_text.size() && p_text[i + 1] >= 0xDC00 &&
				p_text[i + 1] < 0xE000) {
			text_append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (uint32_t(p_text[i + 1]) - 0xDC00));
			i++;
		} else if (unit >= 0xD800 && unit < 0xE000) {
			text_append_utf8(out, TEXT_REPLACEMENT);
		} else {
			text_append_utf8(out, unit);
		}
	}
	return out;
}

std::u16string to_utf16(const std::string &p_text) {
	std::u16string out;
	out.reserve(p_text.size());
	const size_t length = p_text.size();
	size_t i = 0;
	while (i < length) {
		const uint8_t lead = uint8_t(p_text[i]);
		int extra = 0;
		uint32_t code_point = 0;
		if (lead < 0x80) {
			code_point = lead;
		} else if ((lead & 0xE0) == 0xC0) {
			extra = 1;
			code_point = lead & 0x1F;
		} else if ((lead & 0xF0) == 0xE0) {
			extra = 2;
			code_point = lead & 0x0F;
		} else if ((lead & 0xF8) == 0xF0) {
			extra = 3;
			code_point = lead & 0x07;
		} else {
			out += char16_t(TEXT_REPLACEMENT);
			i++;
			continue;
		}
		bool valid = i + size_t(extra) < length;
		for (int k = 1; valid && k <= extra; k++) {
			const uint8_t next = uint8_t(p_text[i + size_t(k)]);
			if ((next & 0xC0) != 0x80) {
				valid = false;
			} else {
				code_point = (code_point << 6) | (next & 0x3F);
			}
		}
		static const uint32_t SHORTEST[] = { 0, 0x80, 0x800, 0x10000 }; // Overlong forms are refused.
		if (!valid || code_point < SHORTEST[extra] || code_point > 0x10FFFF ||
				(code_point >= 0xD800 && code_point < 0xE000)) {
			out += char16_t(TEXT_REPLACEMENT);
			i++;
			continue;
		}
		if (code_point >= 0x10000) {
			code_point -= 0x10000;
			out += char16_t(0xD800 + (code_point >> 10));
			out += char16_t(0xDC00 + (code_point & 0x3FF));
		} else {
			out += char16_t(code_point);
		}
		i += size_t(extra) + 1;
	}
	return out;
}

DWORD copy_out(const std::u16string &p_text, LPWSTR r_buffer, DWORD p_buffer_length) {
	const DWORD needed = DWORD(p_text.size()) + 1;
	if (r_buffer == nullptr || p_buffer_length < needed) {
		return needed;
	}
	memcpy(r_buffer, p_text.c_str(), size_t(needed) * sizeof(WCHAR));
	return needed - 1;
}

} // namespace win32::layer
