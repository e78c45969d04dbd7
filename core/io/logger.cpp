#include "core/io/logger.h"

#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/narrow_string.h"
#include "core/string/print_string.h"
#include "core/templates/rb_set.h"
#include "modules/regex/regex.h"

#include <cstdio>

bool Logger::should_log(bool p_err) {
	return p_err ? print_error_messages_enabled.is_set() : print_to_stdout_enabled.is_set();
}

void Logger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, ErrorType p_type,
		const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	const char *details = (p_rationale != nullptr && p_rationale[0] != '\0') ? p_rationale : p_code;
	logf_error("%s: %s\n", error_kind_text(p_type), details != nullptr ? details : "");
	logf_error("   at: %s (%s:%i)\n", p_function != nullptr ? p_function : "", p_file != nullptr ? p_file : "",
			p_line);
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		if (backtrace.is_null() || backtrace->is_empty()) {
			continue;
		}
		const NarrowString text = backtrace->format(3, 4).to_utf8_bytes();
		logf_error("%s\n", text.get_data() != nullptr ? text.get_data() : "");
	}
}

void Logger::logf(const char *p_format, ...) {
	if (!should_log(false)) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	logv(p_format, list, false);
	va_end(list);
}

void Logger::logf_error(const char *p_format, ...) {
	if (!should_log(true)) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	logv(p_format, list, true);
	va_end(list);
}

// Terminal.

void StdLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err)) {
		return;
	}
	if (p_err) {
		vfprintf(stderr, p_format, p_list);
		return;
	}
	vfprintf(stdout, p_format, p_list);
	if (is_flushing_stdout_on_print()) {
		fflush(stdout);
	}
}

// Log file.

namespace {

// Terminal colour and cursor sequences: escape, '[', digits and ';', one letter.
const char32_t LOG_ESCAPE_SEQUENCE_PATTERN[] = U"\x1b\\[((?:\\d|;)*)([a-zA-Z])";

// Backups carry the local time as year-month-dayThour.minute.second: 19 characters.
const char LOG_TIMESTAMP_SHAPE[] = "0000-00-00T00.00.00";
const int64_t LOG_TIMESTAMP_LENGTH = 19;

// Whether `p_name` is the name of a backup this logger writes for the stem and extension: only those
// are ever pruned, never other files that happen to share the stem.
bool is_log_backup_name(const String &p_name, const String &p_stem, const String &p_extension) {
	const String suffix = p_extension.is_empty() ? String() : "." + p_extension;
	if (p_name.length() != p_stem.length() + LOG_TIMESTAMP_LENGTH + suffix.length() || !p_name.begins_with(p_stem) ||
			!p_name.ends_with(suffix)) {
		return false;
	}
	for (int64_t i = 0; i < LOG_TIMESTAMP_LENGTH; i++) {
		const char32_t c = p_name[p_stem.length() + i];
		const char shape = LOG_TIMESTAMP_SHAPE[i];
		if (shape == '0' ? (c < U'0' || c > U'9') : c != char32_t(shape)) {
			return false;
		}
	}
	return true;
}

// Printable ASCII and control characters other than escape: text that the UTF-8 round trip and the
// escape filter leave exactly as it is.
bool is_plain_log_text(const char *p_text, int p_length) {
	for (int i = 0; i < p_length; i++) {
		const uint8_t c = uint8_t(p_text[i]);
		if (c == 0 || c == 0x1b || c >= 0x80) {
			return false;
		}
	}
	return true;
}

} // namespace

RotatedFileLogger::RotatedFileLogger(const String &p_base_path, int p_max_files) :
		base_path(p_base_path.simplify_path()),
		max_files(p_max_files > 1 ? p_max_files : 1) {
	rotate_file();
	escape_sequence_pattern.instantiate();
	escape_sequence_pattern->untrack_instance();
	escape_sequence_pattern->compile(String(LOG_ESCAPE_SEQUENCE_PATTERN), true);
}

RotatedFileLogger::~RotatedFileLogger() {
	escape_sequence_pattern.unref();
	file.unref();
}

String RotatedFileLogger::backup_name() const {
	const OS *os = OS::get_singleton();
	const OS::DateTime now = os != nullptr ? os->get_datetime(false) : OS::DateTime();
	char timestamp[64];
	snprintf(timestamp, sizeof(timestamp), "%04lld-%02d-%02dT%02d.%02d.%02d", (long long)now.year, int(now.month),
			int(now.day), int(now.hour), int(now.minute), int(now.second));
	String name = base_path.get_basename() + timestamp;
	const String extension = base_path.get_extension();
	if (!extension.is_empty()) {
		name += "." + extension;
	}
	return name;
}

void RotatedFileLogger::clear_old_backups() {
	const int allowed_backups = max_files - 1;
	const String stem = base_path.get_file().get_basename();
	const String extension = base_path.get_extension();

	Ref<DirAccess> da = DirAccess::open(base_path.get_base_dir());
	if (da.is_null()) {
		return;
	}
	RBSet<String> backups; // Timestamps sort in time order, so the oldest come first.
	da->list_dir_begin();
	for (String name = da->get_next(); !name.is_empty(); name = da->get_next()) {
		if (!da->current_is_dir() && is_log_backup_name(name, stem, extension)) {
			backups.insert(name);
		}
	}
	da->list_dir_end();

	int excess = backups.size() - allowed_backups;
	for (RBSet<String>::Element *backup = backups.front(); backup != nullptr && excess > 0; backup = backup->next()) {
		da->remove(backup->get());
		excess--;
	}
}

void RotatedFileLogger::rotate_file() {
	file.unref();
	if (FileAccess::exists(base_path)) {
		if (max_files > 1) {
			Ref<DirAccess> da = DirAccess::open(base_path.get_base_dir());
			if (da.is_valid()) {
				da->copy(base_path, backup_name());
			}
			clear_old_backups();
		}
	} else {
		Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_USERDATA);
		if (da.is_valid()) {
			da->make_dir_recursive(base_path.get_base_dir());
		}
	}
	file = FileAccess::open(base_path, FileAccess::WRITE);
	FAIL_COND_MSG(file.is_null(), "Failed to open log file for writing: " + base_path);
	file->untrack_instance();
}

void RotatedFileLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err) || file.is_null()) {
		return;
	}
	// Typical messages fit the stack buffer; a longer one is formatted again, whole, on the heap. Each
	// formatting pass reads its own copy of the argument list.
	char stack_buffer[512];
	va_list list;
	va_copy(list, p_list);
	const int length = vsnprintf(stack_buffer, sizeof(stack_buffer), p_format, list);
	va_end(list);
	if (length < 0) {
		return;
	}
	char *text = stack_buffer;
	char *heap_buffer = nullptr;
	if (length >= int(sizeof(stack_buffer))) {
		heap_buffer = static_cast<char *>(alloc_static(size_t(length) + 1));
		if (heap_buffer == nullptr) {
			return;
		}
		va_copy(list, p_list);
		vsnprintf(heap_buffer, size_t(length) + 1, p_format, list);
		va_end(list);
		text = heap_buffer;
	}

	if (is_plain_log_text(text, length)) {
		// Decoding and encoding again would give the same bytes.
		write_to_file(reinterpret_cast<const uint8_t *>(text), uint64_t(length), p_err);
	} else {
		String line;
		line.append_utf8(text, length);
		// Only a line holding an escape character can hold a sequence.
		if (line.find_char(U'\x1b') != -1 && escape_sequence_pattern.is_valid() &&
				escape_sequence_pattern->is_valid()) {
			line = escape_sequence_pattern->sub(line, String(), true);
		}
		const NarrowString bytes = line.to_utf8_bytes();
		write_to_file(reinterpret_cast<const uint8_t *>(bytes.get_data()), uint64_t(bytes.length()), p_err);
	}
	if (heap_buffer != nullptr) {
		free_static(heap_buffer);
	}
}

void RotatedFileLogger::write_to_file(const uint8_t *p_bytes, uint64_t p_length, bool p_err) {
	MutexGuard<Mutex> guard(write_mutex);
	file->store_buffer(p_bytes, p_length);
	if (p_err || is_flushing_stdout_on_print()) {
		file->flush();
	}
}

// Fan-out.

CompositeLogger::CompositeLogger(const LocalVector<Logger *> &p_loggers) :
		loggers(p_loggers) {
}

CompositeLogger::~CompositeLogger() {
	for (Logger *logger : loggers) {
		memdelete(logger);
	}
}

void CompositeLogger::add_logger(Logger *p_logger) {
	loggers.push_back(p_logger);
}

void CompositeLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err)) {
		return;
	}
	// Every logger reads the arguments from the start.
	for (Logger *logger : loggers) {
		va_list list;
		va_copy(list, p_list);
		logger->logv(p_format, list, p_err);
		va_end(list);
	}
}

void CompositeLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, ErrorType p_type,
		const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	for (Logger *logger : loggers) {
		logger->log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_type,
				p_script_backtraces);
	}
}
