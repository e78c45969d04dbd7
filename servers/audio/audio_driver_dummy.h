#pragma once

#include "core/os/atomic_flag.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "servers/audio/audio_driver.h"

// The driver without a device: it either mixes a buffer's worth on a thread of its own once per
// buffer period, keeping the mixer and the playbacks advancing at about real time, or (with threads
// off) mixes exactly what mix_audio asks for on the caller's thread, which is how movies are written.
class AudioDriverDummy : public AudioDriver {
	static AudioDriverDummy *dummy_singleton;

	Thread thread;
	Mutex mutex;

	int32_t *samples_in = nullptr; // buffer_frames × channels interleaved samples.
	uint32_t buffer_frames = 4096; // Frames per thread cycle and largest chunk of mix_audio.
	int mix_rate = -1; // -1: init takes the configured rate.
	SpeakerMode speaker_mode = SPEAKER_MODE_STEREO;
	int channels = 0;

	AtomicFlag active;
	AtomicFlag exit_thread;
	bool use_threads = true;

	static void thread_func(void *p_userdata);

public:
	// The most recently constructed dummy: the manager's own, through which start-up and the movie
	// writer reach it.
	static AudioDriverDummy *get_dummy_singleton() { return dummy_singleton; }

	const char *get_name() const override { return "Dummy"; }
	Error init() override;
	void start() override;
	int get_mix_rate() const override { return mix_rate; }
	SpeakerMode get_speaker_mode() const override { return speaker_mode; }
	void lock() override { mutex.lock(); }
	void unlock() override { mutex.unlock(); }
	void finish() override;

	// The thread's sleep between cycles: one buffer at the mix rate, in microseconds.
	uint64_t get_thread_period_usec() const;
	int get_channels() const { return get_total_channels_by_speaker_mode(speaker_mode); }

	// Meaningful before init only.
	void set_use_threads(bool p_use_threads) { use_threads = p_use_threads; }
	void set_speaker_mode(SpeakerMode p_mode) { speaker_mode = p_mode; }
	void set_mix_rate(int p_rate) { mix_rate = p_rate; }

	// Mixes exactly p_frames frames into p_buffer (p_frames × get_channels samples), in chunks of at
	// most one buffer; only while started and with threads off.
	void mix_audio(int p_frames, int32_t *p_buffer);

	AudioDriverDummy();
	~AudioDriverDummy() override;
};
