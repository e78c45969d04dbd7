#include "servers/audio/register_audio_types.h"

#include "core/object/class_db.h"
#include "servers/audio/audio_effect.h"
#include "servers/audio/audio_sample.h"
#include "servers/audio/audio_stream.h"

void register_audio_types() {
	static bool registered = false;
	if (registered) {
		return;
	}
	registered = true;
	// In the order of the servers' registration, which later classes of this folder join.
	ClassDB::register_class<AudioStream>();
	ClassDB::register_class<AudioStreamPlayback>();
	ClassDB::register_class<AudioSample>();
	ClassDB::register_class<AudioSamplePlayback>();
	ClassDB::register_class<AudioEffect>(true);
	ClassDB::register_class<AudioEffectInstance>(true);
}
