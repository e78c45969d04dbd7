#pragma once

// How a parameter or result of declared C++ type T is typed and carried by the entry points of the
// value registries (utility functions, built-in methods, constructors, method binds, extensions):
// its declared Variant type, its reading from and writing to a Variant (general and validated
// calls), and its pointer-call encoding. Pointer calls pass raw values without boxing: every integer
// as int64_t, every float as double, bool as one byte (0 or 1), an object as its pointer, an RID as
// its 64-bit id, a Nil-declared value as a Variant, every other value type as the value object.
// A pointer-call result addresses a constructed value of the encoded type, which is assigned.

#include "core/variant/variant.h"

#include <cstdint>
#include <type_traits>

template <class T, class = void>
struct PtrCallArg;

// A value type carried as the value object itself.
template <class T, Variant::Type V>
struct PtrCallArgValue {
	static constexpr Variant::Type VARIANT_TYPE = V;
	using Encoded = T;
	static T from_variant(const Variant &p_value) { return static_cast<T>(p_value); }
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static const T &from_ptr(const void *p_ptr) { return *static_cast<const T *>(p_ptr); }
	static void to_ptr(const T &p_value, void *r_ptr) { *static_cast<T *>(r_ptr) = p_value; }
};

// A number carried widened: Wide is int64_t or double.
template <class T, class Wide, Variant::Type V>
struct PtrCallArgNumber {
	static constexpr Variant::Type VARIANT_TYPE = V;
	using Encoded = Wide;
	static T from_variant(const Variant &p_value) { return static_cast<T>(p_value); }
	static Variant to_variant(T p_value) { return Variant(Wide(p_value)); }
	static T from_ptr(const void *p_ptr) { return T(*static_cast<const Wide *>(p_ptr)); }
	static void to_ptr(T p_value, void *r_ptr) { *static_cast<Wide *>(r_ptr) = Wide(p_value); }
};

template <>
struct PtrCallArg<bool> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::BOOL;
	using Encoded = uint8_t;
	static bool from_variant(const Variant &p_value) { return bool(p_value); }
	static Variant to_variant(bool p_value) { return Variant(p_value); }
	static bool from_ptr(const void *p_ptr) { return *static_cast<const uint8_t *>(p_ptr) != 0; }
	static void to_ptr(bool p_value, void *r_ptr) { *static_cast<uint8_t *>(r_ptr) = p_value ? 1 : 0; }
};

template <class T>
struct PtrCallArg<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
		: PtrCallArgNumber<T, int64_t, Variant::INT> {};

template <class T>
struct PtrCallArg<T, std::enable_if_t<std::is_floating_point_v<T>>> : PtrCallArgNumber<T, double, Variant::FLOAT> {};

// Enumerations travel as their integer value.
template <class E>
struct PtrCallArg<E, std::enable_if_t<std::is_enum_v<E>>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	using Encoded = int64_t;
	static E from_variant(const Variant &p_value) { return E(static_cast<int64_t>(p_value)); }
	static Variant to_variant(E p_value) { return Variant(int64_t(p_value)); }
	static E from_ptr(const void *p_ptr) { return E(*static_cast<const int64_t *>(p_ptr)); }
	static void to_ptr(E p_value, void *r_ptr) { *static_cast<int64_t *>(r_ptr) = int64_t(p_value); }
};

// Declared Nil: any value, carried as a Variant.
template <>
struct PtrCallArg<Variant> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::NIL;
	using Encoded = Variant;
	static const Variant &from_variant(const Variant &p_value) { return p_value; }
	static const Variant &to_variant(const Variant &p_value) { return p_value; }
	static const Variant &from_ptr(const void *p_ptr) { return *static_cast<const Variant *>(p_ptr); }
	static void to_ptr(const Variant &p_value, void *r_ptr) { *static_cast<Variant *>(r_ptr) = p_value; }
};

// An object as its pointer. Read from a Variant through the object database, so a freed object
// arrives as null.
template <>
struct PtrCallArg<Object *> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	using Encoded = Object *;
	static Object *from_variant(const Variant &p_value) { return p_value.get_live_object(); }
	static Variant to_variant(const Object *p_value) { return Variant(p_value); }
	static Object *from_ptr(const void *p_ptr) { return *static_cast<Object *const *>(p_ptr); }
	static void to_ptr(Object *p_value, void *r_ptr) { *static_cast<Object **>(r_ptr) = p_value; }
};

// An RID as its 64-bit id.
template <class T>
struct PtrCallArg<T, std::enable_if_t<std::is_same_v<T, ::RID>>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::RID;
	using Encoded = uint64_t;
	static T from_variant(const Variant &p_value) { return static_cast<T>(p_value); }
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static T from_ptr(const void *p_ptr) { return T::from_uint64(*static_cast<const uint64_t *>(p_ptr)); }
	static void to_ptr(const T &p_value, void *r_ptr) { *static_cast<uint64_t *>(r_ptr) = p_value.get_id(); }
};

#define OV_PTR_CALL_ARG_VALUE(m_type, m_variant_type) \
	template <>                                        \
	struct PtrCallArg<m_type> : PtrCallArgValue<m_type, Variant::m_variant_type> {};

OV_PTR_CALL_ARG_VALUE(String, STRING)
OV_PTR_CALL_ARG_VALUE(StringName, STRING_NAME)
OV_PTR_CALL_ARG_VALUE(NodePath, NODE_PATH)
OV_PTR_CALL_ARG_VALUE(Vector2, VECTOR2)
OV_PTR_CALL_ARG_VALUE(Vector2i, VECTOR2I)
OV_PTR_CALL_ARG_VALUE(Rect2, RECT2)
OV_PTR_CALL_ARG_VALUE(Rect2i, RECT2I)
OV_PTR_CALL_ARG_VALUE(Vector3, VECTOR3)
OV_PTR_CALL_ARG_VALUE(Vector3i, VECTOR3I)
OV_PTR_CALL_ARG_VALUE(Transform2D, TRANSFORM2D)
OV_PTR_CALL_ARG_VALUE(Vector4, VECTOR4)
OV_PTR_CALL_ARG_VALUE(Vector4i, VECTOR4I)
OV_PTR_CALL_ARG_VALUE(Plane, PLANE)
OV_PTR_CALL_ARG_VALUE(Quaternion, QUATERNION)
OV_PTR_CALL_ARG_VALUE(::AABB, AABB)
OV_PTR_CALL_ARG_VALUE(Basis, BASIS)
OV_PTR_CALL_ARG_VALUE(Transform3D, TRANSFORM3D)
OV_PTR_CALL_ARG_VALUE(Projection, PROJECTION)
OV_PTR_CALL_ARG_VALUE(Color, COLOR)
OV_PTR_CALL_ARG_VALUE(Callable, CALLABLE)
OV_PTR_CALL_ARG_VALUE(Signal, SIGNAL)
OV_PTR_CALL_ARG_VALUE(Dictionary, DICTIONARY)
OV_PTR_CALL_ARG_VALUE(Array, ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedByteArray, PACKED_BYTE_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedInt32Array, PACKED_INT32_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedInt64Array, PACKED_INT64_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedStringArray, PACKED_STRING_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedVector2Array, PACKED_VECTOR2_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedVector3Array, PACKED_VECTOR3_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedColorArray, PACKED_COLOR_ARRAY)
OV_PTR_CALL_ARG_VALUE(PackedVector4Array, PACKED_VECTOR4_ARRAY)

#undef OV_PTR_CALL_ARG_VALUE

// Parameters are described by their plain type: `const String &` as `String`.
template <class T>
using PtrArg = PtrCallArg<std::remove_cv_t<std::remove_reference_t<T>>>;

// The declared type of parameter p_index of a parameter list; NIL outside it, negative indices
// included.
template <class... P>
Variant::Type declared_argument_type(int32_t p_index) {
	if constexpr (sizeof...(P) == 0) {
		return Variant::NIL;
	} else {
		static constexpr Variant::Type types[] = { PtrArg<P>::VARIANT_TYPE... };
		return uint32_t(p_index) < uint32_t(sizeof...(P)) ? types[p_index] : Variant::NIL;
	}
}
