#pragma once

// The registry of the global utility functions that scripts, the expression evaluator and
// extensions call by name. Filled once at start-up, read without locks afterwards. The queries are
// the Variant::*utility_function* members.

#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

// General call: converts the arguments to their declared types and assigns the result, if any.
// The argument count has been checked by the caller.
using UtilityFunctionCall = void (*)(Variant *r_ret, const Variant **p_args, int32_t p_argcount,
		Callable::CallError &r_error);
// The declared type of an argument index; NIL outside the declared arguments.
using UtilityFunctionArgType = Variant::Type (*)(int32_t p_arg);

enum UtilityFunctionCategory : int32_t {
	UTILITY_CATEGORY_MATH,
	UTILITY_CATEGORY_RANDOM,
	UTILITY_CATEGORY_GENERAL,
};

// One registered function.
struct UtilityFunctionInfo {
	UtilityFunctionCall call_utility = nullptr;
	UtilityFunctionValidatedCall validated_call_utility = nullptr;
	UtilityFunctionPtrCall ptr_call_utility = nullptr;
	Vector<String> argnames; // Empty for vararg functions.
	bool is_vararg = false;
	bool returns_value = false;
	// Equals argnames.size() for fixed-arity functions; a declared, unenforced minimum for vararg ones.
	int32_t argcount = 0;
	UtilityFunctionArgType get_arg_type = nullptr;
	Variant::Type return_type = Variant::NIL; // NIL is any value when returns_value is set.
	UtilityFunctionCategory category = UTILITY_CATEGORY_MATH;
};

// Adds one function under p_name (a leading "_" is dropped), with p_info's argnames replaced by
// p_argnames. A name already registered, or a fixed-arity function whose argument names differ from
// its argcount, is reported and not registered.
void register_utility_function(const char *p_name, const Vector<String> &p_argnames,
		const UtilityFunctionInfo &p_info);

// Registers every utility function, in the catalogue's order; the last step of the Variant type
// registration.
void register_utility_functions();
// Empties the table and the name list, keeping their storage.
void unregister_utility_functions();
