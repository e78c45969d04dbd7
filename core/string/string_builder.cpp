#include "core/string/string_builder.h"

#include "core/reporting/error_macros.h"

#include <cstring>

bool StringBuilder::_grow_length(int64_t p_count) {
	// The joined text must stay addressable by the 32-bit length.
	FAIL_COND_V_MSG(p_count > INT32_MAX - 1 - int64_t(string_length), false,
			"The joined text would exceed the largest String length.");
	string_length += int32_t(p_count);
	return true;
}

StringBuilder &StringBuilder::append(const String &p_string) {
	if (p_string.is_empty()) {
		return *this;
	}
	if (!_grow_length(p_string.length())) {
		return *this;
	}
	strings.push_back(p_string);
	appended_strings.push_back(-1);
	return *this;
}

StringBuilder &StringBuilder::append(const char *p_cstring) {
	FAIL_NULL_V(p_cstring, *this);
	const size_t length = strlen(p_cstring);
	if (length > size_t(INT32_MAX) || !_grow_length(int64_t(length))) {
		return *this;
	}
	byte_strings.push_back(p_cstring);
	appended_strings.push_back(int32_t(length));
	return *this;
}

String StringBuilder::as_string() const {
	if (string_length == 0) {
		return String();
	}
	String joined;
	if (joined.resize(int64_t(string_length) + 1) != OK) {
		return String();
	}
	char32_t *buffer = joined.ptrw();
	uint32_t string_piece = 0;
	uint32_t byte_string = 0;
	int64_t cursor = 0;
	for (uint32_t i = 0; i < appended_strings.size(); i++) {
		const int32_t entry = appended_strings[i];
		if (entry == -1) {
			const String &piece = strings[string_piece++];
			memcpy(buffer + cursor, piece.ptr(), size_t(piece.length()) * sizeof(char32_t));
			cursor += piece.length();
		} else {
			// Widened without sign extension, so bytes above 0x7F stay the Latin-1 code points.
			const uint8_t *bytes = reinterpret_cast<const uint8_t *>(byte_strings[byte_string++]);
			for (int32_t j = 0; j < entry; j++) {
				buffer[cursor + j] = char32_t(bytes[j]);
			}
			cursor += entry;
		}
	}
	buffer[cursor] = 0;
	return joined;
}
