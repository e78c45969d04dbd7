#include "core/input/input.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/os.h"

Input::Input() {
	singleton = this;
}

Input::~Input() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void Input::vibrate_handheld(int32_t p_duration_ms, float p_amplitude) {
	OS::get_singleton()->vibrate_device(p_duration_ms, p_amplitude);
}

bool Input::is_action_pressed(const StringName &p_action, bool p_exact_match) const {
	(void)p_action;
	(void)p_exact_match;
	return false;
}

void Input::action_release(const StringName &p_action) {
	(void)p_action;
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
