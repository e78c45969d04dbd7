#pragma once

#include "core/variant/variant.h"
#include "core/variant/variant_op.h"

#include <gtest/gtest.h>

// Runs operators through the table in each of their three forms, for the operator tests.

// The operator tables filled once for the tests that evaluate built-in operators.
void ensure_operators_registered();

// The evaluate form; valid tells whether it succeeded.
Variant evaluate_operator(Variant::Operator p_op, const Variant &p_left, const Variant &p_right, bool *r_valid = nullptr);

// The validated form into a result prepared with the result type. The triple must be registered.
Variant validated_operator(Variant::Operator p_op, const Variant &p_left, const Variant &p_right);
// The same into a given result, which holds the result type.
void validated_operator_into(Variant::Operator p_op, const Variant &p_left, const Variant &p_right, Variant &r_ret);

// The pointer form on the operands' bare values, into a default value of the result type.
Variant pointer_operator(Variant::Operator p_op, const Variant &p_left, const Variant &p_right);

// Whether two values hold the same type and the same bits (elements of arrays compared bit for bit
// too; texts by their units).
bool same_bits(const Variant &p_a, const Variant &p_b);

// Gtest assertion form of same_bits, naming both values' types.
testing::AssertionResult SameBits(const Variant &p_a, const Variant &p_b);
