#include "core/debugger/debugger_marshalls.h"
#include "core/input/input_event.h"
#include "core/input/input_registration.h"
#include "core/input/shortcut.h"
#include "core/io/resource.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstdlib>

// Arrays a debugger client sends reach the record readers after the value decoder. Each reader must
// refuse a malformed array without reading past its end; whatever it accepts must write back to an
// array of the same size. A key list that gives a shortcut writes back one pair per event.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<EncodedObjectAsID>();
		ClassDB::register_class<RefCounted>();
		ClassDB::register_class<Resource>();
		register_input_classes();
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;

	Variant value;
	if (decode_variant(value, p_data, int(p_size), nullptr, false) != OK || value.get_type() != Variant::ARRAY) {
		return 0;
	}
	const Array arr = value;

	ScriptStackDump dump;
	if (dump.deserialize(arr) && dump.serialize().size() != arr.size()) {
		abort();
	}
	ScriptStackVariable variable;
	if (variable.deserialize(arr) && variable.serialize().size() != 5) {
		abort();
	}
	OutputError error;
	if (error.deserialize(arr) && error.serialize().size() != arr.size()) {
		abort();
	}
	const Ref<Shortcut> shortcut = DebuggerMarshalls::deserialize_key_shortcut(arr);
	if (shortcut.is_valid() && DebuggerMarshalls::serialize_key_shortcut(shortcut).size() != 2 * shortcut->get_events().size()) {
		abort();
	}
	return 0;
}
