#pragma once

#include "core/reporting/error_macros.h"

#include <cstdio>
#include <cstring>
#include <string>

// Turns a report text into a death-test pattern that matches it literally.
inline std::string regex_escaped(const std::string &p_text) {
	std::string escaped;
	for (char c : p_text) {
		if (strchr("\\^$.|?*+()[]{}", c)) {
			escaped += '\\';
		}
		escaped += c;
	}
	return escaped;
}

// Writes every report as "<function>: <error> | <message>" to standard error while it lives, so that a
// death test can match a fatal report's condition text and message together.
class ReportEcho {
	ErrorHandlerRecord record;

	static void echo(void *, const char *p_function, const char *, int, const char *p_error, const char *p_message, bool,
			ErrorKind) {
		fprintf(stderr, "%s: %s | %s\n", p_function, p_error, p_message);
	}

public:
	ReportEcho() {
		record.callback = echo;
		register_error_handler(&record);
	}
	~ReportEcho() { unregister_error_handler(&record); }
};

// Counts the live instances of a class-type element, so tests can see construction and destruction.
struct CountedElement {
	static inline int live = 0;
	static inline int moves = 0;
	int value = 0;

	CountedElement() { live++; }
	CountedElement(int p_value) :
			value(p_value) { live++; }
	CountedElement(const CountedElement &p_other) :
			value(p_other.value) { live++; }
	CountedElement(CountedElement &&p_other) :
			value(p_other.value) {
		live++;
		moves++;
	}
	CountedElement &operator=(const CountedElement &) = default;
	CountedElement &operator=(CountedElement &&p_other) {
		value = p_other.value;
		moves++;
		return *this;
	}
	~CountedElement() { live--; }
	bool operator==(const CountedElement &p_other) const { return value == p_other.value; }
	bool operator<(const CountedElement &p_other) const { return value < p_other.value; }
};
