#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/rid.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_construct.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

// Scripts call the methods of RID, NodePath, Transform2D, Basis, AABB, Transform3D and Projection
// with NaN, infinities, singular matrices and any order, index or plane number. Every call, general
// or validated, must give a value (or a status), never trap or run into undefined behaviour.
namespace {

using ByteReader = FuzzByteReader;

constexpr Variant::Type TYPES[] = { Variant::RID, Variant::NODE_PATH, Variant::TRANSFORM2D, Variant::BASIS,
	Variant::AABB, Variant::TRANSFORM3D, Variant::PROJECTION };
constexpr int TYPE_COUNT = int(sizeof(TYPES) / sizeof(TYPES[0]));

float take_real(ByteReader &r_reader) {
	static constexpr float specials[] = { 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, std::numeric_limits<float>::infinity(),
		-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
		std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 1e-30f };
	const uint8_t pick = r_reader.take<uint8_t>();
	if (pick < 160) {
		return specials[pick % (sizeof(specials) / sizeof(specials[0]))];
	}
	return r_reader.take<float>();
}

Vector2 take_vector2(ByteReader &r_reader) {
	const float x = take_real(r_reader);
	return Vector2(x, take_real(r_reader));
}

Vector3 take_vector3(ByteReader &r_reader) {
	const float x = take_real(r_reader);
	const float y = take_real(r_reader);
	return Vector3(x, y, take_real(r_reader));
}

Vector4 take_vector4(ByteReader &r_reader) {
	const Vector3 xyz = take_vector3(r_reader);
	return Vector4(xyz.x, xyz.y, xyz.z, take_real(r_reader));
}

Basis take_basis(ByteReader &r_reader) {
	const Vector3 x = take_vector3(r_reader);
	const Vector3 y = take_vector3(r_reader);
	return Basis(x, y, take_vector3(r_reader));
}

NodePath take_node_path(ByteReader &r_reader) {
	static const char *const pieces[] = { "a", "b", "/", ":", "..", ".", "c:d", "/root" };
	String text;
	const int count = r_reader.take<uint8_t>() % 6;
	for (int i = 0; i < count; i++) {
		text += pieces[r_reader.take<uint8_t>() % (sizeof(pieces) / sizeof(pieces[0]))];
	}
	return NodePath(text);
}

// A value of one of the types the methods take: numbers (orders, indices and plane numbers at
// their extremes), vectors, the seven types themselves and a few others.
Variant take_argument(ByteReader &r_reader) {
	switch (r_reader.take<uint8_t>() % 16) {
		case 0:
			return Variant();
		case 1:
			return (r_reader.take<uint8_t>() & 1) != 0;
		case 2: {
			static constexpr int64_t numbers[] = { INT64_MIN, INT64_MAX, INT32_MIN, INT32_MAX, -1, 0, 1, 2, 5, 6, 7, 8,
				9, (int64_t(1) << 32) + 2 };
			return numbers[r_reader.take<uint8_t>() % (sizeof(numbers) / sizeof(numbers[0]))];
		}
		case 3:
			return r_reader.take<int64_t>();
		case 4:
			return r_reader.take<double>();
		case 5:
			return double(take_real(r_reader));
		case 6:
			return take_vector2(r_reader);
		case 7:
			return take_vector3(r_reader);
		case 8: {
			const Vector2 position = take_vector2(r_reader);
			return Rect2(position, take_vector2(r_reader));
		}
		case 9: {
			const Vector3 normal = take_vector3(r_reader);
			return Plane(normal, take_real(r_reader));
		}
		case 10: {
			const Vector2 x = take_vector2(r_reader);
			const Vector2 y = take_vector2(r_reader);
			return Transform2D(x, y, take_vector2(r_reader));
		}
		case 11:
			return take_basis(r_reader);
		case 12: {
			const Vector3 position = take_vector3(r_reader);
			return AABB(position, take_vector3(r_reader));
		}
		case 13: {
			const Basis basis = take_basis(r_reader);
			return Transform3D(basis, take_vector3(r_reader));
		}
		case 14:
			return take_node_path(r_reader);
		default:
			return String("2.5");
	}
}

Variant take_base(Variant::Type p_type, ByteReader &r_reader) {
	switch (p_type) {
		case Variant::RID:
			return RID::from_uint64(r_reader.take<uint64_t>());
		case Variant::NODE_PATH:
			return take_node_path(r_reader);
		case Variant::PROJECTION: {
			const Vector4 x = take_vector4(r_reader);
			const Vector4 y = take_vector4(r_reader);
			const Vector4 z = take_vector4(r_reader);
			return Projection(x, y, z, take_vector4(r_reader));
		}
		default: {
			// The other types are among the arguments; draw until one of the type comes, else the default.
			for (int attempt = 0; attempt < 4; attempt++) {
				const Variant value = take_argument(r_reader);
				if (value.get_type() == p_type) {
					return value;
				}
			}
			Variant value;
			Callable::CallError error;
			Variant::construct(p_type, value, nullptr, 0, error);
			return value;
		}
	}
}

// An argument of the declared type, as a compiler hands it to the validated form.
Variant as_declared(Variant::Type p_type, const Variant &p_value) {
	Variant converted;
	Callable::CallError error;
	const Variant *source = &p_value;
	Variant::construct(p_type, converted, &source, 1, error);
	if (error.error != Callable::CallError::CALL_OK) {
		Variant::construct(p_type, converted, nullptr, 0, error);
	}
	return converted;
}

std::vector<StringName> methods_of[TYPE_COUNT];

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	register_variant_methods();
	atexit([] {
		for (std::vector<StringName> &names : methods_of) {
			names.clear();
		}
		unregister_variant_methods();
	});
	for (int i = 0; i < TYPE_COUNT; i++) {
		List<StringName> list;
		Variant::get_builtin_method_list(TYPES[i], &list);
		for (const List<StringName>::Element *E = list.front(); E != nullptr; E = E->next()) {
			methods_of[i].push_back(E->get());
		}
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	const int type_index = reader.take<uint8_t>() % TYPE_COUNT;
	const std::vector<StringName> &names = methods_of[type_index];
	if (names.empty()) {
		return 0;
	}
	const Variant::Type type = TYPES[type_index];
	const StringName &name = names[reader.take<uint8_t>() % names.size()];
	Variant base = take_base(type, reader);

	// Exactly as many argument records as the count says, so that a read past it is caught.
	const int count = reader.take<uint8_t>() % 10;
	std::vector<Variant> args(count);
	std::vector<const Variant *> pointers(count);
	for (int i = 0; i < count; i++) {
		args[i] = take_argument(reader);
		pointers[i] = &args[i];
	}

	Variant result;
	Callable::CallError error;
	if (Variant::is_builtin_method_static(type, name) && (reader.take<uint8_t>() & 1) != 0) {
		Variant::call_static(type, name, pointers.data(), count, result, error);
	} else {
		base.callp(name, pointers.data(), count, result, error);
	}

	// The validated form with every parameter of its declared type (missing ones from the defaults).
	const int argument_count = Variant::get_builtin_method_argument_count(type, name);
	const Vector<Variant> defaults = Variant::get_builtin_method_default_arguments(type, name);
	std::vector<Variant> typed(argument_count);
	std::vector<const Variant *> typed_pointers(argument_count);
	for (int i = 0; i < argument_count; i++) {
		const int default_index = i - argument_count + int(defaults.size());
		const Variant &source = i < count ? args[i] : (default_index >= 0 ? defaults[default_index] : Variant());
		typed[i] = as_declared(Variant::get_builtin_method_argument_type(type, name, i), source);
		typed_pointers[i] = &typed[i];
	}
	Variant validated;
	Callable::CallError construct_error;
	Variant::construct(Variant::get_builtin_method_return_type(type, name), validated, nullptr, 0, construct_error);
	Variant::get_validated_builtin_method(type, name)(&base, typed_pointers.data(), argument_count, &validated);

	volatile uint64_t sink = uint64_t(result.get_type()) + uint64_t(error.error) + uint64_t(validated.get_type());
	(void)sink;
	return 0;
}
