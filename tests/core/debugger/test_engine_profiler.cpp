// Profiler objects bound into the engine debugger's profiler registry.

#include "core/debugger/engine_profiler.h"

#include "core/debugger/engine_debugger.h"
#include "core/os/memory.h"

#include "tests/core/debugger/engine_debugger_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A native profiler that records the calls the registry makes; shared so that it outlives its object.
class RecordingEngineProfiler : public EngineProfiler {
	OVCLASS(RecordingEngineProfiler, EngineProfiler);

public:
	std::vector<std::string> *calls = nullptr;

	void toggle(bool p_enable, const Array &p_opts) override {
		calls->push_back(std::string(p_enable ? "on " : "off ") + std::to_string(p_opts.size()));
	}
	void add(const Array &p_data) override { calls->push_back("add " + std::to_string(p_data.size())); }
	void tick(double p_frame_time, double, double, double) override {
		calls->push_back("tick " + std::to_string(p_frame_time));
	}
};

namespace {

// A script that defines only `_tick`, recording the frame times it is given.
class EngineProfilerTickingScript : public ScriptInstanceStub {
public:
	std::vector<std::string> *calls = nullptr;

	bool has_method(const StringName &p_method) const override { return p_method == StringName("_tick"); }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (p_method != StringName("_tick") || p_argcount != 4) {
			return ScriptInstanceStub::callp(p_method, p_args, p_argcount, r_error);
		}
		calls->push_back("script tick " + std::to_string(double(*p_args[0])));
		r_error.error = Callable::CallError::CALL_OK;
		return Variant();
	}
};

class EngineProfilerTest : public testing::Test {
protected:
	std::vector<std::string> calls;
	RecordingEngineDebugger debugger;

	void SetUp() override { ensure_object_model_ready(); }
	void TearDown() override { EngineDebugger::deinitialize(); }

	Ref<RecordingEngineProfiler> make_profiler() {
		Ref<RecordingEngineProfiler> profiler(memnew(RecordingEngineProfiler));
		profiler->calls = &calls;
		return profiler;
	}
};

TEST_F(EngineProfilerTest, BindsUnbindsAndBindsAgainUnderAnotherName) {
	ErrorCapture errors;
	Ref<RecordingEngineProfiler> profiler = make_profiler();
	EXPECT_FALSE(profiler->is_bound());
	EXPECT_EQ(profiler->bind("first"), OK);
	EXPECT_TRUE(profiler->is_bound());
	EXPECT_TRUE(EngineDebugger::has_profiler("first"));

	EXPECT_EQ(profiler->bind("second"), ERR_ALREADY_IN_USE);
	EXPECT_EQ(errors.last().error, "Condition \"is_bound()\" is true. Returning: ERR_ALREADY_IN_USE");
	EXPECT_FALSE(EngineDebugger::has_profiler("second"));

	EXPECT_EQ(profiler->unbind(), OK);
	EXPECT_FALSE(EngineDebugger::has_profiler("first"));
	EXPECT_EQ(profiler->unbind(), ERR_UNCONFIGURED);
	EXPECT_EQ(errors.last().error, "Condition \"!is_bound()\" is true. Returning: ERR_UNCONFIGURED");

	EXPECT_EQ(profiler->bind("second"), OK);
	EXPECT_TRUE(EngineDebugger::has_profiler("second"));
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_TRUE(calls.empty());
}

TEST_F(EngineProfilerTest, AnEnabledProfilerIsToggledTickedAndSwitchedOffWhenUnbound) {
	Ref<RecordingEngineProfiler> profiler = make_profiler();
	ASSERT_EQ(profiler->bind("frames"), OK);
	Array options;
	options.push_back(1);
	debugger.profiler_enable("frames", true, options);
	debugger.iteration(500000, 0, 0, 0.0);
	debugger.iteration(250000, 0, 0, 0.0);
	Array data;
	data.push_back(1);
	data.push_back(2);
	EngineDebugger::profiler_add_frame_data("frames", data);
	profiler->unbind();
	EXPECT_EQ(calls, std::vector<std::string>({ "on 1", "tick 0.500000", "tick 0.250000", "add 2", "off 0" }));
}

TEST_F(EngineProfilerTest, DroppingTheLastReferenceRemovesTheEntry) {
	{
		Ref<RecordingEngineProfiler> profiler = make_profiler();
		profiler->bind("short_lived");
		debugger.profiler_enable("short_lived", true);
	}
	EXPECT_FALSE(EngineDebugger::has_profiler("short_lived"));
	// The switch-off runs inside the base destructor, after the recording part of the object is gone.
	EXPECT_EQ(calls, std::vector<std::string>({ "on 0" }));
}

// The second profiler stays unbound rather than counting as bound under a name it does not hold, so
// that its unbind cannot remove the first one's entry.
TEST_F(EngineProfilerTest, ANameAnotherProfilerHoldsIsRefused) {
	ErrorCapture errors;
	Ref<RecordingEngineProfiler> first = make_profiler();
	Ref<RecordingEngineProfiler> second = make_profiler();
	ASSERT_EQ(first->bind("shared"), OK);
	EXPECT_EQ(second->bind("shared"), ERR_ALREADY_EXISTS);
	EXPECT_FALSE(second->is_bound());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Profiler already registered: 'shared'.");

	EXPECT_EQ(second->unbind(), ERR_UNCONFIGURED);
	second.unref();
	ASSERT_TRUE(EngineDebugger::has_profiler("shared"));
	debugger.profiler_enable("shared", true);
	EXPECT_EQ(calls, std::vector<std::string>({ "on 0" }));
}

TEST_F(EngineProfilerTest, AScriptThatDefinesOnlyTickGetsTicks) {
	ErrorCapture errors;
	Ref<EngineProfiler> profiler(memnew(EngineProfiler));
	EngineProfilerTickingScript *script = memnew(EngineProfilerTickingScript);
	script->calls = &calls;
	profiler->set_script_instance(script);
	ASSERT_EQ(profiler->bind("scripted"), OK);
	debugger.profiler_enable("scripted", true);
	debugger.iteration(250000, 0, 0, 0.0);
	EngineDebugger::profiler_add_frame_data("scripted", Array());
	debugger.profiler_enable("scripted", false);
	EXPECT_EQ(calls, std::vector<std::string>({ "script tick 0.250000" }));
	EXPECT_TRUE(errors.empty());
	profiler->unbind();
}

TEST_F(EngineProfilerTest, WithoutOverridesTheCallsDoNothingSilently) {
	ErrorCapture errors;
	Ref<EngineProfiler> profiler(memnew(EngineProfiler));
	ASSERT_EQ(profiler->bind("plain"), OK);
	debugger.profiler_enable("plain", true);
	debugger.iteration(1000, 0, 0, 0.0);
	EngineDebugger::profiler_add_frame_data("plain", Array());
	debugger.profiler_enable("plain", false);
	EXPECT_TRUE(errors.empty());
}

} // namespace
