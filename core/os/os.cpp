#include "core/os/os.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/logger.h"
#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/os/memory.h"
#include "core/os/midi_driver.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A project setting with its feature overrides; null without settings or when the project lacks it.
Variant read_os_setting(const char *p_name) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting(p_name)) {
		return Variant();
	}
	return settings->get_setting_with_override(p_name);
}
String read_setting_text(const char *p_name) {
	const Variant value = read_os_setting(p_name);
	return value.get_type() == Variant::NIL ? String() : String(value);
}
bool read_setting_flag(const char *p_name) {
	return read_os_setting(p_name).booleanize();
}
bool project_has_custom_feature(const String &p_feature) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr && settings->has_custom_feature(p_feature);
}
String project_resource_path() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->get_resource_path() : String();
}

bool directory_exists(const String &p_path) {
	return DirAccess::dir_exists_absolute(p_path);
}

Error make_dir_recursive(const String &p_path) {
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	return da.is_valid() ? da->make_dir_recursive(p_path) : ERR_CANT_CREATE;
}

void create_empty_file(const String &p_path) {
	FileAccess::open(p_path, FileAccess::WRITE);
}

void remove_file(const String &p_path) {
	DirAccess::remove_absolute(p_path);
}

const char *const RECOVERY_LOCK_FILE = ".recovery_mode_lock";

} // namespace

OS::OS() {
	singleton = this;
	LocalVector<Logger *> loggers;
	loggers.push_back(memnew(StdLogger));
	logger = memnew(CompositeLogger(loggers));
}

OS::~OS() {
	memdelete(logger);
	logger = nullptr;
	if (singleton == this) {
		singleton = nullptr;
	}
}

void OS::add_logger(Logger *p_logger) {
	if (logger == nullptr) {
		LocalVector<Logger *> loggers;
		loggers.push_back(p_logger);
		logger = memnew(CompositeLogger(loggers));
		return;
	}
	logger->add_logger(p_logger);
}

void OS::replace_logger(CompositeLogger *p_logger) {
	memdelete(logger);
	logger = p_logger;
}

void OS::print(const char *p_format, ...) {
	if (!stdout_enabled) {
		return;
	}
	va_list args;
	va_start(args, p_format);
	logger->logv(p_format, args, false);
	va_end(args);
}

void OS::print_rich(const char *p_format, ...) {
	if (!stdout_enabled) {
		return;
	}
	va_list args;
	va_start(args, p_format);
	logger->logv(p_format, args, false);
	va_end(args);
}

void OS::printerr(const char *p_format, ...) {
	if (!stderr_enabled) {
		return;
	}
	va_list args;
	va_start(args, p_format);
	logger->logv(p_format, args, true);
	va_end(args);
}

void OS::print_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, ErrorKind p_kind,
		const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!stderr_enabled) {
		return;
	}
	logger->log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_kind, p_script_backtraces);
}

String OS::get_locale_language() const {
	return get_locale().left(3).remove_char('_');
}

bool OS::has_feature(const String &p_feature) {
	if (p_feature == get_identifier()) {
		return true;
	}
	// Decided by the flag alone, whatever the callback or the project would say.
	if (p_feature == "movie") {
		return writing_movie;
	}
	static const char *const BUILD_TAGS[] = { "template", "template_release", "release", "single", "64", "x86_64",
		"x86", "threads" };
	for (const char *tag : BUILD_TAGS) {
		if (p_feature == tag) {
			return true;
		}
	}
	if (p_feature == "nothreads") {
		return false;
	}
	if (check_internal_feature_support(p_feature)) {
		return true;
	}
	if (feature_callback != nullptr && feature_callback(p_feature)) {
		return true;
	}
	return project_has_custom_feature(p_feature);
}

void OS::set_restart_on_exit(bool p_restart, const List<String> &p_restart_arguments) {
	restart_on_exit = p_restart;
	restart_arguments = p_restart_arguments;
}

void OS::ensure_user_data_dir() {
	const String dd = get_user_data_dir();
	if (DirAccess::can_change_into(dd)) {
		return;
	}
	const Error err = make_dir_recursive(dd);
	FAIL_COND_MSG(err != OK, vformat("Error attempting to create data dir: %s.", dd));
}

String OS::make_safe_dir_name(const String &p_dir_name, bool p_allow_paths) {
	Vector<String> invalid_chars = String(": * ? \" < > |").split(" ");
	String safe_dir_name;
	if (p_allow_paths) {
		invalid_chars.push_back("..");
		safe_dir_name = p_dir_name.replace("\\", "/").replace("//", "/").strip_edges();
	} else {
		invalid_chars.push_back("/");
		invalid_chars.push_back("\\");
		safe_dir_name = p_dir_name.strip_edges();
		if (safe_dir_name == ".") {
			safe_dir_name = "dot";
		} else if (safe_dir_name == "..") {
			safe_dir_name = "twodots";
		}
	}
	for (int64_t i = 0; i < invalid_chars.size(); i++) {
		safe_dir_name = safe_dir_name.replace(invalid_chars[i], "-");
	}
	// Trailing dots are not allowed in folder names on Windows.
	while (safe_dir_name.ends_with(".")) {
		safe_dir_name = safe_dir_name.left(safe_dir_name.length() - 1);
	}
	return safe_dir_name;
}

void OS::create_recovery_lock() {
	create_empty_file(get_user_data_dir().path_join(RECOVERY_LOCK_FILE));
}

void OS::remove_recovery_lock() {
	remove_file(get_user_data_dir().path_join(RECOVERY_LOCK_FILE));
}

void OS::set_cmdline(const char *p_executable_path, const List<String> &p_args, const List<String> &p_user_args) {
	executable_path = String();
	executable_path.append_utf8(p_executable_path);
	cmdline_args = p_args;
	cmdline_user_args = p_user_args;
}

Vector<String> OS::get_connected_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		return MIDIDriver::get_singleton()->get_connected_inputs();
	}
	Vector<String> list;
	FAIL_FUNC_V_MSG(list, vformat("MIDI input isn't supported on %s.", get_name()));
}

void OS::open_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		MIDIDriver::get_singleton()->open();
	} else {
		REPORT_ERROR(vformat("MIDI input isn't supported on %s.", get_name()));
	}
}

void OS::close_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		MIDIDriver::get_singleton()->close();
	} else {
		REPORT_ERROR(vformat("MIDI input isn't supported on %s.", get_name()));
	}
}

Rect2 OS::fit_rect_keeping_aspect(const Vector2 &p_area_size, const Vector2 &p_picture_size) const {
	Rect2 rect;
	if (p_area_size.x > p_area_size.y) {
		rect.size.y = p_area_size.y;
		rect.size.x = p_picture_size.x * p_area_size.y / p_picture_size.y;
		rect.position.x = (p_area_size.x - rect.size.x) / 2;
	} else {
		rect.size.x = p_area_size.x;
		rect.size.y = p_picture_size.y * p_area_size.x / p_picture_size.x;
		rect.position.y = (p_area_size.y - rect.size.y) / 2;
	}
	return rect;
}

void OS::alert(const String &p_alert, const String &p_title) {
	const NarrowString title = p_title.to_utf8_bytes();
	const NarrowString text = p_alert.to_utf8_bytes();
	fprintf(stderr, "%s: %s\n", title.get_data(), text.get_data());
}

Error OS::open_dynamic_library(const String &p_path, void *&r_library_handle) {
	return ERR_UNAVAILABLE;
}

Error OS::close_dynamic_library(void *p_library_handle) {
	return ERR_UNAVAILABLE;
}

Error OS::get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name, void *&r_symbol_handle,
		bool p_optional) {
	return ERR_UNAVAILABLE;
}

String OS::get_system_font_path(const String &p_font_name, int32_t p_weight, int32_t p_stretch, bool p_italic) const {
	return String();
}

Vector<String> OS::get_system_font_path_for_text(const String &p_font_name, const String &p_text,
		const String &p_locale, const String &p_script, int32_t p_weight, int32_t p_stretch, bool p_italic) const {
	return Vector<String>();
}

Dictionary OS::execute_with_pipe(const String &p_path, const List<String> &p_arguments, bool p_blocking) {
	return Dictionary();
}

Error OS::create_instance(const List<String> &p_arguments, ProcessID *r_child_id) {
	return create_process(get_executable_path(), p_arguments, r_child_id, false);
}

Error OS::open_with_program(const String &p_program_path, const List<String> &p_paths) {
	return create_process(p_program_path, p_paths, nullptr, false);
}

Error OS::shell_show_in_file_manager(String p_path, bool p_open_folder) {
	p_path = p_path.trim_prefix("file://");
	if (!directory_exists(p_path)) {
		p_path = p_path.get_base_dir();
	}
	p_path = String("file://") + p_path;
	return shell_open(p_path);
}

uint64_t OS::dynamic_frame_delay(bool p_can_draw) const {
	uint64_t delay = 0;
	if (!p_can_draw || is_in_low_processor_usage_mode()) {
		// A negative sleep would read as an endless one.
		delay = uint64_t(std::max(0, get_low_processor_usage_mode_sleep_usec()));
	}
	const Engine *engine = Engine::get_singleton();
	const int32_t max_fps = engine ? engine->get_max_fps() : 0;
	if (max_fps >= 1) {
		delay = std::max(delay, uint64_t(1000000 / max_fps));
	}
	return delay;
}

uint64_t OS::get_frame_delay(bool p_can_draw) const {
	const Engine *engine = Engine::get_singleton();
	const uint64_t frame_delay = engine ? uint64_t(engine->get_frame_delay()) * 1000 : 0;
	return frame_delay + dynamic_frame_delay(p_can_draw);
}

void OS::add_frame_delay(bool p_can_draw, bool p_wake_for_events) {
	const Engine *engine = Engine::get_singleton();
	const uint32_t frame_delay = engine ? engine->get_frame_delay() : 0;
	if (frame_delay != 0) {
		delay_usec(uint64_t(frame_delay) * 1000);
	}

	const uint64_t dynamic_delay = dynamic_frame_delay(p_can_draw);
	if (dynamic_delay == 0) {
		return;
	}
	frame_target_ticks += dynamic_delay;
	uint64_t current_ticks = get_ticks_usec();
	if (current_ticks < frame_target_ticks) {
		delay_usec(frame_target_ticks - current_ticks);
	}

	// Keep the target within one delay of now, so that a long frame or a long sleep does not make
	// the pacing drift. Saturated at 0: in the first frames the ticks are below one delay.
	current_ticks = get_ticks_usec();
	const uint64_t earliest = current_ticks > dynamic_delay ? current_ticks - dynamic_delay : 0;
	frame_target_ticks = std::min(std::max(frame_target_ticks, earliest), current_ticks + dynamic_delay);
}

// Stand-in for the code-page conversion of the Windows layer: of its table of encoding names (looked up
// in upper case) only "UTF-8" is known here. The result ends with the encoding's zero terminator.
Vector<uint8_t> OS::string_to_multibyte(const String &p_encoding, const String &p_string) const {
	static const char *const known_encodings[] = { "UTF-8" };
	const String name = p_encoding.to_upper();
	const char *encoding = nullptr;
	for (const char *known : known_encodings) {
		if (name == known) {
			encoding = known;
		}
	}
	FAIL_NULL_V_MSG(encoding, Vector<uint8_t>(), "Conversion failed: Unknown encoding");
	if (p_string.is_empty()) {
		FAIL_FUNC_V_MSG(PackedByteArray(), "Conversion failed: No text to convert.");
	}
	const NarrowString bytes = p_string.to_utf8_bytes();
	Vector<uint8_t> result;
	if (result.resize(bytes.length() + 1) != OK) {
		return Vector<uint8_t>();
	}
	memcpy(result.ptrw(), bytes.get_data(), size_t(bytes.length()) + 1);
	return result;
}

uint64_t OS::get_static_memory_usage() const {
	return get_static_usage();
}

uint64_t OS::get_static_memory_peak_usage() const {
	return get_static_peak_usage();
}

Dictionary OS::get_memory_info() const {
	Dictionary meminfo;
	meminfo["physical"] = int64_t(-1);
	meminfo["free"] = int64_t(-1);
	meminfo["available"] = int64_t(-1);
	meminfo["stack"] = int64_t(-1);
	return meminfo;
}

String OS::get_user_data_dir() const {
	const String app_name = make_safe_dir_name(read_setting_text("application/config/name"));
	if (app_name.is_empty()) {
		return get_user_data_dir_for(get_engine_dir_name().path_join("app_userdata").path_join("[unnamed project]"));
	}
	if (read_setting_flag("application/config/use_custom_user_dir")) {
		String custom_dir = make_safe_dir_name(read_setting_text("application/config/custom_user_dir_name"), true);
		if (custom_dir.is_empty()) {
			custom_dir = app_name;
		}
		return get_user_data_dir_for(custom_dir);
	}
	return get_user_data_dir_for(get_engine_dir_name().path_join("app_userdata").path_join(app_name));
}

String OS::get_resource_dir() const {
	return project_resource_path();
}

int32_t OS::get_processor_count() const {
	// A system that cannot tell still has the processor this runs on.
	static const int32_t count = int32_t(std::max(1u, std::thread::hardware_concurrency()));
	return count;
}

Error OS::setup_remote_filesystem(const String &p_server_host, int32_t p_port, const String &p_password,
		String &r_project_path) {
	return remote_filesystem_client.synchronize(p_server_host, p_port, p_password, r_project_path);
}

String OS::get_platform_string(int32_t p_id) const {
	switch (p_id) {
		case PLATFORM_STRING_OPEN_IN_FILE_MANAGER:
			return "Open in File Manager";
		case PLATFORM_STRING_SHOW_IN_FILE_MANAGER:
			return "Show in File Manager";
	}
	FAIL_FUNC_V_MSG("", vformat("Couldn't find a string for platform string: %d.", p_id));
}
