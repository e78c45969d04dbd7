#pragma once

#include "core/io/resource.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/array.h"

class InputEvent;

// One command's trigger as a list of input events, any of which fires it. Buttons and menus hold
// shortcuts and test incoming events with matches_event. The events array is shared with whoever set
// or read it, so changes through either handle are seen at once, without a "changed" notice.
class Shortcut : public Resource {
	OVCLASS(Shortcut, Resource);

	// Meant to hold InputEvent references; any other value is passed over by every reader.
	Array events;

protected:
	static void _bind_methods();

public:
	// Refuses an array holding a shortcut event, keeping the previous events.
	void set_events(const Array &p_events);
	// Clears the current array (shared with the last set_events caller) and refills it; no notice.
	void set_events_from_list(const List<Ref<InputEvent>> &p_events);
	Array get_events() const { return events; }

	bool has_valid_event() const;
	// A shortcut event carrying this shortcut, or an event that exactly matches one of ours.
	bool matches_event(const Ref<InputEvent> &p_event) const;
	// The first event's text, or "None".
	String get_as_text() const;

	// A shortcut whose only event is an action event for p_action.
	static Ref<Shortcut> create_for_action(const StringName &p_action);
	// Element by element, each an exact match of the other.
	static bool are_event_arrays_equal(const Array &p_event_array1, const Array &p_event_array2);
};
