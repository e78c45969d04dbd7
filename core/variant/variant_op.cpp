#include "core/variant/variant_op.h"

#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/variant/variant_op_forms.h"

namespace {

// Zero-initialised before any code runs; an empty entry (Nil, null) means "not registered".
Variant::Type operator_return_type_table[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX];
Variant::OperatorEvaluator operator_evaluator_table[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX];
Variant::ValidatedOperatorEvaluator
		validated_operator_evaluator_table[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX];
Variant::PtrOperatorEvaluator ptr_operator_evaluator_table[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX];

static_assert(sizeof(Variant::Type) == 4);

const char *const operator_names[Variant::OP_MAX] = {
	"==",
	"!=",
	"<",
	"<=",
	">",
	">=",
	"+",
	"-",
	"*",
	"/",
	"unary-",
	"unary+",
	"%",
	"**",
	"<<",
	">>",
	"&",
	"|",
	"^",
	"~",
	"and",
	"or",
	"xor",
	"not",
	"in",
};

// Operator and type numbers may come from scripts, decoders and extensions: compared unsigned, so a
// negative number fails too.
bool operator_in_range(Variant::Operator p_op) {
	return uint32_t(p_op) < uint32_t(Variant::OP_MAX);
}

bool type_in_range(Variant::Type p_type) {
	return uint32_t(p_type) < uint32_t(Variant::VARIANT_MAX);
}

// The range checks of the three lookups, reported in their order under the lookup's name.
bool lookup_in_range(const char *p_function, Variant::Operator p_operator, Variant::Type p_type_a,
		Variant::Type p_type_b) {
	if (!operator_in_range(p_operator)) {
		report_index_error(p_function, __FILE__, __LINE__, int64_t(p_operator), Variant::OP_MAX, "p_operator",
				"Variant::OP_MAX");
		return false;
	}
	if (!type_in_range(p_type_a)) {
		report_index_error(p_function, __FILE__, __LINE__, int64_t(p_type_a), Variant::VARIANT_MAX, "p_type_a",
				"Variant::VARIANT_MAX");
		return false;
	}
	if (!type_in_range(p_type_b)) {
		report_index_error(p_function, __FILE__, __LINE__, int64_t(p_type_b), Variant::VARIANT_MAX, "p_type_b",
				"Variant::VARIANT_MAX");
		return false;
	}
	return true;
}

void clear_operator_tables() {
	for (int op = 0; op < Variant::OP_MAX; op++) {
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				operator_return_type_table[op][a][b] = Variant::NIL;
				operator_evaluator_table[op][a][b] = nullptr;
				validated_operator_evaluator_table[op][a][b] = nullptr;
				ptr_operator_evaluator_table[op][a][b] = nullptr;
			}
		}
	}
}

} // namespace

void register_operator_evaluator(Variant::Operator p_op, Variant::Type p_type_a, Variant::Type p_type_b,
		Variant::Type p_return_type, Variant::OperatorEvaluator p_evaluator,
		Variant::ValidatedOperatorEvaluator p_validated_evaluator, Variant::PtrOperatorEvaluator p_ptr_evaluator) {
	if (!lookup_in_range(__FUNCTION__, p_op, p_type_a, p_type_b)) {
		return;
	}
	if (!type_in_range(p_return_type)) {
		report_index_error(__FUNCTION__, __FILE__, __LINE__, int64_t(p_return_type), Variant::VARIANT_MAX,
				"p_return_type", "Variant::VARIANT_MAX");
		return;
	}
	operator_return_type_table[p_op][p_type_a][p_type_b] = p_return_type;
	operator_evaluator_table[p_op][p_type_a][p_type_b] = p_evaluator;
	validated_operator_evaluator_table[p_op][p_type_a][p_type_b] = p_validated_evaluator;
	ptr_operator_evaluator_table[p_op][p_type_a][p_type_b] = p_ptr_evaluator;
}

void register_variant_operators() {
	clear_operator_tables();
	register_arithmetic_operators();
	register_concatenation_operators();
	register_product_operators();
	register_division_operators();
	register_remainder_and_power_operators();
	register_sign_and_bitwise_operators();
	register_string_format_operators();
	register_equality_operators();
	register_ordering_operators();
	register_nil_logic_constants();
	register_logic_operators();
	register_containment_operators();
	// The evaluators of the other built-in operators register here as their families are built.
}

void unregister_variant_operators() {
}

void retype_result(Variant &r_result, Variant::Type p_type) {
	const bool packed = p_type >= Variant::PACKED_BYTE_ARRAY && p_type <= Variant::PACKED_VECTOR4_ARRAY;
	if (!packed && r_result.type == p_type) {
		return;
	}
	if (Variant::needs_release[r_result.type]) {
		r_result.release_payload();
	}
	r_result.type = Variant::NIL;
	r_result._construct_default(p_type);
}

void Variant::evaluate(const Operator &p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
	if (!operator_in_range(p_op)) {
		report_index_error(__FUNCTION__, __FILE__, __LINE__, int64_t(p_op), OP_MAX, "p_op", "Variant::OP_MAX");
		return;
	}
	const Type type_a = p_a.type;
	if (!type_in_range(type_a)) {
		report_index_error(__FUNCTION__, __FILE__, __LINE__, int64_t(type_a), VARIANT_MAX, "type_a",
				"Variant::VARIANT_MAX");
		return;
	}
	const Type type_b = p_b.type;
	if (!type_in_range(type_b)) {
		report_index_error(__FUNCTION__, __FILE__, __LINE__, int64_t(type_b), VARIANT_MAX, "type_b",
				"Variant::VARIANT_MAX");
		return;
	}
	const OperatorEvaluator evaluator = operator_evaluator_table[p_op][type_a][type_b];
	if (evaluator == nullptr) {
		r_valid = false;
		r_ret.clear();
		return;
	}
	evaluator(p_a, p_b, r_ret, r_valid);
}

Variant::Type Variant::get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b) {
	if (!lookup_in_range(__FUNCTION__, p_operator, p_type_a, p_type_b)) {
		return NIL;
	}
	return operator_return_type_table[p_operator][p_type_a][p_type_b];
}

Variant::ValidatedOperatorEvaluator Variant::get_validated_operator_evaluator(Operator p_operator, Type p_type_a,
		Type p_type_b) {
	if (!lookup_in_range(__FUNCTION__, p_operator, p_type_a, p_type_b)) {
		return nullptr;
	}
	return validated_operator_evaluator_table[p_operator][p_type_a][p_type_b];
}

Variant::PtrOperatorEvaluator Variant::get_ptr_operator_evaluator(Operator p_operator, Type p_type_a,
		Type p_type_b) {
	if (!lookup_in_range(__FUNCTION__, p_operator, p_type_a, p_type_b)) {
		return nullptr;
	}
	return ptr_operator_evaluator_table[p_operator][p_type_a][p_type_b];
}

String Variant::get_operator_name(Operator p_op) {
	if (!operator_in_range(p_op)) {
		report_index_error(__FUNCTION__, __FILE__, __LINE__, int64_t(p_op), OP_MAX, "p_op", "OP_MAX");
		return String();
	}
	return String(operator_names[p_op]);
}

bool Variant::in(const Variant &p_value, bool *r_valid) const {
	Variant ret;
	bool valid = false;
	evaluate(OP_IN, p_value, *this, ret, valid);
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	if (!valid) {
		return false;
	}
	FAIL_COND_V(ret.type != BOOL, false);
	return ret._data._bool;
}
