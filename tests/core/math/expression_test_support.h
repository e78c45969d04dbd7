#pragma once

#include "core/math/expression.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_setget.h"
#include "core/variant/variant_utility.h"
#include "tests/core/object/object_test_access.h"

#include <vector>

// The tables an expression reads are process-wide and some suites empty them; each expression test
// puts back what it needs, as start-up would have registered it.
inline void ensure_expression_tables() {
	ensure_object_model_ready();
	register_variant_operators();
	if (Variant::get_utility_function_count() == 0) {
		register_utility_functions();
	}
	if (!Variant::has_member(Variant::VECTOR2, StringName("x"))) {
		register_named_members();
	}
	register_keyed_accessors();
	if (!Variant::has_builtin_method(Variant::STRING, StringName("length"))) {
		register_variant_methods();
	}
}

// Reads the tokens of a text one by one, as the parser does.
class ExpressionTokenReader : public Expression {
public:
	std::vector<Token> read_all(const String &p_text) {
		expression_text = p_text;
		text_pos = 0;
		error_set = false;
		error_str = String();
		std::vector<Token> tokens;
		while (true) {
			Token token;
			_get_token(token);
			tokens.push_back(token);
			if (token.type == TK_EOF || token.type == TK_ERROR) {
				return tokens;
			}
		}
	}
	// Goes on after an error, to show that the first error stays.
	Token read_next() {
		Token token;
		_get_token(token);
		return token;
	}
	const String &error() const { return error_str; }
};
