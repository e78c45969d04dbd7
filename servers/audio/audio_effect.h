#pragma once

#include "core/io/resource.h"
#include "core/object/ov_virtual.h"
#include "servers/audio/audio_frame.h"

template <>
struct NativePointeeName<const void> {
	static const char *name() { return "const void"; }
};

// The running state of one effect on one bus channel, processed on the mixing thread. Concrete
// instances keep a reference to their effect and read its settings at every block.
class AudioEffectInstance : public RefCounted {
	OVCLASS(AudioEffectInstance, RefCounted);

protected:
	OVVIRTUAL_REQUIRED(_process, void(const void *, AudioFrame *, int))
	OVVIRTUAL(_process_silence, bool())

public:
	// Reads p_frame_count frames from p_src and writes as many to p_dst; keeps neither pointer.
	virtual void process(const AudioFrame *p_src, AudioFrame *p_dst, int p_frame_count);
	// Whether the instance must still run while its bus is silent.
	virtual bool process_silence() const;
};

// A bus effect's settings, shared by the buses that use it; each bus channel gets its own instance.
class AudioEffect : public Resource {
	OVCLASS(AudioEffect, Resource);

protected:
	OVVIRTUAL_REQUIRED(_instantiate, Ref<AudioEffectInstance>())

public:
	// A new instance, or null when none can be made.
	virtual Ref<AudioEffectInstance> instantiate();
};
