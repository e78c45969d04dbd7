// The console debugger's break loop driven through standard input, as a user at the console types.

#include "core/debugger/local_debugger.h"

#include "core/debugger/breakpoint_state.h"
#include "core/debugger/engine_debugger.h"
#include "core/os/main_loop.h"

#include "tests/core/debugger/debugger_language_stub.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A main loop that only answers to the scene tree's class name and records "quit".
class SceneTree : public MainLoop {
	OVCLASS(SceneTree, MainLoop);

public:
	int quit_calls = 0;

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (p_method == StringName("quit") && p_argcount == 0) {
			quit_calls++;
			r_error.error = Callable::CallError::CALL_OK;
			return Variant();
		}
		return MainLoop::callp(p_method, p_args, p_argcount, r_error);
	}
};

class LocalDebuggerOtherLoop : public SceneTree {
	OVCLASS(LocalDebuggerOtherLoop, SceneTree);
};

namespace {

const char *const LOCAL_DEBUGGER_HEADER = "\nDebugger Break, Reason: 'Boom'\n"
										  "*Frame 0 - res://a.ov:3 in function 'inner'\n"
										  "Enter \"help\" for assistance.\n";

class LocalDebuggerTest : public testing::Test {
protected:
	TestOS os;
	DebuggerLanguageStub language;
	ScriptDebugger *script_debugger = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		EngineDebugger::initialize("local://", false, false, Vector<String>(), nullptr);
		script_debugger = EngineDebugger::get_script_debugger();
		language.add_frame("inner", "res://a.ov", 3);
		language.add_frame("helper", "res://b.ov", 5);
		language.add_frame("main", "res://main.ov", 9);
	}
	void TearDown() override {
		script_debugger->set_depth(-1);
		script_debugger->set_lines_left(-1);
		EngineDebugger::deinitialize();
	}

	// Stops on the language with these lines typed, then the end of input; answers what was printed.
	std::string stop_with(std::vector<std::string> p_lines, bool p_is_error = false) {
		os.stdin_lines = std::move(p_lines);
		os.stdin_next = 0;
		os.stdin_ended = false;
		testing::internal::CaptureStdout();
		script_debugger->debug(&language, true, p_is_error);
		return testing::internal::GetCapturedStdout();
	}
	bool all_lines_read() const { return os.stdin_next == os.stdin_lines.size(); }
};

TEST_F(LocalDebuggerTest, BacktraceAndFrameSelection) {
	language.frame_local_names[2].push_back("x");
	language.frame_local_values[2].push_back(2);
	const std::string out = stop_with({ "bt", "fr 5", "frame -1", "fr 2", "lv", "breakpoint", "fr", "c", "unread" });
	EXPECT_EQ(out, std::string(LOCAL_DEBUGGER_HEADER) +
						   "debug> *Frame 0 - res://a.ov:3 in function 'inner'\n"
						   " Frame 1 - res://b.ov:5 in function 'helper'\n"
						   " Frame 2 - res://main.ov:9 in function 'main'\n"
						   "debug> Error: Invalid frame.\n"
						   "debug> Error: Invalid frame.\n"
						   "debug> *Frame 2 - res://main.ov:9 in function 'main'\n"
						   "debug> x: 2\n"
						   "debug>  Frame 0 - res://a.ov:3 in function 'inner'\n"
						   " Frame 1 - res://b.ov:5 in function 'helper'\n"
						   "*Frame 2 - res://main.ov:9 in function 'main'\n"
						   "debug> *Frame 2 - res://main.ov:9 in function 'main'\n"
						   "debug> ");
	EXPECT_EQ(os.stdin_next, 8u); // "continue" left the rest unread.
}

TEST_F(LocalDebuggerTest, OptionsAndTheVariablePrefix) {
	language.global_names.push_back("g");
	language.global_values.push_back(String("a\n\nb"));
	language.global_names.push_back("n");
	language.global_values.push_back(7);
	language.global_names.push_back("unpaired");
	const std::string out = stop_with({ "set", "set foo=1", "set variable_prefix", "set variable_prefix=>>", "gv",
			"set variable_prefix=\\t-", "set", "set variable_prefix=", "globals", "c" });
	EXPECT_EQ(out, std::string(LOCAL_DEBUGGER_HEADER) +
						   "debug> \tvariable_prefix=\n"
						   "debug> Error: Unknown option foo\n"
						   "debug> Error: Invalid set format. Use: set key=value\n"
						   "debug> debug> g:\n>>a\n>>\n>>b\nn:\n>>7\n"
						   "debug> debug> \tvariable_prefix=\t-\n"
						   "debug> debug> g: a\n\nb\nn: 7\n"
						   "debug> ");
}

TEST_F(LocalDebuggerTest, BreakpointsAreListedAddedAndDeleted) {
	const std::string out = stop_with({ "br", "br a.ov", "br res://a.ov:12", "break res://b.ov:x", "br",
			"delete res://a.ov:12", "br", "delete nocolon", "delete", "br" });
	EXPECT_EQ(out, std::string(LOCAL_DEBUGGER_HEADER) +
						   "debug> No Breakpoints.\n"
						   "debug> Error: Invalid breakpoint format. Expected [source:line]\n"
						   "debug> Added breakpoint at res://a.ov:12\n"
						   "debug> Added breakpoint at res://b.ov:0\n"
						   "debug> Breakpoint(s): 2\n\tres://a.ov:12\n\tres://b.ov:0\n"
						   "debug> Removed breakpoint at res://a.ov:12\n"
						   "debug> Breakpoint(s): 1\n\tres://b.ov:0\n"
						   "debug> Error: Invalid breakpoint format. Expected [source:line]\n"
						   "debug> debug> No Breakpoints.\n"
						   "debug> ");
	EXPECT_TRUE(all_lines_read());
}

TEST_F(LocalDebuggerTest, BreakpointsOnOneLineAreListedOnce) {
	script_debugger->insert_breakpoint(4, StringName("res://x.ov"));
	script_debugger->insert_breakpoint(4, StringName("res://y.ov"));
	const std::string out = stop_with({ "br" });
	EXPECT_NE(out.find("debug> Breakpoint(s): 1\n\tres://x.ov:4\n"), std::string::npos) << out;
}

TEST_F(LocalDebuggerTest, PrintUnknownCommandsAndTheEmptyLine) {
	const std::string out = stop_with({ "print", "p a + b", "pause", "Continue", "HELP", "backtrace", "" });
	EXPECT_EQ(out, std::string(LOCAL_DEBUGGER_HEADER) +
						   "debug> Usage: print <expression>\n"
						   "debug> = a + b @0\n"
						   "debug> Usage: print <expression>\n"
						   "debug> Error: Invalid command, enter \"help\" for assistance.\n"
						   "debug> Error: Invalid command, enter \"help\" for assistance.\n"
						   "debug> Error: Invalid command, enter \"help\" for assistance.\n"
						   "debug> " +
						   std::string(LOCAL_DEBUGGER_HEADER) + "debug> ");
	// The end of input quit: nothing stops again.
	EXPECT_EQ(script_debugger->get_depth(), -1);
	EXPECT_EQ(script_debugger->get_lines_left(), -1);
}

TEST_F(LocalDebuggerTest, TheHelpText) {
	const std::string out = stop_with({ "h" });
	EXPECT_EQ(out, std::string(LOCAL_DEBUGGER_HEADER) +
						   "debug> Built-In Debugger command list:\n\n"
						   "\tc,continue\t\t Continue execution.\n"
						   "\tbt,backtrace\t\t Show stack trace (frames).\n"
						   "\tfr,frame <frame>:\t Change current frame.\n"
						   "\tlv,locals\t\t Show local variables for current frame.\n"
						   "\tmv,members\t\t Show member variables for \"this\" in frame.\n"
						   "\tgv,globals\t\t Show global variables.\n"
						   "\tp,print <expr>\t\t Execute and print variable in expression.\n"
						   "\ts,step\t\t\t Step to next line.\n"
						   "\tn,next\t\t\t Next line.\n"
						   "\tfin,finish\t\t Step out of current frame.\n"
						   "\tbr,break [source:line]\t List all breakpoints or place a breakpoint.\n"
						   "\tdelete [source:line]:\t Delete one/all breakpoints.\n"
						   "\tset [key=value]:\t List all options, or set one.\n"
						   "\tq,quit\t\t\t Quit application.\n"
						   "debug> ");
}

TEST_F(LocalDebuggerTest, SteppingCommandsSetTheThreadsCounters) {
	struct Case {
		const char *command;
		int32_t depth;
	};
	const Case cases[] = { { "s", -1 }, { "step", -1 }, { "n", 0 }, { "next", 0 }, { "o", 1 }, { "out", 1 } };
	for (const Case &c : cases) {
		script_debugger->set_depth(-1);
		script_debugger->set_lines_left(-1);
		stop_with({ c.command, "unread" });
		EXPECT_EQ(script_debugger->get_depth(), c.depth) << c.command;
		EXPECT_EQ(script_debugger->get_lines_left(), 1) << c.command;
		EXPECT_EQ(os.stdin_next, 1u) << c.command;
	}
}

TEST_F(LocalDebuggerTest, APendingFinishPassesStopsUntilFrameZeroRunsTheTarget) {
	DebuggerLanguageStub same;
	same.add_frame("loop", "res://l.ov", 1);
	same.add_frame("loop", "res://l.ov", 2);
	os.stdin_lines = { "fin", "c" };
	testing::internal::CaptureStdout();
	script_debugger->debug(&same);
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
			"\nDebugger Break, Reason: 'Boom'\n*Frame 0 - res://l.ov:1 in function 'loop'\n"
			"Enter \"help\" for assistance.\ndebug> Error: Reached last frame.\ndebug> ");

	stop_with({ "finish", "unread" });
	EXPECT_EQ(script_debugger->get_depth(), 0);
	EXPECT_EQ(script_debugger->get_lines_left(), 1);

	// Frame 0 still runs "inner": passed over silently, stepping on.
	script_debugger->set_lines_left(-1);
	EXPECT_EQ(stop_with({ "c" }), "");
	EXPECT_EQ(script_debugger->get_lines_left(), 1);
	EXPECT_EQ(os.stdin_next, 0u);

	// Frame 0 runs the target ("helper", the first other function): the break happens.
	DebuggerLanguageStub returned;
	returned.add_frame("helper", "res://b.ov", 6);
	os.stdin_lines = { "c" };
	os.stdin_next = 0;
	testing::internal::CaptureStdout();
	script_debugger->debug(&returned);
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
			"\nDebugger Break, Reason: 'Boom'\n*Frame 0 - res://b.ov:6 in function 'helper'\n"
			"Enter \"help\" for assistance.\ndebug> ");
}

TEST_F(LocalDebuggerTest, QuitAsksOnlyTheSceneTreeToQuit) {
	SceneTree tree;
	os.set_main_loop(&tree);
	script_debugger->insert_breakpoint(1, StringName("res://a.ov"));
	stop_with({ "q", "unread" });
	EXPECT_EQ(tree.quit_calls, 1);
	EXPECT_TRUE(script_debugger->get_breakpoints().is_empty());
	EXPECT_EQ(script_debugger->get_depth(), -1);
	EXPECT_EQ(script_debugger->get_lines_left(), -1);

	LocalDebuggerOtherLoop other;
	os.set_main_loop(&other);
	stop_with({ "quit" });
	EXPECT_EQ(other.quit_calls, 0);
	os.set_main_loop(nullptr);
	stop_with({}); // The end of input quits without a main loop too.
	EXPECT_TRUE(all_lines_read());
}

TEST_F(LocalDebuggerTest, IgnoredErrorBreaksReturnAtOnce) {
	script_debugger->set_ignore_error_breaks(true);
	EXPECT_EQ(stop_with({ "c" }, true), "");
	EXPECT_EQ(os.stdin_next, 0u);
	EXPECT_EQ(stop_with({ "c" }, false), std::string(LOCAL_DEBUGGER_HEADER) + "debug> ");
}

TEST_F(LocalDebuggerTest, ABreakWithoutALanguageIsRefused) {
	ErrorCapture errors;
	EngineDebugger::get_singleton()->debug();
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"state.language\" is null.");
}

TEST_F(LocalDebuggerTest, ErrorsGoToTheErrorReportAndMessagesAreDropped) {
	ErrorCapture errors;
	EngineDebugger::get_singleton()->send_error("some_func", "f.cpp", 12, "Failed.", "Because.", true,
			ERROR_TYPE_SCRIPT);
	EngineDebugger::get_singleton()->send_message("any", Array());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "some_func");
	EXPECT_EQ(errors.last().line, 12);
	EXPECT_EQ(errors.last().error, "Failed.");
	EXPECT_EQ(errors.last().message, "Because.");
	EXPECT_TRUE(errors.last().editor_notify);
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_SCRIPT);
}

} // namespace
