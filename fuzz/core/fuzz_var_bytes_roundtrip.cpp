#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Whatever value the bytes decode to must encode and decode again to an equal value. Objects travel
// as ids, which name the holder made on decoding rather than the original, so values holding one are
// left out.

namespace {

Variant call(const char *p_name, const Variant &p_argument) {
	const Variant *arguments[] = { &p_argument };
	Variant result;
	Callable::CallError error;
	Variant::call_utility_function(p_name, &result, arguments, 1, error);
	return result;
}

bool holds_object(const Variant &p_value, int p_depth) {
	if (p_depth > 1100) {
		return true; // Deeper than any decodable value; never reached.
	}
	switch (p_value.get_type()) {
		case Variant::OBJECT:
			return true;
		case Variant::ARRAY: {
			const Array array = p_value;
			for (int64_t i = 0; i < array.size(); i++) {
				if (holds_object(array[i], p_depth + 1)) {
					return true;
				}
			}
			return false;
		}
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_value;
			const Array keys = dictionary.keys();
			for (int64_t i = 0; i < keys.size(); i++) {
				if (holds_object(keys[i], p_depth + 1) || holds_object(dictionary[keys[i]], p_depth + 1)) {
					return true;
				}
			}
			return false;
		}
		default:
			return false;
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	// Decoding an object id makes its holder class; its records are released at exit.
	Object::initialize_class();
	ClassDB::register_class<EncodedObjectAsID>();
	fuzz_clean_up_classes_at_exit();
	register_variant_constructors();
	register_variant_operators();
	register_utility_functions();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	PackedByteArray input;
	input.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(input.ptrw(), p_data, p_size);
	}
	const Variant value = call("bytes_to_var", input);
	if (value.get_type() == Variant::NIL || holds_object(value, 0)) {
		return 0;
	}
	const PackedByteArray encoded = call("var_to_bytes", value);
	if (encoded.is_empty()) {
		abort(); // A decoded value always encodes.
	}
	// Values are compared through their encodings: a NaN inside a container makes the containers
	// unequal, though the round trip kept every bit.
	const Variant again = call("bytes_to_var", encoded);
	const PackedByteArray encoded_again = call("var_to_bytes", again);
	if (again.get_type() != value.get_type() || !(Variant(encoded_again) == Variant(encoded))) {
		abort();
	}
	return 0;
}
