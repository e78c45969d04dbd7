#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/sim.h"
#include "platform/windows/win32/user32.h"
#include "platform/windows/win32/winmm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

using namespace win32;

namespace {

constexpr uint64_t SYSTEM_UNIX_EPOCH_FILE_TIME = 116444736000000000ull;

// Sets TZ for one scope and gives the old value back.
class SystemScopedZone {
	std::string saved;
	bool had = false;

public:
	explicit SystemScopedZone(const char *p_zone) {
		const char *old = getenv("TZ");
		had = old != nullptr;
		saved = had ? old : "";
		setenv("TZ", p_zone, 1);
		tzset();
	}
	~SystemScopedZone() {
		if (had) {
			setenv("TZ", saved.c_str(), 1);
		} else {
			unsetenv("TZ");
		}
		tzset();
	}
};

} // namespace

class Win32System : public testing::Test {
protected:
	void SetUp() override { sim::reset(); }
	void TearDown() override { sim::reset(); }
};

TEST_F(Win32System, TheFakeClockMovesWhenToldWhenSleepingAndOnEveryRead) {
	sim::use_fake_clock(true);
	sim::set_performance_frequency(1000000);
	sim::set_performance_counter(500);
	LARGE_INTEGER value;
	ASSERT_TRUE(QueryPerformanceFrequency(&value));
	EXPECT_EQ(value.QuadPart, 1000000);
	ASSERT_TRUE(QueryPerformanceCounter(&value));
	EXPECT_EQ(value.QuadPart, 500);
	Sleep(3);
	Sleep(0);
	QueryPerformanceCounter(&value);
	EXPECT_EQ(value.QuadPart, 3500);
	EXPECT_EQ(sim::sleeps(), (std::vector<DWORD>{ 3, 0 }));
	sim::set_counter_step_per_read(7);
	QueryPerformanceCounter(&value);
	QueryPerformanceCounter(&value);
	EXPECT_EQ(value.QuadPart, 3507);
}

TEST_F(Win32System, TheRealCounterCountsNanosecondsForward) {
	LARGE_INTEGER frequency;
	LARGE_INTEGER first;
	LARGE_INTEGER second;
	QueryPerformanceFrequency(&frequency);
	EXPECT_EQ(frequency.QuadPart, 1000000000);
	QueryPerformanceCounter(&first);
	QueryPerformanceCounter(&second);
	EXPECT_LE(first.QuadPart, second.QuadPart);
	EXPECT_TRUE(sim::sleeps().empty()); // The real clock records nothing.
}

TEST_F(Win32System, TimerCapsOfferOneMillisecondUnlessSwitchedOff) {
	TIMECAPS caps;
	ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOERROR);
	EXPECT_EQ(caps.wPeriodMin, 1u);
	EXPECT_EQ(timeGetDevCaps(&caps, 4), TIMERR_NOCANDO);
	sim::set_failure(sim::Failure::TIMER_CAPS, true);
	EXPECT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOCANDO);
	EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
	EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
	EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
	EXPECT_EQ(sim::timer_period_calls(), (std::vector<std::string>{ "begin 1", "end 1" }));
}

TEST_F(Win32System, SystemTimeSplitsTheFileTime) {
	sim::use_fake_clock(true);
	// 2024-03-10 12:34:56.789 UTC, a Sunday.
	sim::set_system_file_time(SYSTEM_UNIX_EPOCH_FILE_TIME + 1710074096ull * 10000000 + 7890000);
	SYSTEMTIME time;
	GetSystemTime(&time);
	EXPECT_EQ(time.wYear, 2024);
	EXPECT_EQ(time.wMonth, 3);
	EXPECT_EQ(time.wDay, 10);
	EXPECT_EQ(time.wDayOfWeek, 0);
	EXPECT_EQ(time.wHour, 12);
	EXPECT_EQ(time.wMinute, 34);
	EXPECT_EQ(time.wSecond, 56);
	EXPECT_EQ(time.wMilliseconds, 789);

	SystemScopedZone zone("XST-3");
	GetLocalTime(&time);
	EXPECT_EQ(time.wHour, 15);
	FILETIME file_time;
	GetSystemTimeAsFileTime(&file_time);
	EXPECT_EQ((uint64_t(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime,
			SYSTEM_UNIX_EPOCH_FILE_TIME + 1710074096ull * 10000000 + 7890000);
}

TEST_F(Win32System, TimeZonesFollowTz) {
	TIME_ZONE_INFORMATION info;
	{
		SystemScopedZone zone("XST-3");
		EXPECT_EQ(GetTimeZoneInformation(&info), TIME_ZONE_ID_UNKNOWN);
		EXPECT_EQ(info.Bias, -180);
		EXPECT_EQ(std::u16string(info.StandardName), u"XST");
	}
	{
		// Daylight time all year round.
		SystemScopedZone zone("AAA5BBB,J1/0,J365/25");
		EXPECT_EQ(GetTimeZoneInformation(&info), TIME_ZONE_ID_DAYLIGHT);
		EXPECT_EQ(info.Bias, 300);
		EXPECT_EQ(info.DaylightBias, -60);
		EXPECT_EQ(std::u16string(info.StandardName), u"AAA");
		EXPECT_EQ(std::u16string(info.DaylightName), u"BBB");
	}
	{
		// A zone with daylight time, out of it in March (its one hour comes at the end of the year).
		SystemScopedZone zone("CCC2DDD,J365/25,J365/26");
		sim::use_fake_clock(true);
		sim::set_system_file_time(SYSTEM_UNIX_EPOCH_FILE_TIME + 1710074096ull * 10000000);
		EXPECT_EQ(GetTimeZoneInformation(&info), TIME_ZONE_ID_STANDARD);
		EXPECT_EQ(info.Bias, 120);
		EXPECT_EQ(info.StandardBias, 0);
	}
}

TEST_F(Win32System, MessageBoxesAreRecordedAndAnsweredOk) {
	EXPECT_EQ(MessageBoxW(nullptr, u"Text \u00e9", u"Caption", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL), IDOK);
	const std::vector<sim::MessageBoxRecord> boxes = sim::message_boxes();
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].text, u"Text \u00e9");
	EXPECT_EQ(boxes[0].caption, u"Caption");
	EXPECT_EQ(boxes[0].style, 0x2030u);
}

TEST_F(Win32System, MessageWaitsEndOnAMessageOrTheTimeout) {
	const DWORD self = GetCurrentThreadId();
	EXPECT_EQ(GetCurrentThreadId(), self);
	EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);

	std::thread poster([self] {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		PostThreadMessageW(self, WM_APP + 1, 7, -7);
	});
	// Ends well before its ten minutes once the message is in.
	EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 600000, QS_ALLINPUT), WAIT_OBJECT_0);
	poster.join();
	MSG message;
	ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
	EXPECT_EQ(message.message, WM_APP + 1);
	EXPECT_EQ(message.wParam, 7u);
	EXPECT_EQ(message.lParam, -7);
	EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

	SetLastError(ERROR_SUCCESS);
	EXPECT_FALSE(PostThreadMessageW(0x7FFFFFFF, WM_APP, 0, 0));
	EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);

	// On the fake clock an empty queue passes the time at once.
	sim::use_fake_clock(true);
	EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 16, QS_ALLINPUT), WAIT_TIMEOUT);
	EXPECT_EQ(sim::message_waits(), (std::vector<DWORD>{ 16 }));
}

TEST_F(Win32System, ConsoleModesBelongToConsolesOnly) {
	HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
	ASSERT_NE(output, INVALID_HANDLE_VALUE);
	DWORD mode = 0;
	sim::set_console(STD_OUTPUT_HANDLE, false, 0);
	EXPECT_FALSE(GetConsoleMode(output, &mode));
	EXPECT_FALSE(SetConsoleMode(output, 7));

	sim::set_console(STD_OUTPUT_HANDLE, true, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
	ASSERT_TRUE(GetConsoleMode(output, &mode));
	EXPECT_EQ(mode, 3u);
	EXPECT_TRUE(SetConsoleMode(output, 7));
	GetConsoleMode(output, &mode);
	EXPECT_EQ(mode, 7u);
	sim::set_failure(sim::Failure::SET_CONSOLE_MODE, true);
	EXPECT_FALSE(SetConsoleMode(output, 1));
	EXPECT_EQ(GetStdHandle(12345), INVALID_HANDLE_VALUE);

	const UINT saved = GetConsoleOutputCP();
	EXPECT_TRUE(SetConsoleOutputCP(CP_UTF8));
	EXPECT_EQ(GetConsoleOutputCP(), CP_UTF8);
	EXPECT_FALSE(SetConsoleOutputCP(0));
	SetConsoleOutputCP(saved);
}

TEST_F(Win32System, CriticalSectionsAreRecursiveAndExclusive) {
	CRITICAL_SECTION section;
	InitializeCriticalSection(&section);
	EnterCriticalSection(&section);
	EXPECT_TRUE(TryEnterCriticalSection(&section));
	std::atomic<bool> other_got_in{ true };
	std::thread([&] {
		other_got_in = TryEnterCriticalSection(&section) != FALSE;
		if (other_got_in) {
			LeaveCriticalSection(&section);
		}
	}).join();
	EXPECT_FALSE(other_got_in);
	LeaveCriticalSection(&section);
	LeaveCriticalSection(&section);
	DeleteCriticalSection(&section);
}

TEST_F(Win32System, ProcessorFeaturesComeFromCpuidUnlessSimulated) {
	// The build assumes SSE4.2, so the machine running it has it.
	EXPECT_TRUE(IsProcessorFeaturePresent(PF_SSE4_2_INSTRUCTIONS_AVAILABLE));
	EXPECT_TRUE(IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE));
	EXPECT_FALSE(IsProcessorFeaturePresent(9999));
	sim::set_processor_feature(PF_SSE4_2_INSTRUCTIONS_AVAILABLE, false);
	EXPECT_FALSE(IsProcessorFeaturePresent(PF_SSE4_2_INSTRUCTIONS_AVAILABLE));
	sim::set_processor_feature(PF_SSE4_2_INSTRUCTIONS_AVAILABLE, true);
	EXPECT_TRUE(IsProcessorFeaturePresent(PF_SSE4_2_INSTRUCTIONS_AVAILABLE));
}
