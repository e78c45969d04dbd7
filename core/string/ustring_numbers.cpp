#include "core/string/ustring.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/grisu2.h"
#include "core/string/number_formatting.h"
#include "core/string/number_parsing.h"
#include "core/templates/vector.h"

// The number members of String: thin layers over the buffer readers and writers, each result built
// with one allocation.

namespace {

String string_of_chars(const char *p_chars, int64_t p_length) {
	String result;
	result.append_char_span(Span<char>(p_chars, uint64_t(p_length)));
	return result;
}

// Runs a snprintf-style writer into a stack buffer, or into a heap buffer of the size it asked for.
template <typename Writer>
String string_of_writer(Writer p_write) {
	char buffer[NUM_TEXT_BUFFER_SIZE];
	const int length = p_write(buffer, NUM_TEXT_BUFFER_SIZE);
	if (length < NUM_TEXT_BUFFER_SIZE) {
		return string_of_chars(buffer, length);
	}
	char *large = static_cast<char *>(memalloc(size_t(length) + 1));
	FAIL_NULL_V(large, String());
	const int final_length = p_write(large, length + 1);
	String result = string_of_chars(large, final_length);
	memfree(large);
	return result;
}

template <typename F>
String scientific_string(F p_value) {
	char buffer[SHORTEST_TEXT_MAX_LENGTH];
	const int length = write_num_scientific(buffer, p_value);
	String result;
	result.append_ascii_span(Span<char>(buffer, uint64_t(length)));
	return result;
}

} // namespace

int64_t String::to_int() const {
	return to_int_before_point(get_data(), length());
}

int64_t String::to_int(const char *p_str, int64_t p_length) {
	return ::to_int(p_str, p_length);
}

int64_t String::to_int(const char16_t *p_str, int64_t p_length) {
	return ::to_int(p_str, p_length);
}

int64_t String::to_int(const char32_t *p_str, int64_t p_length, bool p_clamp) {
	return ::to_int(p_str, p_length, p_clamp);
}

int64_t String::hex_to_int() const {
	return ::hex_to_int(get_data(), length());
}

int64_t String::bin_to_int() const {
	return ::bin_to_int(get_data(), length());
}

bool String::is_valid_int() const {
	return ::is_valid_int(get_data(), length());
}

bool String::looks_numeric() const {
	return ::looks_numeric(get_data(), length());
}

double String::to_float() const {
	if (is_empty()) {
		return 0.0;
	}
	return built_in_strtod(get_data());
}

double String::to_float(const char *p_str) {
	return built_in_strtod(p_str);
}

double String::to_float(const char16_t *p_str, const char16_t **r_end) {
	return built_in_strtod(p_str, r_end);
}

double String::to_float(const char32_t *p_str, const char32_t **r_end) {
	return built_in_strtod(p_str, r_end);
}

String String::num(double p_value, int p_decimals) {
	return string_of_writer([p_value, p_decimals](char *r_buffer, int p_capacity) {
		return write_num(r_buffer, p_capacity, p_value, p_decimals);
	});
}

String String::real_to_text(double p_value, bool p_trailing) {
	return string_of_writer([p_value, p_trailing](char *r_buffer, int p_capacity) {
		return write_real_text(r_buffer, p_capacity, p_value, p_trailing);
	});
}

String String::real_to_text(float p_value, bool p_trailing) {
	return string_of_writer([p_value, p_trailing](char *r_buffer, int p_capacity) {
		return write_real_text(r_buffer, p_capacity, p_value, p_trailing);
	});
}

String String::num_scientific(double p_value) {
	return scientific_string(p_value);
}

String String::num_scientific(float p_value) {
	return scientific_string(p_value);
}

String String::num_int64(int64_t p_value, int p_base, bool p_capitalize_hex) {
	char buffer[INT_TEXT_MAX_LENGTH];
	return string_of_chars(buffer, ::num_int64(buffer, p_value, p_base, p_capitalize_hex));
}

String String::num_uint64(uint64_t p_value, int p_base, bool p_capitalize_hex) {
	char buffer[INT_TEXT_MAX_LENGTH];
	return string_of_chars(buffer, ::num_uint64(buffer, p_value, p_base, p_capitalize_hex));
}

String String::hex_encode_bytes(const uint8_t *p_bytes, int p_count) {
	String result;
	if (p_count <= 0 || p_bytes == nullptr) {
		return result;
	}
	const int64_t length = int64_t(p_count) * 2;
	if (result.resize(length + 1) != OK) {
		return String();
	}
	char32_t *units = result.ptrw();
	::hex_encode_bytes(units, p_bytes, p_count);
	units[length] = 0;
	return result;
}

String String::md5(const uint8_t *p_digest) {
	return hex_encode_bytes(p_digest, 16);
}

Vector<uint8_t> String::hex_decode() const {
	const int64_t text_length = length();
	Vector<uint8_t> bytes;
	if (text_length % 2 == 0 && bytes.resize_uninitialized(text_length / 2) != OK) {
		return Vector<uint8_t>();
	}
	if (::hex_decode(bytes.ptrw(), get_data(), text_length) != OK) {
		return Vector<uint8_t>();
	}
	return bytes;
}

String int_to_string(int64_t p_value) {
	char buffer[INT_TEXT_MAX_LENGTH];
	return string_of_chars(buffer, ::int_to_string(buffer, p_value));
}

