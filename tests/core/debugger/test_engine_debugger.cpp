// The engine debugger's registries, its choice of debugger by URI, its frame and line polling, and
// its shut-down.

#include "core/debugger/engine_debugger.h"

#include "core/debugger/breakpoint_state.h"
#include "core/debugger/local_debugger.h"
#include "core/debugger/remote_debugger.h"
#include "core/debugger/remote_debugger_peer.h"
#include "core/os/memory.h"
#include "core/string/narrow_string.h"

#include "tests/core/debugger/engine_debugger_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the registered profilers and captures were called with, in order.
std::vector<std::string> engine_debugger_events;

std::string engine_debugger_name(void *p_user) {
	return static_cast<const char *>(p_user);
}

void engine_debugger_record_toggle(void *p_user, bool p_enable, const Array &p_opts) {
	engine_debugger_events.push_back("toggle " + engine_debugger_name(p_user) + (p_enable ? " on " : " off ") +
			std::to_string(p_opts.size()));
}

void engine_debugger_record_add(void *p_user, const Array &p_data) {
	engine_debugger_events.push_back("add " + engine_debugger_name(p_user) + " " + std::to_string(p_data.size()));
}

void engine_debugger_record_tick(void *p_user, double p_frame, double p_process, double p_physics, double p_step) {
	engine_debugger_events.push_back("tick " + engine_debugger_name(p_user) + " " + std::to_string(p_frame) + " " +
			std::to_string(p_process) + " " + std::to_string(p_physics) + " " + std::to_string(p_step));
}

Error engine_debugger_record_capture(void *p_user, const String &p_msg, const Array &p_data, bool &r_captured) {
	engine_debugger_events.push_back("capture " + engine_debugger_name(p_user) + " " +
			p_msg.to_utf8_bytes().get_data() + " " + std::to_string(p_data.size()));
	r_captured = true;
	return ERR_BUSY;
}

EngineDebugger::Profiler engine_debugger_profiler(const char *p_name) {
	return EngineDebugger::Profiler(const_cast<char *>(p_name), &engine_debugger_record_toggle,
			&engine_debugger_record_add, &engine_debugger_record_tick);
}

Ref<RemoteDebuggerPeer> engine_debugger_no_peer(const String &) {
	engine_debugger_events.push_back("no peer");
	return Ref<RemoteDebuggerPeer>();
}

Ref<RemoteDebuggerPeer> engine_debugger_some_peer(const String &p_uri) {
	engine_debugger_events.push_back(std::string("peer for ") + p_uri.to_utf8_bytes().get_data());
	return Ref<RemoteDebuggerPeer>(memnew(RemoteDebuggerPeer));
}

void engine_debugger_focus() {
	engine_debugger_events.push_back("focus");
}

class EngineDebuggerTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_object_model_ready();
		engine_debugger_events.clear();
	}
	void TearDown() override { EngineDebugger::deinitialize(); }

	static void initialize(const char *p_uri, const Vector<String> &p_breakpoints = Vector<String>(),
			bool p_skip = false, bool p_ignore_errors = false) {
		EngineDebugger::initialize(p_uri, p_skip, p_ignore_errors, p_breakpoints, &engine_debugger_focus);
	}
};

TEST_F(EngineDebuggerTest, AnEmptyUriRegistersTcpAndCreatesNothing) {
	ErrorCapture errors;
	Vector<String> breakpoints;
	breakpoints.push_back("res://a.ov:12");
	initialize("", breakpoints);
	EXPECT_FALSE(EngineDebugger::is_active());
	EXPECT_EQ(EngineDebugger::get_singleton(), nullptr);
	EXPECT_EQ(EngineDebugger::get_script_debugger(), nullptr);
	EXPECT_TRUE(errors.empty());

	// "tcp://" is taken now, so a second call without deinitialize reports it.
	initialize("");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"protocols.has(p_protocol)\" is true.");
	EXPECT_EQ(errors.last().message, "Protocol handler already registered: 'tcp://'.");
	EXPECT_EQ(errors.last().function, "register_uri_handler");

	// Shut-down empties the protocols too, so the next start registers "tcp://" afresh.
	EngineDebugger::deinitialize();
	errors.clear();
	initialize("");
	EXPECT_TRUE(errors.empty());
}

TEST_F(EngineDebuggerTest, LocalMakesTheConsoleDebuggerWithFlagsAndBreakpoints) {
	ErrorCapture errors;
	Vector<String> breakpoints;
	breakpoints.push_back("res://a.ov:12");
	breakpoints.push_back("no_colon");
	breakpoints.push_back("b.ov: 7");
	initialize("local://", breakpoints, true, true);

	ASSERT_TRUE(EngineDebugger::is_active());
	EXPECT_NE(dynamic_cast<LocalDebugger *>(EngineDebugger::get_singleton()), nullptr);
	EXPECT_TRUE(EngineDebugger::has_profiler("scripts"));
	EXPECT_FALSE(EngineDebugger::is_profiling("scripts"));
	EXPECT_EQ(EngineDebugger::get_allow_focus_steal_fn(), &engine_debugger_focus);

	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	EXPECT_TRUE(script_debugger->is_skipping_breakpoints());
	EXPECT_TRUE(script_debugger->is_ignoring_error_breaks());
	// The last colon splits, so the resource path stays whole; the entry after the bad one still goes in.
	EXPECT_TRUE(script_debugger->is_breakpoint(12, StringName("res://a.ov")));
	EXPECT_TRUE(script_debugger->is_breakpoint(7, StringName("b.ov")));
	EXPECT_EQ(script_debugger->get_breakpoints().size(), 2u);

	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"sp == -1\" is true. Continuing.");
	EXPECT_EQ(errors.last().message, "Invalid breakpoint: 'no_colon', expected file:line format.");
	EXPECT_EQ(errors.last().function, "initialize");

	EngineDebugger::deinitialize();
	EXPECT_FALSE(EngineDebugger::is_active());
	EXPECT_EQ(EngineDebugger::get_script_debugger(), nullptr);
	EXPECT_FALSE(EngineDebugger::has_profiler("scripts"));
}

TEST_F(EngineDebuggerTest, UrisWithoutAUsablePeerCreateNothing) {
	ErrorCapture errors;
	initialize("foo://host:1");
	EXPECT_FALSE(EngineDebugger::is_active());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"create_fn\" is null.");
	EXPECT_EQ(errors.last().message, "Invalid protocol: foo://.");
	EngineDebugger::deinitialize();

	// No "://" at all: nothing, silently.
	errors.clear();
	initialize("host:6007");
	EXPECT_FALSE(EngineDebugger::is_active());
	EXPECT_TRUE(errors.empty());
	EngineDebugger::deinitialize();

	EngineDebugger::register_uri_handler("none://", &engine_debugger_no_peer);
	Vector<String> breakpoints;
	breakpoints.push_back("res://a.ov:1");
	initialize("none://x", breakpoints);
	EXPECT_FALSE(EngineDebugger::is_active());
	EXPECT_EQ(engine_debugger_events, std::vector<std::string>({ "no peer" }));
	EXPECT_TRUE(errors.empty());
}

TEST_F(EngineDebuggerTest, ASchemeWithAPeerMakesTheRemoteDebugger) {
	EngineDebugger::register_uri_handler("mem://", &engine_debugger_some_peer);
	initialize("mem://room:9");
	ASSERT_TRUE(EngineDebugger::is_active());
	EXPECT_NE(dynamic_cast<RemoteDebugger *>(EngineDebugger::get_singleton()), nullptr);
	EXPECT_EQ(engine_debugger_events, std::vector<std::string>({ "peer for mem://room:9" }));
}

TEST_F(EngineDebuggerTest, TheProfilerRegistryKeepsTheFirstEntryAndSwitchesOffOnTheWayOut) {
	ErrorCapture errors;
	RecordingEngineDebugger debugger;
	EngineDebugger::register_profiler("p", engine_debugger_profiler("first"));
	EngineDebugger::register_profiler("p", engine_debugger_profiler("second"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"profilers.has(p_name)\" is true.");
	EXPECT_EQ(errors.last().message, "Profiler already registered: 'p'.");

	// Frame data reaches an inactive profiler; an unknown name is not profiling and says nothing.
	Array data;
	data.push_back(1);
	EngineDebugger::profiler_add_frame_data("p", data);
	EXPECT_FALSE(EngineDebugger::is_profiling("p"));
	EXPECT_FALSE(EngineDebugger::is_profiling("unknown"));

	Array options;
	options.push_back("x");
	options.push_back("y");
	debugger.profiler_enable("p", true, options);
	EXPECT_TRUE(EngineDebugger::is_profiling("p"));
	EngineDebugger::unregister_profiler("p");
	EXPECT_FALSE(EngineDebugger::has_profiler("p"));
	EXPECT_EQ(engine_debugger_events,
			std::vector<std::string>({ "add first 1", "toggle first on 2", "toggle first off 0" }));

	// An inactive one goes without a call.
	engine_debugger_events.clear();
	EngineDebugger::register_profiler("q", engine_debugger_profiler("q"));
	EngineDebugger::unregister_profiler("q");
	EXPECT_TRUE(engine_debugger_events.empty());

	errors.clear();
	EngineDebugger::unregister_profiler("q");
	debugger.profiler_enable("q", true);
	EngineDebugger::profiler_add_frame_data("q", Array());
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.reports()[0].message, "Profiler not registered: 'q'.");
	EXPECT_EQ(errors.reports()[1].message, "Can't change profiler state, no profiler: 'q'.");
	EXPECT_EQ(errors.reports()[2].message, "Can't add frame data, no profiler: 'q'.");
	EXPECT_TRUE(engine_debugger_events.empty());
}

TEST_F(EngineDebuggerTest, IterationTicksTheActiveProfilersInRegistrationOrderThenPolls) {
	RecordingEngineDebugger debugger;
	debugger.events = &engine_debugger_events;
	EngineDebugger::register_profiler("b", engine_debugger_profiler("b"));
	EngineDebugger::register_profiler("a", engine_debugger_profiler("a"));
	EngineDebugger::register_profiler("idle", engine_debugger_profiler("idle"));
	// Without a toggle the flag still flips, so the tick starts.
	EngineDebugger::register_profiler("bare", EngineDebugger::Profiler(const_cast<char *>("bare"), nullptr, nullptr,
													  &engine_debugger_record_tick));
	debugger.profiler_enable("a", true);
	debugger.profiler_enable("b", true);
	debugger.profiler_enable("bare", true);
	EXPECT_TRUE(EngineDebugger::is_profiling("bare"));
	engine_debugger_events.clear();

	debugger.iteration(16000, 2500, 1000000, 0.125);
	const std::vector<std::string> expected = { "tick b 0.016000 0.002500 1.000000 0.125000",
		"tick a 0.016000 0.002500 1.000000 0.125000", "tick bare 0.016000 0.002500 1.000000 0.125000",
		"poll idle" };
	EXPECT_EQ(engine_debugger_events, expected);
	EXPECT_DOUBLE_EQ(EngineDebuggerTestAccess::frame_time(debugger), 0.016);

	debugger.profiler_enable("bare", false);
	engine_debugger_events.clear();
	debugger.iteration(0, 0, 0, 0.0);
	EXPECT_EQ(engine_debugger_events.size(), 3u); // a, b and the poll.
}

TEST_F(EngineDebuggerTest, CapturesAreParsedByName) {
	ErrorCapture errors;
	RecordingEngineDebugger debugger;
	EngineDebugger::register_message_capture("c", EngineDebugger::Capture(const_cast<char *>("c"),
															  &engine_debugger_record_capture));
	EngineDebugger::register_message_capture("c", EngineDebugger::Capture(const_cast<char *>("other"),
															  &engine_debugger_record_capture));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Capture already registered: 'c'.");
	EXPECT_TRUE(EngineDebugger::has_capture("c"));

	bool captured = false;
	Array data;
	data.push_back(2);
	EXPECT_EQ(debugger.capture_parse("c", "c:frame", data, captured), ERR_BUSY);
	EXPECT_TRUE(captured);
	EXPECT_EQ(engine_debugger_events, std::vector<std::string>({ "capture c c:frame 1" }));

	errors.clear();
	captured = true;
	EXPECT_EQ(debugger.capture_parse("missing", "x", data, captured), ERR_UNCONFIGURED);
	EXPECT_FALSE(captured);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!captures.has(p_name)\" is true. Returning: ERR_UNCONFIGURED");
	EXPECT_EQ(errors.last().message, "Capture not registered: 'missing'.");

	EngineDebugger::unregister_message_capture("c");
	EXPECT_FALSE(EngineDebugger::has_capture("c"));
	EngineDebugger::unregister_message_capture("c");
	EXPECT_EQ(errors.last().message, "Capture not registered: 'c'.");
}

TEST_F(EngineDebuggerTest, LinePollPollsOnTheFirstCallAndEvery2048th) {
	RecordingEngineDebugger debugger;
	std::vector<int> polled_calls;
	for (int call = 1; call <= 4097; call++) {
		const size_t before = debugger.polls.size();
		debugger.line_poll();
		if (debugger.polls.size() != before) {
			polled_calls.push_back(call);
		}
	}
	EXPECT_EQ(polled_calls, std::vector<int>({ 1, 2049, 4097 }));
	EXPECT_EQ(debugger.polls, std::vector<bool>({ false, false, false }));

	// The counter wraps back to a polling call.
	EngineDebuggerTestAccess::set_poll_counter(debugger, 0xFFFFFFFFu);
	debugger.line_poll();
	EXPECT_EQ(debugger.polls.size(), 3u);
	debugger.line_poll();
	EXPECT_EQ(debugger.polls.size(), 4u);
}

TEST_F(EngineDebuggerTest, DeinitializeSwitchesProfilersOffBeforeTheLastPollAndEmptiesTheRegistries) {
	RecordingEngineDebugger *debugger = memnew(RecordingEngineDebugger);
	debugger->events = &engine_debugger_events;
	EngineDebuggerTestAccess::install(debugger);
	EngineDebugger::register_profiler("first", engine_debugger_profiler("first"));
	EngineDebugger::register_profiler("idle", engine_debugger_profiler("idle"));
	EngineDebugger::register_profiler("second", engine_debugger_profiler("second"));
	EngineDebugger::register_message_capture("c", EngineDebugger::Capture(nullptr, &engine_debugger_record_capture));
	debugger->profiler_enable("second", true);
	debugger->profiler_enable("first", true);
	engine_debugger_events.clear();

	EngineDebugger::deinitialize();
	EXPECT_EQ(engine_debugger_events,
			std::vector<std::string>({ "toggle first off 0", "toggle second off 0", "poll" }));
	EXPECT_EQ(EngineDebugger::get_singleton(), nullptr);
	EXPECT_EQ(EngineDebugger::get_script_debugger(), nullptr);
	EXPECT_FALSE(EngineDebugger::has_profiler("first"));
	EXPECT_FALSE(EngineDebugger::has_capture("c"));

	// Without an instance the registries are emptied all the same.
	EngineDebugger::register_profiler("p", engine_debugger_profiler("p"));
	EngineDebugger::register_message_capture("c", EngineDebugger::Capture(nullptr, &engine_debugger_record_capture));
	EngineDebugger::register_uri_handler("x://", &engine_debugger_no_peer);
	EngineDebugger::deinitialize();
	EXPECT_FALSE(EngineDebugger::has_profiler("p"));
	EXPECT_FALSE(EngineDebugger::has_capture("c"));
	ErrorCapture errors;
	EngineDebugger::register_uri_handler("x://", &engine_debugger_no_peer);
	EXPECT_TRUE(errors.empty());
}

} // namespace
