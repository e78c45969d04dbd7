#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Scripts decode any bytes (saves, the network) by name, objects not allowed: decoding must never
// crash, and once the result is gone no object it made may remain.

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
	PackedByteArray bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	const uint32_t objects_before = ObjectDB::get_object_count();
	{
		const Variant argument = bytes;
		const Variant *arguments[] = { &argument };
		Variant value;
		Callable::CallError error;
		Variant::call_utility_function("bytes_to_var", &value, arguments, 1, error);
		if (error.error != Callable::CallError::CALL_OK) {
			abort();
		}
	}
	if (ObjectDB::get_object_count() != objects_before) {
		abort();
	}
	return 0;
}
