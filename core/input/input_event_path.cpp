// The road of every input event through the input object: buffering and merging, the flush, the
// state each event changes, the touch and mouse emulations, the action records and the dispatch.

#include "core/input/input.h"

#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/os/os.h"
#include "core/string/vformat.h"

#include <algorithm>

namespace {

uint64_t input_event_path_ticks_usec() {
	const OS *os = OS::get_singleton();
	return os != nullptr ? os->get_ticks_usec() : 0;
}

// The left-button bit of a mask.
constexpr int64_t INPUT_EVENT_PATH_LEFT_BIT = int64_t(MouseButtonMask::LEFT);

} // namespace

// Velocity estimation.

void Input::VelocityTracker::reset() {
	last_tick_usec = input_event_path_ticks_usec();
	velocity = Vector2();
	screen_velocity = Vector2();
	accumulated = Vector2();
	screen_accumulated = Vector2();
	accumulated_time = 0.0f;
}

void Input::VelocityTracker::update(const Vector2 &p_delta, const Vector2 &p_screen_delta) {
	const uint64_t now = input_event_path_ticks_usec();
	// The whole 64-bit gap: a narrower one would wrap after a long idle time and look like motion.
	const float delta_t = float(double(now - last_tick_usec) / 1000000.0);
	last_tick_usec = now;

	if (delta_t > max_idle_time) {
		velocity = Vector2();
		screen_velocity = Vector2();
		accumulated = p_delta;
		screen_accumulated = p_screen_delta;
		accumulated_time = 0.0f;
		return;
	}

	accumulated += p_delta;
	screen_accumulated += p_screen_delta;
	accumulated_time += delta_t;
	if (accumulated_time < min_sample_time) {
		return;
	}
	velocity = accumulated / accumulated_time;
	screen_velocity = screen_accumulated / accumulated_time;
	accumulated = Vector2();
	screen_accumulated = Vector2();
	accumulated_time = 0.0f;
}

// Entry and flush.

void Input::parse_input_event(const Ref<InputEvent> &p_event) {
	MutexGuard<Mutex> guard(mutex);
	if (p_event.is_null()) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Required object \"rp_event\" is null.", "");
		return;
	}

	if (use_accumulated_input) {
		if (!event_buffer.is_empty() && event_buffer.back()->get()->accumulate(p_event)) {
			return; // Merged into the buffered event.
		}
		event_buffer.push_back(p_event);
	} else if (agile_event_flushing) {
		event_buffer.push_back(p_event);
	} else {
		_parse_input_event_impl(p_event, false);
	}
}

void Input::flush_buffered_events() {
	MutexGuard<Mutex> guard(mutex);
	// Events added while this runs (by a handler, or by another thread during a dispatch) are
	// handled by this same flush.
	while (!event_buffer.is_empty()) {
		const Ref<InputEvent> event = event_buffer.front()->get();
		event_buffer.erase(event_buffer.front());
		_parse_input_event_impl(event, false);
	}
}

void Input::_dispatch_event(const Ref<InputEvent> &p_event) {
	const EventDispatchFunc dispatch = event_dispatch_function;
	if (dispatch == nullptr) {
		return;
	}
	// The handlers run the whole scene's input handling and may call back into Input.
	mutex.unlock();
	dispatch(p_event);
	mutex.lock();
}

// Handling one event.

void Input::_parse_input_event_impl(const Ref<InputEvent> &p_event, bool p_is_emulated) {
	switch (p_event->get_event_kind()) {
		case InputEventKind::KEY: {
			const InputEventKey *key = static_cast<const InputEventKey *>(p_event.ptr());
			if (!key->is_echo()) {
				const bool pressed = key->is_pressed();
				const Key codes[3] = { key->get_keycode(), key->get_physical_keycode(), key->get_key_label() };
				RBSet<Key> *sets[3] = { &held_keycodes, &held_physical_keycodes, &held_key_labels };
				for (int i = 0; i < 3; i++) {
					if (codes[i] == KEY_NONE) {
						continue;
					}
					if (pressed) {
						sets[i]->insert(codes[i]);
					} else {
						sets[i]->erase(codes[i]);
					}
				}
			}
		} break;

		case InputEventKind::MOUSE_BUTTON: {
			const InputEventMouseButton *button = static_cast<const InputEventMouseButton *>(p_event.ptr());
			const int64_t bit = int64_t(mouse_button_to_mask(button->get_button_index()));
			if (button->is_pressed()) {
				mouse_button_mask = int64_t(mouse_button_mask) | bit;
			} else {
				mouse_button_mask = int64_t(mouse_button_mask) & ~bit;
			}
			mouse_position = button->get_global_position();

			if (event_dispatch_function != nullptr && !p_is_emulated && emulate_touch_from_mouse &&
					button->get_button_index() == MouseButton::LEFT) {
				Ref<InputEventScreenTouch> touch;
				touch.instantiate();
				touch->set_pressed(button->is_pressed());
				touch->set_canceled(button->is_canceled());
				touch->set_position(button->get_position());
				touch->set_double_tap(button->is_double_click());
				touch->set_window_id(button->get_window_id());
				touch->set_device(InputEvent::DEVICE_ID_EMULATION);
				_dispatch_event(touch);
			}
		} break;

		case InputEventKind::MOUSE_MOTION: {
			const InputEventMouseMotion *motion = static_cast<const InputEventMouseMotion *>(p_event.ptr());
			mouse_position = motion->get_global_position();
			mouse_velocity_tracker.update(motion->get_relative(), motion->get_screen_relative());

			if (event_dispatch_function != nullptr && !p_is_emulated && emulate_touch_from_mouse &&
					(int64_t(motion->get_button_mask()) & INPUT_EVENT_PATH_LEFT_BIT) != 0) {
				Ref<InputEventScreenDrag> drag;
				drag.instantiate();
				drag->set_position(motion->get_global_position());
				drag->set_relative(motion->get_relative());
				drag->set_screen_relative(motion->get_screen_relative());
				drag->set_tilt(motion->get_tilt());
				drag->set_pen_inverted(motion->get_pen_inverted());
				drag->set_pressure(motion->get_pressure());
				drag->set_velocity(get_last_mouse_velocity());
				drag->set_screen_velocity(get_last_mouse_screen_velocity());
				drag->set_device(InputEvent::DEVICE_ID_EMULATION);
				_dispatch_event(drag);
			}
		} break;

		case InputEventKind::SCREEN_TOUCH: {
			const InputEventScreenTouch *touch = static_cast<const InputEventScreenTouch *>(p_event.ptr());
			const int32_t index = touch->get_index();
			if (touch->is_pressed()) {
				touch_velocity_trackers[index].reset();
			} else {
				touch_velocity_trackers.erase(index);
			}

			if (emulate_mouse_from_touch) {
				bool translate = false;
				if (touch->is_pressed()) {
					if (touch_driving_mouse == -1) {
						touch_driving_mouse = index;
						translate = true;
					}
				} else if (index == touch_driving_mouse) {
					touch_driving_mouse = -1;
					translate = true;
				}
				if (translate) {
					Ref<InputEventMouseButton> button;
					button.instantiate();
					button->set_device(InputEvent::DEVICE_ID_EMULATION);
					button->set_position(touch->get_position());
					button->set_global_position(touch->get_position());
					button->set_pressed(touch->is_pressed());
					button->set_canceled(touch->is_canceled());
					button->set_button_index(MouseButton::LEFT);
					button->set_double_click(touch->is_double_tap());
					button->set_window_id(touch->get_window_id());
					int64_t mask = int64_t(mouse_button_mask) & ~INPUT_EVENT_PATH_LEFT_BIT;
					if (touch->is_pressed()) {
						mask |= INPUT_EVENT_PATH_LEFT_BIT;
					}
					button->set_button_mask(mask);
					_parse_input_event_impl(button, true);
				}
			}
		} break;

		case InputEventKind::SCREEN_DRAG: {
			InputEventScreenDrag *drag = static_cast<InputEventScreenDrag *>(p_event.ptr());
			VelocityTracker &tracker = touch_velocity_trackers[drag->get_index()];
			tracker.update(drag->get_relative(), drag->get_screen_relative());
			drag->set_velocity(tracker.velocity);
			drag->set_screen_velocity(tracker.screen_velocity);

			if (emulate_mouse_from_touch && drag->get_index() == touch_driving_mouse) {
				Ref<InputEventMouseMotion> motion;
				motion.instantiate();
				motion->set_device(InputEvent::DEVICE_ID_EMULATION);
				motion->set_tilt(drag->get_tilt());
				motion->set_pen_inverted(drag->get_pen_inverted());
				motion->set_pressure(drag->get_pressure());
				motion->set_position(drag->get_position());
				motion->set_global_position(drag->get_position());
				motion->set_relative(drag->get_relative());
				motion->set_screen_relative(drag->get_screen_relative());
				motion->set_velocity(drag->get_velocity());
				motion->set_screen_velocity(drag->get_screen_velocity());
				motion->set_button_mask(mouse_button_mask);
				motion->set_window_id(drag->get_window_id());
				_parse_input_event_impl(motion, true);
			}
		} break;

		case InputEventKind::JOYPAD_BUTTON: {
			const InputEventJoypadButton *button = static_cast<const InputEventJoypadButton *>(p_event.ptr());
			const int32_t key = _joy_state_key(button->get_device(), int32_t(button->get_button_index()));
			if (button->is_pressed()) {
				held_joy_buttons.insert(key);
			} else {
				held_joy_buttons.erase(key);
			}
		} break;

		case InputEventKind::JOYPAD_MOTION: {
			const InputEventJoypadMotion *motion = static_cast<const InputEventJoypadMotion *>(p_event.ptr());
			set_joy_axis_value(motion->get_device(), motion->get_axis(), motion->get_axis_value());
		} break;

		default:
			// Gestures, MIDI, shortcut and action events change no held state. A gesture is dispatched
			// once, below, like every other event.
			break;
	}

	_update_actions_for_event(p_event);
	_dispatch_event(p_event);
}

void Input::_update_actions_for_event(const Ref<InputEvent> &p_event) {
	const InputMap *map = InputMap::get_singleton();
	if (map == nullptr) {
		return;
	}
	const int32_t kind = int32_t(p_event->get_event_kind());
	for (const KeyValue<StringName, InputMap::ActionEntry> &E : map->get_action_table()) {
		const StringName &action = E.key;
		bool pressed = false;
		float strength = 0.0f;
		float raw_strength = 0.0f;
		int32_t event_index = -1;
		if (!map->event_get_action_status(p_event, action, false, &pressed, &strength, &raw_strength, &event_index) ||
				event_index < 0) {
			continue;
		}
		// Only this action is beyond what the slots can track; the others and the dispatch go on.
		if (event_index >= (int)MAX_EVENT) [[unlikely]] {
			report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"event_index >= (int)MAX_EVENT\" is true.",
					vformat("Input singleton does not support more than %d events assigned to an action.", int(MAX_EVENT)));
			continue;
		}

		ActionRecord &record = _get_action_record(action);
		DeviceEventSlots &slots = record.per_device[p_event->get_device()];
		slots.pressed[event_index] = pressed;
		slots.strength[event_index] = strength;
		slots.raw_strength[event_index] = raw_strength;
		slots.kind[event_index] = kind;

		if (!pressed) {
			// An event that hits the action without pressing it ends a press made by action_press.
			record.pressed_by_call = false;
			record.call_strength = 0.0f;
		}
		record.matched_exactly = map->event_is_action(p_event, action, true);

		const bool was_pressed = record.combined.pressed;
		_update_action_state(action, record);
		if (record.combined.pressed && !was_pressed) {
			_stamp_press(record, p_event->get_instance_id());
		} else if (!record.combined.pressed && was_pressed) {
			_stamp_release(record, p_event->get_instance_id());
		}
	}
}

// Focus and the emulated mouse.

void Input::release_held_state() {
	if (app_focused) {
		return;
	}
	flush_buffered_events();

	held_keycodes.clear();
	held_physical_keycodes.clear();
	held_key_labels.clear();

	if (ignore_joypad_on_unfocused_application) {
		held_joy_buttons.clear();
		joy_axis_values.clear();
		for (const KeyValue<StringName, ActionRecord> &E : action_records) {
			if (E.value.combined.pressed) {
				action_release(E.key);
			}
		}
		// Stand-in: no joypad is known until the joypad records exist, so there is no vibration to stop.
		return;
	}

	const InputMap *map = InputMap::get_singleton();
	for (const KeyValue<StringName, ActionRecord> &E : action_records) {
		if (!E.value.combined.pressed) {
			continue;
		}
		const List<Ref<InputEvent>> *bound = map != nullptr ? map->find_action(E.key) : nullptr;
		const uint32_t slot_count = std::min(uint32_t(bound != nullptr ? bound->size() : 0) + 1, MAX_EVENT);
		bool held_by_other_than_joypad = false;
		for (const KeyValue<int32_t, DeviceEventSlots> &D : E.value.per_device) {
			for (uint32_t i = 0; i < slot_count && !held_by_other_than_joypad; i++) {
				const InputEventKind kind = InputEventKind(D.value.kind[i]);
				held_by_other_than_joypad = kind != InputEventKind::JOYPAD_MOTION &&
						kind != InputEventKind::JOYPAD_BUTTON && D.value.strength[i] > 0.0f;
			}
			if (held_by_other_than_joypad) {
				break;
			}
		}
		if (held_by_other_than_joypad) {
			action_release(E.key);
		}
	}
}

void Input::release_touch_emulated_mouse() {
	MutexGuard<Mutex> guard(mutex);
	if (touch_driving_mouse == -1) {
		return;
	}
	touch_driving_mouse = -1;

	Ref<InputEventMouseButton> button;
	button.instantiate();
	button->set_device(InputEvent::DEVICE_ID_EMULATION);
	button->set_position(mouse_position);
	button->set_global_position(mouse_position);
	button->set_pressed(false);
	button->set_button_index(MouseButton::LEFT);
	button->set_button_mask(int64_t(mouse_button_mask) & ~INPUT_EVENT_PATH_LEFT_BIT);
	_parse_input_event_impl(button, true);
}
