#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "servers/audio/audio_frame.h"

class AudioStream;
class AudioStreamPlayback;

// A stream's audio handed once to a driver that plays sounds itself. Nothing here fills `data`; a
// driver with sample support would read it.
class AudioSample : public RefCounted {
	OVCLASS(AudioSample, RefCounted);

public:
	// Loop modes, numbered as the WAV stream's.
	enum LoopMode {
		LOOP_DISABLED,
		LOOP_FORWARD,
		LOOP_PINGPONG,
		LOOP_BACKWARD,
	};

	Ref<AudioStream> stream; // The stream the sample was generated from.
	Vector<uint8_t> data;
	int num_channels = 1;
	int sample_rate = 44100;
	int loop_mode = LOOP_DISABLED;
	int loop_begin = 0; // In frames.
	int loop_end = 0; // In frames.

	AudioSample();
	~AudioSample() override;
};

// One playing instance of a sample, which the driver starts, pauses, moves and stops; it stands for
// a stream playback, which refers back to it.
class AudioSamplePlayback : public RefCounted {
	OVCLASS(AudioSamplePlayback, RefCounted);

public:
	Ref<AudioStream> stream;
	Ref<AudioStreamPlayback> stream_playback;
	float offset = 0.0f; // Start position in seconds.
	float pitch_scale = 1.0f;
	Vector<AudioFrame> volume_vector; // Linear volume per channel pair.
	StringName bus;

	AudioSamplePlayback();
	~AudioSamplePlayback() override;
};
