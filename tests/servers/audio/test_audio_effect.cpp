#include "servers/audio/audio_effect.h"

#include "core/object/class_db.h"
#include "tests/servers/audio/audio_script_instance.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

TEST(AudioEffectInstance, ScriptProcessGetsAddressesAndSilenceDefaultsToFalse) {
	ensure_audio_classes_registered();
	Ref<AudioEffectInstance> instance;
	instance.instantiate();
	AudioScriptInstance *script = memnew(AudioScriptInstance);
	script->methods["_process"] = [](const Variant **p_args, int p_count) {
		const AudioFrame *src = reinterpret_cast<const AudioFrame *>(uintptr_t(int64_t(*p_args[0])));
		AudioFrame *dst = reinterpret_cast<AudioFrame *>(uintptr_t(int64_t(*p_args[1])));
		for (int i = 0; i < int(*p_args[2]); i++) {
			dst[i] = src[i] * 2.0f;
		}
		return Variant();
	};
	instance->set_script_instance(script);

	const AudioFrame src[2] = { AudioFrame(1, 2), AudioFrame(3, 4) };
	AudioFrame dst[2];
	ErrorCapture errors;
	instance->process(src, dst, 2);
	EXPECT_EQ(dst[1], AudioFrame(6, 8));
	EXPECT_FALSE(instance->process_silence());
	EXPECT_TRUE(errors.empty());
}

TEST(AudioEffect, CreatableByName) {
	ensure_audio_classes_registered();
	for (const char *name : { "AudioEffect", "AudioEffectInstance" }) {
		Object *object = ClassDB::instantiate(name);
		ASSERT_NE(object, nullptr) << name;
		EXPECT_EQ(String(object->get_class_name()), name);
		memdelete(object);
	}
}

// The required-operation reports are once per process, so these run in a process of their own.
TEST(IsolatedAudioEffectRequired, MissingOperationsReportOnceAndLeaveTheDestination) {
	ensure_audio_classes_registered();
	Ref<AudioEffect> effect;
	effect.instantiate();
	effect->set_script_instance(memnew(AudioScriptInstance));
	ErrorCapture errors;
	EXPECT_TRUE(effect->instantiate().is_null());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Required virtual method AudioEffect::_instantiate must be overridden before calling.");
	Ref<AudioEffect> other;
	other.instantiate();
	EXPECT_TRUE(other->instantiate().is_null());
	EXPECT_EQ(errors.count(), 1u);

	Ref<AudioEffectInstance> instance;
	instance.instantiate();
	const AudioFrame src[1] = { AudioFrame(1, 1) };
	AudioFrame dst[1] = { AudioFrame(5, 6) };
	instance->process(src, dst, 1);
	EXPECT_EQ(dst[0], AudioFrame(5, 6));
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().text(), "Required virtual method AudioEffectInstance::_process must be overridden before calling.");
}
