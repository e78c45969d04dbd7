#pragma once

#include "core/object/ref_counted.h"
#include "core/object/script_backtrace.h"
#include "core/os/mutex.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"

#include <cstdarg>

class FileAccess;
class RegEx;

#if defined(__GNUC__)
#define OV_PRINTF_VA_FORMAT(m_format_index) __attribute__((format(printf, m_format_index, 0)))
#define OV_PRINTF_ARGS_FORMAT(m_format_index, m_first_arg) __attribute__((format(printf, m_format_index, m_first_arg)))
#else
#define OV_PRINTF_VA_FORMAT(m_format_index)
#define OV_PRINTF_ARGS_FORMAT(m_format_index, m_first_arg)
#endif

// Where printed text and error reports end up. The OS layer owns one CompositeLogger and hands it
// every message and report its output switches let through; the composite passes them on to the
// terminal logger, the log file and whatever else start-up installs. Loggers take formats from the
// engine's own code only: callers pass outside text as a "%s" argument, never as the format.
class Logger {
	static inline bool flush_stdout_on_print = true;

public:
	// The kind of a report; printed as "ERROR", "WARNING", "SCRIPT ERROR", "SHADER ERROR", and as
	// "UNKNOWN ERROR" for any other value.
	using ErrorType = ErrorKind;

	// Whether the printing switch of the stream (the error switch for p_err) is on.
	static bool should_log(bool p_err);
	// Whether ordinary output is flushed after every message; set at start-up from the project.
	static void set_flush_stdout_on_print(bool p_enabled) { flush_stdout_on_print = p_enabled; }
	static bool is_flushing_stdout_on_print() { return flush_stdout_on_print; }

	// Writes one formatted message. The argument list is used once; a logger that needs it twice copies
	// it first.
	virtual void logv(const char *p_format, va_list p_list, bool p_err) OV_PRINTF_VA_FORMAT(2) = 0;
	// Writes one report: the kind with the explanation (or the failed condition when there is none),
	// the location, and each script backtrace that has frames.
	virtual void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
			const char *p_rationale, bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR,
			const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces = {});

	void logf(const char *p_format, ...) OV_PRINTF_ARGS_FORMAT(2, 3);
	void logf_error(const char *p_format, ...) OV_PRINTF_ARGS_FORMAT(2, 3);

	Logger() = default;
	Logger(const Logger &) = delete;
	Logger &operator=(const Logger &) = delete;
	virtual ~Logger() {}
};

// The terminal: messages to standard output (flushed when asked for), errors to standard error.
class StdLogger : public Logger {
public:
	void logv(const char *p_format, va_list p_list, bool p_err) override OV_PRINTF_VA_FORMAT(2);
};

// The log file. At construction the previous log is copied to a backup named after the local time
// (orvel.log becomes orvel2026-12-16T10.33.00.log), backups beyond the allowed count are deleted
// oldest first, and the file is opened afresh; it then stays open for the whole run. Terminal escape
// sequences are removed from what goes into the file. Any thread may log: each message is written
// whole.
class RotatedFileLogger : public Logger {
	String base_path; // Simplified.
	int max_files = 1; // The current file plus max_files - 1 backups; at least 1.
	Ref<FileAccess> file; // Null when opening failed: then nothing is written.
	Ref<RegEx> escape_sequence_pattern;
	Mutex write_mutex; // One message whole per write.

	void clear_old_backups();
	void write_to_file(const uint8_t *p_bytes, uint64_t p_length, bool p_err);
	void rotate_file();
	String backup_name() const;

public:
	RotatedFileLogger(const String &p_base_path, int p_max_files);
	~RotatedFileLogger() override;

	void logv(const char *p_format, va_list p_list, bool p_err) override OV_PRINTF_VA_FORMAT(2);
};

// Passes every message and report on to the loggers it owns, in the order they were added. Adding a
// logger must not race with logging through the same composite.
class CompositeLogger : public Logger {
	LocalVector<Logger *> loggers;

public:
	// Takes ownership of every logger in the list.
	explicit CompositeLogger(const LocalVector<Logger *> &p_loggers);
	~CompositeLogger() override;

	void logv(const char *p_format, va_list p_list, bool p_err) override OV_PRINTF_VA_FORMAT(2);
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify = false, ErrorType p_type = ERROR_TYPE_ERROR,
			const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces = {}) override;

	// Takes ownership.
	void add_logger(Logger *p_logger);
};
