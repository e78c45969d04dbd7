#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/os/atomic_flag.h"
#include "core/string/node_path.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_writer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Values built from the fuzzer's bytes are written in both variants and must read back. Without a
// 64-bit float the value must come back equal, twice over; with one it only has to read back, since a
// float exact in 32 bits reads back as the double nearest its 32-bit digits and the decimal reader
// may miss a 64-bit value by its last bit.

namespace {

class ByteReader {
	const uint8_t *data;
	size_t size;
	size_t position = 0;

public:
	ByteReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), size(p_size) {}

	bool empty() const { return position >= size; }
	template <class T>
	T take() {
		T value{};
		uint8_t raw[sizeof(T)] = {};
		for (size_t i = 0; i < sizeof(T) && position < size; i++) {
			raw[i] = data[position++];
		}
		std::memcpy(&value, raw, sizeof(T));
		return value;
	}
};

String take_text(ByteReader &r_reader) {
	const uint8_t length = r_reader.take<uint8_t>() % 8;
	String text;
	for (int i = 0; i < length; i++) {
		static constexpr char32_t UNITS[] = { U'a', U'"', U'\\', U'\n', U'\'', U' ', U'\u00e9', U'\U0001F600', U'\t',
			U'\a', U'\v', U',', U')', U'/' };
		text += UNITS[r_reader.take<uint8_t>() % (sizeof(UNITS) / sizeof(UNITS[0]))];
	}
	return text;
}

// NaN never equals itself inside containers; reading and writing it is tested elsewhere.
float take_real(ByteReader &r_reader) {
	const float value = r_reader.take<float>();
	return value == value ? value : 0.0f;
}

double take_double(ByteReader &r_reader) {
	const double value = r_reader.take<double>();
	return value == value ? value : 0.0;
}

// Keys stay scalar: the writer sorts keys, so a container used as a key comes back with its entries
// in another order, and with it another hash.
Variant take_key(ByteReader &r_reader) {
	switch (r_reader.take<uint8_t>() % 5) {
		case 0:
			return r_reader.take<int64_t>();
		case 1:
			return take_text(r_reader);
		case 2:
			return StringName(take_text(r_reader));
		case 3:
			return Vector2i(r_reader.take<int32_t>(), r_reader.take<int32_t>());
		default:
			return Variant();
	}
}

Variant take_value(ByteReader &r_reader, int p_depth, bool &r_has_float);

Variant take_container(ByteReader &r_reader, Variant::Type p_type, int p_depth, bool &r_has_float) {
	const uint8_t count = r_reader.take<uint8_t>() % 4;
	if (p_type == Variant::ARRAY) {
		Array array;
		for (int i = 0; i < count; i++) {
			array.push_back(take_value(r_reader, p_depth + 1, r_has_float));
		}
		return array;
	}
	Dictionary dict;
	for (int i = 0; i < count; i++) {
		const Variant key = take_key(r_reader);
		dict[key] = take_value(r_reader, p_depth + 1, r_has_float);
	}
	return dict;
}

Variant take_value(ByteReader &r_reader, int p_depth, bool &r_has_float) {
	Variant::Type type = Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX);
	if (p_depth > 4 && (type == Variant::ARRAY || type == Variant::DICTIONARY)) {
		type = Variant::INT;
	}
	switch (type) {
		case Variant::BOOL:
			return (r_reader.take<uint8_t>() & 1) != 0;
		case Variant::INT:
			return r_reader.take<int64_t>();
		case Variant::FLOAT:
			r_has_float = true;
			return take_double(r_reader);
		case Variant::STRING:
			return take_text(r_reader);
		case Variant::VECTOR2:
			return Vector2(take_real(r_reader), take_real(r_reader));
		case Variant::VECTOR2I:
			return Vector2i(r_reader.take<int32_t>(), r_reader.take<int32_t>());
		case Variant::RECT2:
			return Rect2(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader));
		case Variant::RECT2I:
			return Rect2i(r_reader.take<int32_t>(), r_reader.take<int32_t>(), r_reader.take<int32_t>(),
					r_reader.take<int32_t>());
		case Variant::VECTOR3:
			return Vector3(take_real(r_reader), take_real(r_reader), take_real(r_reader));
		case Variant::VECTOR3I:
			return Vector3i(r_reader.take<int32_t>(), r_reader.take<int32_t>(), r_reader.take<int32_t>());
		case Variant::TRANSFORM2D:
			return Transform2D(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader),
					take_real(r_reader), take_real(r_reader));
		case Variant::VECTOR4:
			return Vector4(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader));
		case Variant::VECTOR4I:
			return Vector4i(r_reader.take<int32_t>(), r_reader.take<int32_t>(), r_reader.take<int32_t>(),
					r_reader.take<int32_t>());
		case Variant::PLANE:
			return Plane(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader));
		case Variant::QUATERNION:
			return Quaternion(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader));
		case Variant::AABB:
			return AABB(Vector3(take_real(r_reader), take_real(r_reader), take_real(r_reader)),
					Vector3(take_real(r_reader), take_real(r_reader), take_real(r_reader)));
		case Variant::BASIS:
			return Basis(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader),
					take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader),
					take_real(r_reader));
		case Variant::TRANSFORM3D:
			return Transform3D(Basis(take_real(r_reader), take_real(r_reader), take_real(r_reader),
									   take_real(r_reader), take_real(r_reader), take_real(r_reader),
									   take_real(r_reader), take_real(r_reader), take_real(r_reader)),
					Vector3(take_real(r_reader), take_real(r_reader), take_real(r_reader)));
		case Variant::PROJECTION: {
			Projection projection;
			for (int column = 0; column < 4; column++) {
				projection.columns[column] =
						Vector4(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader));
			}
			return projection;
		}
		case Variant::COLOR:
			return Color(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader));
		case Variant::STRING_NAME:
			return StringName(take_text(r_reader));
		case Variant::NODE_PATH:
			return NodePath("a/b:c");
		case Variant::RID:
			return RID::from_uint64(r_reader.take<uint64_t>());
		case Variant::DICTIONARY:
		case Variant::ARRAY:
			return take_container(r_reader, type, p_depth, r_has_float);
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray({ r_reader.take<uint8_t>(), r_reader.take<uint8_t>() });
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array({ r_reader.take<int32_t>() });
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array({ r_reader.take<int64_t>() });
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array({ take_real(r_reader) });
		case Variant::PACKED_FLOAT64_ARRAY:
			r_has_float = true;
			return PackedFloat64Array({ take_double(r_reader) });
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray({ take_text(r_reader), take_text(r_reader) });
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array({ Vector2(take_real(r_reader), take_real(r_reader)) });
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array({ Vector3(take_real(r_reader), take_real(r_reader), take_real(r_reader)) });
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray(
					{ Color(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader)) });
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array(
					{ Vector4(take_real(r_reader), take_real(r_reader), take_real(r_reader), take_real(r_reader)) });
		default:
			// Nil, and the types written without their contents (objects, callables, signals).
			return Variant();
	}
}

Variant write_and_read(const Variant &p_value, bool p_compatible) {
	String text;
	if (VariantTextWriter::write_to_text(p_value, text, nullptr, nullptr, p_compatible) != OK) {
		abort();
	}
	VariantParser::StreamString stream(text);
	Variant value;
	String error;
	int32_t line = 0;
	if (VariantParser::read_stream_value(&stream, value, error, line) != OK) {
		abort();
	}
	return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	// Nil, bool, paths and integer packed arrays compare through the operator table.
	register_variant_operators();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	bool has_float = false;
	const Variant value = take_value(reader, 0, has_float);
	for (const bool compatible : { false, true }) {
		const Variant first = write_and_read(value, compatible);
		if (!has_float && !first.hash_compare(value)) {
			abort();
		}
		// The decimal reader may miss a 64-bit float by its last bit, so values holding one are only
		// checked to read back at all.
		const Variant second = write_and_read(first, compatible);
		if (!has_float && !second.hash_compare(first)) {
			abort();
		}
	}
	return 0;
}
