#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_parser.h"

#include <cstdint>
#include <cstdlib>

// The text-to-value conversion: any UTF-8 text read as one value from a string stream, objects not
// allowed. Reading must never crash, and it never makes an object.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	VariantParser::StreamString stream(text);
	Variant value;
	String error;
	int32_t line = 0;
	const Error err = VariantParser::read_stream_value(&stream, value, error, line);
	if (err == OK && value.get_type() == Variant::OBJECT && value.get_live_object() != nullptr) {
		abort();
	}
	return 0;
}
