#pragma once

#include "core/reporting/error_list.h"

#include <cstdint>

class AtomicFlag;
class String;

// What a report is about; the text printed for it comes from error_kind_text().
enum ErrorKind : int32_t {
	ERROR_TYPE_ERROR,
	ERROR_TYPE_WARNING,
	ERROR_TYPE_SCRIPT,
	ERROR_TYPE_SHADER,
};

// "ERROR", "WARNING", "SCRIPT ERROR", "SHADER ERROR", or "UNKNOWN ERROR" for any other value.
const char *error_kind_text(ErrorKind p_kind);

typedef void (*ErrorHandlerFunc)(void *p_user_data, const char *p_function, const char *p_file, int p_line,
		const char *p_error, const char *p_message, bool p_editor_notify, ErrorKind p_kind);

// A listener told of every report once output is ready. Owned by whoever registers it; it must stay
// alive until it is unregistered.
struct ErrorHandlerRecord {
	ErrorHandlerFunc callback = nullptr; // Called under the global lock.
	void *user_data = nullptr; // Handed back to `callback`.
	ErrorHandlerRecord *next = nullptr; // Written only by the list operations.
};

// Registering a record that is already listed moves it to the head; it is never listed twice.
void register_error_handler(ErrorHandlerRecord *p_handler);
// Unlinks the record; an absent record is ignored.
void unregister_error_handler(ErrorHandlerRecord *p_handler);

// Set by start-up right after the OS layer is initialised and cleared first thing at shut-down.
// While clear, reports go straight to standard error and no handler is told.
extern AtomicFlag output_ready;

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message,
		bool p_editor_notify = false, ErrorKind p_kind = ERROR_TYPE_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		bool p_editor_notify = false, ErrorKind p_kind = ERROR_TYPE_ERROR);
// The same with `String` texts, converted to UTF-8 for the duration of the call.
void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		const char *p_message, bool p_editor_notify = false, ErrorKind p_kind = ERROR_TYPE_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const String &p_message, bool p_editor_notify = false, ErrorKind p_kind = ERROR_TYPE_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		const String &p_message, bool p_editor_notify = false, ErrorKind p_kind = ERROR_TYPE_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		bool p_editor_notify = false, ErrorKind p_kind = ERROR_TYPE_ERROR);

// Builds "Index <expr> = <value> is out of bounds (<size expr> = <size>)." ("FATAL: " first when fatal).
void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_text, const char *p_size_text, const char *p_message = "", bool p_editor_notify = false,
		bool p_fatal = false);
void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_text, const char *p_size_text, const String &p_message, bool p_editor_notify = false,
		bool p_fatal = false);

// Prints "<kind>: <text>" without a location and tells the handlers with empty names and line 0.
void report_error_immediate(const char *p_text, ErrorKind p_kind = ERROR_TYPE_ERROR);
void report_error_immediate(const String &p_text, ErrorKind p_kind = ERROR_TYPE_ERROR);

// Writes straight to standard error, with the re-entry notice first when `p_reentry` is set.
void report_error_fallback(const char *p_function, const char *p_file, int p_line, const char *p_text,
		ErrorKind p_kind, bool p_reentry);

void flush_standard_output();

// Ends the process at once after a fatal report: standard output is flushed, nothing is cleaned up.
[[noreturn]] void fatal_stop();

#define OV_STR(m_x) #m_x

// Check macros. Each builds its error text from the source text of the failed expression, so the same
// check always yields the same report. The *_MSG forms add the caller's own explanation as the message.

#define OV_REPORT_(m_error, m_message) report_error(__FUNCTION__, __FILE__, __LINE__, m_error, m_message)

#define FAIL_COND(m_cond)                                                   \
	if (m_cond) [[unlikely]] {                                              \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true.", "");        \
		return;                                                             \
	} else                                                                  \
		((void)0)
#define FAIL_COND_MSG(m_cond, m_msg)                                        \
	if (m_cond) [[unlikely]] {                                              \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true.", m_msg);     \
		return;                                                             \
	} else                                                                  \
		((void)0)
#define FAIL_COND_V(m_cond, m_retval)                                                             \
	if (m_cond) [[unlikely]] {                                                                    \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true. Returning: " OV_STR(m_retval), ""); \
		return m_retval;                                                                          \
	} else                                                                                        \
		((void)0)
#define FAIL_COND_V_MSG(m_cond, m_retval, m_msg)                                                     \
	if (m_cond) [[unlikely]] {                                                                       \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true. Returning: " OV_STR(m_retval), m_msg); \
		return m_retval;                                                                             \
	} else                                                                                           \
		((void)0)

#define CONTINUE_COND(m_cond)                                                          \
	if (m_cond) [[unlikely]] {                                                         \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true. Continuing.", "");       \
		continue;                                                                      \
	} else                                                                             \
		((void)0)
#define CONTINUE_COND_MSG(m_cond, m_msg)                                               \
	if (m_cond) [[unlikely]] {                                                         \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true. Continuing.", m_msg);    \
		continue;                                                                      \
	} else                                                                             \
		((void)0)
#define BREAK_COND(m_cond)                                                       \
	if (m_cond) [[unlikely]] {                                                   \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true. Breaking.", "");   \
		break;                                                                   \
	} else                                                                       \
		((void)0)
#define BREAK_COND_MSG(m_cond, m_msg)                                            \
	if (m_cond) [[unlikely]] {                                                   \
		OV_REPORT_("Condition \"" OV_STR(m_cond) "\" is true. Breaking.", m_msg); \
		break;                                                                   \
	} else                                                                       \
		((void)0)

#define FAIL_NULL(m_param)                                              \
	if ((m_param) == nullptr) [[unlikely]] {                            \
		OV_REPORT_("Parameter \"" OV_STR(m_param) "\" is null.", "");   \
		return;                                                         \
	} else                                                              \
		((void)0)
#define FAIL_NULL_MSG(m_param, m_msg)                                   \
	if ((m_param) == nullptr) [[unlikely]] {                            \
		OV_REPORT_("Parameter \"" OV_STR(m_param) "\" is null.", m_msg); \
		return;                                                         \
	} else                                                              \
		((void)0)
#define FAIL_NULL_V(m_param, m_retval)                                  \
	if ((m_param) == nullptr) [[unlikely]] {                            \
		OV_REPORT_("Parameter \"" OV_STR(m_param) "\" is null.", "");   \
		return m_retval;                                                \
	} else                                                              \
		((void)0)
#define FAIL_NULL_V_MSG(m_param, m_retval, m_msg)                       \
	if ((m_param) == nullptr) [[unlikely]] {                            \
		OV_REPORT_("Parameter \"" OV_STR(m_param) "\" is null.", m_msg); \
		return m_retval;                                                \
	} else                                                              \
		((void)0)

#define OV_INDEX_REPORT_(m_index, m_size, m_msg, m_fatal)                                                      \
	report_index_error(__FUNCTION__, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), OV_STR(m_index), \
			OV_STR(m_size), m_msg, false, m_fatal)

#define FAIL_INDEX(m_index, m_size)                                 \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {      \
		OV_INDEX_REPORT_(m_index, m_size, "", false);               \
		return;                                                     \
	} else                                                          \
		((void)0)
#define FAIL_INDEX_MSG(m_index, m_size, m_msg)                      \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {      \
		OV_INDEX_REPORT_(m_index, m_size, m_msg, false);            \
		return;                                                     \
	} else                                                          \
		((void)0)
#define FAIL_INDEX_V(m_index, m_size, m_retval)                     \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {      \
		OV_INDEX_REPORT_(m_index, m_size, "", false);               \
		return m_retval;                                            \
	} else                                                          \
		((void)0)
#define FAIL_INDEX_V_MSG(m_index, m_size, m_retval, m_msg)          \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {      \
		OV_INDEX_REPORT_(m_index, m_size, m_msg, false);            \
		return m_retval;                                            \
	} else                                                          \
		((void)0)
#define FAIL_UNSIGNED_INDEX(m_index, m_size)                        \
	if ((m_index) >= (m_size)) [[unlikely]] {                       \
		OV_INDEX_REPORT_(m_index, m_size, "", false);               \
		return;                                                     \
	} else                                                          \
		((void)0)
#define FAIL_UNSIGNED_INDEX_V(m_index, m_size, m_retval)            \
	if ((m_index) >= (m_size)) [[unlikely]] {                       \
		OV_INDEX_REPORT_(m_index, m_size, "", false);               \
		return m_retval;                                            \
	} else                                                          \
		((void)0)

#define FAIL_FUNC()                                       \
	if (true) {                                           \
		OV_REPORT_("Method/function failed.", "");        \
		return;                                           \
	} else                                                \
		((void)0)
#define FAIL_FUNC_MSG(m_msg)                              \
	if (true) {                                           \
		OV_REPORT_("Method/function failed.", m_msg);     \
		return;                                           \
	} else                                                \
		((void)0)
#define FAIL_FUNC_V(m_retval)                                                        \
	if (true) {                                                                      \
		OV_REPORT_("Method/function failed. Returning: " OV_STR(m_retval), "");      \
		return m_retval;                                                             \
	} else                                                                           \
		((void)0)
#define FAIL_FUNC_V_MSG(m_retval, m_msg)                                             \
	if (true) {                                                                      \
		OV_REPORT_("Method/function failed. Returning: " OV_STR(m_retval), m_msg);   \
		return m_retval;                                                             \
	} else                                                                           \
		((void)0)

// Fatal checks: report with "FATAL: " in front, flush standard output and end the process.
#define FATAL_COND(m_cond)                                                     \
	if (m_cond) [[unlikely]] {                                                 \
		OV_REPORT_("FATAL: Condition \"" OV_STR(m_cond) "\" is true.", "");    \
		fatal_stop();                                                          \
	} else                                                                     \
		((void)0)
#define FATAL_COND_MSG(m_cond, m_msg)                                          \
	if (m_cond) [[unlikely]] {                                                 \
		OV_REPORT_("FATAL: Condition \"" OV_STR(m_cond) "\" is true.", m_msg); \
		fatal_stop();                                                          \
	} else                                                                     \
		((void)0)
#define FATAL_NULL(m_param)                                                    \
	if ((m_param) == nullptr) [[unlikely]] {                                   \
		OV_REPORT_("FATAL: Parameter \"" OV_STR(m_param) "\" is null.", "");   \
		fatal_stop();                                                          \
	} else                                                                     \
		((void)0)
#define FATAL_INDEX(m_index, m_size)                                \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {      \
		OV_INDEX_REPORT_(m_index, m_size, "", true);                \
		fatal_stop();                                               \
	} else                                                          \
		((void)0)
#define FATAL_INDEX_MSG(m_index, m_size, m_msg)                     \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {      \
		OV_INDEX_REPORT_(m_index, m_size, m_msg, true);             \
		fatal_stop();                                               \
	} else                                                          \
		((void)0)
#define FATAL_UNSIGNED_INDEX(m_index, m_size)                       \
	if ((m_index) >= (m_size)) [[unlikely]] {                       \
		OV_INDEX_REPORT_(m_index, m_size, "", true);                \
		fatal_stop();                                               \
	} else                                                          \
		((void)0)
#define FATAL_NOW()                                             \
	if (true) {                                                 \
		OV_REPORT_("FATAL: Method/function failed.", "");       \
		fatal_stop();                                           \
	} else                                                      \
		((void)0)
#define FATAL_NOW_MSG(m_msg)                                    \
	if (true) {                                                 \
		OV_REPORT_("FATAL: Method/function failed.", m_msg);    \
		fatal_stop();                                           \
	} else                                                      \
		((void)0)

// Plain reports: the text is the error text itself, with no condition.
#define REPORT_ERROR(m_text) report_error(__FUNCTION__, __FILE__, __LINE__, m_text)
#define REPORT_WARNING(m_text) report_error(__FUNCTION__, __FILE__, __LINE__, m_text, false, ERROR_TYPE_WARNING)
#define REPORT_ERROR_ONCE(m_text)       \
	if (true) {                         \
		static bool reported_ = false;  \
		if (!reported_) {               \
			REPORT_ERROR(m_text);       \
			reported_ = true;           \
		}                               \
	} else                              \
		((void)0)
#define REPORT_WARNING_ONCE(m_text)     \
	if (true) {                         \
		static bool reported_ = false;  \
		if (!reported_) {               \
			REPORT_WARNING(m_text);     \
			reported_ = true;           \
		}                               \
	} else                              \
		((void)0)
