#pragma once

#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_utility.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// The registry is process-wide and filled by the test main as start-up fills it; a suite that empties
// it puts it back here.
inline void ensure_utility_functions_registered() {
	if (Variant::get_utility_function_count() == 0) {
		register_variant_operators();
		register_utility_functions();
	}
}

// max, min and clamp compare through the operator table.
inline bool comparison_operators_registered() {
	return Variant::get_operator_return_type(Variant::OP_LESS, Variant::INT, Variant::FLOAT) == Variant::BOOL;
}

class UtilityFunctionTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_utility_functions_registered(); }
};

// A call by name; the result starts as the given sentinel so that "left untouched" shows.
struct UtilityCallResult {
	Variant value;
	Callable::CallError error;
};

inline UtilityCallResult call_utility(const char *p_name, std::initializer_list<Variant> p_args,
		const Variant &p_initial = Variant()) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	UtilityCallResult result;
	result.value = p_initial;
	// A status no call leaves as it is, so that every field a call writes shows.
	result.error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
	result.error.argument = -7;
	result.error.expected = -7;
	Variant::call_utility_function(StringName(p_name), &result.value, pointers.data(), int32_t(pointers.size()),
			result.error);
	return result;
}

// The value of a call that must succeed.
inline Variant utility(const char *p_name, std::initializer_list<Variant> p_args) {
	const UtilityCallResult result = call_utility(p_name, p_args);
	EXPECT_EQ(result.error.error, Callable::CallError::CALL_OK) << p_name;
	return result.value;
}

// Same type and value; NaN matches NaN.
inline bool same_value(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a.hash_compare(p_b);
}
