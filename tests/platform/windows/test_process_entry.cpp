#include "platform/windows/entry_cpu_check.h"
#include "platform/windows/os_windows.h"

#include "core/debugger/breakpoint_state.h"
#include "core/debugger/engine_debugger.h"
#include "tests/core/debugger/engine_debugger_test_support.h"
#include "platform/windows/win32/sim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace win32;

namespace {

constexpr uint32_t ENTRY_SSE4_2_FLAG = 0x100000;

// What a child run of this executable printed and how it ended.
struct EntryChildResult {
	std::string output;
	int status = 0;
};

// Runs the hidden child test below in a new process of this executable with the given scenario,
// sends it the signal once it says it is ready, and collects the rest.
EntryChildResult entry_run_child(const char *p_scenario, int p_signal) {
	EntryChildResult result;
	int pipe_fds[2];
	if (pipe(pipe_fds) != 0) {
		return result;
	}
	std::vector<std::string> environment;
	for (char **variable = environ; *variable != nullptr; variable++) {
		if (strncmp(*variable, "GTEST_", 6) != 0 && strncmp(*variable, "ORVEL_CTRL_SCENARIO=", 20) != 0) {
			environment.push_back(*variable);
		}
	}
	environment.push_back(std::string("ORVEL_CTRL_SCENARIO=") + p_scenario);
	std::vector<char *> envp;
	for (std::string &variable : environment) {
		envp.push_back(variable.data());
	}
	envp.push_back(nullptr);
	std::string program = "/proc/self/exe";
	std::string filter = "--gtest_filter=DISABLED_ProcessEntryChild.*";
	std::string also = "--gtest_also_run_disabled_tests";
	char *argv[] = { program.data(), filter.data(), also.data(), nullptr };

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
	posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
	pid_t child = 0;
	const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
	posix_spawn_file_actions_destroy(&actions);
	close(pipe_fds[1]);
	if (spawned != 0) {
		close(pipe_fds[0]);
		return result;
	}
	bool signalled = false;
	char buffer[256];
	ssize_t got = 0;
	while ((got = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) {
		result.output.append(buffer, size_t(got));
		if (!signalled && result.output.find("ready\n") != std::string::npos) {
			kill(child, p_signal);
			signalled = true;
		}
	}
	close(pipe_fds[0]);
	waitpid(child, &result.status, 0);
	return result;
}

} // namespace

class ProcessEntry : public testing::Test {
protected:
	void SetUp() override { sim::reset(); }
	void TearDown() override { sim::reset(); }
};

TEST_F(ProcessEntry, EitherTheProcessorOrTheSystemSufficesForSse42) {
	const struct {
		bool cpuid_flag;
		bool system_answer;
		bool starts;
	} cases[] = {
		{ true, false, true },
		{ false, true, true },
		{ true, true, true },
		{ false, false, false },
	};
	for (const auto &entry : cases) {
		sim::reset();
		sim::set_processor_feature(PF_SSE4_2_INSTRUCTIONS_AVAILABLE, entry.system_answer);
		const uint32_t ecx = entry.cpuid_flag ? ENTRY_SSE4_2_FLAG | 0x1 : 0xFFFFFFFFu & ~ENTRY_SSE4_2_FLAG;
		EXPECT_EQ(entry_cpu_check_passes(ecx), entry.starts) << entry.cpuid_flag << entry.system_answer;
		EXPECT_EQ(sim::message_boxes().size(), entry.starts ? 0u : 1u);
	}
}

TEST_F(ProcessEntry, WithoutSse42OneWarningBoxSaysSo) {
	sim::set_processor_feature(PF_SSE4_2_INSTRUCTIONS_AVAILABLE, false);
	EXPECT_FALSE(entry_cpu_check_passes(0));
	const std::vector<sim::MessageBoxRecord> boxes = sim::message_boxes();
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].text, u"A CPU with SSE4.2 instruction set support is required.");
	EXPECT_EQ(boxes[0].caption, u"Orvel Engine");
	EXPECT_EQ(boxes[0].style, 0x2030u);
}

TEST_F(ProcessEntry, TheThreeExportsAreDynamicSymbols) {
	const uint32_t *nvidia = static_cast<const uint32_t *>(dlsym(RTLD_DEFAULT, "NvOptimusEnablement"));
	const uint32_t *amd = static_cast<const uint32_t *>(dlsym(RTLD_DEFAULT, "AmdPowerXpressRequestHighPerformance"));
	ASSERT_NE(nvidia, nullptr);
	ASSERT_NE(amd, nullptr);
	EXPECT_EQ(*nvidia, 1u);
	EXPECT_EQ(*amd, 1u);
	void *no_hot_patch = dlsym(RTLD_DEFAULT, "NoHotPatch");
	ASSERT_NE(no_hot_patch, nullptr);
	reinterpret_cast<void (*)()>(no_hot_patch)();
}

TEST_F(ProcessEntry, CtrlCBecomesAStepRequestOnlyWithAnActiveDebugger) {
	EXPECT_FALSE(console_ctrl_handler(CTRL_C_EVENT));
	RecordingEngineDebugger debugger;
	EngineDebuggerTestAccess::install(&debugger);
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	script_debugger->set_depth(3);
	script_debugger->set_lines_left(-1);
	EXPECT_FALSE(console_ctrl_handler(CTRL_BREAK_EVENT));
	EXPECT_FALSE(script_debugger->take_step_request());

	// The handler runs on a thread of its own; the main thread takes the request at its next line.
	BOOL consumed = FALSE;
	bool taken_there = true;
	std::thread([&] {
		consumed = console_ctrl_handler(CTRL_C_EVENT);
		taken_there = script_debugger->take_step_request();
	}).join();
	EXPECT_TRUE(consumed);
	EXPECT_FALSE(taken_there);
	EXPECT_TRUE(script_debugger->take_step_request());
	EXPECT_EQ(script_debugger->get_depth(), -1);
	EXPECT_EQ(script_debugger->get_lines_left(), 1);
	EXPECT_FALSE(script_debugger->take_step_request());
	script_debugger->set_depth(-1);
	script_debugger->set_lines_left(-1);
}

TEST_F(ProcessEntry, RealSignalsReachTheConsoleHandlers) {
	// Ctrl+C with an active debugger is consumed: the process goes on and steps.
	EntryChildResult consumed = entry_run_child("debugger", SIGINT);
	EXPECT_NE(consumed.output.find("stepping\n"), std::string::npos) << consumed.output;
	EXPECT_TRUE(WIFEXITED(consumed.status) && WEXITSTATUS(consumed.status) == 0) << consumed.status;

	// Without a debugger the default handler ends the process.
	EntryChildResult ended = entry_run_child("none", SIGINT);
	EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == SIGINT) << ended.status << ended.output;

	// Ctrl+Break ends it even with a debugger.
	EntryChildResult broken = entry_run_child("debugger", SIGQUIT);
	EXPECT_TRUE(WIFSIGNALED(broken.status) && WTERMSIG(broken.status) == SIGQUIT) << broken.status << broken.output;
}

TEST_F(ProcessEntry, ConsoleHandlersRunNewestFirstUntilOneTakesTheEvent) {
	EntryChildResult result = entry_run_child("two handlers", SIGINT);
	EXPECT_NE(result.output.find("ready\nnewest declines\noldest takes it\n"), std::string::npos) << result.output;
	EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.status;
}

namespace {

std::atomic<bool> entry_child_event_taken{ false };

BOOL entry_child_oldest_handler(DWORD p_ctrl_type) {
	printf("oldest takes it\n");
	fflush(stdout);
	entry_child_event_taken = true;
	return TRUE;
}

BOOL entry_child_newest_handler(DWORD p_ctrl_type) {
	printf("newest declines\n");
	fflush(stdout);
	return FALSE;
}

} // namespace

// The child side of the signal tests above; runs only when they start it.
TEST(DISABLED_ProcessEntryChild, WaitForTheSignal) {
	const char *scenario = getenv("ORVEL_CTRL_SCENARIO");
	ASSERT_NE(scenario, nullptr);
	if (std::string(scenario) == "two handlers") {
		ASSERT_TRUE(SetConsoleCtrlHandler(entry_child_oldest_handler, TRUE));
		ASSERT_TRUE(SetConsoleCtrlHandler(entry_child_newest_handler, TRUE));
		printf("ready\n");
		fflush(stdout);
		for (int i = 0; i < 1000 && !entry_child_event_taken; i++) {
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		EXPECT_TRUE(entry_child_event_taken);
		return;
	}
	OS_Windows os(nullptr);
	RecordingEngineDebugger *debugger = nullptr;
	if (std::string(scenario) == "debugger") {
		debugger = new RecordingEngineDebugger;
		EngineDebuggerTestAccess::install(debugger);
	}
	os.prepare_debugging();
	printf("ready\n");
	fflush(stdout);
	for (int i = 0; i < 1000; i++) {
		if (debugger != nullptr && EngineDebugger::get_script_debugger()->take_step_request()) {
			printf("stepping\n");
			fflush(stdout);
			delete debugger;
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	delete debugger;
	FAIL() << "no signal arrived";
}
