#include "core/config/project_settings.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/input/shortcut.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_parser.h"

#include <cstdint>
#include <cstdlib>

// The input map's loading over settings a project file may hold: the text is read as one value, as
// the settings reader reads a project file (event objects allowed), and each key of the dictionary
// becomes a setting. Then the map loads the "input/" settings and every bound event is matched
// against every action and printed. Nothing may crash, whatever the settings hold: no dictionary,
// "events" no array, a text dead zone, NaN axis values, any button, key or device.
//
// Input: a value in the engine's text form, normally {"input/name": {"deadzone": ..., "events": [...]}}.

namespace {

// Only the event classes can be made from the text: the settings and the map themselves are made
// here, once.
void fuzz_input_map_register_classes() {
	ClassDB::register_class<Shortcut>();
	ClassDB::register_abstract_class<InputEvent>();
	ClassDB::register_abstract_class<InputEventFromWindow>();
	ClassDB::register_abstract_class<InputEventWithModifiers>();
	ClassDB::register_class<InputEventKey>();
	ClassDB::register_abstract_class<InputEventMouse>();
	ClassDB::register_class<InputEventMouseButton>();
	ClassDB::register_class<InputEventMouseMotion>();
	ClassDB::register_class<InputEventJoypadMotion>();
	ClassDB::register_class<InputEventJoypadButton>();
	ClassDB::register_class<InputEventScreenTouch>();
	ClassDB::register_class<InputEventScreenDrag>();
	ClassDB::register_abstract_class<InputEventGesture>();
	ClassDB::register_class<InputEventMagnifyGesture>();
	ClassDB::register_class<InputEventPanGesture>();
	ClassDB::register_class<InputEventAction>();
	ClassDB::register_class<InputEventMIDI>();
	ClassDB::register_class<InputEventShortcut>();
}

void fuzz_input_map_exercise(InputMap *p_map) {
	const TypedArray<StringName> actions = p_map->get_actions();
	for (int i = 0; i < actions.size(); i++) {
		const StringName action = actions[i];
		(void)p_map->get_action_description(action);
		const TypedArray<InputEvent> events = p_map->action_get_events(action);
		for (int e = 0; e < events.size(); e++) {
			const Ref<InputEvent> event = events[e];
			(void)event->as_text();
			(void)event->_to_string();
			(void)event->xformed_by(Transform2D(0.5f, Vector2(3, 4)), Vector2(1, 1));
			for (int j = 0; j < actions.size(); j++) {
				bool pressed = false;
				float strength = 0.0f;
				float raw = 0.0f;
				int32_t index = -1;
				(void)p_map->event_get_action_status(event, actions[j], false, &pressed, &strength, &raw, &index);
				(void)p_map->event_get_action_index(event, actions[j], true);
			}
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static InputMap *map = [] {
		Thread::make_main_thread();
		StringName::setup();
		register_variant_constructors();
		Object::initialize_class();
		fuzz_input_map_register_classes();
		// The class database lives for the whole run; its teardown gives its records back at exit,
		// after the store and the map are gone.
		atexit([] { ClassDB::cleanup(); });
		memnew(ProjectSettings);
		atexit([] { memdelete(ProjectSettings::get_singleton()); });
		InputMap *made = memnew(InputMap);
		atexit([] { memdelete(InputMap::get_singleton()); });
		return made;
	}();
	ProjectSettings *settings = ProjectSettings::get_singleton();

	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	VariantParser::StreamString stream(text);
	Variant value;
	String error;
	int32_t line = 0;
	if (VariantParser::read_stream_value(&stream, value, error, line, nullptr, true) != OK ||
			value.get_type() != Variant::DICTIONARY) {
		return 0;
	}

	const Dictionary entries = value;
	const Array names = entries.keys();
	for (int i = 0; i < names.size(); i++) {
		settings->set_setting(String(names[i]), entries[names[i]]);
	}
	map->load_from_project_settings();
	fuzz_input_map_exercise(map);

	// The next input starts from empty settings and an empty map.
	for (int i = 0; i < names.size(); i++) {
		settings->set_setting(String(names[i]), Variant());
	}
	map->load_from_project_settings();
	return 0;
}
