#include "core/object/object_db.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"

#include <cstdint>
#include <cstdlib>

// Scripts convert any text to a value by name: reading must never crash, and it never makes an
// object, whatever the text asks for.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	register_variant_operators();
	register_utility_functions();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	const Variant argument = text;
	const Variant *arguments[] = { &argument };
	const uint32_t objects_before = ObjectDB::get_object_count();
	Variant value;
	Callable::CallError error;
	Variant::call_utility_function("str_to_var", &value, arguments, 1, error);
	if (error.error != Callable::CallError::CALL_OK || ObjectDB::get_object_count() != objects_before) {
		abort();
	}
	if (value.get_type() == Variant::OBJECT && value.get_live_object() != nullptr) {
		abort();
	}
	return 0;
}
