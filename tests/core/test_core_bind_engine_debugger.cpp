// The engine debugger as scripts see it: the refusals without a debugger, the profiler and capture
// maps it keeps, the capture adapter and the per-thread stepping counters.

#include "core/core_bind_engine_debugger.h"

#include "core/debugger/engine_debugger.h"
#include "core/debugger/engine_profiler.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/narrow_string.h"

#include "tests/core/debugger/engine_debugger_test_support.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The target of script-style capture callables.
class CoreBindCaptureTarget : public Object {
	OVCLASS(CoreBindCaptureTarget, Object);

public:
	std::vector<std::string> seen;

	bool handle(const String &p_msg, const Array &p_data) {
		seen.push_back(std::string(p_msg.to_utf8_bytes().get_data()) + " " + std::to_string(p_data.size()));
		return p_msg == "mine";
	}
	int64_t answer_int(const String &, const Array &) { return 1; }
	bool takes_one(const String &) { return true; }
};

class CoreBindEngineDebuggerTest : public testing::Test {
protected:
	CoreBind::EngineDebugger *bind = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			static testing::Environment *const cleanup =
					testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "EngineDebugger" }));
			(void)cleanup;
			ClassDB::register_class<EngineProfiler>();
			ClassDB::register_class<CoreBind::EngineDebugger>();
		}
		bind = memnew(CoreBind::EngineDebugger);
	}
	void TearDown() override {
		memdelete(bind);
		EngineDebugger::deinitialize();
	}

	Variant call(const char *p_method, std::initializer_list<Variant> p_args) {
		return call_bound(bind, "EngineDebugger", p_method, p_args);
	}
};

namespace {

TEST_F(CoreBindEngineDebuggerTest, BindsItsMethods) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("EngineDebugger", &methods, true);
	EXPECT_EQ(methods.size(), 23);
	const MethodBind *get_depth = ClassDB::get_method("EngineDebugger", "get_depth");
	ASSERT_NE(get_depth, nullptr);
	EXPECT_TRUE(get_depth->is_const());
	EXPECT_EQ(ClassDB::get_method("EngineDebugger", "debug")->get_default_argument_count(), 2);
	EXPECT_EQ(ClassDB::get_method("EngineDebugger", "profiler_enable")->get_default_argument_count(), 1);
}

TEST_F(CoreBindEngineDebuggerTest, WithoutADebuggerItRefusesWhatNeedsOne) {
	struct Case {
		const char *method;
		std::vector<Variant> args;
		const char *condition;
		const char *message;
		Variant result;
	};
	const char *active = "Condition \"!::EngineDebugger::is_active()\" is true.";
	const char *script = "Condition \"!::EngineDebugger::get_script_debugger()\" is true.";
	const char *script_0 = "Condition \"!::EngineDebugger::get_script_debugger()\" is true. Returning: 0";
	const char *script_false = "Condition \"!::EngineDebugger::get_script_debugger()\" is true. Returning: false";
	ScriptLanguageStub language;
	const std::vector<Case> cases = {
		{ "send_message", { "m", Array() }, active, "Can't send message. No active debugger", Variant() },
		{ "debug", {}, active, "Can't send debug. No active debugger", Variant() },
		{ "script_debug", { &language }, script, "Can't send debug. No active debugger", Variant() },
		{ "line_poll", {}, active, "Can't poll. No active debugger", Variant() },
		{ "set_lines_left", { 3 }, script, "Can't set lines left. No active debugger", Variant() },
		{ "get_lines_left", {}, script_0, "Can't get lines left. No active debugger", 0 },
		{ "set_depth", { 3 }, script, "Can't set depth. No active debugger", Variant() },
		{ "get_depth", {}, script_0, "Can't get depth. No active debugger", 0 },
		{ "is_breakpoint", { 1, "res://a.ov" }, script_false, "Can't check breakpoint. No active debugger", false },
		{ "is_skipping_breakpoints", {}, script_false, "Can't check skipping breakpoint. No active debugger", false },
		{ "insert_breakpoint", { 1, "res://a.ov" }, script, "Can't insert breakpoint. No active debugger", Variant() },
		{ "remove_breakpoint", { 1, "res://a.ov" }, script, "Can't remove breakpoint. No active debugger", Variant() },
		{ "clear_breakpoints", {}, script, "Can't clear breakpoints. No active debugger", Variant() },
	};
	for (const Case &c : cases) {
		ErrorCapture errors;
		MethodBind *method = ClassDB::get_method("EngineDebugger", c.method);
		ASSERT_NE(method, nullptr) << c.method;
		std::vector<const Variant *> pointers;
		for (const Variant &arg : c.args) {
			pointers.push_back(&arg);
		}
		Callable::CallError error;
		const Variant result = method->call(bind, pointers.data(), int(pointers.size()), error);
		EXPECT_EQ(result, c.result) << c.method;
		ASSERT_EQ(errors.count(), 1u) << c.method;
		EXPECT_EQ(errors.last().error, c.condition) << c.method;
		EXPECT_EQ(errors.last().message, c.message) << c.method;
		EXPECT_EQ(errors.last().function, c.method);
	}

	// The registries work without a debugger; enabling a profiler quietly does nothing.
	ErrorCapture errors;
	CoreBindCaptureTarget target;
	call("register_message_capture", { "c", callable_mp(&target, &CoreBindCaptureTarget::handle) });
	EXPECT_EQ(call("has_capture", { "c" }), Variant(true));
	EXPECT_EQ(call("is_active", {}), Variant(false));
	call("profiler_enable", { "not_registered", true });
	EXPECT_TRUE(errors.empty());
}

TEST_F(CoreBindEngineDebuggerTest, ProfilersAreKeptWhileRegistered) {
	ErrorCapture errors;
	call("register_profiler", { "p", Variant() });
	EXPECT_EQ(errors.last().error, "Condition \"p_profiler.is_null()\" is true.");

	Ref<EngineProfiler> bound_elsewhere(memnew(EngineProfiler));
	bound_elsewhere->bind("elsewhere");
	call("register_profiler", { "p", bound_elsewhere });
	EXPECT_EQ(errors.last().message, "Profiler already registered.");
	EXPECT_FALSE(EngineDebugger::has_profiler("p"));
	EXPECT_TRUE(EngineDebugger::has_profiler("elsewhere"));

	Ref<EngineProfiler> profiler(memnew(EngineProfiler));
	call("register_profiler", { "elsewhere", profiler });
	EXPECT_EQ(errors.last().error, "Condition \"profilers.has(p_name) || has_profiler(p_name)\" is true.");
	EXPECT_EQ(errors.last().message, "Profiler name already in use: 'elsewhere'.");
	EXPECT_FALSE(profiler->is_bound());

	errors.clear();
	call("register_profiler", { "mine", profiler });
	EXPECT_TRUE(profiler->is_bound());
	EXPECT_EQ(call("has_profiler", { "mine" }), Variant(true));
	EXPECT_EQ(call("is_profiling", { "mine" }), Variant(false));
	// The map's reference keeps the profiler (and its entry) alive.
	EngineProfiler *raw = profiler.ptr();
	profiler.unref();
	EXPECT_TRUE(raw->is_bound());
	EXPECT_TRUE(errors.empty());

	call("unregister_profiler", { "mine" });
	EXPECT_FALSE(EngineDebugger::has_profiler("mine"));
	// Natively registered profilers are not this object's to remove.
	call("unregister_profiler", { "elsewhere" });
	EXPECT_EQ(errors.last().message, "Profiler not registered: 'elsewhere'.");
	EXPECT_TRUE(EngineDebugger::has_profiler("elsewhere"));
}

TEST_F(CoreBindEngineDebuggerTest, CapturesGoThroughTheirCallables) {
	ErrorCapture errors;
	RecordingEngineDebugger debugger;
	CoreBindCaptureTarget target;
	call("register_message_capture", { "c", callable_mp(&target, &CoreBindCaptureTarget::handle) });
	Array data;
	data.push_back(1);
	bool captured = false;
	EXPECT_EQ(debugger.capture_parse("c", "mine", data, captured), OK);
	EXPECT_TRUE(captured);
	EXPECT_EQ(debugger.capture_parse("c", "other", Array(), captured), OK);
	EXPECT_FALSE(captured);
	EXPECT_EQ(target.seen, std::vector<std::string>({ "mine 1", "other 0" }));

	// A name a native capture holds is refused, and nothing is stored.
	EngineDebugger::register_message_capture("native", EngineDebugger::Capture());
	call("register_message_capture", { "native", callable_mp(&target, &CoreBindCaptureTarget::handle) });
	EXPECT_EQ(errors.last().message, "Capture already registered: 'native'.");
	call("unregister_message_capture", { "native" });
	EXPECT_EQ(errors.last().message, "Capture not registered: 'native'.");
	EXPECT_TRUE(EngineDebugger::has_capture("native"));

	errors.clear();
	const Callable answers_int = callable_mp(&target, &CoreBindCaptureTarget::answer_int);
	call("register_message_capture", { "int", answers_int });
	captured = true;
	EXPECT_EQ(debugger.capture_parse("int", "x", Array(), captured), FAILED);
	EXPECT_FALSE(captured);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"retval.get_type() != Variant::BOOL\" is true. Returning: FAILED");
	EXPECT_EQ(errors.last().message, "Error calling 'capture' to callable: '" +
											 std::string(String(answers_int).to_utf8_bytes().get_data()) +
											 "'. Return type is not bool.");

	errors.clear();
	call("register_message_capture", { "one", callable_mp(&target, &CoreBindCaptureTarget::takes_one) });
	EXPECT_EQ(debugger.capture_parse("one", "x", Array(), captured), FAILED);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error,
			"Condition \"err.error != Callable::CallError::CALL_OK\" is true. Returning: FAILED");

	// A freed target fails silently.
	errors.clear();
	CoreBindCaptureTarget *gone = memnew(CoreBindCaptureTarget);
	call("register_message_capture", { "gone", callable_mp(gone, &CoreBindCaptureTarget::handle) });
	memdelete(gone);
	EXPECT_EQ(debugger.capture_parse("gone", "mine", Array(), captured), FAILED);
	EXPECT_FALSE(captured);
	EXPECT_TRUE(errors.empty());

	call("unregister_message_capture", { "c" });
	EXPECT_FALSE(EngineDebugger::has_capture("c"));
	// The destructor takes the rest out of the registry.
	memdelete(bind);
	bind = memnew(CoreBind::EngineDebugger);
	EXPECT_FALSE(EngineDebugger::has_capture("int"));
	EXPECT_FALSE(EngineDebugger::has_capture("gone"));
	EXPECT_TRUE(EngineDebugger::has_capture("native"));
}

TEST_F(CoreBindEngineDebuggerTest, BreaksMessagesAndBreakpointsReachTheDebugger) {
	ErrorCapture errors;
	RecordingEngineDebugger debugger;
	EngineDebuggerTestAccess::install(&debugger);
	ScriptLanguageStub language;

	EXPECT_EQ(call("is_active", {}), Variant(true));
	call("debug", {});
	call("script_debug", { &language, false, true });
	call("send_message", { "game:ping", Array() });
	call("line_poll", {});
	ASSERT_EQ(debugger.breaks.size(), 2);
	EXPECT_TRUE(debugger.breaks[0].can_continue);
	EXPECT_FALSE(debugger.breaks[0].is_error_breakpoint);
	EXPECT_EQ(debugger.breaks[0].break_language, nullptr);
	EXPECT_FALSE(debugger.breaks[1].can_continue);
	EXPECT_EQ(debugger.breaks[1].break_language, &language);
	EXPECT_EQ(debugger.messages, std::vector<std::string>({ "game:ping" }));
	EXPECT_EQ(debugger.polls.size(), 1u);

	call("insert_breakpoint", { 12, "res://a.ov" });
	call("insert_breakpoint", { 12, "res://a.ov" });
	EXPECT_EQ(call("is_breakpoint", { 12, "res://a.ov" }), Variant(true));
	call("remove_breakpoint", { 12, "res://a.ov" });
	EXPECT_EQ(call("is_breakpoint", { 12, "res://a.ov" }), Variant(false));
	EXPECT_EQ(call("is_skipping_breakpoints", {}), Variant(false));
	EXPECT_TRUE(errors.empty());
}

TEST_F(CoreBindEngineDebuggerTest, SteppingCountersBelongToTheCallingThread) {
	RecordingEngineDebugger debugger;
	EngineDebuggerTestAccess::install(&debugger);
	call("set_lines_left", { 4 });
	call("set_depth", { 2 });

	struct Seen {
		CoreBind::EngineDebugger *bind;
		int lines_before = 0;
	} seen{ bind };
	Thread worker;
	worker.start(
			[](void *p_seen) {
				Seen *seen = static_cast<Seen *>(p_seen);
				seen->lines_before = seen->bind->get_lines_left();
				seen->bind->set_lines_left(9);
			},
			&seen);
	worker.wait_to_finish();
	EXPECT_EQ(seen.lines_before, -1);
	EXPECT_EQ(call("get_lines_left", {}), Variant(4));
	EXPECT_EQ(call("get_depth", {}), Variant(2));
	call("set_lines_left", { -1 });
	call("set_depth", { -1 });
}

} // namespace
