#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/face3.h"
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
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstring>

// A value of a fuzzer-chosen type with a fuzzer-chosen payload (any float bit pattern, any integer,
// any text) read through every conversion, and the two admissibility queries asked with any 32-bit
// type numbers, as extensions and decoders hand them over: a conversion gives a value, never a trap
// or undefined behaviour.
namespace {

class ByteReader : public FuzzByteReader {
public:
	using FuzzByteReader::FuzzByteReader;

	float take_float() { return take<float>(); }
	Vector2 take_vector2() {
		const float x = take_float();
		return Vector2(x, take_float());
	}
	Vector3 take_vector3() {
		const float x = take_float();
		const float y = take_float();
		return Vector3(x, y, take_float());
	}
	Vector4 take_vector4() {
		const float x = take_float();
		const float y = take_float();
		const float z = take_float();
		return Vector4(x, y, z, take_float());
	}
	Vector2i take_vector2i() {
		const int32_t x = take<int32_t>();
		return Vector2i(x, take<int32_t>());
	}
	Vector3i take_vector3i() {
		const int32_t x = take<int32_t>();
		const int32_t y = take<int32_t>();
		return Vector3i(x, y, take<int32_t>());
	}
	Vector4i take_vector4i() {
		const int32_t x = take<int32_t>();
		const int32_t y = take<int32_t>();
		const int32_t z = take<int32_t>();
		return Vector4i(x, y, z, take<int32_t>());
	}
	Basis take_basis() {
		const Vector3 x = take_vector3();
		const Vector3 y = take_vector3();
		return Basis(x, y, take_vector3());
	}
	// The rest of the input as Latin-1 text, up to a NUL.
	String take_text() {
		String text(reinterpret_cast<const char *>(data), int64_t(strnlen(reinterpret_cast<const char *>(data), remaining)));
		remaining = 0;
		return text;
	}
	int64_t take_count() { return int64_t(take<uint8_t>() % 16); }
};

template <class T, class F>
Vector<T> take_vector(ByteReader &r_reader, F p_take) {
	Vector<T> values;
	const int64_t count = r_reader.take_count();
	for (int64_t i = 0; i < count; i++) {
		values.push_back(p_take());
	}
	return values;
}

Variant make_value(Variant::Type p_type, ByteReader &r_reader) {
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return Variant(bool(r_reader.take<uint8_t>() & 1));
		case Variant::INT:
			return Variant(r_reader.take<int64_t>());
		case Variant::FLOAT:
			return Variant(r_reader.take<double>());
		case Variant::STRING:
			return Variant(r_reader.take_text());
		case Variant::VECTOR2:
			return Variant(r_reader.take_vector2());
		case Variant::VECTOR2I:
			return Variant(r_reader.take_vector2i());
		case Variant::RECT2: {
			const Vector2 position = r_reader.take_vector2();
			return Variant(Rect2(position, r_reader.take_vector2()));
		}
		case Variant::RECT2I: {
			const Vector2i position = r_reader.take_vector2i();
			return Variant(Rect2i(position, r_reader.take_vector2i()));
		}
		case Variant::VECTOR3:
			return Variant(r_reader.take_vector3());
		case Variant::VECTOR3I:
			return Variant(r_reader.take_vector3i());
		case Variant::TRANSFORM2D: {
			const Vector2 x = r_reader.take_vector2();
			const Vector2 y = r_reader.take_vector2();
			return Variant(Transform2D(x, y, r_reader.take_vector2()));
		}
		case Variant::VECTOR4:
			return Variant(r_reader.take_vector4());
		case Variant::VECTOR4I:
			return Variant(r_reader.take_vector4i());
		case Variant::PLANE: {
			const Vector3 normal = r_reader.take_vector3();
			return Variant(Plane(normal, r_reader.take_float()));
		}
		case Variant::QUATERNION: {
			const Vector4 q = r_reader.take_vector4();
			return Variant(Quaternion(q.x, q.y, q.z, q.w));
		}
		case Variant::AABB: {
			const Vector3 position = r_reader.take_vector3();
			return Variant(AABB(position, r_reader.take_vector3()));
		}
		case Variant::BASIS:
			return Variant(r_reader.take_basis());
		case Variant::TRANSFORM3D: {
			const Basis basis = r_reader.take_basis();
			return Variant(Transform3D(basis, r_reader.take_vector3()));
		}
		case Variant::PROJECTION: {
			const Vector4 x = r_reader.take_vector4();
			const Vector4 y = r_reader.take_vector4();
			const Vector4 z = r_reader.take_vector4();
			return Variant(Projection(x, y, z, r_reader.take_vector4()));
		}
		case Variant::COLOR: {
			const Vector4 c = r_reader.take_vector4();
			return Variant(Color(c.x, c.y, c.z, c.w));
		}
		case Variant::STRING_NAME:
			return Variant(StringName(r_reader.take_text()));
		case Variant::NODE_PATH:
			return Variant(NodePath(r_reader.take_text()));
		case Variant::RID:
			return Variant(RID::from_uint64(r_reader.take<uint64_t>()));
		case Variant::OBJECT:
			return Variant(static_cast<Object *>(nullptr));
		case Variant::CALLABLE:
			return Variant(Callable());
		case Variant::SIGNAL:
			return Variant(Signal());
		case Variant::DICTIONARY:
			return Variant(Dictionary());
		case Variant::ARRAY:
			return Variant(Array());
		case Variant::PACKED_BYTE_ARRAY:
			return Variant(take_vector<uint8_t>(r_reader, [&] { return r_reader.take<uint8_t>(); }));
		case Variant::PACKED_INT32_ARRAY:
			return Variant(take_vector<int32_t>(r_reader, [&] { return r_reader.take<int32_t>(); }));
		case Variant::PACKED_INT64_ARRAY:
			return Variant(take_vector<int64_t>(r_reader, [&] { return r_reader.take<int64_t>(); }));
		case Variant::PACKED_FLOAT32_ARRAY:
			return Variant(take_vector<float>(r_reader, [&] { return r_reader.take_float(); }));
		case Variant::PACKED_FLOAT64_ARRAY:
			return Variant(take_vector<double>(r_reader, [&] { return r_reader.take<double>(); }));
		case Variant::PACKED_STRING_ARRAY:
			return Variant(PackedStringArray({ r_reader.take_text() }));
		case Variant::PACKED_VECTOR2_ARRAY:
			return Variant(take_vector<Vector2>(r_reader, [&] { return r_reader.take_vector2(); }));
		case Variant::PACKED_VECTOR3_ARRAY:
			return Variant(take_vector<Vector3>(r_reader, [&] { return r_reader.take_vector3(); }));
		case Variant::PACKED_COLOR_ARRAY:
			return Variant(take_vector<Color>(r_reader, [&] {
				const Vector4 c = r_reader.take_vector4();
				return Color(c.x, c.y, c.z, c.w);
			}));
		case Variant::PACKED_VECTOR4_ARRAY:
			return Variant(take_vector<Vector4>(r_reader, [&] { return r_reader.take_vector4(); }));
		case Variant::VARIANT_MAX:
			break;
	}
	return Variant();
}

volatile uint64_t sink;

template <class T>
void consume(const T &p_value) {
	uint64_t bits = 0;
	memcpy(&bits, &p_value, sizeof(T) < sizeof(bits) ? sizeof(T) : sizeof(bits));
	sink = bits;
}

void convert_to_everything(const Variant &p_value) {
	consume(int64_t(p_value));
	consume(int32_t(p_value));
	consume(int16_t(p_value));
	consume(int8_t(p_value));
	consume(uint64_t(p_value));
	consume(uint32_t(p_value));
	consume(uint16_t(p_value));
	consume(uint8_t(p_value));
	consume(char32_t(p_value));
	consume(uint64_t(ObjectID(p_value)));
	consume(bool(p_value));
	consume(float(p_value));
	consume(double(p_value));
	consume(String(p_value).length());
	consume(StringName(p_value).is_empty());
	consume(NodePath(p_value).is_empty());
	consume(Vector2(p_value));
	consume(Vector2i(p_value));
	consume(Rect2(p_value));
	consume(Rect2i(p_value));
	consume(Vector3(p_value));
	consume(Vector3i(p_value));
	consume(Transform2D(p_value));
	consume(Vector4(p_value));
	consume(Vector4i(p_value));
	consume(Plane(p_value));
	consume(Quaternion(p_value));
	consume(AABB(p_value));
	consume(Basis(p_value));
	consume(Transform3D(p_value));
	consume(Projection(p_value));
	consume(Color(p_value));
	consume(RID(p_value).get_id());
	consume(static_cast<Object *>(p_value));
	consume(Callable(p_value).is_null());
	consume(Signal(p_value).is_null());
	consume(Dictionary(p_value).size());
	consume(Array(p_value).size());
	consume(PackedByteArray(p_value).size());
	consume(PackedInt32Array(p_value).size());
	consume(PackedInt64Array(p_value).size());
	consume(PackedFloat32Array(p_value).size());
	consume(PackedFloat64Array(p_value).size());
	consume(PackedStringArray(p_value).size());
	consume(PackedVector2Array(p_value).size());
	consume(PackedVector3Array(p_value).size());
	consume(PackedColorArray(p_value).size());
	consume(PackedVector4Array(p_value).size());
	consume(Vector<RID>(p_value).size());
	consume(Vector<Plane>(p_value).size());
	consume(Vector<Variant>(p_value).size());
	consume(Vector<StringName>(p_value).size());
	consume(Vector<Face3>(p_value).size());
	consume(p_value.is_zero_value());
	consume(p_value.is_one_value());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	// Any 32-bit numbers, as extensions and decoders hand them over.
	const Variant::Type raw_from = Variant::Type(reader.take<int32_t>());
	const Variant::Type raw_to = Variant::Type(reader.take<int32_t>());
	consume(Variant::can_convert(raw_from, raw_to));
	consume(Variant::can_convert_strict(raw_from, raw_to));

	const Variant::Type type = Variant::Type(uint32_t(raw_from) % uint32_t(Variant::VARIANT_MAX));
	const Variant value = make_value(type, reader);
	convert_to_everything(value);
	for (int to = 0; to < Variant::VARIANT_MAX; to++) {
		consume(Variant::can_convert(type, Variant::Type(to)));
		consume(Variant::can_convert_strict(type, Variant::Type(to)));
	}
	return 0;
}
