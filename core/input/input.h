#pragma once

#include "core/input/input_class_enums.h"
#include "core/input/input_enums.h"
#include "core/math/vector2.h"
#include "core/object/object.h"
#include "core/object/object_id.h"
#include "core/object/ref_counted.h"
#include "core/os/keyboard.h"
#include "core/os/mutex.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/rb_map.h"
#include "core/templates/rb_set.h"
#include "core/variant/bit_field.h"

#include <cstdint>

class InputEvent;
class InputEventMouseMotion;
class Resource;
struct Rect2;

// The one input object: what the player holds right now (keys, mouse buttons, joypad buttons and
// axes, the pointer position) and the state of every named action of the input map, with the frames
// in which each was last pressed and released. Every input event enters through parse_input_event;
// with buffering on it waits for the next flush, which updates the state and hands the event to the
// display server's dispatch function. The pointer operations reach the display server through hooks
// it installs. Reached through get_singleton from start-up, the display server and the scene.
class Input : public Object {
	OVCLASS(Input, Object);
	friend struct InputTestAccess;

public:
	typedef InputClassEnums::MouseMode MouseMode;
	using enum InputClassEnums::MouseMode;
	typedef InputClassEnums::CursorShape CursorShape;
	using enum InputClassEnums::CursorShape;

	typedef void (*EventDispatchFunc)(const Ref<InputEvent> &p_event);

	// Bound events an action can be tracked through; the input map allows more.
	static constexpr uint32_t MAX_EVENT = 32;

	// What the events of one device did to one action, by the position of the bound event they hit.
	struct DeviceEventSlots {
		bool pressed[MAX_EVENT] = {};
		float strength[MAX_EVENT] = {};
		float raw_strength[MAX_EVENT] = {};
		int32_t kind[MAX_EVENT] = {}; // InputEventKind of the event that last wrote the slot.
	};

	// The state of one action as every query sees it.
	struct ActionState {
		bool pressed = false;
		float strength = 0.0f;
		float raw_strength = 0.0f;
	};

	// Everything kept for one action, made the first time an event or a call touches it.
	struct ActionRecord {
		uint64_t press_physics_frame = UINT64_MAX;
		uint64_t press_process_frame = UINT64_MAX;
		uint64_t release_physics_frame = UINT64_MAX;
		uint64_t release_process_frame = UINT64_MAX;
		ObjectID press_event_id; // Null when action_press pressed it.
		ObjectID release_event_id; // Null when action_release released it.
		bool matched_exactly = true; // The last event that hit the action matched a bound event exactly.
		bool pressed_by_call = false; // Held by action_press until a call or an event releases it.
		float call_strength = 0.0f;
		HashMap<int32_t, DeviceEventSlots> per_device;
		ActionState combined;
	};

	// Estimates a pointer's velocity from the motion summed over at least min_sample_time seconds.
	struct VelocityTracker {
		uint64_t last_tick_usec = 0;
		Vector2 velocity;
		Vector2 screen_velocity;
		Vector2 accumulated;
		Vector2 screen_accumulated;
		float accumulated_time = 0.0f;
		float min_sample_time = 0.1f;
		float max_idle_time = 3.0f; // A longer gap between two updates restarts the estimate.

		void update(const Vector2 &p_delta, const Vector2 &p_screen_delta);
		void reset();
		VelocityTracker() { reset(); }
	};

	// The pointer hooks: `Input` does not know the display server, which installs these when it is
	// constructed. Process-wide, never cleared; until one is installed, setters do nothing and getters
	// answer the defaults of a server without a mouse.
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

private:
	static inline Input *singleton = nullptr;

	mutable Mutex mutex;

	BitField<MouseButtonMask> mouse_button_mask;
	RBSet<Key> held_key_labels;
	RBSet<Key> held_physical_keycodes;
	RBSet<Key> held_keycodes;
	RBSet<int32_t> held_joy_buttons;
	RBMap<int32_t, float> joy_axis_values;
	Vector2 mouse_position;
	bool legacy_just_pressed_behavior = false;
	bool app_focused = true;
	// Stand-in: the joypad setting's member alone, read as its default, until the joypads bring its
	// setter, the connected joypads and their vibrations.
	bool ignore_joypad_on_unfocused_application = false;
	HashMap<StringName, ActionRecord> action_records;

	bool emulate_touch_from_mouse = false;
	bool emulate_mouse_from_touch = false;
	bool agile_event_flushing = false;
	bool use_accumulated_input = true;
	int32_t touch_driving_mouse = -1; // The touch index that drives the emulated mouse; -1 for none.

	VelocityTracker mouse_velocity_tracker;
	HashMap<int32_t, VelocityTracker> touch_velocity_trackers;

	CursorShape default_cursor_shape = CURSOR_ARROW;

	List<Ref<InputEvent>> event_buffer;
	EventDispatchFunc event_dispatch_function = nullptr;

	// The key under which a joypad button or axis is filed in the state.
	static int32_t _joy_state_key(int32_t p_device, int32_t p_index) {
		return int32_t((uint32_t(p_device) << 20) | uint32_t(p_index));
	}

	// The record of an action that passed the input map check, made on first touch.
	ActionRecord &_get_action_record(const StringName &p_action);
	// The record if the action is known and the exact-match condition holds; null otherwise.
	const ActionRecord *_get_queried_record(const StringName &p_action, bool p_exact_match) const;
	void _update_action_state(const StringName &p_action, ActionRecord &r_record);
	static void _stamp_press(ActionRecord &r_record, ObjectID p_event_id);
	static void _stamp_release(ActionRecord &r_record, ObjectID p_event_id);
	bool _is_just_stamped(uint64_t p_physics_frame, uint64_t p_process_frame) const;

	// Handles one event with the mutex held: the state, the emulated events, the actions, then dispatch.
	void _parse_input_event_impl(const Ref<InputEvent> &p_event, bool p_is_emulated);
	void _update_actions_for_event(const Ref<InputEvent> &p_event);
	// Hands an event to the dispatch function with the mutex released once around the call.
	void _dispatch_event(const Ref<InputEvent> &p_event);

	// The older script form, which takes a duration only.
	void _vibrate_handheld_bind_compat(int32_t p_duration_ms);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	// Null before the input object is constructed.
	static Input *get_singleton() { return singleton; }

	// Held keys, buttons and axes. These hold the mutex.
	bool is_anything_pressed() const;
	bool is_any_keycode_held() const;
	bool is_key_pressed(Key p_keycode) const;
	bool is_physical_key_pressed(Key p_keycode) const;
	bool is_key_label_pressed(Key p_keycode) const;
	bool is_mouse_button_pressed(MouseButton p_button) const;
	bool is_joy_button_pressed(int32_t p_device, JoyButton p_button) const;
	void set_joy_axis_value(int32_t p_device, JoyAxis p_axis, float p_value);

	BitField<MouseButtonMask> get_mouse_button_mask() const { return mouse_button_mask; }
	Vector2 get_mouse_position() const { return mouse_position; }
	// The display server reports the real pointer position through this.
	void set_mouse_position(const Vector2 &p_position) { mouse_position = p_position; }

	// Action queries and calls. No lock: they run on the thread that handles events.
	bool is_action_pressed(const StringName &p_action, bool p_exact_match = false) const;
	bool is_action_just_pressed(const StringName &p_action, bool p_exact_match = false) const;
	bool is_action_just_released(const StringName &p_action, bool p_exact_match = false) const;
	// As the plain queries, and only when the given event is the one that pressed (released) the action.
	bool is_action_just_pressed_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
			bool p_exact_match = false) const;
	bool is_action_just_released_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
			bool p_exact_match = false) const;
	float get_action_strength(const StringName &p_action, bool p_exact_match = false) const;
	float get_action_raw_strength(const StringName &p_action, bool p_exact_match = false) const;
	float get_axis(const StringName &p_negative_action, const StringName &p_positive_action) const;
	// A negative dead zone takes the mean of the four actions' own.
	Vector2 get_vector(const StringName &p_negative_x, const StringName &p_positive_x, const StringName &p_negative_y,
			const StringName &p_positive_y, float p_deadzone = -1.0f) const;
	// Presses the action as a held event would, without making or dispatching an event.
	void action_press(const StringName &p_action, float p_strength = 1.0f);
	// Releases the action whatever holds it; its events count again only when they arrive again.
	void action_release(const StringName &p_action);

	// The event path.
	void parse_input_event(const Ref<InputEvent> &p_event);
	// Handles every buffered event in order, those added while it runs included.
	void flush_buffered_events();
	void set_use_accumulated_input(bool p_enable) { use_accumulated_input = p_enable; }
	bool is_using_accumulated_input() const { return use_accumulated_input; }
	void set_agile_event_flushing(bool p_enable) { agile_event_flushing = p_enable; }
	bool is_agile_event_flushing() const { return agile_event_flushing; }
	void set_emulate_touch_from_mouse(bool p_emulate) { emulate_touch_from_mouse = p_emulate; }
	bool is_emulating_touch_from_mouse() const { return emulate_touch_from_mouse; }
	void set_emulate_mouse_from_touch(bool p_emulate) { emulate_mouse_from_touch = p_emulate; }
	bool is_emulating_mouse_from_touch() const { return emulate_mouse_from_touch; }
	// Where handled events go; each display server installs its router when it is constructed.
	void set_event_dispatch_function(EventDispatchFunc p_function) { event_dispatch_function = p_function; }

	// Focus. The scene tree sets the flag, then releases what the player can no longer be holding.
	void set_app_focused(bool p_focused) { app_focused = p_focused; }
	bool is_app_focused() const { return app_focused; }
	void release_held_state();
	// Ends the left-button press of the touch that drives the emulated mouse, if any.
	void release_touch_emulated_mouse();

	// The pointer, through the display server's hooks. No lock.
	void set_mouse_mode(MouseMode p_mode);
	MouseMode get_mouse_mode() const;
	void set_mouse_mode_override(MouseMode p_mode);
	MouseMode get_mouse_mode_override() const;
	void set_mouse_mode_override_enabled(bool p_enabled);
	bool is_mouse_mode_override_enabled() const;
	void warp_mouse(const Vector2 &p_position);
	// Folds a motion inside the rectangle into endless relative motion, warping the pointer back
	// inside when it left; returns the relative motion to use.
	Vector2 warp_mouse_within_rect(const Ref<InputEventMouseMotion> &p_motion, const Rect2 &p_rect);
	// A new shape sends a motion at the pointer so that the GUI shows it at once.
	void set_default_cursor_shape(CursorShape p_shape = CURSOR_ARROW);
	CursorShape get_default_cursor_shape() const { return default_cursor_shape; }
	CursorShape get_current_cursor_shape() const;
	void set_custom_mouse_cursor(const Ref<Resource> &p_cursor, CursorShape p_shape = CURSOR_ARROW,
			const Vector2 &p_hotspot = Vector2());
	// Each read feeds a zero movement first, so a pointer that stopped decays.
	Vector2 get_last_mouse_velocity();
	Vector2 get_last_mouse_screen_velocity();

	// A negative amplitude asks for the device's default strength.
	void vibrate_handheld(int32_t p_duration_ms = 500, float p_amplitude = -1.0f);

	Input();
	~Input() override;
};
