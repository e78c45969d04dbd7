#pragma once

// Classes and simple case mappings of single code units. The case functions
// follow the Unicode tables in unicode_case_tables.h; the rest is fixed here.

// What bad input becomes, and the largest code point there is.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
inline constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

// The simple (one-to-one) upper-case form of a code point, or the code point itself.
char32_t upper_case_of(char32_t p_char);
// The simple (one-to-one) lower-case form of a code point, or the code point itself.
char32_t lower_case_of(char32_t p_char);

// True for code points that may begin an identifier: XID_Start and '_'.
bool is_unicode_identifier_start(char32_t p_char);
// True for code points that may follow the first one in an identifier: XID_Continue.
bool is_unicode_identifier_continue(char32_t p_char);

// True for code points with the Unicode Uppercase property.
bool is_upper_case(char32_t p_char);
// True for code points with the Unicode Lowercase property.
bool is_lower_case(char32_t p_char);

// '0' to '9' only; other scripts' digits are not digits here.
constexpr bool is_digit(char32_t p_char) {
	return p_char >= '0' && p_char <= '9';
}

// 'A' to 'Z' and 'a' to 'z'.
constexpr bool is_ascii_letter(char32_t p_char) {
	return (p_char >= 'A' && p_char <= 'Z') || (p_char >= 'a' && p_char <= 'z');
}

// The 26 Unicode White_Space code points.
constexpr bool is_white_space(char32_t p_char) {
	return (p_char >= 0x09 && p_char <= 0x0D) || p_char == 0x20 || p_char == 0x85 || p_char == 0xA0 ||
			p_char == 0x1680 || (p_char >= 0x2000 && p_char <= 0x200B) || p_char == 0x2028 || p_char == 0x2029 ||
			p_char == 0x202F || p_char == 0x205F || p_char == 0x3000;
}
