// The console script profiler, switched and ticked through the engine debugger as the console
// debugger registers it.

#include "core/debugger/scripts_profiler.h"

#include "core/debugger/engine_debugger.h"
#include "core/object/script_server.h"

#include "tests/core/debugger/debugger_language_stub.h"
#include "tests/core/debugger/engine_debugger_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScriptsProfilerTest : public testing::Test {
protected:
	TestOS os;
	DebuggerLanguageStub language;
	EngineDebugger *debugger = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		language.name = "ProfiledLang";
		language.extension = "plang";
		language.type = "ProfiledScript";
		ASSERT_EQ(ScriptServer::register_language(&language), OK);
		os.ticks_usec = 5000000;
		EngineDebugger::initialize("local://", false, false, Vector<String>(), nullptr);
		debugger = EngineDebugger::get_singleton();
	}
	void TearDown() override {
		testing::internal::CaptureStdout();
		EngineDebugger::deinitialize();
		testing::internal::GetCapturedStdout();
		ScriptServer::unregister_language(&language);
	}

	template <class F>
	static std::string printed_by(F p_action) {
		testing::internal::CaptureStdout();
		p_action();
		return testing::internal::GetCapturedStdout();
	}
};

TEST_F(ScriptsProfilerTest, FramesPrintAtMostOnceASecond) {
	EXPECT_EQ(printed_by([&] { debugger->profiler_enable("scripts", true); }), "BEGIN PROFILING\n");
	EXPECT_EQ(language.profiling_starts, 1);

	language.frame_rows.push_back(debugger_profiling_row("res://a.ov::f", 3, 4000, 3000));
	language.frame_rows.push_back(debugger_profiling_row("res://a.ov::g", 1, 12000, 2000));
	// Created a moment ago, so the first second prints nothing.
	os.ticks_usec += 999999;
	EXPECT_EQ(printed_by([&] { debugger->iteration(20000, 0, 0, 0.0); }), "");
	os.ticks_usec += 1;
	EXPECT_EQ(printed_by([&] { debugger->iteration(20000, 0, 0, 0.0); }),
			"FRAME: total: 0.02 script: 0.005/25 %\n"
			"0:res://a.ov::g\n"
			"\ttotal: 0.012/60 % \tself: 0.002/10 % tcalls: 1\n"
			"1:res://a.ov::f\n"
			"\ttotal: 0.004/20 % \tself: 0.003/15 % tcalls: 3\n");
	EXPECT_EQ(language.profiling_room.back(), 32768);
	os.ticks_usec += 500000;
	EXPECT_EQ(printed_by([&] { debugger->iteration(20000, 0, 0, 0.0); }), "");
}

TEST_F(ScriptsProfilerTest, SwitchingOffPrintsTheAccumulatedTableAtOnce) {
	printed_by([&] { debugger->profiler_enable("scripts", true); });
	language.accumulated_rows.push_back(debugger_profiling_row("f", 2, 1000, 500));
	language.accumulated_rows.push_back(debugger_profiling_row("g", 1, 3000, 1500));
	EXPECT_EQ(printed_by([&] { debugger->profiler_enable("scripts", false); }),
			"ACCUMULATED: total: 0.002\n"
			"0:g\n"
			"\ttotal: 0.003/150 % \tself: 0.0015/75 % tcalls: 1\n"
			"1:f\n"
			"\ttotal: 0.001/50 % \tself: 0.0005/25 % tcalls: 2\n");
	EXPECT_EQ(language.profiling_stops, 1);
}

TEST_F(ScriptsProfilerTest, WithoutRowsOnlyTheHeaderPrintsAndAZeroBaseStaysDefined) {
	printed_by([&] { debugger->profiler_enable("scripts", true); });
	os.ticks_usec += 2000000;
	EXPECT_EQ(printed_by([&] { debugger->iteration(0, 0, 0, 0.0); }),
			"FRAME: total: 0.0 script: 0.0/-9223372036854775808 %\n");
	EXPECT_EQ(printed_by([&] { debugger->profiler_enable("scripts", false); }), "ACCUMULATED: total: 0.0\n");
}

TEST_F(ScriptsProfilerTest, AProfilerNeverSwitchedOnAsksNoLanguage) {
	ScriptsProfiler profiler;
	EXPECT_EQ(printed_by([&] { profiler.print_frame_data(true); }), "ACCUMULATED: total: 0.0\n");
	EXPECT_TRUE(language.profiling_room.empty());
}

} // namespace
