#include "core/io/json.h"
#include "core/object/object.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// JSON text from files, scripts and network peers: parsing never crashes or hangs, a failure always
// has a message, and whatever parses is written back as text that parses again.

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
	const Error err = json->parse(text, true);
	if (err != OK) {
		if (json->get_error_message().is_empty() || json->get_error_line() < 0) {
			abort();
		}
		return 0;
	}
	const String written = JSON::stringify(json->get_data(), "\t", true, true);
	Ref<JSON> again;
	again.instantiate();
	if (again->parse(written) != OK) {
		abort();
	}
	return 0;
}
