#pragma once

#include <cstdint>

// The pointer vocabulary of the input object: mouse modes and cursor shapes, with the values the
// display server uses for its own, so that the hooks between the two convert by value. Kept apart
// from `Input` so that code that only names a mode or a shape need not include the input object.
struct InputClassEnums {
	enum MouseMode : int32_t {
		MOUSE_MODE_VISIBLE,
		MOUSE_MODE_HIDDEN,
		MOUSE_MODE_CAPTURED,
		MOUSE_MODE_CONFINED,
		MOUSE_MODE_CONFINED_HIDDEN,
		MOUSE_MODE_MAX,
	};

	// CURSOR_MAX is the bound of valid shapes; scripts do not see it.
	enum CursorShape : int32_t {
		CURSOR_ARROW,
		CURSOR_IBEAM,
		CURSOR_POINTING_HAND,
		CURSOR_CROSS,
		CURSOR_WAIT,
		CURSOR_BUSY,
		CURSOR_DRAG,
		CURSOR_CAN_DROP,
		CURSOR_FORBIDDEN,
		CURSOR_VSIZE,
		CURSOR_HSIZE,
		CURSOR_BDIAGSIZE,
		CURSOR_FDIAGSIZE,
		CURSOR_MOVE,
		CURSOR_VSPLIT,
		CURSOR_HSPLIT,
		CURSOR_HELP,
		CURSOR_MAX,
	};
};
