#include "platform/windows/os_windows.h"

#include "core/config/engine.h"
#include "core/io/logger.h"
#include "core/object/class_db.h"
#include "core/os/main_loop.h"
#include "core/os/memory.h"
#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/sim.h"
#include "platform/windows/win32/winmm.h"
#include "servers/display/display_server_headless.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace win32;

namespace {

// The run loop tests register classes: the class database goes once every test has run, before
// the name table does, as at shutdown.
class OSWindowsClassDBEnvironment : public testing::Environment {
public:
	void TearDown() override { ClassDB::cleanup(); }
};

[[maybe_unused]] testing::Environment *const os_windows_environment =
		testing::AddGlobalTestEnvironment(new OSWindowsClassDBEnvironment);

constexpr uint64_t OS_TEST_UNIX_EPOCH_FILE_TIME = 116444736000000000ull;

// The layer with its verbose switch reachable, as start-up sets it from the command line.
class OSWindowsUnderTest : public OS_Windows {
public:
	OSWindowsUnderTest() :
			OS_Windows(nullptr) {}
	void set_verbose(bool p_verbose) { stdout_verbose = p_verbose; }
};

// Keeps what the OS layer prints.
class OSWindowsRecordingLogger : public Logger {
public:
	std::string *out = nullptr;

	void logv(const char *p_format, va_list p_list, bool p_err) override OV_PRINTF_VA_FORMAT(2) {
		char buffer[1024];
		vsnprintf(buffer, sizeof(buffer), p_format, p_list);
		*out += buffer;
	}
};

// Everything the run loop does, in order.
std::vector<std::string> os_windows_run_log;

class OSWindowsRecordingLoop : public MainLoop {
	OVCLASS(OSWindowsRecordingLoop, MainLoop);

public:
	int frames_to_run = 3;

	void initialize() override { os_windows_run_log.push_back("initialize"); }
	bool process(double p_time) override {
		os_windows_run_log.push_back("iteration");
		return --frames_to_run == 0;
	}
	void finalize() override { os_windows_run_log.push_back("finalize"); }
};

class OSWindowsRecordingDisplay : public DisplayServerHeadless {
public:
	void process_events() override { os_windows_run_log.push_back("events"); }
};

// Sets TZ for one scope and gives the old value back.
class OSWindowsScopedZone {
	std::string saved;
	bool had = false;

public:
	explicit OSWindowsScopedZone(const char *p_zone) {
		const char *old = getenv("TZ");
		had = old != nullptr;
		saved = had ? old : "";
		setenv("TZ", p_zone, 1);
		tzset();
	}
	~OSWindowsScopedZone() {
		if (had) {
			setenv("TZ", saved.c_str(), 1);
		} else {
			unsetenv("TZ");
		}
		tzset();
	}
};

// An initialised layer, shut down as Main::cleanup does.
struct OSWindowsSession {
	OSWindowsUnderTest os;

	OSWindowsSession() { os.initialize(); }
	~OSWindowsSession() {
		os.finalize();
		os.finalize_core();
	}
};

} // namespace

// Every test runs on the fake clock at one count per microsecond, and gets the working directory back.
class OSWindowsTest : public testing::Test {
protected:
	std::string saved_cwd;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		MainLoop::initialize_class();
	}
	void SetUp() override {
		sim::reset();
		sim::use_fake_clock(true);
		sim::set_performance_frequency(1000000);
		char buffer[4096];
		saved_cwd = getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "/";
		os_windows_run_log.clear();
	}
	void TearDown() override {
		EXPECT_EQ(chdir(saved_cwd.c_str()), 0);
		sim::reset();
	}
};

TEST_F(OSWindowsTest, ConstructionTakesUtf8CodePagesTheVirtualTerminalAndComUntilDestroyed) {
	SetConsoleCP(437);
	SetConsoleOutputCP(437);
	sim::set_console(STD_OUTPUT_HANDLE, true, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
	{
		OSWindowsUnderTest os;
		EXPECT_EQ(OS::get_singleton(), &os);
		EXPECT_EQ(GetConsoleCP(), 65001u);
		EXPECT_EQ(GetConsoleOutputCP(), 65001u);
		DWORD mode = 0;
		ASSERT_TRUE(GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode));
		EXPECT_EQ(mode, 7u); // OR 5.
		// The main thread is in a single-threaded apartment.
		EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
		CoUninitialize();
		EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
	}
	EXPECT_EQ(OS::get_singleton(), nullptr);
	EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
	CoUninitialize();
}

TEST_F(OSWindowsTest, InitializeHoldsTheTimerPeriodUntilFinalizeCore) {
	OSWindowsUnderTest os;
	ErrorCapture errors;
	os.initialize();
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(os.get_sleep_granularity_usec(), 1000u);
	EXPECT_EQ(sim::timer_period_calls(), (std::vector<std::string>{ "begin 1" }));
	os.finalize();
	os.finalize_core();
	EXPECT_EQ(sim::timer_period_calls(), (std::vector<std::string>{ "begin 1", "end 1" }));
}

TEST_F(OSWindowsTest, WithoutTimerCapsTheErrorIsReportedAndOneMillisecondServes) {
	sim::set_failure(sim::Failure::TIMER_CAPS, true);
	ErrorCapture errors;
	OSWindowsSession session;
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Unable to detect sleep timer resolution.");
	EXPECT_EQ(errors.last().function, "detect_sleep_granularity");
	EXPECT_EQ(session.os.get_sleep_granularity_usec(), 1000u);
	EXPECT_EQ(sim::timer_period_calls(), (std::vector<std::string>{ "begin 1" }));
}

TEST_F(OSWindowsTest, WithoutDirectWriteVerboseRunsSaySystemFontsAreOff) {
	std::string printed;
	{
		OSWindowsUnderTest os;
		OSWindowsRecordingLogger *logger = memnew(OSWindowsRecordingLogger);
		logger->out = &printed;
		os.add_logger(logger);
		os.initialize();
		EXPECT_EQ(printed, "");
		EXPECT_FALSE(os.is_dwrite_available());
		os.finalize();
		os.finalize_core();

		os.set_verbose(true);
		os.initialize();
		os.finalize();
		os.finalize_core();
	}
	EXPECT_EQ(printed, "Unable to load IDWriteFactory, system font support is disabled.\n");
}

TEST_F(OSWindowsTest, DelaysSleepWholeMillisecondsAndAtLeastOne) {
	OSWindowsSession session;
	const struct {
		uint64_t usec;
		std::vector<DWORD> sleeps;
	} cases[] = {
		{ 0, { 1 } },
		{ 999, { 1 } },
		{ 1000, { 1 } },
		{ 2500, { 2 } },
		// A frame delay of 2^32 - 1 ms is slept whole, not taken for INFINITE.
		{ uint64_t(0xFFFFFFFFu) * 1000, { 0xFFFFFFFEu, 1 } },
	};
	for (const auto &entry : cases) {
		sim::clear_sleeps();
		session.os.delay_usec(entry.usec);
		EXPECT_EQ(sim::sleeps(), entry.sleeps) << entry.usec;
	}
}

TEST_F(OSWindowsTest, TicksSplitTheCounterSoLargeCountsDoNotOverflow) {
	for (int64_t frequency : { int64_t(1000000000), int64_t(3579545), int64_t(10000000) }) {
		sim::set_performance_frequency(frequency);
		sim::set_performance_counter(5);
		OSWindowsSession session;
		for (uint64_t elapsed : { uint64_t(0), uint64_t(1), uint64_t(frequency) - 1, (uint64_t(1) << 62) + 123456789 }) {
			sim::set_performance_counter(int64_t(5 + elapsed));
			const uint64_t expected = uint64_t((unsigned __int128)elapsed * 1000000 / uint64_t(frequency));
			EXPECT_EQ(session.os.get_ticks_usec(), expected) << frequency << " " << elapsed;
		}
	}
}

TEST_F(OSWindowsTest, PacingSleepsWholePeriodsThenSpinsToTheTarget) {
	Engine engine;
	engine.set_max_fps(250); // 4000 µs a frame.
	sim::set_counter_step_per_read(1);
	sim::set_performance_counter(0);
	OSWindowsSession session;
	OS_Windows &os = session.os;

	// The target lies 3700 µs ahead: two whole periods slept, the rest spun.
	sim::set_performance_counter(300);
	os.add_frame_delay(true, false);
	EXPECT_EQ(sim::sleeps(), (std::vector<DWORD>{ 2 }));
	const uint64_t after_first = os.get_ticks_usec();
	EXPECT_GE(after_first, 4000u);
	EXPECT_LT(after_first, 4010u);
	EXPECT_EQ(os.get_next_frame_target_usec(), 4000u);

	// A frame that overran by far more than a delay leaves the target at most one delay from the
	// present: one frame goes undelayed, and the one after waits a whole delay again.
	sim::clear_sleeps();
	sim::set_performance_counter(104000);
	os.add_frame_delay(true, false);
	const uint64_t now = os.get_ticks_usec();
	EXPECT_TRUE(sim::sleeps().empty());
	EXPECT_LE(os.get_next_frame_target_usec(), now + 4000);
	EXPECT_GE(os.get_next_frame_target_usec() + 4000 + 2, now); // Two counter reads since it was set.
	os.add_frame_delay(true, false);
	const uint64_t undelayed = os.get_ticks_usec();
	EXPECT_LT(undelayed, now + 10);
	os.add_frame_delay(true, false);
	EXPECT_GE(os.get_ticks_usec(), undelayed + 3990);
}

TEST_F(OSWindowsTest, PacingWithoutAnyDelaySleepsNothingAndKeepsTheTarget) {
	Engine engine;
	OSWindowsSession session;
	sim::set_performance_counter(5000);
	session.os.add_frame_delay(true, false);
	session.os.add_frame_delay(true, true); // A zero delay does not wait for events either.
	EXPECT_TRUE(sim::sleeps().empty());
	EXPECT_TRUE(sim::message_waits().empty());
	EXPECT_EQ(session.os.get_next_frame_target_usec(), 0u);

	// The engine's frame delay alone is slept whole, whatever the pacing.
	engine.set_frame_delay(5);
	session.os.add_frame_delay(true, false);
	EXPECT_EQ(sim::sleeps(), (std::vector<DWORD>{ 5 }));
	EXPECT_EQ(session.os.get_next_frame_target_usec(), 0u);
}

TEST_F(OSWindowsTest, LowProcessorModeSleepsTheWholeRemainder) {
	Engine engine;
	sim::set_counter_step_per_read(1);
	sim::set_performance_counter(0);
	OSWindowsSession session;
	session.os.set_low_processor_usage_mode(true); // 10000 µs a frame.
	sim::set_performance_counter(300);
	session.os.add_frame_delay(true, false);
	EXPECT_EQ(sim::sleeps(), (std::vector<DWORD>{ 9 }));
	EXPECT_LT(session.os.get_ticks_usec(), 10000u); // No spinning after the sleep.

	// A window that cannot draw paces the same way outside low-processor mode.
	session.os.set_low_processor_usage_mode(false);
	sim::clear_sleeps();
	session.os.add_frame_delay(false, false);
	EXPECT_FALSE(sim::sleeps().empty());
}

TEST_F(OSWindowsTest, UnixTimeCountsFromTheEpoch) {
	OSWindowsSession session;
	sim::set_system_file_time(OS_TEST_UNIX_EPOCH_FILE_TIME);
	EXPECT_EQ(session.os.get_unix_time(), 0.0);
	sim::set_system_file_time(OS_TEST_UNIX_EPOCH_FILE_TIME + 15000000);
	EXPECT_EQ(session.os.get_unix_time(), 1.5);
	sim::set_system_file_time(OS_TEST_UNIX_EPOCH_FILE_TIME - 10000000);
	EXPECT_EQ(session.os.get_unix_time(), -1.0);
}

TEST_F(OSWindowsTest, DatesAndTimeZonesFollowTz) {
	OSWindowsSession session;
	// 2024-03-10 12:34:56 UTC, a Sunday.
	sim::set_system_file_time(OS_TEST_UNIX_EPOCH_FILE_TIME + 1710074096ull * 10000000);
	{
		OSWindowsScopedZone zone("AAA5BBB,J1/0,J365/25"); // Daylight time all year round.
		const OS::DateTime utc = session.os.get_datetime(true);
		EXPECT_EQ(utc.year, 2024);
		EXPECT_EQ(utc.month, MONTH_MARCH);
		EXPECT_EQ(utc.day, 10);
		EXPECT_EQ(utc.weekday, WEEKDAY_SUNDAY);
		EXPECT_EQ(utc.hour, 12);
		EXPECT_EQ(utc.minute, 34);
		EXPECT_EQ(utc.second, 56);
		EXPECT_FALSE(utc.dst);
		const OS::DateTime local = session.os.get_datetime(false);
		EXPECT_EQ(local.hour, 8);
		EXPECT_TRUE(local.dst);
		const OS::TimeZoneInfo info = session.os.get_time_zone_info();
		EXPECT_EQ(info.bias, -240);
		EXPECT_EQ(info.name, "BBB");
	}
	{
		OSWindowsScopedZone zone("XST-3");
		const OS::DateTime local = session.os.get_datetime(false);
		EXPECT_EQ(local.hour, 15);
		EXPECT_FALSE(local.dst);
		const OS::TimeZoneInfo info = session.os.get_time_zone_info();
		EXPECT_EQ(info.bias, 180);
		EXPECT_EQ(info.name, "XST");
	}
}

TEST_F(OSWindowsTest, RunDrivesEventsAndIterationsBetweenInitializeAndFinalize) {
	OSWindowsSession session;
	session.os.run(); // No main loop: nothing happens.
	EXPECT_TRUE(os_windows_run_log.empty());

	OSWindowsRecordingDisplay display;
	session.os.set_main_loop(memnew(OSWindowsRecordingLoop));
	session.os.run();
	EXPECT_EQ(os_windows_run_log, (std::vector<std::string>{ "initialize", "events", "iteration", "events",
										  "iteration", "events", "iteration", "finalize" }));
	// The loop stays the layer's until it is deleted, and deleting twice is harmless.
	ASSERT_NE(session.os.get_main_loop(), nullptr);
	session.os.delete_main_loop();
	session.os.delete_main_loop();
	EXPECT_EQ(session.os.get_main_loop(), nullptr);
}

TEST_F(OSWindowsTest, AlertsAreTaskModalWarningBoxes) {
	OSWindowsSession session;
	String text;
	text.append_utf8("Disk \xc3\xa9 full");
	session.os.alert(text);
	session.os.alert("Text", "Title");
	const std::vector<sim::MessageBoxRecord> boxes = sim::message_boxes();
	ASSERT_EQ(boxes.size(), 2u);
	EXPECT_EQ(boxes[0].text, u"Disk \u00e9 full");
	EXPECT_EQ(boxes[0].caption, u"ALERT!");
	EXPECT_EQ(boxes[0].style, 0x2030u);
	EXPECT_EQ(boxes[1].caption, u"Title");
}

TEST_F(OSWindowsTest, TheWorkingDirectoryComesBackInDrivePathForm) {
	char name[] = "/tmp/orvel_os_windows_XXXXXX";
	ASSERT_NE(mkdtemp(name), nullptr);
	const std::string folder = name;
	String long_form = String("\\\\?\\C:") + String(folder.c_str()).replace("/", "\\");
	{
		OSWindowsSession session;
		EXPECT_EQ(session.os.set_cwd(long_form), OK);
		EXPECT_EQ(session.os.get_cwd(), String("C:") + folder.c_str());
		EXPECT_EQ(session.os.set_cwd(long_form + "\\missing"), ERR_CANT_OPEN);
		EXPECT_EQ(session.os.get_cwd(), String("C:") + folder.c_str());
	}
	EXPECT_EQ(chdir("/"), 0);
	rmdir(name);
}

TEST_F(OSWindowsTest, TheCrashHandlerFlagAndTheBaseAnswers) {
	OSWindowsSession session;
	EXPECT_FALSE(session.os.is_crash_handler_disabled());
	session.os.disable_crash_handler();
	EXPECT_TRUE(session.os.is_crash_handler_disabled());
	EXPECT_EQ(session.os.get_name(), "Windows");
	EXPECT_EQ(session.os.get_identifier(), "windows");
	EXPECT_TRUE(session.os.has_feature("windows"));
}
