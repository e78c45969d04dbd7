#pragma once

#include "core/os/memory.h"
#include "servers/rendering/renderer_compositor.h"

// The renderer that draws nothing, for running without a display.
// Stand-in: only making itself the renderer the rendering server builds, until the rendering server
// exists.
class RasterizerDummy : public RendererCompositor {
	static RendererCompositor *_create_current() { return memnew(RasterizerDummy); }

public:
	static void make_current() {
		_create_func = _create_current;
		low_end = false;
	}
};
