#include "core/string/number_parsing.h"

#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/number_report_text.h"

namespace {

// 922337203685477580: past it, one more decimal digit leaves the int64_t range.
constexpr uint64_t INT64_LIMIT_DIV_10 = uint64_t(INT64_MAX) / 10;

// Units compared as code points; bytes are Latin-1, so read unsigned.
constexpr char32_t unit_value(char p_unit) {
	return char32_t(uint8_t(p_unit));
}
constexpr char32_t unit_value(char16_t p_unit) {
	return char32_t(p_unit);
}
constexpr char32_t unit_value(char32_t p_unit) {
	return p_unit;
}

int64_t apply_sign(uint64_t p_magnitude, bool p_positive) {
	// Through unsigned arithmetic, so that 2^63 becomes INT64_MIN without overflow.
	return int64_t(p_positive ? p_magnitude : uint64_t(0) - p_magnitude);
}

template <typename C>
void report_overflow(const char *p_function, const C *p_quote, int64_t p_quote_length, bool p_positive) {
	NumberReportText quote;
	quote.append_units(p_quote, p_quote_length);
	report_int64_overflow(p_function, __FILE__, __LINE__, quote.get_text(), p_positive);
}

// Reads p_count units leniently; the overflow report quotes p_quote.
template <typename C>
int64_t read_lenient_int(const C *p_units, int64_t p_count, const C *p_quote, int64_t p_quote_length) {
	uint64_t value = 0;
	bool positive = true;
	for (int64_t i = 0; i < p_count; i++) {
		const char32_t c = unit_value(p_units[i]);
		if (is_digit(c)) {
			const uint32_t digit = c - '0';
			if (value > INT64_LIMIT_DIV_10 || (value == INT64_LIMIT_DIV_10 && digit >= (positive ? 8u : 9u))) {
				report_overflow("_to_int", p_quote, p_quote_length, positive);
				return positive ? INT64_MAX : INT64_MIN;
			}
			value = value * 10 + digit;
		} else if (c == '-' && value == 0) {
			positive = !positive;
		}
	}
	return apply_sign(value, positive);
}

template <typename C>
int64_t read_lenient_counted_int(const C *p_text, int64_t p_length) {
	if (p_text == nullptr) {
		return 0;
	}
	int64_t count = p_length;
	if (count < 0) {
		count = 0;
		while (p_text[count] != 0 && p_text[count] != '.') {
			count++;
		}
	}
	return read_lenient_int(p_text, count, p_text, count);
}

// Digit value of a hexadecimal unit, or -1.
int hex_digit_value(char32_t p_unit) {
	if (p_unit >= 'A' && p_unit <= 'Z') {
		p_unit += 'a' - 'A';
	}
	if (is_digit(p_unit)) {
		return int(p_unit - '0');
	}
	if (p_unit >= 'a' && p_unit <= 'f') {
		return int(p_unit - 'a') + 10;
	}
	return -1;
}

void report_invalid_hex_character(char32_t p_unit, const char32_t *p_text, int64_t p_length) {
	NumberReportText text;
	text.append("Invalid hexadecimal notation character \"");
	text.append_code_point(p_unit);
	text.append("\" (U+");
	text.append_hex(uint32_t(p_unit), 4);
	text.append(") in string \"");
	text.append_units(p_text, p_length);
	text.append("\".");
	report_error("hex_to_int", __FILE__, __LINE__, text.get_text());
}

// Skips an optional '-' and then a two-unit prefix "0<p_letter>" (either case) when the whole text has
// at least 3 units. Returns the index of the first digit.
int64_t skip_sign_and_prefix(const char32_t *p_text, int64_t p_length, char32_t p_letter, bool &r_positive) {
	int64_t i = 0;
	r_positive = true;
	if (p_length > 0 && p_text[0] == '-') {
		r_positive = false;
		i++;
	}
	if (p_length >= 3 && i + 1 < p_length && p_text[i] == '0' &&
			(p_text[i + 1] == p_letter || p_text[i + 1] == p_letter - ('a' - 'A'))) {
		i += 2;
	}
	return i;
}

// Powers 10^(2^i), i = 0 to 8: any exponent up to 511 is a product of some of them.
constexpr double POWERS_OF_TEN[] = { 1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256 };
constexpr int64_t MAX_DECIMAL_EXPONENT = 511;
// Exponent digits stop adding up here; anything this large is clamped to 511 anyway.
constexpr int64_t EXPONENT_SATURATION = 100000;
constexpr int64_t MAX_MANTISSA_DIGITS = 18;

constexpr bool is_strtod_blank(char32_t p_unit) {
	return p_unit == ' ' || p_unit == '\t' || p_unit == '\n';
}

} // namespace

template <typename C>
double built_in_strtod(const C *p_string, const C **r_end) {
	if (p_string == nullptr) {
		if (r_end) {
			*r_end = nullptr;
		}
		return 0.0;
	}
	const C *p = p_string;
	while (is_strtod_blank(unit_value(*p))) {
		p++;
	}
	bool negative = false;
	if (*p == '-') {
		negative = true;
		p++;
	} else if (*p == '+') {
		p++;
	}

	// Mantissa: digits with at most one '.'.
	const C *mantissa = p;
	int64_t digit_count = 0;
	int64_t digits_before_point = -1;
	for (;; p++) {
		const char32_t c = unit_value(*p);
		if (is_digit(c)) {
			digit_count++;
		} else if (c == '.' && digits_before_point < 0) {
			digits_before_point = digit_count;
		} else {
			break;
		}
	}
	const C *mantissa_end = p;
	if (digits_before_point < 0) {
		digits_before_point = digit_count;
	}
	if (digit_count == 0) {
		if (r_end) {
			*r_end = p_string;
		}
		return negative ? -0.0 : 0.0;
	}

	// Leading zeros carry no precision: skipping them keeps "0.000…0001" from losing all its digits to
	// the 18-digit limit. Up to 18 digits this gives exactly the value of all the digits.
	const C *significant = mantissa;
	int64_t leading_zeros = 0;
	while (significant < mantissa_end && (*significant == '0' || *significant == '.')) {
		leading_zeros += *significant == '0' ? 1 : 0;
		significant++;
	}
	const int64_t significant_count = digit_count - leading_zeros;
	const int64_t used = significant_count < MAX_MANTISSA_DIGITS ? significant_count : MAX_MANTISSA_DIGITS;
	int64_t decimal_exponent = digits_before_point - leading_zeros - used;

	// The used digits as two 9-digit integers, so that each step stays in 32 bits.
	uint32_t high = 0;
	uint32_t low = 0;
	int64_t high_count = used > 9 ? used - 9 : 0;
	int64_t remaining = used;
	for (const C *d = significant; remaining > 0; d++) {
		if (*d == '.') {
			continue;
		}
		const uint32_t digit = unit_value(*d) - '0';
		if (high_count > 0) {
			high = high * 10 + digit;
			high_count--;
		} else {
			low = low * 10 + digit;
		}
		remaining--;
	}
	double fraction = 1.0e9 * high + low;

	// An exponent counts only with at least one digit; "1.5e" ends at the 'e'.
	p = mantissa_end;
	if (*p == 'e' || *p == 'E') {
		const C *e = p + 1;
		bool exponent_negative = false;
		if (*e == '-') {
			exponent_negative = true;
			e++;
		} else if (*e == '+') {
			e++;
		}
		if (is_digit(unit_value(*e))) {
			int64_t exponent = 0;
			for (; is_digit(unit_value(*e)); e++) {
				if (exponent < EXPONENT_SATURATION) {
					exponent = exponent * 10 + (unit_value(*e) - '0');
				}
			}
			decimal_exponent += exponent_negative ? -exponent : exponent;
			p = e;
		}
	}
	if (r_end) {
		*r_end = p;
	}

	const bool divide = decimal_exponent < 0;
	int64_t magnitude = divide ? -decimal_exponent : decimal_exponent;
	if (magnitude > MAX_DECIMAL_EXPONENT) {
		report_error("built_in_strtod", __FILE__, __LINE__, "Exponent too high", false, ERROR_TYPE_WARNING);
		magnitude = MAX_DECIMAL_EXPONENT;
	}
	double scale = 1.0;
	for (int bit = 0; magnitude != 0; magnitude >>= 1, bit++) {
		if (magnitude & 1) {
			scale *= POWERS_OF_TEN[bit];
		}
	}
	fraction = divide ? fraction / scale : fraction * scale;
	return negative ? -fraction : fraction;
}

template double built_in_strtod<char>(const char *p_string, const char **r_end);
template double built_in_strtod<char16_t>(const char16_t *p_string, const char16_t **r_end);
template double built_in_strtod<char32_t>(const char32_t *p_string, const char32_t **r_end);

int64_t to_int(const char *p_text, int64_t p_length) {
	return read_lenient_counted_int(p_text, p_length);
}

int64_t to_int(const char16_t *p_text, int64_t p_length) {
	return read_lenient_counted_int(p_text, p_length);
}

int64_t to_int_before_point(const char32_t *p_text, int64_t p_length) {
	if (p_text == nullptr || p_length <= 0) {
		return 0;
	}
	int64_t count = 0;
	while (count < p_length && p_text[count] != '.') {
		count++;
	}
	return read_lenient_int(p_text, count, p_text, p_length);
}

int64_t to_int(const char32_t *p_text, int64_t p_length, bool p_clamp) {
	if (p_text == nullptr || p_length == 0 || p_text[0] == 0) {
		return 0;
	}
	// A zero unit ends the text whatever the length says.
	auto has_unit = [p_text, p_length](int64_t p_index) {
		return (p_length < 0 || p_index < p_length) && p_text[p_index] != 0;
	};

	int64_t i = 0;
	while (has_unit(i) && !is_digit(p_text[i]) && p_text[i] != '-' && p_text[i] != '+') {
		i++;
	}
	if (!has_unit(i)) {
		return 0;
	}
	bool positive = true;
	if (p_text[i] == '-' || p_text[i] == '+') {
		positive = p_text[i] == '+';
		i++;
		if (!has_unit(i) || !is_digit(p_text[i])) {
			return 0;
		}
	}

	uint64_t value = 0;
	for (; has_unit(i) && is_digit(p_text[i]); i++) {
		const uint32_t digit = p_text[i] - '0';
		if (value > INT64_LIMIT_DIV_10 || (value == INT64_LIMIT_DIV_10 && digit > (positive ? 7u : 8u))) {
			if (!p_clamp) {
				int64_t quote_length = 0;
				while (has_unit(quote_length)) {
					quote_length++;
				}
				report_overflow("to_int", p_text, quote_length, positive);
			}
			return positive ? INT64_MAX : INT64_MIN;
		}
		value = value * 10 + digit;
	}
	return apply_sign(value, positive);
}

int64_t hex_to_int(const char32_t *p_text, int64_t p_length) {
	if (p_text == nullptr || p_length <= 0) {
		return 0;
	}
	bool positive = true;
	int64_t i = skip_sign_and_prefix(p_text, p_length, 'x', positive);

	// The magnitude may reach 2^63 only for a negative number.
	const uint64_t limit = positive ? uint64_t(INT64_MAX) : uint64_t(INT64_MAX) + 1;
	uint64_t value = 0;
	for (; i < p_length; i++) {
		const int digit = hex_digit_value(p_text[i]);
		if (digit < 0) {
			report_invalid_hex_character(p_text[i], p_text, p_length);
			return 0;
		}
		if (value > (limit - uint64_t(digit)) / 16) {
			report_overflow("hex_to_int", p_text, p_length, positive);
			return positive ? INT64_MAX : INT64_MIN;
		}
		value = value * 16 + uint64_t(digit);
	}
	return apply_sign(value, positive);
}

int64_t bin_to_int(const char32_t *p_text, int64_t p_length) {
	if (p_text == nullptr || p_length <= 0) {
		return 0;
	}
	bool positive = true;
	int64_t i = skip_sign_and_prefix(p_text, p_length, 'b', positive);

	const uint64_t limit = positive ? uint64_t(INT64_MAX) : uint64_t(INT64_MAX) + 1;
	uint64_t value = 0;
	for (; i < p_length; i++) {
		if (p_text[i] != '0' && p_text[i] != '1') {
			return 0;
		}
		const uint64_t bit = p_text[i] - '0';
		if (value > (limit - bit) / 2) {
			report_overflow("bin_to_int", p_text, p_length, positive);
			return positive ? INT64_MAX : INT64_MIN;
		}
		value = value * 2 + bit;
	}
	return apply_sign(value, positive);
}

bool is_valid_int(const char32_t *p_text, int64_t p_length) {
	if (p_text == nullptr || p_length <= 0) {
		return false;
	}
	int64_t from = 0;
	if (p_length >= 2 && (p_text[0] == '+' || p_text[0] == '-')) {
		from = 1;
	}
	for (int64_t i = from; i < p_length; i++) {
		if (!is_digit(p_text[i])) {
			return false;
		}
	}
	return true;
}

bool looks_numeric(const char32_t *p_text, int64_t p_length) {
	if (p_text == nullptr || p_length <= 0) {
		return false;
	}
	int64_t i = p_text[0] == '-' ? 1 : 0;
	bool seen_point = false;
	for (; i < p_length; i++) {
		if (p_text[i] == '.') {
			if (seen_point) {
				return false;
			}
			seen_point = true;
		} else if (!is_digit(p_text[i])) {
			return false;
		}
	}
	return true;
}
