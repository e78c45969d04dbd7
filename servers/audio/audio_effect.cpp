#include "servers/audio/audio_effect.h"

#include "servers/audio/audio_stream.h"

void AudioEffectInstance::process(const AudioFrame *p_src, AudioFrame *p_dst, int p_frame_count) {
	_ov_call__process(static_cast<const void *>(p_src), p_dst, p_frame_count);
}

bool AudioEffectInstance::process_silence() const {
	bool keep_running = false;
	return _ov_call__process_silence(keep_running) ? keep_running : false;
}

Ref<AudioEffectInstance> AudioEffect::instantiate() {
	Ref<AudioEffectInstance> instance;
	return _ov_call__instantiate(instance) ? instance : Ref<AudioEffectInstance>();
}
