#include "core/object/object.h"
#include "core/reporting/error_macros.h"
#include "core/variant/variant_op_forms.h"

#include <cstring>

// Equality and ordering. Floating-point components compare by IEEE rules (NaN equals nothing and
// orders nowhere); scalar packed arrays compare their bytes, so a NaN element equals its own copy.

namespace {

template <class T>
bool same_value(const T &p_a, const T &p_b) {
	return p_a == p_b;
}

template <class T>
bool equal(const T &p_a, const T &p_b) {
	return same_value(p_a, p_b);
}

template <class T>
bool not_equal(const T &p_a, const T &p_b) {
	return !same_value(p_a, p_b);
}

// Scalar packed arrays: count, then one block of bytes.
template <class E>
bool same_packed_bytes(const Vector<E> &p_a, const Vector<E> &p_b) {
	const int64_t size = p_a.size();
	if (size != p_b.size()) {
		return false;
	}
	if (size == 0) {
		return true;
	}
	return memcmp(p_a.ptr(), p_b.ptr(), size_t(size) * sizeof(E)) == 0;
}

// The other packed arrays: count, then element by element until one differs.
template <class E>
bool same_packed_elements(const Vector<E> &p_a, const Vector<E> &p_b) {
	const int64_t size = p_a.size();
	if (size != p_b.size()) {
		return false;
	}
	for (int64_t i = 0; i < size; i++) {
		if (!(p_a[i] == p_b[i])) {
			return false;
		}
	}
	return true;
}

template <>
bool same_value(const PackedByteArray &p_a, const PackedByteArray &p_b) {
	return same_packed_bytes(p_a, p_b);
}
template <>
bool same_value(const PackedInt32Array &p_a, const PackedInt32Array &p_b) {
	return same_packed_bytes(p_a, p_b);
}
template <>
bool same_value(const PackedInt64Array &p_a, const PackedInt64Array &p_b) {
	return same_packed_bytes(p_a, p_b);
}
template <>
bool same_value(const PackedFloat32Array &p_a, const PackedFloat32Array &p_b) {
	return same_packed_bytes(p_a, p_b);
}
template <>
bool same_value(const PackedFloat64Array &p_a, const PackedFloat64Array &p_b) {
	return same_packed_bytes(p_a, p_b);
}
template <>
bool same_value(const PackedStringArray &p_a, const PackedStringArray &p_b) {
	return same_packed_elements(p_a, p_b);
}
template <>
bool same_value(const PackedVector2Array &p_a, const PackedVector2Array &p_b) {
	return same_packed_elements(p_a, p_b);
}
template <>
bool same_value(const PackedVector3Array &p_a, const PackedVector3Array &p_b) {
	return same_packed_elements(p_a, p_b);
}
template <>
bool same_value(const PackedColorArray &p_a, const PackedColorArray &p_b) {
	return same_packed_elements(p_a, p_b);
}
template <>
bool same_value(const PackedVector4Array &p_a, const PackedVector4Array &p_b) {
	return same_packed_elements(p_a, p_b);
}

template <bool EQUAL>
bool int_float_equal(const int64_t &p_a, const double &p_b) {
	return (double(p_a) == p_b) == EQUAL;
}
template <bool EQUAL>
bool float_int_equal(const double &p_a, const int64_t &p_b) {
	return (p_a == double(p_b)) == EQUAL;
}
template <bool EQUAL>
bool string_name_equal(const String &p_a, const StringName &p_b) {
	return (p_b == p_a) == EQUAL;
}
template <bool EQUAL>
bool name_string_equal(const StringName &p_a, const String &p_b) {
	return (p_a == p_b) == EQUAL;
}

template <class... T>
void register_same_type_equality() {
	(register_operator<&equal<T>>(Variant::OP_EQUAL), ...);
	(register_operator<&not_equal<T>>(Variant::OP_NOT_EQUAL), ...);
}

// Evaluators that answer a constant and read no operand.
template <bool VALUE>
struct ConstantForms {
	static void evaluate(const Variant &, const Variant &, Variant &r_ret, bool &r_valid) {
		retype_result(r_ret, Variant::BOOL);
		*VariantOpAccess::get<bool>(&r_ret) = VALUE;
		r_valid = true;
	}
	static void validated_evaluate(const Variant *, const Variant *, Variant *r_ret) {
		*VariantOpAccess::get<bool>(r_ret) = VALUE;
	}
	static void ptr_evaluate(const void *, const void *, void *r_ret) { *static_cast<bool *>(r_ret) = VALUE; }
	static void register_under(Variant::Operator p_op, Variant::Type p_a, Variant::Type p_b) {
		register_operator_evaluator(p_op, p_a, p_b, Variant::BOOL, evaluate, validated_evaluate, ptr_evaluate);
	}
};

// bool: the pointer form reads bytes, any nonzero byte being true.
template <bool EQUAL>
struct BoolEqualityForms {
	static bool compute(bool p_a, bool p_b) { return (p_a == p_b) == EQUAL; }
	static bool truth_of(const void *p_byte) { return *static_cast<const uint8_t *>(p_byte) != 0; }
	static void evaluate(const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
		retype_result(r_ret, Variant::BOOL);
		*VariantOpAccess::get<bool>(&r_ret) = compute(*VariantOpAccess::get<bool>(&p_a), *VariantOpAccess::get<bool>(&p_b));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_a, const Variant *p_b, Variant *r_ret) {
		*VariantOpAccess::get<bool>(r_ret) = compute(*VariantOpAccess::get<bool>(p_a), *VariantOpAccess::get<bool>(p_b));
	}
	static void ptr_evaluate(const void *p_a, const void *p_b, void *r_ret) {
		*static_cast<bool *>(r_ret) = compute(truth_of(p_a), truth_of(p_b));
	}
	static void register_under(Variant::Operator p_op) {
		register_operator_evaluator(p_op, Variant::BOOL, Variant::BOOL, Variant::BOOL, evaluate, validated_evaluate,
				ptr_evaluate);
	}
};

// Objects: the checked and validated forms look the live object up, so a freed object is no object;
// the pointer form compares the pointers it is given, a missing one being the null object.
const Object *live_object_of(const Variant *p_value) {
	return p_value->get_type() == Variant::OBJECT ? p_value->get_live_object() : nullptr;
}

const Object *object_pointer_of(const void *p_value) {
	return p_value == nullptr ? nullptr : *static_cast<const Object *const *>(p_value);
}

template <bool EQUAL>
struct ObjectEqualityForms {
	static void evaluate(const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
		const bool same = live_object_of(&p_a) == live_object_of(&p_b);
		retype_result(r_ret, Variant::BOOL);
		*VariantOpAccess::get<bool>(&r_ret) = same == EQUAL;
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_a, const Variant *p_b, Variant *r_ret) {
		*VariantOpAccess::get<bool>(r_ret) = (live_object_of(p_a) == live_object_of(p_b)) == EQUAL;
	}
	static void ptr_evaluate(const void *p_a, const void *p_b, void *r_ret) {
		*static_cast<bool *>(r_ret) = (object_pointer_of(p_a) == object_pointer_of(p_b)) == EQUAL;
	}
	static void register_under(Variant::Operator p_op, Variant::Type p_a, Variant::Type p_b) {
		register_operator_evaluator(p_op, p_a, p_b, Variant::BOOL, evaluate, validated_evaluate, ptr_evaluate);
	}
};

void register_nil_equality() {
	ConstantForms<true>::register_under(Variant::OP_EQUAL, Variant::NIL, Variant::NIL);
	ConstantForms<false>::register_under(Variant::OP_NOT_EQUAL, Variant::NIL, Variant::NIL);
	for (int t = Variant::BOOL; t < Variant::VARIANT_MAX; t++) {
		const Variant::Type type = Variant::Type(t);
		if (type == Variant::OBJECT) {
			continue;
		}
		ConstantForms<false>::register_under(Variant::OP_EQUAL, Variant::NIL, type);
		ConstantForms<false>::register_under(Variant::OP_EQUAL, type, Variant::NIL);
		ConstantForms<true>::register_under(Variant::OP_NOT_EQUAL, Variant::NIL, type);
		ConstantForms<true>::register_under(Variant::OP_NOT_EQUAL, type, Variant::NIL);
	}
}

void register_object_equality() {
	ObjectEqualityForms<true>::register_under(Variant::OP_EQUAL, Variant::OBJECT, Variant::OBJECT);
	ObjectEqualityForms<true>::register_under(Variant::OP_EQUAL, Variant::OBJECT, Variant::NIL);
	ObjectEqualityForms<true>::register_under(Variant::OP_EQUAL, Variant::NIL, Variant::OBJECT);
	ObjectEqualityForms<false>::register_under(Variant::OP_NOT_EQUAL, Variant::OBJECT, Variant::OBJECT);
	ObjectEqualityForms<false>::register_under(Variant::OP_NOT_EQUAL, Variant::OBJECT, Variant::NIL);
	ObjectEqualityForms<false>::register_under(Variant::OP_NOT_EQUAL, Variant::NIL, Variant::OBJECT);
}

// ---- Ordering ----

// Types ordered through one less-than relation.
template <class T>
bool less_than(const T &p_a, const T &p_b) {
	if constexpr (std::is_same_v<T, ::RID>) {
		return p_a.get_id() < p_b.get_id();
	} else {
		return p_a < p_b;
	}
}

template <class T>
bool relation_less(const T &p_a, const T &p_b) {
	return less_than(p_a, p_b);
}
template <class T>
bool relation_less_equal(const T &p_a, const T &p_b) {
	return !less_than(p_b, p_a);
}
template <class T>
bool relation_greater(const T &p_a, const T &p_b) {
	return less_than(p_b, p_a);
}
template <class T>
bool relation_greater_equal(const T &p_a, const T &p_b) {
	return !less_than(p_a, p_b);
}

// Numbers by the built-in comparisons, an int meeting a float as a double.
enum class Order {
	LESS,
	LESS_EQUAL,
	GREATER,
	GREATER_EQUAL,
};

template <Order O, class N>
bool compare_numbers(N p_a, N p_b) {
	if constexpr (O == Order::LESS) {
		return p_a < p_b;
	} else if constexpr (O == Order::LESS_EQUAL) {
		return p_a <= p_b;
	} else if constexpr (O == Order::GREATER) {
		return p_a > p_b;
	} else {
		return p_a >= p_b;
	}
}

template <Order O, class N>
bool numbers(const N &p_a, const N &p_b) {
	return compare_numbers<O>(p_a, p_b);
}
template <Order O>
bool int_float(const int64_t &p_a, const double &p_b) {
	return compare_numbers<O>(double(p_a), p_b);
}
template <Order O>
bool float_int(const double &p_a, const int64_t &p_b) {
	return compare_numbers<O>(p_a, double(p_b));
}

// Vectors: the first unequal pair decides by the strict comparison; all equal leaves the
// non-strict operators true.
template <Order O, class T>
bool vectors(const T &p_a, const T &p_b) {
	for (int i = 0; i < component_count<T>; i++) {
		if (p_a[i] == p_b[i]) {
			continue;
		}
		if constexpr (O == Order::LESS || O == Order::LESS_EQUAL) {
			return p_a[i] < p_b[i];
		} else {
			return p_a[i] > p_b[i];
		}
	}
	return O == Order::LESS_EQUAL || O == Order::GREATER_EQUAL;
}

bool bool_less(const bool &p_a, const bool &p_b) {
	return !p_a && p_b;
}
bool bool_greater(const bool &p_a, const bool &p_b) {
	return p_a && !p_b;
}

template <Order O>
void register_number_order(Variant::Operator p_op) {
	register_operator<&numbers<O, int64_t>>(p_op);
	register_operator<&int_float<O>>(p_op);
	register_operator<&float_int<O>>(p_op);
	register_operator<&numbers<O, double>>(p_op);
	register_operator<&vectors<O, Vector2>>(p_op);
	register_operator<&vectors<O, Vector2i>>(p_op);
	register_operator<&vectors<O, Vector3>>(p_op);
	register_operator<&vectors<O, Vector3i>>(p_op);
	register_operator<&vectors<O, Vector4>>(p_op);
	register_operator<&vectors<O, Vector4i>>(p_op);
}

template <class... T>
void register_relation_order() {
	(register_operator<&relation_less<T>>(Variant::OP_LESS), ...);
	(register_operator<&relation_less_equal<T>>(Variant::OP_LESS_EQUAL), ...);
	(register_operator<&relation_greater<T>>(Variant::OP_GREATER), ...);
	(register_operator<&relation_greater_equal<T>>(Variant::OP_GREATER_EQUAL), ...);
}

} // namespace

void register_equality_operators() {
	register_nil_equality();
	register_object_equality();
	BoolEqualityForms<true>::register_under(Variant::OP_EQUAL);
	BoolEqualityForms<false>::register_under(Variant::OP_NOT_EQUAL);
	register_same_type_equality<int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3, Vector3i,
			Transform2D, Vector4, Vector4i, Plane, Quaternion, ::AABB, Basis, Transform3D, Projection, Color,
			StringName, NodePath, ::RID, Callable, Signal, Dictionary, Array>();
	register_same_type_equality<PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
			PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray,
			PackedVector4Array>();
	register_operator<&int_float_equal<true>>(Variant::OP_EQUAL);
	register_operator<&float_int_equal<true>>(Variant::OP_EQUAL);
	register_operator<&string_name_equal<true>>(Variant::OP_EQUAL);
	register_operator<&name_string_equal<true>>(Variant::OP_EQUAL);
	register_operator<&int_float_equal<false>>(Variant::OP_NOT_EQUAL);
	register_operator<&float_int_equal<false>>(Variant::OP_NOT_EQUAL);
	register_operator<&string_name_equal<false>>(Variant::OP_NOT_EQUAL);
	register_operator<&name_string_equal<false>>(Variant::OP_NOT_EQUAL);
}

void register_ordering_operators() {
	register_number_order<Order::LESS>(Variant::OP_LESS);
	register_number_order<Order::LESS_EQUAL>(Variant::OP_LESS_EQUAL);
	register_number_order<Order::GREATER>(Variant::OP_GREATER);
	register_number_order<Order::GREATER_EQUAL>(Variant::OP_GREATER_EQUAL);
	register_operator<&bool_less>(Variant::OP_LESS);
	register_operator<&bool_greater>(Variant::OP_GREATER);
	register_relation_order<String, StringName, ::RID, Array>();
}

// The truth value of Nil for `not` and `or` of two Nils, which share the constant evaluators.
void register_nil_logic_constants() {
	ConstantForms<true>::register_under(Variant::OP_NOT, Variant::NIL, Variant::NIL);
	ConstantForms<false>::register_under(Variant::OP_OR, Variant::NIL, Variant::NIL);
}
