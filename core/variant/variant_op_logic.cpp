#include "core/object/object.h"
#include "core/variant/variant_op_forms.h"

// `and`, `or`, `xor` on Nil, bool, int, float and Object, and `not` on every type. A float is true
// when it is unequal to 0.0 (NaN included); an Object when it refers to a live object, except in the
// pointer forms, which test the pointer they are given.

namespace {

enum class Logic {
	AND,
	OR,
	XOR,
};

template <Logic L>
bool combine(bool p_a, bool p_b) {
	if constexpr (L == Logic::AND) {
		return p_a && p_b;
	} else if constexpr (L == Logic::OR) {
		return p_a || p_b;
	} else {
		return p_a != p_b;
	}
}

// Nil and Object share one test: only a live object is true.
template <Variant::Type T>
bool truth_of(const Variant *p_value) {
	if constexpr (T == Variant::BOOL) {
		return *VariantOpAccess::get<bool>(p_value);
	} else if constexpr (T == Variant::INT) {
		return *VariantOpAccess::get<int64_t>(p_value) != 0;
	} else if constexpr (T == Variant::FLOAT) {
		return *VariantOpAccess::get<double>(p_value) != 0.0;
	} else {
		return p_value->get_type() == Variant::OBJECT && p_value->get_live_object() != nullptr;
	}
}

template <Variant::Type T>
bool raw_truth_of(const void *p_value) {
	if constexpr (T == Variant::NIL) {
		return false;
	} else if constexpr (T == Variant::BOOL) {
		return *static_cast<const uint8_t *>(p_value) != 0;
	} else if constexpr (T == Variant::INT) {
		return *static_cast<const int64_t *>(p_value) != 0;
	} else if constexpr (T == Variant::FLOAT) {
		return *static_cast<const double *>(p_value) != 0.0;
	} else {
		return p_value != nullptr && *static_cast<const Object *const *>(p_value) != nullptr;
	}
}

template <Logic L, Variant::Type A, Variant::Type B>
struct LogicForms {
	static void evaluate(const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
		retype_result(r_ret, Variant::BOOL);
		const bool a = truth_of<A>(&p_a);
		const bool b = truth_of<B>(&p_b);
		*VariantOpAccess::get<bool>(&r_ret) = combine<L>(a, b);
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_a, const Variant *p_b, Variant *r_ret) {
		const bool a = truth_of<A>(p_a);
		const bool b = truth_of<B>(p_b);
		*VariantOpAccess::get<bool>(r_ret) = combine<L>(a, b);
	}
	static void ptr_evaluate(const void *p_a, const void *p_b, void *r_ret) {
		if constexpr (L == Logic::AND && (A == Variant::NIL || B == Variant::NIL)) {
			*static_cast<bool *>(r_ret) = false;
		} else {
			*static_cast<bool *>(r_ret) = combine<L>(raw_truth_of<A>(p_a), raw_truth_of<B>(p_b));
		}
	}
	static void register_under(Variant::Operator p_op) {
		register_operator_evaluator(p_op, A, B, Variant::BOOL, evaluate, validated_evaluate, ptr_evaluate);
	}
};

template <Logic L, Variant::Type A, Variant::Type... B>
void register_left(Variant::Operator p_op) {
	(LogicForms<L, A, B>::register_under(p_op), ...);
}

// Two Nils: `or` is the constant-false entry; `and` and `xor` have none.
template <Logic L>
void register_logic(Variant::Operator p_op) {
	register_left<L, Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::OBJECT>(p_op);
	register_left<L, Variant::BOOL, Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::OBJECT>(p_op);
	register_left<L, Variant::INT, Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::OBJECT>(p_op);
	register_left<L, Variant::FLOAT, Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::OBJECT>(p_op);
	register_left<L, Variant::OBJECT, Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::OBJECT>(p_op);
}

// `not`: true when the value equals its type's default (IEEE equality for float components).
template <class T>
bool is_default(const T &p_value, const NilOperand &) {
	if constexpr (IsPackedArray<T>::value) {
		return p_value.size() == 0;
	} else if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>) {
		return p_value.is_empty();
	} else if constexpr (std::is_same_v<T, String>) {
		return p_value.length() == 0;
	} else if constexpr (std::is_same_v<T, StringName> || std::is_same_v<T, NodePath>) {
		return p_value.is_empty();
	} else if constexpr (std::is_same_v<T, Callable>) {
		return p_value.is_null();
	} else if constexpr (std::is_same_v<T, Signal>) {
		return p_value.is_null();
	} else {
		return p_value == T();
	}
}

template <class... T>
void register_not() {
	(register_operator<&is_default<T>>(Variant::OP_NOT), ...);
}

struct ObjectNotForms {
	static void evaluate(const Variant &p_a, const Variant &, Variant &r_ret, bool &r_valid) {
		const bool live = truth_of<Variant::OBJECT>(&p_a);
		retype_result(r_ret, Variant::BOOL);
		*VariantOpAccess::get<bool>(&r_ret) = !live;
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_a, const Variant *, Variant *r_ret) {
		*VariantOpAccess::get<bool>(r_ret) = !truth_of<Variant::OBJECT>(p_a);
	}
	static void ptr_evaluate(const void *p_a, const void *, void *r_ret) {
		*static_cast<bool *>(r_ret) = !raw_truth_of<Variant::OBJECT>(p_a);
	}
};

} // namespace

void register_logic_operators() {
	register_logic<Logic::AND>(Variant::OP_AND);
	register_logic<Logic::OR>(Variant::OP_OR);
	register_logic<Logic::XOR>(Variant::OP_XOR);
	register_not<bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3, Vector3i, Transform2D,
			Vector4, Vector4i, Plane, Quaternion, ::AABB, Basis, Transform3D, Projection, Color, StringName, NodePath,
			::RID, Callable, Signal, Dictionary, Array>();
	register_not<PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array, PackedFloat64Array,
			PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array>();
	register_operator_evaluator(Variant::OP_NOT, Variant::OBJECT, Variant::NIL, Variant::BOOL, ObjectNotForms::evaluate,
			ObjectNotForms::validated_evaluate, ObjectNotForms::ptr_evaluate);
}
