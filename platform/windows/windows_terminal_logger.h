#pragma once

#include "core/io/logger.h"

// The terminal of the Windows layer: messages are written straight to the standard handles as UTF-8
// with CR LF line ends, and error reports are coloured by kind when standard output is a console.
class WindowsTerminalLogger : public StdLogger {
public:
	void logv(const char *p_format, va_list p_list, bool p_err) override OV_PRINTF_VA_FORMAT(2);
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR,
			const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces = {}) override;
};
