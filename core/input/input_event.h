#pragma once

#include "core/input/input_enums.h"
#include "core/io/resource.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/os/keyboard.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/bit_field.h"

#include <cstdint>

class Shortcut;

// The input event family: every key, mouse button or motion, joypad button or axis, touch, gesture,
// MIDI message or named action reaches the engine as one of these reference-counted resources. The
// window layer and the joypad and MIDI drivers build them, the input object buffers and merges them,
// the input map matches them against actions, and nodes receive copies transformed into their own
// space. Setters of identity fields (device, window, modifiers, key fields, buttons, axes) emit
// "changed"; setters of per-sample data (positions, vectors, pressure) store silently.

// What get_event_kind answers, so that callers tell events apart without a class test.
enum class InputEventKind : int32_t {
	NONE = -1,
	KEY = 0,
	MOUSE_BUTTON = 1,
	MOUSE_MOTION = 2,
	JOYPAD_MOTION = 3,
	JOYPAD_BUTTON = 4,
	SCREEN_TOUCH = 5,
	SCREEN_DRAG = 6,
	MAGNIFY_GESTURE = 7,
	PAN_GESTURE = 8,
	MIDI = 9,
	SHORTCUT = 10,
	ACTION = 11,
};

// The root: the source device, the pressed and canceled state, the operations every event answers
// and the action queries scripts use, answered through the input map.
class InputEvent : public Resource {
	OVCLASS(InputEvent, Resource);

	int32_t device = 0;

protected:
	bool canceled = false;
	bool pressed = false;

	static void _bind_methods();

	// The input map's answer for this event; false when it does not know the action.
	bool _get_action_status(const StringName &p_action, bool p_exact_match, bool *r_pressed, float *r_strength,
			float *r_raw_strength) const;

public:
	static constexpr int32_t DEVICE_ID_EMULATION = -1;
	static constexpr int32_t DEVICE_ID_KEYBOARD = 16;
	static constexpr int32_t DEVICE_ID_MOUSE = 32;

	void set_device(int32_t p_device);
	int32_t get_device() const { return device; }

	bool is_action(const StringName &p_action, bool p_exact_match = false) const;
	// An echo of a held key counts only when p_allow_echo is set.
	bool is_action_pressed(const StringName &p_action, bool p_allow_echo = false, bool p_exact_match = false) const;
	bool is_action_released(const StringName &p_action, bool p_exact_match = false) const;
	// 0.0 when the event is not the action.
	float get_action_strength(const StringName &p_action, bool p_exact_match = false) const;
	// The strength before the action's dead zone is applied.
	float get_action_raw_strength(const StringName &p_action, bool p_exact_match = false) const;

	bool is_canceled() const { return canceled; }
	bool is_pressed() const { return pressed && !canceled; }
	bool is_released() const { return !pressed && !canceled; }

	virtual bool is_echo() const { return false; }
	// The user-facing text, translated at run time.
	virtual String as_text() const = 0;
	// A copy in the space of a receiver; events without positions return themselves.
	virtual Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const;
	// Called on an event bound to an action with the incoming event: whether it triggers the action,
	// and how. Outputs may be null; they are written only on a match.
	virtual bool match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
			bool *r_pressed, float *r_strength, float *r_raw_strength) const;
	virtual bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const;
	// Whether the class can be bound to actions.
	virtual bool is_action_type() const { return false; }
	// Merges a following event of the same kind into this one; true when it did.
	virtual bool accumulate(const Ref<InputEvent> &p_event);
	virtual InputEventKind get_event_kind() const { return InputEventKind::NONE; }
};

// An event that belongs to a window.
class InputEventFromWindow : public InputEvent {
	OVCLASS(InputEventFromWindow, InputEvent);

	int64_t window_id = 0;

protected:
	static void _bind_methods();

public:
	void set_window_id(int64_t p_id);
	int64_t get_window_id() const { return window_id; }
};

// An event with the Shift, Alt, Ctrl and Meta flags. With Command-or-Control autoremap on, the event
// stands for whichever of Ctrl and Meta the platform uses as its command key, and that flag cannot be
// set directly.
class InputEventWithModifiers : public InputEventFromWindow {
	OVCLASS(InputEventWithModifiers, InputEventFromWindow);

	bool command_or_control_autoremap = false;
	bool shift_pressed = false;
	bool alt_pressed = false;
	bool meta_pressed = false;
	bool ctrl_pressed = false;

protected:
	static void _bind_methods();
	// A saved event holds either the autoremap flag or the explicit Ctrl and Meta flags.
	void _validate_property(PropertyInfo &p_property) const;

public:
	// Whether the command key is Meta rather than Ctrl: fixed per platform, and Ctrl on this one.
	static constexpr bool COMMAND_IS_META = false;

	void set_command_or_control_autoremap(bool p_enabled);
	bool is_command_or_control_autoremap() const { return command_or_control_autoremap; }
	bool is_command_or_control_pressed() const;

	void set_shift_pressed(bool p_pressed);
	bool is_shift_pressed() const { return shift_pressed; }
	void set_alt_pressed(bool p_pressed);
	bool is_alt_pressed() const { return alt_pressed; }
	void set_ctrl_pressed(bool p_pressed);
	bool is_ctrl_pressed() const { return ctrl_pressed; }
	void set_meta_pressed(bool p_pressed);
	bool is_meta_pressed() const { return meta_pressed; }

	// Never holds KEY_MASK_CMD_OR_CTRL: the autoremap shows as the platform's own key.
	BitField<KeyModifierMask> get_modifiers_mask() const;
	// Through the setters, so an autoremapped target reports the Ctrl and Meta copies.
	void copy_modifiers_from(const InputEventWithModifiers &p_event);

	// The held modifiers' names joined with "+" (Ctrl+Alt+Shift+Windows), or empty.
	String as_text() const override;
	String _to_string() override;
};

// One key going down, repeating or coming up. A key is known by its logical code, its physical code
// and its label, tried in that order.
class InputEventKey : public InputEventWithModifiers {
	OVCLASS(InputEventKey, InputEventWithModifiers);

	Key keycode = KEY_NONE;
	Key physical_keycode = KEY_NONE;
	Key key_label = KEY_NONE;
	char32_t unicode = 0;
	KeyLocation location = KEY_LOCATION_UNSPECIFIED;
	bool echo = false;

	// The text of one code field with the modifiers in front.
	String _code_text(Key p_code) const;

protected:
	static void _bind_methods();

public:
	void set_pressed(bool p_pressed);

	void set_keycode(Key p_keycode);
	Key get_keycode() const { return keycode; }
	void set_physical_keycode(Key p_keycode);
	Key get_physical_keycode() const { return physical_keycode; }
	void set_key_label(Key p_key_label);
	Key get_key_label() const { return key_label; }
	void set_unicode(char32_t p_unicode);
	char32_t get_unicode() const { return unicode; }
	void set_location(KeyLocation p_location);
	KeyLocation get_location() const { return location; }
	void set_echo(bool p_echo);

	Key get_keycode_with_modifiers() const;
	Key get_physical_keycode_with_modifiers() const;
	Key get_key_label_with_modifiers() const;

	bool is_echo() const override { return echo; }
	String as_text() const override;
	bool match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	InputEventKind get_event_kind() const override { return InputEventKind::KEY; }
	String _to_string() override;

	virtual String as_text_physical_keycode() const;
	virtual String as_text_keycode() const;
	virtual String as_text_key_label() const;
	// "left", "right" or empty.
	virtual String as_text_location() const;

	// A key event from a key value that may carry modifier bits; KEY_MASK_CMD_OR_CTRL turns the
	// autoremap on. Used by built-in tables and code that builds shortcuts.
	static Ref<InputEventKey> create_reference(Key p_keycode_with_modifiers, bool p_physical = false);

	InputEventKey();
};

// The held mouse buttons and the pointer position, in the receiver's and in the window's space.
class InputEventMouse : public InputEventWithModifiers {
	OVCLASS(InputEventMouse, InputEventWithModifiers);

	BitField<MouseButtonMask> button_mask;
	Vector2 position;
	Vector2 global_position;

protected:
	static void _bind_methods();

public:
	void set_button_mask(BitField<MouseButtonMask> p_mask);
	BitField<MouseButtonMask> get_button_mask() const { return button_mask; }
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	Vector2 get_position() const { return position; }
	void set_global_position(const Vector2 &p_global_pos) { global_position = p_global_pos; }
	Vector2 get_global_position() const { return global_position; }

	InputEventMouse();
};

// One mouse button (the wheel's four directions count as buttons 4 to 7) going down or up.
class InputEventMouseButton : public InputEventMouse {
	OVCLASS(InputEventMouseButton, InputEventMouse);

	float factor = 1.0f;
	MouseButton button_index = MouseButton::NONE;
	bool double_click = false;

protected:
	static void _bind_methods();

public:
	void set_factor(float p_factor) { factor = p_factor; }
	float get_factor() const { return factor; }
	void set_button_index(MouseButton p_index);
	MouseButton get_button_index() const { return button_index; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_canceled(bool p_canceled) { canceled = p_canceled; }
	void set_double_click(bool p_double_click) { double_click = p_double_click; }
	bool is_double_click() const { return double_click; }

	String as_text() const override;
	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	bool match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	InputEventKind get_event_kind() const override { return InputEventKind::MOUSE_BUTTON; }
	String _to_string() override;
};

// The pointer moving, with pen data and the movement since the previous motion.
class InputEventMouseMotion : public InputEventMouse {
	OVCLASS(InputEventMouseMotion, InputEventMouse);

	Vector2 tilt;
	float pressure = 0.0f;
	Vector2 relative;
	Vector2 screen_relative;
	Vector2 velocity;
	Vector2 screen_velocity;
	bool pen_inverted = false;

protected:
	static void _bind_methods();

public:
	void set_tilt(const Vector2 &p_tilt) { tilt = p_tilt; }
	Vector2 get_tilt() const { return tilt; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pen_inverted(bool p_inverted) { pen_inverted = p_inverted; }
	bool get_pen_inverted() const { return pen_inverted; }
	void set_relative(const Vector2 &p_relative) { relative = p_relative; }
	Vector2 get_relative() const { return relative; }
	void set_screen_relative(const Vector2 &p_relative) { screen_relative = p_relative; }
	Vector2 get_screen_relative() const { return screen_relative; }
	void set_velocity(const Vector2 &p_velocity) { velocity = p_velocity; }
	Vector2 get_velocity() const { return velocity; }
	void set_screen_velocity(const Vector2 &p_velocity) { screen_velocity = p_velocity; }
	Vector2 get_screen_velocity() const { return screen_velocity; }

	String as_text() const override;
	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	bool accumulate(const Ref<InputEvent> &p_event) override;
	InputEventKind get_event_kind() const override { return InputEventKind::MOUSE_MOTION; }
	String _to_string() override;
};

// A joypad axis changed position; 1.0 is full deflection and the sign the direction.
class InputEventJoypadMotion : public InputEvent {
	OVCLASS(InputEventJoypadMotion, InputEvent);

	JoyAxis axis = JoyAxis::LEFT_X;
	float axis_value = 0.0f;

protected:
	static void _bind_methods();

public:
	// Axes outside INVALID..MAX are refused.
	void set_axis(JoyAxis p_axis);
	JoyAxis get_axis() const { return axis; }
	// Also presses the event from half deflection on.
	void set_axis_value(float p_value);
	float get_axis_value() const { return axis_value; }

	String as_text() const override;
	bool match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	InputEventKind get_event_kind() const override { return InputEventKind::JOYPAD_MOTION; }
	String _to_string() override;

	static Ref<InputEventJoypadMotion> create_reference(JoyAxis p_axis, float p_value, int32_t p_device);
};

// A joypad button changed state.
class InputEventJoypadButton : public InputEvent {
	OVCLASS(InputEventJoypadButton, InputEvent);

	JoyButton button_index = JoyButton::A;
	float pressure = 0.0f;

protected:
	static void _bind_methods();

public:
	void set_button_index(JoyButton p_index);
	JoyButton get_button_index() const { return button_index; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }

	String as_text() const override;
	bool match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	InputEventKind get_event_kind() const override { return InputEventKind::JOYPAD_BUTTON; }
	String _to_string() override;

	static Ref<InputEventJoypadButton> create_reference(JoyButton p_button, int32_t p_device);
};

// A finger going down or up on a touch screen.
class InputEventScreenTouch : public InputEventFromWindow {
	OVCLASS(InputEventScreenTouch, InputEventFromWindow);

	int32_t index = 0;
	Vector2 position;
	bool double_tap = false;

protected:
	static void _bind_methods();

public:
	void set_index(int32_t p_index) { index = p_index; }
	int32_t get_index() const { return index; }
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	Vector2 get_position() const { return position; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_canceled(bool p_canceled) { canceled = p_canceled; }
	void set_double_tap(bool p_double_tap) { double_tap = p_double_tap; }
	bool is_double_tap() const { return double_tap; }

	String as_text() const override;
	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	InputEventKind get_event_kind() const override { return InputEventKind::SCREEN_TOUCH; }
	String _to_string() override;
};

// A finger or pen moving while down.
class InputEventScreenDrag : public InputEventFromWindow {
	OVCLASS(InputEventScreenDrag, InputEventFromWindow);

	int32_t index = 0;
	Vector2 position;
	Vector2 relative;
	Vector2 screen_relative;
	Vector2 velocity;
	Vector2 screen_velocity;
	Vector2 tilt;
	float pressure = 0.0f;
	bool pen_inverted = false;

protected:
	static void _bind_methods();

public:
	void set_index(int32_t p_index) { index = p_index; }
	int32_t get_index() const { return index; }
	void set_tilt(const Vector2 &p_tilt) { tilt = p_tilt; }
	Vector2 get_tilt() const { return tilt; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pen_inverted(bool p_inverted) { pen_inverted = p_inverted; }
	bool get_pen_inverted() const { return pen_inverted; }
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	Vector2 get_position() const { return position; }
	void set_relative(const Vector2 &p_relative) { relative = p_relative; }
	Vector2 get_relative() const { return relative; }
	void set_screen_relative(const Vector2 &p_relative) { screen_relative = p_relative; }
	Vector2 get_screen_relative() const { return screen_relative; }
	void set_velocity(const Vector2 &p_velocity) { velocity = p_velocity; }
	Vector2 get_velocity() const { return velocity; }
	void set_screen_velocity(const Vector2 &p_velocity) { screen_velocity = p_velocity; }
	Vector2 get_screen_velocity() const { return screen_velocity; }

	String as_text() const override;
	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	bool accumulate(const Ref<InputEvent> &p_event) override;
	InputEventKind get_event_kind() const override { return InputEventKind::SCREEN_DRAG; }
	String _to_string() override;
};

// The base of magnify and pan gestures: where the gesture happens.
class InputEventGesture : public InputEventWithModifiers {
	OVCLASS(InputEventGesture, InputEventWithModifiers);

	Vector2 position;

protected:
	static void _bind_methods();

public:
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	Vector2 get_position() const { return position; }
};

// A zoom step; a factor of 1.0 means no change.
class InputEventMagnifyGesture : public InputEventGesture {
	OVCLASS(InputEventMagnifyGesture, InputEventGesture);

	float factor = 1.0f;

protected:
	static void _bind_methods();

public:
	void set_factor(float p_factor) { factor = p_factor; }
	float get_factor() const { return factor; }

	String as_text() const override;
	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	InputEventKind get_event_kind() const override { return InputEventKind::MAGNIFY_GESTURE; }
	String _to_string() override;
};

// A pan or scroll step; the delta is not transformed.
class InputEventPanGesture : public InputEventGesture {
	OVCLASS(InputEventPanGesture, InputEventGesture);

	Vector2 delta;

protected:
	static void _bind_methods();

public:
	void set_delta(const Vector2 &p_delta) { delta = p_delta; }
	Vector2 get_delta() const { return delta; }

	String as_text() const override;
	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs = Vector2()) const override;
	InputEventKind get_event_kind() const override { return InputEventKind::PAN_GESTURE; }
	String _to_string() override;
};

// Names an input-map action directly: pressing or releasing it without a physical input.
class InputEventAction : public InputEvent {
	OVCLASS(InputEventAction, InputEvent);

	StringName action;
	float strength = 1.0f;
	int32_t event_index = -1;

protected:
	static void _bind_methods();

public:
	void set_action(const StringName &p_action) { action = p_action; }
	StringName get_action() const { return action; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	// Kept within [0, 1].
	void set_strength(float p_strength);
	float get_strength() const { return strength; }
	// A negative index makes the input map report the number of the action's events instead.
	void set_event_index(int32_t p_index) { event_index = p_index; }
	int32_t get_event_index() const { return event_index; }

	String as_text() const override;
	bool match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	InputEventKind get_event_kind() const override { return InputEventKind::ACTION; }
	String _to_string() override;

	virtual bool matches_action_name(const StringName &p_name) const { return p_name == action; }
};

// One message of a MIDI input device. No field is range-checked.
class InputEventMIDI : public InputEvent {
	OVCLASS(InputEventMIDI, InputEvent);

	int32_t channel = 0;
	MIDIMessage message = MIDIMessage::NONE;
	int32_t pitch = 0;
	int32_t velocity = 0;
	int32_t instrument = 0;
	int32_t pressure = 0;
	int32_t controller_number = 0;
	int32_t controller_value = 0;

protected:
	static void _bind_methods();

public:
	void set_channel(int32_t p_channel) { channel = p_channel; }
	int32_t get_channel() const { return channel; }
	void set_message(MIDIMessage p_message) { message = p_message; }
	MIDIMessage get_message() const { return message; }
	void set_pitch(int32_t p_pitch) { pitch = p_pitch; }
	int32_t get_pitch() const { return pitch; }
	void set_velocity(int32_t p_velocity) { velocity = p_velocity; }
	int32_t get_velocity() const { return velocity; }
	void set_instrument(int32_t p_instrument) { instrument = p_instrument; }
	int32_t get_instrument() const { return instrument; }
	void set_pressure(int32_t p_pressure) { pressure = p_pressure; }
	int32_t get_pressure() const { return pressure; }
	void set_controller_number(int32_t p_number) { controller_number = p_number; }
	int32_t get_controller_number() const { return controller_number; }
	void set_controller_value(int32_t p_value) { controller_value = p_value; }
	int32_t get_controller_value() const { return controller_value; }

	String as_text() const override;
	InputEventKind get_event_kind() const override { return InputEventKind::MIDI; }
	String _to_string() override;
};

// Carries a shortcut; it matches that very shortcut and is pressed from construction.
class InputEventShortcut : public InputEvent {
	OVCLASS(InputEventShortcut, InputEvent);

	Ref<Shortcut> shortcut;

protected:
	static void _bind_methods();

public:
	// Emits "changed" on every call, also with the shortcut already held.
	void set_shortcut(const Ref<Shortcut> &p_shortcut);
	Ref<Shortcut> get_shortcut();

	String as_text() const override;
	InputEventKind get_event_kind() const override { return InputEventKind::SHORTCUT; }
	String _to_string() override;

	InputEventShortcut();
	~InputEventShortcut() override;
};
