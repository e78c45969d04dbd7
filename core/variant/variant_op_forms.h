#pragma once

#include "core/reporting/error_macros.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_op_access.h"

#include <type_traits>
#include <utility>

// The three forms of an operator evaluator, built from one function that computes the value, so that
// every form gives the same bits. Included only by the evaluator families' sources.

// The component type and count of a vector, quaternion or colour.
template <class T>
using ComponentOf = std::remove_cvref_t<decltype(std::declval<const T &>()[0])>;
template <class T>
constexpr int component_count = int(sizeof(T) / sizeof(ComponentOf<T>));

// The operand of type T inside a Variant; the right operand of a unary operator is never read.
template <class T>
const T &operand_of(const Variant *p_value) {
	if constexpr (std::is_same_v<T, NilOperand>) {
		static const NilOperand nil;
		return nil;
	} else {
		return *VariantOpAccess::get<T>(p_value);
	}
}

// The operand of type T in its bare representation.
template <class T>
const T &raw_operand_of(const void *p_value) {
	if constexpr (std::is_same_v<T, NilOperand>) {
		static const NilOperand nil;
		return nil;
	} else {
		return *static_cast<const T *>(p_value);
	}
}

// Writes a value into a result that already holds its type. A packed-array wrapper that other values
// share is replaced first: writing into it would change them all. An Array result is assigned whole,
// so the result need not hold an Array before.
template <class T>
void store_validated_result(Variant *r_ret, const T &p_value) {
	if constexpr (std::is_same_v<T, Array>) {
		*r_ret = p_value;
	} else {
		if constexpr (IsPackedArray<T>::value) {
			if (VariantOpAccess::shares_packed_wrapper(r_ret)) {
				VariantOpAccess::make_packed_wrapper_own(r_ret);
			}
		}
		*VariantOpAccess::get<T>(r_ret) = p_value;
	}
}

// An operation as a type: the function F computes the result from the two operands.
template <auto F>
struct ComputedBy;
template <class L, class R, class Ret, Ret (*F)(const L &, const R &)>
struct ComputedBy<F> {
	using Left = L;
	using Right = R;
	using Result = Ret;
	static Ret compute(const L &p_left, const R &p_right) { return F(p_left, p_right); }
};

// An evaluator that cannot fail.
template <auto F>
struct OperatorForms {
	using Op = ComputedBy<F>;
	using L = typename Op::Left;
	using R = typename Op::Right;
	using Ret = typename Op::Result;

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		retype_result(r_ret, VariantOpAccess::type_of<Ret>());
		*VariantOpAccess::get<Ret>(&r_ret) = Op::compute(operand_of<L>(&p_left), operand_of<R>(&p_right));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		store_validated_result(r_ret, Op::compute(operand_of<L>(p_left), operand_of<R>(p_right)));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<Ret *>(r_ret) = Op::compute(raw_operand_of<L>(p_left), raw_operand_of<R>(p_right));
	}
	static void register_under(Variant::Operator p_op) {
		register_operator_evaluator(p_op, VariantOpAccess::type_of<L>(), VariantOpAccess::type_of<R>(),
				VariantOpAccess::type_of<Ret>(), evaluate, validated_evaluate, ptr_evaluate);
	}
};

template <auto F>
void register_operator(Variant::Operator p_op) {
	OperatorForms<F>::register_under(p_op);
}

// What a refused divisor is called.
enum class DivisorFailure {
	DIVISION,
	MODULO,
};

inline const char *divisor_failure_text(DivisorFailure p_failure) {
	return p_failure == DivisorFailure::DIVISION ? "Division by zero error" : "Modulo by zero error";
}

// Reports a refused divisor in a validated form, which has no flag to carry it.
void report_validated_divisor_failure(DivisorFailure p_failure);

// Which forms test the divisor.
enum class DivisorTest {
	// Every form: the computation would otherwise trap or lose its meaning. The validated form
	// reports and the pointer form stays silent; both leave the zero value.
	ALL_FORMS,
	// Only the evaluate form, which refuses what IEEE arithmetic would still compute.
	EVALUATE_FORM,
};

// An evaluator whose divisor can be refused: FAILS tells when. The evaluate form then sets the flag
// to false and leaves the failure text in the result; otherwise, like the remainder, it assigns the
// value as a new Variant. The validated form first gives the result its type.
template <auto F, auto FAILS, DivisorFailure FAILURE, DivisorTest TEST>
struct DivisorCheckedForms {
	using Op = ComputedBy<F>;
	using L = typename Op::Left;
	using R = typename Op::Right;
	using Ret = typename Op::Result;

	static bool refused(const L &p_left, const R &p_right) { return FAILS(p_left, p_right); }

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		const L &left = operand_of<L>(&p_left);
		const R &right = operand_of<R>(&p_right);
		if (refused(left, right)) {
			r_ret = String(divisor_failure_text(FAILURE));
			r_valid = false;
			return;
		}
		r_ret = Variant(Op::compute(left, right));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		const L &left = operand_of<L>(p_left);
		const R &right = operand_of<R>(p_right);
		retype_result(*r_ret, VariantOpAccess::type_of<Ret>());
		if (TEST == DivisorTest::ALL_FORMS && refused(left, right)) {
			report_validated_divisor_failure(FAILURE);
			*VariantOpAccess::get<Ret>(r_ret) = Ret();
			return;
		}
		*VariantOpAccess::get<Ret>(r_ret) = Op::compute(left, right);
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		const L &left = raw_operand_of<L>(p_left);
		const R &right = raw_operand_of<R>(p_right);
		if (TEST == DivisorTest::ALL_FORMS && refused(left, right)) {
			*static_cast<Ret *>(r_ret) = Ret();
			return;
		}
		*static_cast<Ret *>(r_ret) = Op::compute(left, right);
	}
	static void register_under(Variant::Operator p_op) {
		register_operator_evaluator(p_op, VariantOpAccess::type_of<L>(), VariantOpAccess::type_of<R>(),
				VariantOpAccess::type_of<Ret>(), evaluate, validated_evaluate, ptr_evaluate);
	}
};

// The families, registered by register_variant_operators.
void register_arithmetic_operators();
void register_concatenation_operators();
void register_product_operators();
void register_division_operators();
void register_remainder_and_power_operators();
void register_sign_and_bitwise_operators();
void register_string_format_operators();
void register_equality_operators();
void register_ordering_operators();
void register_nil_logic_constants();
void register_logic_operators();
void register_containment_operators();
