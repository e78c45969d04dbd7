#include "servers/audio/audio_driver.h"

#include "core/config/project_settings.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "servers/audio/audio_sample.h"
#include "servers/audio/audio_server.h"
#include "servers/audio/audio_stream.h"

AudioDriver *AudioDriver::singleton = nullptr;

namespace {

constexpr int AUDIO_DRIVER_DEFAULT_MIX_RATE = 44100;
const char *const AUDIO_DRIVER_MIX_RATE_SETTING = "audio/driver/mix_rate";

uint64_t audio_driver_ticks_usec() {
	const OS *os = OS::get_singleton();
	return os != nullptr ? os->get_ticks_usec() : 0;
}

} // namespace

void AudioDriver::audio_server_process(int p_frames, int32_t *p_buffer, bool p_update_mix_time) {
	if (p_update_mix_time) {
		update_mix_time(p_frames);
	}
	AudioServer *server = AudioServer::get_singleton();
	if (server != nullptr) {
		server->_driver_process(p_frames, p_buffer);
	}
}

void AudioDriver::update_mix_time(int p_frames) {
	last_mix_frames = uint64_t(p_frames);
	if (OS::get_singleton() != nullptr) {
		last_mix_time = OS::get_singleton()->get_ticks_usec();
	}
}

double AudioDriver::get_time_since_last_mix() {
	lock();
	const uint64_t mix_time = last_mix_time;
	unlock();
	return double(audio_driver_ticks_usec() - mix_time) / 1000000.0;
}

double AudioDriver::get_time_to_next_mix() {
	lock();
	const uint64_t mix_time = last_mix_time;
	const uint64_t mix_frames = last_mix_frames;
	unlock();
	// The tick difference is signed so that a clock read before the callback cannot wrap.
	const double since_mix = double(int64_t(audio_driver_ticks_usec() - mix_time)) / 1000000.0;
	return double(mix_frames) / double(get_mix_rate()) - since_mix;
}

void AudioDriver::input_buffer_init(int p_driver_buffer_frames) {
	input_buffer.resize(int64_t(p_driver_buffer_frames) * 8);
	input_position = 0;
	input_size = 0;
}

void AudioDriver::input_buffer_write(int32_t p_sample) {
	const int64_t size = input_buffer.size();
	if (int64_t(input_position) < size) {
		input_buffer.write[input_position++] = p_sample;
		if (int64_t(input_position) >= size) {
			input_position = 0;
		}
		if (int64_t(input_size) < size) {
			input_size++;
		}
	} else {
		REPORT_WARNING("input_buffer_write: Invalid input_position=" + String::num_uint64(input_position) +
				" input_buffer.size()=" + String::num_int64(size));
	}
}

int AudioDriver::_get_configured_mix_rate() {
	const StringName setting = AUDIO_DRIVER_MIX_RATE_SETTING;
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const int mix_rate = settings != nullptr ? int(settings->get_setting_with_override(setting)) : AUDIO_DRIVER_DEFAULT_MIX_RATE;
	if (mix_rate <= 0) {
		REPORT_WARNING(vformat("Invalid mix rate of %d, consider reassigning setting '%s'. \nDefaulting mix rate to value %d.",
				mix_rate, setting, AUDIO_DRIVER_DEFAULT_MIX_RATE));
		return AUDIO_DRIVER_DEFAULT_MIX_RATE;
	}
	return mix_rate;
}

Vector<String> AudioDriver::get_output_device_list() {
	Vector<String> list;
	list.push_back("Default");
	return list;
}

String AudioDriver::get_output_device() {
	return "Default";
}

Vector<String> AudioDriver::get_input_device_list() {
	Vector<String> list;
	list.push_back("Default");
	return list;
}

String AudioDriver::get_input_device() {
	return "Default";
}

void AudioDriver::start_sample_playback(const Ref<AudioSamplePlayback> &p_playback) {
	if (p_playback.is_null()) {
		REPORT_WARNING("Trying to play a null sample playback from a driver that don't support sample playback.");
		return;
	}
	if (p_playback->stream.is_valid()) {
		REPORT_WARNING(vformat("Trying to play stream (%s) as a sample (%s), but the driver doesn't support sample playback.",
				String::num_uint64(uint64_t(p_playback->get_instance_id())),
				String::num_uint64(uint64_t(p_playback->stream->get_instance_id()))));
	} else {
		REPORT_WARNING(vformat("Trying to play stream (%s) as a null sample, but the driver doesn't support sample playback.",
				String::num_uint64(uint64_t(p_playback->get_instance_id()))));
	}
}

int AudioDriver::get_total_channels_by_speaker_mode(SpeakerMode p_mode) {
	switch (p_mode) {
		case SPEAKER_MODE_STEREO:
			return 2;
		case SPEAKER_SURROUND_31:
			return 4;
		case SPEAKER_SURROUND_51:
			return 6;
		case SPEAKER_SURROUND_71:
			return 8;
	}
	FAIL_FUNC_V(2);
}

AudioDriver::SpeakerMode AudioDriver::get_speaker_mode_by_total_channels(int p_channels) {
	switch (p_channels) {
		case 4:
			return SPEAKER_SURROUND_31;
		case 6:
			return SPEAKER_SURROUND_51;
		case 8:
			return SPEAKER_SURROUND_71;
		default:
			return SPEAKER_MODE_STEREO;
	}
}
