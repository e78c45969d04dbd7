#include "core/input/input.h"

#include "core/input/input_event.h"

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

void Input::parse_input_event(const Ref<InputEvent> &p_event) {
	buffered_events.push_back(p_event);
}

void Input::flush_buffered_events() {
	// A handler may parse further events; they are handled by this same flush.
	for (uint32_t i = 0; i < buffered_events.size(); i++) {
		const Ref<InputEvent> event = buffered_events[i];
		if (event_dispatch_function != nullptr) {
			event_dispatch_function(event);
		}
	}
	buffered_events.clear();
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
