#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/variant/variant.h"

#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_bytes_support.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Encoded values from save files and packets, read at any offset without objects: the three readers
// agree (a value is there exactly when its size is positive), the size stays within the bytes left,
// and a value read is never an object made from the data.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	ClassDB::register_class<EncodedObjectAsID>();
	fuzz_clean_up_classes_at_exit();
	fuzz_bytes_register_methods();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const uint8_t pick = reader.take<uint8_t>();
	PackedByteArray input;
	while (reader.more()) {
		input.push_back(reader.take<uint8_t>());
	}
	Variant bytes = input;
	const int64_t offset = pick < 8 ? fuzz_bytes_take_offset(reader, input.size()) : int64_t(pick % 16);

	const bool present = fuzz_bytes_call(bytes, "has_encoded_var", offset, false);
	const int64_t size = fuzz_bytes_call(bytes, "decode_var_size", offset, false);
	const Variant value = fuzz_bytes_call(bytes, "decode_var", offset, false);
	if (present != (size > 0) || (!present && value.get_type() != Variant::NIL)) {
		abort();
	}
	// The size counts the padding after the value, which the data may end without.
	if (offset >= 0 && offset <= input.size() && size > input.size() - offset + 3) {
		abort();
	}
	if (value.get_type() == Variant::OBJECT && value.get_live_object() != nullptr &&
			value.get_live_object()->get_class_name() != StringName("EncodedObjectAsID")) {
		abort();
	}
	return 0;
}
