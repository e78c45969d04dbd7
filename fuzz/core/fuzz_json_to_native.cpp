#include "core/io/json.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Parsed JSON decoded to values with objects refused, as every caller with outside data decodes it:
// decoding never crashes and never creates an object, whatever the "type" keys name.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	JSON::initialize_class();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	Ref<JSON> json;
	json.instantiate();
	if (json->parse(text) != OK) {
		return 0;
	}
	const uint32_t objects_before = ObjectDB::get_object_count();
	const Variant value = JSON::to_native(json->get_data(), false);
	if (ObjectDB::get_object_count() != objects_before) {
		abort();
	}
	if (value.get_type() == Variant::OBJECT && value.get_live_object() != nullptr) {
		abort();
	}
	return 0;
}
