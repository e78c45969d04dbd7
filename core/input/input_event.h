#pragma once

#include "core/io/resource.h"

// An input event: what a key, pointer, touch or controller did, handed from the display server to
// `Input` and on to the scene.
// Stand-in: the bare class, so that events can be buffered and dispatched, until the input events
// bring their fields and kinds.
class InputEvent : public Resource {
	OVCLASS(InputEvent, Resource);
};
