#pragma once

// The renderer the rendering server draws through. A display server chooses which one is built by
// setting the factory before the rendering server initialises.
// Stand-in: the factory slot and the low-end flag alone, until the rendering server exists.
class RendererCompositor {
protected:
	static inline RendererCompositor *(*_create_func)() = nullptr;
	static inline bool low_end = false;

public:
	// Null while no renderer was chosen.
	static RendererCompositor *create() { return _create_func ? _create_func() : nullptr; }
	static bool is_low_end() { return low_end; }

	virtual ~RendererCompositor() = default;
};
