#include "core/string/number_report_text.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

NumberReportText::~NumberReportText() {
	if (data) {
		memfree(data);
	}
}

bool NumberReportText::reserve_more(int64_t p_extra) {
	const int64_t needed = length + p_extra + 1;
	if (needed <= capacity) {
		return true;
	}
	int64_t new_capacity = capacity < 64 ? 64 : capacity;
	while (new_capacity < needed) {
		new_capacity *= 2;
	}
	char *grown = static_cast<char *>(memrealloc(data, size_t(new_capacity)));
	FAIL_NULL_V(grown, false);
	data = grown;
	capacity = new_capacity;
	return true;
}

void NumberReportText::append(const char *p_text) {
	const int64_t count = int64_t(strlen(p_text));
	if (!reserve_more(count)) {
		return;
	}
	memcpy(data + length, p_text, count);
	length += count;
	data[length] = '\0';
}

void NumberReportText::append_code_point(char32_t p_code_point) {
	if ((p_code_point >= 0xD800 && p_code_point <= 0xDFFF) || p_code_point > 0x10FFFF) {
		p_code_point = 0xFFFD;
	}
	char bytes[5] = {};
	if (p_code_point < 0x80) {
		bytes[0] = char(p_code_point);
	} else if (p_code_point < 0x800) {
		bytes[0] = char(0xC0 | (p_code_point >> 6));
		bytes[1] = char(0x80 | (p_code_point & 0x3F));
	} else if (p_code_point < 0x10000) {
		bytes[0] = char(0xE0 | (p_code_point >> 12));
		bytes[1] = char(0x80 | ((p_code_point >> 6) & 0x3F));
		bytes[2] = char(0x80 | (p_code_point & 0x3F));
	} else {
		bytes[0] = char(0xF0 | (p_code_point >> 18));
		bytes[1] = char(0x80 | ((p_code_point >> 12) & 0x3F));
		bytes[2] = char(0x80 | ((p_code_point >> 6) & 0x3F));
		bytes[3] = char(0x80 | (p_code_point & 0x3F));
	}
	append(bytes);
}

void NumberReportText::append_units(const char *p_units, int64_t p_count) {
	for (int64_t i = 0; i < p_count; i++) {
		append_code_point(char32_t(uint8_t(p_units[i])));
	}
}

void NumberReportText::append_units(const char16_t *p_units, int64_t p_count) {
	for (int64_t i = 0; i < p_count; i++) {
		const char16_t unit = p_units[i];
		const bool lead = unit >= 0xD800 && unit <= 0xDBFF;
		if (lead && i + 1 < p_count && p_units[i + 1] >= 0xDC00 && p_units[i + 1] <= 0xDFFF) {
			append_code_point(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(p_units[i + 1]) - 0xDC00));
			i++;
		} else {
			append_code_point(unit);
		}
	}
}

void NumberReportText::append_units(const char32_t *p_units, int64_t p_count) {
	for (int64_t i = 0; i < p_count; i++) {
		append_code_point(p_units[i]);
	}
}

void NumberReportText::append_decimal(int64_t p_value) {
	char digits[24];
	snprintf(digits, sizeof(digits), "%" PRId64, p_value);
	append(digits);
}

void NumberReportText::append_hex(uint32_t p_value, int p_min_digits) {
	char digits[16];
	snprintf(digits, sizeof(digits), "%0*" PRIX32, p_min_digits, p_value);
	append(digits);
}

void report_int64_overflow(const char *p_function, const char *p_file, int p_line, const char *p_text,
		bool p_positive) {
	NumberReportText text;
	text.append("Cannot represent ");
	text.append(p_text);
	text.append(" as a 64-bit signed integer, since the value is ");
	text.append(p_positive ? "too large." : "too small.");
	report_error(p_function, p_file, p_line, text.get_text());
}
