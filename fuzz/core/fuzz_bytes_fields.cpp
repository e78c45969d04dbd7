#include "core/variant/variant.h"

#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_bytes_support.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Binary records read from files and packets: every fixed-width read, write and byte swap at any
// offset (the integer extremes included) stays inside the array, never changes its size, and a read
// after a write in bounds gives back the written bits.

namespace {

constexpr int64_t MAX_BYTES = 256;

struct Field {
	const char *decode;
	const char *encode;
	int64_t width;
	bool is_float;
};

const Field FIELDS[] = {
	{ "decode_u8", "encode_u8", 1, false },
	{ "decode_s8", "encode_s8", 1, false },
	{ "decode_u16", "encode_u16", 2, false },
	{ "decode_s16", "encode_s16", 2, false },
	{ "decode_u32", "encode_u32", 4, false },
	{ "decode_s32", "encode_s32", 4, false },
	{ "decode_u64", "encode_u64", 8, false },
	{ "decode_s64", "encode_s64", 8, false },
	{ "decode_half", "encode_half", 2, true },
	{ "decode_float", "encode_float", 4, true },
	{ "decode_double", "encode_double", 8, true },
};

const char *const SWAPS[] = { "bswap16", "bswap32", "bswap64" };

void check_field(Variant &p_bytes, const Field &p_field, int64_t p_offset, int64_t p_value) {
	const PackedByteArray before = p_bytes;
	const bool fits = p_offset >= 0 && p_offset <= before.size() - p_field.width;
	double real = 0;
	memcpy(&real, &p_value, sizeof(real));
	if (p_field.is_float) {
		fuzz_bytes_call(p_bytes, p_field.encode, p_offset, real);
	} else {
		fuzz_bytes_call(p_bytes, p_field.encode, p_offset, p_value);
	}
	const PackedByteArray after = p_bytes;
	if (after.size() != before.size()) {
		abort();
	}
	for (int64_t i = 0; i < after.size(); i++) {
		const bool inside = fits && i >= p_offset && i - p_offset < p_field.width;
		if (!inside && after[i] != before[i]) {
			abort();
		}
	}
	const Variant read = fuzz_bytes_call(p_bytes, p_field.decode, p_offset);
	if (!fits && !read.is_zero_value()) {
		abort();
	}
	if (fits && !p_field.is_float) {
		const uint64_t mask = p_field.width == 8 ? ~uint64_t(0) : (uint64_t(1) << (p_field.width * 8)) - 1;
		if ((uint64_t(int64_t(read)) & mask) != (uint64_t(p_value) & mask)) {
			abort();
		}
	}
}

void check_swap(Variant &p_bytes, const char *p_method, int64_t p_offset, int64_t p_count) {
	const PackedByteArray before = p_bytes;
	fuzz_bytes_call(p_bytes, p_method, p_offset, p_count);
	if (PackedByteArray(p_bytes).size() != before.size()) {
		abort();
	}
	// Swapping the same units twice restores the bytes.
	fuzz_bytes_call(p_bytes, p_method, p_offset, p_count);
	const PackedByteArray after = p_bytes;
	if (after.size() > 0 && memcmp(after.ptr(), before.ptr(), size_t(after.size())) != 0) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_bytes_register_methods();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	PackedByteArray storage;
	storage.resize(reader.take<uint8_t>() % (MAX_BYTES + 1));
	for (int64_t i = 0; i < storage.size(); i++) {
		storage.set(i, uint8_t(i * 31));
	}
	Variant bytes = storage;
	while (reader.more()) {
		const uint8_t pick = reader.take<uint8_t>();
		const int64_t offset = fuzz_bytes_take_offset(reader, storage.size());
		if (pick & 0x80) {
			const int64_t count = (pick & 0x40) ? reader.take<int64_t>() : int64_t(pick & 0x0F) - 1;
			check_swap(bytes, SWAPS[pick % 3], offset, count);
		} else {
			check_field(bytes, FIELDS[pick % (sizeof(FIELDS) / sizeof(FIELDS[0]))], offset, reader.take<int64_t>());
		}
	}
	return 0;
}
