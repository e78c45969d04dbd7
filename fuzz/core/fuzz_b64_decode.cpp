#include "core/crypto/crypto_core.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Base64 text from text resources, value strings and scripts: decoding any text into a destination
// sized as the callers size it (three bytes per four characters, plus one) never writes past it,
// and whatever decodes encodes and decodes back to the same bytes. A destination too small is
// refused, never overrun.

namespace {

void fuzz_b64_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	const size_t room = p_size / 4 * 3 + 1;
	std::vector<uint8_t> decoded(room);
	size_t written = 0;
	if (CryptoCore::b64_decode(decoded.data(), decoded.size(), &written, p_data, p_size) != OK) {
		return 0;
	}
	fuzz_b64_check(written <= room);

	const String text = CryptoCore::b64_encode_to_string(decoded.data(), written);
	const Vector<uint8_t> ascii = text.to_ascii_buffer();
	fuzz_b64_check(size_t(ascii.size()) == (written + 2) / 3 * 4);
	std::vector<uint8_t> again(written + 1);
	size_t again_written = 0;
	fuzz_b64_check(CryptoCore::b64_decode(again.data(), again.size(), &again_written, ascii.ptr(),
						   size_t(ascii.size())) == OK);
	fuzz_b64_check(again_written == written && memcmp(again.data(), decoded.data(), written) == 0);

	if (written > 0) {
		std::vector<uint8_t> small(written - 1);
		size_t needed = 0;
		fuzz_b64_check(CryptoCore::b64_decode(small.data(), small.size(), &needed, p_data, p_size) != OK);
	}
	return 0;
}
