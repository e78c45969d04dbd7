// The mouse and gesture events: button and motion texts, transformed copies and the merging of
// consecutive motions.

#include "core/input/input_event.h"

#include "core/input/input_enum_binds.h"
#include "core/object/class_db.h"
#include "core/object/method_arg_type.h"
#include "core/string/vformat.h"

namespace {

// Indexed by button index - 1.
const char *const MOUSE_BUTTON_NAMES[] = {
	"Left Mouse Button",
	"Right Mouse Button",
	"Middle Mouse Button",
	"Mouse Wheel Up",
	"Mouse Wheel Down",
	"Mouse Wheel Left",
	"Mouse Wheel Right",
	"Mouse Thumb Button 1",
	"Mouse Thumb Button 2",
};

constexpr int32_t MOUSE_BUTTON_NAME_COUNT = int32_t(sizeof(MOUSE_BUTTON_NAMES) / sizeof(MOUSE_BUTTON_NAMES[0]));

const char *input_event_mouse_button_name(MouseButton p_index) {
	const int32_t index = int32_t(p_index);
	return (index >= 1 && index <= MOUSE_BUTTON_NAME_COUNT) ? MOUSE_BUTTON_NAMES[index - 1] : nullptr;
}

const char *input_event_mouse_bool_text(bool p_value) {
	return p_value ? "true" : "false";
}

// The pressed and modifier matching shared by every event with a button or key identity.
bool input_event_mouse_match_modifiers(const InputEventWithModifiers &p_action, const InputEventWithModifiers &p_event,
		bool p_exact_match) {
	const int64_t action_mask = p_action.get_modifiers_mask();
	const int64_t event_mask = p_event.get_modifiers_mask();
	bool match = true;
	if (p_event.is_pressed()) {
		match = (action_mask & event_mask) == action_mask;
	}
	if (p_exact_match) {
		match = match && action_mask == event_mask;
	}
	return match;
}

} // namespace

// InputEventMouse

InputEventMouse::InputEventMouse() {
	set_device(DEVICE_ID_MOUSE);
}

void InputEventMouse::set_button_mask(BitField<MouseButtonMask> p_mask) {
	button_mask = p_mask;
	emit_changed();
}

void InputEventMouse::_bind_methods() {
	ClassDB::bind_method("set_button_mask", &InputEventMouse::set_button_mask);
	ClassDB::bind_method("get_button_mask", &InputEventMouse::get_button_mask);
	ClassDB::bind_method("set_position", &InputEventMouse::set_position);
	ClassDB::bind_method("get_position", &InputEventMouse::get_position);
	ClassDB::bind_method("set_global_position", &InputEventMouse::set_global_position);
	ClassDB::bind_method("get_global_position", &InputEventMouse::get_global_position);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "button_mask"), "set_button_mask", "get_button_mask");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"),
			"set_position", "get_position");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "global_position", PROPERTY_HINT_NONE, "suffix:px"),
			"set_global_position", "get_global_position");
}

// InputEventMouseButton

void InputEventMouseButton::set_button_index(MouseButton p_index) {
	button_index = p_index;
	emit_changed();
}

Ref<InputEvent> InputEventMouseButton::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventMouseButton> mb;
	mb.instantiate();
	mb->set_device(get_device());
	mb->set_window_id(get_window_id());
	mb->copy_modifiers_from(*this);
	mb->set_position(p_xform.xform(get_position() + p_local_ofs));
	mb->set_global_position(get_global_position());
	mb->set_button_mask(get_button_mask());
	mb->set_pressed(pressed);
	mb->set_canceled(canceled);
	mb->set_double_click(double_click);
	mb->set_factor(factor);
	mb->set_button_index(button_index);
	mb->copy_meta_from(this);
	return mb;
}

bool InputEventMouseButton::match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	(void)p_deadzone;
	const Ref<InputEventMouseButton> mb = p_event;
	if (mb.is_null()) {
		return false;
	}
	const bool match = button_index == mb->button_index && input_event_mouse_match_modifiers(*this, *mb, p_exact_match);
	if (match) {
		const bool button_pressed = mb->is_pressed();
		const float strength = button_pressed ? 1.0f : 0.0f;
		if (r_pressed != nullptr) {
			*r_pressed = button_pressed;
		}
		if (r_strength != nullptr) {
			*r_strength = strength;
		}
		if (r_raw_strength != nullptr) {
			*r_raw_strength = strength;
		}
	}
	return match;
}

bool InputEventMouseButton::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	const Ref<InputEventMouseButton> mb = p_event;
	if (mb.is_null()) {
		return false;
	}
	return button_index == mb->button_index &&
			(!p_exact_match || int64_t(get_modifiers_mask()) == int64_t(mb->get_modifiers_mask()));
}

String InputEventMouseButton::as_text() const {
	String full_string = InputEventWithModifiers::as_text();
	if (!full_string.is_empty()) {
		full_string += "+";
	}
	const char *button_name = input_event_mouse_button_name(button_index);
	if (button_name != nullptr) {
		full_string += runtime_translate(button_name);
	} else {
		full_string += runtime_translate("Button") + " #" + int_to_string(int64_t(button_index));
	}
	if (double_click) {
		full_string += " (" + runtime_translate("Double Click") + ")";
	}
	return full_string;
}

String InputEventMouseButton::_to_string() {
	String index_text = int_to_string(int64_t(button_index));
	const char *button_name = input_event_mouse_button_name(button_index);
	if (button_name != nullptr) {
		index_text += vformat(" (%s)", button_name);
	}
	String mods = InputEventWithModifiers::as_text();
	if (mods.is_empty()) {
		mods = "none";
	}
	const String first = vformat("button_index=%s, mods=%s", index_text, mods);
	return vformat("InputEventMouseButton: %s, pressed=%s, canceled=%s, position=(%s), button_mask=%d, double_click=%s",
			first, input_event_mouse_bool_text(is_pressed()), input_event_mouse_bool_text(canceled), get_position(),
			int64_t(get_button_mask()), input_event_mouse_bool_text(double_click));
}

void InputEventMouseButton::_bind_methods() {
	ClassDB::bind_method("set_factor", &InputEventMouseButton::set_factor);
	ClassDB::bind_method("get_factor", &InputEventMouseButton::get_factor);
	ClassDB::bind_method("set_button_index", &InputEventMouseButton::set_button_index);
	ClassDB::bind_method("get_button_index", &InputEventMouseButton::get_button_index);
	ClassDB::bind_method("set_pressed", &InputEventMouseButton::set_pressed);
	ClassDB::bind_method("set_canceled", &InputEventMouseButton::set_canceled);
	ClassDB::bind_method("set_double_click", &InputEventMouseButton::set_double_click);
	ClassDB::bind_method("is_double_click", &InputEventMouseButton::is_double_click);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::FLOAT, "factor"), "set_factor", "get_factor");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "button_index"), "set_button_index", "get_button_index");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "canceled"), "set_canceled", "is_canceled");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "double_click"), "set_double_click", "is_double_click");
}

// InputEventMouseMotion

Ref<InputEvent> InputEventMouseMotion::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventMouseMotion> mm;
	mm.instantiate();
	mm->set_device(get_device());
	mm->set_window_id(get_window_id());
	mm->copy_modifiers_from(*this);
	mm->set_position(p_xform.xform(get_position() + p_local_ofs));
	mm->set_pressure(pressure);
	mm->set_pen_inverted(pen_inverted);
	mm->set_tilt(tilt);
	mm->set_global_position(get_global_position());
	mm->set_button_mask(get_button_mask());
	mm->set_relative(p_xform.basis_xform(relative));
	mm->set_screen_relative(screen_relative);
	mm->set_velocity(p_xform.basis_xform(velocity));
	mm->set_screen_velocity(screen_velocity);
	mm->copy_meta_from(this);
	return mm;
}

bool InputEventMouseMotion::accumulate(const Ref<InputEvent> &p_event) {
	const Ref<InputEventMouseMotion> motion = p_event;
	if (motion.is_null()) {
		return false;
	}
	if (get_window_id() != motion->get_window_id() || canceled != motion->is_canceled() ||
			is_pressed() != motion->is_pressed() || int64_t(get_button_mask()) != int64_t(motion->get_button_mask()) ||
			is_shift_pressed() != motion->is_shift_pressed() || is_ctrl_pressed() != motion->is_ctrl_pressed() ||
			is_alt_pressed() != motion->is_alt_pressed() || is_meta_pressed() != motion->is_meta_pressed()) {
		return false;
	}
	set_position(motion->get_position());
	set_global_position(motion->get_global_position());
	velocity = motion->get_velocity();
	screen_velocity = motion->get_screen_velocity();
	relative += motion->get_relative();
	screen_relative += motion->get_screen_relative();
	return true;
}

String InputEventMouseMotion::as_text() const {
	return vformat(runtime_translate("Mouse motion at position (%s) with velocity (%s)"), get_position(), velocity);
}

String InputEventMouseMotion::_to_string() {
	const int64_t mask = get_button_mask();
	String mask_text = int_to_string(mask);
	const struct {
		MouseButtonMask bit;
		const char *name;
	} named_bits[] = {
		{ MouseButtonMask::LEFT, "Left Mouse Button" },
		{ MouseButtonMask::MIDDLE, "Middle Mouse Button" },
		{ MouseButtonMask::RIGHT, "Right Mouse Button" },
		{ MouseButtonMask::MB_XBUTTON1, "Mouse Thumb Button 1" },
		{ MouseButtonMask::MB_XBUTTON2, "Mouse Thumb Button 2" },
	};
	for (const auto &named : named_bits) {
		if ((mask & int64_t(named.bit)) != 0) {
			mask_text += vformat(" (%s)", named.name);
		}
	}
	const String first = vformat("button_mask=%s, position=(%s), relative=(%s)", mask_text, get_position(), relative);
	return vformat("InputEventMouseMotion: %s, velocity=(%s), pressure=%.2f, tilt=(%s), pen_inverted=(%s)", first,
			velocity, pressure, tilt, input_event_mouse_bool_text(pen_inverted));
}

void InputEventMouseMotion::_bind_methods() {
	ClassDB::bind_method("set_tilt", &InputEventMouseMotion::set_tilt);
	ClassDB::bind_method("get_tilt", &InputEventMouseMotion::get_tilt);
	ClassDB::bind_method("set_pressure", &InputEventMouseMotion::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventMouseMotion::get_pressure);
	ClassDB::bind_method("set_pen_inverted", &InputEventMouseMotion::set_pen_inverted);
	ClassDB::bind_method("get_pen_inverted", &InputEventMouseMotion::get_pen_inverted);
	ClassDB::bind_method("set_relative", &InputEventMouseMotion::set_relative);
	ClassDB::bind_method("get_relative", &InputEventMouseMotion::get_relative);
	ClassDB::bind_method("set_screen_relative", &InputEventMouseMotion::set_screen_relative);
	ClassDB::bind_method("get_screen_relative", &InputEventMouseMotion::get_screen_relative);
	ClassDB::bind_method("set_velocity", &InputEventMouseMotion::set_velocity);
	ClassDB::bind_method("get_velocity", &InputEventMouseMotion::get_velocity);
	ClassDB::bind_method("set_screen_velocity", &InputEventMouseMotion::set_screen_velocity);
	ClassDB::bind_method("get_screen_velocity", &InputEventMouseMotion::get_screen_velocity);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "tilt"), "set_tilt", "get_tilt");
	ClassDB::add_property(name, PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "pen_inverted"), "set_pen_inverted", "get_pen_inverted");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "relative", PROPERTY_HINT_NONE, "suffix:px"),
			"set_relative", "get_relative");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "screen_relative", PROPERTY_HINT_NONE, "suffix:px"),
			"set_screen_relative", "get_screen_relative");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "velocity", PROPERTY_HINT_NONE, "suffix:px/s"),
			"set_velocity", "get_velocity");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "screen_velocity", PROPERTY_HINT_NONE, "suffix:px/s"),
			"set_screen_velocity", "get_screen_velocity");
}

// InputEventGesture

void InputEventGesture::_bind_methods() {
	ClassDB::bind_method("set_position", &InputEventGesture::set_position);
	ClassDB::bind_method("get_position", &InputEventGesture::get_position);
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"),
			"set_position", "get_position");
}

// InputEventMagnifyGesture

Ref<InputEvent> InputEventMagnifyGesture::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventMagnifyGesture> ev;
	ev.instantiate();
	ev->set_device(get_device());
	ev->set_window_id(get_window_id());
	ev->copy_modifiers_from(*this);
	ev->set_position(p_xform.xform(get_position() + p_local_ofs));
	ev->set_factor(factor);
	ev->copy_meta_from(this);
	return ev;
}

String InputEventMagnifyGesture::as_text() const {
	return vformat(runtime_translate("Magnify Gesture at (%s) with factor %s"), get_position(),
			String::num(double(factor)));
}

String InputEventMagnifyGesture::_to_string() {
	return vformat("InputEventMagnifyGesture: factor=%.2f, position=(%s)", factor, get_position());
}

void InputEventMagnifyGesture::_bind_methods() {
	ClassDB::bind_method("set_factor", &InputEventMagnifyGesture::set_factor);
	ClassDB::bind_method("get_factor", &InputEventMagnifyGesture::get_factor);
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::FLOAT, "factor"), "set_factor", "get_factor");
}

// InputEventPanGesture

Ref<InputEvent> InputEventPanGesture::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	Ref<InputEventPanGesture> ev;
	ev.instantiate();
	ev->set_device(get_device());
	ev->set_window_id(get_window_id());
	ev->copy_modifiers_from(*this);
	ev->set_position(p_xform.xform(get_position() + p_local_ofs));
	ev->set_delta(delta);
	ev->copy_meta_from(this);
	return ev;
}

String InputEventPanGesture::as_text() const {
	return vformat(runtime_translate("Pan Gesture at (%s) with delta (%s)"), get_position(), delta);
}

String InputEventPanGesture::_to_string() {
	return vformat("InputEventPanGesture: delta=(%s), position=(%s)", delta, get_position());
}

void InputEventPanGesture::_bind_methods() {
	ClassDB::bind_method("set_delta", &InputEventPanGesture::set_delta);
	ClassDB::bind_method("get_delta", &InputEventPanGesture::get_delta);
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::VECTOR2, "delta"), "set_delta", "get_delta");
}
