#pragma once

#include "core/os/os.h"
#include "core/templates/hash_map.h"
#include "platform/windows/audio_driver_wasapi.h"
#include "platform/windows/midi_driver_winmidi.h"
#include "platform/windows/win32/dwrite.h"
#include "platform/windows/win32/kernel32.h"

#include <atomic>
#include <cstdint>

// The Windows platform layer: the one OS object of the process, built on the program's own stack
// before anything else of the engine. It keeps the tick clock on the performance counter, paces
// frames with whole timer periods plus a busy-wait, drives the main loop, and owns the system
// resources the engine shares (COM on the main thread, the timer period, DirectWrite, the table
// of child processes). Services specified elsewhere answer as the base does until they land.
class OS_Windows : public OS {
public:
	// A process this layer started, under its id in child_processes.
	struct ProcessInfo {
		win32::PROCESS_INFORMATION pi = {};
		bool is_running = true;
		win32::DWORD exit_code = 0;
	};

private:
	uint64_t next_frame_target_usec = 0; // get_ticks_usec at which the next frame is due.
	int64_t counter_at_start = 0; // Performance counter at initialize: the origin of the ticks.
	int64_t counter_frequency = 0; // Performance counter counts per second.
	uint64_t sleep_granularity_usec = 1000; // Timer resolution; sleeps are whole multiples of it.
	win32::UINT timer_period_ms = 1; // The multimedia timer period begun by initialize.
	win32::HINSTANCE instance_handle = nullptr;
	MainLoop *main_loop = nullptr; // Owned.
	AudioDriverWASAPI wasapi_driver;
	MIDIDriverWinMidi midi_driver;
	bool crash_handler_disabled = false;
	win32::HWND main_window_handle = nullptr; // Set by the display server once its window exists.
	win32::IDWriteFactory *dwrite_factory = nullptr;
	win32::IDWriteFactory2 *dwrite_factory2 = nullptr;
	win32::IDWriteFontCollection *system_font_collection = nullptr;
	win32::IDWriteFontFallback *system_font_fallback = nullptr;
	bool dwrite_available = false; // Factory and font collection obtained.
	bool dwrite2_available = false; // Second factory interface and font fallback obtained.
	HashMap<win32::HMODULE, String> temp_library_copies; // Library to the temporary copy loaded for it.
	HashMap<String, int32_t> code_page_by_name; // Code-page name to number.
	HashMap<ProcessID, ProcessInfo> *child_processes = nullptr; // Owned; under child_processes_lock.
	win32::CRITICAL_SECTION child_processes_lock;
	mutable std::atomic<bool> stdin_ended{ false }; // A read of the standard input found its end.

	void reset_working_directory_to_long_form();
	void enable_virtual_terminal_output();
	void detect_sleep_granularity();
	void create_dwrite_factory();

public:
	explicit OS_Windows(win32::HINSTANCE p_instance);
	~OS_Windows() override;

	// Drives the main loop until an iteration asks to quit.
	void run();

	void set_main_window(win32::HWND p_window) { main_window_handle = p_window; }
	win32::HWND get_main_window() const { return main_window_handle; }
	bool is_dwrite_available() const { return dwrite_available; }
	bool is_dwrite2_available() const { return dwrite2_available; }
	uint64_t get_sleep_granularity_usec() const { return sleep_granularity_usec; }
	// The frame target add_frame_delay paces to, in ticks.
	uint64_t get_next_frame_target_usec() const { return next_frame_target_usec; }

	void initialize() override;
	void initialize_late() override {}
	void set_main_loop(MainLoop *p_main_loop) override { main_loop = p_main_loop; }
	void delete_main_loop() override;
	void finalize() override;
	void finalize_core() override;

	bool check_internal_feature_support(const String &p_feature) override { return false; }
	Vector<String> get_video_adapter_driver_info() const override { return Vector<String>(); }
	// One read of the standard input, decoded as UTF-8 with CR LF as LF and no trailing LF.
	String get_stdin_string(int64_t p_buffer_size) override;
	bool has_stdin_ended() const override { return stdin_ended.load(); }
	// One read of the standard input: the bytes read.
	Vector<uint8_t> get_stdin_buffer(int64_t p_buffer_size) override;
	StdHandleType get_stdin_type() const override;
	StdHandleType get_stdout_type() const override;
	StdHandleType get_stderr_type() const override;
	Error get_entropy(uint8_t *r_buffer, int32_t p_bytes) override { return ERR_UNAVAILABLE; }

	void alert(const String &p_alert, const String &p_title = "ALERT!") override;

	Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe = nullptr,
			int32_t *r_exitcode = nullptr, bool p_read_stderr = false, Mutex *p_pipe_mutex = nullptr,
			bool p_open_console = false) override {
		return ERR_UNAVAILABLE;
	}
	Error create_process(const String &p_path, const List<String> &p_arguments, ProcessID *r_child_id = nullptr,
			bool p_open_console = false) override {
		return ERR_UNAVAILABLE;
	}
	Error kill(const ProcessID &p_pid) override { return ERR_UNAVAILABLE; }
	bool is_process_running(const ProcessID &p_pid) const override { return false; }
	int32_t get_process_exit_code(const ProcessID &p_pid) const override { return -1; }

	Error set_cwd(const String &p_cwd) override;
	String get_cwd() const override;

	// Defined, also with an empty value.
	bool has_environment(const String &p_var) const override;
	String get_environment(const String &p_var) const override;
	void set_environment(const String &p_var, const String &p_value) const override;
	void unset_environment(const String &p_var) const override;

	// The interface language as a locale name ("en_US"); "en" for a language the table lacks.
	String get_locale() const override;
	String get_executable_path() const override;
	// The raw-data offset of the executable's "pck" section; 0 without one.
	uint64_t get_embedded_pack_offset() const override;

	// Folders, all with "/" separators. The cache and temporary folders are found once per process.
	String get_config_dir() const override;
	String get_data_dir() const override;
	String get_cache_dir() const override;
	String get_temp_dir() const override;
	String get_engine_dir_name() const override { return "Orvel"; }
	String get_user_data_dir_for(const String &p_user_dir) const override;
	String get_system_dir(SystemDir p_dir, bool p_shared_storage = true) const override;
	// A leading "~" (alone or before a separator) becomes the user's profile folder.
	String expand_home_path(const String &p_path) const override;

	String get_name() const override { return "Windows"; }
	String get_distribution_name() const override { return get_name(); }
	String get_version() const override { return String(); }

	MainLoop *get_main_loop() const override { return main_loop; }

	DateTime get_datetime(bool p_utc = false) const override;
	TimeZoneInfo get_time_zone_info() const override;
	double get_unix_time() const override;
	void delay_usec(uint64_t p_usec) const override;
	void add_frame_delay(bool p_can_draw, bool p_wake_for_events) override;
	uint64_t get_ticks_usec() const override;

	void disable_crash_handler() override { crash_handler_disabled = true; }
	bool is_crash_handler_disabled() const override { return crash_handler_disabled; }
	void prepare_debugging() override;
};

// The console control handler prepare_debugging registers: Ctrl+C with an active script debugger
// becomes a step request to the thread running scripts; anything else goes on to the next handler.
win32::BOOL console_ctrl_handler(win32::DWORD p_ctrl_type);
