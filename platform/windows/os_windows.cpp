#include "platform/windows/os_windows.h"

#include "core/config/engine.h"
#include "core/debugger/breakpoint_state.h"
#include "core/debugger/engine_debugger.h"
#include "core/io/dir_access_windows.h"
#include "core/io/file_access_windows.h"
#include "core/io/file_access_windows_pipe.h"
#include "core/io/ip_windows.h"
#include "core/io/logger.h"
#include "core/io/net_socket_winsock.h"
#include "core/os/main_loop.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/utf16_string.h"
#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/user32.h"
#include "platform/windows/win32/winmm.h"
#include "platform/windows/windows_terminal_logger.h"
#include "servers/display/display_server.h"

#include <algorithm>
#include <immintrin.h>

using namespace win32;

namespace {

// File times count 100 ns units from 1601-01-01; this many lie before 1970-01-01.
constexpr int64_t OS_WINDOWS_UNIX_EPOCH_FILE_TIME = 116444736000000000ll;
constexpr DWORD OS_WINDOWS_LONGEST_SLEEP_MS = INFINITE - 1;

Utf16String os_windows_wide(const String &p_text) {
	return p_text.to_utf16_units();
}

String os_windows_from_wide(const WCHAR *p_text) {
	String text;
	text.append_utf16(p_text);
	return text;
}

// Stand-in: the Windows display server does not exist yet, so no display server is one and pacing
// never waits on the message queue.
bool os_windows_display_server_is_windows(const DisplayServer *p_display_server) {
	return false;
}

// Stand-in: Main::iteration, until the frame iteration exists: one process call of the main loop,
// whose true answer ends the run.
bool os_windows_iterate_frame(MainLoop *p_main_loop) {
	return p_main_loop->process(0.0);
}

// Stand-in: naming engine threads through SetThreadDescription comes with the process entry's
// issue; the lookup answers whether the system offers it, and nothing is installed yet.
void install_windows_thread_naming() {
	HMODULE kernel32 = GetModuleHandleW(u"kernel32.dll");
	if (kernel32 != nullptr) {
		GetProcAddress(kernel32, "SetThreadDescription");
	}
}

} // namespace

OS_Windows::OS_Windows(HINSTANCE p_instance) {
	InitializeCriticalSection(&child_processes_lock);
	instance_handle = p_instance;
	// The import redirections in dinput8.dll have nothing to do here: that library never loads.
	// Stand-in: code_page_by_name stays empty until the code-page conversion fills it here.
	reset_working_directory_to_long_form();
	SetConsoleOutputCP(CP_UTF8);
	SetConsoleCP(CP_UTF8);
	CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
	// Stand-in: wasapi_driver joins the audio driver manager, and the Windows display server the
	// display-server registry under "windows", once those registries exist.
	enable_virtual_terminal_output();

	LocalVector<Logger *> loggers;
	loggers.push_back(memnew(WindowsTerminalLogger));
	replace_logger(memnew(CompositeLogger(loggers)));
}

OS_Windows::~OS_Windows() {
	CoUninitialize();
	DeleteCriticalSection(&child_processes_lock);
}

void OS_Windows::reset_working_directory_to_long_form() {
	const DWORD current_length = GetCurrentDirectoryW(0, nullptr);
	if (current_length == 0) {
		return;
	}
	Vector<WCHAR> current;
	current.resize(current_length);
	if (GetCurrentDirectoryW(current_length, current.ptrw()) == 0) {
		return;
	}
	const DWORD long_length = GetLongPathNameW(current.ptr(), nullptr, 0);
	if (long_length == 0) {
		return;
	}
	Vector<WCHAR> long_form;
	long_form.resize(long_length);
	if (GetLongPathNameW(current.ptr(), long_form.ptrw(), long_length) == 0) {
		return;
	}
	SetCurrentDirectoryW(long_form.ptr());
}

void OS_Windows::enable_virtual_terminal_output() {
	HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
	DWORD mode = 0;
	if (!GetConsoleMode(output, &mode)) {
		mode = 0;
	}
	if (!SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
		print_verbose_text("Can't set the ENABLE_VIRTUAL_TERMINAL_PROCESSING Windows console mode. `print_rich()` will "
						   "not work as expected.");
	}
}

void OS_Windows::initialize() {
	// The crash handler needs no set-up in this build.
	install_windows_thread_naming();

	FileAccessWindows::initialize();
	FileAccessWindowsPipe::initialize();
	DirAccessWindows::initialize();
	NetSocketWinSock::make_default();

	LARGE_INTEGER value;
	QueryPerformanceFrequency(&value);
	counter_frequency = value.QuadPart;
	QueryPerformanceCounter(&value);
	counter_at_start = value.QuadPart;

	detect_sleep_granularity();

	child_processes = memnew((HashMap<ProcessID, ProcessInfo>));
	ProcessInfo own;
	own.pi.hProcess = GetCurrentProcess();
	own.is_running = true;
	own.exit_code = 0xFFFFFFFFu;
	child_processes->insert(ProcessID(GetCurrentProcessId()), own);

	IPWindows::make_default();
	main_loop = nullptr;

	create_dwrite_factory();
	if (!dwrite_available) {
		print_verbose_text("Unable to load IDWriteFactory, system font support is disabled.");
	} else if (!dwrite2_available) {
		print_verbose_text("Unable to load IDWriteFactory2, automatic system font fallback is disabled.");
	}
}

void OS_Windows::detect_sleep_granularity() {
	TIMECAPS caps;
	if (timeGetDevCaps(&caps, sizeof(caps)) != TIMERR_NOERROR) {
		REPORT_ERROR("Unable to detect sleep timer resolution.");
		timer_period_ms = 1;
	} else {
		timer_period_ms = caps.wPeriodMin;
	}
	sleep_granularity_usec = uint64_t(timer_period_ms) * 1000;
	timeBeginPeriod(timer_period_ms);
}

void OS_Windows::create_dwrite_factory() {
	if (!SUCCEEDED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory,
				reinterpret_cast<IUnknown **>(&dwrite_factory)))) {
		return;
	}
	if (!SUCCEEDED(dwrite_factory->GetSystemFontCollection(&system_font_collection, FALSE))) {
		return;
	}
	dwrite_available = true;
	if (!SUCCEEDED(dwrite_factory->QueryInterface(IID_IDWriteFactory2, reinterpret_cast<void **>(&dwrite_factory2)))) {
		return;
	}
	if (!SUCCEEDED(dwrite_factory2->GetSystemFontFallback(&system_font_fallback))) {
		return;
	}
	dwrite2_available = true;
}

void OS_Windows::run() {
	if (main_loop == nullptr) {
		return;
	}
	main_loop->initialize();
	while (true) {
		DisplayServer *display_server = DisplayServer::get_singleton();
		if (display_server != nullptr) {
			display_server->process_events();
		}
		if (os_windows_iterate_frame(main_loop)) {
			break;
		}
	}
	main_loop->finalize();
}

void OS_Windows::delete_main_loop() {
	if (main_loop != nullptr) {
		memdelete(main_loop);
	}
	main_loop = nullptr;
}

void OS_Windows::finalize() {
	if (dwrite_factory2 != nullptr) {
		dwrite_factory2->Release();
		dwrite_factory2 = nullptr;
	}
	if (system_font_collection != nullptr) {
		system_font_collection->Release();
		system_font_collection = nullptr;
	}
	if (system_font_fallback != nullptr) {
		system_font_fallback->Release();
		system_font_fallback = nullptr;
	}
	if (dwrite_factory != nullptr) {
		dwrite_factory->Release();
		dwrite_factory = nullptr;
	}
	midi_driver.close();
	delete_main_loop();
}

void OS_Windows::finalize_core() {
	// Stand-in: each temporary library copy is removed with its file once dynamic libraries record
	// them; none is recorded yet. FileAccessWindows has no finalisation until the Windows file access
	// replaces it.
	temp_library_copies.clear();
	timeEndPeriod(timer_period_ms);
	if (child_processes != nullptr) {
		memdelete(child_processes);
		child_processes = nullptr;
	}
	NetSocketWinSock::cleanup();
}

uint64_t OS_Windows::get_ticks_usec() const {
	LARGE_INTEGER now;
	QueryPerformanceCounter(&now);
	const uint64_t elapsed = uint64_t(now.QuadPart - counter_at_start);
	const uint64_t frequency = uint64_t(counter_frequency);
	// Split so that the product cannot overflow however long the run.
	return (elapsed / frequency) * 1000000 + ((elapsed % frequency) * 1000000) / frequency;
}

void OS_Windows::delay_usec(uint64_t p_usec) const {
	uint64_t milliseconds = p_usec < 1000 ? 1 : p_usec / 1000;
	// INFINITE is a valid length to Sleep: a longer delay goes in pieces, so it still ends.
	while (milliseconds > 0) {
		const DWORD piece = DWORD(std::min<uint64_t>(milliseconds, OS_WINDOWS_LONGEST_SLEEP_MS));
		Sleep(piece);
		milliseconds -= piece;
	}
}

double OS_Windows::get_unix_time() const {
	FILETIME now;
	GetSystemTimeAsFileTime(&now);
	const int64_t file_time = int64_t((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime);
	return double(file_time - OS_WINDOWS_UNIX_EPOCH_FILE_TIME) / 10000000.0;
}

OS::DateTime OS_Windows::get_datetime(bool p_utc) const {
	SYSTEMTIME time;
	bool daylight = false;
	if (p_utc) {
		GetSystemTime(&time);
	} else {
		GetLocalTime(&time);
		TIME_ZONE_INFORMATION info;
		daylight = GetTimeZoneInformation(&info) == TIME_ZONE_ID_DAYLIGHT;
	}
	DateTime datetime;
	datetime.year = time.wYear;
	datetime.month = Month(time.wMonth);
	datetime.day = uint8_t(time.wDay);
	datetime.weekday = Weekday(time.wDayOfWeek);
	datetime.hour = uint8_t(time.wHour);
	datetime.minute = uint8_t(time.wMinute);
	datetime.second = uint8_t(time.wSecond);
	datetime.dst = daylight;
	return datetime;
}

OS::TimeZoneInfo OS_Windows::get_time_zone_info() const {
	TIME_ZONE_INFORMATION info;
	TimeZoneInfo zone;
	if (GetTimeZoneInformation(&info) == TIME_ZONE_ID_DAYLIGHT) {
		zone.bias = -(info.Bias + info.DaylightBias);
		zone.name = os_windows_from_wide(info.DaylightName);
	} else {
		zone.bias = -(info.Bias + info.StandardBias);
		zone.name = os_windows_from_wide(info.StandardName);
	}
	return zone;
}

void OS_Windows::add_frame_delay(bool p_can_draw, bool p_wake_for_events) {
	if (p_wake_for_events) {
		const uint64_t delay = get_frame_delay(p_can_draw);
		if (delay == 0) {
			return;
		}
		DisplayServer *display_server = DisplayServer::get_singleton();
		if (display_server != nullptr && os_windows_display_server_is_windows(display_server)) {
			MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<uint64_t>(delay / 1000, OS_WINDOWS_LONGEST_SLEEP_MS)),
					QS_ALLINPUT);
			return;
		}
	}

	const Engine *engine = Engine::get_singleton();
	const uint32_t frame_delay_ms = engine != nullptr ? engine->get_frame_delay() : 0;
	if (frame_delay_ms != 0) {
		delay_usec(uint64_t(frame_delay_ms) * 1000);
	}

	uint64_t dynamic_delay = 0;
	if (!p_can_draw || is_in_low_processor_usage_mode()) {
		dynamic_delay = uint64_t(std::max(0, get_low_processor_usage_mode_sleep_usec()));
	}
	const int32_t max_fps = engine != nullptr ? engine->get_max_fps() : 0;
	if (max_fps > 0) {
		dynamic_delay = std::max(dynamic_delay, uint64_t(1000000 / max_fps));
	}
	if (dynamic_delay == 0) {
		return;
	}

	next_frame_target_usec += dynamic_delay;
	uint64_t now = get_ticks_usec();
	if (is_in_low_processor_usage_mode()) {
		if (next_frame_target_usec > now) {
			delay_usec(next_frame_target_usec - now);
		}
	} else {
		// Sleep whole timer periods only, then spin for the rest: a sleep may overshoot by up to one
		// period, a busy-wait does not.
		if (next_frame_target_usec > now + sleep_granularity_usec) {
			const uint64_t remaining = next_frame_target_usec - (now + sleep_granularity_usec);
			const uint64_t sleep_usec = remaining - remaining % sleep_granularity_usec;
			if (sleep_usec > 0) {
				delay_usec(sleep_usec);
			}
		}
		while (get_ticks_usec() < next_frame_target_usec) {
			_mm_pause();
		}
	}

	// Keep the target within one delay of now, so that a long frame brings no burst of undelayed
	// frames and a short one no build-up of sleep. Saturated at 0: in the first frames the ticks
	// are below one delay.
	now = get_ticks_usec();
	const uint64_t earliest = now > dynamic_delay ? now - dynamic_delay : 0;
	next_frame_target_usec = std::min(std::max(next_frame_target_usec, earliest), now + dynamic_delay);
}

void OS_Windows::alert(const String &p_alert, const String &p_title) {
	const Utf16String text = os_windows_wide(p_alert);
	const Utf16String title = os_windows_wide(p_title);
	MessageBoxW(nullptr, text.get_data(), title.get_data(), MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

Error OS_Windows::set_cwd(const String &p_cwd) {
	const Utf16String path = os_windows_wide(p_cwd);
	return SetCurrentDirectoryW(path.get_data()) ? OK : ERR_CANT_OPEN;
}

String OS_Windows::get_cwd() const {
	const DWORD length = GetCurrentDirectoryW(0, nullptr);
	if (length == 0) {
		return String();
	}
	Vector<WCHAR> buffer;
	buffer.resize(length);
	if (GetCurrentDirectoryW(length, buffer.ptrw()) == 0) {
		return String();
	}
	String cwd = os_windows_from_wide(buffer.ptr());
	if (cwd.begins_with("\\\\?\\")) {
		cwd = cwd.substr(4);
	}
	return cwd.replace("\\", "/");
}

void OS_Windows::prepare_debugging() {
	SetConsoleCtrlHandler(console_ctrl_handler, TRUE);
}

BOOL console_ctrl_handler(DWORD p_ctrl_type) {
	if (p_ctrl_type != CTRL_C_EVENT) {
		return FALSE;
	}
	if (EngineDebugger::get_singleton() == nullptr) {
		return FALSE;
	}
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	if (script_debugger == nullptr) {
		return FALSE;
	}
	// This runs on the layer's control thread, whose own step state no script reads: the request is
	// posted for the main thread to take at its next line.
	script_debugger->request_step();
	return TRUE;
}
