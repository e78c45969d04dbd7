#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4i.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Scripts, the expression evaluator and extensions call utility functions with any values and any
// counts: every call form must give a value or a status, never a trap or undefined behaviour (NaN and
// huge reals reach the integer conversions, the most negative integer reaches the remainders).
namespace {

using ByteReader = FuzzByteReader;

Variant take_argument(ByteReader &r_reader) {
	switch (r_reader.take<uint8_t>() % 10) {
		case 0:
			return Variant();
		case 1:
			return (r_reader.take<uint8_t>() & 1) != 0;
		case 2:
			return r_reader.take<int64_t>();
		case 3:
			return r_reader.take<double>();
		case 4: {
			char text[9] = {};
			const uint64_t bytes = r_reader.take<uint64_t>();
			memcpy(text, &bytes, 8);
			return String(text);
		}
		case 5: {
			const float x = r_reader.take<float>();
			return Vector2(x, r_reader.take<float>());
		}
		case 6: {
			const int32_t x = r_reader.take<int32_t>();
			return Vector2i(x, r_reader.take<int32_t>());
		}
		case 7: {
			const float x = r_reader.take<float>();
			const float y = r_reader.take<float>();
			return Vector3(x, y, r_reader.take<float>());
		}
		case 8:
			return Vector4i(r_reader.take<int32_t>(), r_reader.take<int32_t>(), r_reader.take<int32_t>(),
					r_reader.take<int32_t>());
		default:
			return Variant(r_reader.take<uint8_t>() == 0 ? int64_t(INT64_MIN) : int64_t(-1));
	}
}

// One pointer-call slot, typed as the function declares.
struct RawSlot {
	double real = 0.0;
	int64_t integer = 0;
	uint8_t boolean = 0;
	Variant any;
	PackedInt64Array packed;
	String text;
	PackedByteArray bytes;
	Object *object = nullptr;
	uint64_t rid = 0;

	void *address(Variant::Type p_type) {
		switch (p_type) {
			case Variant::FLOAT:
				return &real;
			case Variant::INT:
				return &integer;
			case Variant::BOOL:
				return &boolean;
			case Variant::PACKED_INT64_ARRAY:
				return &packed;
			case Variant::STRING:
				return &text;
			case Variant::PACKED_BYTE_ARRAY:
				return &bytes;
			case Variant::OBJECT:
				return &object;
			case Variant::RID:
				return &rid;
			default:
				return &any;
		}
	}
};

std::vector<StringName> names;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_operators();
	register_utility_functions();
	List<StringName> list;
	Variant::get_utility_function_list(&list);
	for (const List<StringName>::Element *E = list.front(); E != nullptr; E = E->next()) {
		names.push_back(E->get());
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (names.empty()) {
		return 0;
	}
	ByteReader reader(p_data, p_size);
	const StringName &name = names[reader.take<uint16_t>() % names.size()];
	if (name == "randomize") {
		return 0; // Reads the clock: not reproducible.
	}
	if (name == "weakref") {
		return 0; // Registers object classes, which this process never tears down.
	}
	const String text_name = name;
	if (text_name.begins_with("print") || text_name.begins_with("push_")) {
		return 0; // Only join their arguments' texts, then write or report them: output, not parsing.
	}
	const int32_t count = reader.take<uint8_t>() % 6;
	Variant args[6];
	const Variant *pointers[6];
	for (int32_t i = 0; i < count; i++) {
		args[i] = take_argument(reader);
		pointers[i] = &args[i];
	}

	volatile uint64_t sink = 0; // Unsigned: the sums may wrap.
	sink = sink + uint64_t(Variant::get_utility_function_argument_type(name, reader.take<int32_t>()));
	sink = sink + uint64_t(Variant::get_utility_function_argument_name(name, reader.take<int8_t>()).length());

	Callable::CallError error;
	Variant general;
	Variant::call_utility_function(name, &general, pointers, count, error);
	sink = sink + uint64_t(error.error) + uint64_t(general.get_type());

	// The validated and pointer forms trust the caller for the count and the types, as compiled code
	// guarantees them.
	const bool vararg = Variant::is_utility_function_vararg(name);
	const int32_t declared = Variant::get_utility_function_argument_count(name);
	if (!vararg && count != declared) {
		return 0;
	}
	Variant typed_args[6];
	const Variant *typed_pointers[6];
	RawSlot raw[7];
	const void *raw_pointers[6];
	for (int32_t i = 0; i < count; i++) {
		const Variant::Type type = Variant::get_utility_function_argument_type(name, i);
		switch (type) {
			case Variant::FLOAT:
				typed_args[i] = double(args[i]);
				raw[i].real = double(args[i]);
				break;
			case Variant::INT:
				typed_args[i] = int64_t(args[i]);
				raw[i].integer = int64_t(args[i]);
				break;
			case Variant::STRING:
				typed_args[i] = String(args[i]);
				raw[i].text = String(args[i]);
				break;
			case Variant::PACKED_BYTE_ARRAY:
				typed_args[i] = PackedByteArray(args[i]);
				raw[i].bytes = PackedByteArray(args[i]);
				break;
			default:
				typed_args[i] = args[i];
				raw[i].any = args[i];
				break;
		}
		typed_pointers[i] = &typed_args[i];
		raw_pointers[i] = raw[i].address(type);
	}
	Variant validated;
	Variant::get_validated_utility_function(name)(&validated, typed_pointers, count);
	sink = sink + uint64_t(validated.get_type());
	const Variant::Type return_type = Variant::get_utility_function_return_type(name);
	Variant::get_ptr_utility_function(name)(raw[6].address(return_type), raw_pointers, count);
	sink = sink + uint64_t(raw[6].integer);
	return 0;
}
