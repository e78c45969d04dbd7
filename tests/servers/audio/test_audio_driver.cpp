#include "servers/audio/audio_driver.h"
#include "servers/audio/audio_driver_dummy.h"
#include "servers/audio/audio_sample.h"
#include "servers/audio/audio_server.h"
#include "servers/audio/audio_stream.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/os/test_os.h"
#include "tests/servers/audio/audio_test_drivers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const std::string INVALID_MIX_RATE_TAIL = ", consider reassigning setting 'audio/driver/mix_rate'. \nDefaulting mix rate to value 44100.";

// Makes the driver the active one for the scope; after it an idle driver that outlives every test
// is the active one, so that no test leaves a dead driver active.
class ActiveDriverScope {
public:
	explicit ActiveDriverScope(AudioDriver &p_driver) { p_driver.set_singleton(); }
	~ActiveDriverScope() {
		static ScriptedAudioDriver idle("Idle");
		idle.set_singleton();
	}
};

} // namespace

TEST(AudioDriver, ChannelsBySpeakerMode) {
	const struct {
		AudioDriver::SpeakerMode mode;
		int channels;
	} cases[] = {
		{ AudioDriver::SPEAKER_MODE_STEREO, 2 },
		{ AudioDriver::SPEAKER_SURROUND_31, 4 },
		{ AudioDriver::SPEAKER_SURROUND_51, 6 },
		{ AudioDriver::SPEAKER_SURROUND_71, 8 },
	};
	ErrorCapture errors;
	for (const auto &c : cases) {
		EXPECT_EQ(AudioDriver::get_total_channels_by_speaker_mode(c.mode), c.channels);
		EXPECT_EQ(AudioDriver::get_speaker_mode_by_total_channels(c.channels), c.mode);
	}
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(AudioDriver::get_speaker_mode_by_total_channels(3), AudioDriver::SPEAKER_MODE_STEREO);

	EXPECT_EQ(AudioDriver::get_total_channels_by_speaker_mode(AudioDriver::SpeakerMode(7)), 2);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: 2");
	EXPECT_EQ(errors.last().function, "get_total_channels_by_speaker_mode");
}

TEST(AudioDriver, BaseDeviceOperations) {
	ScriptedAudioDriver driver("Scripted");
	EXPECT_EQ(driver.get_output_device_list().size(), 1);
	EXPECT_EQ(driver.get_output_device_list()[0], "Default");
	EXPECT_EQ(driver.get_input_device(), "Default");
	EXPECT_EQ(driver.input_start(), FAILED);
	EXPECT_EQ(driver.get_input_mix_rate(), 44100);
	EXPECT_EQ(driver.get_latency(), 0.0f);
}

TEST(AudioDriver, NonPositiveConfiguredMixRateFallsBackWithOneWarningPerCall) {
	ProjectSettingsScope settings;
	ScriptedAudioDriver driver("Scripted");
	settings->set_setting("audio/driver/mix_rate", 22050);
	EXPECT_EQ(driver._get_configured_mix_rate(), 22050);

	for (int rate : { 0, -5 }) {
		settings->set_setting("audio/driver/mix_rate", rate);
		ErrorCapture errors;
		EXPECT_EQ(driver._get_configured_mix_rate(), 44100);
		EXPECT_EQ(driver._get_configured_mix_rate(), 44100);
		ASSERT_EQ(errors.count(), 2u);
		for (const CapturedError &report : errors.reports()) {
			EXPECT_EQ(report.text(), "Invalid mix rate of " + std::to_string(rate) + INVALID_MIX_RATE_TAIL);
			EXPECT_EQ(report.kind, ERROR_TYPE_WARNING);
			EXPECT_EQ(report.function, "_get_configured_mix_rate");
		}
	}
}

TEST(AudioDriver, CaptureRingKeepsTheNewestSamples) {
	ScriptedAudioDriver driver("Scripted");
	driver.input_buffer_init(2); // 16 samples.
	ASSERT_EQ(driver.get_input_buffer().size(), 16);
	for (int32_t sample = 0; sample < 21; sample++) {
		driver.input_buffer_write(sample);
	}
	EXPECT_EQ(driver.get_input_size(), 16u);
	EXPECT_EQ(driver.get_input_position(), 5u);
	// Positions 0 to 4 hold the five newest samples, the rest the ones before them.
	for (int i = 0; i < 16; i++) {
		EXPECT_EQ(driver.get_input_buffer()[i], i < 5 ? 16 + i : i) << i;
	}

	driver.input_buffer_init(1);
	EXPECT_EQ(driver.get_input_size(), 0u);
	EXPECT_EQ(driver.get_input_position(), 0u);
}

TEST(AudioDriver, CaptureWritesBeforeTheRingExistsWarnPerSample) {
	ScriptedAudioDriver driver("Scripted");
	ErrorCapture errors;
	driver.input_buffer_write(1);
	driver.input_buffer_write(2);
	ASSERT_EQ(errors.count(), 2u);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.text(), "input_buffer_write: Invalid input_position=0 input_buffer.size()=0");
		EXPECT_EQ(report.kind, ERROR_TYPE_WARNING);
	}
	EXPECT_EQ(driver.get_input_size(), 0u);
}

TEST(AudioDriver, ServerProcessWithoutServerLeavesTheBuffer) {
	ASSERT_EQ(AudioServer::get_singleton(), nullptr);
	ScriptedAudioDriver driver("Scripted");
	std::vector<int32_t> buffer(8, 7);
	driver.audio_server_process(4, buffer.data());
	EXPECT_EQ(buffer, std::vector<int32_t>(8, 7));

	AudioServer server;
	ActiveDriverScope active(driver);
	driver.audio_server_process(4, buffer.data());
	EXPECT_EQ(buffer, std::vector<int32_t>(8, 0));
	EXPECT_EQ(server.get_mixed_frames(), 4u);
}

TEST(AudioDriver, MixTimesFollowTheClock) {
	TestOS os;
	os.ticks_usec = 1000000;
	ScriptedAudioDriver driver("Scripted");
	driver.update_mix_time(441); // 10 ms at 44100 Hz.
	os.ticks_usec += 4000;
	EXPECT_DOUBLE_EQ(driver.get_time_since_last_mix(), 0.004);
	EXPECT_NEAR(driver.get_time_to_next_mix(), 0.006, 1e-12);
	os.ticks_usec += 16000; // The next callback is 10 ms late.
	EXPECT_NEAR(driver.get_time_to_next_mix(), -0.010, 1e-12);
}

TEST(AudioDriver, BaseSamplePlaybackWarnsWithObjectIds) {
	ensure_object_model_ready();
	ScriptedAudioDriver driver("Scripted");
	ErrorCapture errors;

	driver.start_sample_playback(Ref<AudioSamplePlayback>());
	Ref<AudioSamplePlayback> playback;
	playback.instantiate();
	driver.start_sample_playback(playback);
	playback->stream.instantiate();
	driver.start_sample_playback(playback);

	const std::string playback_id = std::to_string(uint64_t(playback->get_instance_id()));
	const std::string stream_id = std::to_string(uint64_t(playback->stream->get_instance_id()));
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.reports()[0].text(), "Trying to play a null sample playback from a driver that don't support sample playback.");
	EXPECT_EQ(errors.reports()[1].text(), "Trying to play stream (" + playback_id + ") as a null sample, but the driver doesn't support sample playback.");
	EXPECT_EQ(errors.reports()[2].text(), "Trying to play stream (" + playback_id + ") as a sample (" + stream_id + "), but the driver doesn't support sample playback.");
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.kind, ERROR_TYPE_WARNING);
	}
}

TEST(AudioDriverDummy, InitTakesTheConfiguredRateAndChannels) {
	ProjectSettingsScope settings;
	settings->set_setting("audio/driver/mix_rate", 22050);
	AudioDriverDummy dummy;
	EXPECT_EQ(AudioDriverDummy::get_dummy_singleton(), &dummy);
	EXPECT_STREQ(dummy.get_name(), "Dummy");
	dummy.set_use_threads(false);
	dummy.set_speaker_mode(AudioDriver::SPEAKER_SURROUND_51);
	ASSERT_EQ(dummy.init(), OK);
	EXPECT_EQ(dummy.get_mix_rate(), 22050);
	EXPECT_EQ(dummy.get_channels(), 6);
	dummy.finish();

	AudioDriverDummy fixed;
	fixed.set_use_threads(false);
	fixed.set_mix_rate(44100);
	ASSERT_EQ(fixed.init(), OK);
	EXPECT_EQ(fixed.get_mix_rate(), 44100);
	EXPECT_EQ(fixed.get_thread_period_usec(), 92879u);
	fixed.finish();
}

TEST(AudioDriverDummy, MixAudioOnDemandInBufferChunks) {
	AudioDriverDummy dummy;
	dummy.set_use_threads(false);
	dummy.set_mix_rate(44100);
	ASSERT_EQ(dummy.init(), OK);
	ActiveDriverScope active(dummy);
	AudioServer server;

	std::vector<int32_t> buffer(10000 * 2 + 1, -1);
	{
		ErrorCapture errors;
		dummy.mix_audio(10000, buffer.data());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Condition \"!active.is_set()\" is true.");
		EXPECT_EQ(errors.last().function, "mix_audio");
		EXPECT_EQ(buffer, std::vector<int32_t>(buffer.size(), -1));
	}

	dummy.start();
	dummy.mix_audio(10000, buffer.data());
	const LocalVector<int> calls = server.get_process_calls();
	ASSERT_EQ(calls.size(), 3u);
	EXPECT_EQ(calls[0], 4096);
	EXPECT_EQ(calls[1], 4096);
	EXPECT_EQ(calls[2], 1808);
	for (size_t i = 0; i < 20000; i++) {
		ASSERT_EQ(buffer[i], 0) << i;
	}
	EXPECT_EQ(buffer[20000], -1); // Exactly frames × channels samples written.
	dummy.finish();
}

TEST(AudioDriverDummy, MixAudioRefusedWithItsOwnThread) {
	TestOS os;
	os.sleeping_advances_clock = false;
	AudioDriverDummy dummy;
	dummy.set_mix_rate(44100);
	ActiveDriverScope active(dummy);
	AudioServer server;
	ASSERT_EQ(dummy.init(), OK);
	dummy.start();
	std::vector<int32_t> buffer(8, -1);
	{
		ErrorCapture errors;
		dummy.mix_audio(4, buffer.data());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Condition \"use_threads == true\" is true.");
	}
	EXPECT_EQ(buffer, std::vector<int32_t>(8, -1));
	// The thread mixes whole buffers, then sleeps through the OS.
	while (server.get_mixed_frames() == 0) {
		std::this_thread::yield();
	}
	// finish joins the thread: the test OS it sleeps through may go right after.
	dummy.finish();
	EXPECT_EQ(server.get_mixed_frames() % 4096, 0u);
	EXPECT_FALSE(os.sleeps.empty());
	EXPECT_EQ(os.sleeps.front(), 92879u);
}
