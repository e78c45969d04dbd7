#pragma once

#include "core/input/input_event.h"
#include "core/input/input_registration.h"
#include "core/object/object.h"
#include "core/string/ustring.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/string/string_test_support.h"

#include <string>

// Counts the emissions of one signal of one object for as long as it lives.
class InputSignalCounter : public Object {
	OVCLASS(InputSignalCounter, Object);

public:
	int count = 0;
	void bump() { count++; }
};

// The input classes registered as start-up registers them.
inline void ensure_input_classes_registered() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		register_input_classes();
		InputSignalCounter::initialize_class();
		registered = true;
	}
}

inline std::string input_test_text(const String &p_text) {
	return bytes_of(p_text.to_utf8_bytes());
}

template <class T>
Ref<T> input_test_new() {
	Ref<T> event;
	event.instantiate();
	return event;
}
