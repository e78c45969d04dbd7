#include "core/string/ustring.h"

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/format_arg.h"
#include "core/string/number_formatting.h"
#include "core/string/text_builder.h"
#include "core/string/translation_server.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cmath>
#include <cstring>

// Formatting: sprintf and vformat, the pads, sizes for people and the translation shortcuts.

namespace {

// How a decimal text becomes one with a given number of decimals: keep its first `kept` units, then
// add a point when `add_point`, then `zeros` zeros.
struct DecimalPadding {
	int64_t kept = 0;
	bool add_point = false;
	int64_t zeros = 0;
};

template <typename Unit>
DecimalPadding decimal_padding(const Unit *p_text, int64_t p_length, int p_digits) {
	int64_t point = -1;
	for (int64_t i = 0; i < p_length; i++) {
		if (p_text[i] == '.') {
			point = i;
			break;
		}
	}
	if (point < 0) {
		if (p_digits <= 0) {
			return { p_length, false, 0 };
		}
		return { p_length, true, p_digits };
	}
	if (p_digits <= 0) {
		return { point, false, 0 };
	}
	const int64_t decimals = p_length - (point + 1);
	if (decimals > p_digits) {
		return { point + 1 + p_digits, false, 0 };
	}
	return { p_length, false, p_digits - decimals };
}

// The text of a number writer: on the stack when short, on the heap for the rare long ones.
class NumberText {
	char local[NUM_TEXT_BUFFER_SIZE];
	char *heap = nullptr;
	int length = 0;

public:
	NumberText(double p_value, int p_decimals) {
		length = write_num(local, NUM_TEXT_BUFFER_SIZE, p_value, p_decimals);
		if (length >= NUM_TEXT_BUFFER_SIZE) {
			heap = static_cast<char *>(memalloc(size_t(length) + 1));
			length = heap ? write_num(heap, length + 1, p_value, p_decimals) : 0;
		}
	}
	~NumberText() {
		if (heap) {
			memfree(heap);
		}
	}
	NumberText(const NumberText &) = delete;
	NumberText &operator=(const NumberText &) = delete;

	const char *data() const { return heap ? heap : local; }
	int size() const { return length; }
};

// Saturating "value × 10 + digit" for the width and precision fields.
int32_t append_digit(int32_t p_value, int p_digit) {
	const int64_t next = int64_t(p_value) * 10 + p_digit;
	return next > INT32_MAX ? INT32_MAX : int32_t(next);
}

bool is_vector_type(int32_t p_type) {
	switch (p_type) {
		case FormatArg::VECTOR2:
		case FormatArg::VECTOR2I:
		case FormatArg::VECTOR3:
		case FormatArg::VECTOR3I:
		case FormatArg::VECTOR4:
		case FormatArg::VECTOR4I:
			return true;
		default:
			return false;
	}
}

int vector_component_count(int32_t p_type) {
	switch (p_type) {
		case FormatArg::VECTOR2:
		case FormatArg::VECTOR2I:
			return 2;
		case FormatArg::VECTOR3:
		case FormatArg::VECTOR3I:
			return 3;
		default:
			return 4;
	}
}

bool is_number_type(int32_t p_type) {
	return p_type == FormatArg::INT || p_type == FormatArg::FLOAT;
}

// One sprintf call: the directive state and the output.
class Formatter {
	Span<FormatArg> values;
	uint8_t local_used[32] = {};
	LocalVector<uint8_t> heap_used;
	uint8_t *used = local_used;

	int64_t value_index = 0;
	int64_t positional_index = -1;
	int32_t min_chars = 0;
	int32_t min_decimals = 0;
	bool in_decimals = false;
	bool pad_with_zeros = false;
	bool left_justified = false;
	bool show_sign = false;
	bool as_unsigned = false;

	// The failure message; null while formatting goes well.
	const char *failure = nullptr;

public:
	TextBuilder output;

	explicit Formatter(Span<FormatArg> p_values) :
			values(p_values) {
		if (values.size() > sizeof(local_used)) {
			heap_used.resize(uint32_t(values.size()));
			used = heap_used.ptr();
		}
	}

	// What reading one unit of a directive did.
	enum Step {
		DIRECTIVE_GOES_ON,
		DIRECTIVE_ENDS,
		FAILED,
	};

	const char *get_failure() const { return failure; }

	void start_directive() {
		min_chars = 0;
		min_decimals = 6;
		pad_with_zeros = false;
		left_justified = false;
		show_sign = false;
		in_decimals = false;
		as_unsigned = false;
		positional_index = -1;
	}

	bool all_values_used() const {
		for (uint64_t i = 0; i < values.size(); i++) {
			if (!used[i]) {
				return false;
			}
		}
		return true;
	}

	Step read_directive_unit(char32_t p_unit);

private:
	// Records the failure message.
	Step fail(const char *p_message) {
		failure = p_message;
		return FAILED;
	}
	// The same for the converters, which answer whether they succeeded.
	bool refuse(const char *p_message) {
		failure = p_message;
		return false;
	}

	const FormatArg *take_value() {
		const int64_t index = positional_index != -1 ? positional_index : value_index;
		if (index < 0 || uint64_t(index) >= values.size()) {
			fail("not enough arguments for format string");
			return nullptr;
		}
		used[index] = 1;
		if (positional_index == -1) {
			value_index++;
		}
		return &values[uint64_t(index)];
	}

	// Writes a number's digits with its sign and padding: `p_digits` (ASCII), then a point when
	// `p_add_point`, then `p_zeros` zeros.
	void write_number(const char *p_digits, int64_t p_digit_count, bool p_add_point, int64_t p_zeros,
			bool p_negative, bool p_show_sign, char32_t p_pad) {
		const bool has_sign = p_negative || p_show_sign;
		const int64_t length = p_digit_count + (p_add_point ? 1 : 0) + p_zeros;
		const int64_t count = int64_t(min_chars) - (has_sign ? 1 : 0);
		const int64_t padding = count > length ? count - length : 0;
		const char32_t sign = p_negative ? U'-' : U'+';
		if (left_justified) {
			if (has_sign) {
				output.append(sign);
			}
		} else if (pad_with_zeros) {
			if (has_sign) {
				output.append(sign);
			}
			output.append_repeated(p_pad, padding);
		} else {
			output.append_repeated(p_pad, padding);
			if (has_sign) {
				output.append(sign);
			}
		}
		output.append_ascii(p_digits, p_digit_count);
		if (p_add_point) {
			output.append(U'.');
		}
		output.append_repeated(U'0', p_zeros);
		if (left_justified) {
			output.append_repeated(p_pad, padding);
		}
	}

	// A float as "%f" writes it (vector components pass their own sign rule and pad).
	void write_real(double p_value, bool p_negative, bool p_show_sign, char32_t p_pad) {
		const NumberText digits(std::fabs(p_value), min_decimals);
		DecimalPadding padding{ digits.size(), false, 0 };
		if (std::isfinite(p_value)) {
			padding = decimal_padding(digits.data(), digits.size(), min_decimals);
		}
		write_number(digits.data(), padding.kept, padding.add_point, padding.zeros, p_negative, p_show_sign, p_pad);
	}

	// A text padded with blanks to the width.
	void write_text(const char32_t *p_units, int64_t p_count) {
		const int64_t padding = min_chars > p_count ? min_chars - p_count : 0;
		if (!left_justified) {
			output.append_repeated(U' ', padding);
		}
		output.append(p_units, p_count);
		if (left_justified) {
			output.append_repeated(U' ', padding);
		}
	}

	bool convert_integer(char32_t p_conversion) {
		const FormatArg *value = take_value();
		if (!value) {
			return false;
		}
		if (!is_number_type(value->type)) {
			return refuse("a number is required");
		}
		const int64_t v = value->to_int64();
		const int base = p_conversion == 'd' ? 10 : (p_conversion == 'o' ? 8 : 16);
		const bool upper = p_conversion == 'X';
		uint64_t magnitude = 0;
		bool negative = false;
		if (as_unsigned) {
			const bool hex = p_conversion == 'x' || p_conversion == 'X';
			magnitude = (hex && v >= INT32_MIN && v < 0) ? uint64_t(uint32_t(v)) : uint64_t(v);
		} else {
			negative = v < 0;
			magnitude = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
		}
		char digits[INT_TEXT_MAX_LENGTH];
		const int count = num_uint64(digits, magnitude, base, upper);
		write_number(digits, count, false, 0, negative, show_sign, pad_with_zeros ? U'0' : U' ');
		return true;
	}

	bool convert_real() {
		const FormatArg *value = take_value();
		if (!value) {
			return false;
		}
		if (!is_number_type(value->type)) {
			return refuse("a number is required");
		}
		const double x = value->to_double();
		write_real(x, std::signbit(x), show_sign, (pad_with_zeros && std::isfinite(x)) ? U'0' : U' ');
		return true;
	}

	bool convert_vector() {
		const FormatArg *value = take_value();
		if (!value) {
			return false;
		}
		if (!is_vector_type(value->type)) {
			return refuse("%v requires a vector type (Vector2/3/4/2i/3i/4i)");
		}
		const int count = vector_component_count(value->type);
		output.append(U'(');
		for (int i = 0; i < count; i++) {
			if (i > 0) {
				output.append(U", ", 2);
			}
			const float c = value->components[i];
			write_real(c, c < 0, false, (pad_with_zeros && std::isfinite(c)) ? U'0' : U' ');
		}
		output.append(U')');
		return true;
	}

	bool convert_text() {
		const FormatArg *value = take_value();
		if (!value) {
			return false;
		}
		const String text = value->to_text();
		write_text(text.get_data(), text.length());
		return true;
	}

	bool convert_character() {
		const FormatArg *value = take_value();
		if (!value) {
			return false;
		}
		char32_t character = 0;
		if (is_number_type(value->type)) {
			const uint32_t n = value->to_uint32();
			if (n & 0x80000000u) {
				return refuse("unsigned integer is lower than minimum");
			}
			if (n >= 0xD800 && n <= 0xDFFF) {
				return refuse("unsigned integer is invalid Unicode character");
			}
			if (n > 0x10FFFF) {
				return refuse("unsigned integer is greater than maximum");
			}
			character = char32_t(n);
		} else if (value->type == FormatArg::STRING) {
			const String text = value->to_text();
			if (text.length() != 1) {
				return refuse("%c requires number or single-character string");
			}
			character = text[0];
		} else {
			return refuse("%c requires number or single-character string");
		}
		// A string cannot hold U+0000: code point 0 writes no character, only the padding.
		write_text(&character, character == 0 ? 0 : 1);
		return true;
	}

	bool take_star() {
		const FormatArg *value = take_value();
		if (!value) {
			return false;
		}
		if (!is_number_type(value->type) && !is_vector_type(value->type)) {
			return refuse("* wants number or vector");
		}
		if (in_decimals) {
			min_decimals = value->to_int32();
		} else {
			min_chars = value->to_int32();
		}
		return true;
	}
};

Formatter::Step Formatter::read_directive_unit(char32_t p_unit) {
	switch (p_unit) {
		case '%':
			output.append(U'%');
			return DIRECTIVE_ENDS;
		case '$':
			if (min_chars > 0) {
				positional_index = min_chars - 1;
			}
			pad_with_zeros = false;
			min_chars = 0;
			return DIRECTIVE_GOES_ON;
		case '+':
			show_sign = true;
			return DIRECTIVE_GOES_ON;
		case '-':
			left_justified = true;
			return DIRECTIVE_GOES_ON;
		case 'u':
			as_unsigned = true;
			return DIRECTIVE_GOES_ON;
		case '.':
			if (in_decimals) {
				return fail("too many decimal points in format");
			}
			in_decimals = true;
			min_decimals = 0;
			return DIRECTIVE_GOES_ON;
		case '*':
			return take_star() ? DIRECTIVE_GOES_ON : FAILED;
		case 'd':
		case 'o':
		case 'x':
		case 'X':
			return convert_integer(p_unit) ? DIRECTIVE_ENDS : FAILED;
		case 'f':
			return convert_real() ? DIRECTIVE_ENDS : FAILED;
		case 'v':
			return convert_vector() ? DIRECTIVE_ENDS : FAILED;
		case 's':
			return convert_text() ? DIRECTIVE_ENDS : FAILED;
		case 'c':
			return convert_character() ? DIRECTIVE_ENDS : FAILED;
		default:
			break;
	}
	if (p_unit < '0' || p_unit > '9') {
		return fail("unsupported format character");
	}
	const int digit = int(p_unit - '0');
	if (in_decimals) {
		min_decimals = append_digit(min_decimals, digit);
	} else if (digit == 0 && min_chars == 0) {
		if (left_justified) {
			report_error("sprintf", __FILE__, __LINE__, "'0' flag ignored with '-' flag in string format", false,
					ERROR_TYPE_WARNING);
		} else {
			pad_with_zeros = true;
		}
	} else {
		min_chars = append_digit(min_chars, digit);
	}
	return DIRECTIVE_GOES_ON;
}

} // namespace

String String::sprintf(Span<FormatArg> p_values, bool *r_error) const {
	if (r_error) {
		*r_error = true;
	}
	Formatter formatter(p_values);
	const char32_t *units = get_data();
	const int64_t len = length();
	// Most messages come out a little longer than their format.
	formatter.output.reserve(len + len / 2 + 16);
	bool in_format = false;
	int64_t literal_start = 0;
	for (int64_t i = 0; i < len; i++) {
		const char32_t c = units[i];
		if (!in_format) {
			if (c == '%') {
				formatter.output.append(units + literal_start, i - literal_start);
				formatter.start_directive();
				in_format = true;
			}
			continue;
		}
		const Formatter::Step step = formatter.read_directive_unit(c);
		if (step == Formatter::FAILED) {
			return String(formatter.get_failure());
		}
		in_format = step == Formatter::DIRECTIVE_GOES_ON;
		literal_start = i + 1;
	}
	if (in_format) {
		return String("incomplete format");
	}
	formatter.output.append(units + literal_start, len - literal_start);
	if (!formatter.all_values_used()) {
		return String("not all arguments converted during string formatting");
	}
	if (formatter.output.has_failed()) {
		REPORT_ERROR("Formatted text is longer than 2147483647 characters; it is refused.");
		return String();
	}
	if (r_error) {
		*r_error = false;
	}
	const String result = formatter.output.finish();
	return result == *this ? *this : result;
}

String String::sprintf(Span<Variant> p_values, bool *r_error) const {
	// Views of the usual few values stay on the stack.
	constexpr uint64_t LOCAL_VIEWS = 16;
	FormatArg local_views[LOCAL_VIEWS];
	LocalVector<FormatArg> heap_views;
	FormatArg *views = local_views;
	if (p_values.size() > LOCAL_VIEWS) {
		heap_views.resize(uint32_t(p_values.size()));
		views = heap_views.ptr();
	}
	for (uint64_t i = 0; i < p_values.size(); i++) {
		views[i] = format_arg(p_values[i]);
	}
	return sprintf(Span<FormatArg>(views, p_values.size()), r_error);
}

String vformat_args(const String &p_format, Span<FormatArg> p_args) {
	bool error = true;
	const String result = p_format.sprintf(p_args, &error);
	if (error) {
		report_error("vformat", __FILE__, __LINE__, "Condition \"error\" is true. Returning: String()",
				"Formatting error in string \"" + p_format + "\": " + result + ".");
		return String();
	}
	return result;
}

// Placeholders.

namespace {

// The placeholder with every "_" standing for the key.
String key_text(const String &p_placeholder, const String &p_key) {
	return p_placeholder.replace("_", p_key);
}

String format_from_array(const String &p_text, const Array &p_values, const String &p_placeholder) {
	String result = p_text;
	const bool keyed = p_placeholder.contains("_");
	for (int i = 0; i < p_values.size(); i++) {
		const Variant &element = p_values[i];
		if (element.get_type() == Variant::ARRAY) {
			const Array pair = element;
			if (pair.size() != 2) {
				report_error("format", __FILE__, __LINE__,
						vformat("Invalid format: the inner Array at index %d needs to contain only 2 elements, as a key-value pair.", i));
				continue;
			}
			result = result.replace(key_text(p_placeholder, pair[0]), pair[1]);
		} else if (keyed) {
			result = result.replace(key_text(p_placeholder, int_to_string(i)), element);
		} else {
			result = result.replace_first(p_placeholder, element);
		}
	}
	return result;
}

String format_from_dictionary(const String &p_text, const Dictionary &p_values, const String &p_placeholder) {
	String result = p_text;
	for (Dictionary::ConstIterator it = p_values.begin(); it != p_values.end(); ++it) {
		result = result.replace(key_text(p_placeholder, it.key()), it.value());
	}
	return result;
}

String format_from_object(const String &p_text, const Object &p_object, const String &p_placeholder) {
	String result = p_text;
	List<PropertyInfo> properties;
	p_object.get_property_list(&properties);
	for (const List<PropertyInfo>::Element *e = properties.front(); e; e = e->next()) {
		const String &name = e->get().name;
		result = result.replace(key_text(p_placeholder, name), p_object.get(name));
	}
	return result;
}

} // namespace

String String::format(const Variant &p_values, const String &p_placeholder) const {
	switch (p_values.get_type()) {
		case Variant::OBJECT: {
			const Object *obj = p_values.get_live_object();
			FAIL_NULL_V(obj, *this);
			return format_from_object(*this, *obj, p_placeholder);
		}
		case Variant::DICTIONARY:
			return format_from_dictionary(*this, p_values, p_placeholder);
		case Variant::ARRAY:
			return format_from_array(*this, p_values, p_placeholder);
		default:
			REPORT_ERROR("Invalid type: use Array, Dictionary or Object.");
			return *this;
	}
}

// Pads.

namespace {

// Copies of the padding text needed to bring `p_text` to `p_min_length`; 0 when it is long enough.
int64_t pad_count(const String &p_text, const String &p_character, int p_min_length) {
	const int64_t count = int64_t(p_min_length) - p_text.length();
	return (count <= 0 || p_character.is_empty()) ? 0 : count;
}

// Whether `p_count` copies of `p_character` and `p_text` fit in one text.
bool padding_fits(const String &p_text, const String &p_character, int64_t p_count) {
	return p_count == 0 || p_count <= (TextBuilder::MAX_LENGTH - p_text.length()) / p_character.length();
}

String padded(const String &p_text, const String &p_character, int64_t p_count, bool p_before) {
	if (p_count == 0) {
		return p_text;
	}
	TextBuilder builder;
	builder.reserve(p_text.length() + p_count * p_character.length());
	if (!p_before) {
		builder.append(p_text);
	}
	for (int64_t i = 0; i < p_count; i++) {
		builder.append(p_character);
	}
	if (p_before) {
		builder.append(p_text);
	}
	return builder.finish();
}

constexpr const char *PADDING_TOO_LONG = "The padded text would be longer than 2147483647 characters.";

} // namespace

String String::lpad(int p_min_length, const String &p_character) const {
	const int64_t count = pad_count(*this, p_character, p_min_length);
	FAIL_COND_V_MSG(!padding_fits(*this, p_character, count), String(), PADDING_TOO_LONG);
	return padded(*this, p_character, count, true);
}

String String::rpad(int p_min_length, const String &p_character) const {
	const int64_t count = pad_count(*this, p_character, p_min_length);
	FAIL_COND_V_MSG(!padding_fits(*this, p_character, count), String(), PADDING_TOO_LONG);
	return padded(*this, p_character, count, false);
}

String String::pad_decimals(int p_digits) const {
	const DecimalPadding padding = decimal_padding(get_data(), length(), p_digits);
	if (padding.kept == length() && !padding.add_point && padding.zeros == 0) {
		return *this;
	}
	TextBuilder builder;
	builder.append(get_data(), padding.kept);
	if (padding.add_point) {
		builder.append(U'.');
	}
	builder.append_repeated(U'0', padding.zeros);
	return builder.finish();
}

String String::pad_zeros(int p_digits) const {
	const char32_t *units = get_data();
	const int64_t len = length();
	int64_t end = 0;
	while (end < len && units[end] != '.') {
		end++;
	}
	if (end == 0) {
		return *this;
	}
	int64_t begin = 0;
	while (begin < end && !(units[begin] >= '0' && units[begin] <= '9')) {
		begin++;
	}
	const int64_t pad = int64_t(p_digits) - (end - begin);
	if (pad < 1) {
		return *this;
	}
	TextBuilder builder;
	builder.append(units, begin);
	builder.append_repeated(U'0', pad);
	builder.append(units + begin, len - begin);
	return builder.finish();
}

String String::humanize_size(uint64_t p_size) {
	if (p_size <= 1024) {
		return uint_to_string(p_size) + " " + runtime_translate("B");
	}
	static const char *const units[] = { "KiB", "MiB", "GiB", "TiB", "PiB", "EiB" };
	constexpr int unit_count = sizeof(units) / sizeof(units[0]);
	int unit = 0;
	uint64_t divisor = 1024;
	// The last unit takes everything above the one before it (1024 × its divisor would overflow).
	while (unit < unit_count - 1 && p_size > divisor * 1024) {
		unit++;
		divisor *= 1024;
	}
	const uint64_t whole = p_size / divisor;
	const int digits = whole < 100 ? 2 : (whole < 1024 ? 1 : 0);
	return num(double(p_size) / double(divisor), -1).pad_decimals(digits) + " " + runtime_translate(units[unit]);
}

String uint_to_string(uint64_t p_value) {
	return String::num_uint64(p_value);
}

String real_to_string(double p_value) {
	return String::num(p_value, -1);
}

// Before the translation server exists (and after it is gone) messages stay as written.

String runtime_translate(const String &p_message, const String &p_context) {
	const TranslationServer *server = TranslationServer::get_singleton();
	if (server == nullptr) {
		return p_message;
	}
	return server->translate(StringName(p_message), StringName(p_context));
}

String runtime_translate_plural(const String &p_message, const String &p_message_plural, int p_n,
		const String &p_context) {
	const TranslationServer *server = TranslationServer::get_singleton();
	if (server == nullptr) {
		return p_n == 1 ? p_message : p_message_plural;
	}
	return server->translate_plural(StringName(p_message), StringName(p_message_plural), p_n, StringName(p_context));
}
