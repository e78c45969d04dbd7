#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/typed_array.h"

class InputEvent;

// The process's table of named input actions: each name is bound to an ordered list of input events
// and a dead zone. It answers whether an incoming event triggers an action, and if so whether the
// action is pressed, how strongly and through which bound event. Filled at start-up from the "input/"
// project settings; scripts reach it as the singleton "InputMap". Used on the main thread only.
class InputMap : public Object {
	OVCLASS(InputMap, Object);

public:
	// One action.
	struct ActionEntry {
		float deadzone = 0.0f; // Passed to every match made for this action; no range is enforced.
		List<Ref<InputEvent>> events; // The callers' own objects; the position is the event index.
	};

	static constexpr float DEFAULT_DEADZONE = 0.2f;

private:
	static inline InputMap *singleton = nullptr;

	HashMap<StringName, ActionEntry> input_map;

	// The engine's default ui_ actions, by entry name in table order, built on first request. A name
	// may carry a feature suffix (".macos") whose events replace the plain entry's where it applies.
	HashMap<String, List<Ref<InputEvent>>> builtin_actions;
	// The same resolved for the running platform, by base name.
	HashMap<String, List<Ref<InputEvent>>> builtin_actions_for_platform;

	// The first bound event of the entry that matches the incoming one.
	const List<Ref<InputEvent>>::Element *_find_event(const ActionEntry &p_action, const Ref<InputEvent> &p_event, bool p_exact_match,
			bool *r_pressed = nullptr, float *r_strength = nullptr, float *r_raw_strength = nullptr,
			int32_t *r_event_index = nullptr) const;

	// The older script form of add_action, whose dead zone defaulted to 0.5.
	void _add_action_bind_compat(const StringName &p_action, float p_deadzone);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	static InputMap *get_singleton() { return singleton; }

	bool has_action(const StringName &p_action) const;
	TypedArray<StringName> get_actions();
	void add_action(const StringName &p_action, float p_deadzone = DEFAULT_DEADZONE);
	// Leaves the input object's state for the action alone.
	void erase_action(const StringName &p_action);

	// The key texts of the action's bound key events joined with " or ".
	String get_action_description(const StringName &p_action) const;

	void action_set_deadzone(const StringName &p_action, float p_deadzone);
	float action_get_deadzone(const StringName &p_action);
	// Keyboard and mouse events of device 0 are moved to the keyboard and mouse devices.
	void action_add_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	bool action_has_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	// Releases the action in the input object when the event was bound and the action is pressed.
	void action_erase_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	// Releases the action first, then unbinds everything.
	void action_erase_events(const StringName &p_action);
	// Null for a missing action, without a report.
	const List<Ref<InputEvent>> *find_action(const StringName &p_action) const;
	// Empty for a missing action, without a report.
	TypedArray<InputEvent> action_get_events(const StringName &p_action);

	bool event_is_action(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match = false) const;
	// Whether the event triggers the action; outputs may be null and are written only when found.
	bool event_get_action_status(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match = false,
			bool *r_pressed = nullptr, float *r_strength = nullptr, float *r_raw_strength = nullptr,
			int32_t *r_event_index = nullptr) const;
	// The position of the matching bound event, or -1.
	int32_t event_get_action_index(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match = false) const;

	const HashMap<StringName, ActionEntry> &get_action_table() const { return input_map; }

	// The report for an action this map does not hold, naming a close one when there is one.
	String describe_missing_action(const StringName &p_action) const;

	// The built-in table, shared events and all; a second call returns the same map.
	const HashMap<String, List<Ref<InputEvent>>> &get_builtin_actions();
	const HashMap<String, List<Ref<InputEvent>>> &get_builtin_actions_for_platform();
	// Adds every resolved built-in action with its key events; joypad defaults are left out.
	void load_builtin_actions();
	// The display label of an entry, suffix ignored; any other name comes back unchanged.
	String get_builtin_action_label(const String &p_name) const;

	// Replaces every action by those of the "input/" settings, then emits "project_settings_loaded".
	void load_from_project_settings();

	InputMap();
	~InputMap() override;
};
