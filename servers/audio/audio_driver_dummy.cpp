#include "servers/audio/audio_driver_dummy.h"

#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"

#include <cstring>

AudioDriverDummy *AudioDriverDummy::dummy_singleton = nullptr;

Error AudioDriverDummy::init() {
	active.clear();
	exit_thread.clear();
	samples_in = nullptr;

	if (mix_rate == -1) {
		mix_rate = _get_configured_mix_rate();
	}
	channels = get_channels();
	samples_in = static_cast<int32_t *>(memalloc(sizeof(int32_t) * size_t(buffer_frames) * size_t(channels)));

	if (use_threads) {
		thread.start(AudioDriverDummy::thread_func, this);
	}
	return OK;
}

uint64_t AudioDriverDummy::get_thread_period_usec() const {
	return uint64_t(float(buffer_frames) / float(mix_rate) * 1000000.0f);
}

void AudioDriverDummy::thread_func(void *p_userdata) {
	AudioDriverDummy *driver = static_cast<AudioDriverDummy *>(p_userdata);
	if (driver->exit_thread.is_set()) {
		return;
	}
	const uint64_t period_usec = driver->get_thread_period_usec();
	while (true) {
		if (driver->active.is_set()) {
			driver->lock();
			driver->audio_server_process(int(driver->buffer_frames), driver->samples_in);
			driver->unlock();
		}
		OS::get_singleton()->delay_usec(period_usec);
		if (driver->exit_thread.is_set()) {
			break;
		}
	}
}

void AudioDriverDummy::start() {
	active.set();
}

void AudioDriverDummy::mix_audio(int p_frames, int32_t *p_buffer) {
	FAIL_COND(!active.is_set());
	FAIL_COND(use_threads == true);

	int remaining = p_frames;
	while (remaining > 0) {
		const int frames = remaining < int(buffer_frames) ? remaining : int(buffer_frames);
		lock();
		audio_server_process(frames, samples_in);
		unlock();
		const size_t samples = size_t(frames) * size_t(channels);
		std::memcpy(p_buffer, samples_in, samples * sizeof(int32_t));
		p_buffer += samples;
		remaining -= frames;
	}
}

void AudioDriverDummy::finish() {
	if (use_threads) {
		exit_thread.set();
		if (thread.is_started()) {
			thread.wait_to_finish();
		}
	}
	if (samples_in != nullptr) {
		memfree(samples_in);
		samples_in = nullptr;
	}
}

AudioDriverDummy::AudioDriverDummy() {
	dummy_singleton = this;
}

AudioDriverDummy::~AudioDriverDummy() {
	if (dummy_singleton == this) {
		dummy_singleton = nullptr;
	}
}
