#pragma once

#include "core/io/remote_filesystem_client.h"
#include "core/os/time_enums.h"
#include "core/reporting/error_list.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

class CompositeLogger;
class Dictionary;
class Logger;
class Main;
class MainLoop;
class Mutex;
class ScriptBacktrace;
struct Rect2;
struct Vector2;
template <class T>
class Ref;

#if defined(__GNUC__)
#define OV_PRINTF_FORMAT(m_format_index, m_first_arg) __attribute__((format(printf, m_format_index, m_first_arg)))
#else
#define OV_PRINTF_FORMAT(m_format_index, m_first_arg)
#endif

// The platform layer: one object per process, created first by the program's main and reachable
// through get_singleton. It owns the command line, the output switches, the low-processor and
// frame-pacing settings, the exit code and the restart request, and it answers questions about the
// platform. A platform layer derives from it and provides the pure virtual operations; every other
// virtual has a neutral answer here.
class OS {
	friend class Main;

	static inline OS *singleton = nullptr;

public:
	typedef int64_t ProcessID;
	// Decides feature tags that only a registered server knows.
	typedef bool (*FeatureCallback)(const String &p_feature);

	// What a standard stream is connected to.
	enum StdHandleType : int32_t {
		STD_HANDLE_INVALID,
		STD_HANDLE_CONSOLE,
		STD_HANDLE_FILE,
		STD_HANDLE_PIPE,
		STD_HANDLE_UNKNOWN,
	};

	// The user's standard folders.
	enum SystemDir : int32_t {
		SYSTEM_DIR_DESKTOP,
		SYSTEM_DIR_DCIM,
		SYSTEM_DIR_DOCUMENTS,
		SYSTEM_DIR_DOWNLOADS,
		SYSTEM_DIR_MOVIES,
		SYSTEM_DIR_MUSIC,
		SYSTEM_DIR_PICTURES,
		SYSTEM_DIR_RINGTONES,
	};

	// Texts the platform words its own way.
	enum PlatformString : int32_t {
		PLATFORM_STRING_OPEN_IN_FILE_MANAGER,
		PLATFORM_STRING_SHOW_IN_FILE_MANAGER,
	};

	// A reading of the system clock.
	struct DateTime {
		int64_t year = 0;
		Month month = MONTH_JANUARY;
		uint8_t day = 1;
		Weekday weekday = WEEKDAY_SUNDAY;
		uint8_t hour = 0;
		uint8_t minute = 0;
		uint8_t second = 0;
		bool dst = false; // Daylight saving time in effect.
	};

	// The system's time zone.
	struct TimeZoneInfo {
		int32_t bias = 0; // Minutes added to UTC to get local time.
		String name;
	};

private:
	// Every printed message and report goes through it; owned.
	CompositeLogger *logger = nullptr;
	// Microseconds on the tick clock at which the next frame is due; paced by add_frame_delay.
	uint64_t frame_target_ticks = 0;

	uint64_t dynamic_frame_delay(bool p_can_draw) const;

protected:
	String executable_path; // Emptied at shut-down.
	List<String> cmdline_args;
	List<String> cmdline_user_args; // The arguments after the user-argument separator.
	bool low_processor_usage_mode = false;
	int32_t low_processor_usage_mode_sleep_usec = 10000;
	bool delta_smoothing = false;
	bool stdout_verbose = false; // "-v", "--verbose" or the verbose-output setting.
	bool stdout_debug = false; // "-d" or "--debug".
	int32_t exit_code = 0;
	bool hidpi_allowed = false;
	bool per_pixel_transparency_allowed = false;
	bool stdout_enabled = true; // Gates print and print_rich.
	bool stderr_enabled = true; // Gates print_error and printerr.
	bool writing_movie = false; // Answers the feature tag "movie".
	bool restart_on_exit = false;
	List<String> restart_arguments;
	bool benchmarking = false;
	String benchmark_file;
	FeatureCallback feature_callback = nullptr;
	bool separate_rendering_thread = false;
	RemoteFilesystemClient remote_filesystem_client;

	// Puts a platform's own composite in place of the default one, which is deleted; owned from then on.
	void replace_logger(CompositeLogger *p_logger);

public:
	// The one OS object; null before it exists and after it is destroyed.
	static OS *get_singleton() { return singleton; }

	OS();
	virtual ~OS();
	OS(const OS &) = delete;
	OS &operator=(const OS &) = delete;

	uint64_t get_ticks_msec() const { return get_ticks_usec() / 1000; }
	// The command key is Ctrl on this platform, not the meta key.
	static constexpr bool command_is_meta() { return false; }

	// Output. Formatted like printf and handed to the loggers when the matching switch is on. Outside
	// text goes in as a "%s" argument, never as the format.
	void print(const char *p_format, ...) OV_PRINTF_FORMAT(2, 3);
	void print_rich(const char *p_format, ...) OV_PRINTF_FORMAT(2, 3);
	void printerr(const char *p_format, ...) OV_PRINTF_FORMAT(2, 3);
	// One error report for the loggers: the kind with the message (or else the error text), its
	// location, then the script backtraces that have frames.
	void print_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
			const char *p_rationale, bool p_editor_notify, ErrorKind p_kind,
			const LocalVector<Ref<ScriptBacktrace>> &p_script_backtraces);
	// Appends a logger to the composite (making one when there is none); the OS owns it from then on.
	void add_logger(Logger *p_logger);

	void set_stdout_enabled(bool p_enabled) { stdout_enabled = p_enabled; }
	bool is_stdout_enabled() const { return stdout_enabled; }
	void set_stderr_enabled(bool p_enabled) { stderr_enabled = p_enabled; }
	bool is_stderr_enabled() const { return stderr_enabled; }

	void set_delta_smoothing(bool p_enabled) { delta_smoothing = p_enabled; }
	bool is_delta_smoothing_enabled() const { return delta_smoothing; }
	bool is_stdout_verbose() const { return stdout_verbose; }
	// Whether rendering runs on a thread of its own (set at start-up from the thread model setting).
	bool is_separate_thread_rendering_enabled() const { return separate_rendering_thread; }
	bool is_stdout_debug_enabled() const { return stdout_debug; }

	// The language part of the locale: its first three characters without underscores.
	String get_locale_language() const;

	// Built-in tags first, then the platform, the feature callback and the project's custom tags.
	bool has_feature(const String &p_feature);
	void set_feature_callback(FeatureCallback p_callback) { feature_callback = p_callback; }

	void set_restart_on_exit(bool p_restart, const List<String> &p_restart_arguments);
	bool is_restart_on_exit_set() const { return restart_on_exit; }
	List<String> get_restart_on_exit_arguments() const { return restart_arguments; }

	void set_benchmarking(bool p_enabled) { benchmarking = p_enabled; }
	bool is_benchmarking() const { return benchmarking; }
	void set_benchmark_file(const String &p_file) { benchmark_file = p_file; }
	const String &get_benchmark_file() const { return benchmark_file; }

	// Creates the user data folder, with its parents, when it does not exist.
	void ensure_user_data_dir();
	// A folder name (or, with paths allowed, a relative path) safe on every file system: the
	// forbidden characters become "-", and trailing dots go.
	static String make_safe_dir_name(const String &p_dir_name, bool p_allow_paths = false);

	// The empty file ".recovery_mode_lock" in the user data folder, present while a run is in
	// progress.
	void create_recovery_lock();
	void remove_recovery_lock();

	// Start-up and shut-down.
	virtual void initialize() = 0;
	virtual void initialize_late() = 0;
	virtual void set_main_loop(MainLoop *p_main_loop) = 0;
	virtual void delete_main_loop() = 0;
	virtual void finalize() = 0;
	virtual void finalize_core() = 0;
	// The path arrives as UTF-8 bytes.
	virtual void set_cmdline(const char *p_executable_path, const List<String> &p_args,
			const List<String> &p_user_args);

	virtual bool check_internal_feature_support(const String &p_feature) = 0;
	virtual Vector<String> get_video_adapter_driver_info() const = 0;
	virtual int32_t get_user_gpu_preference() const { return 0; }

	virtual String get_stdin_string(int64_t p_buffer_size) = 0;
	// Whether standard input has reached its end, so that no read will bring more; an empty line from
	// get_stdin_string alone cannot tell.
	virtual bool has_stdin_ended() const { return false; }
	virtual Vector<uint8_t> get_stdin_buffer(int64_t p_buffer_size) = 0;
	virtual StdHandleType get_stdin_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stdout_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stderr_type() const { return STD_HANDLE_UNKNOWN; }

	virtual Error get_entropy(uint8_t *r_buffer, int32_t p_bytes) = 0;
	virtual String get_system_ca_certificates() { return String(); }

	// Forwarded to the MIDI driver; without one, reported.
	virtual Vector<String> get_connected_midi_inputs();
	virtual void open_midi_inputs();
	virtual void close_midi_inputs();

	// The largest rectangle of the picture's aspect that fits the area, centred in it.
	virtual Rect2 fit_rect_keeping_aspect(const Vector2 &p_area_size, const Vector2 &p_picture_size) const;
	// Writes "title: text" to standard error.
	virtual void alert(const String &p_alert, const String &p_title = "ALERT!");

	virtual Error open_dynamic_library(const String &p_path, void *&r_library_handle);
	virtual Error close_dynamic_library(void *p_library_handle);
	virtual Error get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name,
			void *&r_symbol_handle, bool p_optional = false);

	virtual void set_low_processor_usage_mode(bool p_enabled) { low_processor_usage_mode = p_enabled; }
	virtual bool is_in_low_processor_usage_mode() const { return low_processor_usage_mode; }
	virtual void set_low_processor_usage_mode_sleep_usec(int32_t p_usec) {
		low_processor_usage_mode_sleep_usec = p_usec;
	}
	virtual int32_t get_low_processor_usage_mode_sleep_usec() const { return low_processor_usage_mode_sleep_usec; }

	virtual Vector<String> get_system_fonts() const { return Vector<String>(); }
	virtual String get_system_font_path(const String &p_font_name, int32_t p_weight = 400, int32_t p_stretch = 100,
			bool p_italic = false) const;
	virtual Vector<String> get_system_font_path_for_text(const String &p_font_name, const String &p_text,
			const String &p_locale = String(), const String &p_script = String(), int32_t p_weight = 400,
			int32_t p_stretch = 100, bool p_italic = false) const;
	virtual String get_executable_path() const { return executable_path; }

	// Processes.
	virtual Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe = nullptr,
			int32_t *r_exitcode = nullptr, bool p_read_stderr = false, Mutex *p_pipe_mutex = nullptr,
			bool p_open_console = false) = 0;
	virtual Dictionary execute_with_pipe(const String &p_path, const List<String> &p_arguments,
			bool p_blocking = true);
	virtual Error create_process(const String &p_path, const List<String> &p_arguments,
			ProcessID *r_child_id = nullptr, bool p_open_console = false) = 0;
	// Another instance of this program with the given arguments.
	virtual Error create_instance(const List<String> &p_arguments, ProcessID *r_child_id = nullptr);
	virtual Error open_with_program(const String &p_program_path, const List<String> &p_paths);
	virtual Error kill(const ProcessID &p_pid) = 0;
	virtual int32_t get_process_id() const { return -1; }
	virtual bool is_process_running(const ProcessID &p_pid) const = 0;
	virtual int32_t get_process_exit_code(const ProcessID &p_pid) const = 0;
	virtual void vibrate_device(int32_t p_duration_ms, float p_amplitude = -1.0f) {}

	virtual Error shell_open(const String &p_uri) { return ERR_UNAVAILABLE; }
	// Opens the folder holding the path (or the path itself when it is a folder).
	virtual Error shell_show_in_file_manager(String p_path, bool p_open_folder = true);
	virtual Error set_cwd(const String &p_cwd) { return ERR_CANT_OPEN; }
	virtual String get_cwd() const { return "."; }

	virtual bool has_environment(const String &p_var) const = 0;
	virtual String get_environment(const String &p_var) const = 0;
	virtual void set_environment(const String &p_var, const String &p_value) const = 0;
	virtual void unset_environment(const String &p_var) const = 0;
	virtual void load_shell_environment() const {}

	virtual String get_name() const = 0;
	// The name in lower case; also a feature tag.
	virtual String get_identifier() const { return get_name().to_lower(); }
	virtual String get_distribution_name() const = 0;
	virtual String get_version() const = 0;
	virtual String get_version_alias() const { return get_version(); }
	virtual List<String> get_cmdline_args() const { return cmdline_args; }
	virtual List<String> get_cmdline_user_args() const { return cmdline_user_args; }
	// Appended by start-up after the command line's own arguments.
	virtual List<String> get_platform_args() const { return List<String>(); }
	virtual String get_model_name() const { return "GenericDevice"; }

	virtual MainLoop *get_main_loop() const = 0;
	// Called between the steps of the scene-type registration.
	virtual void yield_during_setup() {}

	// Time.
	virtual DateTime get_datetime(bool p_utc = false) const = 0;
	virtual TimeZoneInfo get_time_zone_info() const = 0;
	// Seconds since 1970-01-01 UTC, with the fraction.
	virtual double get_unix_time() const { return 0; }
	virtual void delay_usec(uint64_t p_usec) const = 0;
	// Sleeps for the engine's frame delay and paces frames to the frame-rate limit or the
	// low-processor sleep. Called once per frame.
	virtual void add_frame_delay(bool p_can_draw, bool p_wake_for_events);
	// The microseconds add_frame_delay aims to spend per frame.
	virtual uint64_t get_frame_delay(bool p_can_draw) const;
	// Microseconds since the OS layer was initialised; never decreases.
	virtual uint64_t get_ticks_usec() const = 0;

	virtual bool is_userfs_persistent() const { return true; }

	virtual String multibyte_to_string(const String &p_encoding, const Vector<uint8_t> &p_array) const;
	virtual Vector<uint8_t> string_to_multibyte(const String &p_encoding, const String &p_string) const;

	virtual void disable_crash_handler() {}
	virtual bool is_crash_handler_disabled() const { return false; }
	// Called when the engine debugger starts.
	virtual void prepare_debugging() {}
	// Lets the console's interrupt key break into the console debugger; nothing by default.
	virtual void initialize_debug_break_handler() {}

	virtual uint64_t get_static_memory_usage() const;
	virtual uint64_t get_static_memory_peak_usage() const;
	// "physical", "free", "available" and "stack" in bytes; -1 where unknown.
	virtual Dictionary get_memory_info() const;

	virtual String get_locale() const { return "en"; }
	// Where a pack inside the executable begins; 0 when there is none.
	virtual uint64_t get_embedded_pack_offset() const { return 0; }

	// Folders.
	virtual String get_engine_dir_name() const { return "orvel"; }
	virtual String get_data_dir() const { return "."; }
	virtual String get_config_dir() const { return "."; }
	virtual String get_cache_dir() const { return "."; }
	virtual String get_temp_dir() const { return "."; }
	// An image start-up gives the main window when the display server supports window images.
	virtual String get_platform_window_image_path() const { return String(); }
	virtual String get_user_data_dir_for(const String &p_user_dir) const { return "."; }
	// Named after the project, or after the project's own folder name when it asks for one.
	virtual String get_user_data_dir() const;
	virtual String get_resource_dir() const;
	virtual String get_system_dir(SystemDir p_dir, bool p_shared_storage = true) const { return "."; }
	virtual String expand_home_path(const String &p_path) const { return p_path; }
	virtual Error move_to_trash(const String &p_path) { return FAILED; }

	virtual int32_t get_exit_code() const { return exit_code; }
	virtual void set_exit_code(int32_t p_code) { exit_code = p_code; }

	// The number of logical processors, read once.
	virtual int32_t get_processor_count() const;
	virtual String get_processor_name() const { return String(); }
	virtual int32_t get_default_thread_pool_size() const { return get_processor_count(); }
	virtual String get_unique_id() const { return String(); }

	virtual bool is_sandboxed() const { return false; }
	virtual bool request_permission(const String &p_name) { return true; }
	virtual bool request_permissions() { return true; }
	virtual Vector<String> get_granted_permissions() const { return Vector<String>(); }
	virtual void revoke_granted_permissions() {}

	// Start-up measurements; nothing is measured here.
	virtual void benchmark_begin_measure(const String &p_context, const String &p_what) {}
	virtual void benchmark_end_measure(const String &p_context, const String &p_what) {}
	virtual void benchmark_dump() {}

	// Brings the project's files from a remote file server; r_project_path names the local cache folder
	// on entry and the folder of the synchronised files after success.
	virtual Error setup_remote_filesystem(const String &p_server_host, int32_t p_port, const String &p_password,
			String &r_project_path);
	// The preferred family of compressed texture formats: 0 for S3TC/BPTC, 1 for ETC2/ASTC.
	virtual int32_t get_texture_format_preference() const { return 0; }

	// Called while the project's extensions load.
	virtual void load_platform_extensions() {}
	// "Open in File Manager" and "Show in File Manager"; any other id is reported.
	virtual String get_platform_string(int32_t p_id) const;
};
