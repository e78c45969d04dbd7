#include "core/input/input.h"

#include "core/config/engine.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/math/math_funcs.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/os.h"

#include <algorithm>

namespace {

bool input_action_exists(const StringName &p_action) {
	const InputMap *map = InputMap::get_singleton();
	return map != nullptr && map->has_action(p_action);
}

String input_describe_missing_action(const StringName &p_action) {
	const InputMap *map = InputMap::get_singleton();
	return map != nullptr ? map->describe_missing_action(p_action) : String();
}

uint64_t input_physics_frames() {
	const Engine *engine = Engine::get_singleton();
	return engine != nullptr ? engine->get_physics_frames() : 0;
}

uint64_t input_process_frames() {
	const Engine *engine = Engine::get_singleton();
	return engine != nullptr ? engine->get_process_frames() : 0;
}

bool input_in_physics_frame() {
	const Engine *engine = Engine::get_singleton();
	return engine != nullptr && engine->is_in_physics_frame();
}

} // namespace

// The check every action operation starts with; the report names the input map's condition.
#define INPUT_FAIL_MISSING_ACTION(m_action)                                                                       \
	if (!input_action_exists(m_action)) [[unlikely]] {                                                           \
		report_error(__FUNCTION__, __FILE__, __LINE__,                                                           \
				"Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true.",                        \
				input_describe_missing_action(m_action));                                                         \
		return;                                                                                                  \
	} else                                                                                                       \
		((void)0)
#define INPUT_FAIL_MISSING_ACTION_V(m_action, m_retval)                                                           \
	if (!input_action_exists(m_action)) [[unlikely]] {                                                           \
		report_error(__FUNCTION__, __FILE__, __LINE__,                                                           \
				"Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true. Returning: " #m_retval,   \
				input_describe_missing_action(m_action));                                                         \
		return m_retval;                                                                                         \
	} else                                                                                                       \
		((void)0)
#define INPUT_FAIL_NULL_EVENT_V(m_event, m_retval)                                                \
	if ((m_event).is_null()) [[unlikely]] {                                                      \
		report_error(__FUNCTION__, __FILE__, __LINE__, "Required object \"rp_event\" is null.", ""); \
		return m_retval;                                                                         \
	} else                                                                                       \
		((void)0)

Input::Input() {
	singleton = this;
}

Input::~Input() {
	if (singleton == this) {
		singleton = nullptr;
	}
	event_buffer.clear();
}

// Held keys, buttons and axes.

bool Input::is_anything_pressed() const {
	MutexGuard<Mutex> guard(mutex);
	if (!held_keycodes.is_empty() || !held_joy_buttons.is_empty() || int64_t(mouse_button_mask) != 0) {
		return true;
	}
	for (const KeyValue<StringName, ActionRecord> &E : action_records) {
		if (E.value.combined.pressed) {
			return true;
		}
	}
	return false;
}

bool Input::is_any_keycode_held() const {
	MutexGuard<Mutex> guard(mutex);
	return !held_keycodes.is_empty();
}

bool Input::is_key_pressed(Key p_keycode) const {
	MutexGuard<Mutex> guard(mutex);
	return held_keycodes.has(p_keycode);
}

bool Input::is_physical_key_pressed(Key p_keycode) const {
	MutexGuard<Mutex> guard(mutex);
	return held_physical_keycodes.has(p_keycode);
}

bool Input::is_key_label_pressed(Key p_keycode) const {
	MutexGuard<Mutex> guard(mutex);
	return held_key_labels.has(p_keycode);
}

bool Input::is_mouse_button_pressed(MouseButton p_button) const {
	MutexGuard<Mutex> guard(mutex);
	return (int64_t(mouse_button_mask) & int64_t(mouse_button_to_mask(p_button))) != 0;
}

bool Input::is_joy_button_pressed(int32_t p_device, JoyButton p_button) const {
	MutexGuard<Mutex> guard(mutex);
	return held_joy_buttons.has(_joy_state_key(p_device, int32_t(p_button)));
}

void Input::set_joy_axis_value(int32_t p_device, JoyAxis p_axis, float p_value) {
	MutexGuard<Mutex> guard(mutex);
	joy_axis_values[_joy_state_key(p_device, int32_t(p_axis))] = p_value;
}

// Action state.

Input::ActionRecord &Input::_get_action_record(const StringName &p_action) {
	ActionRecord *record = action_records.getptr(p_action);
	if (record == nullptr) {
		record = &action_records.insert(p_action, ActionRecord())->value;
	}
	return *record;
}

const Input::ActionRecord *Input::_get_queried_record(const StringName &p_action, bool p_exact_match) const {
	const ActionRecord *record = action_records.getptr(p_action);
	if (record == nullptr || (p_exact_match && !record->matched_exactly)) {
		return nullptr;
	}
	return record;
}

void Input::_update_action_state(const StringName &p_action, ActionRecord &r_record) {
	ActionState state;
	const InputMap *map = InputMap::get_singleton();
	const List<Ref<InputEvent>> *bound = map != nullptr ? map->find_action(p_action) : nullptr;
	// The slot after the bound events is the one an action event without its own index writes. An
	// action with more bound events than the slots can only be held through the slots there are.
	const uint32_t slots = std::min(uint32_t(bound != nullptr ? bound->size() : 0) + 1, MAX_EVENT);
	for (const KeyValue<int32_t, DeviceEventSlots> &E : r_record.per_device) {
		const DeviceEventSlots &device = E.value;
		for (uint32_t i = 0; i < slots; i++) {
			state.pressed = state.pressed || device.pressed[i];
			state.strength = std::max(state.strength, device.strength[i]);
			state.raw_strength = std::max(state.raw_strength, device.raw_strength[i]);
		}
	}
	if (r_record.pressed_by_call) {
		state.pressed = true;
		state.strength = std::max(state.strength, r_record.call_strength);
		state.raw_strength = std::max(state.raw_strength, r_record.call_strength);
	}
	r_record.combined = state;
}

// The physics stamp is one ahead: the count grows as the next physics step begins, and the press
// belongs to that step.
void Input::_stamp_press(ActionRecord &r_record, ObjectID p_event_id) {
	r_record.press_event_id = p_event_id;
	r_record.press_physics_frame = input_physics_frames() + 1;
	r_record.press_process_frame = input_process_frames();
}

void Input::_stamp_release(ActionRecord &r_record, ObjectID p_event_id) {
	r_record.release_event_id = p_event_id;
	r_record.release_physics_frame = input_physics_frames() + 1;
	r_record.release_process_frame = input_process_frames();
}

bool Input::_is_just_stamped(uint64_t p_physics_frame, uint64_t p_process_frame) const {
	if (input_in_physics_frame()) {
		return p_physics_frame == input_physics_frames();
	}
	return p_process_frame == input_process_frames();
}

bool Input::is_action_pressed(const StringName &p_action, bool p_exact_match) const {
	INPUT_FAIL_MISSING_ACTION_V(p_action, false);
	const ActionRecord *record = _get_queried_record(p_action, p_exact_match);
	return record != nullptr && record->combined.pressed;
}

bool Input::is_action_just_pressed(const StringName &p_action, bool p_exact_match) const {
	INPUT_FAIL_MISSING_ACTION_V(p_action, false);
	const ActionRecord *record = _get_queried_record(p_action, p_exact_match);
	if (record == nullptr || (legacy_just_pressed_behavior && !record->combined.pressed)) {
		return false;
	}
	return _is_just_stamped(record->press_physics_frame, record->press_process_frame);
}

bool Input::is_action_just_released(const StringName &p_action, bool p_exact_match) const {
	INPUT_FAIL_MISSING_ACTION_V(p_action, false);
	const ActionRecord *record = _get_queried_record(p_action, p_exact_match);
	if (record == nullptr || (legacy_just_pressed_behavior && record->combined.pressed)) {
		return false;
	}
	return _is_just_stamped(record->release_physics_frame, record->release_process_frame);
}

bool Input::is_action_just_pressed_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match) const {
	INPUT_FAIL_MISSING_ACTION_V(p_action, false);
	INPUT_FAIL_NULL_EVENT_V(p_event, false);
	const ActionRecord *record = _get_queried_record(p_action, p_exact_match);
	if (record == nullptr || (legacy_just_pressed_behavior && !record->combined.pressed)) {
		return false;
	}
	return record->press_event_id == p_event->get_instance_id() &&
			_is_just_stamped(record->press_physics_frame, record->press_process_frame);
}

bool Input::is_action_just_released_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match) const {
	INPUT_FAIL_MISSING_ACTION_V(p_action, false);
	INPUT_FAIL_NULL_EVENT_V(p_event, false);
	const ActionRecord *record = _get_queried_record(p_action, p_exact_match);
	if (record == nullptr || (legacy_just_pressed_behavior && record->combined.pressed)) {
		return false;
	}
	return record->release_event_id == p_event->get_instance_id() &&
			_is_just_stamped(record->release_physics_frame, record->release_process_frame);
}

float Input::get_action_strength(const StringName &p_action, bool p_exact_match) const {
	INPUT_FAIL_MISSING_ACTION_V(p_action, 0.0);
	const ActionRecord *record = _get_queried_record(p_action, p_exact_match);
	return record != nullptr ? record->combined.strength : 0.0f;
}

float Input::get_action_raw_strength(const StringName &p_action, bool p_exact_match) const {
	INPUT_FAIL_MISSING_ACTION_V(p_action, 0.0);
	const ActionRecord *record = _get_queried_record(p_action, p_exact_match);
	return record != nullptr ? record->combined.raw_strength : 0.0f;
}

float Input::get_axis(const StringName &p_negative_action, const StringName &p_positive_action) const {
	return get_action_strength(p_positive_action) - get_action_strength(p_negative_action);
}

Vector2 Input::get_vector(const StringName &p_negative_x, const StringName &p_positive_x,
		const StringName &p_negative_y, const StringName &p_positive_y, float p_deadzone) const {
	const Vector2 vector(get_action_raw_strength(p_positive_x) - get_action_raw_strength(p_negative_x),
			get_action_raw_strength(p_positive_y) - get_action_raw_strength(p_negative_y));

	float deadzone = p_deadzone;
	if (deadzone < 0.0f) {
		InputMap *map = InputMap::get_singleton();
		if (map != nullptr) {
			deadzone = 0.25f *
					(map->action_get_deadzone(p_negative_y) +
							(map->action_get_deadzone(p_positive_y) +
									(map->action_get_deadzone(p_negative_x) + map->action_get_deadzone(p_positive_x))));
		} else {
			deadzone = 0.0f;
		}
	}

	const float length = vector.length();
	if (length <= deadzone) {
		return Vector2();
	}
	if (length > 1.0f) {
		return vector / length;
	}
	// The length is remapped from deadzone..1 to 0..1; the direction stays.
	return vector * (((length - deadzone) / (1.0f - deadzone)) / length);
}

void Input::action_press(const StringName &p_action, float p_strength) {
	INPUT_FAIL_MISSING_ACTION(p_action);
	ActionRecord &record = _get_action_record(p_action);
	if (!record.combined.pressed) {
		_stamp_press(record, ObjectID());
	}
	record.matched_exactly = true;
	record.pressed_by_call = true;
	record.call_strength = std::clamp(p_strength, 0.0f, 1.0f);
	if (Math::is_nan(p_strength)) {
		record.call_strength = 0.0f;
	}
	_update_action_state(p_action, record);
}

void Input::action_release(const StringName &p_action) {
	INPUT_FAIL_MISSING_ACTION(p_action);
	ActionRecord &record = _get_action_record(p_action);
	record.combined = ActionState();
	_stamp_release(record, ObjectID());
	record.per_device.clear();
	record.matched_exactly = true;
	record.pressed_by_call = false;
	record.call_strength = 0.0f;
}

void Input::vibrate_handheld(int32_t p_duration_ms, float p_amplitude) {
	OS::get_singleton()->vibrate_device(p_duration_ms, p_amplitude);
}

void Input::_vibrate_handheld_bind_compat(int32_t p_duration_ms) {
	vibrate_handheld(p_duration_ms, -1.0f);
}

void Input::_bind_methods() {
	ClassDB::bind_method("vibrate_handheld", &Input::vibrate_handheld, 500, -1.0f);
}

void Input::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("vibrate_handheld", &Input::_vibrate_handheld_bind_compat, 500);
}
