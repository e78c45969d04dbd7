#include "platform/windows/windows_terminal_logger.h"

#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/narrow_string.h"
#include "platform/windows/win32/kernel32.h"

#include <cstdio>
#include <cstring>

using namespace win32;

namespace {

constexpr size_t TERMINAL_STACK_BUFFER = 1024;

struct TerminalReportStyle {
	const char *label;
	WORD colour;
	const char *indent; // Aligns the location line under the message.
};

TerminalReportStyle terminal_report_style(Logger::ErrorType p_type) {
	switch (p_type) {
		case ERROR_TYPE_ERROR:
			return { "ERROR", FOREGROUND_RED, "   " };
		case ERROR_TYPE_WARNING:
			return { "WARNING", FOREGROUND_RED | FOREGROUND_GREEN, "     " };
		case ERROR_TYPE_SCRIPT:
			return { "SCRIPT ERROR", FOREGROUND_RED | FOREGROUND_BLUE, "          " };
		case ERROR_TYPE_SHADER:
			return { "SHADER ERROR", FOREGROUND_GREEN | FOREGROUND_BLUE, "          " };
	}
	return { "UNKNOWN ERROR", FOREGROUND_RED, "           " };
}

} // namespace

void WindowsTerminalLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err)) {
		return;
	}
	// A long message is formatted a second time, so the first pass works on a copy of the arguments.
	va_list first_pass;
	va_copy(first_pass, p_list);
	char stack_buffer[TERMINAL_STACK_BUFFER];
	const int length = vsnprintf(stack_buffer, sizeof(stack_buffer), p_format, first_pass);
	va_end(first_pass);
	if (length < 0) {
		return;
	}
	char *text = stack_buffer;
	char *allocated = nullptr;
	if (size_t(length) >= TERMINAL_STACK_BUFFER) {
		allocated = static_cast<char *>(memalloc(size_t(length) + 1));
		if (allocated == nullptr) {
			return;
		}
		vsnprintf(allocated, size_t(length) + 1, p_format, p_list);
		text = allocated;
	}
	String message;
	message.append_utf8(text, length);
	if (allocated != nullptr) {
		memfree(allocated);
	}
	message = message.replace("\r\n", "\n").replace("\n", "\r\n");
	const NarrowString bytes = message.to_utf8_bytes();
	if (bytes.length() == 0) {
		return;
	}
	DWORD written = 0;
	WriteFile(GetStdHandle(p_err ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), bytes.get_data(), DWORD(bytes.length()),
			&written, nullptr);
}

void WindowsTerminalLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, ErrorType p_type,
		const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
	const OS *os = OS::get_singleton();
	if (os == nullptr || os->get_stdout_type() != OS::STD_HANDLE_CONSOLE || output == nullptr ||
			output == INVALID_HANDLE_VALUE) {
		Logger::log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_type,
				p_script_backtraces);
		return;
	}
	CONSOLE_SCREEN_BUFFER_INFO info = {};
	info.wAttributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
	GetConsoleScreenBufferInfo(output, &info);
	const WORD saved = info.wAttributes;
	const WORD base = saved & 0xF0;
	const TerminalReportStyle style = terminal_report_style(p_type);
	const bool has_rationale = p_rationale != nullptr && p_rationale[0] != '\0';
	const char *function = p_function != nullptr ? p_function : "";
	const char *file = p_file != nullptr ? p_file : "";

	SetConsoleTextAttribute(output, WORD(base | style.colour | FOREGROUND_INTENSITY));
	logf_error("%s:", style.label);
	SetConsoleTextAttribute(output, WORD(base | style.colour));
	logf_error(" %s\n", has_rationale ? p_rationale : (p_code != nullptr ? p_code : ""));
	SetConsoleTextAttribute(output, FOREGROUND_INTENSITY);
	if (has_rationale) {
		logf_error("%sat: (%s:%i)\n", style.indent, file, p_line);
	} else {
		logf_error("%sat: %s (%s:%i)\n", style.indent, function, file, p_line);
	}
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		if (backtrace.is_null() || backtrace->is_empty()) {
			continue;
		}
		const NarrowString text = backtrace->format(int(strlen(style.indent)), 4).to_utf8_bytes();
		logf_error("%s\n", text.get_data() != nullptr ? text.get_data() : "");
	}
	SetConsoleTextAttribute(output, saved);
}
