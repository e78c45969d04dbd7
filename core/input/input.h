#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/templates/local_vector.h"

#include <cstdint>

class InputEvent;
class Resource;
struct Vector2;

// The one input object: the state of keys, buttons, pointers and controllers, reached through
// get_singleton from start-up, the display server and the scene. So far it holds only its accessor
// and the handheld vibration request, which it hands to the OS layer.
class Input : public Object {
	OVCLASS(Input, Object);

	static inline Input *singleton = nullptr;

	// Stand-in: the smallest event path (events waiting for the next flush, then the dispatch
	// function), until the input state brings parsing, accumulation and the action records.
	LocalVector<Ref<InputEvent>> buffered_events;
	void (*event_dispatch_function)(const Ref<InputEvent> &p_event) = nullptr;

	// The older script form, which takes a duration only.
	void _vibrate_handheld_bind_compat(int32_t p_duration_ms);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	// Stand-in: the pointer enumerations with the display server's values, until the input state
	// brings them with their bindings.
	enum MouseMode : int32_t {
		MOUSE_MODE_VISIBLE,
		MOUSE_MODE_HIDDEN,
		MOUSE_MODE_CAPTURED,
		MOUSE_MODE_CONFINED,
		MOUSE_MODE_CONFINED_HIDDEN,
		MOUSE_MODE_MAX,
	};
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
	typedef void (*EventDispatchFunc)(const Ref<InputEvent> &p_event);

	// The pointer hooks: `Input` does not know the display server, which installs these when it is
	// constructed. Process-wide, never cleared.
	// Stand-in: the slots alone, until the input state brings the pointer operations that call them.
	static inline void (*mouse_mode_setter)(MouseMode p_mode) = nullptr;
	static inline MouseMode (*mouse_mode_getter)() = nullptr;
	static inline void (*mouse_override_setter)(MouseMode p_mode) = nullptr;
	static inline MouseMode (*mouse_override_getter)() = nullptr;
	static inline void (*mouse_override_enabled_setter)(bool p_enabled) = nullptr;
	static inline bool (*mouse_override_enabled_getter)() = nullptr;
	static inline void (*mouse_warper)(const Vector2 &p_position) = nullptr;
	static inline CursorShape (*cursor_shape_getter)() = nullptr;
	static inline void (*custom_cursor_setter)(const Ref<Resource> &p_cursor, CursorShape p_shape,
			const Vector2 &p_hotspot) = nullptr;

	// Where handled events go; each display server installs its router when it is constructed.
	void set_event_dispatch_function(EventDispatchFunc p_function) { event_dispatch_function = p_function; }
	// Stand-in: keeps the event for the next flush.
	void parse_input_event(const Ref<InputEvent> &p_event);
	// Stand-in: hands every kept event, in order, to the dispatch function.
	void flush_buffered_events();
	// Stand-in: touch is not emulated from the mouse until the input state brings the flag.
	bool is_emulating_touch_from_mouse() const { return false; }

	// Null before the input object is constructed.
	static Input *get_singleton() { return singleton; }

	// Stand-in until the input state exists: no action is ever pressed, so there is nothing to release.
	// The input map calls these when it unbinds an action's events.
	bool is_action_pressed(const StringName &p_action, bool p_exact_match = false) const;
	void action_release(const StringName &p_action);

	// A negative amplitude asks for the device's default strength.
	void vibrate_handheld(int32_t p_duration_ms = 500, float p_amplitude = -1.0f);

	Input();
	~Input() override;
};
