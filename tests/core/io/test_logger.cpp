// The loggers: the report form every logger shares, the terminal, the fan-out the OS layer owns, and
// the log file with its rotation, pruning and escape filter.

#include "core/io/logger.h"

#include "core/object/script_backtrace.h"
#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/print_string.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Keeps every formatted message with the stream it was meant for.
class RecordingLogger : public Logger {
public:
	std::vector<std::string> *destroyed = nullptr; // Gets `name` when the logger is deleted.
	std::string name;
	std::string out;
	std::string err;

	void logv(const char *p_format, va_list p_list, bool p_err) override OV_PRINTF_VA_FORMAT(2) {
		char buffer[2048];
		vsnprintf(buffer, sizeof(buffer), p_format, p_list);
		(p_err ? err : out) += buffer;
	}
	~RecordingLogger() override {
		if (destroyed != nullptr) {
			destroyed->push_back(name);
		}
	}
};

// Turns a printing switch off for one scope.
class LogSwitchOff {
	AtomicFlag &flag;

public:
	explicit LogSwitchOff(AtomicFlag &p_flag) :
			flag(p_flag) {
		flag.clear();
	}
	~LogSwitchOff() { flag.set(); }
};

TEST(LoggerTest, AReportNamesItsKindDetailsAndPlace) {
	struct Case {
		int kind;
		const char *rationale;
		const char *expected;
	};
	const Case cases[] = {
		{ 0, "", "ERROR: Condition \"x\" is true.\n   at: f (f.cpp:7)\n" },
		{ 1, "Careful.", "WARNING: Careful.\n   at: f (f.cpp:7)\n" },
		{ 2, nullptr, "SCRIPT ERROR: Condition \"x\" is true.\n   at: f (f.cpp:7)\n" },
		{ 3, "Bad shader.", "SHADER ERROR: Bad shader.\n   at: f (f.cpp:7)\n" },
		{ 7, "", "UNKNOWN ERROR: Condition \"x\" is true.\n   at: f (f.cpp:7)\n" },
	};
	for (const Case &c : cases) {
		RecordingLogger logger;
		logger.log_error("f", "f.cpp", 7, "Condition \"x\" is true.", c.rationale, false, Logger::ErrorType(c.kind));
		EXPECT_EQ(logger.err, c.expected) << "kind " << c.kind;
		EXPECT_EQ(logger.out, "");
	}
}

TEST(LoggerTest, AReportAddsOneLineForEachBacktraceWithFrames) {
	ensure_object_model_ready();
	ScriptLanguageStub language("L", "l", "LScript");
	const Ref<ScriptBacktrace> empty(memnew(ScriptBacktrace(&language)));
	language.push_frame("_ready", "res://a.l", 3);
	language.push_frame("main", "", 9);
	const Ref<ScriptBacktrace> full(memnew(ScriptBacktrace(&language)));
	LocalVector<Ref<ScriptBacktrace>> backtraces;
	backtraces.push_back(empty);
	backtraces.push_back(full);
	backtraces.push_back(Ref<ScriptBacktrace>());

	RecordingLogger logger;
	logger.log_error("f", "f.cpp", 1, "Code.", "Text.", false, ERROR_TYPE_ERROR, backtraces);
	EXPECT_EQ(logger.err, "ERROR: Text.\n"
						  "   at: f (f.cpp:1)\n"
						  "   L backtrace (most recent call first):\n"
						  "       [0] _ready (res://a.l:3)\n"
						  "       [1] main\n");
}

TEST(LoggerTest, TheErrorSwitchSilencesReportsWhileLinesStillPrint) {
	RecordingLogger logger;
	{
		LogSwitchOff off(print_error_messages_enabled);
		logger.log_error("f", "f.cpp", 1, "Code.", "");
		logger.logf_error("%s\n", "error line");
		logger.logf("%s\n", "line");
	}
	EXPECT_EQ(logger.err, "");
	EXPECT_EQ(logger.out, "line\n");
	{
		LogSwitchOff off(print_to_stdout_enabled);
		logger.logf("%s\n", "hidden");
	}
	EXPECT_EQ(logger.out, "line\n");
}

TEST(LoggerTest, TheTerminalLoggerWritesEachStream) {
	StdLogger logger;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	logger.logf("%s %d\n", "out", 1);
	logger.logf_error("%s %d\n", "err", 2);
	logger.log_error("f", "f.cpp", 3, "Code.", "");
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(out, "out 1\n");
	EXPECT_EQ(err, "err 2\nERROR: Code.\n   at: f (f.cpp:3)\n");
}

TEST(CompositeLoggerTest, EveryOwnedLoggerGetsTheWholeMessageInOrder) {
	std::vector<std::string> destroyed;
	RecordingLogger *first = memnew(RecordingLogger);
	first->name = "first";
	first->destroyed = &destroyed;
	RecordingLogger *second = memnew(RecordingLogger);
	second->name = "second";
	second->destroyed = &destroyed;
	LocalVector<Logger *> loggers;
	loggers.push_back(first);
	{
		CompositeLogger composite(loggers);
		composite.add_logger(second);
		// Each logger reads the arguments from the start.
		composite.logf("%s=%d %s\n", "a", 5, "b");
		composite.log_error("f", "f.cpp", 2, "Code.", "", false, ERROR_TYPE_WARNING);
		EXPECT_EQ(first->out, "a=5 b\n");
		EXPECT_EQ(second->out, "a=5 b\n");
		EXPECT_EQ(first->err, "WARNING: Code.\n   at: f (f.cpp:2)\n");
		EXPECT_EQ(second->err, first->err);

		LogSwitchOff off(print_error_messages_enabled);
		composite.log_error("f", "f.cpp", 2, "Code.", "");
		composite.logf_error("%s", "x");
		EXPECT_EQ(second->err, first->err);
		EXPECT_EQ(first->err, "WARNING: Code.\n   at: f (f.cpp:2)\n");
	}
	EXPECT_EQ(destroyed, (std::vector<std::string>{ "first", "second" }));
}

TEST(CompositeLoggerTest, TheOSHandsPrintsAndReportsToItsLoggers) {
	TestOS os;
	RecordingLogger *added = memnew(RecordingLogger);
	os.add_logger(added);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	// Printed text is an argument, never the format.
	print_text_line("100% of %s");
	print_error_text("problem");
	report_error("some_function", "some/file.cpp", 12, "Condition \"x\" is true.", "");
	os.set_stdout_enabled(false);
	print_text_line("quiet");
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_EQ(added->out, "100% of %s\n");
	EXPECT_EQ(added->err, "problem\nERROR: Condition \"x\" is true.\n   at: some_function (some/file.cpp:12)\n");
	// The terminal logger the OS starts with got the same.
	EXPECT_EQ(out, added->out);
	EXPECT_EQ(err, added->err);
}

// The log file in a temporary user folder, with the local clock at 2026-12-16 10:33:00.
class RotatedFileLoggerTest : public testing::Test {
protected:
	IoTempFolder folder;
	FolderTestOS os;

	void SetUp() override {
		ensure_object_model_ready();
		os.user_data_dir = folder.text();
		os.local_datetime.year = 2026;
		os.local_datetime.month = MONTH_DECEMBER;
		os.local_datetime.day = 16;
		os.local_datetime.hour = 10;
		os.local_datetime.minute = 33;
		os.local_datetime.second = 0;
		std::filesystem::create_directories(folder.at("logs"));
	}

	std::string logs_at(const std::string &p_name) const { return folder.at("logs") + "/" + p_name; }

	std::set<std::string> log_folder() const {
		std::set<std::string> names;
		for (const auto &entry : std::filesystem::directory_iterator(folder.at("logs"))) {
			names.insert(entry.path().filename().string());
		}
		return names;
	}
};

TEST_F(RotatedFileLoggerTest, MessagesOfAnyLengthAreWrittenWhole) {
	std::string expected;
	{
		RotatedFileLogger logger("user://logs/orvel.log", 5);
		for (const size_t length : { size_t(0), size_t(1), size_t(511), size_t(512), size_t(513), size_t(5000) }) {
			const std::string text = std::string(length, char('a' + length % 26));
			logger.logf("%s", text.c_str());
			expected += text;
		}
		// A multi-byte character right at the edge of the stack buffer.
		const std::string edge = std::string(510, 'x') + "\xc3\xa9" + "end";
		logger.logf("%s", edge.c_str());
		expected += edge;
	}
	EXPECT_EQ(read_native_file(logs_at("orvel.log")), expected);
}

TEST_F(RotatedFileLoggerTest, EscapeSequencesReachTheTerminalButNotTheFile) {
	os.add_logger(memnew(RotatedFileLogger("user://logs/orvel.log", 5)));
	testing::internal::CaptureStdout();
	print_text_line("\x1b[1;31mred\x1b[0m and \x1b[Kplain [1;31m \x1b[12");
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(out, "\x1b[1;31mred\x1b[0m and \x1b[Kplain [1;31m \x1b[12\n");

	// An error line flushes the file at once.
	print_error_text("\x1b[33mwarned\x1b[0m");
	EXPECT_EQ(read_native_file(logs_at("orvel.log")), "red and plain [1;31m \x1b[12\nwarned\n");
}

TEST_F(RotatedFileLoggerTest, ThePreviousLogIsBackedUpUnderTheLocalTime) {
	ASSERT_TRUE(write_native_file(logs_at("orvel.log"), "previous run\n"));
	{
		RotatedFileLogger logger("user://logs/../logs/orvel.log", 5);
		logger.logf_error("%s", "this run\n");
	}
	EXPECT_EQ(read_native_file(logs_at("orvel2026-12-16T10.33.00.log")), "previous run\n");
	EXPECT_EQ(read_native_file(logs_at("orvel.log")), "this run\n");
	EXPECT_EQ(log_folder(), (std::set<std::string>{ "orvel.log", "orvel2026-12-16T10.33.00.log" }));
}

TEST_F(RotatedFileLoggerTest, OneFileAllowedOverwritesWithoutBackup) {
	for (const int max_files : { 1, 0, -3 }) {
		ASSERT_TRUE(write_native_file(logs_at("orvel.log"), "previous run\n"));
		{
			RotatedFileLogger logger("user://logs/orvel.log", max_files);
		}
		EXPECT_EQ(read_native_file(logs_at("orvel.log")), "") << max_files;
		EXPECT_EQ(log_folder(), (std::set<std::string>{ "orvel.log" })) << max_files;
	}
}

TEST_F(RotatedFileLoggerTest, OldBackupsArePrunedOldestFirstAndOtherFilesKept) {
	const char *const backups[] = {
		"orvel2026-12-10T08.00.00.log",
		"orvel2026-12-11T08.00.00.log",
		"orvel2026-12-12T08.00.00.log",
		"orvel2026-12-13T08.00.00.log",
		"orvel2026-12-14T08.00.00.log",
		"orvel2026-12-15T08.00.00.log",
	};
	for (const char *backup : backups) {
		ASSERT_TRUE(write_native_file(logs_at(backup), "old\n"));
	}
	// Not written by the logger: never deleted, whatever their names begin with.
	for (const char *other : { "orvel_old.log", "orvel2026-12-01T08.00.00.txt", "orvel2026-12-01T08.00.log",
				 "orvel2026-12-01T08.00.00.log.bak" }) {
		ASSERT_TRUE(write_native_file(logs_at(other), "keep\n"));
	}
	ASSERT_TRUE(write_native_file(logs_at("orvel.log"), "previous run\n"));
	{
		RotatedFileLogger logger("user://logs/orvel.log", 5);
	}
	EXPECT_EQ(log_folder(), (std::set<std::string>{ "orvel.log", "orvel2026-12-13T08.00.00.log",
									"orvel2026-12-14T08.00.00.log", "orvel2026-12-15T08.00.00.log",
									"orvel2026-12-16T10.33.00.log", "orvel_old.log", "orvel2026-12-01T08.00.00.txt",
									"orvel2026-12-01T08.00.log", "orvel2026-12-01T08.00.00.log.bak" }));
}

TEST_F(RotatedFileLoggerTest, ALogPathWithoutExtensionPrunesItsOwnBackups) {
	for (const char *name : { "run2026-12-14T08.00.00", "run2026-12-15T08.00.00", "run_notes", "run" }) {
		ASSERT_TRUE(write_native_file(logs_at(name), "old\n"));
	}
	{
		RotatedFileLogger logger("user://logs/run", 2);
	}
	EXPECT_EQ(log_folder(), (std::set<std::string>{ "run", "run2026-12-16T10.33.00", "run_notes" }));
	EXPECT_EQ(read_native_file(logs_at("run2026-12-16T10.33.00")), "old\n");
}

TEST_F(RotatedFileLoggerTest, AMissingFolderIsCreated) {
	{
		RotatedFileLogger logger("user://logs/deeper/still/orvel.log", 5);
		logger.logf_error("%s", "here\n");
	}
	EXPECT_EQ(read_native_file(logs_at("deeper/still/orvel.log")), "here\n");
}

TEST_F(RotatedFileLoggerTest, AnUnopenableLogIsReportedAndWritesNothing) {
	std::filesystem::create_directories(logs_at("taken.log"));
	ErrorCapture errors;
	RotatedFileLogger logger("user://logs/taken.log", 1);
	EXPECT_TRUE(errors.has_error("Condition \"file.is_null()\" is true.", "rotate_file"));
	EXPECT_EQ(errors.last().message, "Failed to open log file for writing: user://logs/taken.log");
	logger.logf("%s", "dropped");
	logger.logf_error("%s", "dropped");
}

TEST_F(RotatedFileLoggerTest, LinesFromManyThreadsStayWhole) {
	constexpr int THREADS = 4;
	constexpr int LINES = 200;
	{
		RotatedFileLogger logger("user://logs/orvel.log", 1);
		Thread threads[THREADS];
		struct Job {
			RotatedFileLogger *logger;
			int index;
		};
		Job jobs[THREADS];
		for (int t = 0; t < THREADS; t++) {
			jobs[t] = { &logger, t };
			threads[t].start(
					[](void *p_job) {
						const Job *job = static_cast<Job *>(p_job);
						const std::string body(300, char('a' + job->index));
						for (int i = 0; i < LINES; i++) {
							job->logger->logf("%d:%s\n", job->index, body.c_str());
						}
					},
					&jobs[t]);
		}
		for (Thread &thread : threads) {
			thread.wait_to_finish();
		}
	}
	const std::string written = read_native_file(logs_at("orvel.log"));
	int lines = 0;
	size_t start = 0;
	for (size_t end = written.find('\n'); end != std::string::npos; end = written.find('\n', start)) {
		const std::string line = written.substr(start, end - start);
		ASSERT_EQ(line.size(), 302u);
		EXPECT_EQ(line.substr(2), std::string(300, char('a' + (line[0] - '0'))));
		lines++;
		start = end + 1;
	}
	EXPECT_EQ(lines, THREADS * LINES);
}

} // namespace
