#include "core/debugger/debugger_marshalls.h"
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
// array of the same size.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<EncodedObjectAsID>();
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
	return 0;
}
