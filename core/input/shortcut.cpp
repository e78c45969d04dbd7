#include "core/input/shortcut.h"

#include "core/input/input_event.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/method_arg_type.h"
#include "core/object/property_info.h"
#include "core/string/vformat.h"
#include "core/variant/variant.h"

void Shortcut::set_events(const Array &p_events) {
	for (int i = 0; i < p_events.size(); i++) {
		const Ref<InputEventShortcut> ies = p_events[i];
		FAIL_COND_MSG(ies.is_valid(), "Cannot set a shortcut event to an instance of InputEventShortcut.");
	}
	events = p_events;
	emit_changed();
}

void Shortcut::set_events_from_list(const List<Ref<InputEvent>> &p_events) {
	events.clear();
	for (const List<Ref<InputEvent>>::Element *E = p_events.front(); E; E = E->next()) {
		events.push_back(E->get());
	}
}

bool Shortcut::has_valid_event() const {
	for (int i = 0; i < events.size(); i++) {
		const Ref<InputEvent> ie = events[i];
		if (ie.is_valid()) {
			return true;
		}
	}
	return false;
}

bool Shortcut::matches_event(const Ref<InputEvent> &p_event) const {
	const Ref<InputEventShortcut> ies = p_event;
	if (ies.is_valid() && ies->get_shortcut().ptr() == this) {
		return true;
	}
	for (int i = 0; i < events.size(); i++) {
		const Ref<InputEvent> ie = events[i];
		if (ie.is_valid() && ie->is_match(p_event, true)) {
			return true;
		}
	}
	return false;
}

String Shortcut::get_as_text() const {
	for (int i = 0; i < events.size(); i++) {
		const Ref<InputEvent> ie = events[i];
		if (ie.is_valid()) {
			return ie->as_text();
		}
	}
	return "None";
}

Ref<Shortcut> Shortcut::create_for_action(const StringName &p_action) {
	Ref<InputEventAction> event;
	event.instantiate();
	event->set_action(p_action);

	Array shortcut_events;
	shortcut_events.push_back(event);

	Ref<Shortcut> shortcut;
	shortcut.instantiate();
	shortcut->set_events(shortcut_events);
	return shortcut;
}

bool Shortcut::are_event_arrays_equal(const Array &p_event_array1, const Array &p_event_array2) {
	if (p_event_array1.size() != p_event_array2.size()) {
		return false;
	}
	bool is_same = true;
	for (int i = 0; i < p_event_array1.size() && is_same; i++) {
		const Ref<InputEvent> ie_1 = p_event_array1[i];
		const Ref<InputEvent> ie_2 = p_event_array2[i];
		// An element that is no event matches nothing.
		is_same = ie_1.is_valid() && ie_1->is_match(ie_2, true);
	}
	return is_same;
}

void Shortcut::_bind_methods() {
	ClassDB::bind_method("set_events", &Shortcut::set_events);
	ClassDB::bind_method("get_events", &Shortcut::get_events);
	ClassDB::bind_method("has_valid_event", &Shortcut::has_valid_event);
	ClassDB::bind_method("matches_event", &Shortcut::matches_event);
	ClassDB::bind_method("get_as_text", &Shortcut::get_as_text);

	ClassDB::add_property(get_class_static(),
			PropertyInfo(Variant::ARRAY, "events", PROPERTY_HINT_ARRAY_TYPE,
					vformat("%s/%s:%s", int32_t(Variant::OBJECT), int32_t(PROPERTY_HINT_RESOURCE_TYPE), "InputEvent")),
			"set_events", "get_events");
}
