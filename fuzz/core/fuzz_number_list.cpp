#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant_parser.h"

#include <cstdint>
#include <cstdlib>

// Constructor argument lists as text files give them: the first byte picks the element type, the rest
// is the text (Latin-1). Reading must never crash, and a failure must name one of the three positions.

namespace {

template <class T>
void read_list(const String &p_text) {
	VariantParser::StreamString stream(p_text);
	Vector<T> list;
	int32_t line = 0;
	String error;
	const Error err = VariantParser::parse_number_list(&stream, list, line, error);
	if (err == OK) {
		if (!error.is_empty()) {
			abort();
		}
		return;
	}
	if (err != ERR_PARSE_ERROR) {
		abort();
	}
	if (error != "Expected '(' in constructor" && error != "Expected float in constructor" &&
			error != "Expected ',' or ')' in constructor") {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Malformed numbers are reported; the reports are not what is tested here.
	StringName::setup();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return 0;
	}
	const String text(reinterpret_cast<const char *>(p_data + 1), int64_t(p_size - 1));
	switch (p_data[0] % 4) {
		case 0:
			read_list<float>(text);
			break;
		case 1:
			read_list<int32_t>(text);
			break;
		case 2:
			read_list<int64_t>(text);
			break;
		default:
			read_list<double>(text);
			break;
	}
	return 0;
}
