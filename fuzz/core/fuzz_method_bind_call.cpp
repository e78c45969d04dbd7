#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/string/string_name.h"

#include <cstdlib>

#include "fuzz/core/fuzz_object_byte_reader.h"

// Bound methods receive any Variants in any number from scripts, callables, deferred calls and the
// network: counts, defaults and conversions must end in a result or a call error, never a crash.

namespace {

class FuzzBinds : public Object {
	OVCLASS(FuzzBinds, Object);

public:
	int64_t add(int64_t p_a, int64_t p_b) { return int64_t(uint64_t(p_a) + uint64_t(p_b)); }
	String join(const String &p_a, const String &p_b, int64_t p_times) const {
		String result = p_a;
		for (int64_t i = 0; i < (p_times & 3); i++) {
			result += p_b;
		}
		return result;
	}
	void take_object(Object *p_object) { last_object = p_object != nullptr; }
	double scale(double p_value, float p_by) { return p_value * double(p_by); }
	Array wrap(const Variant &p_value, const Dictionary &p_dictionary) {
		Array array;
		array.push_back(p_value);
		array.push_back(p_dictionary.size());
		return array;
	}
	bool flag(bool p_value) const { return !p_value; }
	Error code(int64_t p_value) { return p_value > 0 ? OK : ERR_INVALID_PARAMETER; }
	static int64_t twice(int64_t p_value) { return p_value * 2; }
	bool last_object = false;

protected:
	static void _bind_methods() {
		ClassDB::bind_method("add", &FuzzBinds::add, int64_t(1));
		ClassDB::bind_method("join", &FuzzBinds::join, String("-"), int64_t(2));
		ClassDB::bind_method("take_object", &FuzzBinds::take_object);
		ClassDB::bind_method("scale", &FuzzBinds::scale, 2.0f);
		ClassDB::bind_method("wrap", &FuzzBinds::wrap);
		ClassDB::bind_method("flag", &FuzzBinds::flag);
		ClassDB::bind_method("code", &FuzzBinds::code);
	}
};

const char *const METHODS[] = { "add", "join", "take_object", "scale", "wrap", "flag", "code", "get_class",
	"is_class", "has_method", "get_meta", "has_meta", "get", "to_string", "missing" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<FuzzBinds>();
		// The class database lives for the whole run; its teardown gives its records back at exit.
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;

	ObjectFuzzReader r{ p_data, p_size };
	FuzzBinds *object = memnew(FuzzBinds);
	Object *other = memnew(Object);
	while (r.more()) {
		const StringName method = METHODS[r.byte() % (sizeof(METHODS) / sizeof(METHODS[0]))];
		Variant values[6];
		const Variant *pointers[6] = {};
		const int count = r.byte() % 7;
		for (int i = 0; i < count; i++) {
			values[i] = r.value(r.byte() % 2 == 0 ? object : other);
			pointers[i] = &values[i];
		}
		Callable::CallError error;
		if (r.byte() % 2 == 0) {
			object->callp(method, pointers, count, error);
		} else {
			object->callp_const(method, pointers, count, error);
		}
	}
	memdelete(other);
	memdelete(object);
	return 0;
}
