#pragma once

#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/string/string_name.h"
#include "servers/audio/audio_frame.h"

#include <cstdint>

class AudioSample;
class AudioSamplePlayback;
class AudioStream;
template <class T>
class Ref;

// The base of every audio driver: it declares the device operations, keeps the time of the latest
// mixing callback, owns the capture ring a driver fills with microphone samples, and routes every
// device callback into the server's mixer (audio_server_process). The sample and sample-bus hooks let
// a driver play sounds itself; the drivers here keep the base behaviour.
class AudioDriver {
	static AudioDriver *singleton;

	uint64_t last_mix_time = 0; // OS tick in microseconds at the latest mixing callback.
	uint64_t last_mix_frames = 0; // Frames requested by the latest callback.

protected:
	Vector<int32_t> input_buffer; // Capture ring: interleaved stereo samples, 32-bit integers.
	uint32_t input_position = 0; // Next sample to write.
	uint32_t input_size = 0; // Valid samples; saturates at the ring's size.

	// Mixes one block through the server (when there is one) into p_buffer; the driver's lock is held.
	void audio_server_process(int p_frames, int32_t *p_buffer, bool p_update_mix_time = true);
	void update_mix_time(int p_frames);
	// Sizes the ring for p_driver_buffer_frames frames of up to eight channels and empties it.
	void input_buffer_init(int p_driver_buffer_frames);
	// Stores one captured sample, overwriting the oldest when the ring is full.
	void input_buffer_write(int32_t p_sample);
	// "audio/driver/mix_rate" (or its feature variant); 44100 with a warning when it is not positive.
	int _get_configured_mix_rate();

public:
	// The same values as the server's speaker modes: mode + 1 stereo pairs per frame.
	enum SpeakerMode {
		SPEAKER_MODE_STEREO,
		SPEAKER_SURROUND_31,
		SPEAKER_SURROUND_51,
		SPEAKER_SURROUND_71,
	};

	static AudioDriver *get_singleton() { return singleton; }
	void set_singleton() { singleton = this; }

	double get_time_since_last_mix();
	// Negative when the next callback is late.
	double get_time_to_next_mix();

	virtual const char *get_name() const = 0;
	virtual Error init() = 0;
	virtual void start() = 0;
	virtual int get_mix_rate() const = 0;
	virtual int get_input_mix_rate() const { return get_mix_rate(); }
	virtual SpeakerMode get_speaker_mode() const = 0;
	virtual float get_latency() { return 0.0f; }
	virtual void lock() = 0;
	virtual void unlock() = 0;
	virtual void finish() = 0;

	virtual Vector<String> get_output_device_list();
	virtual String get_output_device();
	virtual void set_output_device(const String &p_name) {}
	virtual Error input_start() { return FAILED; }
	virtual Error input_stop() { return FAILED; }
	virtual Vector<String> get_input_device_list();
	virtual String get_input_device();
	virtual void set_input_device(const String &p_name) {}

	virtual bool is_stream_registered_as_sample(const Ref<AudioStream> &p_stream) const { return false; }
	virtual void register_sample(const Ref<AudioSample> &p_sample) {}
	virtual void unregister_sample(const Ref<AudioSample> &p_sample) {}
	// Warns that this driver cannot play samples.
	virtual void start_sample_playback(const Ref<AudioSamplePlayback> &p_playback);
	virtual void stop_sample_playback(const Ref<AudioSamplePlayback> &p_playback) {}
	virtual void set_sample_playback_pause(const Ref<AudioSamplePlayback> &p_playback, bool p_paused) {}
	virtual bool is_sample_playback_active(const Ref<AudioSamplePlayback> &p_playback) { return false; }
	virtual double get_sample_playback_position(const Ref<AudioSamplePlayback> &p_playback) { return 0.0; }
	virtual void update_sample_playback_pitch_scale(const Ref<AudioSamplePlayback> &p_playback, float p_pitch_scale = 0.0f) {}
	virtual void set_sample_playback_bus_volumes_linear(const Ref<AudioSamplePlayback> &p_playback,
			const HashMap<StringName, Vector<AudioFrame>> &p_bus_volumes) {}

	virtual void set_sample_bus_count(int p_count) {}
	virtual void remove_sample_bus(int p_bus) {}
	virtual void add_sample_bus(int p_at_pos = -1) {}
	virtual void move_sample_bus(int p_bus, int p_to_pos) {}
	virtual void set_sample_bus_send(int p_bus, const StringName &p_send) {}
	virtual void set_sample_bus_volume_db(int p_bus, float p_volume_db) {}
	virtual void set_sample_bus_solo(int p_bus, bool p_enable) {}
	virtual void set_sample_bus_mute(int p_bus, bool p_enable) {}

	// 2, 4, 6 or 8 samples per frame; an unknown mode is an error and counts as stereo.
	static int get_total_channels_by_speaker_mode(SpeakerMode p_mode);
	// 4, 6 and 8 channels name the surround modes; anything else is stereo.
	static SpeakerMode get_speaker_mode_by_total_channels(int p_channels);

	AudioDriver() = default;
	virtual ~AudioDriver() = default;
};
