#include "core/input/input_event.h"

#include "core/input/input_enum_binds.h"
#include "core/input/input_map.h"
#include "core/object/class_db.h"
#include "core/object/method_arg_type.h"
#include "core/string/vformat.h"

// InputEvent

void InputEvent::set_device(int32_t p_device) {
	device = p_device;
	emit_changed();
}

bool InputEvent::_get_action_status(const StringName &p_action, bool p_exact_match, bool *r_pressed,
		float *r_strength, float *r_raw_strength) const {
	InputMap *map = InputMap::get_singleton();
	if (map == nullptr) {
		return false;
	}
	// A null reference while the event is being destroyed; the map then reports nothing matched.
	const Ref<InputEvent> self(const_cast<InputEvent *>(this));
	return map->event_get_action_status(self, p_action, p_exact_match, r_pressed, r_strength, r_raw_strength,
			nullptr);
}

bool InputEvent::is_action(const StringName &p_action, bool p_exact_match) const {
	InputMap *map = InputMap::get_singleton();
	if (map == nullptr) {
		return false;
	}
	return map->event_is_action(Ref<InputEvent>(const_cast<InputEvent *>(this)), p_action, p_exact_match);
}

bool InputEvent::is_action_pressed(const StringName &p_action, bool p_allow_echo, bool p_exact_match) const {
	bool pressed_state = false;
	const bool found = _get_action_status(p_action, p_exact_match, &pressed_state, nullptr, nullptr);
	bool result = found && pressed_state;
	if (result && !p_allow_echo) {
		result = !is_echo();
	}
	return result;
}

bool InputEvent::is_action_released(const StringName &p_action, bool p_exact_match) const {
	bool pressed_state = false;
	const bool found = _get_action_status(p_action, p_exact_match, &pressed_state, nullptr, nullptr);
	return found && !pressed_state;
}

float InputEvent::get_action_strength(const StringName &p_action, bool p_exact_match) const {
	float strength = 0.0f;
	const bool found = _get_action_status(p_action, p_exact_match, nullptr, &strength, nullptr);
	return found ? strength : 0.0f;
}

float InputEvent::get_action_raw_strength(const StringName &p_action, bool p_exact_match) const {
	float raw_strength = 0.0f;
	const bool found = _get_action_status(p_action, p_exact_match, nullptr, nullptr, &raw_strength);
	return found ? raw_strength : 0.0f;
}

Ref<InputEvent> InputEvent::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_ofs) const {
	(void)p_xform;
	(void)p_local_ofs;
	return Ref<InputEvent>(const_cast<InputEvent *>(this));
}

bool InputEvent::match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	(void)p_event;
	(void)p_exact_match;
	(void)p_deadzone;
	(void)r_pressed;
	(void)r_strength;
	(void)r_raw_strength;
	return false;
}

bool InputEvent::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	(void)p_event;
	(void)p_exact_match;
	return false;
}

bool InputEvent::accumulate(const Ref<InputEvent> &p_event) {
	(void)p_event;
	return false;
}

void InputEvent::_bind_methods() {
	ClassDB::bind_method("set_device", &InputEvent::set_device);
	ClassDB::bind_method("get_device", &InputEvent::get_device);
	ClassDB::bind_method("is_action", &InputEvent::is_action, false);
	ClassDB::bind_method("is_action_pressed", &InputEvent::is_action_pressed, false, false);
	ClassDB::bind_method("is_action_released", &InputEvent::is_action_released, false);
	ClassDB::bind_method("get_action_strength", &InputEvent::get_action_strength, false);
	ClassDB::bind_method("is_canceled", &InputEvent::is_canceled);
	ClassDB::bind_method("is_pressed", &InputEvent::is_pressed);
	ClassDB::bind_method("is_released", &InputEvent::is_released);
	ClassDB::bind_method("is_echo", &InputEvent::is_echo);
	ClassDB::bind_method("as_text", &InputEvent::as_text);
	ClassDB::bind_method("is_match", &InputEvent::is_match, true);
	ClassDB::bind_method("is_action_type", &InputEvent::is_action_type);
	ClassDB::bind_method("accumulate", &InputEvent::accumulate);
	ClassDB::bind_method("xformed_by", &InputEvent::xformed_by, Vector2());

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "device"), "set_device", "get_device");

	ClassDB::bind_integer_constant(name, StringName(), "DEVICE_ID_EMULATION", DEVICE_ID_EMULATION);
	ClassDB::bind_integer_constant(name, StringName(), "DEVICE_ID_KEYBOARD", DEVICE_ID_KEYBOARD);
	ClassDB::bind_integer_constant(name, StringName(), "DEVICE_ID_MOUSE", DEVICE_ID_MOUSE);
}

// InputEventFromWindow

void InputEventFromWindow::set_window_id(int64_t p_id) {
	window_id = p_id;
	emit_changed();
}

void InputEventFromWindow::_bind_methods() {
	ClassDB::bind_method("set_window_id", &InputEventFromWindow::set_window_id);
	ClassDB::bind_method("get_window_id", &InputEventFromWindow::get_window_id);
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "window_id"), "set_window_id",
			"get_window_id");
}

// InputEventWithModifiers

void InputEventWithModifiers::set_command_or_control_autoremap(bool p_enabled) {
	if (command_or_control_autoremap == p_enabled) {
		return;
	}
	command_or_control_autoremap = p_enabled;
	if (p_enabled) {
		ctrl_pressed = !COMMAND_IS_META;
		meta_pressed = COMMAND_IS_META;
	} else {
		ctrl_pressed = false;
		meta_pressed = false;
	}
	notify_property_list_changed();
	emit_changed();
}

bool InputEventWithModifiers::is_command_or_control_pressed() const {
	return COMMAND_IS_META ? meta_pressed : ctrl_pressed;
}

void InputEventWithModifiers::set_shift_pressed(bool p_pressed) {
	shift_pressed = p_pressed;
	emit_changed();
}

void InputEventWithModifiers::set_alt_pressed(bool p_pressed) {
	alt_pressed = p_pressed;
	emit_changed();
}

void InputEventWithModifiers::set_ctrl_pressed(bool p_pressed) {
	FAIL_COND_MSG(command_or_control_autoremap,
			"Command or Control autoremapping is enabled, cannot set Control directly!");
	ctrl_pressed = p_pressed;
	emit_changed();
}

void InputEventWithModifiers::set_meta_pressed(bool p_pressed) {
	FAIL_COND_MSG(command_or_control_autoremap,
			"Command or Control autoremapping is enabled, cannot set Meta directly!");
	meta_pressed = p_pressed;
	emit_changed();
}

BitField<KeyModifierMask> InputEventWithModifiers::get_modifiers_mask() const {
	int64_t mask = 0;
	if (ctrl_pressed) {
		mask |= KEY_MASK_CTRL;
	}
	if (shift_pressed) {
		mask |= KEY_MASK_SHIFT;
	}
	if (alt_pressed) {
		mask |= KEY_MASK_ALT;
	}
	if (meta_pressed) {
		mask |= KEY_MASK_META;
	}
	if (command_or_control_autoremap) {
		mask |= COMMAND_IS_META ? KEY_MASK_META : KEY_MASK_CTRL;
	}
	return BitField<KeyModifierMask>(mask);
}

void InputEventWithModifiers::copy_modifiers_from(const InputEventWithModifiers &p_event) {
	set_alt_pressed(p_event.is_alt_pressed());
	set_shift_pressed(p_event.is_shift_pressed());
	set_ctrl_pressed(p_event.is_ctrl_pressed());
	set_meta_pressed(p_event.is_meta_pressed());
}

String InputEventWithModifiers::as_text() const {
	Vector<String> names;
	if (ctrl_pressed) {
		names.push_back(get_key_name(KEY_CTRL));
	}
	if (alt_pressed) {
		names.push_back(get_key_name(KEY_ALT));
	}
	if (shift_pressed) {
		names.push_back(get_key_name(KEY_SHIFT));
	}
	if (meta_pressed) {
		names.push_back(get_key_name(KEY_META));
	}
	if (names.is_empty()) {
		return String();
	}
	return String("+").join(names);
}

String InputEventWithModifiers::_to_string() {
	return as_text();
}

void InputEventWithModifiers::_validate_property(PropertyInfo &p_property) const {
	if (command_or_control_autoremap) {
		if (p_property.name == "meta_pressed" || p_property.name == "ctrl_pressed") {
			p_property.usage ^= PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR;
		}
	} else if (p_property.name == "command_or_control_autoremap") {
		p_property.usage ^= PROPERTY_USAGE_STORAGE;
	}
}

void InputEventWithModifiers::_bind_methods() {
	ClassDB::bind_method("set_command_or_control_autoremap",
			&InputEventWithModifiers::set_command_or_control_autoremap);
	ClassDB::bind_method("is_command_or_control_autoremap", &InputEventWithModifiers::is_command_or_control_autoremap);
	ClassDB::bind_method("is_command_or_control_pressed", &InputEventWithModifiers::is_command_or_control_pressed);
	ClassDB::bind_method("set_alt_pressed", &InputEventWithModifiers::set_alt_pressed);
	ClassDB::bind_method("is_alt_pressed", &InputEventWithModifiers::is_alt_pressed);
	ClassDB::bind_method("set_shift_pressed", &InputEventWithModifiers::set_shift_pressed);
	ClassDB::bind_method("is_shift_pressed", &InputEventWithModifiers::is_shift_pressed);
	ClassDB::bind_method("set_ctrl_pressed", &InputEventWithModifiers::set_ctrl_pressed);
	ClassDB::bind_method("is_ctrl_pressed", &InputEventWithModifiers::is_ctrl_pressed);
	ClassDB::bind_method("set_meta_pressed", &InputEventWithModifiers::set_meta_pressed);
	ClassDB::bind_method("is_meta_pressed", &InputEventWithModifiers::is_meta_pressed);
	ClassDB::bind_method("get_modifiers_mask", &InputEventWithModifiers::get_modifiers_mask);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "command_or_control_autoremap"),
			"set_command_or_control_autoremap", "is_command_or_control_autoremap");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "alt_pressed"), "set_alt_pressed", "is_alt_pressed");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "shift_pressed"), "set_shift_pressed", "is_shift_pressed");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "ctrl_pressed"), "set_ctrl_pressed", "is_ctrl_pressed");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "meta_pressed"), "set_meta_pressed", "is_meta_pressed");
}

// InputEventKey

namespace {

String input_event_key_unset_text() {
	return "(" + runtime_translate("unset") + ")";
}

bool input_event_key_is_unicode_scalar(uint32_t p_code) {
	return p_code < 0xD800 || (p_code >= 0xE000 && p_code <= 0x10FFFF);
}

} // namespace

InputEventKey::InputEventKey() {
	set_device(DEVICE_ID_KEYBOARD);
}

void InputEventKey::set_pressed(bool p_pressed) {
	pressed = p_pressed;
	emit_changed();
}

void InputEventKey::set_keycode(Key p_keycode) {
	keycode = p_keycode;
	emit_changed();
}

void InputEventKey::set_physical_keycode(Key p_keycode) {
	physical_keycode = p_keycode;
	emit_changed();
}

void InputEventKey::set_key_label(Key p_key_label) {
	key_label = p_key_label;
	emit_changed();
}

void InputEventKey::set_unicode(char32_t p_unicode) {
	unicode = p_unicode;
	emit_changed();
}

void InputEventKey::set_location(KeyLocation p_location) {
	location = p_location;
	emit_changed();
}

void InputEventKey::set_echo(bool p_echo) {
	echo = p_echo;
	emit_changed();
}

Key InputEventKey::get_keycode_with_modifiers() const {
	return Key(uint32_t(keycode) | uint32_t(int64_t(get_modifiers_mask())));
}

Key InputEventKey::get_physical_keycode_with_modifiers() const {
	return Key(uint32_t(physical_keycode) | uint32_t(int64_t(get_modifiers_mask())));
}

Key InputEventKey::get_key_label_with_modifiers() const {
	return Key(uint32_t(key_label) | uint32_t(int64_t(get_modifiers_mask())));
}

String InputEventKey::_code_text(Key p_code) const {
	const String kc = p_code != KEY_NONE ? get_keycode_string(p_code) : input_event_key_unset_text();
	if (kc.is_empty()) {
		return kc;
	}
	const String mods = InputEventWithModifiers::as_text();
	return mods.is_empty() ? kc : mods + "+" + kc;
}

String InputEventKey::as_text_keycode() const {
	return _code_text(keycode);
}

String InputEventKey::as_text_physical_keycode() const {
	return _code_text(physical_keycode);
}

String InputEventKey::as_text_key_label() const {
	return _code_text(key_label);
}

String InputEventKey::as_text_location() const {
	switch (location) {
		case KEY_LOCATION_LEFT:
			return "left";
		case KEY_LOCATION_RIGHT:
			return "right";
		default:
			return String();
	}
}

String InputEventKey::as_text() const {
	String kc;
	if (keycode != KEY_NONE) {
		kc = get_keycode_string(keycode);
	} else if (physical_keycode != KEY_NONE) {
		kc = get_keycode_string(physical_keycode);
		if ((physical_keycode & KEY_SPECIAL) == 0) {
			kc += " - " + runtime_translate("Physical");
		}
	} else if (key_label != KEY_NONE) {
		kc = get_keycode_string(key_label) + " - Unicode";
	} else {
		kc = input_event_key_unset_text();
	}
	if (kc.is_empty()) {
		return kc;
	}
	const String mods = InputEventWithModifiers::as_text();
	return mods.is_empty() ? kc : mods + "+" + kc;
}

String InputEventKey::_to_string() {
	const String p = is_pressed() ? "true" : "false";
	const String e = is_echo() ? "true" : "false";
	String loc = as_text_location();
	if (loc.is_empty()) {
		loc = "unspecified";
	}

	String kc;
	String physical = "false";
	if (keycode != KEY_NONE) {
		kc = int_to_string(int64_t(keycode)) + " (" + get_keycode_string(keycode) + ")";
	} else if (physical_keycode != KEY_NONE) {
		kc = int_to_string(int64_t(physical_keycode)) + " (" + get_keycode_string(physical_keycode) + ")";
		physical = "true";
	} else if (unicode != 0) {
		kc = "U+" + String::num_uint64(uint64_t(unicode), 16) + " (" + String::chr(unicode) + ")";
	} else {
		kc = input_event_key_unset_text();
	}

	String mods = InputEventWithModifiers::as_text();
	if (mods.is_empty()) {
		mods = "none";
	}
	return vformat("InputEventKey: keycode=%s, mods=%s, physical=%s, location=%s, pressed=%s, echo=%s", kc, mods,
			physical, loc, p, e);
}

bool InputEventKey::match_action_event(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	(void)p_deadzone;
	const Ref<InputEventKey> key = p_event;
	if (key.is_null()) {
		return false;
	}

	bool match;
	if (keycode != KEY_NONE) {
		match = keycode == key->keycode;
	} else if (physical_keycode != KEY_NONE) {
		match = physical_keycode == key->physical_keycode;
		if (location != KEY_LOCATION_UNSPECIFIED) {
			match &= location == key->location;
		}
	} else if (key_label != KEY_NONE) {
		match = key_label == key->key_label;
	} else {
		match = false;
	}

	const int64_t action_mask = get_modifiers_mask();
	const int64_t event_mask = key->get_modifiers_mask();
	// A release is not compared against the modifiers: letting go of the key after the modifier still
	// releases the action.
	if (key->is_pressed()) {
		match &= (action_mask & event_mask) == action_mask;
	}
	if (p_exact_match) {
		match &= action_mask == event_mask;
	}
	if (match) {
		const bool key_pressed = key->is_pressed();
		const float strength = key_pressed ? 1.0f : 0.0f;
		if (r_pressed != nullptr) {
			*r_pressed = key_pressed;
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

bool InputEventKey::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	const Ref<InputEventKey> key = p_event;
	if (key.is_null()) {
		return false;
	}
	if (keycode != KEY_NONE) {
		if (keycode != key->keycode) {
			return false;
		}
	} else if (physical_keycode != KEY_NONE) {
		if (location != KEY_LOCATION_UNSPECIFIED && location != key->location) {
			return false;
		}
		if (physical_keycode != key->physical_keycode) {
			return false;
		}
	} else if (key_label != KEY_NONE) {
		if (key_label != key->key_label) {
			return false;
		}
	} else {
		return false;
	}
	return !p_exact_match || int64_t(get_modifiers_mask()) == int64_t(key->get_modifiers_mask());
}

Ref<InputEventKey> InputEventKey::create_reference(Key p_keycode_with_modifiers, bool p_physical) {
	Ref<InputEventKey> ie;
	ie.instantiate();
	const uint32_t value = uint32_t(p_keycode_with_modifiers);
	const uint32_t code = value & KEY_CODE_MASK;
	if (p_physical) {
		ie->set_physical_keycode(Key(code));
	} else {
		ie->set_keycode(Key(code));
	}
	if (input_event_key_is_unicode_scalar(code)) {
		ie->set_unicode(char32_t(code));
	}
	if ((value & KEY_MASK_SHIFT) != 0) {
		ie->set_shift_pressed(true);
	}
	if ((value & KEY_MASK_ALT) != 0) {
		ie->set_alt_pressed(true);
	}
	if ((value & KEY_MASK_CMD_OR_CTRL) != 0) {
		ie->set_command_or_control_autoremap(true);
		if ((value & (KEY_MASK_CTRL | KEY_MASK_META)) != 0) {
			REPORT_WARNING("Invalid Key Modifiers: Command or Control autoremapping is enabled, Meta and Control "
						   "values are ignored!");
		}
	} else {
		if ((value & KEY_MASK_CTRL) != 0) {
			ie->set_ctrl_pressed(true);
		}
		if ((value & KEY_MASK_META) != 0) {
			ie->set_meta_pressed(true);
		}
	}
	return ie;
}

void InputEventKey::_bind_methods() {
	ClassDB::bind_method("set_pressed", &InputEventKey::set_pressed);
	ClassDB::bind_method("set_keycode", &InputEventKey::set_keycode);
	ClassDB::bind_method("get_keycode", &InputEventKey::get_keycode);
	ClassDB::bind_method("set_physical_keycode", &InputEventKey::set_physical_keycode);
	ClassDB::bind_method("get_physical_keycode", &InputEventKey::get_physical_keycode);
	ClassDB::bind_method("set_key_label", &InputEventKey::set_key_label);
	ClassDB::bind_method("get_key_label", &InputEventKey::get_key_label);
	ClassDB::bind_method("set_unicode", &InputEventKey::set_unicode);
	ClassDB::bind_method("get_unicode", &InputEventKey::get_unicode);
	ClassDB::bind_method("set_location", &InputEventKey::set_location);
	ClassDB::bind_method("get_location", &InputEventKey::get_location);
	ClassDB::bind_method("set_echo", &InputEventKey::set_echo);
	ClassDB::bind_method("get_keycode_with_modifiers", &InputEventKey::get_keycode_with_modifiers);
	ClassDB::bind_method("get_physical_keycode_with_modifiers", &InputEventKey::get_physical_keycode_with_modifiers);
	ClassDB::bind_method("get_key_label_with_modifiers", &InputEventKey::get_key_label_with_modifiers);
	ClassDB::bind_method("as_text_keycode", &InputEventKey::as_text_keycode);
	ClassDB::bind_method("as_text_physical_keycode", &InputEventKey::as_text_physical_keycode);
	ClassDB::bind_method("as_text_key_label", &InputEventKey::as_text_key_label);
	ClassDB::bind_method("as_text_location", &InputEventKey::as_text_location);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "keycode"), "set_keycode", "get_keycode");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "physical_keycode"), "set_physical_keycode",
			"get_physical_keycode");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "key_label"), "set_key_label", "get_key_label");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "unicode"), "set_unicode", "get_unicode");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "location", PROPERTY_HINT_ENUM, "Unspecified,Left,Right"),
			"set_location", "get_location");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "echo"), "set_echo", "is_echo");
}
