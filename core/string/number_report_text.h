#pragma once

#include <cstdint>

// Builds the UTF-8 text of a report about number text, which quotes the offending input. Reports are
// the slow path, so the text simply grows on the heap; it is freed with the builder.
class NumberReportText {
	char *data = nullptr;
	int64_t length = 0;
	int64_t capacity = 0;

	// False when the text could not grow (reported).
	bool reserve_more(int64_t p_extra);

public:
	NumberReportText() = default;
	NumberReportText(const NumberReportText &) = delete;
	NumberReportText &operator=(const NumberReportText &) = delete;
	~NumberReportText();

	// Zero-terminated ASCII text.
	void append(const char *p_text);
	// One code point as UTF-8; an invalid one (a surrogate, above U+10FFFF) as U+FFFD.
	void append_code_point(char32_t p_code_point);
	// Latin-1 bytes, UTF-16 units (pairs joined) or code points.
	void append_units(const char *p_units, int64_t p_count);
	void append_units(const char16_t *p_units, int64_t p_count);
	void append_units(const char32_t *p_units, int64_t p_count);
	void append_decimal(int64_t p_value);
	// Upper-case hexadecimal, zero-padded to at least p_min_digits.
	void append_hex(uint32_t p_value, int p_min_digits);

	// The zero-terminated text; never null.
	const char *get_text() const { return data ? data : ""; }
};

// "Cannot represent <text> as a 64-bit signed integer, since the value is too large." (or "too
// small." when not positive), reported from p_function.
void report_int64_overflow(const char *p_function, const char *p_file, int p_line, const char *p_text, bool p_positive);
