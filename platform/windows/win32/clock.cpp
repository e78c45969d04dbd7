#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"
#include "platform/windows/win32/winmm.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace win32 {

namespace {

// File times count 100 ns units from 1601-01-01; this many lie before 1970-01-01.
constexpr uint64_t CLOCK_UNIX_EPOCH_FILE_TIME = 116444736000000000ull;
constexpr int64_t CLOCK_NANOSECONDS = 1000000000;

SYSTEMTIME clock_system_time_from(const struct tm &p_tm, uint64_t p_file_time) {
	SYSTEMTIME time;
	time.wYear = WORD(p_tm.tm_year + 1900);
	time.wMonth = WORD(p_tm.tm_mon + 1);
	time.wDayOfWeek = WORD(p_tm.tm_wday);
	time.wDay = WORD(p_tm.tm_mday);
	time.wHour = WORD(p_tm.tm_hour);
	time.wMinute = WORD(p_tm.tm_min);
	time.wSecond = WORD(p_tm.tm_sec);
	time.wMilliseconds = WORD((p_file_time / 10000) % 1000);
	return time;
}

// Seconds since 1970 of a file time, floored.
time_t clock_unix_seconds(uint64_t p_file_time) {
	const int64_t units = int64_t(p_file_time - CLOCK_UNIX_EPOCH_FILE_TIME);
	int64_t seconds = units / 10000000;
	if (units % 10000000 < 0) {
		seconds--;
	}
	return time_t(seconds);
}

// The local time of a file time under TZ as it is now.
struct tm clock_local_tm(uint64_t p_file_time) {
	tzset();
	const time_t seconds = clock_unix_seconds(p_file_time);
	struct tm local;
	memset(&local, 0, sizeof(local));
	localtime_r(&seconds, &local);
	return local;
}

void clock_copy_name(WCHAR *r_name, const char *p_name) {
	const std::u16string name = layer::to_utf16(p_name != nullptr ? p_name : "");
	size_t i = 0;
	for (; i < name.size() && i < 31; i++) {
		r_name[i] = name[i];
	}
	r_name[i] = 0;
}

} // namespace

namespace layer {

bool fake_clock_on() {
	SimState &state = sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.fake_clock;
}

void fake_clock_pass_ms(DWORD p_milliseconds) {
	SimState &state = sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.counter += int64_t(p_milliseconds) * state.frequency / 1000;
	state.file_time += uint64_t(p_milliseconds) * 10000;
}

uint64_t system_file_time() {
	{
		SimState &state = sim_state();
		std::lock_guard<std::mutex> guard(state.mutex);
		if (state.fake_clock) {
			return state.file_time;
		}
	}
	struct timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	return CLOCK_UNIX_EPOCH_FILE_TIME + uint64_t(now.tv_sec) * 10000000 + uint64_t(now.tv_nsec) / 100;
}

} // namespace layer

BOOL QueryPerformanceCounter(LARGE_INTEGER *r_count) {
	if (r_count == nullptr) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	layer::SimState &state = layer::sim_state();
	if (state.fake_clock.load(std::memory_order_relaxed)) {
		std::lock_guard<std::mutex> guard(state.mutex);
		r_count->QuadPart = state.counter;
		state.counter += state.counter_step;
		return TRUE;
	}
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	r_count->QuadPart = int64_t(now.tv_sec) * CLOCK_NANOSECONDS + now.tv_nsec;
	return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER *r_frequency) {
	if (r_frequency == nullptr) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	r_frequency->QuadPart = state.fake_clock ? state.frequency : CLOCK_NANOSECONDS;
	return TRUE;
}

void Sleep(DWORD p_milliseconds) {
	bool fake = false;
	{
		layer::SimState &state = layer::sim_state();
		std::lock_guard<std::mutex> guard(state.mutex);
		fake = state.fake_clock;
		if (fake) {
			state.sleeps.push_back(p_milliseconds);
		}
	}
	if (fake) {
		layer::fake_clock_pass_ms(p_milliseconds);
		return;
	}
	struct timespec wait = { time_t(p_milliseconds / 1000), long(p_milliseconds % 1000) * 1000000 };
	while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
	}
}

void GetSystemTimeAsFileTime(FILETIME *r_time) {
	const uint64_t now = layer::system_file_time();
	r_time->dwLowDateTime = DWORD(now);
	r_time->dwHighDateTime = DWORD(now >> 32);
}

void GetSystemTime(SYSTEMTIME *r_time) {
	const uint64_t now = layer::system_file_time();
	const time_t seconds = clock_unix_seconds(now);
	struct tm utc;
	memset(&utc, 0, sizeof(utc));
	gmtime_r(&seconds, &utc);
	*r_time = clock_system_time_from(utc, now);
}

void GetLocalTime(SYSTEMTIME *r_time) {
	const uint64_t now = layer::system_file_time();
	*r_time = clock_system_time_from(clock_local_tm(now), now);
}

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION *r_info) {
	if (r_info == nullptr) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return TIME_ZONE_ID_INVALID;
	}
	memset(r_info, 0, sizeof(*r_info));
	const struct tm local = clock_local_tm(layer::system_file_time());
	// glibc keeps the standard offset in seconds west of UTC, which is the bias in minutes times 60.
	r_info->Bias = LONG(timezone / 60);
	r_info->StandardBias = 0;
	clock_copy_name(r_info->StandardName, tzname[0]);
	clock_copy_name(r_info->DaylightName, tzname[1]);
	if (!daylight) {
		return TIME_ZONE_ID_UNKNOWN;
	}
	if (local.tm_isdst > 0) {
		r_info->DaylightBias = LONG(-local.tm_gmtoff / 60) - r_info->Bias;
		return TIME_ZONE_ID_DAYLIGHT;
	}
	r_info->DaylightBias = -60;
	return TIME_ZONE_ID_STANDARD;
}

MMRESULT timeGetDevCaps(TIMECAPS *r_caps, UINT p_size) {
	if (r_caps == nullptr || p_size < sizeof(TIMECAPS) || layer::sim_failure(sim::Failure::TIMER_CAPS)) {
		return TIMERR_NOCANDO;
	}
	r_caps->wPeriodMin = 1;
	r_caps->wPeriodMax = 1000000;
	return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT p_period) {
	if (p_period == 0) {
		return TIMERR_NOCANDO;
	}
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.timer_period_calls.push_back("begin " + std::to_string(p_period));
	return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT p_period) {
	if (p_period == 0) {
		return TIMERR_NOCANDO;
	}
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	state.timer_period_calls.push_back("end " + std::to_string(p_period));
	return TIMERR_NOERROR;
}

} // namespace win32
