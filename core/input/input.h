#pragma once

#include "core/object/object.h"
#include "core/string/string_name.h"

#include <cstdint>

// The one input object: the state of keys, buttons, pointers and controllers, reached through
// get_singleton from start-up, the display server and the scene. So far it holds only its accessor
// and the handheld vibration request, which it hands to the OS layer.
class Input : public Object {
	OVCLASS(Input, Object);

	static inline Input *singleton = nullptr;

	// The older script form, which takes a duration only.
	void _vibrate_handheld_bind_compat(int32_t p_duration_ms);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	// Null before the input object is constructed.
	static Input *get_singleton() { return singleton; }

	// Stand-in until the input state exists: no action is ever pressed, so there is nothing to release.
	// The input map calls these when it unbinds an action's events.
	bool is_action_pressed(const StringName &p_action, bool p_exact_match = false) const;
	void action_release(const StringName &p_action);

	// A negative amplitude asks for the device's default strength.
	void vibrate_handheld(int32_t p_duration_ms = 500, float p_amplitude = -1.0f);

	Input();
	~Input() override;
};
