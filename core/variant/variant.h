#pragma once

#include "core/object/object_id.h"
#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/deep_duplicate_mode.h"

#include <cstdint>
#include <initializer_list>

class Array;
class Callable;
class Dictionary;
class NodePath;
class Object;
class RID;
class Signal;
class String;
class StringName;
struct AABB;
struct Basis;
struct Color;
struct Face3;
struct Plane;
struct Projection;
struct Quaternion;
struct Rect2;
struct Rect2i;
struct Transform2D;
struct Transform3D;
struct Vector2;
struct Vector2i;
struct Vector3;
struct Vector3i;
struct Vector4;
struct Vector4i;
struct MethodInfo;
struct PropertyInfo;
template <class T>
class List;

class Variant;
// The name-free entries of a utility function and its category (variant_utility.h).
using UtilityFunctionValidatedCall = void (*)(Variant *r_ret, const Variant **p_args, int32_t p_argcount);
using UtilityFunctionPtrCall = void (*)(void *r_ret, const void **p_args, int32_t p_argcount);
enum UtilityFunctionCategory : int32_t;
// The name-free entries of a built-in method (variant_call.h).
using BuiltinMethodValidatedCall = void (*)(Variant *p_base, const Variant **p_args, int p_argcount, Variant *r_ret);
using BuiltinMethodPtrCall = void (*)(void *p_base, const void **p_args, void *r_ret, int p_argcount);

// The packed arrays are copy-on-write vectors; a Variant holds one inside a shared wrapper.
using PackedByteArray = Vector<uint8_t>;
using PackedInt32Array = Vector<int32_t>;
using PackedInt64Array = Vector<int64_t>;
using PackedFloat32Array = Vector<float>;
using PackedFloat64Array = Vector<double>;
using PackedStringArray = Vector<String>;
using PackedVector2Array = Vector<Vector2>;
using PackedVector3Array = Vector<Vector3>;
using PackedColorArray = Vector<Color>;
using PackedVector4Array = Vector<Vector4>;

// The engine's universal value: a 32-bit type tag and a 16-byte payload at offset 8, 24 bytes in all.
// Values up to four floats, the held object, Callable and Signal live in the payload; the five large
// math types live in pooled blocks; packed arrays in a shared wrapper; strings, names, paths and
// containers in place as their own handles. A record is used by one thread at a time.
class Variant {
public:
	// The numbers are part of every binary format and of the extension interface.
	enum Type : int32_t {
		NIL,

		// Atomic types.
		BOOL,
		INT,
		FLOAT,
		STRING,

		// Math types.
		VECTOR2,
		VECTOR2I,
		RECT2,
		RECT2I,
		VECTOR3,
		VECTOR3I,
		TRANSFORM2D,
		VECTOR4,
		VECTOR4I,
		PLANE,
		QUATERNION,
		AABB,
		BASIS,
		TRANSFORM3D,
		PROJECTION,

		// Miscellaneous types.
		COLOR,
		STRING_NAME,
		NODE_PATH,
		RID,
		OBJECT,
		CALLABLE,
		SIGNAL,
		DICTIONARY,
		ARRAY,

		// Packed arrays.
		PACKED_BYTE_ARRAY,
		PACKED_INT32_ARRAY,
		PACKED_INT64_ARRAY,
		PACKED_FLOAT32_ARRAY,
		PACKED_FLOAT64_ARRAY,
		PACKED_STRING_ARRAY,
		PACKED_VECTOR2_ARRAY,
		PACKED_VECTOR3_ARRAY,
		PACKED_COLOR_ARRAY,
		PACKED_VECTOR4_ARRAY,

		VARIANT_MAX
	};

	// Unary operators take the left operand and a Nil right operand.
	enum Operator : int32_t {
		// Comparison.
		OP_EQUAL,
		OP_NOT_EQUAL,
		OP_LESS,
		OP_LESS_EQUAL,
		OP_GREATER,
		OP_GREATER_EQUAL,
		// Arithmetic.
		OP_ADD,
		OP_SUBTRACT,
		OP_MULTIPLY,
		OP_DIVIDE,
		OP_NEGATE,
		OP_POSITIVE,
		OP_MODULE,
		OP_POWER,
		// Bitwise.
		OP_SHIFT_LEFT,
		OP_SHIFT_RIGHT,
		OP_BIT_AND,
		OP_BIT_OR,
		OP_BIT_XOR,
		OP_BIT_NEGATE,
		// Logic.
		OP_AND,
		OP_OR,
		OP_XOR,
		OP_NOT,
		// Containment: the left operand is sought in the right one.
		OP_IN,
		OP_MAX
	};

	// The evaluate form: operands of the registered types; sets r_valid and leaves a value of the
	// result type in r_ret, which never aliases an operand.
	using OperatorEvaluator = void (*)(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid);
	// For callers that settled the operand types in advance: r_ret already holds the result type.
	using ValidatedOperatorEvaluator = void (*)(const Variant *p_left, const Variant *p_right, Variant *r_ret);
	// On bare values in each type's own representation; r_ret addresses a constructed result.
	using PtrOperatorEvaluator = void (*)(const void *p_left, const void *p_right, void *r_ret);

	// The OBJECT payload. A reference-counted id (top bit set) means this record owns one reference.
	struct HeldObject {
		ObjectID id;
		Object *obj = nullptr;
	};

	// The wrapper every packed-array value points to: shared among Variants by its own count, while
	// its vector is shared copy-on-write with the Vectors converted out of it.
	class PackedArrayRefBase {
	public:
		AtomicRefCount refcount;

		PackedArrayRefBase() { refcount.init(); }
		virtual ~PackedArrayRefBase() = 0;

		// This wrapper with one more reference, or null when it is already being destroyed.
		PackedArrayRefBase *reference() { return refcount.ref() ? this : nullptr; }
		// Drops one reference; the last one destroys the wrapper.
		static void release(PackedArrayRefBase *p_wrapper) {
			if (p_wrapper->refcount.unref()) {
				memdelete(p_wrapper);
			}
		}
	};

	template <class T>
	class PackedArrayRef : public PackedArrayRefBase {
	public:
		Vector<T> array;

		static PackedArrayRef<T> *create() { return memnew(PackedArrayRef<T>); }
		static PackedArrayRef<T> *create(const Vector<T> &p_from) {
			PackedArrayRef<T> *wrapper = memnew(PackedArrayRef<T>);
			wrapper->array = p_from;
			return wrapper;
		}
		static const Vector<T> &get_array(const PackedArrayRefBase *p_base) {
			return static_cast<const PackedArrayRef<T> *>(p_base)->array;
		}
		static Vector<T> *get_array_ptr(PackedArrayRefBase *p_base) {
			return &static_cast<PackedArrayRef<T> *>(p_base)->array;
		}
	};

private:
	friend void retype_result(Variant &r_result, Variant::Type p_type);
	friend struct VariantTestAccess;
	friend struct VariantLayout;
	friend struct VariantOpAccess;

	Type type = NIL;

	union Payload {
		bool _bool;
		int64_t _int;
		double _float;
		Transform2D *_transform2d;
		::AABB *_aabb;
		Basis *_basis;
		Transform3D *_transform3d;
		Projection *_projection;
		PackedArrayRefBase *packed_array;
		alignas(8) uint8_t _mem[16];
	} _data;

	// One entry per type: whether the payload owns something that must be released.
	static constexpr bool needs_release[VARIANT_MAX] = {
		false, false, false, false, true, // NIL, BOOL, INT, FLOAT, STRING
		false, false, false, false, false, false, true, false, false, false, false, // VECTOR2 ... QUATERNION
		true, true, true, true, // AABB, BASIS, TRANSFORM3D, PROJECTION
		false, true, true, false, true, true, true, true, true, // COLOR ... ARRAY
		true, true, true, true, true, true, true, true, true, true, // packed arrays
	};

	void _zero_payload() {
		_data._int = 0;
		*reinterpret_cast<uint64_t *>(&_data._mem[8]) = 0;
	}
	template <class T>
	T *_payload_as() {
		return reinterpret_cast<T *>(_data._mem);
	}
	template <class T>
	const T *_payload_as() const {
		return reinterpret_cast<const T *>(_data._mem);
	}
	// Copies the other's value into this record, which holds nothing of its own.
	void _copy_payload(const Variant &p_variant);
	// Shares the other's object (step 1 of a copy between two OBJECT records).
	void _take_object(const Variant &p_other);
	template <class T>
	void _init_packed(const Vector<T> &p_array);
	// This record, already of the other's packed type, shares the other's wrapper, or gets a new
	// empty one when that wrapper is already being destroyed.
	void _share_packed(const Variant &p_other);
	// Builds the default value of p_type into this record, which holds nothing. Stands in for the
	// constructor table's constructors without arguments until that table exists.
	void _construct_default(Type p_type);
	template <class T>
	T _to_int() const;
	// This packed array shared when the value has p_type, else the value's container converted.
	template <class T>
	Vector<T> _to_packed(Type p_type) const;
	// Equality and order of one type through the operator table (with stand-ins for the types whose
	// operators are not registered yet).
	bool _equal_by_operator(const Variant &p_other) const;
	bool _less_by_operator(const Variant &p_other) const;

public:
	Variant() { _zero_payload(); }
	Variant(const Variant &p_variant);
	Variant(Variant &&p_variant);
	~Variant() {
		if (needs_release[type]) {
			release_payload();
		}
	}

	// Integers become INT: signed ones sign-extended, unsigned ones zero-extended.
	Variant(bool p_bool);
	Variant(int8_t p_int);
	Variant(uint8_t p_int);
	Variant(int16_t p_int);
	Variant(uint16_t p_int);
	Variant(int32_t p_int);
	Variant(uint32_t p_int);
	Variant(int64_t p_int);
	Variant(uint64_t p_int);
	Variant(ObjectID p_id);
	Variant(float p_float);
	Variant(double p_float);

	Variant(const String &p_string);
	// Latin-1 text; null gives the empty string.
	Variant(const char *p_string);
	Variant(const char32_t *p_string);
	Variant(const StringName &p_name);
	Variant(const NodePath &p_path);

	Variant(const Vector2 &p_vector2);
	Variant(const Vector2i &p_vector2i);
	Variant(const Rect2 &p_rect2);
	Variant(const Rect2i &p_rect2i);
	Variant(const Vector3 &p_vector3);
	Variant(const Vector3i &p_vector3i);
	Variant(const Transform2D &p_transform);
	Variant(const Vector4 &p_vector4);
	Variant(const Vector4i &p_vector4i);
	Variant(const Plane &p_plane);
	Variant(const Quaternion &p_quaternion);
	Variant(const ::AABB &p_aabb);
	Variant(const Basis &p_basis);
	Variant(const Transform3D &p_transform);
	Variant(const Projection &p_projection);
	Variant(const Color &p_color);
	Variant(const ::RID &p_rid);

	// A reference-counted object is taken with its first or a further reference; when that fails the
	// value is the null object.
	Variant(const Object *p_object);

	Variant(const Callable &p_callable);
	Variant(const Signal &p_signal);
	Variant(const Dictionary &p_dictionary);
	Variant(const Array &p_array);
	// An ARRAY of the values.
	Variant(std::initializer_list<Variant> p_values);

	// Packed arrays: a new wrapper whose vector shares the given buffer.
	Variant(const PackedByteArray &p_array);
	Variant(const PackedInt32Array &p_array);
	Variant(const PackedInt64Array &p_array);
	Variant(const PackedFloat32Array &p_array);
	Variant(const PackedFloat64Array &p_array);
	Variant(const PackedStringArray &p_array);
	Variant(const PackedVector2Array &p_array);
	Variant(const PackedVector3Array &p_array);
	Variant(const PackedColorArray &p_array);
	Variant(const PackedVector4Array &p_array);

	// ARRAY of RIDs, of Planes, of the values; PACKED_STRING_ARRAY of the names' texts;
	// PACKED_VECTOR3_ARRAY of three vertices per face.
	Variant(const Vector<::RID> &p_array);
	Variant(const Vector<Plane> &p_array);
	Variant(const Vector<Variant> &p_array);
	Variant(const Vector<StringName> &p_array);
	Variant(const Vector<Face3> &p_faces);

	// Assignment updates a payload of the same type in place (a pooled block is overwritten, never
	// reallocated); self-assignment changes nothing.
	Variant &operator=(const Variant &p_variant);
	Variant &operator=(Variant &&p_variant);

	// Makes this record an independent owner of the other's value.
	void copy_from(const Variant &p_variant);
	// Releases the payload and becomes NIL with a zeroed payload.
	void clear() {
		if (needs_release[type]) {
			release_payload();
		}
		type = NIL;
		_zero_payload();
	}
	// Frees what the payload owns; only for types that need it. The caller resets the type.
	void release_payload();
	// Keeps the type and sets that type's zero value.
	void reset_to_zero_value();

	Type get_type() const { return type; }
	// The type's name; any number outside the 39 types gives the empty string.
	static String get_type_name(Type p_type);
	// Exact, case-sensitive; any other text gives VARIANT_MAX.
	static Type get_type_by_name(const String &p_type_name);

	// The default value of the type: Nil, false, 0, empty, zero vectors, identity transforms and
	// quaternion, opaque black, empty containers, a null or freed object.
	bool is_zero_value() const;
	bool is_one_value() const;
	// False only for an OBJECT whose pointer is set (even if that object has since been freed).
	bool has_no_object() const;
	bool holds_ref_counted_object() const;
	// True for the types whose copies share state: objects, containers, packed arrays.
	static bool type_shares_on_copy(Type p_type);
	bool shares_on_copy() const { return type_shares_on_copy(type); }
	bool is_read_only() const;

	// The held object as the object database has it now: null when none or freed.
	Object *get_live_object() const;
	// Also tells a freed object (r_was_freed true) from a null one.
	Object *get_live_object(bool &r_was_freed) const;

	// Whether a value of type p_from is accepted where p_to is expected.
	static bool can_convert(Type p_from, Type p_to);
	// The narrower set used for argument checks of typed code.
	static bool can_convert_strict(Type p_from, Type p_to);

	// Conversions never fail: a source that does not convert gives the target's default value.
	operator bool() const { return !is_zero_value(); }
	operator int64_t() const;
	operator int32_t() const;
	operator int16_t() const;
	operator int8_t() const;
	operator uint64_t() const;
	operator uint32_t() const;
	operator uint16_t() const;
	operator uint8_t() const;
	operator char32_t() const;
	operator ObjectID() const;
	operator float() const;
	operator double() const;

	// The text form, stringify(0); a String value shares its buffer.
	operator String() const;
	operator StringName() const;
	operator NodePath() const;

	operator Vector2() const;
	operator Vector2i() const;
	operator Rect2() const;
	operator Rect2i() const;
	operator Vector3() const;
	operator Vector3i() const;
	operator Transform2D() const;
	operator Vector4() const;
	operator Vector4i() const;
	operator Plane() const;
	operator Quaternion() const;
	operator ::AABB() const;
	operator Basis() const;
	operator Transform3D() const;
	operator Projection() const;
	operator Color() const;
	operator ::RID() const;

	// The stored pointer, without asking the object database; see get_live_object.
	operator Object *() const;

	operator Callable() const;
	operator Signal() const;
	operator Dictionary() const;
	operator Array() const;

	operator PackedByteArray() const;
	operator PackedInt32Array() const;
	operator PackedInt64Array() const;
	operator PackedFloat32Array() const;
	operator PackedFloat64Array() const;
	operator PackedStringArray() const;
	operator PackedVector2Array() const;
	operator PackedVector3Array() const;
	operator PackedColorArray() const;
	operator PackedVector4Array() const;

	operator Vector<::RID>() const;
	operator Vector<Plane>() const;
	operator Vector<Variant>() const;
	operator Vector<StringName>() const;
	operator Vector<Face3>() const;

	// The human-readable text of the value. p_recursion_count is the nesting depth of this value
	// inside the container being printed; callers outside the printing code pass 0.
	String stringify(int p_recursion_count = 0) const;
	// The text the text serialiser writes for the value (compatible form, no resource callback).
	String to_constructor_text() const;
	// The JSON text: no indent, keys sorted, without full precision.
	String to_json_text() const;

	// Operators: one table read after the range checks. r_valid is left untouched when the operator
	// or a type is out of range, so callers set it first.
	static void evaluate(const Operator &p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid);
	static Type get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b);
	static ValidatedOperatorEvaluator get_validated_operator_evaluator(Operator p_operator, Type p_type_a,
			Type p_type_b);
	static PtrOperatorEvaluator get_ptr_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b);
	static String get_operator_name(Operator p_op);
	// Whether p_value is contained in this value; r_valid, when given, tells whether "in" applies.
	bool in(const Variant &p_value, bool *r_valid = nullptr) const;
	// The truth value, as operator bool.
	bool booleanize() const { return !is_zero_value(); }

	// The hash of Variant keys in the engine's maps; values that hash_compare calls equal hash equally.
	uint32_t hash() const;
	// The hash, with the nesting depth handed to containers so they can stop at their limit.
	uint32_t recursive_hash(int p_recursion_count) const;
	// The equality that matches hash(): different types never meet; a NaN float equals a NaN float
	// unless p_semantic_comparison is false (NaN components of math values always match).
	bool hash_compare(const Variant &p_variant, int p_recursion_count = 0, bool p_semantic_comparison = true) const;
	bool operator==(const Variant &p_variant) const;
	// Different types order by type number; equal types by their less-than operator.
	bool operator<(const Variant &p_variant) const;
	// Identity: the same object, the same shared container or packed-array wrapper; otherwise equality.
	bool is_same(const Variant &p_variant) const;

	// Constructors by type and index (variant_construct.cpp). The validated form trusts that each
	// argument holds its declared type; the pointer form works on raw values and builds into storage
	// that holds no live value.
	using ValidatedConstructor = void (*)(Variant *r_base, const Variant **p_args);
	using PtrConstructor = void (*)(void *r_base, const void **p_args);
	// Runs the first constructor whose argument count fits and whose argument types convert strictly.
	static void construct(Type p_type, Variant &r_base, const Variant **p_args, int32_t p_argcount,
			Callable::CallError &r_error);
	static int32_t get_constructor_count(Type p_type);
	static ValidatedConstructor get_validated_constructor(Type p_type, int32_t p_constructor);
	static PtrConstructor get_ptr_constructor(Type p_type, int32_t p_constructor);
	static int32_t get_constructor_argument_count(Type p_type, int32_t p_constructor);
	static Type get_constructor_argument_type(Type p_type, int32_t p_constructor, int32_t p_argument);
	static String get_constructor_argument_name(Type p_type, int32_t p_constructor, int32_t p_argument);
	// Appends one description per constructor of the type, in index order.
	static void get_constructor_list(Type p_type, List<MethodInfo> *r_list);

	// Utility functions by name (variant_utility.cpp). Only the call and the hash report an unknown
	// name; the other queries answer it with their default.
	static void call_utility_function(const StringName &p_name, Variant *r_ret, const Variant **p_args,
			int32_t p_argcount, Callable::CallError &r_error);
	static bool has_utility_function(const StringName &p_name);
	static UtilityFunctionValidatedCall get_validated_utility_function(const StringName &p_name);
	static UtilityFunctionPtrCall get_ptr_utility_function(const StringName &p_name);
	static UtilityFunctionCategory get_utility_function_type(const StringName &p_name);
	static MethodInfo get_utility_function_info(const StringName &p_name);
	static int32_t get_utility_function_argument_count(const StringName &p_name);
	static Type get_utility_function_argument_type(const StringName &p_name, int32_t p_arg);
	static String get_utility_function_argument_name(const StringName &p_name, int32_t p_arg);
	static bool has_utility_function_return_value(const StringName &p_name);
	static Type get_utility_function_return_type(const StringName &p_name);
	static bool is_utility_function_vararg(const StringName &p_name);
	static uint32_t get_utility_function_hash(const StringName &p_name);
	// Appends the names in registration order.
	static void get_utility_function_list(List<StringName> *r_functions);
	static int32_t get_utility_function_count();

	// Calls on values (variant_call_value.cpp). An object's own call by name runs; other types call
	// a built-in method of their type. Failures only fill `r_error`; the result is then unchanged.
	void callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
			Callable::CallError &r_error);
	// Admits only const built-in methods and the object's const call by name.
	void callp_const(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
			Callable::CallError &r_error) const;
	static void call_static(Type p_type, const StringName &p_method, const Variant **p_args, int p_argcount,
			Variant &r_ret, Callable::CallError &r_error);
	// "'Class::method': reason"; "Call OK" for a call that went well.
	static String describe_call_error(const Object *p_base, const StringName &p_method, const Variant **p_argptrs,
			int p_argcount, const Callable::CallError &p_error);
	static String describe_call_error(const StringName &p_method, const Variant **p_argptrs, int p_argcount,
			const Callable::CallError &p_error);
	// As describe_call_error, with the arguments the callable's target really received.
	static String describe_callable_error(const Callable &p_callable, const Variant **p_argptrs, int p_argcount,
			const Callable::CallError &p_error);
	// Reports a failed built-in call on this value.
	void _variant_call_error(const String &p_method, const Callable::CallError &p_error) const;

	// Built-in method queries (the registry).
	static bool has_builtin_method(Type p_type, const StringName &p_method);
	static int get_builtin_method_argument_count(Type p_type, const StringName &p_method);
	static bool is_builtin_method_const(Type p_type, const StringName &p_method);
	static bool is_builtin_method_static(Type p_type, const StringName &p_method);
	static uint32_t get_builtin_method_hash(Type p_type, const StringName &p_method);
	// The rest of the registry's queries (variant_call.cpp). A type outside the 39 is reported; an
	// unknown method is reported by the queries that need its record.
	static BuiltinMethodValidatedCall get_validated_builtin_method(Type p_type, const StringName &p_method);
	static BuiltinMethodPtrCall get_ptr_builtin_method(Type p_type, const StringName &p_method);
	// The current signature first, then the older ones; null without a report when no hash matches.
	static BuiltinMethodPtrCall get_ptr_builtin_method_with_compatibility(Type p_type, const StringName &p_method,
			uint32_t p_hash);
	static MethodInfo get_builtin_method_info(Type p_type, const StringName &p_method);
	static Type get_builtin_method_argument_type(Type p_type, const StringName &p_method, int p_argument);
	// "arg" and the 1-based position, for any index.
	static String get_builtin_method_argument_name(Type p_type, const StringName &p_method, int p_argument);
	static Vector<Variant> get_builtin_method_default_arguments(Type p_type, const StringName &p_method);
	static bool has_builtin_method_return_value(Type p_type, const StringName &p_method);
	static Type get_builtin_method_return_type(Type p_type, const StringName &p_method);
	static bool is_builtin_method_vararg(Type p_type, const StringName &p_method);
	static Vector<uint32_t> get_builtin_method_compatibility_hashes(Type p_type, const StringName &p_method);
	// Appends the type's method names in registration order.
	static void get_builtin_method_list(Type p_type, List<StringName> *p_list);
	// -1 for a type outside the 39.
	static int get_builtin_method_count(Type p_type);
	// An object's own methods; for other types one description per built-in method, in order.
	void get_method_list(List<MethodInfo> *p_list) const;

	// Constants and enums of the value types (variant_call.cpp).
	static void get_constants_for_type(Type p_type, List<StringName> *p_constants);
	static int get_constants_count_for_type(Type p_type);
	static bool has_constant(Type p_type, const StringName &p_value);
	static Variant get_constant_value(Type p_type, const StringName &p_value, bool *r_valid = nullptr);
	static void get_enums_for_type(Type p_type, List<StringName> *p_enums);
	static void get_enumerations_for_enum(Type p_type, const StringName &p_enum_name, List<StringName> *p_enumerations);
	static int get_enum_value(Type p_type, const StringName &p_enum_name, const StringName &p_enumeration,
			bool *r_valid = nullptr);
	static bool has_enum(Type p_type, const StringName &p_enum_name);
	static StringName get_enum_for_enumeration(Type p_type, const StringName &p_enumeration);

	// Named members of the value types (variant_setget.cpp). The validated forms trust that the
	// value or result already holds the member's type; the pointer forms work on raw values, with a
	// float member as double and an int member as int64_t.
	using ValidatedSetter = void (*)(Variant *p_base, const Variant *p_value);
	using ValidatedGetter = void (*)(const Variant *p_base, Variant *r_ret);
	using PtrSetter = void (*)(void *p_base, const void *p_value);
	using PtrGetter = void (*)(const void *p_base, void *r_value);
	static bool has_member(Type p_type, const StringName &p_member);
	// NIL for a name the type lacks.
	static Type get_member_type(Type p_type, const StringName &p_member);
	static int32_t get_member_count(Type p_type);
	// Appends the type's member names in registration order.
	static void get_member_list(Type p_type, List<StringName> *r_members);
	static ValidatedSetter get_member_validated_setter(Type p_type, const StringName &p_member);
	static ValidatedGetter get_member_validated_getter(Type p_type, const StringName &p_member);
	static PtrSetter get_member_ptr_setter(Type p_type, const StringName &p_member);
	static PtrGetter get_member_ptr_getter(Type p_type, const StringName &p_member);
	// A member of a value type, a Dictionary entry under the name, or an object's property.
	void set_named(const StringName &p_member, const Variant &p_value, bool &r_valid);
	// As set_named; a built-in method's name also reads as a Callable on a copy of this value.
	Variant get_named(const StringName &p_member, bool &r_valid) const;

	// Elements by integer index (variant_setget_indexed.cpp): characters, components, columns and
	// container elements. The validated forms trust that the value holds the element type (int or
	// float for numeric elements) and set only the out-of-bounds flag; the pointer forms work on raw
	// values, with a float element as double and an int element as int64_t, and carry no flags.
	using ValidatedIndexedSetter = void (*)(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob);
	using ValidatedIndexedGetter = void (*)(const Variant *p_base, int64_t p_index, Variant *r_ret, bool *r_oob);
	using PtrIndexedSetter = void (*)(void *p_base, int64_t p_index, const void *p_value);
	using PtrIndexedGetter = void (*)(const void *p_base, int64_t p_index, void *r_value);
	static bool has_indexing(Type p_type);
	// NIL for types without indexing and for the Variant elements of Array and Dictionary.
	static Type get_indexed_element_type(Type p_type);
	static uint32_t get_indexed_element_usage(Type p_type);
	static ValidatedIndexedSetter get_member_validated_indexed_setter(Type p_type);
	static ValidatedIndexedGetter get_member_validated_indexed_getter(Type p_type);
	static PtrIndexedSetter get_member_ptr_indexed_setter(Type p_type);
	static PtrIndexedGetter get_member_ptr_indexed_getter(Type p_type);
	void set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob);
	Variant get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const;
	// 0 for types without indexing.
	uint64_t get_indexed_size() const;

	// Access by a key value, for Dictionary and Object only (variant_setget.cpp). Keys, values and
	// results are whole Variants; the pointer forms take the raw Dictionary or the Object pointer.
	using ValidatedKeyedSetter = void (*)(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid);
	using ValidatedKeyedGetter = void (*)(const Variant *p_base, const Variant *p_key, Variant *r_ret, bool *r_valid);
	using ValidatedKeyedChecker = bool (*)(const Variant *p_base, const Variant *p_key, bool *r_valid);
	using PtrKeyedSetter = void (*)(void *p_base, const void *p_key, const void *p_value);
	using PtrKeyedGetter = void (*)(const void *p_base, const void *p_key, void *r_value);
	using PtrKeyedChecker = bool (*)(const void *p_base, const void *p_key);
	static bool is_keyed(Type p_type);
	static ValidatedKeyedSetter get_member_validated_keyed_setter(Type p_type);
	static ValidatedKeyedGetter get_member_validated_keyed_getter(Type p_type);
	static ValidatedKeyedChecker get_member_validated_keyed_checker(Type p_type);
	static PtrKeyedSetter get_member_ptr_keyed_setter(Type p_type);
	static PtrKeyedGetter get_member_ptr_keyed_getter(Type p_type);
	static PtrKeyedChecker get_member_ptr_keyed_checker(Type p_type);
	void set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid);
	Variant get_keyed(const Variant &p_key, bool &r_valid) const;
	bool has_key(const Variant &p_key, bool &r_valid) const;

	// Access by any key value (variant_setget.cpp): keyed for a Dictionary or Object base, whatever
	// the key; otherwise indexed for an int or float key (a float truncated toward zero) and named
	// for a String or StringName key. Other keys reach nothing. A failed set changes nothing.
	enum AccessError : int32_t {
		ACCESS_OK,
		// Only reported when the caller also asked for the validity flag.
		ACCESS_KEYED_FAILED,
		ACCESS_NAMED_FAILED,
		ACCESS_INDEX_OUT_OF_BOUNDS,
	};
	void set(const Variant &p_key, const Variant &p_value, bool *r_valid = nullptr, AccessError *r_status = nullptr);
	Variant get(const Variant &p_key, bool *r_valid = nullptr, AccessError *r_status = nullptr) const;
	// Appends the value's properties: an object's own list, a Dictionary's String and StringName keys
	// (in its order, typed by their values), or a value type's named members.
	void get_property_list(List<PropertyInfo> *r_list) const;

	// Duplication (variant_duplicate.cpp). Containers copy their elements, deeply when asked; packed
	// arrays always get a value of their own; resources met inside follow the sub-resource mode;
	// everything else is copied as it is.
	Variant duplicate(bool p_deep = false) const;
	// Deep duplication with a sub-resource mode; a mode outside the known ones is refused with Nil.
	Variant duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const;
	// The shared worker: p_recursion_count is 0 for the value a duplication starts from and grows by
	// one per container level.
	Variant recursive_duplicate(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const;

	// Iteration (variant_iteration.cpp). r_iter is the caller's iterator: iter_init sets it up,
	// iter_next advances it and iter_get reads the element it designates. r_valid is false only for
	// a value that cannot be iterated or an object whose iteration methods fail; a false result with
	// r_valid true means there are no (more) elements.
	bool iter_init(Variant &r_iter, bool &r_valid) const;
	bool iter_next(Variant &r_iter, bool &r_valid) const;
	Variant iter_get(const Variant &r_iter, bool &r_valid) const;

	// Releases a raw value of its type held outside any Variant (variant_destruct.cpp).
	using ValueDestructor = void (*)(void *p_base);
	// Null for the types whose raw values own nothing.
	static ValueDestructor get_ptr_destructor(Type p_type);
	static bool has_destructor(Type p_type);
};

// Key equality for tables where a String key and a StringName key with the same text are one key.
struct TextKeyComparator {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs);
};

// Key order for sorted output: texts (String or StringName) by code point, a prefix first; other
// values as Variant::operator<.
struct TextKeyOrder {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs);
};

inline Variant::PackedArrayRefBase::~PackedArrayRefBase() {}

template <class... VarArgs>
Variant Callable::call(VarArgs... p_args) const {
	const Variant args[sizeof...(p_args) + 1] = { Variant(p_args)..., Variant() }; // +1 keeps the array non-empty.
	const Variant *argptrs[sizeof...(p_args) + 1];
	constexpr int argcount = int(sizeof...(p_args));
	for (int i = 0; i < argcount; i++) {
		argptrs[i] = &args[i];
	}
	Variant result;
	CallError call_error;
	callp(argcount == 0 ? nullptr : argptrs, argcount, result, call_error);
	return result;
}

template <class... VarArgs>
Callable Callable::bind(VarArgs... p_args) const {
	const Variant args[sizeof...(p_args) + 1] = { Variant(p_args)..., Variant() }; // +1 keeps the array non-empty.
	const Variant *argptrs[sizeof...(p_args) + 1];
	constexpr int argcount = int(sizeof...(p_args));
	for (int i = 0; i < argcount; i++) {
		argptrs[i] = &args[i];
	}
	return bindp(argcount == 0 ? nullptr : argptrs, argcount);
}

static_assert(sizeof(Variant) == 24);
