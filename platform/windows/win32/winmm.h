#pragma once

#include "platform/windows/win32/windef.h"

// winmm.dll of our Win32 layer: the multimedia timer resolution. Sleeps here are as fine as the
// system allows, so the smallest period offered is 1 ms.
namespace win32 {

typedef UINT MMRESULT;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

struct TIMECAPS {
	UINT wPeriodMin;
	UINT wPeriodMax;
};
static_assert(sizeof(TIMECAPS) == 8);

MMRESULT timeGetDevCaps(TIMECAPS *r_caps, UINT p_size);
MMRESULT timeBeginPeriod(UINT p_period);
MMRESULT timeEndPeriod(UINT p_period);

} // namespace win32
