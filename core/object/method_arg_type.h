#pragma once

// How each parameter and result type of a bound method is described and carried through the three
// call forms. Included only by the files that bind methods.

#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/object/required_param.h"
#include "core/reporting/error_list.h"
#include "core/variant/array.h"
#include "core/variant/bit_field.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

#include <cstdint>
#include <type_traits>

// The qualified name of an enum bound as a parameter or result; OV_BIND_ENUM gives it.
template <class E>
struct BoundEnumName;

#define OV_BIND_ENUM(m_enum)                                   \
	template <>                                                \
	struct BoundEnumName<m_enum> {                             \
		static const char *qualified() { return #m_enum; }     \
	};

PropertyInfo enum_type_info(const char *p_qualified_name);
PropertyInfo bit_field_type_info(const char *p_qualified_name);
PropertyInfo typed_array_type_info(const String &p_element_hint);
PropertyInfo object_type_info(const String &p_class);
PropertyInfo ref_type_info(const String &p_class);

// A type carried by value or by reference, that Variant holds and converts directly.
template <class T, Variant::Type V>
struct MethodArgValue {
	static constexpr Variant::Type VARIANT_TYPE = V;
	typedef T Held;
	static PropertyInfo info() { return PropertyInfo(V, String()); }
	typedef T PtrStorage; // The pointer form's value.
	static T from_variant(const Variant &p_value) { return T(p_value); }
	static T from_ptr(const void *p_ptr) { return *static_cast<const T *>(p_ptr); }
	static const T &encode(const T &p_value) { return p_value; }
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static void to_ptr(const T &p_value, void *r_ptr) { *static_cast<T *>(r_ptr) = p_value; }
};

// A number carried as a 64-bit integer or a double in the pointer form.
template <class T, class Wide, Variant::Type V>
struct MethodArgNumber {
	static constexpr Variant::Type VARIANT_TYPE = V;
	typedef T Held;
	static PropertyInfo info() { return PropertyInfo(V, String()); }
	typedef Wide PtrStorage;
	static Wide encode(T p_value) { return Wide(p_value); }
	static T from_variant(const Variant &p_value) { return T(Wide(p_value)); }
	static T from_ptr(const void *p_ptr) { return T(*static_cast<const Wide *>(p_ptr)); }
	static Variant to_variant(T p_value) { return Variant(Wide(p_value)); }
	static void to_ptr(T p_value, void *r_ptr) { *static_cast<Wide *>(r_ptr) = Wide(p_value); }
};

template <class T, class = void>
struct MethodArgType;

template <>
struct MethodArgType<bool> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::BOOL;
	typedef bool Held;
	static PropertyInfo info() { return PropertyInfo(Variant::BOOL, String()); }
	typedef uint8_t PtrStorage;
	static uint8_t encode(bool p_value) { return p_value ? 1 : 0; }
	static bool from_variant(const Variant &p_value) { return bool(p_value); }
	static bool from_ptr(const void *p_ptr) { return *static_cast<const uint8_t *>(p_ptr) != 0; }
	static Variant to_variant(bool p_value) { return Variant(p_value); }
	static void to_ptr(bool p_value, void *r_ptr) { *static_cast<uint8_t *>(r_ptr) = p_value ? 1 : 0; }
};

template <class T>
struct MethodArgType<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
		: MethodArgNumber<T, int64_t, Variant::INT> {};

template <class T>
struct MethodArgType<T, std::enable_if_t<std::is_floating_point_v<T>>> : MethodArgNumber<T, double, Variant::FLOAT> {};

template <class E>
struct MethodArgType<E, std::enable_if_t<std::is_enum_v<E> && !std::is_same_v<E, Error>>>
		: MethodArgNumber<E, int64_t, Variant::INT> {
	static PropertyInfo info() { return enum_type_info(BoundEnumName<E>::qualified()); }
};

template <>
struct MethodArgType<Error> : MethodArgNumber<Error, int64_t, Variant::INT> {
	static PropertyInfo info() { return enum_type_info("Error"); }
};

template <>
struct MethodArgType<ObjectID> : MethodArgNumber<ObjectID, uint64_t, Variant::INT> {
	static PropertyInfo info() { return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_OBJECTID); }
	typedef uint64_t PtrStorage;
	static uint64_t encode(ObjectID p_value) { return uint64_t(p_value); }
	static ObjectID from_variant(const Variant &p_value) { return ObjectID(p_value); }
	static ObjectID from_ptr(const void *p_ptr) { return ObjectID(*static_cast<const uint64_t *>(p_ptr)); }
	static Variant to_variant(ObjectID p_value) { return Variant(p_value); }
	static void to_ptr(ObjectID p_value, void *r_ptr) { *static_cast<uint64_t *>(r_ptr) = uint64_t(p_value); }
};

template <>
struct MethodArgType<Variant> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::NIL;
	typedef Variant Held;
	static PropertyInfo info() {
		return PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(),
				PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT);
	}
	typedef Variant PtrStorage;
	static const Variant &encode(const Variant &p_value) { return p_value; }
	static const Variant &from_variant(const Variant &p_value) { return p_value; }
	static const Variant &from_ptr(const void *p_ptr) { return *static_cast<const Variant *>(p_ptr); }
	static Variant to_variant(const Variant &p_value) { return p_value; }
	static void to_ptr(const Variant &p_value, void *r_ptr) { *static_cast<Variant *>(r_ptr) = p_value; }
};

// Objects arrive through the object database: a freed or wrong-class object gives null.
template <class T>
struct MethodArgType<T *, std::enable_if_t<std::is_base_of_v<Object, T>>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	typedef T *Held;
	static PropertyInfo info() { return object_type_info(T::get_class_static()); }
	typedef Object *PtrStorage;
	static Object *encode(const T *p_value) { return const_cast<T *>(p_value); }
	static T *from_variant(const Variant &p_value) { return Object::cast_to<T>(p_value.get_live_object()); }
	static T *from_ptr(const void *p_ptr) {
		return p_ptr != nullptr ? static_cast<T *>(*static_cast<Object *const *>(p_ptr)) : nullptr;
	}
	static Variant to_variant(const T *p_value) { return Variant(static_cast<const Object *>(p_value)); }
	static void to_ptr(T *p_value, void *r_ptr) { *static_cast<Object **>(r_ptr) = p_value; }
};

// The type name a native pointer's description gives for what it points to.
template <class T>
struct NativePointeeName;

#define OV_NATIVE_POINTEE_NAME(m_type, m_name)                 \
	template <>                                                \
	struct NativePointeeName<m_type> {                         \
		static const char *name() { return m_name; }           \
	};

OV_NATIVE_POINTEE_NAME(uint8_t, "uint8_t")
OV_NATIVE_POINTEE_NAME(const uint8_t, "const uint8_t")
OV_NATIVE_POINTEE_NAME(int32_t, "int32_t")
OV_NATIVE_POINTEE_NAME(const uint8_t *, "const uint8_t *")

#undef OV_NATIVE_POINTEE_NAME

// Native pointers of extension virtuals travel to scripts as integers holding the address.
template <class T>
struct MethodArgType<T *, std::enable_if_t<!std::is_base_of_v<Object, std::remove_cv_t<T>>>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	typedef T *Held;
	static PropertyInfo info() {
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_POINTER, NativePointeeName<T>::name());
	}
	typedef T *PtrStorage;
	static T *encode(T *p_value) { return p_value; }
	static T *from_variant(const Variant &p_value) { return reinterpret_cast<T *>(uintptr_t(int64_t(p_value))); }
	static T *from_ptr(const void *p_ptr) { return *static_cast<T *const *>(p_ptr); }
	static Variant to_variant(T *p_value) { return Variant(int64_t(reinterpret_cast<uintptr_t>(p_value))); }
	static void to_ptr(T *p_value, void *r_ptr) { *static_cast<T **>(r_ptr) = p_value; }
};

template <class T>
struct MethodArgType<Ref<T>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	typedef Ref<T> Held;
	static PropertyInfo info() { return ref_type_info(T::get_class_static()); }
	typedef Object *PtrStorage;
	static Object *encode(const Ref<T> &p_value) { return p_value.ptr(); }
	static Ref<T> from_variant(const Variant &p_value) { return Ref<T>(p_value); }
	static Ref<T> from_ptr(const void *p_ptr) {
		Object *object = p_ptr != nullptr ? *static_cast<Object *const *>(p_ptr) : nullptr;
		return Ref<T>(static_cast<T *>(object));
	}
	static Variant to_variant(const Ref<T> &p_value) { return Variant(p_value); }
	static void to_ptr(const Ref<T> &p_value, void *r_ptr) { *static_cast<Ref<T> *>(r_ptr) = p_value; }
};

template <class E>
struct MethodArgType<BitField<E>> : MethodArgNumber<BitField<E>, int64_t, Variant::INT> {
	static PropertyInfo info() { return bit_field_type_info(BoundEnumName<E>::qualified()); }
};

// Any array arrives typed with E: shared when the source already is, otherwise a converted copy.
template <class E>
struct MethodArgType<TypedArray<E>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::ARRAY;
	typedef TypedArray<E> Held;
	static PropertyInfo info() { return typed_array_type_info(TypedArrayElement<E>::hint_string()); }
	typedef Array PtrStorage;
	static const Array &encode(const TypedArray<E> &p_value) { return p_value; }
	static TypedArray<E> from_variant(const Variant &p_value) { return TypedArray<E>(Array(p_value)); }
	static TypedArray<E> from_ptr(const void *p_ptr) { return TypedArray<E>(*static_cast<const Array *>(p_ptr)); }
	static Variant to_variant(const TypedArray<E> &p_value) { return Variant(static_cast<const Array &>(p_value)); }
	static void to_ptr(const TypedArray<E> &p_value, void *r_ptr) { *static_cast<Array *>(r_ptr) = p_value; }
};

// Described and carried as a pointer to T, without touching a reference count.
template <class T>
struct MethodArgType<RequiredParam<T>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	typedef RequiredParam<T> Held;
	static PropertyInfo info() { return object_type_info(T::get_class_static()); }
	typedef Object *PtrStorage;
	static Object *encode(const RequiredParam<T> &p_value) { return p_value.ptr(); }
	static RequiredParam<T> from_variant(const Variant &p_value) {
		return Object::cast_to<T>(p_value.get_live_object());
	}
	static RequiredParam<T> from_ptr(const void *p_ptr) { return MethodArgType<T *>::from_ptr(p_ptr); }
	static Variant to_variant(const RequiredParam<T> &p_value) { return Variant(static_cast<const Object *>(p_value.ptr())); }
	static void to_ptr(const RequiredParam<T> &p_value, void *r_ptr) { *static_cast<Object **>(r_ptr) = p_value.ptr(); }
};

#define OV_METHOD_ARG_VALUE(m_type, m_variant_type) \
	template <>                                      \
	struct MethodArgType<m_type> : MethodArgValue<m_type, Variant::m_variant_type> {};

OV_METHOD_ARG_VALUE(String, STRING)
OV_METHOD_ARG_VALUE(StringName, STRING_NAME)
OV_METHOD_ARG_VALUE(NodePath, NODE_PATH)
OV_METHOD_ARG_VALUE(Vector2, VECTOR2)
OV_METHOD_ARG_VALUE(Vector2i, VECTOR2I)
OV_METHOD_ARG_VALUE(Rect2, RECT2)
OV_METHOD_ARG_VALUE(Rect2i, RECT2I)
OV_METHOD_ARG_VALUE(Vector3, VECTOR3)
OV_METHOD_ARG_VALUE(Vector3i, VECTOR3I)
OV_METHOD_ARG_VALUE(Transform2D, TRANSFORM2D)
OV_METHOD_ARG_VALUE(Vector4, VECTOR4)
OV_METHOD_ARG_VALUE(Vector4i, VECTOR4I)
OV_METHOD_ARG_VALUE(Plane, PLANE)
OV_METHOD_ARG_VALUE(Quaternion, QUATERNION)
OV_METHOD_ARG_VALUE(AABB, AABB)
OV_METHOD_ARG_VALUE(Basis, BASIS)
OV_METHOD_ARG_VALUE(Transform3D, TRANSFORM3D)
OV_METHOD_ARG_VALUE(Projection, PROJECTION)
OV_METHOD_ARG_VALUE(Color, COLOR)
OV_METHOD_ARG_VALUE(RID, RID)
OV_METHOD_ARG_VALUE(Callable, CALLABLE)
OV_METHOD_ARG_VALUE(Signal, SIGNAL)
OV_METHOD_ARG_VALUE(Dictionary, DICTIONARY)
OV_METHOD_ARG_VALUE(Array, ARRAY)
OV_METHOD_ARG_VALUE(PackedByteArray, PACKED_BYTE_ARRAY)
OV_METHOD_ARG_VALUE(PackedInt32Array, PACKED_INT32_ARRAY)
OV_METHOD_ARG_VALUE(PackedInt64Array, PACKED_INT64_ARRAY)
OV_METHOD_ARG_VALUE(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
OV_METHOD_ARG_VALUE(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
OV_METHOD_ARG_VALUE(PackedStringArray, PACKED_STRING_ARRAY)
OV_METHOD_ARG_VALUE(PackedVector2Array, PACKED_VECTOR2_ARRAY)
OV_METHOD_ARG_VALUE(PackedVector3Array, PACKED_VECTOR3_ARRAY)
OV_METHOD_ARG_VALUE(PackedColorArray, PACKED_COLOR_ARRAY)
OV_METHOD_ARG_VALUE(PackedVector4Array, PACKED_VECTOR4_ARRAY)

#undef OV_METHOD_ARG_VALUE

// Parameters are described by their plain type: `const String &` as `String`.
template <class T>
using MethodArg = MethodArgType<std::remove_cv_t<std::remove_reference_t<T>>>;
