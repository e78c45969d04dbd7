#include "core/variant/variant.h"

#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_bytes_support.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Untrusted compressed bytes through the byte-array methods, in every mode (and some that are not
// modes): decompress never gives more than the room asked for, decompress_dynamic never more than its
// cap, and the source array is never changed.

namespace {

bool same_bytes(const PackedByteArray &p_a, const PackedByteArray &p_b) {
	return p_a.size() == p_b.size() && (p_a.is_empty() || memcmp(p_a.ptr(), p_b.ptr(), size_t(p_a.size())) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_bytes_register_methods();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const int64_t mode = int64_t(reader.take<uint8_t>() % 7) - 1;
	const int64_t room = int64_t(reader.take<uint16_t>() % 20000) - 1;
	PackedByteArray input;
	while (reader.more()) {
		input.push_back(reader.take<uint8_t>());
	}
	Variant bytes = input;

	const PackedByteArray decompressed = fuzz_bytes_call(bytes, "decompress", room, mode);
	if (decompressed.size() > (room < 0 ? 0 : room)) {
		abort();
	}
	const int64_t cap = room + 1;
	const PackedByteArray dynamic = fuzz_bytes_call(bytes, "decompress_dynamic", cap, mode);
	if (dynamic.size() > cap) {
		abort();
	}
	// Whatever the input, compressing it and decompressing gives it back.
	const int64_t compressing_mode = mode < 0 || mode > 3 ? 1 : mode;
	Variant packed = fuzz_bytes_call(bytes, "compress", compressing_mode);
	const PackedByteArray restored = fuzz_bytes_call(packed, "decompress", input.size(), compressing_mode);
	if (!input.is_empty() && !same_bytes(restored, input)) {
		abort();
	}
	if (!same_bytes(PackedByteArray(bytes), input)) {
		abort();
	}
	return 0;
}
