#include "servers/audio/audio_server.h"

#include "servers/audio/audio_driver.h"

#include <cstring>

AudioServer *AudioServer::singleton = nullptr;

void AudioServer::_driver_process(int p_frames, int32_t *p_buffer) {
	const AudioDriver *driver = AudioDriver::get_singleton();
	const int channels = driver != nullptr ? AudioDriver::get_total_channels_by_speaker_mode(driver->get_speaker_mode()) : 2;
	if (p_frames > 0 && p_buffer != nullptr) {
		std::memset(p_buffer, 0, sizeof(int32_t) * size_t(p_frames) * size_t(channels));
	}
	mixed_frames += uint64_t(p_frames > 0 ? p_frames : 0);
	MutexGuard guard(record_lock);
	process_calls.push_back(p_frames);
}

LocalVector<int> AudioServer::get_process_calls() {
	MutexGuard guard(record_lock);
	return process_calls;
}

AudioServer::AudioServer() {
	singleton = this;
}

AudioServer::~AudioServer() {
	if (singleton == this) {
		singleton = nullptr;
	}
}
