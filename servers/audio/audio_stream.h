#pragma once

#include "core/io/resource.h"
#include "core/object/ov_virtual.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/typed_array.h"
#include "servers/audio/audio_frame.h"

class AudioSample;
class AudioSamplePlayback;

// One playing instance of a stream: it owns the read position and produces stereo frames on
// demand. Each operation's base form forwards to a script or extension implementation, so that
// scripts and extensions can write new streams.
class AudioStreamPlayback : public RefCounted {
	OVCLASS(AudioStreamPlayback, RefCounted);

protected:
	static void _bind_methods();

	OVVIRTUAL_REQUIRED(_start, void(double))
	OVVIRTUAL_REQUIRED(_stop, void())
	OVVIRTUAL_REQUIRED(_is_playing, bool())
	OVVIRTUAL(_get_loop_count, int())
	OVVIRTUAL_REQUIRED(_get_playback_position, double())
	OVVIRTUAL(_seek, void(double))
	OVVIRTUAL_REQUIRED(_mix, int(AudioFrame *, float, int))
	OVVIRTUAL(_tag_used_streams, void())
	OVVIRTUAL(_set_parameter, void(StringName, Variant))
	OVVIRTUAL(_get_parameter, Variant(StringName))

public:
	virtual void start(double p_from_pos = 0.0);
	virtual void stop();
	virtual bool is_playing() const;
	virtual int get_loop_count() const;
	virtual double get_playback_position() const;
	virtual void seek(double p_time);
	// Tags the streams this playback used in the current mix step.
	virtual void tag_used_streams();
	virtual void set_parameter(const StringName &p_name, const Variant &p_value);
	virtual Variant get_parameter(const StringName &p_name) const;
	// Fills up to p_frames frames; returns how many it produced.
	virtual int mix(AudioFrame *p_buffer, float p_rate_scale, int p_frames);
	// Played by the driver as a sample rather than mixed; the base keeps neither flag nor playback.
	virtual void set_is_sample(bool p_is_sample) {}
	virtual bool get_is_sample() const { return false; }
	virtual Ref<AudioSamplePlayback> get_sample_playback() const;
	virtual void set_sample_playback(const Ref<AudioSamplePlayback> &p_playback) {}

	// Mixes p_frames frames into a new array of the length mix produced. A negative count, one
	// that cannot be allocated, or a negative mix result gives an empty array.
	Vector<AudioFrame> mix_audio(float p_rate_scale, int p_frames);
	PackedVector2Array _mix_audio_bind(float p_rate_scale, int p_frames);

	AudioStreamPlayback();
	~AudioStreamPlayback() override;
};

// A sound source resource; each play creates a fresh playback. It also records, per mix step, the
// offsets at which it produced sound (tag_used).
class AudioStream : public Resource {
	OVCLASS(AudioStream, Resource);

public:
	static constexpr int MAX_TAGGED_OFFSETS = 8;

	// One entry of a stream's parameter list; the property's name is the parameter's name.
	struct Parameter {
		PropertyInfo property;
		Variant default_value;
		Parameter() = default;
		Parameter(const PropertyInfo &p_property, const Variant &p_default_value) :
				property(p_property), default_value(p_default_value) {}
	};

private:
	uint64_t tagged_frame = 0; // The server's mixed-frame count at the latest tag.
	uint64_t offset_count = 0;
	float tagged_offsets[MAX_TAGGED_OFFSETS];

protected:
	static void _bind_methods();

	OVVIRTUAL_REQUIRED(_instantiate_playback, Ref<AudioStreamPlayback>())
	OVVIRTUAL(_get_stream_name, String())
	OVVIRTUAL(_get_length, double())
	OVVIRTUAL(_is_monophonic, bool())
	OVVIRTUAL(_get_bpm, double())
	OVVIRTUAL(_has_loop, bool())
	OVVIRTUAL(_get_bar_beats, int())
	OVVIRTUAL(_get_beat_count, int())
	OVVIRTUAL(_get_tags, Dictionary())
	OVVIRTUAL(_get_parameter_list, TypedArray<Dictionary>())

public:
	virtual Ref<AudioStreamPlayback> instantiate_playback();
	virtual String get_stream_name() const;
	virtual double get_bpm() const;
	virtual bool has_loop() const;
	virtual int get_bar_beats() const;
	virtual int get_beat_count() const;
	virtual Dictionary get_tags() const;
	virtual double get_length() const;
	// True unless a script or extension says otherwise.
	virtual bool is_monophonic() const;
	virtual void get_parameter_list(List<Parameter> *r_parameters);
	virtual bool can_be_sampled() const { return false; }
	virtual Ref<AudioSample> generate_sample() const;
	// Streams that play other streams rather than sound of their own.
	virtual bool is_meta_stream() const { return false; }

	String get_save_class_name() const override { return "AudioStream"; }

	// Records that the stream sounded at p_offset in the current mix step; eight per step at most.
	void tag_used(float p_offset);
	uint64_t get_tagged_frame() const { return tagged_frame; }
	int get_tagged_frame_count() const { return int(offset_count); }
	float get_tagged_frame_offset(int p_index) const;

	AudioStream();
	~AudioStream() override;
};
