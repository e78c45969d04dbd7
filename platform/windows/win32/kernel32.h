#pragma once

#include "platform/windows/win32/windef.h"

// kernel32.dll of our Win32 layer: handles and error numbers, modules, time and sleeping, the working
// directory, the environment, standard handles and the console, the user's language, critical sections
// and processor features.
namespace win32 {

// Handles and errors.
BOOL CloseHandle(HANDLE p_handle);
DWORD GetLastError();
void SetLastError(DWORD p_error);

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
// The English text of a system error number, ending with CR LF. With FORMAT_MESSAGE_ALLOCATE_BUFFER
// p_buffer receives (as LPWSTR *) a buffer to free with LocalFree. Answers the characters written
// without the terminator, or 0 with the last error set.
DWORD FormatMessageW(DWORD p_flags, const void *p_source, DWORD p_message_id, DWORD p_language_id, LPWSTR p_buffer,
		DWORD p_size, void *p_arguments);
HLOCAL LocalFree(HLOCAL p_memory);

// Modules. System library names (any case) are built into the layer; any other name is a shared
// library on disk.
HMODULE LoadLibraryW(LPCWSTR p_file_name);
HMODULE GetModuleHandleW(LPCWSTR p_module_name);
FARPROC GetProcAddress(HMODULE p_module, LPCSTR p_proc_name);
BOOL FreeLibrary(HMODULE p_module);
// The path of the module's file; a null module is the running executable (its real path, links
// resolved). Paths here are POSIX ones, as the environment's are. Answers the characters written; a
// path that does not fit is cut to p_size - 1 characters with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE p_module, LPWSTR r_file_name, DWORD p_size);

// Processes and threads.
struct PROCESS_INFORMATION {
	HANDLE hProcess;
	HANDLE hThread;
	DWORD dwProcessId;
	DWORD dwThreadId;
};
static_assert(sizeof(PROCESS_INFORMATION) == 24);

// The pseudo handle of the calling process; it needs no closing.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// Time.
union LARGE_INTEGER {
	struct {
		DWORD LowPart;
		LONG HighPart;
	} u;
	LONGLONG QuadPart;
};
static_assert(sizeof(LARGE_INTEGER) == 8);

struct FILETIME {
	DWORD dwLowDateTime;
	DWORD dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8);

struct SYSTEMTIME {
	WORD wYear;
	WORD wMonth;
	WORD wDayOfWeek;
	WORD wDay;
	WORD wHour;
	WORD wMinute;
	WORD wSecond;
	WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

struct TIME_ZONE_INFORMATION {
	LONG Bias; // Minutes: UTC = local time + Bias.
	WCHAR StandardName[32];
	SYSTEMTIME StandardDate;
	LONG StandardBias;
	WCHAR DaylightName[32];
	SYSTEMTIME DaylightDate;
	LONG DaylightBias;
};
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172);

constexpr DWORD TIME_ZONE_ID_UNKNOWN = 0;
constexpr DWORD TIME_ZONE_ID_STANDARD = 1;
constexpr DWORD TIME_ZONE_ID_DAYLIGHT = 2;
constexpr DWORD TIME_ZONE_ID_INVALID = 0xFFFFFFFFu;

BOOL QueryPerformanceCounter(LARGE_INTEGER *r_count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER *r_frequency);
void Sleep(DWORD p_milliseconds);
void GetSystemTimeAsFileTime(FILETIME *r_time);
void GetSystemTime(SYSTEMTIME *r_time);
void GetLocalTime(SYSTEMTIME *r_time);
// The zone named by TZ (or the system's); answers whether daylight time is in force now.
DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION *r_info);

// The working directory. Paths come back in drive form ("C:\dir") with backslashes.
DWORD GetCurrentDirectoryW(DWORD p_buffer_length, LPWSTR r_buffer);
BOOL SetCurrentDirectoryW(LPCWSTR p_path);
DWORD GetLongPathNameW(LPCWSTR p_short_path, LPWSTR r_long_path, DWORD p_buffer_length);

// The temporary folder ($TMPDIR, else "/tmp/"), always with one trailing "/". Answers the characters
// written, or the size needed (terminator included) when the buffer is too small.
DWORD GetTempPathW(DWORD p_buffer_length, LPWSTR r_buffer);

// The process environment, under one lock. Lengths count UTF-16 units.
constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
// The value into the buffer: answers its length, or the size needed (terminator included) when it
// does not fit; 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not defined (and 0 for a defined
// empty value that fits).
DWORD GetEnvironmentVariableW(LPCWSTR p_name, LPWSTR r_buffer, DWORD p_size);
// Defines the variable, or removes it when p_value is null. An empty name or one holding "=" is
// ERROR_INVALID_PARAMETER.
BOOL SetEnvironmentVariableW(LPCWSTR p_name, LPCWSTR p_value);

// The user's interface language (a language identifier: primary language in the low 10 bits, the
// sub-language above), from LC_ALL, LC_MESSAGES or LANG; English (United States) when none names a
// known language.
typedef WORD LANGID;
LANGID GetUserDefaultUILanguage();

// Standard handles and the console. A standard handle on a terminal is a console. A standard stream
// whose descriptor is closed has a null handle.
constexpr DWORD STD_INPUT_HANDLE = DWORD(-10);
constexpr DWORD STD_OUTPUT_HANDLE = DWORD(-11);
constexpr DWORD STD_ERROR_HANDLE = DWORD(-12);

constexpr DWORD ENABLE_PROCESSED_INPUT = 0x0001;
constexpr DWORD ENABLE_LINE_INPUT = 0x0002;
constexpr DWORD ENABLE_ECHO_INPUT = 0x0004;
constexpr DWORD ENABLE_PROCESSED_OUTPUT = 0x0001;
constexpr DWORD ENABLE_WRAP_AT_EOL_OUTPUT = 0x0002;
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

HANDLE GetStdHandle(DWORD p_std_handle);

constexpr DWORD FILE_TYPE_UNKNOWN = 0x0000;
constexpr DWORD FILE_TYPE_DISK = 0x0001;
constexpr DWORD FILE_TYPE_CHAR = 0x0002;
constexpr DWORD FILE_TYPE_PIPE = 0x0003;
constexpr DWORD FILE_TYPE_REMOTE = 0x8000;
// A regular file is a disk file, a FIFO or socket a pipe, a terminal or other device a character
// device. FILE_TYPE_UNKNOWN with the last error set when the handle cannot be examined, with
// ERROR_SUCCESS for anything else.
DWORD GetFileType(HANDLE p_file);
// One read or write of a standard handle (overlapped operations are not served: p_overlapped must be
// null). At the end of a pipe ReadFile fails with ERROR_BROKEN_PIPE; at the end of anything else it
// succeeds with 0 bytes.
BOOL ReadFile(HANDLE p_file, void *r_buffer, DWORD p_bytes_to_read, DWORD *r_bytes_read, void *p_overlapped);
BOOL WriteFile(HANDLE p_file, const void *p_buffer, DWORD p_bytes_to_write, DWORD *r_bytes_written,
		void *p_overlapped);

struct COORD {
	int16_t X;
	int16_t Y;
};
struct SMALL_RECT {
	int16_t Left;
	int16_t Top;
	int16_t Right;
	int16_t Bottom;
};
struct CONSOLE_SCREEN_BUFFER_INFO {
	COORD dwSize;
	COORD dwCursorPosition;
	WORD wAttributes;
	SMALL_RECT srWindow;
	COORD dwMaximumWindowSize;
};
static_assert(sizeof(CONSOLE_SCREEN_BUFFER_INFO) == 22);

// Character attributes: foreground in the low four bits, background in the next four.
constexpr WORD FOREGROUND_BLUE = 0x0001;
constexpr WORD FOREGROUND_GREEN = 0x0002;
constexpr WORD FOREGROUND_RED = 0x0004;
constexpr WORD FOREGROUND_INTENSITY = 0x0008;
constexpr WORD BACKGROUND_BLUE = 0x0010;
constexpr WORD BACKGROUND_GREEN = 0x0020;
constexpr WORD BACKGROUND_RED = 0x0040;
constexpr WORD BACKGROUND_INTENSITY = 0x0080;

// The attributes of the console behind the handle (every handle on one terminal shares them; a new
// console starts at 0x07) and its size. Fails with ERROR_INVALID_HANDLE for a handle that is no
// console.
BOOL GetConsoleScreenBufferInfo(HANDLE p_console, CONSOLE_SCREEN_BUFFER_INFO *r_info);
// Sets the attributes of the console behind the handle, written to it at once as a terminal colour
// sequence (the console's first attributes as the terminal's reset).
BOOL SetConsoleTextAttribute(HANDLE p_console, WORD p_attributes);
BOOL GetConsoleMode(HANDLE p_console, DWORD *r_mode);
BOOL SetConsoleMode(HANDLE p_console, DWORD p_mode);
UINT GetConsoleCP();
UINT GetConsoleOutputCP();
BOOL SetConsoleCP(UINT p_code_page);
BOOL SetConsoleOutputCP(UINT p_code_page);

constexpr DWORD CTRL_C_EVENT = 0;
constexpr DWORD CTRL_BREAK_EVENT = 1;
typedef BOOL (*PHANDLER_ROUTINE)(DWORD p_ctrl_type);
// Adds (p_add TRUE) or removes a handler; handlers run newest first on a thread of the layer, and
// when every one declines the process ends. A null handler with TRUE makes Ctrl+C ignored.
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE p_handler, BOOL p_add);

// Critical sections: a recursive lock owned by the caller's record.
struct CRITICAL_SECTION {
	void *lock; // The layer's lock object.
};
void InitializeCriticalSection(CRITICAL_SECTION *r_section);
void EnterCriticalSection(CRITICAL_SECTION *p_section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION *p_section);
void LeaveCriticalSection(CRITICAL_SECTION *p_section);
void DeleteCriticalSection(CRITICAL_SECTION *p_section);

// Processor features, from CPUID. Safe to call before the run-time library is initialised.
constexpr DWORD PF_XMMI64_INSTRUCTIONS_AVAILABLE = 10;
constexpr DWORD PF_SSE3_INSTRUCTIONS_AVAILABLE = 13;
constexpr DWORD PF_SSSE3_INSTRUCTIONS_AVAILABLE = 36;
constexpr DWORD PF_SSE4_1_INSTRUCTIONS_AVAILABLE = 37;
constexpr DWORD PF_SSE4_2_INSTRUCTIONS_AVAILABLE = 38;
constexpr DWORD PF_AVX_INSTRUCTIONS_AVAILABLE = 39;
constexpr DWORD PF_AVX2_INSTRUCTIONS_AVAILABLE = 40;
BOOL IsProcessorFeaturePresent(DWORD p_feature);

} // namespace win32
