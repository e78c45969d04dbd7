#pragma once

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
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <type_traits>

// The right operand of a unary operator: registered as Nil and never read.
struct NilOperand {};

// An Object operand, which the pointer forms receive as a pointer to the object pointer.
struct ObjectOperand {};

// Whether T is one of the packed arrays (a Vector of its element type).
template <class T>
struct IsPackedArray : std::false_type {};
template <class E>
struct IsPackedArray<Vector<E>> : std::true_type {
	using Element = E;
};

// The operator evaluators' view of a Variant: the payload of each type as the C++ value the pointer
// forms receive, and the type number of each such value. Only for values that hold that type.
struct VariantOpAccess {
	template <class T>
	static constexpr Variant::Type type_of() {
		if constexpr (std::is_same_v<T, NilOperand>) {
			return Variant::NIL;
		} else if constexpr (std::is_same_v<T, bool>) {
			return Variant::BOOL;
		} else if constexpr (std::is_same_v<T, int64_t>) {
			return Variant::INT;
		} else if constexpr (std::is_same_v<T, double>) {
			return Variant::FLOAT;
		} else if constexpr (std::is_same_v<T, String>) {
			return Variant::STRING;
		} else if constexpr (std::is_same_v<T, Vector2>) {
			return Variant::VECTOR2;
		} else if constexpr (std::is_same_v<T, Vector2i>) {
			return Variant::VECTOR2I;
		} else if constexpr (std::is_same_v<T, Rect2>) {
			return Variant::RECT2;
		} else if constexpr (std::is_same_v<T, Rect2i>) {
			return Variant::RECT2I;
		} else if constexpr (std::is_same_v<T, Vector3>) {
			return Variant::VECTOR3;
		} else if constexpr (std::is_same_v<T, Vector3i>) {
			return Variant::VECTOR3I;
		} else if constexpr (std::is_same_v<T, Transform2D>) {
			return Variant::TRANSFORM2D;
		} else if constexpr (std::is_same_v<T, Vector4>) {
			return Variant::VECTOR4;
		} else if constexpr (std::is_same_v<T, Vector4i>) {
			return Variant::VECTOR4I;
		} else if constexpr (std::is_same_v<T, Plane>) {
			return Variant::PLANE;
		} else if constexpr (std::is_same_v<T, Quaternion>) {
			return Variant::QUATERNION;
		} else if constexpr (std::is_same_v<T, ::AABB>) {
			return Variant::AABB;
		} else if constexpr (std::is_same_v<T, Basis>) {
			return Variant::BASIS;
		} else if constexpr (std::is_same_v<T, Transform3D>) {
			return Variant::TRANSFORM3D;
		} else if constexpr (std::is_same_v<T, Projection>) {
			return Variant::PROJECTION;
		} else if constexpr (std::is_same_v<T, Color>) {
			return Variant::COLOR;
		} else if constexpr (std::is_same_v<T, StringName>) {
			return Variant::STRING_NAME;
		} else if constexpr (std::is_same_v<T, NodePath>) {
			return Variant::NODE_PATH;
		} else if constexpr (std::is_same_v<T, ::RID>) {
			return Variant::RID;
		} else if constexpr (std::is_same_v<T, ObjectOperand>) {
			return Variant::OBJECT;
		} else if constexpr (std::is_same_v<T, Callable>) {
			return Variant::CALLABLE;
		} else if constexpr (std::is_same_v<T, Signal>) {
			return Variant::SIGNAL;
		} else if constexpr (std::is_same_v<T, Dictionary>) {
			return Variant::DICTIONARY;
		} else if constexpr (std::is_same_v<T, Array>) {
			return Variant::ARRAY;
		} else if constexpr (std::is_same_v<T, PackedByteArray>) {
			return Variant::PACKED_BYTE_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedInt32Array>) {
			return Variant::PACKED_INT32_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedInt64Array>) {
			return Variant::PACKED_INT64_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedFloat32Array>) {
			return Variant::PACKED_FLOAT32_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedFloat64Array>) {
			return Variant::PACKED_FLOAT64_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedStringArray>) {
			return Variant::PACKED_STRING_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedVector2Array>) {
			return Variant::PACKED_VECTOR2_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedVector3Array>) {
			return Variant::PACKED_VECTOR3_ARRAY;
		} else if constexpr (std::is_same_v<T, PackedColorArray>) {
			return Variant::PACKED_COLOR_ARRAY;
		} else {
			static_assert(std::is_same_v<T, PackedVector4Array>, "not a value type of its own");
			return Variant::PACKED_VECTOR4_ARRAY;
		}
	}

	// The payload of a value that holds type_of<T>().
	template <class T>
	static T *get(Variant *p_value) {
		if constexpr (std::is_same_v<T, bool>) {
			return &p_value->_data._bool;
		} else if constexpr (std::is_same_v<T, int64_t>) {
			return &p_value->_data._int;
		} else if constexpr (std::is_same_v<T, double>) {
			return &p_value->_data._float;
		} else if constexpr (std::is_same_v<T, Transform2D>) {
			return p_value->_data._transform2d;
		} else if constexpr (std::is_same_v<T, ::AABB>) {
			return p_value->_data._aabb;
		} else if constexpr (std::is_same_v<T, Basis>) {
			return p_value->_data._basis;
		} else if constexpr (std::is_same_v<T, Transform3D>) {
			return p_value->_data._transform3d;
		} else if constexpr (std::is_same_v<T, Projection>) {
			return p_value->_data._projection;
		} else if constexpr (IsPackedArray<T>::value) {
			return Variant::PackedArrayRef<typename IsPackedArray<T>::Element>::get_array_ptr(p_value->_data.packed_array);
		} else {
			return p_value->_payload_as<T>();
		}
	}
	template <class T>
	static const T *get(const Variant *p_value) {
		return get<T>(const_cast<Variant *>(p_value));
	}

	// The value in the representation the pointer forms take: the payload, the pooled block, the
	// wrapped packed array, or for an Object the address of the object pointer; null for Nil.
	static void *raw_value(Variant *p_value) {
		switch (p_value->type) {
			case Variant::NIL:
				return nullptr;
			case Variant::BOOL:
				return &p_value->_data._bool;
			case Variant::INT:
				return &p_value->_data._int;
			case Variant::FLOAT:
				return &p_value->_data._float;
			case Variant::TRANSFORM2D:
				return get<Transform2D>(p_value);
			case Variant::AABB:
				return get<::AABB>(p_value);
			case Variant::BASIS:
				return get<Basis>(p_value);
			case Variant::TRANSFORM3D:
				return get<Transform3D>(p_value);
			case Variant::PROJECTION:
				return get<Projection>(p_value);
			case Variant::OBJECT:
				return &p_value->_payload_as<Variant::HeldObject>()->obj;
			case Variant::PACKED_BYTE_ARRAY:
				return get<PackedByteArray>(p_value);
			case Variant::PACKED_INT32_ARRAY:
				return get<PackedInt32Array>(p_value);
			case Variant::PACKED_INT64_ARRAY:
				return get<PackedInt64Array>(p_value);
			case Variant::PACKED_FLOAT32_ARRAY:
				return get<PackedFloat32Array>(p_value);
			case Variant::PACKED_FLOAT64_ARRAY:
				return get<PackedFloat64Array>(p_value);
			case Variant::PACKED_STRING_ARRAY:
				return get<PackedStringArray>(p_value);
			case Variant::PACKED_VECTOR2_ARRAY:
				return get<PackedVector2Array>(p_value);
			case Variant::PACKED_VECTOR3_ARRAY:
				return get<PackedVector3Array>(p_value);
			case Variant::PACKED_COLOR_ARRAY:
				return get<PackedColorArray>(p_value);
			case Variant::PACKED_VECTOR4_ARRAY:
				return get<PackedVector4Array>(p_value);
			default:
				return p_value->_data._mem;
		}
	}

	// Whether another Variant shares the packed-array wrapper of this one.
	static bool shares_packed_wrapper(const Variant *p_value) { return p_value->_data.packed_array->refcount.get() > 1; }
	// Gives a packed-array value a new empty wrapper of its own (dropping its share of the old one).
	static void make_packed_wrapper_own(Variant *p_value) { retype_result(*p_value, p_value->type); }
};
