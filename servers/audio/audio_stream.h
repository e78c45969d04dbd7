#pragma once

#include "core/io/resource.h"

// Stand-in: the bare stream and playback classes, filled in with their operations next.
class AudioStreamPlayback : public RefCounted {
	OVCLASS(AudioStreamPlayback, RefCounted);
};

class AudioStream : public Resource {
	OVCLASS(AudioStream, Resource);
};
