#include "core/input/input_map.h"

#include "core/config/project_settings.h"
#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/method_arg_type.h"
#include "core/object/property_info.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

namespace {

constexpr double INPUT_MAP_SUGGESTION_THRESHOLD = 0.4;

} // namespace

// A null event argument, reported as the script interface reports a required object.
#define INPUT_MAP_FAIL_NULL_EVENT_V(m_event, m_retval, m_message)                                          \
	if ((m_event).is_null()) [[unlikely]] {                                                                 \
		report_error(__FUNCTION__, __FILE__, __LINE__, "Required object \"rp_event\" is null.", m_message); \
		return m_retval;                                                                                    \
	} else                                                                                                  \
		((void)0)

InputMap::InputMap() {
	FAIL_COND_MSG(singleton, "Singleton in InputMap already exists.");
	singleton = this;
}

InputMap::~InputMap() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

String InputMap::describe_missing_action(const StringName &p_action) const {
	const String asked = p_action;
	float best_score = 0.0f;
	StringName best_name;
	for (const KeyValue<StringName, ActionEntry> &E : input_map) {
		const float score = String(E.key).similarity(asked);
		if (score > best_score) {
			best_score = score;
			best_name = E.key;
		}
	}
	String message = vformat("The InputMap action \"%s\" doesn't exist.", p_action);
	if (double(best_score) >= INPUT_MAP_SUGGESTION_THRESHOLD) {
		message += vformat(" Did you mean \"%s\"?", best_name);
	}
	return message;
}

bool InputMap::has_action(const StringName &p_action) const {
	return input_map.has(p_action);
}

TypedArray<StringName> InputMap::get_actions() {
	TypedArray<StringName> actions;
	for (const KeyValue<StringName, ActionEntry> &E : input_map) {
		actions.push_back(E.key);
	}
	return actions;
}

void InputMap::add_action(const StringName &p_action, float p_deadzone) {
	FAIL_COND_MSG(input_map.has(p_action), vformat("InputMap already has action \"%s\".", p_action));
	ActionEntry entry;
	entry.deadzone = p_deadzone;
	input_map.insert(p_action, entry);
}

void InputMap::erase_action(const StringName &p_action) {
	FAIL_COND_MSG(!input_map.has(p_action), describe_missing_action(p_action));
	input_map.erase(p_action);
}

String InputMap::get_action_description(const StringName &p_action) const {
	FAIL_COND_V_MSG(!input_map.has(p_action), String(), describe_missing_action(p_action));
	String text;
	for (const List<Ref<InputEvent>>::Element *E = input_map[p_action].events.front(); E; E = E->next()) {
		const Ref<InputEventKey> key = E->get();
		if (key.is_null()) {
			continue;
		}
		if (!text.is_empty()) {
			text += runtime_translate(" or ");
		}
		text += key->as_text();
	}
	if (text.is_empty()) {
		text = runtime_translate("Action has no bound inputs");
	}
	return text;
}

void InputMap::action_set_deadzone(const StringName &p_action, float p_deadzone) {
	FAIL_COND_MSG(!input_map.has(p_action), describe_missing_action(p_action));
	input_map[p_action].deadzone = p_deadzone;
}

float InputMap::action_get_deadzone(const StringName &p_action) {
	FAIL_COND_V_MSG(!input_map.has(p_action), 0.0f, describe_missing_action(p_action));
	return input_map[p_action].deadzone;
}

const List<Ref<InputEvent>>::Element *InputMap::_find_event(const ActionEntry &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match, bool *r_pressed, float *r_strength, float *r_raw_strength, int32_t *r_event_index) const {
	FAIL_COND_V(p_event.is_null(), nullptr);
	int32_t i = 0;
	for (const List<Ref<InputEvent>>::Element *E = p_action.events.front(); E; E = E->next()) {
		const Ref<InputEvent> &bound = E->get();
		const int32_t device = bound->get_device();
		if (device == InputEvent::DEVICE_ID_EMULATION || device == p_event->get_device()) {
			if (bound->match_action_event(p_event, p_exact_match, p_action.deadzone, r_pressed, r_strength,
						r_raw_strength)) {
				if (r_event_index != nullptr) {
					*r_event_index = i;
				}
				return E;
			}
		}
		i++;
	}
	return nullptr;
}

void InputMap::action_add_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	INPUT_MAP_FAIL_NULL_EVENT_V(p_event, , "It's not a reference to a valid InputEvent object.");
	FAIL_COND_MSG(!input_map.has(p_action), describe_missing_action(p_action));
	ActionEntry &entry = input_map[p_action];
	if (_find_event(entry, p_event, true) != nullptr) {
		return;
	}
	if (p_event->get_device() == 0) {
		switch (p_event->get_event_kind()) {
			case InputEventKind::KEY:
				p_event->set_device(InputEvent::DEVICE_ID_KEYBOARD);
				break;
			case InputEventKind::MOUSE_BUTTON:
			case InputEventKind::MOUSE_MOTION:
				p_event->set_device(InputEvent::DEVICE_ID_MOUSE);
				break;
			default:
				break;
		}
	}
	entry.events.push_back(p_event);
}

bool InputMap::action_has_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	INPUT_MAP_FAIL_NULL_EVENT_V(p_event, false, "");
	FAIL_COND_V_MSG(!input_map.has(p_action), false, describe_missing_action(p_action));
	return _find_event(input_map[p_action], p_event, true) != nullptr;
}

void InputMap::action_erase_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	INPUT_MAP_FAIL_NULL_EVENT_V(p_event, , "");
	FAIL_COND_MSG(!input_map.has(p_action), describe_missing_action(p_action));
	ActionEntry &entry = input_map[p_action];
	const List<Ref<InputEvent>>::Element *E = _find_event(entry, p_event, true);
	if (E == nullptr) {
		return;
	}
	entry.events.erase(E);
	Input *input = Input::get_singleton();
	if (input != nullptr && input->is_action_pressed(p_action)) {
		input->action_release(p_action);
	}
}

void InputMap::action_erase_events(const StringName &p_action) {
	FAIL_COND_MSG(!input_map.has(p_action), describe_missing_action(p_action));
	Input *input = Input::get_singleton();
	if (input != nullptr && input->is_action_pressed(p_action)) {
		input->action_release(p_action);
	}
	input_map[p_action].events.clear();
}

const List<Ref<InputEvent>> *InputMap::find_action(const StringName &p_action) const {
	const ActionEntry *entry = input_map.getptr(p_action);
	return entry != nullptr ? &entry->events : nullptr;
}

TypedArray<InputEvent> InputMap::action_get_events(const StringName &p_action) {
	TypedArray<InputEvent> events;
	const List<Ref<InputEvent>> *bound = find_action(p_action);
	if (bound != nullptr) {
		for (const List<Ref<InputEvent>>::Element *E = bound->front(); E; E = E->next()) {
			events.push_back(E->get());
		}
	}
	return events;
}

bool InputMap::event_is_action(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match) const {
	INPUT_MAP_FAIL_NULL_EVENT_V(p_event, false, "");
	return event_get_action_status(p_event, p_action, p_exact_match);
}

bool InputMap::event_get_action_status(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match,
		bool *r_pressed, float *r_strength, float *r_raw_strength, int32_t *r_event_index) const {
	const ActionEntry *E = input_map.getptr(p_action);
	FAIL_COND_V_MSG(!E, false, describe_missing_action(p_action));

	const Ref<InputEventAction> action_event = p_event;
	if (action_event.is_valid()) {
		const bool action_pressed = action_event->is_pressed();
		const float strength = action_pressed ? action_event->get_strength() : 0.0f;
		if (r_pressed != nullptr) {
			*r_pressed = action_pressed;
		}
		if (r_strength != nullptr) {
			*r_strength = strength;
		}
		if (r_raw_strength != nullptr) {
			*r_raw_strength = strength;
		}
		if (r_event_index != nullptr) {
			const int32_t index = action_event->get_event_index();
			*r_event_index = index >= 0 ? index : E->events.size();
		}
		return action_event->get_action() == p_action;
	}
	return _find_event(*E, p_event, p_exact_match, r_pressed, r_strength, r_raw_strength, r_event_index) != nullptr;
}

int32_t InputMap::event_get_action_index(const Ref<InputEvent> &p_event, const StringName &p_action,
		bool p_exact_match) const {
	int32_t index = -1;
	const bool found = event_get_action_status(p_event, p_action, p_exact_match, nullptr, nullptr, nullptr, &index);
	return found ? index : -1;
}

void InputMap::load_from_project_settings() {
	input_map.clear();

	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr) {
		List<PropertyInfo> properties;
		settings->get_property_list(&properties);
		for (const List<PropertyInfo>::Element *P = properties.front(); P; P = P->next()) {
			const String &setting = P->get().name;
			if (!setting.begins_with("input/")) {
				continue;
			}
			const String name = setting.substr(setting.find_char('/') + 1);
			const Dictionary action = settings->get_setting_with_override(setting);
			if (!action.has("events")) {
				continue;
			}
			const float deadzone = action.has("deadzone") ? float(action["deadzone"]) : DEFAULT_DEADZONE;
			const Array events = action["events"];
			add_action(name, deadzone);
			for (int i = 0; i < events.size(); i++) {
				const Ref<InputEvent> event = events[i];
				if (event.is_null()) {
					continue;
				}
				action_add_event(name, event);
			}
		}
	}

	emit_signal("project_settings_loaded");
}

void InputMap::_add_action_bind_compat(const StringName &p_action, float p_deadzone) {
	add_action(p_action, p_deadzone);
}

void InputMap::_bind_methods() {
	ClassDB::bind_method("has_action", &InputMap::has_action);
	ClassDB::bind_method("get_actions", &InputMap::get_actions);
	ClassDB::bind_method("add_action", &InputMap::add_action, DEFAULT_DEADZONE);
	ClassDB::bind_method("erase_action", &InputMap::erase_action);
	ClassDB::bind_method("get_action_description", &InputMap::get_action_description);
	ClassDB::bind_method("action_set_deadzone", &InputMap::action_set_deadzone);
	ClassDB::bind_method("action_get_deadzone", &InputMap::action_get_deadzone);
	ClassDB::bind_method("action_add_event", &InputMap::action_add_event);
	ClassDB::bind_method("action_has_event", &InputMap::action_has_event);
	ClassDB::bind_method("action_erase_event", &InputMap::action_erase_event);
	ClassDB::bind_method("action_erase_events", &InputMap::action_erase_events);
	ClassDB::bind_method("action_get_events", &InputMap::action_get_events);
	ClassDB::bind_method("event_is_action", &InputMap::event_is_action, false);
	ClassDB::bind_method("load_from_project_settings", &InputMap::load_from_project_settings);

	ClassDB::add_signal(get_class_static(), MethodInfo("project_settings_loaded"));
}

void InputMap::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("add_action", &InputMap::_add_action_bind_compat, 0.5f);
}
