#include "core/io/delta_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Deltas come from downloaded patch packs. The first byte picks how the input is used: as a whole
// delta, as the frame behind a valid header, or as new bytes whose encoded delta is then damaged at a
// position and with a value taken from the input. Decoding must fail cleanly or give back exactly
// what was encoded, and never reserve more than the delta can produce.

namespace {

// The old bytes every delta is decoded against.
Vector<uint8_t> old_bytes() {
	Vector<uint8_t> bytes;
	for (int i = 0; i < 4096; i++) {
		bytes.push_back(uint8_t((i * 31) ^ (i >> 3)));
	}
	return bytes;
}

Span<uint8_t> view(const Vector<uint8_t> &p_bytes) {
	return Span<uint8_t>(p_bytes.ptr(), uint64_t(p_bytes.size()));
}

void decode_damaged_encoding(const Vector<uint8_t> &p_old, const uint8_t *p_data, size_t p_size) {
	if (p_size < 3) {
		return;
	}
	const uint8_t where = p_data[0];
	const uint8_t flip = p_data[1];
	const Span<uint8_t> new_bytes(p_data + 2, p_size - 2);
	Vector<uint8_t> delta;
	if (DeltaEncoding::encode_delta(view(p_old), new_bytes, delta, 1 + (where % 5)) != OK) {
		__builtin_trap();
	}
	Vector<uint8_t> decoded;
	if (DeltaEncoding::decode_delta(view(p_old), view(delta), decoded) != OK ||
			uint64_t(decoded.size()) != new_bytes.size() ||
			(new_bytes.size() > 0 && memcmp(decoded.ptr(), new_bytes.ptr(), new_bytes.size()) != 0)) {
		__builtin_trap();
	}
	delta.ptrw()[where % delta.size()] ^= flip;
	DeltaEncoding::decode_delta(view(p_old), view(delta), decoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const Vector<uint8_t> old = old_bytes();
	if (p_size < 1) {
		return 0;
	}
	const uint8_t mode = p_data[0] % 3;
	const uint8_t *rest = p_data + 1;
	const size_t rest_size = p_size - 1;

	Vector<uint8_t> decoded;
	if (mode == 0) {
		DeltaEncoding::decode_delta(view(old), Span<uint8_t>(rest, rest_size), decoded);
	} else if (mode == 1) {
		Vector<uint8_t> delta;
		for (uint8_t byte : DeltaEncoding::DELTA_MAGIC) {
			delta.push_back(byte);
		}
		delta.push_back(DeltaEncoding::DELTA_VERSION_NUMBER);
		for (size_t i = 0; i < rest_size; i++) {
			delta.push_back(rest[i]);
		}
		if (DeltaEncoding::decode_delta(view(old), view(delta), decoded) == OK &&
				uint64_t(decoded.size()) > uint64_t(delta.size()) * 131072u) {
			__builtin_trap();
		}
	} else {
		decode_damaged_encoding(old, rest, rest_size);
	}
	return 0;
}
