#pragma once

#include "platform/windows/win32/ole32.h"

#include <cstdint>
#include <string>
#include <vector>

// The test interface of our Win32 layer: sets up and observes the simulated system. Tests only;
// product code never includes it. reset() returns every setting to the real system's behaviour.
namespace win32::sim {

void reset();

// The fake clock. While on, the performance counter and the system time move only when told, when
// Sleep or a message wait passes time, or by a fixed step on every counter read (which lets a
// busy-wait on the counter end).
void use_fake_clock(bool p_fake);
void set_performance_frequency(int64_t p_counts_per_second);
void set_performance_counter(int64_t p_count);
int64_t get_performance_counter();
void set_counter_step_per_read(int64_t p_counts);
// 100 ns units since 1601-01-01, as GetSystemTimeAsFileTime reports it.
void set_system_file_time(uint64_t p_file_time);
// Every Sleep and message wait (milliseconds) in order while the fake clock is on.
std::vector<DWORD> sleeps();
std::vector<DWORD> message_waits();
void clear_sleeps();

// The multimedia timer periods begun and not yet ended, and every call in order ("begin 1", "end 1").
std::vector<std::string> timer_period_calls();

// Message boxes shown since the last reset.
struct MessageBoxRecord {
	std::u16string text;
	std::u16string caption;
	UINT style = 0;
};
std::vector<MessageBoxRecord> message_boxes();

// Switches that make one call of the system fail.
enum class Failure {
	TIMER_CAPS, // timeGetDevCaps answers TIMERR_NOCANDO.
	SET_CONSOLE_MODE, // SetConsoleMode fails with ERROR_INVALID_HANDLE.
};
void set_failure(Failure p_failure, bool p_fail);

// The system's answer for one processor feature, in place of CPUID's.
void set_processor_feature(DWORD p_feature, bool p_present);

// Makes a standard handle a console (or not), whatever it is connected to, with the given mode.
void set_console(DWORD p_std_handle, bool p_console, DWORD p_mode);

// Connects a standard handle to another descriptor in place of 0, 1 or 2 (-1: none, as if closed).
// The descriptor stays the caller's.
void set_std_handle_fd(DWORD p_std_handle, int p_fd);

// The user's interface language, in place of the one the locale variables name (0: those again).
void set_ui_language(WORD p_language);

// Hides one export of a built-in module from GetProcAddress ("kernel32.dll", "SetThreadDescription").
void hide_export(const std::string &p_module, const std::string &p_proc_name);

// Drive letters and network roots: a path on the letter (or under the "\\server\share" root) lives
// under the POSIX folder.
void map_drive(char16_t p_letter, const std::string &p_root);
void map_network_root(const std::u16string &p_server_share, const std::string &p_root);

// A class CoCreateInstance can create; the factory answers a new object holding one reference.
typedef IUnknown *(*ClassFactory)();
void register_com_class(const CLSID &p_clsid, ClassFactory p_factory);

} // namespace win32::sim
