#include "core/variant/variant_construct.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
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
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_container_convert.h"

#include <cmath>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

using CallError = Callable::CallError;

// The lists live until the process ends; nothing reads them before start-up fills them.
static LocalVector<ConstructorEntry> *constructor_lists() {
	static LocalVector<ConstructorEntry> lists[Variant::VARIANT_MAX];
	return lists;
}

namespace {

// Stands for the value of type Nil in the tables below.
struct NilValue {};

// The Variant type of each C++ type that rows build or take. In the pointer-call encoding an int
// argument is int64_t, a float a double, an Object an object pointer and a Nil-declared one a Variant.
template <class T>
struct TypeOf;
#define OV_TYPE_OF(m_type, m_variant_type)                               \
	template <>                                                          \
	struct TypeOf<m_type> {                                              \
		static constexpr Variant::Type VALUE = Variant::m_variant_type; \
	}
OV_TYPE_OF(NilValue, NIL);
OV_TYPE_OF(Variant, NIL);
OV_TYPE_OF(bool, BOOL);
OV_TYPE_OF(int64_t, INT);
OV_TYPE_OF(double, FLOAT);
OV_TYPE_OF(String, STRING);
OV_TYPE_OF(Vector2, VECTOR2);
OV_TYPE_OF(Vector2i, VECTOR2I);
OV_TYPE_OF(Rect2, RECT2);
OV_TYPE_OF(Rect2i, RECT2I);
OV_TYPE_OF(Vector3, VECTOR3);
OV_TYPE_OF(Vector3i, VECTOR3I);
OV_TYPE_OF(Transform2D, TRANSFORM2D);
OV_TYPE_OF(Vector4, VECTOR4);
OV_TYPE_OF(Vector4i, VECTOR4I);
OV_TYPE_OF(Plane, PLANE);
OV_TYPE_OF(Quaternion, QUATERNION);
OV_TYPE_OF(::AABB, AABB);
OV_TYPE_OF(Basis, BASIS);
OV_TYPE_OF(Transform3D, TRANSFORM3D);
OV_TYPE_OF(Projection, PROJECTION);
OV_TYPE_OF(Color, COLOR);
OV_TYPE_OF(StringName, STRING_NAME);
OV_TYPE_OF(NodePath, NODE_PATH);
OV_TYPE_OF(::RID, RID);
OV_TYPE_OF(Object *, OBJECT);
OV_TYPE_OF(Callable, CALLABLE);
OV_TYPE_OF(Signal, SIGNAL);
OV_TYPE_OF(Dictionary, DICTIONARY);
OV_TYPE_OF(Array, ARRAY);
OV_TYPE_OF(PackedByteArray, PACKED_BYTE_ARRAY);
OV_TYPE_OF(PackedInt32Array, PACKED_INT32_ARRAY);
OV_TYPE_OF(PackedInt64Array, PACKED_INT64_ARRAY);
OV_TYPE_OF(PackedFloat32Array, PACKED_FLOAT32_ARRAY);
OV_TYPE_OF(PackedFloat64Array, PACKED_FLOAT64_ARRAY);
OV_TYPE_OF(PackedStringArray, PACKED_STRING_ARRAY);
OV_TYPE_OF(PackedVector2Array, PACKED_VECTOR2_ARRAY);
OV_TYPE_OF(PackedVector3Array, PACKED_VECTOR3_ARRAY);
OV_TYPE_OF(PackedColorArray, PACKED_COLOR_ARRAY);
OV_TYPE_OF(PackedVector4Array, PACKED_VECTOR4_ARRAY);
#undef OV_TYPE_OF

// Reading an argument of declared C++ type T from a Variant (generic and validated forms) or from a
// raw pointer-call argument.
template <class T>
T from_variant(const Variant &p_value) {
	if constexpr (std::is_same_v<T, Variant>) {
		return p_value;
	} else {
		return static_cast<T>(p_value);
	}
}

template <class T>
const T &from_raw(const void *p_arg) {
	return *static_cast<const T *>(p_arg);
}

// Writing a built value into a Variant destination. Assignment keeps a payload of the same type in
// place, and makes a destination of a reference type refer to the new value, never changing the one
// it held before.
template <class T>
void store(Variant &r_base, const T &p_value) {
	if constexpr (std::is_same_v<T, NilValue>) {
		r_base = Variant();
	} else if constexpr (std::is_same_v<T, Object *>) {
		r_base = Variant(static_cast<const Object *>(p_value));
	} else {
		r_base = Variant(p_value);
	}
}

template <class T>
void store_raw(void *r_base, T &&p_value) {
	using Plain = std::decay_t<T>;
	memnew_placement(r_base, Plain(std::forward<T>(p_value)));
}

// The signature of a row's builder: its result type and declared arguments.
template <class F>
struct BuilderSignature;
template <class R, class... A>
struct BuilderSignature<R (*)(A...)> {
	using Result = R;
	using Args = std::tuple<std::decay_t<A>...>;
	static constexpr int32_t COUNT = int32_t(sizeof...(A));
	static constexpr Variant::Type TYPES[sizeof...(A) + 1] = { TypeOf<std::decay_t<A>>::VALUE..., Variant::NIL };
};

// Row 0 of every type: the type's empty value.
template <class T>
struct EmptyConstructor {
	static void construct(Variant &r_base, const Variant **, CallError &r_error) {
		store(r_base, T());
		r_error.error = CallError::CALL_OK;
	}
	static void validated_construct(Variant *r_base, const Variant **) { store(*r_base, T()); }
	static void ptr_construct(void *r_base, const void **) {
		if constexpr (std::is_same_v<T, NilValue>) {
			FAIL_FUNC_MSG("Cannot ptrcall nil constructor");
		} else if constexpr (std::is_same_v<T, Object *>) {
			*static_cast<Object **>(r_base) = nullptr;
		} else {
			store_raw(r_base, T());
		}
	}
	static Variant::Type get_argument_type(int32_t) { return Variant::NIL; }
	static constexpr int32_t COUNT = 0;
};

// Every row without a family of its own: each argument converted to its declared type, then the
// row's builder.
template <auto BUILD>
struct ConvertingConstructor {
	using Signature = BuilderSignature<decltype(BUILD)>;
	template <size_t I>
	using Arg = std::tuple_element_t<I, typename Signature::Args>;
	static constexpr int32_t COUNT = Signature::COUNT;

	template <size_t... I>
	static typename Signature::Result build(const Variant **p_args, std::index_sequence<I...>) {
		return BUILD(from_variant<Arg<I>>(*p_args[I])...);
	}
	template <size_t... I>
	static typename Signature::Result build_raw(const void **p_args, std::index_sequence<I...>) {
		return BUILD(from_raw<Arg<I>>(p_args[I])...);
	}

	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		r_error.error = CallError::CALL_OK;
		store(r_base, build(p_args, std::make_index_sequence<COUNT>()));
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) {
		store(*r_base, build(p_args, std::make_index_sequence<COUNT>()));
	}
	static void ptr_construct(void *r_base, const void **p_args) {
		store_raw(r_base, build_raw(p_args, std::make_index_sequence<COUNT>()));
	}
	static Variant::Type get_argument_type(int32_t p_argument) {
		return (p_argument >= 0 && p_argument < COUNT) ? Signature::TYPES[p_argument] : Variant::NIL;
	}
};

void set_invalid_argument(CallError &r_error, int32_t p_argument, Variant::Type p_expected) {
	r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = p_argument;
	r_error.expected = p_expected;
}

// Nil row 1: only a nil argument is accepted.
struct NilFromNilConstructor {
	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		if (p_args[0]->get_type() != Variant::NIL) {
			set_invalid_argument(r_error, 0, Variant::NIL);
			return;
		}
		r_error.error = CallError::CALL_OK;
		r_base = Variant();
	}
	static void validated_construct(Variant *r_base, const Variant **) { *r_base = Variant(); }
	static void ptr_construct(void *r_base, const void **) { memnew_placement(r_base, Variant); }
	static Variant::Type get_argument_type(int32_t) { return Variant::NIL; }
	static constexpr int32_t COUNT = 1;
};

// The text of a String or StringName value.
String text_of(const Variant &p_value) {
	if (p_value.get_type() == Variant::STRING_NAME) {
		return String(StringName(p_value));
	}
	return String(p_value);
}

template <class T>
T number_from_text(const String &p_text) {
	if constexpr (std::is_same_v<T, int64_t>) {
		return p_text.to_int();
	} else {
		return p_text.to_float();
	}
}

// int and float row 4: the text of a String or StringName parsed as a number.
template <class T>
struct NumberFromStringConstructor {
	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		const Variant::Type type = p_args[0]->get_type();
		if (type != Variant::STRING && type != Variant::STRING_NAME) {
			set_invalid_argument(r_error, 0, Variant::STRING);
			return;
		}
		store(r_base, number_from_text<T>(text_of(*p_args[0])));
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) {
		store(*r_base, number_from_text<T>(String(*p_args[0])));
	}
	static void ptr_construct(void *r_base, const void **p_args) {
		store_raw(r_base, number_from_text<T>(from_raw<String>(p_args[0])));
	}
	static Variant::Type get_argument_type(int32_t) { return Variant::STRING; }
	static constexpr int32_t COUNT = 1;
};

// Object row 1: the same object, or the null object for nil.
struct ObjectFromObjectConstructor {
	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		switch (p_args[0]->get_type()) {
			case Variant::OBJECT:
				r_base = *p_args[0];
				r_error.error = CallError::CALL_OK;
				break;
			case Variant::NIL:
				store(r_base, static_cast<Object *>(nullptr));
				r_error.error = CallError::CALL_OK;
				break;
			default:
				r_base = Variant();
				set_invalid_argument(r_error, 0, Variant::OBJECT);
				break;
		}
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) { *r_base = *p_args[0]; }
	static void ptr_construct(void *r_base, const void **p_args) {
		// Like every pointer form, the argument addresses the value: here the object pointer.
		*static_cast<Object **>(r_base) = from_raw<Object *>(p_args[0]);
	}
	static Variant::Type get_argument_type(int32_t) { return Variant::OBJECT; }
	static constexpr int32_t COUNT = 1;
};

// Object row 2: reached for any single argument that row 1 refused; always the null object.
struct ObjectFromNilConstructor {
	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		if (p_args[0]->get_type() != Variant::NIL) {
			set_invalid_argument(r_error, 0, Variant::NIL);
		}
		store(r_base, static_cast<Object *>(nullptr));
	}
	static void validated_construct(Variant *r_base, const Variant **) {
		store(*r_base, static_cast<Object *>(nullptr));
	}
	static void ptr_construct(void *r_base, const void **) { *static_cast<Object **>(r_base) = nullptr; }
	static Variant::Type get_argument_type(int32_t) { return Variant::NIL; }
	static constexpr int32_t COUNT = 1;
};

ObjectID object_id_of(const Variant &p_value) {
	const Object *object = p_value.get_live_object();
	return object != nullptr ? object->get_instance_id() : ObjectID();
}

Callable make_callable(ObjectID p_object, const StringName &p_method) {
	return Callable(p_object, p_method);
}

Signal make_signal(ObjectID p_object, const StringName &p_name) {
	return Signal(p_object, p_name);
}

Callable make_callable_raw(const Object *p_object, const StringName &p_method) {
	FAIL_COND_V_MSG(p_method.is_empty(), Callable(),
			"Method argument to Callable constructor must be a non-empty string.");
	FAIL_NULL_V_MSG(p_object, Callable(), "Object argument to Callable constructor must be non-null.");
	return Callable(p_object->get_instance_id(), p_method);
}

Signal make_signal_raw(const Object *p_object, const StringName &p_name) {
	FAIL_NULL_V_MSG(p_object, Signal(), "Object argument to Signal constructor must be non-null.");
	return Signal(p_object->get_instance_id(), p_name);
}

// Callable row 2 and Signal row 2: an object (or nil) and a name given as String or StringName.
template <class T, T (*MAKE)(ObjectID, const StringName &), T (*MAKE_RAW)(const Object *, const StringName &)>
struct ObjectAndNameConstructor {
	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		const Variant::Type object_type = p_args[0]->get_type();
		if (object_type != Variant::NIL && object_type != Variant::OBJECT) {
			set_invalid_argument(r_error, 0, Variant::OBJECT);
			return;
		}
		const ObjectID id = object_id_of(*p_args[0]);
		const Variant::Type name_type = p_args[1]->get_type();
		if (name_type != Variant::STRING && name_type != Variant::STRING_NAME) {
			set_invalid_argument(r_error, 1, Variant::STRING_NAME);
			return;
		}
		store(r_base, MAKE(id, StringName(*p_args[1])));
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) {
		store(*r_base, MAKE(object_id_of(*p_args[0]), StringName(*p_args[1])));
	}
	static void ptr_construct(void *r_base, const void **p_args) {
		store_raw(r_base, MAKE_RAW(from_raw<Object *>(p_args[0]), from_raw<StringName>(p_args[1])));
	}
	static Variant::Type get_argument_type(int32_t p_argument) {
		return p_argument == 0 ? Variant::OBJECT : Variant::STRING_NAME;
	}
	static constexpr int32_t COUNT = 2;
};

using CallableConstructor = ObjectAndNameConstructor<Callable, make_callable, make_callable_raw>;
using SignalConstructor = ObjectAndNameConstructor<Signal, make_signal, make_signal_raw>;

bool check_exact(const Variant **p_args, int32_t p_argument, Variant::Type p_type, CallError &r_error) {
	if (p_args[p_argument]->get_type() != p_type) {
		set_invalid_argument(r_error, p_argument, p_type);
		return false;
	}
	return true;
}

uint32_t element_type_of(int64_t p_type) {
	return uint32_t(uint64_t(p_type));
}

Array typed_array(const Array &p_base, int64_t p_type, const StringName &p_class_name, const Variant &p_script) {
	return Array(p_base, element_type_of(p_type), p_class_name, p_script);
}

// Array row 2: base, element type, class name, script.
struct TypedArrayConstructor {
	static Array build(const Variant **p_args) {
		return typed_array(Array(*p_args[0]), int64_t(*p_args[1]), StringName(*p_args[2]), *p_args[3]);
	}
	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		if (!check_exact(p_args, 0, Variant::ARRAY, r_error) || !check_exact(p_args, 1, Variant::INT, r_error)) {
			return;
		}
		const Variant::Type class_name_type = p_args[2]->get_type();
		if (class_name_type != Variant::STRING && class_name_type != Variant::STRING_NAME) {
			set_invalid_argument(r_error, 2, Variant::STRING_NAME);
			return;
		}
		store(r_base, build(p_args));
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) { store(*r_base, build(p_args)); }
	static void ptr_construct(void *r_base, const void **p_args) {
		store_raw(r_base, typed_array(from_raw<Array>(p_args[0]), from_raw<int64_t>(p_args[1]),
								  from_raw<StringName>(p_args[2]), from_raw<Variant>(p_args[3])));
	}
	static Variant::Type get_argument_type(int32_t p_argument) {
		static constexpr Variant::Type TYPES[] = { Variant::ARRAY, Variant::INT, Variant::STRING_NAME };
		return (p_argument >= 0 && p_argument < 3) ? TYPES[p_argument] : Variant::NIL;
	}
	static constexpr int32_t COUNT = 4;
};

Dictionary typed_dictionary(const Dictionary &p_base, int64_t p_key_type, const StringName &p_key_class_name,
		const Variant &p_key_script, int64_t p_value_type, const StringName &p_value_class_name,
		const Variant &p_value_script) {
	return Dictionary(p_base, element_type_of(p_key_type), p_key_class_name, p_key_script,
			element_type_of(p_value_type), p_value_class_name, p_value_script);
}

// Dictionary row 2: base, then type, class name and script of the keys and of the values.
struct TypedDictionaryConstructor {
	static Dictionary build(const Variant **p_args) {
		return typed_dictionary(Dictionary(*p_args[0]), int64_t(*p_args[1]), StringName(*p_args[2]), *p_args[3],
				int64_t(*p_args[4]), StringName(*p_args[5]), *p_args[6]);
	}
	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		if (!check_exact(p_args, 0, Variant::DICTIONARY, r_error) || !check_exact(p_args, 1, Variant::INT, r_error) ||
				!check_exact(p_args, 2, Variant::STRING_NAME, r_error) ||
				!check_exact(p_args, 4, Variant::INT, r_error) ||
				!check_exact(p_args, 5, Variant::STRING_NAME, r_error)) {
			return;
		}
		store(r_base, build(p_args));
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) { store(*r_base, build(p_args)); }
	static void ptr_construct(void *r_base, const void **p_args) {
		store_raw(r_base, typed_dictionary(from_raw<Dictionary>(p_args[0]), from_raw<int64_t>(p_args[1]),
								  from_raw<StringName>(p_args[2]), from_raw<Variant>(p_args[3]),
								  from_raw<int64_t>(p_args[4]), from_raw<StringName>(p_args[5]),
								  from_raw<Variant>(p_args[6])));
	}
	static Variant::Type get_argument_type(int32_t p_argument) {
		static constexpr Variant::Type TYPES[] = { Variant::DICTIONARY, Variant::INT, Variant::STRING_NAME,
			Variant::NIL, Variant::INT, Variant::STRING_NAME };
		return (p_argument >= 0 && p_argument < 6) ? TYPES[p_argument] : Variant::NIL;
	}
	static constexpr int32_t COUNT = 7;
};

// Array rows 3 to 12: a new untyped array of the packed array's elements.
template <class P>
struct ArrayFromPackedConstructor {
	static Array build(const P &p_from) {
		Array result;
		const int32_t count = int32_t(p_from.size());
		if (result.resize(count) != OK) {
			return result;
		}
		for (int32_t i = 0; i < count; i++) {
			result.set(i, Variant(p_from[i]));
		}
		return result;
	}

	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		if (!check_exact(p_args, 0, TypeOf<P>::VALUE, r_error)) {
			return;
		}
		store(r_base, build(P(*p_args[0])));
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) { store(*r_base, build(P(*p_args[0]))); }
	static void ptr_construct(void *r_base, const void **p_args) { store_raw(r_base, build(from_raw<P>(p_args[0]))); }
	static Variant::Type get_argument_type(int32_t) { return TypeOf<P>::VALUE; }
	static constexpr int32_t COUNT = 1;
};

// Row 2 of each packed array: a new packed array of the array's elements converted.
template <class P>
struct PackedFromArrayConstructor {
	static P build(const Array &p_from) { return convert_elements<P, Array>(p_from); }

	static void construct(Variant &r_base, const Variant **p_args, CallError &r_error) {
		if (!check_exact(p_args, 0, Variant::ARRAY, r_error)) {
			return;
		}
		store(r_base, build(Array(*p_args[0])));
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) {
		store(*r_base, build(Array(*p_args[0])));
	}
	static void ptr_construct(void *r_base, const void **p_args) {
		store_raw(r_base, build(from_raw<Array>(p_args[0])));
	}
	static Variant::Type get_argument_type(int32_t) { return Variant::ARRAY; }
	static constexpr int32_t COUNT = 1;
};

// Builders of the converting rows.

template <class T>
T copy_of(const T &p_from) {
	return p_from;
}

int32_t low_32_bits(int64_t p_value) {
	return int32_t(uint32_t(uint64_t(p_value)));
}

int32_t truncated(real_t p_value) {
	return Math::float_to_int<int32_t>(p_value);
}

bool bool_from_int(int64_t p_from) {
	return p_from != 0;
}
bool bool_from_float(double p_from) {
	return p_from != 0.0;
}
int64_t int_from_float(double p_from) {
	return Math::float_to_int<int64_t>(p_from);
}
int64_t int_from_bool(bool p_from) {
	return p_from ? 1 : 0;
}
double float_from_int(int64_t p_from) {
	return double(p_from);
}
double float_from_bool(bool p_from) {
	return p_from ? 1.0 : 0.0;
}
String string_from_name(const StringName &p_from) {
	return String(p_from);
}
String string_from_path(const NodePath &p_from) {
	return static_cast<String>(p_from);
}

Vector2 vector2_from_vector2i(const Vector2i &p_from) {
	return Vector2(real_t(p_from.x), real_t(p_from.y));
}
Vector2 vector2_from_components(double p_x, double p_y) {
	return Vector2(real_t(p_x), real_t(p_y));
}
Vector2i vector2i_from_vector2(const Vector2 &p_from) {
	return Vector2i(truncated(p_from.x), truncated(p_from.y));
}
Vector2i vector2i_from_components(int64_t p_x, int64_t p_y) {
	return Vector2i(low_32_bits(p_x), low_32_bits(p_y));
}

Rect2 rect2_from_rect2i(const Rect2i &p_from) {
	return Rect2(vector2_from_vector2i(p_from.position), vector2_from_vector2i(p_from.size));
}
Rect2 rect2_from_parts(const Vector2 &p_position, const Vector2 &p_size) {
	return Rect2(p_position, p_size);
}
Rect2 rect2_from_components(double p_x, double p_y, double p_width, double p_height) {
	return Rect2(real_t(p_x), real_t(p_y), real_t(p_width), real_t(p_height));
}
Rect2i rect2i_from_rect2(const Rect2 &p_from) {
	return Rect2i(vector2i_from_vector2(p_from.position), vector2i_from_vector2(p_from.size));
}
Rect2i rect2i_from_parts(const Vector2i &p_position, const Vector2i &p_size) {
	return Rect2i(p_position, p_size);
}
Rect2i rect2i_from_components(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height) {
	return Rect2i(low_32_bits(p_x), low_32_bits(p_y), low_32_bits(p_width), low_32_bits(p_height));
}

Vector3 vector3_from_vector3i(const Vector3i &p_from) {
	return Vector3(real_t(p_from.x), real_t(p_from.y), real_t(p_from.z));
}
Vector3 vector3_from_components(double p_x, double p_y, double p_z) {
	return Vector3(real_t(p_x), real_t(p_y), real_t(p_z));
}
Vector3i vector3i_from_vector3(const Vector3 &p_from) {
	return Vector3i(truncated(p_from.x), truncated(p_from.y), truncated(p_from.z));
}
Vector3i vector3i_from_components(int64_t p_x, int64_t p_y, int64_t p_z) {
	return Vector3i(low_32_bits(p_x), low_32_bits(p_y), low_32_bits(p_z));
}

Vector4 vector4_from_vector4i(const Vector4i &p_from) {
	return Vector4(real_t(p_from.x), real_t(p_from.y), real_t(p_from.z), real_t(p_from.w));
}
Vector4 vector4_from_components(double p_x, double p_y, double p_z, double p_w) {
	return Vector4(real_t(p_x), real_t(p_y), real_t(p_z), real_t(p_w));
}
Vector4i vector4i_from_vector4(const Vector4 &p_from) {
	return Vector4i(truncated(p_from.x), truncated(p_from.y), truncated(p_from.z), truncated(p_from.w));
}
Vector4i vector4i_from_components(int64_t p_x, int64_t p_y, int64_t p_z, int64_t p_w) {
	return Vector4i(low_32_bits(p_x), low_32_bits(p_y), low_32_bits(p_z), low_32_bits(p_w));
}

Transform2D transform2d_from_rotation(double p_rotation, const Vector2 &p_position) {
	return Transform2D(real_t(p_rotation), p_position);
}
Transform2D transform2d_from_rotation_scale_skew(double p_rotation, const Vector2 &p_scale, double p_skew,
		const Vector2 &p_position) {
	return Transform2D(real_t(p_rotation), p_scale, real_t(p_skew), p_position);
}
Transform2D transform2d_from_axes(const Vector2 &p_x_axis, const Vector2 &p_y_axis, const Vector2 &p_origin) {
	return Transform2D(p_x_axis, p_y_axis, p_origin);
}

Plane plane_from_normal(const Vector3 &p_normal) {
	return Plane(p_normal, 0);
}
Plane plane_from_normal_d(const Vector3 &p_normal, double p_d) {
	return Plane(p_normal, real_t(p_d));
}
Plane plane_from_normal_point(const Vector3 &p_normal, const Vector3 &p_point) {
	return Plane(p_normal, p_normal.dot(p_point));
}
Plane plane_from_points(const Vector3 &p_point1, const Vector3 &p_point2, const Vector3 &p_point3) {
	const Vector3 n = (p_point1 - p_point3).cross(p_point1 - p_point2);
	const real_t length_squared = n.dot(n);
	Vector3 normal;
	if (std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) && length_squared != 0) {
		normal = n / std::sqrt(length_squared);
	}
	return Plane(normal, normal.dot(p_point1));
}
Plane plane_from_components(double p_a, double p_b, double p_c, double p_d) {
	return Plane(real_t(p_a), real_t(p_b), real_t(p_c), real_t(p_d));
}

Quaternion quaternion_from_basis(const Basis &p_from) {
	return Quaternion(p_from);
}
Quaternion quaternion_from_axis_angle(const Vector3 &p_axis, double p_angle) {
	const real_t angle = real_t(p_angle);
	const real_t length_squared = p_axis.dot(p_axis);
	if (length_squared == 0) {
		return Quaternion(0, 0, 0, 0);
	}
	const real_t s = std::sin(angle * 0.5f) / std::sqrt(length_squared);
	return Quaternion(p_axis.x * s, p_axis.y * s, p_axis.z * s, std::cos(angle * 0.5f));
}

// Zero for a vector with a non-finite component or no length, else the vector of unit length.
Vector3 normalized_or_zero(const Vector3 &p_vector) {
	const real_t length_squared = p_vector.dot(p_vector);
	if (!std::isfinite(p_vector.x) || !std::isfinite(p_vector.y) || !std::isfinite(p_vector.z) ||
			length_squared == 0) {
		return Vector3();
	}
	return p_vector / std::sqrt(length_squared);
}

Quaternion quaternion_from_arc(const Vector3 &p_arc_from, const Vector3 &p_arc_to) {
	// The 32-bit float four steps below 1.
	constexpr real_t ALMOST_ONE = 1.0f - 0x1p-22f;
	const Vector3 u = normalized_or_zero(p_arc_from);
	const Vector3 v = normalized_or_zero(p_arc_to);
	const real_t d = u.dot(v);
	if (std::abs(d) > ALMOST_ONE && d >= 0) {
		return Quaternion();
	}
	Quaternion result;
	if (std::abs(d) > ALMOST_ONE) {
		const bool x_smallest = std::abs(u.x) <= std::abs(u.y) && std::abs(u.x) <= std::abs(u.z);
		const Vector3 p = normalized_or_zero(u.cross(x_smallest ? Vector3(1, 0, 0) : Vector3(0, 1, 0)));
		result = Quaternion(p.x, p.y, p.z, 0);
	} else {
		const Vector3 c = u.cross(v);
		const real_t s = std::sqrt((1.0f + d) * 2.0f);
		const real_t rs = 1.0f / s;
		result = Quaternion(c.x * rs, c.y * rs, c.z * rs, s * 0.5f);
	}
	return result / result.length();
}
Quaternion quaternion_from_components(double p_x, double p_y, double p_z, double p_w) {
	return Quaternion(real_t(p_x), real_t(p_y), real_t(p_z), real_t(p_w));
}

::AABB aabb_from_parts(const Vector3 &p_position, const Vector3 &p_size) {
	return ::AABB(p_position, p_size);
}

Basis basis_from_quaternion(const Quaternion &p_from) {
	return Basis(p_from);
}
Basis basis_from_axis_angle(const Vector3 &p_axis, double p_angle) {
	return Basis(p_axis, real_t(p_angle));
}
Basis basis_from_axes(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) {
	return Basis(p_x_axis.x, p_y_axis.x, p_z_axis.x, p_x_axis.y, p_y_axis.y, p_z_axis.y, p_x_axis.z, p_y_axis.z,
			p_z_axis.z);
}

Transform3D transform3d_from_parts(const Basis &p_basis, const Vector3 &p_origin) {
	return Transform3D(p_basis, p_origin);
}
Transform3D transform3d_from_axes(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis,
		const Vector3 &p_origin) {
	return Transform3D(basis_from_axes(p_x_axis, p_y_axis, p_z_axis), p_origin);
}
Transform3D transform3d_from_projection(const Projection &p_from) {
	return static_cast<Transform3D>(p_from);
}

Projection projection_from_transform3d(const Transform3D &p_from) {
	return Projection(p_from);
}
Projection projection_from_axes(const Vector4 &p_x_axis, const Vector4 &p_y_axis, const Vector4 &p_z_axis,
		const Vector4 &p_w_axis) {
	return Projection(p_x_axis, p_y_axis, p_z_axis, p_w_axis);
}

Color color_from_color_alpha(const Color &p_from, double p_alpha) {
	return Color(p_from.r, p_from.g, p_from.b, float(p_alpha));
}
Color color_from_rgb(double p_r, double p_g, double p_b) {
	return Color(float(p_r), float(p_g), float(p_b));
}
Color color_from_rgba(double p_r, double p_g, double p_b, double p_a) {
	return Color(float(p_r), float(p_g), float(p_b), float(p_a));
}
Color color_from_code(const String &p_code) {
	return Color::html_is_valid(p_code) ? Color::html(p_code) : Color::named(p_code);
}
Color color_from_code_alpha(const String &p_code, double p_alpha) {
	Color color = color_from_code(p_code);
	color.a = float(p_alpha);
	return color;
}

StringName string_name_from_string(const String &p_from) {
	return StringName(p_from);
}
NodePath node_path_from_string(const String &p_from) {
	return NodePath(p_from);
}

// Registration.

template <class C>
void add(Variant::Type p_type, std::initializer_list<const char *> p_names = {}) {
	ConstructorEntry entry;
	entry.construct = &C::construct;
	entry.validated_construct = &C::validated_construct;
	entry.ptr_construct = &C::ptr_construct;
	entry.get_argument_type = &C::get_argument_type;
	entry.argument_count = C::COUNT;
	for (const char *name : p_names) {
		entry.arg_names.push_back(String(name));
	}
	add_constructor(p_type, entry);
}

template <auto BUILD>
void add_converting(Variant::Type p_type, std::initializer_list<const char *> p_names) {
	add<ConvertingConstructor<BUILD>>(p_type, p_names);
}

// Row 0 and the copy row 1 that every value type shares.
template <class T>
void add_empty_and_copy() {
	add<EmptyConstructor<T>>(TypeOf<T>::VALUE);
	add_converting<&copy_of<T>>(TypeOf<T>::VALUE, { "from" });
}

template <class P>
void add_packed_array() {
	add_empty_and_copy<P>();
	add<PackedFromArrayConstructor<P>>(TypeOf<P>::VALUE, { "from" });
}

void register_scalar_and_string_constructors() {
	add<EmptyConstructor<NilValue>>(Variant::NIL);
	add<NilFromNilConstructor>(Variant::NIL, { "from" });

	add_empty_and_copy<bool>();
	add_converting<&bool_from_int>(Variant::BOOL, { "from" });
	add_converting<&bool_from_float>(Variant::BOOL, { "from" });

	add_empty_and_copy<int64_t>();
	add_converting<&int_from_float>(Variant::INT, { "from" });
	add_converting<&int_from_bool>(Variant::INT, { "from" });
	add<NumberFromStringConstructor<int64_t>>(Variant::INT, { "from" });

	add_empty_and_copy<double>();
	add_converting<&float_from_int>(Variant::FLOAT, { "from" });
	add_converting<&float_from_bool>(Variant::FLOAT, { "from" });
	add<NumberFromStringConstructor<double>>(Variant::FLOAT, { "from" });

	add_empty_and_copy<String>();
	add_converting<&string_from_name>(Variant::STRING, { "from" });
	add_converting<&string_from_path>(Variant::STRING, { "from" });
}

void register_vector_and_rect_constructors() {
	add_empty_and_copy<Vector2>();
	add_converting<&vector2_from_vector2i>(Variant::VECTOR2, { "from" });
	add_converting<&vector2_from_components>(Variant::VECTOR2, { "x", "y" });

	add_empty_and_copy<Vector2i>();
	add_converting<&vector2i_from_vector2>(Variant::VECTOR2I, { "from" });
	add_converting<&vector2i_from_components>(Variant::VECTOR2I, { "x", "y" });

	add_empty_and_copy<Rect2>();
	add_converting<&rect2_from_rect2i>(Variant::RECT2, { "from" });
	add_converting<&rect2_from_parts>(Variant::RECT2, { "position", "size" });
	add_converting<&rect2_from_components>(Variant::RECT2, { "x", "y", "width", "height" });

	add_empty_and_copy<Rect2i>();
	add_converting<&rect2i_from_rect2>(Variant::RECT2I, { "from" });
	add_converting<&rect2i_from_parts>(Variant::RECT2I, { "position", "size" });
	add_converting<&rect2i_from_components>(Variant::RECT2I, { "x", "y", "width", "height" });

	add_empty_and_copy<Vector3>();
	add_converting<&vector3_from_vector3i>(Variant::VECTOR3, { "from" });
	add_converting<&vector3_from_components>(Variant::VECTOR3, { "x", "y", "z" });

	add_empty_and_copy<Vector3i>();
	add_converting<&vector3i_from_vector3>(Variant::VECTOR3I, { "from" });
	add_converting<&vector3i_from_components>(Variant::VECTOR3I, { "x", "y", "z" });

	add_empty_and_copy<Vector4>();
	add_converting<&vector4_from_vector4i>(Variant::VECTOR4, { "from" });
	add_converting<&vector4_from_components>(Variant::VECTOR4, { "x", "y", "z", "w" });

	add_empty_and_copy<Vector4i>();
	add_converting<&vector4i_from_vector4>(Variant::VECTOR4I, { "from" });
	add_converting<&vector4i_from_components>(Variant::VECTOR4I, { "x", "y", "z", "w" });
}

void register_transform_and_geometry_constructors() {
	add_empty_and_copy<Transform2D>();
	add_converting<&transform2d_from_rotation>(Variant::TRANSFORM2D, { "rotation", "position" });
	add_converting<&transform2d_from_rotation_scale_skew>(Variant::TRANSFORM2D,
			{ "rotation", "scale", "skew", "position" });
	add_converting<&transform2d_from_axes>(Variant::TRANSFORM2D, { "x_axis", "y_axis", "origin" });

	add_empty_and_copy<Plane>();
	add_converting<&plane_from_normal>(Variant::PLANE, { "normal" });
	add_converting<&plane_from_normal_d>(Variant::PLANE, { "normal", "d" });
	add_converting<&plane_from_normal_point>(Variant::PLANE, { "normal", "point" });
	add_converting<&plane_from_points>(Variant::PLANE, { "point1", "point2", "point3" });
	add_converting<&plane_from_components>(Variant::PLANE, { "a", "b", "c", "d" });

	add_empty_and_copy<Quaternion>();
	add_converting<&quaternion_from_basis>(Variant::QUATERNION, { "from" });
	add_converting<&quaternion_from_axis_angle>(Variant::QUATERNION, { "axis", "angle" });
	add_converting<&quaternion_from_arc>(Variant::QUATERNION, { "arc_from", "arc_to" });
	add_converting<&quaternion_from_components>(Variant::QUATERNION, { "x", "y", "z", "w" });

	add_empty_and_copy<::AABB>();
	add_converting<&aabb_from_parts>(Variant::AABB, { "position", "size" });

	add_empty_and_copy<Basis>();
	add_converting<&basis_from_quaternion>(Variant::BASIS, { "from" });
	add_converting<&basis_from_axis_angle>(Variant::BASIS, { "axis", "angle" });
	add_converting<&basis_from_axes>(Variant::BASIS, { "x_axis", "y_axis", "z_axis" });

	add_empty_and_copy<Transform3D>();
	add_converting<&transform3d_from_parts>(Variant::TRANSFORM3D, { "basis", "origin" });
	add_converting<&transform3d_from_axes>(Variant::TRANSFORM3D, { "x_axis", "y_axis", "z_axis", "origin" });
	add_converting<&transform3d_from_projection>(Variant::TRANSFORM3D, { "from" });

	add_empty_and_copy<Projection>();
	add_converting<&projection_from_transform3d>(Variant::PROJECTION, { "from" });
	add_converting<&projection_from_axes>(Variant::PROJECTION, { "x_axis", "y_axis", "z_axis", "w_axis" });
}

void register_color_and_identifier_constructors() {
	add_empty_and_copy<Color>();
	add_converting<&color_from_color_alpha>(Variant::COLOR, { "from", "alpha" });
	add_converting<&color_from_rgb>(Variant::COLOR, { "r", "g", "b" });
	add_converting<&color_from_rgba>(Variant::COLOR, { "r", "g", "b", "a" });
	add_converting<&color_from_code>(Variant::COLOR, { "code" });
	add_converting<&color_from_code_alpha>(Variant::COLOR, { "code", "alpha" });

	add_empty_and_copy<StringName>();
	add_converting<&string_name_from_string>(Variant::STRING_NAME, { "from" });

	add_empty_and_copy<NodePath>();
	add_converting<&node_path_from_string>(Variant::NODE_PATH, { "from" });

	add_empty_and_copy<::RID>();
}

void register_object_and_container_constructors() {
	add<EmptyConstructor<Object *>>(Variant::OBJECT);
	add<ObjectFromObjectConstructor>(Variant::OBJECT, { "from" });
	add<ObjectFromNilConstructor>(Variant::OBJECT, { "from" });

	add_empty_and_copy<Callable>();
	add<CallableConstructor>(Variant::CALLABLE, { "object", "method" });

	add_empty_and_copy<Signal>();
	add<SignalConstructor>(Variant::SIGNAL, { "object", "signal" });

	add_empty_and_copy<Dictionary>();
	add<TypedDictionaryConstructor>(Variant::DICTIONARY,
			{ "base", "key_type", "key_class_name", "key_script", "value_type", "value_class_name", "value_script" });

	add_empty_and_copy<Array>();
	add<TypedArrayConstructor>(Variant::ARRAY, { "base", "type", "class_name", "script" });
	add<ArrayFromPackedConstructor<PackedByteArray>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedInt32Array>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedInt64Array>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedFloat32Array>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedFloat64Array>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedStringArray>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedVector2Array>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedVector3Array>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedColorArray>>(Variant::ARRAY, { "from" });
	add<ArrayFromPackedConstructor<PackedVector4Array>>(Variant::ARRAY, { "from" });

	add_packed_array<PackedByteArray>();
	add_packed_array<PackedInt32Array>();
	add_packed_array<PackedInt64Array>();
	add_packed_array<PackedFloat32Array>();
	add_packed_array<PackedFloat64Array>();
	add_packed_array<PackedStringArray>();
	add_packed_array<PackedVector2Array>();
	add_packed_array<PackedVector3Array>();
	add_packed_array<PackedColorArray>();
	add_packed_array<PackedVector4Array>();
}

} // namespace

void add_constructor(Variant::Type p_type, const ConstructorEntry &p_entry) {
	if (p_entry.arg_names.size() != p_entry.argument_count) {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"arg_names.size() != T::get_argument_count()\" is true.",
				vformat("Argument names size mismatch for '%s'.", Variant::get_type_name(p_type)));
		return;
	}
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	constructor_lists()[p_type].push_back(p_entry);
}

const ConstructorEntry *get_constructor_entry(Variant::Type p_type, int32_t p_constructor) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const LocalVector<ConstructorEntry> &entries = constructor_lists()[p_type];
	FAIL_INDEX_V(p_constructor, int32_t(entries.size()), nullptr);
	return &entries[p_constructor];
}

void register_variant_constructors() {
	register_scalar_and_string_constructors();
	register_vector_and_rect_constructors();
	register_transform_and_geometry_constructors();
	register_color_and_identifier_constructors();
	register_object_and_container_constructors();
}

void unregister_variant_constructors() {
	LocalVector<ConstructorEntry> *construct_data = constructor_lists();
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		construct_data[type].clear();
	}
}

void Variant::construct(Type p_type, Variant &r_base, const Variant **p_args, int32_t p_argcount,
		Callable::CallError &r_error) {
	if (uint32_t(p_type) >= uint32_t(VARIANT_MAX)) {
		report_index_error(__FUNCTION__, __FILE__, __LINE__, int64_t(p_type), VARIANT_MAX, "p_type",
				"Variant::VARIANT_MAX");
		// Unlike a silent return, this tells callers that nothing was built.
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return;
	}
	const LocalVector<ConstructorEntry> &entries = constructor_lists()[p_type];
	for (uint32_t i = 0; i < entries.size(); i++) {
		const ConstructorEntry &entry = entries[i];
		if (entry.argument_count != p_argcount) {
			continue;
		}
		bool fits = true;
		for (int32_t j = 0; j < p_argcount && fits; j++) {
			fits = can_convert_strict(p_args[j]->get_type(), entry.get_argument_type(j));
		}
		if (fits) {
			entry.construct(r_base, p_args, r_error);
			return;
		}
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
}

int32_t Variant::get_constructor_count(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	return int32_t(constructor_lists()[p_type].size());
}

Variant::ValidatedConstructor Variant::get_validated_constructor(Type p_type, int32_t p_constructor) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const LocalVector<ConstructorEntry> *construct_data = constructor_lists();
	FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), nullptr);
	return construct_data[p_type][p_constructor].validated_construct;
}

Variant::PtrConstructor Variant::get_ptr_constructor(Type p_type, int32_t p_constructor) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const LocalVector<ConstructorEntry> *construct_data = constructor_lists();
	FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), nullptr);
	return construct_data[p_type][p_constructor].ptr_construct;
}

int32_t Variant::get_constructor_argument_count(Type p_type, int32_t p_constructor) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	const LocalVector<ConstructorEntry> *construct_data = constructor_lists();
	FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), -1);
	return construct_data[p_type][p_constructor].argument_count;
}

Variant::Type Variant::get_constructor_argument_type(Type p_type, int32_t p_constructor, int32_t p_argument) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	const LocalVector<ConstructorEntry> *construct_data = constructor_lists();
	FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), Variant::VARIANT_MAX);
	return construct_data[p_type][p_constructor].get_argument_type(p_argument);
}

String Variant::get_constructor_argument_name(Type p_type, int32_t p_constructor, int32_t p_argument) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, String());
	const LocalVector<ConstructorEntry> *construct_data = constructor_lists();
	FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), String());
	const Vector<String> &arg_names = construct_data[p_type][p_constructor].arg_names;
	FAIL_INDEX_V(p_argument, arg_names.size(), String());
	return arg_names[p_argument];
}

void Variant::get_constructor_list(Type p_type, List<MethodInfo> *r_list) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	MethodInfo info;
	info.name = get_type_name(p_type);
	info.return_val.type = p_type;
	info.return_val.usage = PROPERTY_USAGE_DEFAULT;
	info.return_val.hint = PROPERTY_HINT_NONE;
	info.flags = METHOD_FLAG_NORMAL;
	const LocalVector<ConstructorEntry> &entries = constructor_lists()[p_type];
	for (uint32_t i = 0; i < entries.size(); i++) {
		const ConstructorEntry &entry = entries[i];
		info.arguments = Vector<PropertyInfo>();
		for (int32_t j = 0; j < entry.argument_count; j++) {
			info.arguments.push_back(PropertyInfo(entry.get_argument_type(j), entry.arg_names[j]));
		}
		r_list->push_back(info);
	}
}
