#include "core/reporting/error_macros.h"

#include "core/object/script_backtrace.h"
#include "core/object/script_server.h"
#include "core/os/atomic_flag.h"
#include "core/os/mutex.h"
#include "core/os/os.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

AtomicFlag output_ready;

static ErrorHandlerRecord *error_handler_list = nullptr;

// Set while the calling thread is inside a report, so that an error raised by a logger or a handler
// is written plainly instead of recursing.
static thread_local bool error_reentry_guard = false;

const char *error_kind_text(ErrorKind p_kind) {
	switch (p_kind) {
		case ERROR_TYPE_ERROR:
			return "ERROR";
		case ERROR_TYPE_WARNING:
			return "WARNING";
		case ERROR_TYPE_SCRIPT:
			return "SCRIPT ERROR";
		case ERROR_TYPE_SHADER:
			return "SHADER ERROR";
	}
	return "UNKNOWN ERROR";
}

static bool has_text(const char *p_text) {
	return p_text != nullptr && p_text[0] != '\0';
}

static void write_report_lines(const char *p_function, const char *p_file, int p_line, const char *p_text,
		ErrorKind p_kind) {
	fprintf(stderr, "%s: %s\n", error_kind_text(p_kind), p_text ? p_text : "");
	if (has_text(p_function) && has_text(p_file)) {
		fprintf(stderr, "   at: %s (%s:%i)\n", p_function, p_file, p_line);
	}
}

void register_error_handler(ErrorHandlerRecord *p_handler) {
	unregister_error_handler(p_handler);
	global_lock();
	p_handler->next = error_handler_list;
	error_handler_list = p_handler;
	global_unlock();
}

void unregister_error_handler(ErrorHandlerRecord *p_handler) {
	global_lock();
	ErrorHandlerRecord *prev = nullptr;
	for (ErrorHandlerRecord *l = error_handler_list; l != nullptr; prev = l, l = l->next) {
		if (l != p_handler) {
			continue;
		}
		if (prev) {
			prev->next = l->next;
		} else {
			error_handler_list = l->next;
		}
		l->next = nullptr;
		break;
	}
	global_unlock();
}

static void notify_error_handlers(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const char *p_message, bool p_editor_notify, ErrorKind p_kind) {
	global_lock();
	for (ErrorHandlerRecord *l = error_handler_list; l != nullptr;) {
		// Read the link first: a handler may unregister itself.
		ErrorHandlerRecord *next = l->next;
		l->callback(l->user_data, p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_kind);
		l = next;
	}
	global_unlock();
}

// Hands a report to the OS layer's loggers. Without an OS layer the report is written to standard
// error in the same two-line form the loggers use.
static void print_error_to_os(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const char *p_message, bool p_editor_notify, ErrorKind p_kind) {
	if (OS *os = OS::get_singleton()) {
		// Held for the length of the print so that the loggers can show where scripts were; released
		// afterwards.
		const LocalVector<Ref<ScriptBacktrace>> backtraces = ScriptServer::capture_script_backtraces(false);
		os->print_error(p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_kind, backtraces);
		return;
	}
	write_report_lines(p_function, p_file, p_line, has_text(p_message) ? p_message : p_error, p_kind);
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message,
		bool p_editor_notify, ErrorKind p_kind) {
	const char *text = has_text(p_message) ? p_message : p_error;
	if (!output_ready.is_set()) {
		write_report_lines(p_function, p_file, p_line, text, p_kind);
		return;
	}
	if (error_reentry_guard) {
		report_error_fallback(p_function, p_file, p_line, text, p_kind, true);
		return;
	}
	error_reentry_guard = true;
	print_error_to_os(p_function, p_file, p_line, p_error, p_message ? p_message : "", p_editor_notify, p_kind);
	notify_error_handlers(p_function, p_file, p_line, p_error, p_message ? p_message : "", p_editor_notify, p_kind);
	error_reentry_guard = false;
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify,
		ErrorKind p_kind) {
	report_error(p_function, p_file, p_line, p_error, "", p_editor_notify, p_kind);
}

void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		const char *p_message, bool p_editor_notify, ErrorKind p_kind) {
	report_error(p_function, p_file, p_line, p_error.to_utf8_bytes().get_data(), p_message, p_editor_notify, p_kind);
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const String &p_message, bool p_editor_notify, ErrorKind p_kind) {
	report_error(p_function, p_file, p_line, p_error, p_message.to_utf8_bytes().get_data(), p_editor_notify, p_kind);
}

void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		const String &p_message, bool p_editor_notify, ErrorKind p_kind) {
	report_error(p_function, p_file, p_line, p_error.to_utf8_bytes().get_data(),
			p_message.to_utf8_bytes().get_data(), p_editor_notify, p_kind);
}

void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		bool p_editor_notify, ErrorKind p_kind) {
	report_error(p_function, p_file, p_line, p_error.to_utf8_bytes().get_data(), "", p_editor_notify, p_kind);
}

void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_text, const char *p_size_text, const char *p_message, bool p_editor_notify,
		bool p_fatal) {
	// Expression texts come from the source, so a fixed buffer holds any real check; snprintf cuts
	// anything longer rather than overflowing.
	char text[1024];
	snprintf(text, sizeof(text), "%sIndex %s = %" PRId64 " is out of bounds (%s = %" PRId64 ").",
			p_fatal ? "FATAL: " : "", p_index_text, p_index, p_size_text, p_size);
	report_error(p_function, p_file, p_line, text, p_message, p_editor_notify, ERROR_TYPE_ERROR);
}

void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_text, const char *p_size_text, const String &p_message, bool p_editor_notify,
		bool p_fatal) {
	report_index_error(p_function, p_file, p_line, p_index, p_size, p_index_text, p_size_text,
			p_message.to_utf8_bytes().get_data(), p_editor_notify, p_fatal);
}

void report_error_fallback(const char *p_function, const char *p_file, int p_line, const char *p_text,
		ErrorKind p_kind, bool p_reentry) {
	if (p_reentry) {
		fprintf(stderr, "While attempting to print an error, another error was printed:\n");
	}
	write_report_lines(p_function, p_file, p_line, p_text, p_kind);
}

void flush_standard_output() {
	fflush(stdout);
}

void fatal_stop() {
	flush_standard_output();
	abort();
}

void report_error_immediate(const char *p_text, ErrorKind p_kind) {
	if (!output_ready.is_set()) {
		fprintf(stderr, "%s: %s\n", error_kind_text(p_kind), p_text);
		return;
	}
	if (error_reentry_guard) {
		fprintf(stderr, "While attempting to print an error, another error was printed:\n");
		fprintf(stderr, "%s: %s\n", error_kind_text(p_kind), p_text);
		return;
	}
	error_reentry_guard = true;
	if (OS *os = OS::get_singleton()) {
		os->printerr("%s: %s\n", error_kind_text(p_kind), p_text);
	} else {
		fprintf(stderr, "%s: %s\n", error_kind_text(p_kind), p_text);
	}
	notify_error_handlers("", "", 0, p_text, "", false, p_kind);
	error_reentry_guard = false;
}

void report_error_immediate(const String &p_text, ErrorKind p_kind) {
	// Held until the report is finished.
	const NarrowString text = p_text.to_utf8_bytes();
	report_error_immediate(text.get_data(), p_kind);
}
