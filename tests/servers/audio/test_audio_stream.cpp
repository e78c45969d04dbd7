#include "servers/audio/audio_sample.h"
#include "servers/audio/audio_server.h"
#include "servers/audio/audio_stream.h"

#include "core/math/vector2.h"
#include "core/object/class_db.h"
#include "core/variant/dictionary.h"
#include "tests/servers/audio/audio_script_instance.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

// A playback driven by a script that implements only "_mix", answering up to p_produced frames of (i, -i).
Ref<AudioStreamPlayback> make_mixing_playback(int p_produced, std::vector<int> *r_requested) {
	Ref<AudioStreamPlayback> playback;
	playback.instantiate();
	AudioScriptInstance *script = memnew(AudioScriptInstance);
	script->methods["_mix"] = [p_produced, r_requested](const Variant **p_args, int p_count) {
		AudioFrame *buffer = reinterpret_cast<AudioFrame *>(uintptr_t(int64_t(*p_args[0])));
		const int frames = int(*p_args[2]);
		r_requested->push_back(frames);
		for (int i = 0; i < p_produced && i < frames; i++) {
			buffer[i] = AudioFrame(float(i), float(-i));
		}
		return Variant(p_produced < frames ? p_produced : frames);
	};
	playback->set_script_instance(script);
	return playback;
}

} // namespace

TEST(AudioStreamPlayback, MixAudioReturnsWhatMixProduced) {
	ensure_audio_classes_registered();
	std::vector<int> requested;
	Ref<AudioStreamPlayback> playback = make_mixing_playback(100, &requested);

	EXPECT_TRUE(playback->mix_audio(1.0f, 0).is_empty());
	const PackedVector2Array vectors = playback->_mix_audio_bind(1.0f, 512);
	ASSERT_EQ(vectors.size(), 100);
	EXPECT_EQ(vectors[99], Vector2(99, -99));
	EXPECT_EQ(requested, (std::vector<int>{ 0, 512 }));

	// Counts from scripts: a negative one never reaches mix, a negative result gives nothing.
	EXPECT_TRUE(playback->mix_audio(1.0f, -4).is_empty());
	EXPECT_EQ(requested.size(), 2u);
	Ref<AudioStreamPlayback> negative = make_mixing_playback(-3, &requested);
	EXPECT_TRUE(negative->mix_audio(1.0f, 16).is_empty());
}

TEST(AudioStreamPlayback, OptionalOperationsKeepTheirDefaultsSilently) {
	ensure_audio_classes_registered();
	std::vector<int> requested;
	Ref<AudioStreamPlayback> playback = make_mixing_playback(0, &requested);
	ErrorCapture errors;
	EXPECT_EQ(playback->get_loop_count(), 0);
	playback->seek(1.0);
	playback->tag_used_streams();
	EXPECT_EQ(playback->get_parameter("volume").get_type(), Variant::NIL);
	EXPECT_FALSE(playback->get_is_sample());
	EXPECT_TRUE(playback->get_sample_playback().is_null());
	EXPECT_TRUE(errors.empty());
}

TEST(AudioStream, ScriptStreamIsMonophonicUnlessItSaysOtherwise) {
	ensure_audio_classes_registered();
	Ref<AudioStream> stream;
	stream.instantiate();
	AudioScriptInstance *script = memnew(AudioScriptInstance);
	script->methods["_get_length"] = [](const Variant **, int) { return Variant(2.5); };
	stream->set_script_instance(script);
	ErrorCapture errors;
	EXPECT_TRUE(stream->is_monophonic());
	EXPECT_EQ(stream->get_length(), 2.5);
	script->methods["_is_monophonic"] = [](const Variant **, int) { return Variant(false); };
	EXPECT_FALSE(stream->is_monophonic());
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(stream->get_save_class_name(), "AudioStream");
	EXPECT_FALSE(stream->is_meta_stream());
}

TEST(AudioStream, TagsKeepTheFirstEightOffsetsOfAMixStep) {
	ensure_audio_classes_registered();
	AudioServer server;
	std::vector<int32_t> block(512 * 2);
	server._driver_process(512, block.data());

	Ref<AudioStream> stream;
	stream.instantiate();
	for (int i = 0; i < 10; i++) {
		stream->tag_used(float(i) * 0.5f);
	}
	EXPECT_EQ(stream->get_tagged_frame(), 512u);
	EXPECT_EQ(stream->get_tagged_frame_count(), 8);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(stream->get_tagged_frame_offset(i), float(i) * 0.5f);
	}

	server._driver_process(512, block.data());
	stream->tag_used(9.0f);
	EXPECT_EQ(stream->get_tagged_frame(), 1024u);
	EXPECT_EQ(stream->get_tagged_frame_count(), 1);
	EXPECT_EQ(stream->get_tagged_frame_offset(0), 9.0f);
	EXPECT_EQ(stream->get_tagged_frame_offset(1), 0.5f); // Left from the previous step.

	ErrorCapture errors;
	EXPECT_EQ(stream->get_tagged_frame_offset(8), 0.0f);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_index = 8 is out of bounds (MAX_TAGGED_OFFSETS = 8).");
}

TEST(AudioStream, ParameterListSkipsEntriesWithoutDefault) {
	ensure_audio_classes_registered();
	Ref<AudioStream> stream;
	stream.instantiate();
	AudioScriptInstance *script = memnew(AudioScriptInstance);
	script->methods["_get_parameter_list"] = [](const Variant **, int) {
		Dictionary missing;
		missing["name"] = "pitch";
		missing["type"] = Variant::FLOAT;
		Dictionary complete;
		complete["name"] = "volume";
		complete["type"] = Variant::FLOAT;
		complete["default_value"] = 0.5;
		Array list;
		list.push_back(missing);
		list.push_back(complete);
		return Variant(list);
	};
	stream->set_script_instance(script);

	ErrorCapture errors;
	List<AudioStream::Parameter> parameters;
	stream->get_parameter_list(&parameters);
	ASSERT_EQ(parameters.size(), 1);
	EXPECT_EQ(parameters.front()->get().property.name, "volume");
	EXPECT_EQ(parameters.front()->get().property.type, Variant::FLOAT);
	EXPECT_EQ(double(parameters.front()->get().default_value), 0.5);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!d.has(\"default_value\")\" is true. Continuing.");
}

TEST(AudioStream, BaseStreamCannotBeSampled) {
	ensure_audio_classes_registered();
	Ref<AudioStream> stream;
	stream.instantiate();
	ErrorCapture errors;
	EXPECT_TRUE(stream->generate_sample().is_null());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Cannot generate a sample for a stream that cannot be sampled.");
	EXPECT_EQ(errors.last().error, "Condition \"!can_be_sampled()\" is true. Returning: nullptr");
}

TEST(AudioStream, RegisteredWithItsBindingsAndSignal) {
	ensure_audio_classes_registered();
	EXPECT_TRUE(ClassDB::has_method("AudioStreamPlayback", "mix_audio"));
	EXPECT_TRUE(ClassDB::has_method("AudioStream", "instantiate_playback"));
	EXPECT_TRUE(ClassDB::has_signal("AudioStream", "parameter_list_changed"));
	EXPECT_TRUE(ClassDB::can_instantiate("AudioSamplePlayback"));

	Ref<AudioSample> sample;
	sample.instantiate();
	EXPECT_EQ(sample->num_channels, 1);
	EXPECT_EQ(sample->sample_rate, 44100);
	Ref<AudioSamplePlayback> playback;
	playback.instantiate();
	EXPECT_EQ(playback->pitch_scale, 1.0f);
}

// The required-operation reports are once per process, so these run in a process of their own.
TEST(IsolatedAudioStreamPlaybackRequired, StartAndStopReportOnce) {
	ensure_audio_classes_registered();
	std::vector<int> requested;
	Ref<AudioStreamPlayback> playback = make_mixing_playback(0, &requested);
	ErrorCapture errors;
	playback->start(0.0);
	playback->stop();
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].text(), "Required virtual method AudioStreamPlayback::_start must be overridden before calling.");
	EXPECT_EQ(errors.reports()[1].text(), "Required virtual method AudioStreamPlayback::_stop must be overridden before calling.");
	playback->start(0.0);
	playback->stop();
	EXPECT_EQ(errors.count(), 2u);
}
