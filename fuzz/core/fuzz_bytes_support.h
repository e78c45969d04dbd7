#pragma once

#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

// Shared by the byte-array method targets: the method registry set up once, calls by name that must
// succeed as calls (the method itself may refuse its input), and offsets that lean toward the edges.

inline void fuzz_bytes_register_methods() {
	StringName::setup();
	register_variant_methods();
	// The tables hold values from the variant pools, which must be empty when they go away.
	atexit([] { unregister_variant_methods(); });
}

template <class... A>
Variant fuzz_bytes_call(Variant &p_base, const char *p_method, const A &...p_args) {
	const Variant values[] = { Variant(), Variant(p_args)... };
	const Variant *pointers[sizeof...(A) + 1];
	for (size_t i = 0; i < sizeof...(A); i++) {
		pointers[i] = &values[i + 1];
	}
	Variant result;
	Callable::CallError error;
	p_base.callp(StringName(p_method), pointers, int(sizeof...(A)), result, error);
	if (error.error != Callable::CallError::CALL_OK) {
		abort();
	}
	return result;
}

// An offset near an end of the array or of the integer range, or any 64-bit value.
inline int64_t fuzz_bytes_take_offset(FuzzByteReader &r_reader, int64_t p_size) {
	const uint8_t pick = r_reader.take<uint8_t>();
	const int64_t near = int64_t(pick >> 3) - 16;
	switch (pick & 7) {
		case 0:
			return std::numeric_limits<int64_t>::min() + (pick >> 3);
		case 1:
			return std::numeric_limits<int64_t>::max() - (pick >> 3);
		case 2:
			return r_reader.take<int64_t>();
		case 3:
		case 4:
			return p_size + near;
		default:
			return near + 16;
	}
}
