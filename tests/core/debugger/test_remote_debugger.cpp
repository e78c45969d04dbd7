// The remote debugger against an in-memory peer standing for the tool: the output and error streams
// with their per-second budgets, the routing of incoming messages to threads and captures, script
// reloads, the break loop and the performance stream; and once over a real loopback connection.

#include "core/debugger/remote_debugger.h"

#include "core/config/engine.h"
#include "core/debugger/breakpoint_state.h"
#include "core/debugger/remote_debugger_peer.h"
#include "core/input/input.h"
#include "core/io/resource.h"
#include "core/object/object.h"
#include "core/object/script_server.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/string/print_string.h"

#include "tests/core/debugger/debugger_language_stub.h"
#include "tests/core/debugger/engine_debugger_test_support.h"
#include "tests/core/debugger/remote_debugger_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct RemoteDebuggerTestAccess {
	static void set_limits(RemoteDebugger &p_debugger, int32_t p_chars, int32_t p_errors, int32_t p_warnings) {
		p_debugger.max_chars_per_second = p_chars;
		p_debugger.max_errors_per_second = p_errors;
		p_debugger.max_warnings_per_second = p_warnings;
	}
	static uint64_t now_msec() { return RemoteDebugger::_now_msec(); }
	static void set_last_reset(RemoteDebugger &p_debugger, uint64_t p_msec) { p_debugger.last_reset_msec = p_msec; }
	static int64_t queued_for(RemoteDebugger &p_debugger, Thread::ID p_thread) {
		MutexGuard<Mutex> guard(p_debugger.mutex);
		const List<RemoteDebugger::ThreadMessage> *list = p_debugger.messages.getptr(p_thread);
		return list == nullptr ? -1 : list->size();
	}
	static bool has_queue(RemoteDebugger &p_debugger, Thread::ID p_thread) {
		MutexGuard<Mutex> guard(p_debugger.mutex);
		return p_debugger.messages.has(p_thread);
	}
	static void tick_at(RemoteDebugger::PerformanceProfiler &p_profiler, uint64_t p_msec) { p_profiler.tick_at(p_msec); }
};

namespace {

// The tool's side in memory: what the game sent, what the tool has for it, and switches for a full
// queue, a lost connection and something to do inside every put.
class RemoteDebuggerFakePeer : public RemoteDebuggerPeer {
public:
	Mutex lock;
	std::deque<Array> incoming;
	std::vector<Array> sent;
	std::atomic<bool> connected{ true };
	bool refuse = false;
	std::function<void()> on_put;

	bool is_peer_connected() override { return connected.load(); }
	int32_t get_max_message_size() const override { return 1 << 20; }
	bool has_message() override {
		MutexGuard<Mutex> guard(lock);
		return !incoming.empty();
	}
	Error put_message(const Array &p_arr) override {
		if (on_put) {
			on_put();
		}
		MutexGuard<Mutex> guard(lock);
		if (refuse) {
			return ERR_OUT_OF_MEMORY;
		}
		sent.push_back(p_arr);
		return OK;
	}
	Array get_message() override {
		MutexGuard<Mutex> guard(lock);
		Array msg = incoming.front();
		incoming.pop_front();
		return msg;
	}

	void push(const String &p_name, int64_t p_thread, const Array &p_data = Array()) {
		MutexGuard<Mutex> guard(lock);
		incoming.push_back(remote_debugger_message(p_name, p_thread, p_data));
	}
	std::vector<Array> sent_named(const String &p_name) {
		MutexGuard<Mutex> guard(lock);
		std::vector<Array> found;
		for (const Array &msg : sent) {
			if (String(msg[0]) == p_name) {
				found.push_back(msg);
			}
		}
		return found;
	}
	// The names sent, without the "error" messages that carry reports.
	std::vector<std::string> sent_names() {
		MutexGuard<Mutex> guard(lock);
		std::vector<std::string> names;
		for (const Array &msg : sent) {
			if (String(msg[0]) != "error") {
				names.push_back(String(msg[0]).to_utf8_bytes().get_data());
			}
		}
		return names;
	}
	void clear_sent() {
		MutexGuard<Mutex> guard(lock);
		sent.clear();
	}
};

Array remote_debugger_array(std::initializer_list<Variant> p_values) {
	Array arr;
	for (const Variant &value : p_values) {
		arr.push_back(value);
	}
	return arr;
}

// A language that stops with an instance at level 0 when one is given, and records its reloads.
class RemoteDebuggerLanguage : public DebuggerLanguageStub {
public:
	ScriptInstance *instance = nullptr;
	std::vector<Array> reloads;
	int reload_all_count = 0;

	ScriptInstance *debug_get_stack_level_instance(int p_level) override { return p_level == 0 ? instance : nullptr; }
	void reload_all_scripts() override { reload_all_count++; }
	void reload_scripts(const Array &p_scripts, bool p_soft) override {
		EXPECT_TRUE(p_soft);
		reloads.push_back(p_scripts);
	}
};

class RemoteDebuggerInstance : public ScriptInstanceStub {
public:
	Object *owner = nullptr;
	Object *get_owner() override { return owner; }
};

Input::MouseMode remote_debugger_mouse = Input::MOUSE_MODE_VISIBLE;
std::vector<int> remote_debugger_mouse_changes;

void remote_debugger_set_mouse(Input::MouseMode p_mode) {
	remote_debugger_mouse = p_mode;
	remote_debugger_mouse_changes.push_back(p_mode);
}
Input::MouseMode remote_debugger_get_mouse() {
	return remote_debugger_mouse;
}

class RemoteDebuggerTest : public testing::Test {
protected:
	Ref<RemoteDebuggerFakePeer> peer;
	RemoteDebugger *debugger = nullptr;
	RemoteDebuggerLanguage language;

	void SetUp() override {
		ensure_object_model_ready();
		peer = Ref<RemoteDebuggerFakePeer>(memnew(RemoteDebuggerFakePeer));
		debugger = memnew(RemoteDebugger(peer));
		EngineDebuggerTestAccess::install(debugger);
		language.add_frame("inner", "res://a.ov", 3);
		language.add_frame("outer", "res://main.ov", 9);
	}
	void TearDown() override {
		EngineDebugger::deinitialize();
		peer.unref();
	}
	ScriptDebugger *script_debugger() { return EngineDebugger::get_script_debugger(); }

	// The texts and types of the one "output" message of a flush.
	void flush_output(PackedStringArray &r_texts, PackedInt32Array &r_types) {
		peer->clear_sent();
		debugger->flush_pending();
		const std::vector<Array> outputs = peer->sent_named("output");
		ASSERT_EQ(outputs.size(), 1u);
		const Array data = outputs[0][2];
		r_texts = data[0];
		r_types = data[1];
	}
	// Runs a break on the calling thread over the commands queued for the main thread.
	void break_with(std::initializer_list<Array> p_commands, bool p_error = false) {
		for (const Array &command : p_commands) {
			peer->push(command[0], Thread::MAIN_ID, command[1]);
		}
		script_debugger()->debug(&language, true, p_error);
	}
};

std::vector<std::string> remote_debugger_texts(const PackedStringArray &p_texts) {
	std::vector<std::string> texts;
	for (int64_t i = 0; i < p_texts.size(); i++) {
		texts.push_back(p_texts[i].to_utf8_bytes().get_data());
	}
	return texts;
}

std::vector<int> remote_debugger_types(const PackedInt32Array &p_types) {
	return std::vector<int>(p_types.ptr(), p_types.ptr() + p_types.size());
}

Array remote_debugger_cmd(const char *p_name, const Array &p_data = Array()) {
	return remote_debugger_array({ p_name, p_data });
}

TEST_F(RemoteDebuggerTest, EveryMessageCarriesItsNameThreadAndData) {
	debugger->send_message("hello", remote_debugger_array({ 1 }));
	ASSERT_EQ(peer->sent.size(), 1u);
	EXPECT_EQ(peer->sent[0], remote_debugger_array({ "hello", int64_t(Thread::MAIN_ID), remote_debugger_array({ 1 }) }));
	peer->connected = false;
	debugger->send_message("lost", Array());
	EXPECT_EQ(peer->sent.size(), 1u);
}

TEST_F(RemoteDebuggerTest, PrintedTextIsCutAtTheCharacterBudget) {
	RemoteDebuggerTestAccess::set_limits(*debugger, 10, 400, 400);
	print_text_line("abcdefgh");
	print_text_line("ijklmn");
	print_text_line("o"); // Nothing is left for it.
	print_text_line(""); // An empty text is never dropped.
	PackedStringArray texts;
	PackedInt32Array types;
	flush_output(texts, types);
	ASSERT_EQ(texts.size(), 4);
	EXPECT_EQ(texts[0], String("abcdefgh\nij[...]"));
	EXPECT_EQ(texts[1], String("[output overflow, print less text!]"));
	EXPECT_EQ(texts[2], String("[...]"));
	EXPECT_EQ(texts[3], String("[output overflow, print less text!]"));
	EXPECT_EQ(remote_debugger_types(types), std::vector<int>({ 0, 1, 0, 1 }));

	// The first flush after a second opens a new window.
	print_text_line("pq");
	flush_output(texts, types);
	EXPECT_EQ(remote_debugger_texts(texts), std::vector<std::string>({ "pq" }));
}

TEST_F(RemoteDebuggerTest, PlainLinesTravelJoinedBetweenOtherKinds) {
	print_text_line("a");
	print_text_line("b");
	print_text_line("c");
	print_error_text("bad");
	print_text_line("d");
	PackedStringArray texts;
	PackedInt32Array types;
	flush_output(texts, types);
	EXPECT_EQ(remote_debugger_texts(texts), std::vector<std::string>({ "a\nb\nc", "bad", "d" }));
	EXPECT_EQ(remote_debugger_types(types), std::vector<int>({ 0, 1, 0 }));

	print_text_line("e");
	print_rich_text_line("[b]rich[/b]");
	print_text_line("f");
	flush_output(texts, types);
	EXPECT_EQ(remote_debugger_texts(texts), std::vector<std::string>({ "e", "[b]rich[/b]", "f" }));
	EXPECT_EQ(remote_debugger_types(types), std::vector<int>({ 0, 2, 0 }));

	// Nothing printed: no output message at all.
	peer->clear_sent();
	debugger->flush_pending();
	EXPECT_TRUE(peer->sent_named("output").empty());
}

TEST_F(RemoteDebuggerTest, ErrorsBeyondTheBudgetBecomeOneOverflowRecord) {
	RemoteDebuggerTestAccess::set_limits(*debugger, 32768, 2, 1);
	RemoteDebuggerTestAccess::set_last_reset(*debugger, RemoteDebuggerTestAccess::now_msec());
	for (int i = 0; i < 4; i++) {
		REPORT_ERROR("boom " + String::num_int64(i));
	}
	REPORT_WARNING("careful 0");
	REPORT_WARNING("careful 1");
	peer->clear_sent();
	debugger->flush_pending();
	std::vector<std::string> errors;
	for (const Array &msg : peer->sent_named("error")) {
		OutputError record;
		ASSERT_TRUE(record.deserialize(msg[2]));
		errors.push_back((String(record.error) + (record.warning ? " w" : "")).to_utf8_bytes().get_data());
		if (record.error == "boom 0") {
			EXPECT_EQ(record.source_function, String("TestBody"));
			EXPECT_GE(record.source_line, 1);
		}
		if (record.error == "TOO_MANY_ERRORS") {
			EXPECT_EQ(record.error_description, String("Too many errors! Ignoring errors for up to 1 second."));
			EXPECT_EQ(record.source_line, -1);
		}
	}
	EXPECT_EQ(errors, std::vector<std::string>({ "boom 0", "boom 1", "TOO_MANY_ERRORS", "careful 0 w",
							  "TOO_MANY_WARNINGS" }));

	// The window is still open: a further error adds nothing.
	REPORT_ERROR("boom 4");
	peer->clear_sent();
	debugger->flush_pending();
	EXPECT_TRUE(peer->sent_named("error").empty());

	// Once it has closed, errors pass again.
	RemoteDebuggerTestAccess::set_last_reset(*debugger, 0);
	debugger->flush_pending();
	REPORT_ERROR("boom 5");
	peer->clear_sent();
	debugger->flush_pending();
	EXPECT_EQ(peer->sent_named("error").size(), 1u);
}

TEST_F(RemoteDebuggerTest, RefusedMessagesAreCountedAndReportedAtTheNextFlush) {
	peer->refuse = true;
	debugger->send_message("a", Array());
	debugger->send_message("b", Array());
	debugger->flush_pending(); // Its own report is refused too, and counted.
	peer->refuse = false;
	debugger->flush_pending();
	const std::vector<Array> errors = peer->sent_named("error");
	ASSERT_EQ(errors.size(), 1u);
	OutputError record;
	ASSERT_TRUE(record.deserialize(errors[0][2]));
	EXPECT_EQ(record.error, String("TOO_MANY_MESSAGES"));
	EXPECT_EQ(record.error_description,
			String("Too many messages! 3 messages were dropped. Profiling might misbheave, try raising "
				   "'network/limits/debugger/max_queued_messages' in project setting."));
	peer->clear_sent();
	debugger->flush_pending();
	EXPECT_TRUE(peer->sent_named("error").empty());
}

TEST_F(RemoteDebuggerTest, AFlushDoesNotCaptureWhatItPrintsItself) {
	print_text_line("queued");
	peer->on_put = []() {
		print_text_line("printed while sending");
		REPORT_ERROR("reported while sending");
	};
	debugger->flush_pending();
	peer->on_put = nullptr;
	peer->clear_sent();
	debugger->flush_pending();
	EXPECT_TRUE(peer->sent.empty());
}

TEST_F(RemoteDebuggerTest, IncomingMessagesAreRoutedByThreadAndCapture) {
	std::vector<std::string> toggles;
	static std::vector<std::string> *toggle_log = nullptr;
	toggle_log = &toggles;
	EngineDebugger::register_profiler("probe",
			EngineDebugger::Profiler(nullptr,
					[](void *, bool p_enable, const Array &p_opts) {
						toggle_log->push_back(std::string(p_enable ? "on " : "off ") + std::to_string(p_opts.size()));
					},
					nullptr, nullptr));

	ErrorCapture errors;
	peer->push("profiler:probe", Thread::MAIN_ID, remote_debugger_array({ true, remote_debugger_array({ 1, 2 }) }));
	peer->push("profiler:probe", 999, remote_debugger_array({ false })); // No thread 999: dropped.
	peer->push("nothing_here:cmd", Thread::MAIN_ID); // No such capture: ignored.
	peer->push("breakpoint", Thread::MAIN_ID, remote_debugger_array({ "res://a.ov", 12, true }));
	peer->push("set_skip_breakpoints", Thread::MAIN_ID, remote_debugger_array({ true }));
	debugger->poll_events(true);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(toggles, std::vector<std::string>({ "on 2" }));
	EXPECT_TRUE(EngineDebugger::is_profiling("probe"));
	EXPECT_TRUE(script_debugger()->is_breakpoint(12, StringName("res://a.ov")));
	EXPECT_TRUE(script_debugger()->is_skipping_breakpoints());

	peer->push("profiler:probe", Thread::MAIN_ID, remote_debugger_array({ false }));
	peer->push("breakpoint", Thread::MAIN_ID, remote_debugger_array({ "res://a.ov", 12, false }));
	debugger->poll_events(false);
	EXPECT_FALSE(EngineDebugger::is_profiling("probe"));
	EXPECT_FALSE(script_debugger()->is_breakpoint(12, StringName("res://a.ov")));

	// Messages of the wrong shape are reported and skipped.
	{
		MutexGuard<Mutex> guard(peer->lock);
		peer->incoming.push_back(remote_debugger_array({ "x", 1 }));
		peer->incoming.push_back(remote_debugger_array({ 5, 1, Array() }));
		peer->incoming.push_back(remote_debugger_array({ "x", "1", Array() }));
		peer->incoming.push_back(remote_debugger_array({ "x", 1, 7 }));
	}
	debugger->poll_events(false);
	ASSERT_EQ(errors.count(), 4u);
	EXPECT_EQ(errors.reports()[0].error, "Condition \"cmd.size() != 3\" is true. Continuing.");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"cmd[0].get_type() != Variant::STRING\" is true. Continuing.");
	EXPECT_EQ(errors.reports()[2].error, "Condition \"cmd[1].get_type() != Variant::INT\" is true. Continuing.");
	EXPECT_EQ(errors.reports()[3].error, "Condition \"cmd[2].get_type() != Variant::ARRAY\" is true. Continuing.");

	// The captures refuse data of the wrong shape.
	struct Case {
		const char *capture;
		const char *command;
		Array data;
		Error result;
		const char *error;
	};
	const Case cases[] = {
		{ "profiler", "probe", remote_debugger_array({ 1 }), ERR_INVALID_DATA,
				"Condition \"p_data[0].get_type() != Variant::BOOL\" is true. Returning: ERR_INVALID_DATA" },
		{ "profiler", "probe", Array(), ERR_INVALID_DATA,
				"Condition \"p_data.is_empty()\" is true. Returning: ERR_INVALID_DATA" },
		{ "profiler", "probe", remote_debugger_array({ true, 3 }), ERR_INVALID_DATA,
				"Condition \"p_data[1].get_type() != Variant::ARRAY\" is true. Returning: ERR_INVALID_DATA" },
		{ "profiler", "absent", remote_debugger_array({ true }), ERR_UNAVAILABLE,
				"Condition \"!has_profiler(p_cmd)\" is true. Returning: ERR_UNAVAILABLE" },
		{ "core", "breakpoint", remote_debugger_array({ "res://a.ov", 3 }), ERR_INVALID_DATA,
				"Condition \"p_data.size() < 3\" is true. Returning: ERR_INVALID_DATA" },
		{ "core", "set_ignore_error_breaks", Array(), ERR_INVALID_DATA,
				"Condition \"p_data.is_empty()\" is true. Returning: ERR_INVALID_DATA" },
	};
	for (const Case &c : cases) {
		errors.clear();
		bool captured = true;
		EXPECT_EQ(debugger->capture_parse(c.capture, c.command, c.data, captured), c.result) << c.error;
		EXPECT_FALSE(captured && c.capture == std::string("profiler")) << c.error;
		ASSERT_EQ(errors.count(), 1u) << c.error;
		EXPECT_EQ(errors.last().error, c.error);
	}
	bool captured = true;
	EXPECT_EQ(debugger->capture_parse("core", "unknown", Array(), captured), OK);
	EXPECT_FALSE(captured);
}

class RemoteDebuggerPlainResource : public Resource {};

TEST_F(RemoteDebuggerTest, RequestedReloadsHappenAtTheNextIdlePoll) {
	ASSERT_EQ(ScriptServer::register_language(&language), OK);
	Ref<ScriptStub> script(memnew(ScriptStub));
	script->set_path("res://remote_debugger_cached.ov");
	Ref<RemoteDebuggerPlainResource> plain(memnew(RemoteDebuggerPlainResource));
	plain->set_path("res://remote_debugger_plain.tres");

	ErrorCapture errors;
	peer->push("reload_scripts", Thread::MAIN_ID,
			remote_debugger_array({ "res://remote_debugger_cached.ov", "res://remote_debugger_plain.tres",
					"user://elsewhere.ov", "res://pack.tres::1" }));
	debugger->poll_events(false);
	EXPECT_TRUE(language.reloads.empty());
	debugger->poll_events(true);
	ASSERT_EQ(language.reloads.size(), 1u);
	ASSERT_EQ(language.reloads[0].size(), 1);
	const Object *reloaded = language.reloads[0][0];
	EXPECT_EQ(reloaded, script.ptr());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"script.is_null()\" is true. Continuing.");
	EXPECT_EQ(errors.last().message, "Could not reload script 'res://remote_debugger_plain.tres': Not a script!");

	// The request is used once; a reload-all goes to every language.
	debugger->poll_events(true);
	EXPECT_EQ(language.reloads.size(), 1u);
	peer->push("reload_all_scripts", Thread::MAIN_ID);
	debugger->poll_events(true);
	EXPECT_EQ(language.reload_all_count, 1);
	ScriptServer::unregister_language(&language);
}

TEST_F(RemoteDebuggerTest, ABreakServesStackQueriesAndStepsOn) {
	Input::MouseMode (*saved_getter)() = Input::mouse_mode_getter;
	void (*saved_setter)(Input::MouseMode) = Input::mouse_mode_setter;
	Input::mouse_mode_getter = remote_debugger_get_mouse;
	Input::mouse_mode_setter = remote_debugger_set_mouse;
	remote_debugger_mouse = Input::MOUSE_MODE_CAPTURED;
	remote_debugger_mouse_changes.clear();

	Object owner;
	RemoteDebuggerInstance instance;
	instance.owner = &owner;
	language.instance = &instance;
	language.frame_local_names[0].push_back("x");
	language.frame_local_values[0].push_back(5);
	language.member_names.push_back("speed");
	language.member_values.push_back(2.5);
	language.global_names.push_back("G");
	language.global_values.push_back("g");

	ErrorCapture errors;
	break_with({ remote_debugger_cmd("get_stack_dump"), remote_debugger_cmd("get_stack_frame_vars", remote_debugger_array({ 0 })),
			remote_debugger_cmd("get_stack_frame_vars", remote_debugger_array({ 0, 1 })), remote_debugger_cmd("mystery"),
			remote_debugger_cmd("nothing_here:cmd"), remote_debugger_cmd("evaluate", remote_debugger_array({ "x", 0 })),
			remote_debugger_cmd("next") });
	Input::mouse_mode_getter = saved_getter;
	Input::mouse_mode_setter = saved_setter;

	EXPECT_EQ(remote_debugger_mouse_changes, std::vector<int>({ Input::MOUSE_MODE_VISIBLE, Input::MOUSE_MODE_CAPTURED }));
	EXPECT_EQ(script_debugger()->get_depth(), 0);
	EXPECT_EQ(script_debugger()->get_lines_left(), 1);
	EXPECT_EQ(peer->sent_names(), std::vector<std::string>({ "debug_enter", "stack_dump", "stack_frame_vars",
										  "stack_frame_var", "stack_frame_var", "stack_frame_var",
										  "stack_frame_var", "evaluation_return", "debug_exit" }));
	EXPECT_EQ(Array(peer->sent[0][2]), remote_debugger_array({ true, "Boom", true, int64_t(Thread::MAIN_ID) }));
	ScriptStackDump dump;
	ASSERT_TRUE(dump.deserialize(peer->sent[1][2]));
	ASSERT_EQ(dump.frames.size(), 2);
	EXPECT_EQ(dump.frames[1].function, String("outer"));
	EXPECT_EQ(Array(peer->sent[2][2]), remote_debugger_array({ 4 }));
	std::vector<std::string> vars;
	for (int i = 3; i < 7; i++) {
		ScriptStackVariable var;
		ASSERT_TRUE(var.deserialize(peer->sent[size_t(i)][2]));
		vars.push_back((var.name + " " + String::num_int64(var.scope) + " " + var.type_name).to_utf8_bytes().get_data());
	}
	EXPECT_EQ(vars, std::vector<std::string>({ "x 0 ", "self 1 Object", "speed 1 ", "G 2 " }));
	ScriptStackVariable result;
	ASSERT_TRUE(result.deserialize(peer->sent_named("evaluation_return")[0][2]));
	EXPECT_EQ(result.name, String("x"));
	EXPECT_EQ(result.value, Variant(5));
	EXPECT_EQ(result.scope, 3);

	EXPECT_EQ(peer->sent_named("error").size(), 3u); // The reports below reach the tool too.
	EXPECT_TRUE(errors.has_error("Condition \"data.size() != 1\" is true."));
	EXPECT_TRUE(errors.has_error("Unknown message received from debugger: mystery."));
	EXPECT_TRUE(errors.has_error("Condition \"_try_capture(command, data, captured) != OK\" is true. Continuing."));
}

TEST_F(RemoteDebuggerTest, BreaksThatEndOrNeverStart) {
	// Evaluating where the level has no instance ends the break without an answer.
	break_with({ remote_debugger_cmd("evaluate", remote_debugger_array({ "x", 1 })), remote_debugger_cmd("continue") });
	EXPECT_EQ(peer->sent_names(), std::vector<std::string>({ "debug_enter", "debug_exit" }));
	EXPECT_EQ(RemoteDebuggerTestAccess::queued_for(*debugger, Thread::MAIN_ID), 1);
	debugger->poll_events(false); // Takes the left-over "continue" through the core capture, which ignores it.

	// Skipping breakpoints passes over breakpoints only.
	peer->clear_sent();
	script_debugger()->set_skip_breakpoints(true);
	script_debugger()->debug(&language, true, false);
	EXPECT_TRUE(peer->sent.empty());
	break_with({ remote_debugger_cmd("continue") }, true);
	EXPECT_EQ(peer->sent_names(), std::vector<std::string>({ "debug_enter", "debug_exit" }));
	EXPECT_EQ(script_debugger()->get_depth(), -1);
	EXPECT_EQ(script_debugger()->get_lines_left(), -1);

	// The tool going away ends the break; later breaks return at once with a report.
	peer->clear_sent();
	std::thread closer([&]() {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		peer->connected = false;
	});
	script_debugger()->debug(&language, true, true);
	closer.join();
	EXPECT_EQ(peer->sent_names(), std::vector<std::string>({ "debug_enter" }));
	ErrorCapture errors;
	script_debugger()->debug(&language, true, true);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!is_peer_connected()\" is true.");
	EXPECT_EQ(errors.last().message, "Script Debugger failed to connect, but being used anyway.");
}

TEST_F(RemoteDebuggerTest, AWorkerThreadBreaksWithItsOwnQueue) {
	std::atomic<int64_t> worker_id{ 0 };
	std::thread worker([&]() {
		worker_id = int64_t(Thread::get_caller_id());
		script_debugger()->debug(&language, true, false);
	});
	ASSERT_TRUE(remote_debugger_wait_for([&]() { return !peer->sent_named("debug_enter").empty(); }));
	const Array enter = peer->sent_named("debug_enter")[0];
	EXPECT_EQ(int64_t(enter[1]), worker_id.load());
	EXPECT_EQ(int64_t(Array(enter[2])[3]), worker_id.load());
	ASSERT_TRUE(remote_debugger_wait_for([&]() { return RemoteDebuggerTestAccess::has_queue(*debugger, Thread::ID(worker_id.load())); }));

	// A command for the main thread stays there; the worker's own ends its break.
	peer->push("continue", Thread::MAIN_ID);
	std::this_thread::sleep_for(std::chrono::milliseconds(40));
	EXPECT_TRUE(peer->sent_named("debug_exit").empty());
	peer->push("continue", worker_id.load());
	worker.join();
	EXPECT_EQ(peer->sent_named("debug_exit").size(), 1u);
	EXPECT_EQ(RemoteDebuggerTestAccess::queued_for(*debugger, Thread::MAIN_ID), 1);
	EXPECT_FALSE(RemoteDebuggerTestAccess::has_queue(*debugger, Thread::ID(worker_id.load())));
}

// The "Performance" object as its script would answer: monitors by index and custom ones by name.
class RemoteDebuggerPerformanceScript : public ScriptInstanceStub {
public:
	Array names;
	Array types;
	uint64_t modified = 0;
	HashMap<String, Variant> custom;

	bool get(const StringName &p_name, Variant &r_value) const override {
		if (p_name == StringName("MONITOR_MAX")) {
			r_value = 3;
			return true;
		}
		return false;
	}
	Variant callp(const StringName &p_method, const Variant **p_args, int, Callable::CallError &r_error) override {
		r_error.error = Callable::CallError::CALL_OK;
		if (p_method == StringName("get_custom_monitor_names")) {
			return names;
		}
		if (p_method == StringName("get_custom_monitor_types")) {
			return types;
		}
		if (p_method == StringName("get_monitor_modification_time")) {
			return int64_t(modified);
		}
		if (p_method == StringName("get_monitor")) {
			return int64_t(*p_args[0]) * 10;
		}
		if (p_method == StringName("get_custom_monitor")) {
			return custom[String(*p_args[0])];
		}
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
};

TEST(RemoteDebuggerPerformanceTest, MonitorsAreSentOnceASecond) {
	ensure_object_model_ready();
	Engine engine;
	Object performance;
	RemoteDebuggerPerformanceScript *script = memnew(RemoteDebuggerPerformanceScript);
	performance.set_script_instance(script);
	engine.add_singleton(Engine::Singleton("Performance", &performance));

	Ref<RemoteDebuggerFakePeer> peer(memnew(RemoteDebuggerFakePeer));
	RemoteDebugger *debugger = memnew(RemoteDebugger(peer));
	EngineDebuggerTestAccess::install(debugger);
	EXPECT_TRUE(EngineDebugger::is_profiling("performance"));
	Ref<RemoteDebugger::PerformanceProfiler> profiler(memnew(RemoteDebugger::PerformanceProfiler(&performance)));

	// No custom monitors and no change yet: the built-in values alone.
	RemoteDebuggerTestAccess::tick_at(*profiler.ptr(), 5000);
	RemoteDebuggerTestAccess::tick_at(*profiler.ptr(), 5999);
	EXPECT_EQ(peer->sent_names(), std::vector<std::string>({ "performance:profile_frame" }));
	EXPECT_EQ(Array(peer->sent[0][2]), remote_debugger_array({ 0, 10, 20 }));

	ErrorCapture errors;
	script->names = remote_debugger_array({ "fps_x", "label" });
	script->types = remote_debugger_array({ 0, 0 });
	script->custom["fps_x"] = 1.5;
	script->custom["label"] = "text";
	script->modified = 7;
	peer->clear_sent();
	RemoteDebuggerTestAccess::tick_at(*profiler.ptr(), 6000);
	EXPECT_EQ(peer->sent_names(), std::vector<std::string>({ "performance:profile_names", "performance:profile_frame" }));
	EXPECT_EQ(Array(peer->sent[0][2]), remote_debugger_array({ script->names, script->types }));
	EXPECT_EQ(Array(peer->sent[1][2]), remote_debugger_array({ 0, 10, 20, 1.5, Variant() }));
	EXPECT_TRUE(errors.has_error("Value of custom monitor 'label' is not a number."));

	// Names again only when the modification time rose.
	peer->clear_sent();
	RemoteDebuggerTestAccess::tick_at(*profiler.ptr(), 7000);
	EXPECT_EQ(peer->sent_names(), std::vector<std::string>({ "performance:profile_frame" }));

	// The tool switches the stream off through the profiler capture.
	peer->push("profiler:performance", Thread::MAIN_ID, remote_debugger_array({ false }));
	debugger->poll_events(false);
	EXPECT_FALSE(EngineDebugger::is_profiling("performance"));

	EngineDebugger::deinitialize();
	engine.remove_singleton("Performance");
	performance.set_script_instance(nullptr); // Frees the script instance.
}

TEST(RemoteDebuggerOverTcpTest, TheHubConnectsAndTheToolDrivesABreak) {
	ensure_object_model_ready();
	RemoteDebuggerToolEnd tool;
	ASSERT_TRUE(tool.listen());
	EngineDebugger::initialize(tool.uri(), false, false, Vector<String>(), nullptr);
	ASSERT_TRUE(tool.accept());
	ASSERT_NE(dynamic_cast<RemoteDebugger *>(EngineDebugger::get_singleton()), nullptr);
	const Variant pid = tool.receive_named("set_pid");
	ASSERT_EQ(pid.get_type(), Variant::ARRAY);
	EXPECT_EQ(int64_t(Array(pid)[1]), int64_t(Thread::MAIN_ID));

	print_text_line("over the wire");
	EngineDebugger::get_singleton()->poll_events(true);
	const Variant output = tool.receive_named("output");
	ASSERT_EQ(output.get_type(), Variant::ARRAY);
	EXPECT_EQ(remote_debugger_texts(Array(Array(output)[2])[0]), std::vector<std::string>({ "over the wire" }));

	DebuggerLanguageStub language;
	language.add_frame("f", "res://f.ov", 1);
	tool.send(remote_debugger_message("step", Thread::MAIN_ID));
	EngineDebugger::get_script_debugger()->debug(&language, true, false);
	EXPECT_EQ(EngineDebugger::get_script_debugger()->get_depth(), -1);
	EXPECT_EQ(EngineDebugger::get_script_debugger()->get_lines_left(), 1);
	EXPECT_EQ(tool.receive_named("debug_enter").get_type(), Variant::ARRAY);
	EXPECT_EQ(tool.receive_named("debug_exit").get_type(), Variant::ARRAY);
	EngineDebugger::deinitialize();
}

} // namespace
