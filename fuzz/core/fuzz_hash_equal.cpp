#include "core/math/vector2.h"
#include "core/os/atomic_flag.h"
#include "core/string/node_path.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"

#include "fuzz/core/fuzz_byte_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Two values built from fuzzer bytes over small domains, so that they are often equal in ways that
// differ in form: signed zeros, NaNs, String against StringName, dictionaries filled in different
// orders, nested containers. Values that hash_compare calls equal must hash equally, and equality
// must be symmetric.

namespace {

constexpr int MAX_DEPTH = 3;

Variant take_value(FuzzByteReader &r_reader, int p_depth) {
	const uint8_t kind = r_reader.take<uint8_t>();
	const uint8_t small = kind >> 4;
	switch (kind % 14) {
		case 0:
			return Variant();
		case 1:
			return bool(small & 1);
		case 2:
			return int64_t(small % 3);
		case 3: {
			const double floats[] = { 0.0, -0.0, NAN, 1.0 };
			return floats[small % 4];
		}
		case 4:
			return String(small % 2 ? "a" : "");
		case 5:
			return StringName(small % 2 ? "a" : "");
		case 6: {
			const float components[] = { 0.0f, -0.0f, NAN, 1.0f };
			return Vector2(components[small % 4], components[(small / 4) % 4]);
		}
		case 7:
			return NodePath(small % 2 ? "a/b" : "");
		case 8: {
			PackedFloat64Array values;
			for (int i = 0; i < small % 3; i++) {
				values.push_back(i % 2 ? NAN : -0.0);
			}
			return values;
		}
		case 9: {
			PackedStringArray values;
			for (int i = 0; i < small % 3; i++) {
				values.push_back(i % 2 ? "a" : "");
			}
			return values;
		}
		case 10: {
			PackedByteArray values;
			for (int i = 0; i < small % 3; i++) {
				values.push_back(uint8_t(i));
			}
			return values;
		}
		case 11:
		case 12: {
			if (p_depth >= MAX_DEPTH) {
				return int64_t(0);
			}
			Array values;
			for (int i = 0; i < small % 4; i++) {
				values.push_back(take_value(r_reader, p_depth + 1));
			}
			return values;
		}
		default: {
			if (p_depth >= MAX_DEPTH) {
				return int64_t(1);
			}
			Dictionary values;
			for (int i = 0; i < small % 4; i++) {
				const Variant key = take_value(r_reader, p_depth + 1);
				values[key] = take_value(r_reader, p_depth + 1);
			}
			return values;
		}
	}
}

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_operators();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const Variant a = take_value(reader, 0);
	const Variant b = take_value(reader, 0);
	const bool semantic = (reader.take<uint8_t>() & 1) != 0;

	const bool equal = a.hash_compare(b, 0, semantic);
	check(equal == b.hash_compare(a, 0, semantic));
	if (equal) {
		check(a.hash() == b.hash());
	}
	check(a.hash() == Variant(a).hash());
	// A value is a key that finds itself.
	Dictionary keys;
	keys[a] = 1;
	check(keys.has(a) || !a.hash_compare(a));
	if (a.hash_compare(b) && b.hash_compare(b)) {
		check(keys.has(b));
	}
	return 0;
}
