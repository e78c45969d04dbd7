#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Bytes from files and the network read as other packed arrays: any length and any bits, signalling
// NaNs included, must come back through to_byte_array unchanged, and a length that does not fit gives
// an empty array. Floats holding NaN, which the element less-than does not order, go through sort,
// which must stay inside the array and keep every bit pattern.

namespace {

constexpr size_t MAX_BYTES = 4096;

struct Reinterpretation {
	const char *method;
	int64_t element_size;
};

const Reinterpretation REINTERPRETATIONS[] = {
	{ "to_int32_array", 4 },
	{ "to_int64_array", 8 },
	{ "to_float32_array", 4 },
	{ "to_float64_array", 8 },
	{ "to_vector2_array", 8 },
	{ "to_vector3_array", 12 },
	{ "to_vector4_array", 16 },
	{ "to_color_array", 16 },
};

Variant call(const Variant &p_base, const char *p_method, const Variant **p_args = nullptr, int p_count = 0) {
	Variant base = p_base;
	Variant result;
	Callable::CallError error;
	base.callp(StringName(p_method), p_args, p_count, result, error);
	if (error.error != Callable::CallError::CALL_OK) {
		abort();
	}
	return result;
}

PackedByteArray take_bytes(FuzzByteReader &r_reader) {
	PackedByteArray bytes;
	while (r_reader.more() && size_t(bytes.size()) < MAX_BYTES) {
		bytes.push_back(r_reader.take<uint8_t>());
	}
	return bytes;
}

void check_round_trips(const PackedByteArray &p_bytes) {
	const Variant source = p_bytes;
	for (const Reinterpretation &r : REINTERPRETATIONS) {
		const Variant converted = call(source, r.method);
		const int64_t count = int64_t(call(converted, "size"));
		if (p_bytes.size() % r.element_size != 0) {
			if (count != 0) {
				abort();
			}
			continue;
		}
		if (count != p_bytes.size() / r.element_size) {
			abort();
		}
		const PackedByteArray back = call(converted, "to_byte_array");
		if (back.size() != p_bytes.size() || (back.size() > 0 && memcmp(back.ptr(), p_bytes.ptr(), size_t(back.size())) != 0)) {
			abort();
		}
	}
}

template <class T>
std::vector<uint8_t> sorted_bytes_of_elements(const Vector<T> &p_array) {
	std::vector<std::vector<uint8_t>> elements;
	for (int64_t i = 0; i < p_array.size(); i++) {
		const uint8_t *element = reinterpret_cast<const uint8_t *>(p_array.ptr() + i);
		elements.emplace_back(element, element + sizeof(T));
	}
	std::sort(elements.begin(), elements.end());
	std::vector<uint8_t> flat;
	for (const std::vector<uint8_t> &element : elements) {
		flat.insert(flat.end(), element.begin(), element.end());
	}
	return flat;
}

// The bytes become elements of T; NaNs come in both from the bits and from the frequent
// all-ones exponents that the mask below makes.
template <class T>
void check_sort(const PackedByteArray &p_bytes, bool p_mask) {
	const int64_t count = p_bytes.size() / int64_t(sizeof(T));
	Vector<T> elements;
	elements.resize(count);
	if (count > 0) {
		memcpy(elements.ptrw(), p_bytes.ptr(), size_t(count) * sizeof(T));
	}
	if (p_mask) {
		uint8_t *raw = reinterpret_cast<uint8_t *>(elements.ptrw());
		for (int64_t i = 0; i < count; i++) {
			if (raw[i * int64_t(sizeof(T))] % 3 == 0) {
				raw[(i + 1) * int64_t(sizeof(T)) - 1] |= 0x7f; // Exponent high bits set: a NaN or an infinity.
				raw[(i + 1) * int64_t(sizeof(T)) - 2] |= 0xf0;
			}
		}
	}
	const std::vector<uint8_t> before = sorted_bytes_of_elements(elements);
	Variant value = elements;
	elements = Vector<T>();
	call(value, "sort");
	const Vector<T> sorted = value;
	if (sorted.size() != count || sorted_bytes_of_elements(sorted) != before) {
		abort();
	}
	if (count > 0) {
		const Variant probe = sorted[0];
		const Variant before_flag = false;
		const Variant *args[] = { &probe, &before_flag };
		const int64_t index = int64_t(call(value, "bsearch", args, 2));
		if (index < 0 || index > count) {
			abort();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	register_variant_methods();
	// The tables hold values from the variant pools, which must be empty when they go away.
	atexit([] { unregister_variant_methods(); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const uint8_t mode = reader.take<uint8_t>();
	const PackedByteArray bytes = take_bytes(reader);
	switch (mode % 3) {
		case 0:
			check_round_trips(bytes);
			break;
		case 1:
			check_sort<float>(bytes, (mode & 0x80) != 0);
			break;
		default:
			check_sort<double>(bytes, (mode & 0x80) != 0);
			break;
	}
	return 0;
}
