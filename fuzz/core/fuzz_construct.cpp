#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstring>

// Scripts, the analyser, the expression evaluator and extensions hand the constructor registry any
// type number, constructor index, argument position and argument values: each must give a value or a
// status, never a trap or undefined behaviour (NaN and huge reals reach the integer rows).
namespace {

using ByteReader = FuzzByteReader;

// An argument of a chosen kind with bytes from the input.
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
		case 5:
			return StringName(String::num_int64(r_reader.take<int16_t>()));
		case 6: {
			const float x = r_reader.take<float>();
			return Vector2(x, r_reader.take<float>());
		}
		case 7: {
			const float x = r_reader.take<float>();
			const float y = r_reader.take<float>();
			return Vector3(x, y, r_reader.take<float>());
		}
		case 8:
			return Array{ Variant(r_reader.take<int32_t>()), Variant(r_reader.take<double>()) };
		default:
			return PackedByteArray();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	const Variant::Type type = Variant::Type(reader.take<int32_t>());
	const int32_t constructor = reader.take<int32_t>();
	const int32_t argument = reader.take<int32_t>();

	volatile int64_t sink = 0;
	sink = sink + Variant::get_constructor_count(type);
	sink = sink + Variant::get_constructor_argument_count(type, constructor);
	sink = sink + Variant::get_constructor_argument_type(type, constructor, argument);
	sink = sink + Variant::get_constructor_argument_name(type, constructor, argument).length();
	sink = sink + (Variant::get_validated_constructor(type, constructor) != nullptr);
	sink = sink + (Variant::get_ptr_constructor(type, constructor) != nullptr);
	List<MethodInfo> list;
	Variant::get_constructor_list(type, &list);
	sink = sink + list.size();

	const int32_t count = reader.take<uint8_t>() % 8;
	Variant args[8];
	const Variant *pointers[8];
	for (int32_t i = 0; i < count; i++) {
		args[i] = take_argument(reader);
		pointers[i] = &args[i];
	}
	Callable::CallError error;
	Variant result;
	Variant::construct(type, result, pointers, count, error);
	sink = sink + error.error + result.get_type();
	return 0;
}
