#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "fuzz/core/fuzz_bytes_support.h"

#include <cstdint>
#include <cstdlib>

// Text read from files and packets in each encoding: any bytes decode to a string without reading
// past the array, hex_encode gives two digits per byte, and the array is never changed.

namespace {

const char *const DECODERS[] = { "get_string_from_ascii", "get_string_from_utf8", "get_string_from_utf16",
	"get_string_from_utf32", "get_string_from_wchar" };

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_bytes_register_methods();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	PackedByteArray input;
	input.resize(int64_t(p_size));
	for (size_t i = 0; i < p_size; i++) {
		input.set(int64_t(i), p_data[i]);
	}
	Variant bytes = input;
	for (const char *decoder : DECODERS) {
		const Variant text = fuzz_bytes_call(bytes, decoder);
		if (text.get_type() != Variant::STRING || String(text).length() > int64_t(p_size)) {
			abort();
		}
	}
	const String hex = fuzz_bytes_call(bytes, "hex_encode");
	if (hex.length() != int64_t(p_size) * 2) {
		abort();
	}
	const PackedByteArray after = bytes;
	if (after.size() != int64_t(p_size) || (p_size > 0 && memcmp(after.ptr(), p_data, p_size) != 0)) {
		abort();
	}
	return 0;
}
