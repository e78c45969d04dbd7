#pragma once

#include "core/reporting/error_macros.h"

#include <cstdint>

// The indices of mouse buttons, joypad buttons and joypad axes, the bit fields of held mouse buttons
// and hat directions, and the kinds of MIDI message. Events store them in their fields, the input
// state indexes its per-device tables with them, and scripts see five of them as global enumerations.
// Key codes, modifier masks and key locations live with the key names in core/os/keyboard.h.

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

// One direction of a joypad hat; indexes tables of four per-direction entries.
enum class JoyHatDirection : int32_t {
	UP = 0,
	RIGHT = 1,
	DOWN = 2,
	LEFT = 3,
	MAX = 4,
};

// The directions a hat points to: bit d stands for direction d, so a diagonal is two bits.
enum class JoyHatMask : int32_t {
	CENTER = 0,
	UP = 1,
	RIGHT = 2,
	DOWN = 4,
	LEFT = 8,
};

// The kinds of MIDI message: the high four bits of a channel message's status byte (the channel
// travels separately), or the whole status byte of a system message. 0xF4, 0xF5, 0xF7, 0xF9 and 0xFD
// have no name.
enum class MIDIMessage : int32_t {
	NONE = 0,
	NOTE_OFF = 0x8,
	NOTE_ON = 0x9,
	AFTERTOUCH = 0xA,
	CONTROL_CHANGE = 0xB,
	PROGRAM_CHANGE = 0xC,
	CHANNEL_PRESSURE = 0xD,
	PITCH_BEND = 0xE,
	SYSTEM_EXCLUSIVE = 0xF0,
	QUARTER_FRAME = 0xF1,
	SONG_POSITION_POINTER = 0xF2,
	SONG_SELECT = 0xF3,
	TUNE_REQUEST = 0xF6,
	TIMING_CLOCK = 0xF8,
	START = 0xFA,
	CONTINUE = 0xFB,
	STOP = 0xFC,
	ACTIVE_SENSING = 0xFE,
	SYSTEM_RESET = 0xFF,
};

constexpr MouseButtonMask operator|(MouseButtonMask p_a, MouseButtonMask p_b) {
	return MouseButtonMask(int32_t(p_a) | int32_t(p_b));
}

// The mask with the single bit of a button. Buttons outside 1..32 have no bit in the 32-bit mask
// (scripts may pass any index), so they give an empty mask; NONE is reported as the caller's fault.
inline MouseButtonMask mouse_button_to_mask(MouseButton button) {
	FAIL_COND_V(button == MouseButton::NONE, MouseButtonMask::NONE);
	const int32_t index = int32_t(button);
	if (index < 1 || index > 32) {
		return MouseButtonMask::NONE;
	}
	return MouseButtonMask(int32_t(uint32_t(1) << (index - 1)));
}
