#pragma once

#include "core/string/narrow_string.h"
#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// How gtest shows a String in a failure: ASCII as is, anything else as U+XXXX.
inline void PrintTo(const String &p_string, std::ostream *p_out) {
	*p_out << '"';
	for (int64_t i = 0; i < p_string.length(); i++) {
		const uint32_t unit = uint32_t(p_string[i]);
		if (unit >= 0x20 && unit < 0x7F) {
			*p_out << char(unit);
		} else {
			char code[16];
			snprintf(code, sizeof(code), "<U+%04X>", unit);
			*p_out << code;
		}
	}
	*p_out << '"';
}

// The bytes of a NarrowString, for comparing with expected byte sequences.
inline std::string bytes_of(const NarrowString &p_text) {
	return std::string(p_text.get_data(), size_t(p_text.length()));
}

// Start of the two Unicode report lines, as UTF-8 on standard error.
inline const std::string CRITICAL_UNICODE_REPORT =
		"Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): ";
inline const std::string PLAIN_UNICODE_REPORT = "Unicode parsing error: ";

// The lines written to standard error while `p_action` runs.
template <class F>
std::vector<std::string> stderr_lines_of(F p_action) {
	testing::internal::CaptureStderr();
	p_action();
	std::istringstream written(testing::internal::GetCapturedStderr());
	std::vector<std::string> lines;
	for (std::string line; std::getline(written, line);) {
		lines.push_back(line);
	}
	return lines;
}
