#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_construct.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// Scripts call built-in methods by name with any values and any count: every registered method of
// every type must give a value or a status, never read past the arguments given, trap or run into
// undefined behaviour (NaN, infinities and integer extremes reach the conversions and operations).
// Run it with a memory limit (-rss_limit_mb) so that an unchecked size shows.
namespace {

using ByteReader = FuzzByteReader;

float take_real(ByteReader &r_reader) {
	static constexpr float specials[] = { 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, std::numeric_limits<float>::infinity(),
		-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
		std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min() };
	const uint8_t pick = r_reader.take<uint8_t>();
	if (pick < 128) {
		return specials[pick % (sizeof(specials) / sizeof(specials[0]))];
	}
	return r_reader.take<float>();
}

Variant take_argument(ByteReader &r_reader) {
	switch (r_reader.take<uint8_t>() % 14) {
		case 0:
			return Variant();
		case 1:
			return (r_reader.take<uint8_t>() & 1) != 0;
		case 2: {
			static constexpr int64_t extremes[] = { INT64_MIN, INT64_MAX, INT32_MIN, INT32_MAX, -1, 0, 1,
				(int64_t(1) << 32) + 1 };
			return extremes[r_reader.take<uint8_t>() % (sizeof(extremes) / sizeof(extremes[0]))];
		}
		case 3:
			return r_reader.take<int64_t>();
		case 4:
			return r_reader.take<double>();
		case 5:
			return double(take_real(r_reader));
		case 6: {
			char text[9] = {};
			const uint64_t bytes = r_reader.take<uint64_t>();
			memcpy(text, &bytes, 8);
			return String(text);
		}
		case 7: {
			const float x = take_real(r_reader);
			return Vector2(x, take_real(r_reader));
		}
		case 8: {
			const int32_t x = r_reader.take<int32_t>();
			return Vector2i(x, r_reader.take<int32_t>());
		}
		case 9: {
			const float x = take_real(r_reader);
			const float y = take_real(r_reader);
			return Vector3(x, y, take_real(r_reader));
		}
		case 10: {
			const int32_t x = r_reader.take<int32_t>();
			const int32_t y = r_reader.take<int32_t>();
			return Vector3i(x, y, r_reader.take<int32_t>());
		}
		case 11: {
			const float r = take_real(r_reader);
			const float g = take_real(r_reader);
			const float b = take_real(r_reader);
			return Color(r, g, b, take_real(r_reader));
		}
		case 12: {
			const float x = take_real(r_reader);
			return Basis(x, take_real(r_reader), 0, 0, take_real(r_reader), 0, 0, 0, take_real(r_reader));
		}
		default:
			return Array{ Variant(take_real(r_reader)) };
	}
}

// Every registered method, by type.
struct TypeMethods {
	Variant::Type type;
	std::vector<StringName> names;
};
std::vector<TypeMethods> registered;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	register_variant_methods();
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		List<StringName> list;
		Variant::get_builtin_method_list(Variant::Type(type), &list);
		// The String methods have their own target, whose arguments leave out the counts that
		// legitimately ask for gigabytes of text.
		if (list.is_empty() || type == Variant::STRING || type == Variant::STRING_NAME) {
			continue;
		}
		TypeMethods methods{ Variant::Type(type), {} };
		for (const List<StringName>::Element *E = list.front(); E != nullptr; E = E->next()) {
			methods.names.push_back(E->get());
		}
		registered.push_back(methods);
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (registered.empty()) {
		return 0;
	}
	ByteReader reader(p_data, p_size);
	const TypeMethods &methods = registered[reader.take<uint8_t>() % registered.size()];
	const StringName &name = methods.names[reader.take<uint8_t>() % methods.names.size()];

	// The base: a value of the type, converted from a drawn one, so that components are extreme too.
	Variant base;
	const Variant seed = take_argument(reader);
	const Variant *seed_pointer = &seed;
	Callable::CallError construct_error;
	Variant::construct(methods.type, base, &seed_pointer, 1, construct_error);
	if (construct_error.error != Callable::CallError::CALL_OK) {
		Variant::construct(methods.type, base, nullptr, 0, construct_error);
	}

	// Exactly as many argument records as the count says, so that a read past it is caught.
	const int count = reader.take<uint8_t>() % 9;
	std::vector<Variant> args(count);
	std::vector<const Variant *> pointers(count);
	for (int i = 0; i < count; i++) {
		args[i] = take_argument(reader);
		pointers[i] = &args[i];
	}
	Variant result;
	Callable::CallError error;
	if (Variant::is_builtin_method_static(methods.type, name)) {
		Variant::call_static(methods.type, name, pointers.data(), count, result, error);
	} else {
		base.callp(name, pointers.data(), count, result, error);
	}
	volatile uint64_t sink = uint64_t(result.get_type()) + uint64_t(error.error);
	(void)sink;
	return 0;
}
