#include "core/variant/variant.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/face3.h"
#include "core/math/math_funcs.h"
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
#include "core/variant/variant_container_convert.h"

#include <type_traits>

// Admissibility.

namespace {

// The source types a target admits beyond its own type, Nil and the null object. `p_strict` gives
// the narrower set used where no information may be lost.
bool target_admits(Variant::Type p_from, Variant::Type p_to, bool p_strict) {
	using V = Variant;
	switch (p_to) {
		case V::BOOL:
			return p_from == V::INT || p_from == V::FLOAT || (!p_strict && p_from == V::STRING);
		case V::INT:
			return p_from == V::BOOL || p_from == V::FLOAT || (!p_strict && p_from == V::STRING);
		case V::FLOAT:
			return p_from == V::BOOL || p_from == V::INT || (!p_strict && p_from == V::STRING);
		case V::STRING:
			if (p_strict) {
				return p_from == V::NODE_PATH || p_from == V::STRING_NAME;
			}
			return p_from != V::OBJECT;
		case V::VECTOR2:
			return p_from == V::VECTOR2I;
		case V::VECTOR2I:
			return p_from == V::VECTOR2;
		case V::RECT2:
			return p_from == V::RECT2I;
		case V::RECT2I:
			return p_from == V::RECT2;
		case V::VECTOR3:
			return p_from == V::VECTOR3I;
		case V::VECTOR3I:
			return p_from == V::VECTOR3;
		case V::TRANSFORM2D:
			return p_from == V::TRANSFORM3D;
		case V::VECTOR4:
			return p_from == V::VECTOR4I;
		case V::VECTOR4I:
			return p_from == V::VECTOR4;
		case V::QUATERNION:
			return p_from == V::BASIS;
		case V::BASIS:
			return p_from == V::QUATERNION;
		case V::TRANSFORM3D:
			return p_from == V::TRANSFORM2D || p_from == V::QUATERNION || p_from == V::BASIS ||
					p_from == V::PROJECTION;
		case V::PROJECTION:
			return p_from == V::TRANSFORM3D;
		case V::COLOR:
			return p_from == V::STRING || p_from == V::INT;
		case V::STRING_NAME:
		case V::NODE_PATH:
			return p_from == V::STRING;
		case V::RID:
			return p_from == V::OBJECT;
		case V::ARRAY:
			return p_from >= V::PACKED_BYTE_ARRAY && p_from <= V::PACKED_VECTOR4_ARRAY;
		case V::PACKED_BYTE_ARRAY:
		case V::PACKED_INT32_ARRAY:
		case V::PACKED_INT64_ARRAY:
		case V::PACKED_FLOAT32_ARRAY:
		case V::PACKED_FLOAT64_ARRAY:
		case V::PACKED_STRING_ARRAY:
		case V::PACKED_VECTOR2_ARRAY:
		case V::PACKED_VECTOR3_ARRAY:
		case V::PACKED_COLOR_ARRAY:
		case V::PACKED_VECTOR4_ARRAY:
			return p_from == V::ARRAY;
		default:
			// Plane, AABB, Object, Callable, Signal, Dictionary and numbers that are no type.
			return false;
	}
}

bool can_convert_with(Variant::Type p_from, Variant::Type p_to, bool p_strict) {
	if (p_from == p_to || p_to == Variant::NIL) {
		return true;
	}
	if (p_from == Variant::NIL) {
		return p_to == Variant::OBJECT;
	}
	// Numbers from outside (extensions, decoders) may be no type at all.
	if (uint32_t(p_from) >= uint32_t(Variant::VARIANT_MAX)) {
		return false;
	}
	return target_admits(p_from, p_to, p_strict);
}

// Floats to the integer widths: signed 64-bit targets directly; the unsigned 64-bit target keeps
// values from 2^63 up; the 32-bit unsigned and character targets through a signed 64-bit value; all
// narrower targets through a signed 32-bit value. NaN and out-of-range values give the most negative
// value of that intermediate width (for the unsigned 64-bit target, of the signed 64-bit width).
template <class T>
T float_to_target(double p_value) {
	if constexpr (std::is_same_v<T, int64_t>) {
		return Math::float_to_int<int64_t>(p_value);
	} else if constexpr (std::is_same_v<T, uint64_t>) {
		constexpr double two_to_63 = 9223372036854775808.0;
		if (p_value >= two_to_63 && p_value < two_to_63 * 2.0) {
			return uint64_t(p_value);
		}
		return uint64_t(Math::float_to_int<int64_t>(p_value));
	} else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, char32_t>) {
		return T(uint32_t(uint64_t(Math::float_to_int<int64_t>(p_value))));
	} else {
		return T(Math::float_to_int<int32_t>(p_value));
	}
}

} // namespace

bool Variant::can_convert(Type p_from, Type p_to) {
	return can_convert_with(p_from, p_to, false);
}

bool Variant::can_convert_strict(Type p_from, Type p_to) {
	return can_convert_with(p_from, p_to, true);
}

// Numbers.

template <class T>
T Variant::_to_int() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1 : 0;
		case INT:
			return T(_data._int); // The low bits, two's complement.
		case FLOAT:
			return float_to_target<T>(_data._float);
		case STRING:
			return T(_payload_as<String>()->to_int());
		default:
			return 0;
	}
}

Variant::operator int64_t() const {
	return _to_int<int64_t>();
}

Variant::operator int32_t() const {
	return _to_int<int32_t>();
}

Variant::operator int16_t() const {
	return _to_int<int16_t>();
}

Variant::operator int8_t() const {
	return _to_int<int8_t>();
}

Variant::operator uint64_t() const {
	return _to_int<uint64_t>();
}

Variant::operator uint32_t() const {
	return _to_int<uint32_t>();
}

Variant::operator uint16_t() const {
	return _to_int<uint16_t>();
}

Variant::operator uint8_t() const {
	return _to_int<uint8_t>();
}

Variant::operator char32_t() const {
	return _to_int<char32_t>();
}

Variant::operator double() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1.0 : 0.0;
		case INT:
			return double(_data._int);
		case FLOAT:
			return _data._float;
		case STRING:
			return _payload_as<String>()->to_float();
		default:
			return 0.0;
	}
}

Variant::operator float() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1.0f : 0.0f;
		case INT:
			return float(_data._int);
		case FLOAT:
			return float(_data._float);
		case STRING:
			return float(_payload_as<String>()->to_float());
		default:
			return 0.0f;
	}
}

// Names and paths (the text form is in variant_stringify.cpp).

Variant::operator StringName() const {
	switch (type) {
		case STRING_NAME:
			return *_payload_as<StringName>();
		case STRING:
			return StringName(*_payload_as<String>());
		default:
			return StringName();
	}
}

Variant::operator NodePath() const {
	switch (type) {
		case NODE_PATH:
			return *_payload_as<NodePath>();
		case STRING:
			return NodePath(*_payload_as<String>());
		default:
			return NodePath();
	}
}

// Vectors: components come from the source's first ones, missing ones are 0; floats to integers
// truncate toward zero.

namespace {

int32_t convert_truncated(real_t p_value) {
	return Math::float_to_int<int32_t>(p_value);
}

} // namespace

Variant::operator Vector2() const {
	switch (type) {
		case VECTOR2:
			return *_payload_as<Vector2>();
		case VECTOR2I:
			return Vector2(*_payload_as<Vector2i>());
		case VECTOR3: {
			const Vector3 &v = *_payload_as<Vector3>();
			return Vector2(v.x, v.y);
		}
		case VECTOR3I: {
			const Vector3i &v = *_payload_as<Vector3i>();
			return Vector2(real_t(v.x), real_t(v.y));
		}
		case VECTOR4: {
			const Vector4 &v = *_payload_as<Vector4>();
			return Vector2(v.x, v.y);
		}
		case VECTOR4I: {
			const Vector4i &v = *_payload_as<Vector4i>();
			return Vector2(real_t(v.x), real_t(v.y));
		}
		default:
			return Vector2();
	}
}

Variant::operator Vector2i() const {
	switch (type) {
		case VECTOR2: {
			const Vector2 &v = *_payload_as<Vector2>();
			return Vector2i(convert_truncated(v.x), convert_truncated(v.y));
		}
		case VECTOR2I:
			return *_payload_as<Vector2i>();
		case VECTOR3: {
			const Vector3 &v = *_payload_as<Vector3>();
			return Vector2i(convert_truncated(v.x), convert_truncated(v.y));
		}
		case VECTOR3I: {
			const Vector3i &v = *_payload_as<Vector3i>();
			return Vector2i(v.x, v.y);
		}
		case VECTOR4: {
			const Vector4 &v = *_payload_as<Vector4>();
			return Vector2i(convert_truncated(v.x), convert_truncated(v.y));
		}
		case VECTOR4I: {
			const Vector4i &v = *_payload_as<Vector4i>();
			return Vector2i(v.x, v.y);
		}
		default:
			return Vector2i();
	}
}

Variant::operator Vector3() const {
	switch (type) {
		case VECTOR2: {
			const Vector2 &v = *_payload_as<Vector2>();
			return Vector3(v.x, v.y, 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *_payload_as<Vector2i>();
			return Vector3(real_t(v.x), real_t(v.y), 0);
		}
		case VECTOR3:
			return *_payload_as<Vector3>();
		case VECTOR3I:
			return Vector3(*_payload_as<Vector3i>());
		case VECTOR4: {
			const Vector4 &v = *_payload_as<Vector4>();
			return Vector3(v.x, v.y, v.z);
		}
		case VECTOR4I: {
			const Vector4i &v = *_payload_as<Vector4i>();
			return Vector3(real_t(v.x), real_t(v.y), real_t(v.z));
		}
		default:
			return Vector3();
	}
}

Variant::operator Vector3i() const {
	switch (type) {
		case VECTOR2: {
			const Vector2 &v = *_payload_as<Vector2>();
			return Vector3i(convert_truncated(v.x), convert_truncated(v.y), 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *_payload_as<Vector2i>();
			return Vector3i(v.x, v.y, 0);
		}
		case VECTOR3: {
			const Vector3 &v = *_payload_as<Vector3>();
			return Vector3i(convert_truncated(v.x), convert_truncated(v.y), convert_truncated(v.z));
		}
		case VECTOR3I:
			return *_payload_as<Vector3i>();
		case VECTOR4: {
			const Vector4 &v = *_payload_as<Vector4>();
			return Vector3i(convert_truncated(v.x), convert_truncated(v.y), convert_truncated(v.z));
		}
		case VECTOR4I: {
			const Vector4i &v = *_payload_as<Vector4i>();
			return Vector3i(v.x, v.y, v.z);
		}
		default:
			return Vector3i();
	}
}

Variant::operator Vector4() const {
	switch (type) {
		case VECTOR2: {
			const Vector2 &v = *_payload_as<Vector2>();
			return Vector4(v.x, v.y, 0, 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *_payload_as<Vector2i>();
			return Vector4(real_t(v.x), real_t(v.y), 0, 0);
		}
		case VECTOR3: {
			const Vector3 &v = *_payload_as<Vector3>();
			return Vector4(v.x, v.y, v.z, 0);
		}
		case VECTOR3I: {
			const Vector3i &v = *_payload_as<Vector3i>();
			return Vector4(real_t(v.x), real_t(v.y), real_t(v.z), 0);
		}
		case VECTOR4:
			return *_payload_as<Vector4>();
		case VECTOR4I:
			return Vector4(*_payload_as<Vector4i>());
		default:
			return Vector4();
	}
}

Variant::operator Vector4i() const {
	switch (type) {
		case VECTOR2: {
			const Vector2 &v = *_payload_as<Vector2>();
			return Vector4i(convert_truncated(v.x), convert_truncated(v.y), 0, 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *_payload_as<Vector2i>();
			return Vector4i(v.x, v.y, 0, 0);
		}
		case VECTOR3: {
			const Vector3 &v = *_payload_as<Vector3>();
			return Vector4i(convert_truncated(v.x), convert_truncated(v.y), convert_truncated(v.z), 0);
		}
		case VECTOR3I: {
			const Vector3i &v = *_payload_as<Vector3i>();
			return Vector4i(v.x, v.y, v.z, 0);
		}
		case VECTOR4: {
			const Vector4 &v = *_payload_as<Vector4>();
			return Vector4i(convert_truncated(v.x), convert_truncated(v.y), convert_truncated(v.z), convert_truncated(v.w));
		}
		case VECTOR4I:
			return *_payload_as<Vector4i>();
		default:
			return Vector4i();
	}
}

// Rectangles, planes and boxes.

Variant::operator Rect2() const {
	switch (type) {
		case RECT2:
			return *_payload_as<Rect2>();
		case RECT2I:
			return Rect2(*_payload_as<Rect2i>());
		default:
			return Rect2();
	}
}

Variant::operator Rect2i() const {
	switch (type) {
		case RECT2: {
			const Rect2 &r = *_payload_as<Rect2>();
			return Rect2i(convert_truncated(r.position.x), convert_truncated(r.position.y), convert_truncated(r.size.x), convert_truncated(r.size.y));
		}
		case RECT2I:
			return *_payload_as<Rect2i>();
		default:
			return Rect2i();
	}
}

Variant::operator Plane() const {
	return type == PLANE ? *_payload_as<Plane>() : Plane();
}

Variant::operator ::AABB() const {
	return type == AABB ? *_data._aabb : ::AABB();
}

// Rotations and transforms.

Variant::operator Quaternion() const {
	switch (type) {
		case QUATERNION:
			return *_payload_as<Quaternion>();
		case BASIS:
			return _data._basis->get_rotation_quaternion();
		case TRANSFORM3D:
			return _data._transform3d->basis.get_rotation_quaternion();
		default:
			return Quaternion();
	}
}

Variant::operator Basis() const {
	switch (type) {
		case BASIS:
			return *_data._basis;
		case TRANSFORM3D:
			return _data._transform3d->basis;
		case QUATERNION:
			return Basis(*_payload_as<Quaternion>());
		default:
			return Basis();
	}
}

Variant::operator Transform2D() const {
	switch (type) {
		case TRANSFORM2D:
			return *_data._transform2d;
		case TRANSFORM3D: {
			const Transform3D &t = *_data._transform3d;
			return Transform2D(Vector2(t.basis.rows[0][0], t.basis.rows[1][0]),
					Vector2(t.basis.rows[0][1], t.basis.rows[1][1]), Vector2(t.origin.x, t.origin.y));
		}
		default:
			return Transform2D();
	}
}

Variant::operator Transform3D() const {
	switch (type) {
		case TRANSFORM3D:
			return *_data._transform3d;
		case TRANSFORM2D: {
			const Transform2D &t = *_data._transform2d;
			const Basis basis(t.columns[0].x, t.columns[1].x, 0, t.columns[0].y, t.columns[1].y, 0, 0, 0, 1);
			return Transform3D(basis, Vector3(t.columns[2].x, t.columns[2].y, 0));
		}
		case BASIS:
			return Transform3D(*_data._basis, Vector3());
		case QUATERNION:
			return Transform3D(Basis(*_payload_as<Quaternion>()), Vector3());
		case PROJECTION:
			return Transform3D(*_data._projection);
		default:
			return Transform3D();
	}
}

Variant::operator Projection() const {
	switch (type) {
		case PROJECTION:
			return *_data._projection;
		case TRANSFORM3D:
		case TRANSFORM2D:
		case BASIS:
		case QUATERNION:
			return Projection(operator Transform3D());
		default:
			return Projection();
	}
}

Variant::operator Color() const {
	switch (type) {
		case COLOR:
			return *_payload_as<Color>();
		case INT:
			return Color::hex(uint32_t(uint64_t(_data._int)));
		case STRING: {
			const String &text = *_payload_as<String>();
			// An unknown name is reported by the lookup, which gives the default colour.
			return Color::html_is_valid(text) ? Color::html(text) : Color::named(text);
		}
		default:
			return Color();
	}
}

// Handles.

Variant::operator ::RID() const {
	if (type == RID) {
		return *_payload_as<::RID>();
	}
	if (type != OBJECT) {
		return ::RID();
	}
	Object *object = get_live_object();
	if (object == nullptr) {
		return ::RID();
	}
	Callable::CallError error;
	const Variant result = object->callp(StringName("get_rid"), nullptr, 0, error);
	if (error.error != Callable::CallError::CALL_OK || result.type != RID) {
		return ::RID();
	}
	return *result._payload_as<::RID>();
}

Variant::operator Callable() const {
	return type == CALLABLE ? *_payload_as<Callable>() : Callable();
}

Variant::operator Signal() const {
	return type == SIGNAL ? *_payload_as<Signal>() : Signal();
}

Variant::operator Dictionary() const {
	return type == DICTIONARY ? *_payload_as<Dictionary>() : Dictionary();
}

// Containers. A value of the target type is shared; any other container kind is converted element by
// element into a new container, and a value that holds no container gives an empty one.

Variant::operator Array() const {
	return type == ARRAY ? *_payload_as<Array>() : container_from_variant<Array>(*this);
}

template <class T>
Vector<T> Variant::_to_packed(Type p_type) const {
	if (type == p_type) {
		return PackedArrayRef<T>::get_array(_data.packed_array);
	}
	return container_from_variant<Vector<T>>(*this);
}

Variant::operator PackedByteArray() const {
	return _to_packed<uint8_t>(PACKED_BYTE_ARRAY);
}

Variant::operator PackedInt32Array() const {
	return _to_packed<int32_t>(PACKED_INT32_ARRAY);
}

Variant::operator PackedInt64Array() const {
	return _to_packed<int64_t>(PACKED_INT64_ARRAY);
}

Variant::operator PackedFloat32Array() const {
	return _to_packed<float>(PACKED_FLOAT32_ARRAY);
}

Variant::operator PackedFloat64Array() const {
	return _to_packed<double>(PACKED_FLOAT64_ARRAY);
}

Variant::operator PackedStringArray() const {
	return _to_packed<String>(PACKED_STRING_ARRAY);
}

Variant::operator PackedVector2Array() const {
	return _to_packed<Vector2>(PACKED_VECTOR2_ARRAY);
}

Variant::operator PackedVector3Array() const {
	return _to_packed<Vector3>(PACKED_VECTOR3_ARRAY);
}

Variant::operator PackedColorArray() const {
	return _to_packed<Color>(PACKED_COLOR_ARRAY);
}

Variant::operator PackedVector4Array() const {
	return _to_packed<Vector4>(PACKED_VECTOR4_ARRAY);
}

// Vectors of native values, read through the value as an Array.

Variant::operator Vector<::RID>() const {
	const Array array = operator Array();
	Vector<::RID> rids;
	if (array.is_empty() || rids.resize(array.size()) != OK) {
		return rids;
	}
	::RID *w = rids.ptrw();
	for (int32_t i = 0; i < array.size() && i < rids.size(); i++) {
		w[i] = ::RID(array[i]);
	}
	return rids;
}

Variant::operator Vector<Plane>() const {
	const Array array = operator Array();
	Vector<Plane> planes;
	if (array.is_empty() || planes.resize(array.size()) != OK) {
		return planes;
	}
	Plane *w = planes.ptrw();
	for (int32_t i = 0; i < array.size() && i < planes.size(); i++) {
		// Only a Plane element is taken; any other element stays the zero plane.
		if (array[i].type == PLANE) {
			w[i] = *array[i]._payload_as<Plane>();
		}
	}
	return planes;
}

Variant::operator Vector<Variant>() const {
	const Array array = operator Array();
	Vector<Variant> values;
	if (array.is_empty() || values.resize(array.size()) != OK) {
		return values;
	}
	Variant *w = values.ptrw();
	for (int32_t i = 0; i < array.size() && i < values.size(); i++) {
		w[i] = array[i];
	}
	return values;
}

Variant::operator Vector<StringName>() const {
	const PackedStringArray texts = operator PackedStringArray();
	Vector<StringName> names;
	const int64_t count = texts.size();
	if (count == 0 || names.resize(count) != OK) {
		return names;
	}
	StringName *w = names.ptrw();
	for (int64_t i = 0; i < count; i++) {
		w[i] = StringName(texts[i]);
	}
	return names;
}

Variant::operator Vector<Face3>() const {
	const PackedVector3Array vertices = operator PackedVector3Array();
	Vector<Face3> faces;
	// One or two trailing vertices make no face.
	const int64_t count = vertices.size() / 3;
	if (count == 0 || faces.resize(count) != OK) {
		return faces;
	}
	Face3 *w = faces.ptrw();
	const Vector3 *r = vertices.ptr();
	for (int64_t i = 0; i < count; i++) {
		w[i] = Face3(r[i * 3], r[i * 3 + 1], r[i * 3 + 2]);
	}
	return faces;
}
