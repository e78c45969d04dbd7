#include "platform/windows/windows_terminal_logger.h"

#include "core/os/memory.h"
#include "platform/windows/os_windows.h"
#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/sim.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace win32;

namespace {

// Everything waiting at the descriptor.
std::string terminal_logger_drain(int p_fd) {
	std::string out;
	struct pollfd ready = { p_fd, POLLIN, 0 };
	char buffer[4096];
	while (poll(&ready, 1, 50) > 0) {
		const ssize_t got = read(p_fd, buffer, sizeof(buffer));
		if (got <= 0) {
			break;
		}
		out.append(buffer, size_t(got));
	}
	return out;
}

class TerminalLoggerOS : public OS_Windows {
public:
	TerminalLoggerOS() :
			OS_Windows(nullptr) {}
};

} // namespace

// Standard output and error go to pipes the test reads; a pseudo-terminal in raw mode stands ready
// to be a console.
class WindowsTerminalLoggerTest : public testing::Test {
protected:
	int output[2] = { -1, -1 };
	int error[2] = { -1, -1 };
	int console_master = -1;
	int console = -1;
	WindowsTerminalLogger logger;

	void SetUp() override {
		sim::reset();
		ASSERT_EQ(pipe(output), 0);
		ASSERT_EQ(pipe(error), 0);
		ASSERT_EQ(openpty(&console_master, &console, nullptr, nullptr, nullptr), 0);
		struct termios mode;
		tcgetattr(console, &mode);
		cfmakeraw(&mode);
		tcsetattr(console, TCSANOW, &mode);
		sim::set_std_handle_fd(STD_OUTPUT_HANDLE, output[1]);
		sim::set_std_handle_fd(STD_ERROR_HANDLE, error[1]);
	}
	void TearDown() override {
		sim::reset();
		for (int fd : { output[0], output[1], error[0], error[1], console_master, console }) {
			close(fd);
		}
	}
	std::string written_output() { return terminal_logger_drain(output[0]); }
	std::string written_error() { return terminal_logger_drain(error[0]); }
	std::string written_console() { return terminal_logger_drain(console_master); }
};

TEST_F(WindowsTerminalLoggerTest, MessagesOfAnyLengthArriveWholeWithCrLfLineEnds) {
	for (size_t length : { size_t(1), size_t(1023), size_t(1024), size_t(5000) }) {
		const std::string text(length, 'm');
		logger.logf("%s", text.c_str());
		EXPECT_EQ(written_output(), text) << length;
	}
	logger.logf("a\nb\r\nc%d\n", 7);
	EXPECT_EQ(written_output(), "a\r\nb\r\nc7\r\n");
	logger.logf_error("%s", "to the error stream\n");
	EXPECT_EQ(written_error(), "to the error stream\r\n");
	EXPECT_EQ(written_output(), "");
	logger.logf("%s", "");
	EXPECT_EQ(written_output(), "");
	logger.logf("%s", "caf\xc3\xa9");
	EXPECT_EQ(written_output(), "caf\xc3\xa9");
}

TEST_F(WindowsTerminalLoggerTest, AMessageBeyondTheStackBufferIsFormattedIntoAnAllocatedOne) {
	const std::string beyond(1024, 'h');
	ErrorCapture errors;
	// The long message's own buffer is its first allocation: when that fails nothing is written.
	memory_fail_allocations(0, 1);
	logger.logf("%s", beyond.c_str());
	memory_fail_allocations(0, 0);
	EXPECT_EQ(written_output(), "");
	EXPECT_TRUE(errors.has_error("Parameter \"mem\" is null.", "alloc_static"));
}

TEST_F(WindowsTerminalLoggerTest, RedirectedOutputGivesTheUncolouredBaseReport) {
	TerminalLoggerOS os;
	logger.log_error("load", "io.cpp", 12, "file == nullptr", "Can't open.", false, ERROR_TYPE_ERROR);
	EXPECT_EQ(written_error(), "ERROR: Can't open.\r\n   at: load (io.cpp:12)\r\n");
	EXPECT_EQ(written_console(), "");
}

TEST_F(WindowsTerminalLoggerTest, ConsoleReportsAreColouredByKindAndTheColoursRestored) {
	sim::set_std_handle_fd(STD_OUTPUT_HANDLE, console);
	TerminalLoggerOS os;
	ASSERT_EQ(os.get_stdout_type(), OS::STD_HANDLE_CONSOLE);
	written_console();

	logger.log_error("load", "io.cpp", 12, "file == nullptr", "Can't open.", false, ERROR_TYPE_ERROR);
	EXPECT_EQ(written_error(), "ERROR: Can't open.\r\n   at: (io.cpp:12)\r\n") << "a rationale drops the function";
	EXPECT_EQ(written_console(), "\x1b[0;91m\x1b[0;31m\x1b[0;90m\x1b[0m");

	logger.log_error("step", "a.cpp", 3, "x < 0", "", false, ERROR_TYPE_WARNING);
	EXPECT_EQ(written_error(), "WARNING: x < 0\r\n     at: step (a.cpp:3)\r\n");
	EXPECT_EQ(written_console(), "\x1b[0;93m\x1b[0;33m\x1b[0;90m\x1b[0m");

	const struct {
		Logger::ErrorType type;
		const char *text;
	} kinds[] = {
		{ ERROR_TYPE_SCRIPT, "SCRIPT ERROR: c\r\n          at: f (s:1)\r\n" },
		{ ERROR_TYPE_SHADER, "SHADER ERROR: c\r\n          at: f (s:1)\r\n" },
		{ Logger::ErrorType(9), "UNKNOWN ERROR: c\r\n           at: f (s:1)\r\n" },
	};
	for (const auto &kind : kinds) {
		logger.log_error("f", "s", 1, "c", nullptr, false, kind.type);
		EXPECT_EQ(written_error(), kind.text);
	}
	written_console();

	// A background of the console's own is kept under the colours and its attributes come back.
	ASSERT_TRUE(SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), 0x1E));
	written_console();
	logger.log_error("f", "s", 1, "c", nullptr, false, ERROR_TYPE_ERROR);
	EXPECT_EQ(written_console(), "\x1b[0;91;44m\x1b[0;31;44m\x1b[0;90m\x1b[0;93;44m");
	CONSOLE_SCREEN_BUFFER_INFO info;
	ASSERT_TRUE(GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info));
	EXPECT_EQ(info.wAttributes, 0x1E);
	SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), 0x07);
}

TEST_F(WindowsTerminalLoggerTest, ScriptBacktracesWithFramesFollowAConsoleReportAtItsIndent) {
	ensure_object_model_ready();
	sim::set_std_handle_fd(STD_OUTPUT_HANDLE, console);
	TerminalLoggerOS os;
	ScriptLanguageStub language("L", "l", "LScript");
	const Ref<ScriptBacktrace> empty(memnew(ScriptBacktrace(&language)));
	language.push_frame("_ready", "res://a.l", 3);
	const Ref<ScriptBacktrace> full(memnew(ScriptBacktrace(&language)));
	LocalVector<Ref<ScriptBacktrace>> backtraces;
	backtraces.push_back(empty);
	backtraces.push_back(full);
	backtraces.push_back(Ref<ScriptBacktrace>());
	logger.log_error("f", "f.cpp", 1, "Code.", "", false, ERROR_TYPE_WARNING, backtraces);
	EXPECT_EQ(written_error(), "WARNING: Code.\r\n"
							   "     at: f (f.cpp:1)\r\n"
							   "     L backtrace (most recent call first):\r\n"
							   "         [0] _ready (res://a.l:3)\r\n");
	EXPECT_EQ(written_console(), "\x1b[0;93m\x1b[0;33m\x1b[0;90m\x1b[0m") << "the backtrace keeps the location's colour";
}
