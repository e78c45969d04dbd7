#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/string/string_name.h"

#include <cstdlib>

#include "fuzz/core/fuzz_object_byte_reader.h"

// Names and values from resource files, animation tracks and scripts reach set, get and the path
// forms: any name, path and value must end in a report or an invalid flag, never a crash.

namespace {

class FuzzSetGet : public Object {
	OVCLASS(FuzzSetGet, Object);

public:
	Variant stored;
	int64_t number = 0;
	void set_stored(const Variant &p_value) { stored = p_value; }
	Variant get_stored() const { return stored; }
	void set_number(int64_t p_value) { number = p_value; }
	int64_t get_number() const { return number; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_stored", &FuzzSetGet::set_stored);
		ClassDB::bind_method("get_stored", &FuzzSetGet::get_stored);
		ClassDB::bind_method("set_number", &FuzzSetGet::set_number);
		ClassDB::bind_method("get_number", &FuzzSetGet::get_number);
		ClassDB::add_property("FuzzSetGet", PropertyInfo(Variant::NIL, "stored"), "set_stored", "get_stored");
		ClassDB::add_property("FuzzSetGet", PropertyInfo(Variant::INT, "number"), "set_number", "get_number");
	}
};

const char *const NAMES[] = { "stored", "number", "script", "metadata/a", "metadata/b", "metadata/", "metadata/9",
	"NOTIFICATION_PREDELETE", "get_number", "free", "property_list_changed", "x", "" };

StringName read_name(ObjectFuzzReader &r) {
	const uint8_t pick = r.byte();
	if (pick % 4 == 0) {
		return StringName(r.text());
	}
	return StringName(NAMES[pick % (sizeof(NAMES) / sizeof(NAMES[0]))]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<FuzzSetGet>();
		// The class database lives for the whole run; its teardown gives its records back at exit.
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;

	ObjectFuzzReader r{ p_data, p_size };
	FuzzSetGet *object = memnew(FuzzSetGet);
	while (r.more()) {
		bool valid = false;
		switch (r.byte() % 6) {
			case 0:
				object->set(read_name(r), r.value(object), &valid);
				break;
			case 1:
				object->get(read_name(r), &valid);
				break;
			case 2: {
				Vector<StringName> path;
				const int count = r.byte() % 4;
				for (int i = 0; i < count; i++) {
					path.push_back(read_name(r));
				}
				object->set_indexed(path, r.value(object), &valid);
				object->get_indexed(path, &valid);
				break;
			}
			case 3:
				object->set_meta(read_name(r), r.value(object));
				break;
			case 4: {
				List<PropertyInfo> list;
				object->get_property_list(&list, r.byte() % 2 == 0);
				break;
			}
			default:
				object->set_keyed(r.value(object), r.value(object), &valid);
				break;
		}
	}
	// Values that hold the object itself must not outlive it.
	object->stored = Variant();
	memdelete(object);
	return 0;
}
