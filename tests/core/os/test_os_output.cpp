// Once an OS exists, error reports and printed lines reach its output operations, which write in
// the loggers' forms and follow the OS's own output switches; the handlers are told either way.

#include "core/os/os.h"

#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"

#include "tests/core/os/test_os.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Written {
	std::string out;
	std::string err;
};

template <class F>
Written written_by(F p_action) {
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	p_action();
	Written written;
	written.err = testing::internal::GetCapturedStderr();
	written.out = testing::internal::GetCapturedStdout();
	return written;
}

struct PrintRecorder {
	PrintHandlerRecord record;
	std::vector<std::string> lines;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool p_rich) {
		static_cast<PrintRecorder *>(p_user_data)->lines.push_back((p_error ? "err:" : "out:") +
				std::string(p_string.to_utf8_bytes().get_data()));
	}

	PrintRecorder() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~PrintRecorder() { remove_print_handler(&record); }
};

TEST(OSOutputTest, ReportsGoThroughTheOSInTheLoggerForm) {
	TestOS os;
	ErrorCapture errors;
	const Written written = written_by([] {
		report_error("some_function", "some/file.cpp", 12, "Condition \"x\" is true.", "Explained.");
		report_error("", "", 0, "No location.", "");
		report_error("warner", "w.cpp", 3, "Text.", "", false, ERROR_TYPE_WARNING);
	});
	EXPECT_EQ(written.err, "ERROR: Explained.\n"
						   "   at: some_function (some/file.cpp:12)\n"
						   "ERROR: No location.\n"
						   "   at:  (:0)\n"
						   "WARNING: Text.\n"
						   "   at: warner (w.cpp:3)\n");
	EXPECT_EQ(written.out, "");
	EXPECT_EQ(errors.count(), 3u);
}

TEST(OSOutputTest, SwitchedOffErrorOutputStillTellsTheHandlers) {
	TestOS os;
	ErrorCapture errors;
	os.set_stderr_enabled(false);
	Written written = written_by([] {
		report_error("f", "f.cpp", 1, "Hidden.", "");
		report_error_immediate("Immediate.");
	});
	EXPECT_EQ(written.err, "");
	EXPECT_EQ(errors.count(), 2u);

	os.set_stderr_enabled(true);
	print_error_messages_enabled.clear();
	written = written_by([] { report_error("f", "f.cpp", 1, "Hidden too.", ""); });
	print_error_messages_enabled.set();
	EXPECT_EQ(written.err, "");
	EXPECT_EQ(errors.count(), 3u);

	written = written_by([] { report_error_immediate("Immediate."); });
	EXPECT_EQ(written.err, "ERROR: Immediate.\n");
}

TEST(OSOutputTest, PrintedLinesGoThroughTheOS) {
	TestOS os;
	PrintRecorder recorder;
	Written written = written_by([] {
		print_text_line("plain");
		print_rich_text_line("[b]bold[/b]");
		print_error_text("problem");
		print_raw_text("raw");
	});
	EXPECT_EQ(written.out, "plain\n\033[1mbold\033[22m\033[0m\nraw");
	EXPECT_EQ(written.err, "problem\n");
	EXPECT_EQ(recorder.lines, (std::vector<std::string>{ "out:plain", "out:[b]bold[/b]", "err:problem" }));

	os.set_stdout_enabled(false);
	os.set_stderr_enabled(false);
	written = written_by([] {
		print_text_line("quiet");
		print_error_text("quiet error");
	});
	EXPECT_EQ(written.out, "");
	EXPECT_EQ(written.err, "");
	EXPECT_EQ(recorder.lines.size(), 5u);
}

TEST(OSOutputTest, VerboseOutputFollowsTheOS) {
	EXPECT_FALSE(is_verbose_output_enabled());
	TestOS os;
	EXPECT_FALSE(is_verbose_output_enabled());
	os.set_stdout_verbose(true);
	EXPECT_TRUE(is_verbose_output_enabled());
	const Written written = written_by([] { print_verbose_text("details"); });
	EXPECT_EQ(written.out, "details\n");
}

} // namespace
