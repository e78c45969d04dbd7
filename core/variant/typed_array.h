#pragma once

#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <type_traits>

// The restriction a TypedArray of E puts on its elements. Object classes are told apart by their
// class name; every other element type by its Variant type.
template <class E, class = void>
struct TypedArrayElement;

template <class E>
struct TypedArrayElement<E, std::void_t<decltype(E::get_class_static())>> {
	static ContainerElementType get() {
		ContainerElementType element;
		element.builtin_type = Variant::OBJECT;
		element.class_name = E::get_class_static();
		return element;
	}
	static String hint_string() { return String(E::get_class_static()); }
};

template <class E, Variant::Type V>
struct TypedArrayBuiltinElement {
	static ContainerElementType get() {
		ContainerElementType element;
		element.builtin_type = V;
		return element;
	}
	static String hint_string() { return Variant::get_type_name(V); }
};

#define OV_TYPED_ARRAY_ELEMENT(m_type, m_variant_type) \
	template <>                                         \
	struct TypedArrayElement<m_type> : TypedArrayBuiltinElement<m_type, Variant::m_variant_type> {};

OV_TYPED_ARRAY_ELEMENT(bool, BOOL)
OV_TYPED_ARRAY_ELEMENT(int64_t, INT)
OV_TYPED_ARRAY_ELEMENT(double, FLOAT)
OV_TYPED_ARRAY_ELEMENT(String, STRING)
OV_TYPED_ARRAY_ELEMENT(StringName, STRING_NAME)
OV_TYPED_ARRAY_ELEMENT(NodePath, NODE_PATH)
OV_TYPED_ARRAY_ELEMENT(Vector2, VECTOR2)
OV_TYPED_ARRAY_ELEMENT(Vector2i, VECTOR2I)
OV_TYPED_ARRAY_ELEMENT(Rect2, RECT2)
OV_TYPED_ARRAY_ELEMENT(Rect2i, RECT2I)
OV_TYPED_ARRAY_ELEMENT(Vector3, VECTOR3)
OV_TYPED_ARRAY_ELEMENT(Vector3i, VECTOR3I)
OV_TYPED_ARRAY_ELEMENT(Transform2D, TRANSFORM2D)
OV_TYPED_ARRAY_ELEMENT(Vector4, VECTOR4)
OV_TYPED_ARRAY_ELEMENT(Vector4i, VECTOR4I)
OV_TYPED_ARRAY_ELEMENT(Plane, PLANE)
OV_TYPED_ARRAY_ELEMENT(Quaternion, QUATERNION)
OV_TYPED_ARRAY_ELEMENT(AABB, AABB)
OV_TYPED_ARRAY_ELEMENT(Basis, BASIS)
OV_TYPED_ARRAY_ELEMENT(Transform3D, TRANSFORM3D)
OV_TYPED_ARRAY_ELEMENT(Projection, PROJECTION)
OV_TYPED_ARRAY_ELEMENT(Color, COLOR)
OV_TYPED_ARRAY_ELEMENT(RID, RID)
OV_TYPED_ARRAY_ELEMENT(Callable, CALLABLE)
OV_TYPED_ARRAY_ELEMENT(Signal, SIGNAL)
OV_TYPED_ARRAY_ELEMENT(Dictionary, DICTIONARY)
OV_TYPED_ARRAY_ELEMENT(Array, ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedByteArray, PACKED_BYTE_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedInt32Array, PACKED_INT32_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedInt64Array, PACKED_INT64_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedStringArray, PACKED_STRING_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedVector2Array, PACKED_VECTOR2_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedVector3Array, PACKED_VECTOR3_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedColorArray, PACKED_COLOR_ARRAY)
OV_TYPED_ARRAY_ELEMENT(PackedVector4Array, PACKED_VECTOR4_ARRAY)

#undef OV_TYPED_ARRAY_ELEMENT

// An Array whose elements are restricted to E.
template <class E>
class TypedArray : public Array {
	void _take(const Array &p_from) {
		if (is_same_typed(p_from)) {
			Array::operator=(p_from);
		} else {
			assign(p_from);
		}
	}

public:
	TypedArray() { set_typed(TypedArrayElement<E>::get()); }
	// Shares the source when it is already typed with E; otherwise holds a converted copy.
	TypedArray(const Array &p_from) :
			TypedArray() { _take(p_from); }
	TypedArray(const TypedArray &p_from) :
			Array(p_from) {}
	TypedArray &operator=(const Array &p_from) {
		if (&p_from != this) {
			TypedArray converted(p_from);
			Array::operator=(converted);
		}
		return *this;
	}
	TypedArray &operator=(const TypedArray &p_from) {
		Array::operator=(p_from);
		return *this;
	}
};
