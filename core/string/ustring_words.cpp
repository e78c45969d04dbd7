#include "core/string/ustring.h"

#include "core/string/char_utils.h"

// Naming styles of identifiers. All of them start from the same word split, so "HTTPRequest2D"
// reads as the same words whichever style it is converted to.

namespace {

bool is_word_separator(char32_t p_unit) {
	return is_white_space(p_unit) || p_unit == '-' || p_unit == '_' || p_unit == 0x2010 || p_unit == 0x2011;
}

enum class FirstUnit {
	UPPER,
	// Lower case for the first word, upper case for the rest.
	CAMEL,
};

// The words of space_compound_words, each with its first unit changed, joined by `p_separator`
// (nothing or one space).
String restyled_words(const String &p_text, FirstUnit p_first_unit, const char *p_separator) {
	const String words = p_text.space_compound_words().strip_edges();
	const int64_t length = words.length();
	const char32_t *units = words.get_data();
	String result;
	int64_t field = 0;
	int64_t from = 0;
	for (int64_t i = 0; i <= length; i++) {
		if (i < length && units[i] != ' ') {
			continue;
		}
		// Runs of separators leave empty fields; they add nothing.
		if (i > from) {
			String word = words.substr(from, i - from);
			const bool lower_first = p_first_unit == FirstUnit::CAMEL && field == 0;
			word.set(0, lower_first ? lower_case_of(word[0]) : upper_case_of(word[0]));
			if (field > 0) {
				result += p_separator;
			}
			result += word;
		}
		field++;
		from = i + 1;
	}
	return result;
}

} // namespace

String String::space_compound_words() const {
	const int64_t len = length();
	if (len == 0) {
		return *this;
	}
	const char32_t *units = get_data();
	bool prev_upper = is_upper_case(units[0]);
	bool prev_lower = is_lower_case(units[0]);
	bool prev_digit = is_digit(units[0]);
	String spaced;
	int64_t start = 0;
	for (int64_t i = 1; i < len; i++) {
		const char32_t c = units[i];
		const bool curr_upper = is_upper_case(c);
		const bool curr_lower = is_lower_case(c);
		const bool curr_digit = is_digit(c);
		const bool next_lower = i + 1 < len && is_lower_case(units[i + 1]);
		const bool letter_then_digit = (prev_lower || prev_upper) && curr_digit;
		const bool lower_then_upper = prev_lower && curr_upper;
		const bool word_starts_here = next_lower && ((prev_digit && curr_lower) || ((prev_upper || prev_digit) && curr_upper));
		if (letter_then_digit || lower_then_upper || word_starts_here) {
			spaced += substr(start, i - start);
			spaced += U' ';
			start = i;
		}
		prev_upper = curr_upper;
		prev_lower = curr_lower;
		prev_digit = curr_digit;
	}
	spaced += substr(start);

	const int64_t spaced_length = spaced.length();
	char32_t *spaced_units = spaced.ptrw();
	for (int64_t i = 0; i < spaced_length; i++) {
		if (is_word_separator(spaced_units[i])) {
			spaced_units[i] = U' ';
		}
	}
	return spaced.to_lower();
}

String String::capitalize() const {
	return restyled_words(*this, FirstUnit::UPPER, " ");
}

String String::to_camel_case() const {
	return restyled_words(*this, FirstUnit::CAMEL, "");
}

String String::to_pascal_case() const {
	return restyled_words(*this, FirstUnit::UPPER, "");
}

String String::to_snake_case() const {
	return space_compound_words().replace_char(U' ', U'_');
}

String String::to_kebab_case() const {
	return space_compound_words().replace_char(U' ', U'-');
}
