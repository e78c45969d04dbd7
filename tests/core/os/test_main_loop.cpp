#include "core/os/main_loop.h"

#include "core/object/class_db.h"
#include "core/object/property_info.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/recording_instances.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MainLoopTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		MainLoop::initialize_class();
	}
};

// A script that implements only "_initialize", "_process" (ending the run when the time is at least
// one second) and "_finalize", and logs the callbacks it receives.
class LoopScriptInstance : public RecordingScriptInstance {
public:
	std::vector<std::string> calls;

	bool has_method(const StringName &p_method) const override {
		return p_method == StringName("_initialize") || p_method == StringName("_process") ||
				p_method == StringName("_finalize");
	}
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (!has_method(p_method)) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		calls.push_back(String(p_method).to_utf8_bytes().get_data());
		if (p_method == StringName("_process")) {
			// A number rather than a bool: its truth value is the answer.
			return int64_t(double(*p_args[0]) >= 1.0 ? 5 : 0);
		}
		return Variant();
	}
};

// A native main loop that ends the run on its third frame.
class CountingLoop : public MainLoop {
	OVCLASS(CountingLoop, MainLoop);

public:
	int frames = 0;
	int ticks = 0;

	bool physics_process(double p_time) override {
		ticks++;
		return false;
	}
	bool process(double p_time) override { return ++frames == 3; }
};

TEST_F(MainLoopTest, BaseLoopNeverEndsTheRunByItself) {
	MainLoop *loop = memnew(MainLoop);
	loop->initialize();
	for (int i = 0; i < 10; i++) {
		loop->begin_physics_tick();
		EXPECT_FALSE(loop->physics_process(1.0 / 60.0));
		loop->end_physics_tick();
		EXPECT_FALSE(loop->process(1.0 / 60.0));
	}
	loop->finalize();
	memdelete(loop);
}

TEST_F(MainLoopTest, FinalizeDetachesTheScript) {
	MainLoop *loop = memnew(MainLoop);
	bool destroyed = false;
	RecordingScriptInstance *script = memnew(RecordingScriptInstance);
	script->destroyed = &destroyed;
	loop->set_script_instance(script);
	loop->finalize();
	EXPECT_EQ(loop->get_script_instance(), nullptr);
	EXPECT_TRUE(destroyed);
	memdelete(loop);
}

TEST_F(MainLoopTest, TheOSHoldsTheLoopTheFrameLoopDrives) {
	TestOS os;
	CountingLoop *loop = memnew(CountingLoop);
	os.set_main_loop(loop);
	MainLoop *driven = os.get_main_loop();
	driven->initialize();
	bool ended = false;
	while (!ended) {
		driven->begin_physics_tick();
		ended = driven->physics_process(1.0 / 60.0);
		driven->end_physics_tick();
		ended = driven->process(1.0 / 60.0) || ended;
	}
	driven->finalize();
	EXPECT_EQ(loop->frames, 3);
	EXPECT_EQ(loop->ticks, 3);
	os.delete_main_loop();
	memdelete(loop);
}

TEST_F(MainLoopTest, NotificationsAndSignalAreBound) {
	const OVType *type = MainLoop::get_ovtype_static();
	MainLoop::initialize_class();
	const struct {
		const char *name;
		int64_t value;
	} constants[] = {
		{ "NOTIFICATION_OS_MEMORY_WARNING", 2009 },
		{ "NOTIFICATION_TRANSLATION_CHANGED", 2010 },
		{ "NOTIFICATION_CRASH", 2012 },
		{ "NOTIFICATION_APPLICATION_PIP_MODE_EXITED", 2020 },
	};
	for (const auto &constant : constants) {
		const int64_t *value = type->get_constant_map(true).getptr(StringName(constant.name));
		ASSERT_NE(value, nullptr) << constant.name;
		EXPECT_EQ(*value, constant.value);
	}
	EXPECT_EQ(type->get_constant_map(true).size(), 12u);

	MethodInfo *const *signal = type->get_signal_map(true).getptr(StringName("on_request_permissions_result"));
	ASSERT_NE(signal, nullptr);
	ASSERT_EQ((*signal)->arguments.size(), 2);
	EXPECT_EQ((*signal)->arguments[0].name, String("permission"));
	EXPECT_EQ((*signal)->arguments[0].type, Variant::STRING);
	EXPECT_EQ((*signal)->arguments[1].name, String("granted"));
	EXPECT_EQ((*signal)->arguments[1].type, Variant::BOOL);
}

TEST_F(MainLoopTest, CallbacksForwardToTheScript) {
	MainLoop *loop = memnew(MainLoop);
	LoopScriptInstance *script = memnew(LoopScriptInstance);
	loop->set_script_instance(script);
	loop->initialize();
	loop->begin_physics_tick();
	// The script has no "_physics_process": the built-in answer stands.
	EXPECT_FALSE(loop->physics_process(2.0));
	loop->end_physics_tick();
	EXPECT_FALSE(loop->process(0.5));
	EXPECT_TRUE(loop->process(1.0));
	const std::vector<std::string> expected = { "_initialize", "_process", "_process" };
	EXPECT_EQ(script->calls, expected);
	loop->finalize();
	EXPECT_EQ(loop->get_script_instance(), nullptr);
	memdelete(loop);
}

// An extension class implementing "_physics_process" as "time above one", found once by name.
struct PhysicsExtension {
	static inline int lookups = 0;
	static void physics_process(void *, const void **p_args, void *r_ret) {
		*static_cast<bool *>(r_ret) = *static_cast<const double *>(p_args[0]) > 1.0;
	}
	static void *get_virtual(void *, const StringName *p_name, uint32_t) {
		lookups++;
		return *p_name == StringName("_physics_process") ? reinterpret_cast<void *>(&physics_process) : nullptr;
	}
};

TEST_F(MainLoopTest, CallbacksForwardToAnExtensionClass) {
	RecordingExtension extension;
	extension.record.free_instance = nullptr;
	extension.record.get_virtual = &PhysicsExtension::get_virtual;
	MainLoop *loop = memnew(MainLoop);
	ObjectTestAccess::set_extension(loop, &extension.record, nullptr);
	PhysicsExtension::lookups = 0;
	EXPECT_FALSE(loop->physics_process(0.5));
	EXPECT_TRUE(loop->physics_process(1.5));
	// The extension has no "_process": false, and the answer is cached too.
	EXPECT_FALSE(loop->process(3.0));
	EXPECT_FALSE(loop->process(3.0));
	EXPECT_EQ(PhysicsExtension::lookups, 2);
	ObjectTestAccess::set_extension(loop, nullptr, nullptr);
	memdelete(loop);
}

TEST_F(MainLoopTest, VirtualCallbacksAreDeclared) {
	EXPECT_TRUE(ClassDB::class_exists("MainLoop"));
	EXPECT_EQ(ClassDB::get_parent_class("MainLoop"), StringName("Object"));
	EXPECT_TRUE(ClassDB::has_signal("MainLoop", "on_request_permissions_result"));
	EXPECT_EQ(ClassDB::get_integer_constant("MainLoop", "NOTIFICATION_WM_ABOUT"), 2011);
}

} // namespace
