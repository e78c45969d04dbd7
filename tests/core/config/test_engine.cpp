#include "core/config/engine.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineTest, StartsWithConsistentTiming) {
	EXPECT_EQ(Engine::get_singleton(), nullptr);
	Engine engine;
	EXPECT_EQ(Engine::get_singleton(), &engine);
	EXPECT_EQ(engine.get_physics_ticks_per_second(), 60);
	EXPECT_EQ(engine.get_max_physics_steps_per_frame(), 8);
	EXPECT_EQ(engine.get_time_scale(), 1.0);
	EXPECT_EQ(engine.get_speed_factor(), 1.0);
	EXPECT_EQ(engine.get_combined_time_scale(), 1.0);
	EXPECT_EQ(engine.get_scaled_physics_ticks_per_second(), 60);
	EXPECT_EQ(engine.get_scaled_max_physics_steps_per_frame(), 8);
	EXPECT_EQ(engine.get_frame_delay(), 0u);
	EXPECT_EQ(engine.get_max_fps(), 0);
}

TEST(EngineTest, ScaledTimingFollowsItsInputs) {
	const struct {
		int32_t ticks;
		int32_t steps;
		double time_scale;
		double speed_factor;
		double combined;
		int32_t scaled_ticks;
		int32_t scaled_steps;
	} cases[] = {
		{ 60, 8, 1.0, 0.01, 0.01, 1, 8 }, // 0.6 ticks raised to 1.
		{ 60, 3, 1.0, 2.5, 2.5, 150, 7 }, // 7.5 steps truncated.
		{ 59, 8, 1.0, 0.5, 0.5, 29, 8 }, // 29.5 ticks truncated; steps never below the setting.
		{ 60, 8, 1.0, 1.5, 1.5, 90, 12 },
		{ 60, 8, 2.0, 1.0, 2.0, 60, 8 },
		{ 60, 8, 1.0, 0.0, 0.0, 1, 8 },
		{ 60, 8, 1.0, 1e300, 1e300, INT32_MIN, INT32_MIN }, // Out of range: the float-to-int helper's value.
	};
	for (const auto &c : cases) {
		Engine engine;
		engine.set_physics_ticks_per_second(c.ticks);
		engine.set_max_physics_steps_per_frame(c.steps);
		engine.set_time_scale(c.time_scale);
		engine.set_speed_factor(c.speed_factor);
		EXPECT_EQ(engine.get_combined_time_scale(), c.combined) << c.speed_factor;
		EXPECT_EQ(engine.get_scaled_physics_ticks_per_second(), c.scaled_ticks) << c.speed_factor;
		EXPECT_EQ(engine.get_scaled_max_physics_steps_per_frame(), c.scaled_steps) << c.speed_factor;
		EXPECT_EQ(engine.get_physics_ticks_per_second(), c.ticks);
		EXPECT_EQ(engine.get_max_physics_steps_per_frame(), c.steps);
	}
}

TEST(EngineTest, NonPositiveTimingSettingsAreRefused) {
	Engine engine;
	engine.set_speed_factor(2.0);
	ErrorCapture errors;
	engine.set_physics_ticks_per_second(0);
	engine.set_max_physics_steps_per_frame(-1);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Condition \"p_ips <= 0\" is true.");
	EXPECT_EQ(errors.reports()[0].message, "Engine iterations per second must be greater than 0.");
	EXPECT_EQ(errors.reports()[0].function, "set_physics_ticks_per_second");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"p_max_physics_steps <= 0\" is true.");
	EXPECT_EQ(errors.reports()[1].message, "Maximum number of physics steps per frame must be greater than 0.");
	EXPECT_EQ(engine.get_physics_ticks_per_second(), 60);
	EXPECT_EQ(engine.get_scaled_physics_ticks_per_second(), 120);
	EXPECT_EQ(engine.get_scaled_max_physics_steps_per_frame(), 16);
}

} // namespace
