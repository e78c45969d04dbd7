#pragma once

#include "platform/windows/win32/windef.h"

// user32.dll of our Win32 layer: message boxes and the per-thread message queue with its wait.
namespace win32 {

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr int32_t IDOK = 1;

// Nobody is there to press a button: the box is recorded, "caption: text" goes to standard error and
// the answer is IDOK. Safe to call before the run-time library is initialised.
int32_t MessageBoxW(HWND p_owner, LPCWSTR p_text, LPCWSTR p_caption, UINT p_type);

struct POINT {
	LONG x;
	LONG y;
};

struct MSG {
	HWND hwnd;
	UINT message;
	WPARAM wParam;
	LPARAM lParam;
	DWORD time;
	POINT pt;
	DWORD lPrivate;
};
static_assert(sizeof(MSG) == 48);

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr DWORD QS_ALLINPUT = 0x04FF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// Queues a message for a thread of this process (one that called GetCurrentThreadId).
BOOL PostThreadMessageW(DWORD p_thread_id, UINT p_message, WPARAM p_wparam, LPARAM p_lparam);
BOOL PeekMessageW(MSG *r_message, HWND p_window, UINT p_filter_min, UINT p_filter_max, UINT p_remove);
// Waits until the calling thread's queue holds a message or the time is up. Only the form without
// handles exists so far: WAIT_OBJECT_0 + p_count for a message, WAIT_TIMEOUT, or WAIT_FAILED.
DWORD MsgWaitForMultipleObjects(DWORD p_count, const HANDLE *p_handles, BOOL p_wait_all, DWORD p_milliseconds,
		DWORD p_wake_mask);

} // namespace win32
