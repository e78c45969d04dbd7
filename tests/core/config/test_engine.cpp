#include "core/config/engine.h"
#include "core/object/object.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"

#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The lines the print handlers are told of while it lives, with their rich mark.
class HeaderLines {
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool p_rich) {
		if (!p_error) {
			static_cast<HeaderLines *>(p_user_data)->lines.push_back(bytes_of(p_string.to_utf8_bytes()) + (p_rich ? " (rich)" : ""));
		}
	}

public:
	std::vector<std::string> lines;

	HeaderLines() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~HeaderLines() { remove_print_handler(&record); }
	HeaderLines(const HeaderLines &) = delete;
	HeaderLines &operator=(const HeaderLines &) = delete;
};

TEST(EngineTest, AFreshEngineHoldsTheDefaults) {
	EXPECT_EQ(Engine::get_singleton(), nullptr);
	{
		Engine engine;
		EXPECT_EQ(Engine::get_singleton(), &engine);
		EXPECT_EQ(engine.get_physics_ticks_per_second(), 60);
		EXPECT_EQ(engine.get_effective_physics_ticks_per_second(), 60);
		EXPECT_EQ(engine.get_max_physics_steps_per_frame(), 8);
		EXPECT_EQ(engine.get_effective_max_physics_steps_per_frame(), 8);
		EXPECT_EQ(engine.get_physics_jitter_fix(), 0.5);
		EXPECT_EQ(engine.get_time_scale(), 1.0);
		EXPECT_EQ(engine.get_effective_time_scale(), 1.0);
		EXPECT_EQ(engine.get_speed_multiplier(), 1.0);
		EXPECT_EQ(engine.get_frames_per_second(), 1.0);
		EXPECT_EQ(engine.get_max_fps(), 0);
		EXPECT_EQ(engine.get_audio_output_latency(), 0);
		EXPECT_EQ(engine.get_gpu_index(), -1);
		EXPECT_EQ(engine.get_frame_delay(), 0u);
		EXPECT_TRUE(engine.is_printing_header());
		EXPECT_TRUE(engine.get_write_movie_path().is_empty());
		EXPECT_TRUE(engine.get_shader_cache_path().is_empty());
		EXPECT_EQ(engine.get_frames_drawn(), 0u);
		EXPECT_EQ(engine.get_physics_frames(), 0u);
		EXPECT_EQ(engine.get_process_frames(), 0u);
		EXPECT_FALSE(engine.is_in_physics_frame());
		EXPECT_FALSE(engine.is_editor_hint());
		EXPECT_FALSE(engine.is_embedded_in_editor());
		EXPECT_FALSE(engine.is_abort_on_gpu_errors_enabled());
		EXPECT_FALSE(engine.is_validation_layers_enabled());
		EXPECT_FALSE(engine.is_generate_spirv_debug_info_enabled());
		EXPECT_FALSE(engine.is_extra_gpu_memory_tracking_enabled());
		EXPECT_EQ(engine.get_architecture_name(), "x86_64");
	}
	EXPECT_EQ(Engine::get_singleton(), nullptr);
}

TEST(EngineTest, EffectiveTimingFollowsItsInputs) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const struct {
		int32_t ticks;
		int32_t steps;
		double time_scale;
		double multiplier;
		double effective_scale;
		int32_t effective_ticks;
		int32_t effective_steps;
	} cases[] = {
		{ 60, 8, 0.5, 2.5, 1.25, 150, 20 },
		{ 60, 8, 1.0, 0.01, 0.01, 1, 8 }, // 0.6 ticks raised to 1; steps never below the setting.
		{ 60, 3, 1.0, 2.5, 2.5, 150, 7 }, // 7.5 steps truncated.
		{ 59, 8, 1.0, 0.5, 0.5, 29, 8 }, // 29.5 ticks truncated.
		{ 60, 8, 2.0, 1.0, 2.0, 60, 8 },
		{ 60, 8, 1.0, 0.0, 0.0, 1, 8 },
		// Out of range: the float-to-int helper's value, never undefined behaviour.
		{ 60, 8, 1.0, 1e300, 1e300, INT32_MIN, INT32_MIN },
	};
	for (const auto &c : cases) {
		Engine engine;
		engine.set_physics_ticks_per_second(c.ticks);
		engine.set_max_physics_steps_per_frame(c.steps);
		engine.set_time_scale(c.time_scale);
		engine.set_speed_multiplier(c.multiplier);
		EXPECT_EQ(engine.get_effective_time_scale(), c.effective_scale) << c.multiplier;
		EXPECT_EQ(engine.get_effective_physics_ticks_per_second(), c.effective_ticks) << c.multiplier;
		EXPECT_EQ(engine.get_effective_max_physics_steps_per_frame(), c.effective_steps) << c.multiplier;
		EXPECT_EQ(engine.get_physics_ticks_per_second(), c.ticks);
		EXPECT_EQ(engine.get_max_physics_steps_per_frame(), c.steps);
	}

	Engine engine;
	engine.set_speed_multiplier(nan);
	EXPECT_TRUE(std::isnan(engine.get_effective_time_scale()));
	// std::max keeps its first argument against NaN: the floor wins for the ticks, the setting for the steps.
	EXPECT_EQ(engine.get_effective_physics_ticks_per_second(), 1);
	EXPECT_EQ(engine.get_effective_max_physics_steps_per_frame(), 8);
}

TEST(EngineTest, NonPositiveTimingSettingsAreRefused) {
	Engine engine;
	engine.set_speed_multiplier(2.0);
	ErrorCapture errors;
	engine.set_physics_ticks_per_second(0);
	engine.set_max_physics_steps_per_frame(-3);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Condition \"p_ips <= 0\" is true.");
	EXPECT_EQ(errors.reports()[0].message, "Engine iterations per second must be greater than 0.");
	EXPECT_EQ(errors.reports()[0].function, "set_physics_ticks_per_second");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"p_max_physics_steps <= 0\" is true.");
	EXPECT_EQ(errors.reports()[1].message, "Maximum number of physics steps per frame must be greater than 0.");
	EXPECT_EQ(errors.reports()[1].function, "set_max_physics_steps_per_frame");
	EXPECT_EQ(engine.get_physics_ticks_per_second(), 60);
	EXPECT_EQ(engine.get_max_physics_steps_per_frame(), 8);
	EXPECT_EQ(engine.get_effective_physics_ticks_per_second(), 120);
	EXPECT_EQ(engine.get_effective_max_physics_steps_per_frame(), 16);
}

TEST(EngineTest, ClampingSettersNeverFail) {
	Engine engine;
	ErrorCapture errors;
	engine.set_max_fps(-5);
	EXPECT_EQ(engine.get_max_fps(), 0);
	engine.set_max_fps(144);
	EXPECT_EQ(engine.get_max_fps(), 144);
	engine.set_audio_output_latency(0);
	EXPECT_EQ(engine.get_audio_output_latency(), 1);
	engine.set_audio_output_latency(15);
	EXPECT_EQ(engine.get_audio_output_latency(), 15);
	engine.set_physics_jitter_fix(-0.25);
	EXPECT_EQ(engine.get_physics_jitter_fix(), 0.0);
	engine.set_physics_jitter_fix(2.5);
	EXPECT_EQ(engine.get_physics_jitter_fix(), 2.5);
	engine.set_time_scale(-3.0); // Any time scale is taken as it is.
	EXPECT_EQ(engine.get_time_scale(), -3.0);
	EXPECT_TRUE(errors.empty());
}

TEST(EngineTest, FreezingReadsTheTimeScaleAsZeroUntilCleared) {
	Engine engine;
	engine.set_speed_multiplier(2.0);
	engine.set_freeze_time_scale(true);
	engine.set_time_scale(0.75);
	EXPECT_EQ(engine.get_time_scale(), 0.0);
	EXPECT_EQ(engine.get_effective_time_scale(), 0.0);
	engine.set_freeze_time_scale(false);
	EXPECT_EQ(engine.get_time_scale(), 0.75);
	EXPECT_EQ(engine.get_effective_time_scale(), 1.5);
}

TEST(EngineTest, TheMainLoopAdvancesTheCounters) {
	Engine engine;
	engine.begin_iteration(123456, 0.016, 0.25);
	for (int tick = 0; tick < 2; tick++) {
		engine.begin_physics_frame();
		EXPECT_TRUE(engine.is_in_physics_frame());
		engine.end_physics_frame();
	}
	engine.increment_frames_drawn();
	engine.increment_process_frames();
	engine.set_frames_per_second(59.0);
	EXPECT_EQ(engine.get_frame_ticks(), 123456u);
	EXPECT_EQ(engine.get_process_step(), 0.016);
	EXPECT_EQ(engine.get_physics_interpolation_fraction(), 0.25);
	EXPECT_FALSE(engine.is_in_physics_frame());
	EXPECT_EQ(engine.get_physics_frames(), 2u);
	EXPECT_EQ(engine.get_frames_drawn(), 1u);
	EXPECT_EQ(engine.get_process_frames(), 1u);
	EXPECT_EQ(engine.get_frames_per_second(), 59.0);
}

TEST(EngineTest, FlagsAndPaths) {
	Engine engine;
	engine.set_embedded_in_editor(true);
	engine.set_use_validation_layers(true);
	engine.set_generate_spirv_debug_info(true);
	engine.set_gpu_index(2);
	engine.set_write_movie_path("/tmp/out.avi");
	engine.set_shader_cache_path("user://shaders");
	EXPECT_TRUE(engine.is_embedded_in_editor());
	EXPECT_FALSE(engine.is_editor_hint());
	EXPECT_TRUE(engine.is_validation_layers_enabled());
	EXPECT_TRUE(engine.is_generate_spirv_debug_info_enabled());
	EXPECT_EQ(engine.get_gpu_index(), 2);
	EXPECT_EQ(engine.get_write_movie_path(), "/tmp/out.avi");
	EXPECT_EQ(engine.get_shader_cache_path(), "user://shaders");
}

TEST(EngineTest, HeadersPrintOnlyWhileEnabled) {
	Engine engine;
	HeaderLines printed;
	testing::internal::CaptureStdout();
	engine.print_header("Orvel v4.7.2");
	engine.print_header_rich("[b]Vulkan[/b]");
	engine.set_print_header(false);
	engine.print_header("hidden");
	engine.print_header_rich("hidden");
	testing::internal::GetCapturedStdout();
	EXPECT_EQ(printed.lines, (std::vector<std::string>{ "Orvel v4.7.2", "[b]Vulkan[/b] (rich)" }));
}

TEST(EngineTest, PrintingSwitchesAreTheCoreOnes) {
	Engine engine;
	EXPECT_TRUE(engine.is_printing_to_stdout());
	EXPECT_TRUE(engine.is_printing_error_messages());
	engine.set_print_to_stdout(false);
	EXPECT_FALSE(print_to_stdout_enabled.is_set());
	EXPECT_FALSE(engine.is_printing_to_stdout());
	engine.set_print_error_messages(false);
	EXPECT_FALSE(print_error_messages_enabled.is_set());
	engine.set_print_to_stdout(true);
	engine.set_print_error_messages(true);
	EXPECT_TRUE(print_to_stdout_enabled.is_set());
	EXPECT_TRUE(engine.is_printing_error_messages());
}

// Three plain objects to register; the registry never owns them.
class EngineSingletonTest : public testing::Test {
protected:
	Engine engine;
	Object first;
	Object second;
	Object third;

	std::vector<std::string> registered_names() const {
		List<Engine::Singleton> entries;
		engine.get_singletons(&entries);
		std::vector<std::string> names;
		for (const List<Engine::Singleton>::Element *E = entries.front(); E != nullptr; E = E->next()) {
			names.push_back(bytes_of(String(E->get().name).to_utf8_bytes()));
		}
		return names;
	}
};

TEST_F(EngineSingletonTest, TheFirstRegistrationOfANameWins) {
	engine.add_singleton(Engine::Singleton("Engine", &first));
	ErrorCapture errors;
	engine.add_singleton(Engine::Singleton("Engine", &second));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"singleton_ptrs.has(p_singleton.name)\" is true.");
	EXPECT_EQ(errors.last().message, "Can't register singleton 'Engine' because it already exists.");
	EXPECT_EQ(errors.last().function, "add_singleton");
	EXPECT_EQ(engine.get_singleton_object("Engine"), &first);
	EXPECT_EQ(registered_names(), (std::vector<std::string>{ "Engine" }));
}

TEST_F(EngineSingletonTest, UnknownNamesAreReportedExceptByHasSingleton) {
	ErrorCapture errors;
	EXPECT_FALSE(engine.has_singleton("Nowhere"));
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(engine.get_singleton_object("Nowhere"), nullptr);
	EXPECT_FALSE(engine.is_singleton_user_created("Nowhere"));
	EXPECT_FALSE(engine.is_singleton_editor_only("Nowhere"));
	engine.remove_singleton("Nowhere");
	const struct {
		const char *function;
		const char *error;
		const char *message;
	} expected[] = {
		{ "get_singleton_object", "Condition \"!E\" is true. Returning: nullptr",
				"Failed to retrieve non-existent singleton 'Nowhere'." },
		{ "is_singleton_user_created", "Condition \"!singleton_ptrs.has(p_name)\" is true. Returning: false", "" },
		{ "is_singleton_editor_only", "Condition \"!singleton_ptrs.has(p_name)\" is true. Returning: false", "" },
		{ "remove_singleton", "Condition \"!singleton_ptrs.has(p_name)\" is true.", "" },
	};
	ASSERT_EQ(errors.count(), std::size(expected));
	for (size_t i = 0; i < std::size(expected); i++) {
		EXPECT_EQ(errors.reports()[i].function, expected[i].function);
		EXPECT_EQ(errors.reports()[i].error, expected[i].error);
		EXPECT_EQ(errors.reports()[i].message, expected[i].message);
	}
}

TEST_F(EngineSingletonTest, FlagsComeFromTheRecord) {
	Engine::Singleton scripted("FromScript", &second);
	scripted.user_created = true;
	engine.add_singleton(Engine::Singleton("OS", &first, "OSClass"));
	engine.add_singleton(scripted);
	ErrorCapture errors;
	EXPECT_FALSE(engine.is_singleton_user_created("OS"));
	EXPECT_TRUE(engine.is_singleton_user_created("FromScript"));
	EXPECT_FALSE(engine.is_singleton_editor_only("OS"));
	EXPECT_FALSE(engine.is_singleton_editor_only("FromScript"));
	EXPECT_TRUE(errors.empty());

	List<Engine::Singleton> entries;
	engine.get_singletons(&entries);
	ASSERT_EQ(entries.size(), 2);
	EXPECT_EQ(entries.front()->get().class_name, StringName("OSClass"));
	EXPECT_EQ(entries.front()->get().object, &first);
	EXPECT_TRUE(entries.back()->get().user_created);
}

TEST_F(EngineSingletonTest, RegistrationOrderSurvivesRemovalAndComesBackLast) {
	const char *names[] = { "Engine", "ProjectSettings", "OS", "Time", "ClassDB", "Performance", "AudioServer" };
	Object *objects[] = { &first, &second, &third };
	for (size_t i = 0; i < std::size(names); i++) {
		engine.add_singleton(Engine::Singleton(names[i], objects[i % 3]));
	}
	EXPECT_EQ(registered_names(), (std::vector<std::string>{ "Engine", "ProjectSettings", "OS", "Time", "ClassDB", "Performance", "AudioServer" }));

	engine.remove_singleton("OS");
	EXPECT_FALSE(engine.has_singleton("OS"));
	EXPECT_EQ(registered_names(), (std::vector<std::string>{ "Engine", "ProjectSettings", "Time", "ClassDB", "Performance", "AudioServer" }));

	ErrorCapture errors;
	engine.add_singleton(Engine::Singleton("OS", &third));
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(engine.get_singleton_object("OS"), &third);
	EXPECT_EQ(registered_names(), (std::vector<std::string>{ "Engine", "ProjectSettings", "Time", "ClassDB", "Performance", "AudioServer", "OS" }));

	// Appending keeps what the caller's list already holds.
	List<Engine::Singleton> entries;
	entries.push_back(Engine::Singleton("Earlier"));
	engine.get_singletons(&entries);
	EXPECT_EQ(entries.size(), 8);
	EXPECT_EQ(entries.front()->get().name, StringName("Earlier"));
}

} // namespace
