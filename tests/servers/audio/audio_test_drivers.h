#pragma once

#include "core/os/mutex.h"
#include "servers/audio/audio_driver.h"

#include <string>
#include <vector>

// A driver whose init succeeds or fails as the test says and records every init in a shared log;
// the protected base operations are opened for the tests.
class ScriptedAudioDriver : public AudioDriver {
	const char *name;
	Error init_result;
	std::vector<std::string> *init_log;
	Mutex mutex;

public:
	int mix_rate = 44100;
	SpeakerMode speaker_mode = SPEAKER_MODE_STEREO;

	ScriptedAudioDriver(const char *p_name, Error p_init_result = OK, std::vector<std::string> *p_init_log = nullptr) :
			name(p_name), init_result(p_init_result), init_log(p_init_log) {}

	const char *get_name() const override { return name; }
	Error init() override {
		if (init_log != nullptr) {
			init_log->push_back(name);
		}
		return init_result;
	}
	void start() override {}
	int get_mix_rate() const override { return mix_rate; }
	SpeakerMode get_speaker_mode() const override { return speaker_mode; }
	void lock() override { mutex.lock(); }
	void unlock() override { mutex.unlock(); }
	void finish() override {}

	using AudioDriver::_get_configured_mix_rate;
	using AudioDriver::audio_server_process;
	using AudioDriver::input_buffer_init;
	using AudioDriver::input_buffer_write;
	using AudioDriver::update_mix_time;
	const Vector<int32_t> &get_input_buffer() const { return input_buffer; }
	uint32_t get_input_position() const { return input_position; }
	uint32_t get_input_size() const { return input_size; }
};
