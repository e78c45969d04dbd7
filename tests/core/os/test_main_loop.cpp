#include "core/os/main_loop.h"

#include "core/object/property_info.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/recording_instances.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

namespace {

class MainLoopTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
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

} // namespace
