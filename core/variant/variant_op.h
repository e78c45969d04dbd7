#pragma once

#include "core/variant/variant.h"

// The operator tables hold, for every (operator, left type, right type) triple, the result type and
// one evaluator in three forms. They are filled once at start-up on the main thread and read without
// locks afterwards.
//
// Every evaluator keeps to one contract: the result never aliases an operand; validated results
// arrive already of the result type; in the pointer forms a null Object pointer, or a null pointer to
// one, is the null object; no form may trap (integer division and modulo check their divisor).

// Writes the four entries of one triple together. A Nil result type with null evaluators empties the
// entry again. Numbers outside the tables are reported and ignored.
void register_operator_evaluator(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b,
		Variant::Type p_return_type, Variant::OperatorEvaluator p_evaluator,
		Variant::ValidatedOperatorEvaluator p_validated_evaluator, Variant::PtrOperatorEvaluator p_ptr_evaluator);

// Empties the tables, then registers every built-in operator.
void register_variant_operators();
// The tables keep their contents until the process ends.
void unregister_variant_operators();

// The first step of an evaluate-form evaluator that writes its value in place: gives r_result the
// type p_type. A packed-array result always gets a new wrapper of its own (its old one may be shared
// with other values); a result already of the type is kept for overwriting; any other result is
// released and takes the type's default value.
void retype_result(Variant &r_result, Variant::Type p_type);
