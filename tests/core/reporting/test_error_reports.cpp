#include "core/os/atomic_flag.h"
#include "core/reporting/error_macros.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Clears the readiness flag for one scope, as before start-up or after shut-down.
struct OutputNotReady {
	OutputNotReady() { output_ready.clear(); }
	~OutputNotReady() { output_ready.set(); }
};
} // namespace

TEST(ErrorReports, BeforeOutputIsReadyTheyGoToStandardErrorOnly) {
	ErrorCapture errors;
	std::string written;
	{
		OutputNotReady not_ready;
		testing::internal::CaptureStderr();
		report_error("load", "core/io/file.cpp", 12, "Condition \"x\" is true.", "Custom message.", false,
				ERROR_TYPE_WARNING);
		report_error("", "core/io/file.cpp", 13, "No location line.", "", false, ERROR_TYPE_ERROR);
		written = testing::internal::GetCapturedStderr();
	}
	EXPECT_EQ(written, "WARNING: Custom message.\n"
					   "   at: load (core/io/file.cpp:12)\n"
					   "ERROR: No location line.\n");
	EXPECT_TRUE(errors.empty());
}

TEST(ErrorReports, KindTexts) {
	EXPECT_STREQ(error_kind_text(ERROR_TYPE_ERROR), "ERROR");
	EXPECT_STREQ(error_kind_text(ERROR_TYPE_WARNING), "WARNING");
	EXPECT_STREQ(error_kind_text(ERROR_TYPE_SCRIPT), "SCRIPT ERROR");
	EXPECT_STREQ(error_kind_text(ERROR_TYPE_SHADER), "SHADER ERROR");
	EXPECT_STREQ(error_kind_text(ErrorKind(7)), "UNKNOWN ERROR");

	testing::internal::CaptureStderr();
	report_error("f", "file.cpp", 1, "Odd kind.", "", false, ErrorKind(7));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "UNKNOWN ERROR: Odd kind.\n   at: f (file.cpp:1)\n");
}

TEST(ErrorReports, HandlersReceiveErrorAndMessageUnmerged) {
	ErrorCapture errors;
	testing::internal::CaptureStderr();
	report_error("fn", "a.cpp", 3, "Condition \"a\" is true.", "Explained.", true, ERROR_TYPE_SCRIPT);
	const std::string written = testing::internal::GetCapturedStderr();
	ASSERT_EQ(errors.count(), 1u);
	const CapturedError &report = errors.last();
	EXPECT_EQ(report.function, "fn");
	EXPECT_EQ(report.line, 3);
	EXPECT_EQ(report.error, "Condition \"a\" is true.");
	EXPECT_EQ(report.message, "Explained.");
	EXPECT_TRUE(report.editor_notify);
	EXPECT_EQ(report.kind, ERROR_TYPE_SCRIPT);
	EXPECT_EQ(written, "SCRIPT ERROR: Explained.\n   at: fn (a.cpp:3)\n");
}

namespace {
int reentrant_calls = 0;
void reporting_handler(void *, const char *, const char *, int, const char *, const char *, bool, ErrorKind) {
	reentrant_calls++;
	report_error("inner", "inner.cpp", 9, "Inner failure.");
}
} // namespace

TEST(ErrorReports, ReportFromInsideAHandlerFallsBack) {
	reentrant_calls = 0;
	ErrorHandlerRecord record;
	record.callback = reporting_handler;
	register_error_handler(&record);
	testing::internal::CaptureStderr();
	report_error("outer", "outer.cpp", 1, "Outer failure.");
	const std::string written = testing::internal::GetCapturedStderr();
	unregister_error_handler(&record);

	EXPECT_EQ(reentrant_calls, 1);
	EXPECT_EQ(written, "ERROR: Outer failure.\n"
					   "   at: outer (outer.cpp:1)\n"
					   "While attempting to print an error, another error was printed:\n"
					   "ERROR: Inner failure.\n"
					   "   at: inner (inner.cpp:9)\n");
}

TEST(ErrorReports, HandlerRegisteredTwiceIsListedOnce) {
	ErrorCapture errors; // A second listener proves the list still works after the removal.
	int calls = 0;
	ErrorHandlerRecord record;
	record.user_data = &calls;
	record.callback = [](void *p_user_data, const char *, const char *, int, const char *, const char *, bool,
							  ErrorKind) { (*static_cast<int *>(p_user_data))++; };
	register_error_handler(&record);
	register_error_handler(&record);
	testing::internal::CaptureStderr();
	report_error("f", "f.cpp", 1, "Once.");
	EXPECT_EQ(calls, 1);

	unregister_error_handler(&record);
	unregister_error_handler(&record); // Absent now: ignored.
	report_error("f", "f.cpp", 2, "Gone.");
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(errors.count(), 2u);
}

TEST(ErrorReports, IndexErrorTexts) {
	ErrorCapture errors;
	testing::internal::CaptureStderr();
	report_index_error("get", "v.h", 1, -1, 0, "p_index", "size()");
	report_index_error("get", "v.h", 1, 5, 3, "p_index", "size()", "", false, true);
	testing::internal::GetCapturedStderr();
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Index p_index = -1 is out of bounds (size() = 0).");
	EXPECT_EQ(errors.reports()[1].error, "FATAL: Index p_index = 5 is out of bounds (size() = 3).");
}

TEST(ErrorReports, ImmediateReportHasNoLocation) {
	ErrorCapture errors;
	testing::internal::CaptureStderr();
	report_error_immediate("Straight away.", ERROR_TYPE_WARNING);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: Straight away.\n");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "");
	EXPECT_EQ(errors.last().line, 0);
	EXPECT_EQ(errors.last().error, "Straight away.");
}

TEST(ErrorReports, EveryCodeHasItsDescription) {
	EXPECT_STREQ(error_descriptions[OK], "OK");
	EXPECT_STREQ(error_descriptions[ERR_FILE_BAD_DRIVE], "File: Bad drive");
	EXPECT_STREQ(error_descriptions[ERR_CYCLIC_LINK], "Cyclic link detected");
	EXPECT_STREQ(error_descriptions[ERR_PRINTER_ON_FIRE], "Printer on fire");
	EXPECT_EQ(ERR_PRINTER_ON_FIRE, 48);
	for (int code = 0; code < ERR_MAX; code++) {
		ASSERT_NE(error_descriptions[code], nullptr);
		EXPECT_GT(strlen(error_descriptions[code]), 1u);
	}
}

// Checks as engine code writes them, so the texts come from real call sites.
namespace {
struct Checked {
	int size = 2;
	int operator[](int p_index) const {
		FAIL_INDEX_V(p_index, size, -1);
		return p_index;
	}
};

int check_condition(int p_idx, int count) {
	FAIL_COND_V(p_idx >= count, -1);
	FAIL_COND_V_MSG(p_idx < 0, -2, "Negative index.");
	return 0;
}

bool check_null(const int *p_ptr) {
	FAIL_NULL_V(p_ptr, false);
	return true;
}

void check_failure() {
	FAIL_FUNC();
}

int check_loop() {
	int visited = 0;
	for (int i = 0; i < 3; i++) {
		bool success = i != 1;
		CONTINUE_COND(!success);
		visited++;
	}
	return visited;
}
} // namespace

TEST(ErrorReports, CheckMacrosQuoteTheirSource) {
	ErrorCapture errors;
	testing::internal::CaptureStderr();
	EXPECT_EQ(check_condition(5, 3), -1);
	EXPECT_EQ(check_condition(-1, 3), -2);
	EXPECT_FALSE(check_null(nullptr));
	check_failure();
	EXPECT_EQ(check_loop(), 2);
	EXPECT_EQ(Checked()[4], -1);
	testing::internal::GetCapturedStderr();

	ASSERT_EQ(errors.count(), 6u);
	const auto &r = errors.reports();
	EXPECT_EQ(r[0].error, "Condition \"p_idx >= count\" is true. Returning: -1");
	EXPECT_EQ(r[0].function, "check_condition");
	EXPECT_EQ(r[1].error, "Condition \"p_idx < 0\" is true. Returning: -2");
	EXPECT_EQ(r[1].message, "Negative index.");
	EXPECT_EQ(r[2].error, "Parameter \"p_ptr\" is null.");
	EXPECT_EQ(r[3].error, "Method/function failed.");
	EXPECT_EQ(r[4].error, "Condition \"!success\" is true. Continuing.");
	EXPECT_EQ(r[5].error, "Index p_index = 4 is out of bounds (size = 2).");
	EXPECT_EQ(r[5].function, "operator[]");
}

namespace {
void fatal_index(int p_index) {
	printf("pending output");
	FATAL_INDEX(p_index, 0);
}
} // namespace

TEST(ErrorReportsDeathTest, FatalReportFlushesAndEndsTheProcess) {
	EXPECT_DEATH(fatal_index(-1), "ERROR: FATAL: Index p_index = -1 is out of bounds \\(0 = 0\\)\\.");
	EXPECT_EXIT(fatal_index(2), testing::KilledBySignal(SIGABRT), "FATAL: Index p_index = 2");
}
