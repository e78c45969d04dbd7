#include "tests/support/error_capture.h"

void ErrorCapture::handle(void *p_user_data, const char *p_function, const char *p_file, int p_line,
		const char *p_error, const char *p_message, bool p_editor_notify, ErrorKind p_kind) {
	ErrorCapture *self = static_cast<ErrorCapture *>(p_user_data);
	CapturedError report;
	report.function = p_function ? p_function : "";
	report.file = p_file ? p_file : "";
	report.line = p_line;
	report.error = p_error ? p_error : "";
	report.message = p_message ? p_message : "";
	report.editor_notify = p_editor_notify;
	report.kind = p_kind;
	self->captured.push_back(report);
}

ErrorCapture::ErrorCapture() {
	record.callback = &ErrorCapture::handle;
	record.user_data = this;
	register_error_handler(&record);
}

ErrorCapture::~ErrorCapture() {
	unregister_error_handler(&record);
}

bool ErrorCapture::has_error(const std::string &p_error, const std::string &p_function) const {
	for (const CapturedError &report : captured) {
		if (report.error == p_error && (p_function.empty() || report.function == p_function)) {
			return true;
		}
	}
	return false;
}
