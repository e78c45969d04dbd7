#pragma once

#include "core/config/engine.h"
#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"

#include "tests/core/input/input_test_support.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

#include <vector>

// Reaches the members that start-up and the joypads set, so tests can set them directly.
struct InputTestAccess {
	static void set_legacy_just_pressed_behavior(Input &r_input, bool p_enabled) {
		r_input.legacy_just_pressed_behavior = p_enabled;
	}
	static void set_ignore_joypad_on_unfocused_application(Input &r_input, bool p_enabled) {
		r_input.ignore_joypad_on_unfocused_application = p_enabled;
	}
	static int32_t get_touch_driving_mouse(const Input &p_input) { return p_input.touch_driving_mouse; }
	static int32_t buffered_event_count(const Input &p_input) { return p_input.event_buffer.size(); }
};

// Every event the input object dispatched, in order.
inline std::vector<Ref<InputEvent>> &input_dispatched_events() {
	static std::vector<Ref<InputEvent>> events;
	return events;
}

inline void input_record_dispatch(const Ref<InputEvent> &p_event) {
	input_dispatched_events().push_back(p_event);
}

// A clock the test moves, frame counters the test steps, an input map and the input object with a
// recording dispatch function.
class InputStateTest : public testing::Test {
protected:
	TestOS os;
	Engine engine;
	InputMap *map = nullptr;
	Input *input = nullptr;

	void SetUp() override {
		ensure_input_classes_registered();
		Input::initialize_class();
		input_dispatched_events().clear();
		map = memnew(InputMap);
		input = memnew(Input);
		input->set_event_dispatch_function(input_record_dispatch);
	}
	void TearDown() override {
		memdelete(input);
		memdelete(map);
		input_dispatched_events().clear();
	}

	// One physics step, begun and ended.
	void physics_step() {
		engine.begin_physics_frame();
		engine.end_physics_frame();
	}

	// Parses the event and flushes, so that the state reflects it.
	void feed(const Ref<InputEvent> &p_event) {
		input->parse_input_event(p_event);
		input->flush_buffered_events();
	}

	static Ref<InputEventKey> key(Key p_keycode, bool p_pressed, int32_t p_device = InputEvent::DEVICE_ID_KEYBOARD) {
		Ref<InputEventKey> event = input_test_new<InputEventKey>();
		event->set_keycode(p_keycode);
		event->set_pressed(p_pressed);
		event->set_device(p_device);
		return event;
	}

	static Ref<InputEventJoypadButton> joy_button(JoyButton p_button, bool p_pressed, int32_t p_device = 0) {
		Ref<InputEventJoypadButton> event = input_test_new<InputEventJoypadButton>();
		event->set_button_index(p_button);
		event->set_pressed(p_pressed);
		event->set_device(p_device);
		return event;
	}

	static Ref<InputEventMouseButton> mouse_button(MouseButton p_button, bool p_pressed, const Vector2 &p_position = Vector2()) {
		Ref<InputEventMouseButton> event = input_test_new<InputEventMouseButton>();
		event->set_button_index(p_button);
		event->set_pressed(p_pressed);
		event->set_position(p_position);
		event->set_global_position(p_position);
		return event;
	}

	static Ref<InputEventMouseMotion> motion(const Vector2 &p_relative) {
		Ref<InputEventMouseMotion> event = input_test_new<InputEventMouseMotion>();
		event->set_relative(p_relative);
		event->set_screen_relative(p_relative);
		return event;
	}

	// An action bound to one key each.
	void add_key_action(const StringName &p_action, Key p_keycode, float p_deadzone = 0.5f) {
		map->add_action(p_action, p_deadzone);
		map->action_add_event(p_action, key(p_keycode, false));
	}
};
