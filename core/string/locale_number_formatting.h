#pragma once

#include "core/templates/hash_map.h"

#include <cstdint>

class String;

// Converts numbers written with ASCII digits to and from the digits, decimal separator and exponent
// mark of the locales that use other digits, and names their percent sign. The locale must match a
// code of the number-system table exactly; every other locale passes the text through. Stateless
// after fill_number_system_index; callable from any thread.
class LocaleNumberFormatting {
public:
	// p_string with its digits, "." and "," and exponent letters in the locale's own forms.
	static String format_number(const String &p_string, const String &p_locale);
	// The locale's digits, decimal separator and exponent marks back in ASCII. Not the exact inverse
	// of format_number: a grouping comma comes back as a point.
	static String parse_number(const String &p_string, const String &p_locale);
	// The locale's percent sign, else "%".
	static String get_percent_sign(const String &p_locale);

	// Clears p_index and maps each locale code of the table to its row.
	static void fill_number_system_index(HashMap<String, int32_t> &r_index);
};
