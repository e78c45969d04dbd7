// The joypad, touch, action, MIDI and shortcut events.

#include "core/input/input_event.h"

#include "core/input/input_enum_binds.h"
#include "core/input/input_map.h"
#include "core/input/shortcut.h"
#include "core/object/class_db.h"
#include "core/object/method_arg_type.h"
#include "core/string/vformat.h"
#include "core/variant/variant.h"

#include <cmath>

namespace {

const char *const JOYPAD_AXIS_DESCRIPTIONS[int32_t(JoyAxis::MAX)] = {
	"Left Stick X-Axis, Joystick 0 X-Axis",
	"Left Stick Y-Axis, Joystick 0 Y-Axis",
	"Right Stick X-Axis, Joystick 1 X-Axis",
	"Right Stick Y-Axis, Joystick 1 Y-Axis",
	"Joystick 2 X-Axis, Left Trigger, Sony L2, Xbox LT",
	"Joystick 2 Y-Axis, Right Trigger, Sony R2, Xbox RT",
	"Joystick 3 X-Axis",
	"Joystick 3 Y-Axis",
	"Joystick 4 X-Axis",
	"Joystick 4 Y-Axis",
};

// The buttons from MISC2 on have no description.
const char *const JOYPAD_BUTTON_DESCRIPTIONS[int32_t(JoyButton::SDL_MAX)] = {
	"Bottom Action, Sony Cross, Xbox A, Nintendo B",
	"Right Action, Sony Circle, Xbox B, Nintendo A",
	"Left Action, Sony Square, Xbox X, Nintendo Y",
	"Top Action, Sony Triangle, Xbox Y, Nintendo X",
	"Back, Sony Select, Xbox Back, Nintendo -",
	"Guide, Sony PS, Xbox Home",
	"Start, Xbox Menu, Nintendo +",
	"Left Stick, Sony L3, Xbox L/LS",
	"Right Stick, Sony R3, Xbox R/RS",
	"Left Shoulder, Sony L1, Xbox LB",
	"Right Shoulder, Sony R1, Xbox RB",
	"D-pad Up",
	"D-pad Down",
	"D-pad Left",
	"D-pad Right",
	"Xbox Share, PS5 Microphone, Nintendo Capture",
	"Xbox Paddle 1",
	"Xbox Paddle 2",
	"Xbox Paddle 3",
	"Xbox Paddle 4",
	"PS4/5 Touchpad",
	"",
	"",
	"",
	"",
	"",
};

const char *input_event_device_bool_text(bool p_value) {
	return p_value ? "true" : "false";
}

void input_event_device_write_outputs(bool p_pressed, float p_strength, float p_raw_strength, bool *r_pressed,
		float *r_strength, float *r_raw_strength) {
	if (r_pressed != nullptr) {
		*r_pressed = p_pressed;
	}
	if (r_strength != nullptr) {
		*r_strength = p_strength;
	}
	if (r_raw_strength != nullptr) {
		*r_raw_strength = p_raw_strength;
	}
}

} // namespace

// InputEventJoypadMotion

void InputEventJoypadMotion::set_axis(JoyAxis p_axis) {
	FAIL_COND(p_axis < JoyAxis::INVALID || p_axis > JoyAxis::MAX);
	axis = p_axis;
	emit_changed();
}

void InputEventJoypadMotion::set_axis_value(float p_value) {
	axis_value = p_value;
	// NaN compares false, so it leaves the event released.
	pressed = std::fabs(axis_value) >= 0.5f;
	emit_changed();
}

bool InputEventJoypadMotion::match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	const Ref<InputEventJoypadMotion> jm = p_event;
	if (jm.is_null()) {
		return false;
	}
	const bool same_sign = (axis_value < 0) == (jm->axis_value < 0);
	bool match = axis == jm->axis;
	if (p_exact_match) {
		match = match && same_sign;
	}
	if (!match) {
		return false;
	}
	const float abs_value = std::fabs(jm->axis_value);
	const bool same_direction = same_sign || jm->axis_value == 0;
	const bool axis_pressed = same_direction && abs_value >= p_deadzone;
	float strength = 0.0f;
	if (axis_pressed) {
		if (p_deadzone == 1.0f) {
			strength = 1.0f;
		} else {
			strength = (abs_value - p_deadzone) / (1.0f - p_deadzone);
			strength = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
		}
	}
	input_event_device_write_outputs(axis_pressed, strength, same_direction ? abs_value : 0.0f, r_pressed, r_strength,
			r_raw_strength);
	return true;
}

bool InputEventJoypadMotion::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	const Ref<InputEventJoypadMotion> jm = p_event;
	if (jm.is_null()) {
		return false;
	}
	return axis == jm->axis && (!p_exact_match || (axis_value < 0) == (jm->axis_value < 0));
}

String InputEventJoypadMotion::as_text() const {
	const int32_t index = int32_t(axis);
	const String description = (index >= 0 && index < int32_t(JoyAxis::MAX)) ? String(JOYPAD_AXIS_DESCRIPTIONS[index])
																				: runtime_translate("Unknown Joypad Axis");
	return vformat(runtime_translate("Joypad Motion on Axis %d (%s) with Value %.2f"), index, description, axis_value);
}

String InputEventJoypadMotion::_to_string() {
	return vformat("InputEventJoypadMotion: axis=%d, axis_value=%.2f", int32_t(axis), axis_value);
}

Ref<InputEventJoypadMotion> InputEventJoypadMotion::create_reference(JoyAxis p_axis, float p_value, int32_t p_device) {
	Ref<InputEventJoypadMotion> ie;
	ie.instantiate();
	ie->set_axis(p_axis);
	ie->set_axis_value(p_value);
	ie->set_device(p_device);
	return ie;
}

void InputEventJoypadMotion::_bind_methods() {
	ClassDB::bind_method("set_axis", &InputEventJoypadMotion::set_axis);
	ClassDB::bind_method("get_axis", &InputEventJoypadMotion::get_axis);
	ClassDB::bind_method("set_axis_value", &InputEventJoypadMotion::set_axis_value);
	ClassDB::bind_method("get_axis_value", &InputEventJoypadMotion::get_axis_value);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "axis"), "set_axis", "get_axis");
	ClassDB::add_property(name, PropertyInfo(Variant::FLOAT, "axis_value"), "set_axis_value", "get_axis_value");
}

// InputEventJoypadButton

void InputEventJoypadButton::set_button_index(JoyButton p_index) {
	button_index = p_index;
	emit_changed();
}

bool InputEventJoypadButton::match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	(void)p_exact_match;
	(void)p_deadzone;
	const Ref<InputEventJoypadButton> jb = p_event;
	if (jb.is_null() || button_index != jb->button_index) {
		return false;
	}
	const bool button_pressed = jb->is_pressed();
	const float strength = button_pressed ? 1.0f : 0.0f;
	input_event_device_write_outputs(button_pressed, strength, strength, r_pressed, r_strength, r_raw_strength);
	return true;
}

bool InputEventJoypadButton::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	(void)p_exact_match;
	const Ref<InputEventJoypadButton> jb = p_event;
	return jb.is_valid() && button_index == jb->button_index;
}

String InputEventJoypadButton::as_text() const {
	const int32_t index = int32_t(button_index);
	String text = vformat(runtime_translate("Joypad Button %d"), index);
	if (index >= 0 && index < int32_t(JoyButton::SDL_MAX)) {
		text += vformat(" (%s)", JOYPAD_BUTTON_DESCRIPTIONS[index]);
	}
	if (pressure != 0.0f) {
		text += ", " + runtime_translate("Pressure:") + " " + String(Variant(pressure));
	}
	return text;
}

String InputEventJoypadButton::_to_string() {
	return vformat("InputEventJoypadButton: button_index=%d, pressed=%s, pressure=%.2f", int32_t(button_index),
			input_event_device_bool_text(is_pressed()), pressure);
}

Ref<InputEventJoypadButton> InputEventJoypadButton::create_reference(JoyButton p_button, int32_t p_device) {
	Ref<InputEventJoypadButton> ie;
	ie.instantiate();
	ie->set_button_index(p_button);
	ie->set_device(p_device);
	return ie;
}

void InputEventJoypadButton::_bind_methods() {
	ClassDB::bind_method("set_button_index", &InputEventJoypadButton::set_button_index);
	ClassDB::bind_method("get_button_index", &InputEventJoypadButton::get_button_index);
	ClassDB::bind_method("set_pressure", &InputEventJoypadButton::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventJoypadButton::get_pressure);
	ClassDB::bind_method("set_pressed", &InputEventJoypadButton::set_pressed);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "button_index"), "set_button_index", "get_button_index");
	ClassDB::add_property(name, PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
}

// InputEventScreenTouch

Ref<InputEvent> InputEventScreenTouch::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventScreenTouch> st;
	st.instantiate();
	st->set_device(get_device());
	st->set_window_id(get_window_id());
	st->set_index(index);
	st->set_position(p_xform.xform(position + p_local_ofs));
	st->set_pressed(pressed);
	st->set_canceled(canceled);
	st->set_double_tap(double_tap);
	st->copy_meta_from(this);
	return st;
}

String InputEventScreenTouch::as_text() const {
	const char *status = canceled ? "canceled" : (pressed ? "touched" : "released");
	return vformat(runtime_translate("Screen %s at (%s) with %s touch points"), runtime_translate(status), position,
			int_to_string(index));
}

String InputEventScreenTouch::_to_string() {
	return vformat("InputEventScreenTouch: index=%d, pressed=%s, canceled=%s, position=(%s), double_tap=%s", index,
			input_event_device_bool_text(pressed), input_event_device_bool_text(canceled), position,
			input_event_device_bool_text(double_tap));
}

void InputEventScreenTouch::_bind_methods() {
	ClassDB::bind_method("set_index", &InputEventScreenTouch::set_index);
	ClassDB::bind_method("get_index", &InputEventScreenTouch::get_index);
	ClassDB::bind_method("set_position", &InputEventScreenTouch::set_position);
	ClassDB::bind_method("get_position", &InputEventScreenTouch::get_position);
	ClassDB::bind_method("set_pressed", &InputEventScreenTouch::set_pressed);
	ClassDB::bind_method("set_canceled", &InputEventScreenTouch::set_canceled);
	ClassDB::bind_method("set_double_tap", &InputEventScreenTouch::set_double_tap);
	ClassDB::bind_method("is_double_tap", &InputEventScreenTouch::is_double_tap);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "index"), "set_index", "get_index");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"),
			"set_position", "get_position");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "canceled"), "set_canceled", "is_canceled");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "double_tap"), "set_double_tap", "is_double_tap");
}

// InputEventScreenDrag

Ref<InputEvent> InputEventScreenDrag::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventScreenDrag> sd;
	sd.instantiate();
	sd->set_device(get_device());
	sd->set_window_id(get_window_id());
	sd->set_index(index);
	sd->set_pressure(pressure);
	sd->set_pen_inverted(pen_inverted);
	sd->set_tilt(tilt);
	sd->set_position(p_xform.xform(position + p_local_ofs));
	sd->set_relative(p_xform.basis_xform(relative));
	sd->set_screen_relative(screen_relative);
	sd->set_velocity(p_xform.basis_xform(velocity));
	sd->set_screen_velocity(screen_velocity);
	sd->copy_meta_from(this);
	return sd;
}

bool InputEventScreenDrag::accumulate(const Ref<InputEvent> &p_event) {
	const Ref<InputEventScreenDrag> drag = p_event;
	if (drag.is_null() || drag->index != index) {
		return false;
	}
	position = drag->position;
	velocity = drag->velocity;
	screen_velocity = drag->screen_velocity;
	relative += drag->relative;
	screen_relative += drag->screen_relative;
	return true;
}

String InputEventScreenDrag::as_text() const {
	return vformat(runtime_translate("Screen dragged with %s touch points at position (%s) with velocity of (%s)"),
			int_to_string(index), position, velocity);
}

String InputEventScreenDrag::_to_string() {
	return vformat("InputEventScreenDrag: index=%d, position=(%s), relative=(%s), velocity=(%s), pressure=%.2f, "
				   "tilt=(%s), pen_inverted=(%s)",
			index, position, relative, velocity, pressure, tilt, input_event_device_bool_text(pen_inverted));
}

void InputEventScreenDrag::_bind_methods() {
	ClassDB::bind_method("set_index", &InputEventScreenDrag::set_index);
	ClassDB::bind_method("get_index", &InputEventScreenDrag::get_index);
	ClassDB::bind_method("set_tilt", &InputEventScreenDrag::set_tilt);
	ClassDB::bind_method("get_tilt", &InputEventScreenDrag::get_tilt);
	ClassDB::bind_method("set_pressure", &InputEventScreenDrag::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventScreenDrag::get_pressure);
	ClassDB::bind_method("set_pen_inverted", &InputEventScreenDrag::set_pen_inverted);
	ClassDB::bind_method("get_pen_inverted", &InputEventScreenDrag::get_pen_inverted);
	ClassDB::bind_method("set_position", &InputEventScreenDrag::set_position);
	ClassDB::bind_method("get_position", &InputEventScreenDrag::get_position);
	ClassDB::bind_method("set_relative", &InputEventScreenDrag::set_relative);
	ClassDB::bind_method("get_relative", &InputEventScreenDrag::get_relative);
	ClassDB::bind_method("set_screen_relative", &InputEventScreenDrag::set_screen_relative);
	ClassDB::bind_method("get_screen_relative", &InputEventScreenDrag::get_screen_relative);
	ClassDB::bind_method("set_velocity", &InputEventScreenDrag::set_velocity);
	ClassDB::bind_method("get_velocity", &InputEventScreenDrag::get_velocity);
	ClassDB::bind_method("set_screen_velocity", &InputEventScreenDrag::set_screen_velocity);
	ClassDB::bind_method("get_screen_velocity", &InputEventScreenDrag::get_screen_velocity);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "index"), "set_index", "get_index");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "tilt"), "set_tilt", "get_tilt");
	ClassDB::add_property(name, PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "pen_inverted"), "set_pen_inverted", "get_pen_inverted");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"),
			"set_position", "get_position");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "relative", PROPERTY_HINT_NONE, "suffix:px"),
			"set_relative", "get_relative");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "screen_relative", PROPERTY_HINT_NONE, "suffix:px"),
			"set_screen_relative", "get_screen_relative");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "velocity", PROPERTY_HINT_NONE, "suffix:px/s"),
			"set_velocity", "get_velocity");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "screen_velocity", PROPERTY_HINT_NONE, "suffix:px/s"),
			"set_screen_velocity", "get_screen_velocity");
}

// InputEventAction

void InputEventAction::set_strength(float p_strength) {
	// NaN passes neither test and is stored as 1.0.
	strength = p_strength < 0.0f ? 0.0f : (p_strength < 1.0f ? p_strength : 1.0f);
}

bool InputEventAction::match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	(void)p_exact_match;
	(void)p_deadzone;
	const Ref<InputEventAction> act = p_event;
	if (act.is_null() || act->action != action) {
		return false;
	}
	const bool act_pressed = act->is_pressed();
	const float value = act_pressed ? 1.0f : 0.0f;
	input_event_device_write_outputs(act_pressed, value, value, r_pressed, r_strength, r_raw_strength);
	return true;
}

bool InputEventAction::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	if (p_event.is_null()) {
		return false;
	}
	return p_event->is_action(action, p_exact_match);
}

String InputEventAction::as_text() const {
	const InputMap *map = InputMap::get_singleton();
	if (map == nullptr) {
		return String();
	}
	const List<Ref<InputEvent>> *events = map->find_action(action);
	if (events == nullptr) {
		return String();
	}
	for (const List<Ref<InputEvent>>::Element *E = events->front(); E; E = E->next()) {
		if (E->get().is_valid()) {
			return E->get()->as_text();
		}
	}
	return String();
}

String InputEventAction::_to_string() {
	return vformat("InputEventAction: action=\"%s\", pressed=%s", action, input_event_device_bool_text(is_pressed()));
}

void InputEventAction::_bind_methods() {
	ClassDB::bind_method("set_action", &InputEventAction::set_action);
	ClassDB::bind_method("get_action", &InputEventAction::get_action);
	ClassDB::bind_method("set_pressed", &InputEventAction::set_pressed);
	ClassDB::bind_method("set_strength", &InputEventAction::set_strength);
	ClassDB::bind_method("get_strength", &InputEventAction::get_strength);
	ClassDB::bind_method("set_event_index", &InputEventAction::set_event_index);
	ClassDB::bind_method("get_event_index", &InputEventAction::get_event_index);

	const StringName name = get_class_static();
	ClassDB::add_property(name,
			PropertyInfo(Variant::STRING_NAME, "action", PROPERTY_HINT_INPUT_NAME, "show_builtin,loose_mode"),
			"set_action", "get_action");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ClassDB::add_property(name, PropertyInfo(Variant::FLOAT, "strength", PROPERTY_HINT_RANGE, "0,1,0.01"),
			"set_strength", "get_strength");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "event_index", PROPERTY_HINT_RANGE, "-1,31,1"),
			"set_event_index", "get_event_index");
}

// InputEventMIDI

String InputEventMIDI::as_text() const {
	return vformat(runtime_translate("MIDI Input on Channel=%s Message=%s"), int_to_string(channel),
			int_to_string(int64_t(message)));
}

String InputEventMIDI::_to_string() {
	String form;
	switch (message) {
		case MIDIMessage::NOTE_OFF:
			form = vformat("Note Off: channel=%d, pitch=%d, velocity=%d", channel, pitch, velocity);
			break;
		case MIDIMessage::NOTE_ON:
			form = vformat("Note On: channel=%d, pitch=%d, velocity=%d", channel, pitch, velocity);
			break;
		case MIDIMessage::CONTROL_CHANGE:
			form = vformat("Control Change: channel=%d, controller_number=%d, controller_value=%d", channel,
					controller_number, controller_value);
			break;
		case MIDIMessage::CHANNEL_PRESSURE:
			form = vformat("Channel Pressure: channel=%d, pressure=%d", channel, pressure);
			break;
		case MIDIMessage::PITCH_BEND:
			form = vformat("Pitch Bend: channel=%d, pitch=%d", channel, pitch);
			break;
		default:
			form = vformat("channel=%d, message=%d, pitch=%d, velocity=%d, pressure=%d, controller_number=%d, "
						   "controller_value=%d, instrument=%d",
					channel, int32_t(message), pitch, velocity, pressure, controller_number, controller_value,
					instrument);
			break;
	}
	return "InputEventMIDI: " + form;
}

void InputEventMIDI::_bind_methods() {
	ClassDB::bind_method("set_channel", &InputEventMIDI::set_channel);
	ClassDB::bind_method("get_channel", &InputEventMIDI::get_channel);
	ClassDB::bind_method("set_message", &InputEventMIDI::set_message);
	ClassDB::bind_method("get_message", &InputEventMIDI::get_message);
	ClassDB::bind_method("set_pitch", &InputEventMIDI::set_pitch);
	ClassDB::bind_method("get_pitch", &InputEventMIDI::get_pitch);
	ClassDB::bind_method("set_velocity", &InputEventMIDI::set_velocity);
	ClassDB::bind_method("get_velocity", &InputEventMIDI::get_velocity);
	ClassDB::bind_method("set_instrument", &InputEventMIDI::set_instrument);
	ClassDB::bind_method("get_instrument", &InputEventMIDI::get_instrument);
	ClassDB::bind_method("set_pressure", &InputEventMIDI::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventMIDI::get_pressure);
	ClassDB::bind_method("set_controller_number", &InputEventMIDI::set_controller_number);
	ClassDB::bind_method("get_controller_number", &InputEventMIDI::get_controller_number);
	ClassDB::bind_method("set_controller_value", &InputEventMIDI::set_controller_value);
	ClassDB::bind_method("get_controller_value", &InputEventMIDI::get_controller_value);

	const StringName name = get_class_static();
	const char *const properties[] = { "channel", "message", "pitch", "velocity", "instrument", "pressure",
		"controller_number", "controller_value" };
	for (const char *property : properties) {
		const String property_name = property;
		ClassDB::add_property(name, PropertyInfo(Variant::INT, property_name), StringName("set_" + property_name),
				StringName("get_" + property_name));
	}
}

// InputEventShortcut

InputEventShortcut::InputEventShortcut() {
	pressed = true;
}

InputEventShortcut::~InputEventShortcut() = default;

void InputEventShortcut::set_shortcut(const Ref<Shortcut> &p_shortcut) {
	shortcut = p_shortcut;
	emit_changed();
}

Ref<Shortcut> InputEventShortcut::get_shortcut() {
	return shortcut;
}

String InputEventShortcut::as_text() const {
	FAIL_COND_V(shortcut.is_null(), "None");
	return vformat(runtime_translate("Input Event with Shortcut=%s"), shortcut->get_as_text());
}

String InputEventShortcut::_to_string() {
	FAIL_COND_V(shortcut.is_null(), "None");
	return vformat("InputEventShortcut: shortcut=%s", shortcut->get_as_text());
}

void InputEventShortcut::_bind_methods() {
	ClassDB::bind_method("set_shortcut", &InputEventShortcut::set_shortcut);
	ClassDB::bind_method("get_shortcut", &InputEventShortcut::get_shortcut);
	ClassDB::add_property(get_class_static(),
			PropertyInfo(Variant::OBJECT, "shortcut", PROPERTY_HINT_RESOURCE_TYPE, "Shortcut"), "set_shortcut",
			"get_shortcut");
}
