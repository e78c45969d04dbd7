#pragma once

#include "core/reporting/error_macros.h"

#include <string>
#include <vector>

// One report as a handler received it.
struct CapturedError {
	std::string function;
	std::string file;
	int line = 0;
	std::string error; // The fixed text built from the failed check.
	std::string message; // The caller's own explanation; may be empty.
	bool editor_notify = false;
	ErrorKind kind = ERROR_TYPE_ERROR;

	// What a logger prints: the message when there is one, else the error text.
	const std::string &text() const { return message.empty() ? error : message; }
};

// Records every report made while it lives, through the error-handler list. Tests assert on the texts
// and the function name, never on files or lines.
class ErrorCapture {
	ErrorHandlerRecord record;
	std::vector<CapturedError> captured;

	static void handle(void *p_user_data, const char *p_function, const char *p_file, int p_line, const char *p_error,
			const char *p_message, bool p_editor_notify, ErrorKind p_kind);

public:
	ErrorCapture();
	~ErrorCapture();
	ErrorCapture(const ErrorCapture &) = delete;
	ErrorCapture &operator=(const ErrorCapture &) = delete;

	const std::vector<CapturedError> &reports() const { return captured; }
	size_t count() const { return captured.size(); }
	bool empty() const { return captured.empty(); }
	const CapturedError &last() const { return captured.back(); }
	void clear() { captured.clear(); }
	// True when some report has this error text (and, when given, this function name).
	bool has_error(const std::string &p_error, const std::string &p_function = std::string()) const;
};
