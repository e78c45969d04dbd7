#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <cstdlib>

// Bytes from files, saves and the network reach the value decoder. With objects refused nothing may
// be made but id holders; with objects allowed only the registered classes below can be, and every
// object a failed decode made must be given back. Whatever decodes must encode again.

namespace {

class FuzzDecodeCounted : public RefCounted {
	OVCLASS(FuzzDecodeCounted, RefCounted);

public:
	Variant stored;
	void set_stored(const Variant &p_value) { stored = p_value; }
	Variant get_stored() const { return stored; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_stored", &FuzzDecodeCounted::set_stored);
		ClassDB::bind_method("get_stored", &FuzzDecodeCounted::get_stored);
		ClassDB::add_property("FuzzDecodeCounted", PropertyInfo(Variant::NIL, "stored"), "set_stored", "get_stored");
	}
};

class FuzzDecodePlain : public Object {
	OVCLASS(FuzzDecodePlain, Object);

public:
	int64_t number = 0;
	void set_number(int64_t p_value) { number = p_value; }
	int64_t get_number() const { return number; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_number", &FuzzDecodePlain::set_number);
		ClassDB::bind_method("get_number", &FuzzDecodePlain::get_number);
		ClassDB::add_property("FuzzDecodePlain", PropertyInfo(Variant::INT, "number"), "set_number", "get_number");
	}
};

// Plain objects belong to whoever decoded them, wherever they sit in the value.
void free_plain_objects(const Variant &p_value, int p_depth) {
	if (p_depth > MAX_VARIANT_ENCODING_DEPTH) {
		return;
	}
	if (p_value.get_type() == Variant::OBJECT) {
		Object *object = p_value.get_live_object();
		if (object != nullptr && !object->get_instance_id().is_ref_counted()) {
			memdelete(object);
		}
	} else if (p_value.get_type() == Variant::ARRAY) {
		const Array array = p_value;
		for (int32_t i = 0; i < array.size(); i++) {
			free_plain_objects(array[i], p_depth + 1);
		}
	} else if (p_value.get_type() == Variant::DICTIONARY) {
		const Dictionary dictionary = p_value;
		for (Dictionary::ConstIterator it = dictionary.begin(); it != dictionary.end(); ++it) {
			free_plain_objects(it.key(), p_depth + 1);
			free_plain_objects(it.value(), p_depth + 1);
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<EncodedObjectAsID>();
		ClassDB::register_class<FuzzDecodeCounted>();
		ClassDB::register_class<FuzzDecodePlain>();
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;
	if (p_size < 1) {
		return 0;
	}
	const bool allow_objects = (p_data[0] & 1) != 0;
	const uint8_t *bytes = p_data + 1;
	const int length = int(p_size - 1);

	Variant value;
	int consumed = 0;
	if (decode_variant(value, bytes, length, &consumed, allow_objects) != OK) {
		if (value.get_type() != Variant::NIL) {
			__builtin_trap(); // A failed decode leaves the output alone.
		}
		return 0;
	}
	if (consumed < 4 || consumed > length + 3) {
		__builtin_trap(); // Only a byte array's padding may lie past the end.
	}
	int encoded_length = 0;
	encode_variant(value, nullptr, encoded_length, allow_objects);
	free_plain_objects(value, 0);
	return 0;
}
