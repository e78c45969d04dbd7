#include "servers/audio/audio_driver_dummy.h"
#include "servers/audio/audio_driver_manager.h"

#include "tests/servers/audio/audio_test_drivers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char *const AUDIO_FALLBACK_WARNING = "All audio drivers failed, falling back to the dummy driver.";

// The manager's own dummy, kept on the caller's thread so no mixing thread outlives the test.
AudioDriverDummy *manager_dummy() {
	AudioDriverDummy *dummy = static_cast<AudioDriverDummy *>(AudioDriverManager::get_driver(AudioDriverManager::get_driver_count() - 1));
	dummy->set_use_threads(false);
	dummy->set_mix_rate(44100);
	return dummy;
}

size_t count_reports(const ErrorCapture &p_errors, const std::string &p_text) {
	size_t count = 0;
	for (const CapturedError &report : p_errors.reports()) {
		count += report.text() == p_text ? 1 : 0;
	}
	return count;
}

} // namespace

// The manager's table lives for the process, so each suite that changes it runs in a process of its own.
TEST(IsolatedAudioDriverManagerFallback, OnlyTheDummyIsChosenWithoutWarning) {
	ASSERT_EQ(AudioDriverManager::get_driver_count(), 1);
	AudioDriverDummy *dummy = manager_dummy();
	ErrorCapture errors;
	AudioDriverManager::initialize(-1);
	EXPECT_EQ(AudioDriver::get_singleton(), dummy);
	EXPECT_TRUE(errors.empty());
	dummy->finish();
}

TEST(IsolatedAudioDriverManagerFallback, FailingDriversFallBackInTableOrderOnce) {
	std::vector<std::string> init_log;
	static ScriptedAudioDriver first("First", FAILED, &init_log);
	static ScriptedAudioDriver second("Second", FAILED, &init_log);
	AudioDriverManager::add_driver(&first);
	AudioDriverManager::add_driver(&second);
	AudioDriverDummy *dummy = manager_dummy();

	ErrorCapture errors;
	AudioDriverManager::initialize(1);
	EXPECT_EQ(init_log, (std::vector<std::string>{ "Second", "First" }));
	EXPECT_EQ(AudioDriver::get_singleton(), dummy);
	EXPECT_EQ(count_reports(errors, AUDIO_FALLBACK_WARNING), 1u);
	EXPECT_EQ(errors.count(), 1u);
	dummy->finish();

	init_log.clear();
	errors.clear();
	AudioDriverManager::initialize(-1);
	EXPECT_EQ(init_log, (std::vector<std::string>{ "First", "Second" }));
	EXPECT_EQ(count_reports(errors, AUDIO_FALLBACK_WARNING), 1u);
	dummy->finish();
}

TEST(IsolatedAudioDriverManagerChoice, RequestedDriverWinsAndOthersFollowInOrder) {
	std::vector<std::string> init_log;
	static ScriptedAudioDriver failing("Failing", FAILED, &init_log);
	static ScriptedAudioDriver working("Working", OK, &init_log);
	AudioDriverManager::add_driver(&failing);
	AudioDriverManager::add_driver(&working);

	ErrorCapture errors;
	AudioDriverManager::initialize(1);
	EXPECT_EQ(init_log, (std::vector<std::string>{ "Working" }));
	EXPECT_EQ(AudioDriver::get_singleton(), &working);

	init_log.clear();
	AudioDriverManager::initialize(0);
	EXPECT_EQ(init_log, (std::vector<std::string>{ "Failing", "Working" }));
	EXPECT_EQ(AudioDriver::get_singleton(), &working);
	EXPECT_TRUE(errors.empty());
}

TEST(IsolatedAudioDriverManagerTable, DummyStaysLastAndTheTableHoldsNineRealDrivers) {
	static std::vector<std::unique_ptr<ScriptedAudioDriver>> drivers;
	AudioDriver *dummy = AudioDriverManager::get_driver(0);
	ASSERT_STREQ(dummy->get_name(), "Dummy");
	ErrorCapture errors;
	for (int i = 0; i < 9; i++) {
		drivers.push_back(std::make_unique<ScriptedAudioDriver>("Real"));
		AudioDriverManager::add_driver(drivers.back().get());
		ASSERT_EQ(AudioDriverManager::get_driver_count(), i + 2);
		EXPECT_EQ(AudioDriverManager::get_driver(i), drivers[i].get());
		EXPECT_EQ(AudioDriverManager::get_driver(i + 1), dummy);
	}
	EXPECT_TRUE(errors.empty());

	ScriptedAudioDriver tenth("Tenth");
	AudioDriverManager::add_driver(&tenth);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"driver_count >= MAX_DRIVERS\" is true.");
	EXPECT_EQ(errors.last().function, "add_driver");
	EXPECT_EQ(AudioDriverManager::get_driver_count(), 10);
	EXPECT_EQ(AudioDriverManager::get_driver(9), dummy);

	errors.clear();
	EXPECT_EQ(AudioDriverManager::get_driver(10), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_driver = 10 is out of bounds (driver_count = 10).");
	EXPECT_EQ(errors.last().function, "get_driver");
}
