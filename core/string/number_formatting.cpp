#include "core/string/number_formatting.h"

#include "core/math/math_funcs.h"
#include "core/reporting/error_macros.h"
#include "core/string/grisu2.h"
#include "core/string/number_report_text.h"

#include <cstdio>
#include <cstring>

namespace {

bool report_bad_base(const char *p_function, int p_base) {
	if (p_base >= 2 && p_base <= 36) {
		return false;
	}
	NumberReportText text;
	text.append("Cannot convert to base ");
	text.append_decimal(p_base);
	text.append(", since the value is ");
	text.append(p_base < 2 ? "less than 2." : "greater than 36.");
	report_error(p_function, __FILE__, __LINE__, text.get_text());
	return true;
}

char digit_char(uint32_t p_digit, bool p_capitalize) {
	if (p_digit < 10) {
		return char('0' + p_digit);
	}
	return char((p_capitalize ? 'A' : 'a') + (p_digit - 10));
}

// Digits of a magnitude, counted first and then filled from the end.
int write_magnitude(char *r_buffer, uint64_t p_magnitude, uint32_t p_base, bool p_capitalize) {
	int count = 1;
	for (uint64_t rest = p_magnitude / p_base; rest != 0; rest /= p_base) {
		count++;
	}
	for (int i = count - 1; i >= 0; i--) {
		r_buffer[i] = digit_char(uint32_t(p_magnitude % p_base), p_capitalize);
		p_magnitude /= p_base;
	}
	return count;
}

// snprintf's contract over a text of known length.
int copy_text(char *r_buffer, int p_capacity, const char *p_text, int p_length) {
	if (p_length < p_capacity) {
		memcpy(r_buffer, p_text, p_length);
		r_buffer[p_length] = '\0';
	}
	return p_length;
}

// Drops trailing zeros after a '.', keeping one digit after it.
int trim_fraction_zeros(char *r_text, int p_length) {
	if (memchr(r_text, '.', p_length) == nullptr) {
		return p_length;
	}
	int end = p_length;
	while (end > 1 && r_text[end - 1] == '0') {
		end--;
	}
	if (r_text[end - 1] == '.') {
		r_text[end++] = '0';
	}
	r_text[end] = '\0';
	return end;
}

int write_non_finite(char *r_buffer, int p_capacity, double p_value) {
	if (Math::is_nan(p_value)) {
		return copy_text(r_buffer, p_capacity, "nan", 3);
	}
	return p_value > 0 ? copy_text(r_buffer, p_capacity, "inf", 3) : copy_text(r_buffer, p_capacity, "-inf", 4);
}

// 2^63: integral values from here on have no int64_t form.
constexpr double INT64_RANGE_END = 9223372036854775808.0;

int write_integral_real(char *r_buffer, int p_capacity, double p_value, bool p_trailing) {
	int length = 0;
	if (Math::abs(p_value) < INT64_RANGE_END) {
		char digits[INT_TEXT_MAX_LENGTH + 2];
		length = int_to_string(digits, Math::float_to_int<int64_t>(p_value));
		if (p_trailing) {
			digits[length++] = '.';
			digits[length++] = '0';
		}
		return copy_text(r_buffer, p_capacity, digits, length);
	}
	length = write_num(r_buffer, p_capacity, p_value, 0);
	if (!p_trailing) {
		return length;
	}
	if (length + 2 < p_capacity) {
		memcpy(r_buffer + length, ".0", 3);
	}
	return length + 2;
}

template <typename F>
int write_real_text_of(char *r_buffer, int p_capacity, F p_value, bool p_trailing, int p_significant_decimals) {
	if (!Math::is_finite(p_value)) {
		return write_non_finite(r_buffer, p_capacity, double(p_value));
	}
	if (p_value == Math::trunc(p_value)) {
		return write_integral_real(r_buffer, p_capacity, double(p_value), p_trailing);
	}
	int decimals = p_significant_decimals;
	const F magnitude = Math::abs(p_value);
	if (magnitude > F(10)) {
		decimals -= Math::float_to_int<int>(Math::floor(std::log10(magnitude)));
	}
	return write_num(r_buffer, p_capacity, double(p_value), decimals);
}

template <typename F>
int write_num_scientific_of(char *r_buffer, F p_value) {
	if (!Math::is_finite(p_value)) {
		return write_non_finite(r_buffer, SHORTEST_TEXT_MAX_LENGTH, double(p_value));
	}
	if constexpr (sizeof(F) == sizeof(double)) {
		return int(write_shortest_double(r_buffer, p_value) - r_buffer);
	} else {
		return int(write_shortest_float(r_buffer, p_value) - r_buffer);
	}
}

template <typename C>
int64_t encode_hex(C *r_buffer, const uint8_t *p_bytes, int p_count) {
	static constexpr char HEX_DIGITS[] = "0123456789abcdef";
	if (p_count <= 0) {
		return 0;
	}
	for (int64_t i = 0; i < p_count; i++) {
		r_buffer[i * 2] = C(HEX_DIGITS[p_bytes[i] >> 4]);
		r_buffer[i * 2 + 1] = C(HEX_DIGITS[p_bytes[i] & 0xF]);
	}
	return int64_t(p_count) * 2;
}

int hex_nibble(char32_t p_unit) {
	if (p_unit >= '0' && p_unit <= '9') {
		return int(p_unit - '0');
	}
	if (p_unit >= 'a' && p_unit <= 'f') {
		return int(p_unit - 'a') + 10;
	}
	if (p_unit >= 'A' && p_unit <= 'F') {
		return int(p_unit - 'A') + 10;
	}
	return -1;
}

void report_invalid_hex_decode_character(char32_t p_unit, int64_t p_index) {
	NumberReportText text;
	text.append("Invalid hexadecimal character \"");
	text.append_code_point(p_unit);
	text.append("\" at index ");
	text.append_decimal(p_index);
	text.append(".");
	report_error("hex_decode", __FILE__, __LINE__, text.get_text());
}

} // namespace

int num_int64(char *r_buffer, int64_t p_value, int p_base, bool p_capitalize_hex) {
	if (report_bad_base("num_int64", p_base)) {
		return 0;
	}
	// The magnitude through unsigned arithmetic, so INT64_MIN needs no negation.
	const bool negative = p_value < 0;
	const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(p_value) : uint64_t(p_value);
	int count = 0;
	if (negative) {
		r_buffer[count++] = '-';
	}
	return count + write_magnitude(r_buffer + count, magnitude, uint32_t(p_base), p_capitalize_hex);
}

int num_uint64(char *r_buffer, uint64_t p_value, int p_base, bool p_capitalize_hex) {
	if (report_bad_base("num_uint64", p_base)) {
		return 0;
	}
	return write_magnitude(r_buffer, p_value, uint32_t(p_base), p_capitalize_hex);
}

int int_to_string(char *r_buffer, int64_t p_value) {
	return num_int64(r_buffer, p_value, 10, false);
}

int decimal_char_count(int64_t p_value) {
	int count = p_value < 0 ? 2 : 1;
	uint64_t magnitude = p_value < 0 ? uint64_t(0) - uint64_t(p_value) : uint64_t(p_value);
	while (magnitude >= 10) {
		magnitude /= 10;
		count++;
	}
	return count;
}

int write_num(char *r_buffer, int p_capacity, double p_value, int p_decimals) {
	if (!Math::is_finite(p_value)) {
		return write_non_finite(r_buffer, p_capacity, p_value);
	}
	if (p_decimals < 0) {
		p_decimals = 14;
		const double magnitude = Math::abs(p_value);
		if (magnitude > 10) {
			p_decimals -= Math::float_to_int<int>(Math::floor(std::log10(magnitude)));
		}
	}
	if (p_decimals > NUM_MAX_DECIMALS) {
		p_decimals = NUM_MAX_DECIMALS;
	}

	// "%.<decimals>lf"; without decimals "%.lf", which prints none.
	char format[8];
	int f = 0;
	format[f++] = '%';
	format[f++] = '.';
	if (p_decimals >= 10) {
		format[f++] = char('0' + p_decimals / 10);
	}
	if (p_decimals > 0) {
		format[f++] = char('0' + p_decimals % 10);
	}
	format[f++] = 'l';
	format[f++] = 'f';
	format[f] = '\0';

	const int length = snprintf(r_buffer, size_t(p_capacity < 0 ? 0 : p_capacity), format, p_value);
	if (length < 0) {
		return copy_text(r_buffer, p_capacity, "", 0);
	}
	if (length >= p_capacity) {
		return length;
	}
	return trim_fraction_zeros(r_buffer, length);
}

int write_real_text(char *r_buffer, int p_capacity, double p_value, bool p_trailing) {
	return write_real_text_of(r_buffer, p_capacity, p_value, p_trailing, 14);
}

int write_real_text(char *r_buffer, int p_capacity, float p_value, bool p_trailing) {
	return write_real_text_of(r_buffer, p_capacity, p_value, p_trailing, 6);
}

int write_num_scientific(char *r_buffer, double p_value) {
	return write_num_scientific_of(r_buffer, p_value);
}

int write_num_scientific(char *r_buffer, float p_value) {
	return write_num_scientific_of(r_buffer, p_value);
}

int64_t hex_encode_bytes(char *r_buffer, const uint8_t *p_bytes, int p_count) {
	return encode_hex(r_buffer, p_bytes, p_count);
}

int64_t hex_encode_bytes(char32_t *r_buffer, const uint8_t *p_bytes, int p_count) {
	return encode_hex(r_buffer, p_bytes, p_count);
}

Error hex_decode(uint8_t *r_bytes, const char32_t *p_text, int64_t p_length) {
	if (p_length % 2 != 0) {
		report_error("hex_decode", __FILE__, __LINE__, "Hexadecimal string of uneven length.");
		return ERR_INVALID_DATA;
	}
	for (int64_t i = 0; i < p_length; i += 2) {
		const int high = hex_nibble(p_text[i]);
		if (high < 0) {
			report_invalid_hex_decode_character(p_text[i], i);
			return ERR_INVALID_DATA;
		}
		const int low = hex_nibble(p_text[i + 1]);
		if (low < 0) {
			report_invalid_hex_decode_character(p_text[i + 1], i + 1);
			return ERR_INVALID_DATA;
		}
		r_bytes[i / 2] = uint8_t((high << 4) | low);
	}
	return OK;
}
