#include "servers/audio/audio_stream.h"

#include "core/math/vector2.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/variant/dictionary.h"
#include "servers/audio/audio_sample.h"
#include "servers/audio/audio_server.h"

namespace {

// The description scripts and extensions see for an overridable operation.
template <class Signature>
void add_audio_stream_virtual(const StringName &p_class, const char *p_name, bool p_const, bool p_required,
		const PropertyInfo *p_return = nullptr) {
	MethodInfo info = OVVirtualSignature<Signature>::describe(p_name);
	if (p_const) {
		info.flags |= METHOD_FLAG_CONST;
	}
	if (p_required) {
		info.flags |= METHOD_FLAG_VIRTUAL_REQUIRED;
	}
	if (p_return != nullptr) {
		info.return_val = *p_return;
	}
	ClassDB::add_virtual_method(p_class, info);
}

} // namespace

// AudioStreamPlayback

void AudioStreamPlayback::start(double p_from_pos) {
	_ov_call__start(p_from_pos);
}

void AudioStreamPlayback::stop() {
	_ov_call__stop();
}

bool AudioStreamPlayback::is_playing() const {
	bool playing = false;
	return _ov_call__is_playing(playing) ? playing : false;
}

int AudioStreamPlayback::get_loop_count() const {
	int count = 0;
	return _ov_call__get_loop_count(count) ? count : 0;
}

double AudioStreamPlayback::get_playback_position() const {
	double position = 0.0;
	return _ov_call__get_playback_position(position) ? position : 0.0;
}

void AudioStreamPlayback::seek(double p_time) {
	_ov_call__seek(p_time);
}

void AudioStreamPlayback::tag_used_streams() {
	_ov_call__tag_used_streams();
}

void AudioStreamPlayback::set_parameter(const StringName &p_name, const Variant &p_value) {
	_ov_call__set_parameter(p_name, p_value);
}

Variant AudioStreamPlayback::get_parameter(const StringName &p_name) const {
	Variant value;
	return _ov_call__get_parameter(value, p_name) ? value : Variant();
}

int AudioStreamPlayback::mix(AudioFrame *p_buffer, float p_rate_scale, int p_frames) {
	int mixed = 0;
	return _ov_call__mix(mixed, p_buffer, p_rate_scale, p_frames) ? mixed : 0;
}

Ref<AudioSamplePlayback> AudioStreamPlayback::get_sample_playback() const {
	return Ref<AudioSamplePlayback>();
}

Vector<AudioFrame> AudioStreamPlayback::mix_audio(float p_rate_scale, int p_frames) {
	Vector<AudioFrame> frames;
	// The count comes from scripts and extensions: a negative one, or one that cannot be allocated,
	// must not reach mix with a buffer shorter than it.
	if (p_frames < 0 || frames.resize(p_frames) != OK) {
		return Vector<AudioFrame>();
	}
	const int mixed = mix(frames.ptrw(), p_rate_scale, p_frames);
	if (mixed < 0) {
		return Vector<AudioFrame>();
	}
	frames.resize(mixed);
	return frames;
}

PackedVector2Array AudioStreamPlayback::_mix_audio_bind(float p_rate_scale, int p_frames) {
	const Vector<AudioFrame> frames = mix_audio(p_rate_scale, p_frames);
	PackedVector2Array vectors;
	vectors.resize(frames.size());
	Vector2 *write = vectors.ptrw();
	for (int64_t i = 0; i < frames.size(); i++) {
		write[i] = Vector2(frames[i].left, frames[i].right);
	}
	return vectors;
}

void AudioStreamPlayback::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::bind_method("set_sample_playback", &AudioStreamPlayback::set_sample_playback);
	ClassDB::bind_method("get_sample_playback", &AudioStreamPlayback::get_sample_playback);
	ClassDB::bind_method("mix_audio", &AudioStreamPlayback::_mix_audio_bind);
	ClassDB::bind_method("start", &AudioStreamPlayback::start, 0.0);
	ClassDB::bind_method("seek", &AudioStreamPlayback::seek, 0.0);
	ClassDB::bind_method("stop", &AudioStreamPlayback::stop);
	ClassDB::bind_method("get_loop_count", &AudioStreamPlayback::get_loop_count);
	ClassDB::bind_method("get_playback_position", &AudioStreamPlayback::get_playback_position);
	ClassDB::bind_method("is_playing", &AudioStreamPlayback::is_playing);

	add_audio_stream_virtual<void(double)>(name, "_start", false, true);
	add_audio_stream_virtual<void()>(name, "_stop", false, true);
	add_audio_stream_virtual<bool()>(name, "_is_playing", true, true);
	add_audio_stream_virtual<int()>(name, "_get_loop_count", true, false);
	add_audio_stream_virtual<double()>(name, "_get_playback_position", true, true);
	add_audio_stream_virtual<void(double)>(name, "_seek", false, false);
	add_audio_stream_virtual<int(AudioFrame *, float, int)>(name, "_mix", false, true);
	add_audio_stream_virtual<void()>(name, "_tag_used_streams", false, false);
	add_audio_stream_virtual<void(StringName, Variant)>(name, "_set_parameter", false, false);
	add_audio_stream_virtual<Variant(StringName)>(name, "_get_parameter", true, false);
}

AudioStreamPlayback::AudioStreamPlayback() = default;
AudioStreamPlayback::~AudioStreamPlayback() = default;

// AudioStream

Ref<AudioStreamPlayback> AudioStream::instantiate_playback() {
	Ref<AudioStreamPlayback> playback;
	return _ov_call__instantiate_playback(playback) ? playback : Ref<AudioStreamPlayback>();
}

String AudioStream::get_stream_name() const {
	String stream_name;
	return _ov_call__get_stream_name(stream_name) ? stream_name : String();
}

double AudioStream::get_bpm() const {
	double bpm = 0.0;
	return _ov_call__get_bpm(bpm) ? bpm : 0.0;
}

bool AudioStream::has_loop() const {
	bool loop = false;
	return _ov_call__has_loop(loop) ? loop : false;
}

int AudioStream::get_bar_beats() const {
	int beats = 0;
	return _ov_call__get_bar_beats(beats) ? beats : 0;
}

int AudioStream::get_beat_count() const {
	int beats = 0;
	return _ov_call__get_beat_count(beats) ? beats : 0;
}

Dictionary AudioStream::get_tags() const {
	Dictionary tags;
	return _ov_call__get_tags(tags) ? tags : Dictionary();
}

double AudioStream::get_length() const {
	double length = 0.0;
	return _ov_call__get_length(length) ? length : 0.0;
}

bool AudioStream::is_monophonic() const {
	bool monophonic = true;
	return _ov_call__is_monophonic(monophonic) ? monophonic : true;
}

void AudioStream::get_parameter_list(List<Parameter> *r_parameters) {
	TypedArray<Dictionary> list;
	if (!_ov_call__get_parameter_list(list)) {
		return;
	}
	for (int64_t i = 0; i < list.size(); i++) {
		const Dictionary d = list[i];
		CONTINUE_COND(!d.has("default_value"));
		r_parameters->push_back(Parameter(PropertyInfo::from_dictionary(d), d["default_value"]));
	}
}

Ref<AudioSample> AudioStream::generate_sample() const {
	FAIL_COND_V_MSG(!can_be_sampled(), nullptr, "Cannot generate a sample for a stream that cannot be sampled.");
	Ref<AudioSample> sample;
	sample.instantiate();
	sample->stream = Ref<AudioStream>(const_cast<AudioStream *>(this));
	return sample;
}

void AudioStream::tag_used(float p_offset) {
	const AudioServer *server = AudioServer::get_singleton();
	const uint64_t mixed_frames = server != nullptr ? server->get_mixed_frames() : 0;
	if (mixed_frames != tagged_frame) {
		offset_count = 0;
		tagged_frame = mixed_frames;
	}
	if (offset_count < MAX_TAGGED_OFFSETS) {
		tagged_offsets[offset_count++] = p_offset;
	}
}

float AudioStream::get_tagged_frame_offset(int p_index) const {
	FAIL_INDEX_V(p_index, MAX_TAGGED_OFFSETS, 0.0f);
	return tagged_offsets[p_index];
}

void AudioStream::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::bind_method("get_length", &AudioStream::get_length);
	ClassDB::bind_method("is_monophonic", &AudioStream::is_monophonic);
	ClassDB::bind_method("instantiate_playback", &AudioStream::instantiate_playback);
	ClassDB::bind_method("can_be_sampled", &AudioStream::can_be_sampled);
	ClassDB::bind_method("generate_sample", &AudioStream::generate_sample);
	ClassDB::bind_method("is_meta_stream", &AudioStream::is_meta_stream);

	const PropertyInfo playback_result(Variant::OBJECT, String(), PROPERTY_HINT_RESOURCE_TYPE, "AudioStreamPlayback");
	add_audio_stream_virtual<Ref<AudioStreamPlayback>()>(name, "_instantiate_playback", true, true, &playback_result);
	add_audio_stream_virtual<String()>(name, "_get_stream_name", true, false);
	add_audio_stream_virtual<double()>(name, "_get_length", true, false);
	add_audio_stream_virtual<bool()>(name, "_is_monophonic", true, false);
	add_audio_stream_virtual<double()>(name, "_get_bpm", true, false);
	add_audio_stream_virtual<bool()>(name, "_has_loop", true, false);
	add_audio_stream_virtual<int()>(name, "_get_bar_beats", true, false);
	add_audio_stream_virtual<int()>(name, "_get_beat_count", true, false);
	add_audio_stream_virtual<Dictionary()>(name, "_get_tags", true, false);
	add_audio_stream_virtual<TypedArray<Dictionary>()>(name, "_get_parameter_list", true, false);

	ClassDB::add_signal(name, MethodInfo("parameter_list_changed"));
}

AudioStream::AudioStream() = default;
AudioStream::~AudioStream() = default;
