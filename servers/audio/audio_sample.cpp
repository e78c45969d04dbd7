#include "servers/audio/audio_sample.h"

#include "servers/audio/audio_stream.h"

AudioSample::AudioSample() = default;
AudioSample::~AudioSample() = default;

AudioSamplePlayback::AudioSamplePlayback() = default;
AudioSamplePlayback::~AudioSamplePlayback() = default;
