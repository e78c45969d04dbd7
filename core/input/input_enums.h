#pragma once

#include <cstdint>

// The indices of mouse buttons, joypad buttons and joypad axes, and the bit field of held mouse
// buttons. Events store them and scripts see them as global enumerations.
// Stand-in: the values alone, as the global constants list them, until the input events bring these
// enumerations with the rest of their kin and the button-to-mask conversion.

enum class MouseButton : int32_t {
	NONE = 0,
	LEFT = 1,
	RIGHT = 2,
	MIDDLE = 3,
	WHEEL_UP = 4,
	WHEEL_DOWN = 5,
	WHEEL_LEFT = 6,
	WHEEL_RIGHT = 7,
	XBUTTON1 = 8,
	XBUTTON2 = 9,
};

// Bit (b - 1) stands for button b; the wheel buttons' bits have no name.
enum class MouseButtonMask : int32_t {
	NONE = 0,
	LEFT = 1 << (int32_t(MouseButton::LEFT) - 1),
	RIGHT = 1 << (int32_t(MouseButton::RIGHT) - 1),
	MIDDLE = 1 << (int32_t(MouseButton::MIDDLE) - 1),
	MB_XBUTTON1 = 1 << (int32_t(MouseButton::XBUTTON1) - 1),
	MB_XBUTTON2 = 1 << (int32_t(MouseButton::XBUTTON2) - 1),
};

// Indices up to MISC6 have a standard meaning; a joypad may report raw buttons up to MAX - 1.
enum class JoyButton : int32_t {
	INVALID = -1,
	A = 0,
	B = 1,
	X = 2,
	Y = 3,
	BACK = 4,
	GUIDE = 5,
	START = 6,
	LEFT_STICK = 7,
	RIGHT_STICK = 8,
	LEFT_SHOULDER = 9,
	RIGHT_SHOULDER = 10,
	DPAD_UP = 11,
	DPAD_DOWN = 12,
	DPAD_LEFT = 13,
	DPAD_RIGHT = 14,
	MISC1 = 15,
	PADDLE1 = 16,
	PADDLE2 = 17,
	PADDLE3 = 18,
	PADDLE4 = 19,
	TOUCHPAD = 20,
	MISC2 = 21,
	MISC3 = 22,
	MISC4 = 23,
	MISC5 = 24,
	MISC6 = 25,
	SDL_MAX = 26, // The count of buttons with a standard meaning.
	MAX = 128,
};

// Indices up to TRIGGER_RIGHT have a standard meaning; a joypad may report raw axes up to MAX - 1.
enum class JoyAxis : int32_t {
	INVALID = -1,
	LEFT_X = 0,
	LEFT_Y = 1,
	RIGHT_X = 2,
	RIGHT_Y = 3,
	TRIGGER_LEFT = 4,
	TRIGGER_RIGHT = 5,
	SDL_MAX = 6, // The count of axes with a standard meaning.
	MAX = 10,
};
