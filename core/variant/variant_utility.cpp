#include "core/variant/variant_utility.h"

#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_macros.h"
#include "core/string/string_name.h"
#include "core/string/vformat.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/variant_utility_entries.h"

// Written only by the registration calls on the main thread; read without locks in between. Both
// start empty and without storage, so they need no dynamic initialisation.
static AHashMap<StringName, UtilityFunctionInfo> utility_function_table;
static List<StringName> utility_function_names;

void register_utility_function(const char *p_name, const Vector<String> &p_argnames,
		const UtilityFunctionInfo &p_info) {
	String name = p_name;
	if (name.begins_with("_")) {
		name = name.substr(1);
	}
	const Vector<String> &argnames = p_argnames;

	const StringName sname = name;
	FAIL_COND(utility_function_table.has(sname));

	UtilityFunctionInfo bfi = p_info;
	bfi.argnames = argnames;
	if (!bfi.is_vararg) {
		FAIL_COND_MSG(argnames.size() != bfi.argcount,
				vformat("Wrong number of arguments binding utility function: '%s'.", name));
	}

	utility_function_table.insert(sname, bfi);
	utility_function_names.push_back(sname);
}

void register_utility_functions() {
	register_utility_math_functions();
	register_utility_interpolation_functions();
	register_utility_range_functions();
	register_utility_random_functions();
	register_weakref_utility_function();
	register_utility_type_functions();
	register_utility_print_functions();
	register_utility_serialize_functions();
	register_utility_identity_functions();
}

void unregister_utility_functions() {
	utility_function_table.clear();
	while (utility_function_names.front() != nullptr) {
		utility_function_names.erase(utility_function_names.front());
	}
}

void Variant::call_utility_function(const StringName &p_name, Variant *r_ret, const Variant **p_args,
		int32_t p_argcount, Callable::CallError &r_error) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	if (bfi == nullptr) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		r_error.argument = 0;
		r_error.expected = 0;
		return;
	}
	if (!bfi->is_vararg && p_argcount != bfi->argcount) {
		r_error.error = p_argcount < bfi->argcount ? Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS
												   : Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_error.expected = bfi->argcount;
		return;
	}
	bfi->call_utility(r_ret, p_args, p_argcount, r_error);
}

bool Variant::has_utility_function(const StringName &p_name) {
	return utility_function_table.has(p_name);
}

UtilityFunctionValidatedCall Variant::get_validated_utility_function(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr ? bfi->validated_call_utility : nullptr;
}

UtilityFunctionPtrCall Variant::get_ptr_utility_function(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr ? bfi->ptr_call_utility : nullptr;
}

UtilityFunctionCategory Variant::get_utility_function_type(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr ? bfi->category : UTILITY_CATEGORY_MATH;
}

MethodInfo Variant::get_utility_function_info(const StringName &p_name) {
	MethodInfo info;
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	if (bfi == nullptr) {
		return info;
	}
	info.name = p_name;
	if (bfi->returns_value && bfi->return_type == Variant::NIL) {
		info.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
	} else {
		info.return_val.type = bfi->return_type;
	}
	if (bfi->is_vararg) {
		info.flags |= METHOD_FLAG_VARARG;
	}
	for (int64_t i = 0; i < bfi->argnames.size(); i++) {
		PropertyInfo argument;
		argument.type = bfi->get_arg_type(int32_t(i));
		argument.name = bfi->argnames[i];
		info.arguments.push_back(argument);
	}
	return info;
}

int32_t Variant::get_utility_function_argument_count(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr ? bfi->argcount : 0;
}

Variant::Type Variant::get_utility_function_argument_type(const StringName &p_name, int32_t p_arg) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr ? bfi->get_arg_type(p_arg) : Variant::NIL;
}

String Variant::get_utility_function_argument_name(const StringName &p_name, int32_t p_arg) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	if (bfi == nullptr) {
		return String();
	}
	FAIL_INDEX_V(p_arg, bfi->argnames.size(), String());
	return bfi->argnames[p_arg];
}

bool Variant::has_utility_function_return_value(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr && bfi->returns_value;
}

Variant::Type Variant::get_utility_function_return_type(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr ? bfi->return_type : Variant::NIL;
}

bool Variant::is_utility_function_vararg(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	return bfi != nullptr && bfi->is_vararg;
}

// The signature only: names and category do not enter.
uint32_t Variant::get_utility_function_hash(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = utility_function_table.getptr(p_name);
	FAIL_NULL_V(bfi, 0);

	uint32_t hash = hash_murmur3_one_32(bfi->is_vararg ? 1 : 0, HASH_MURMUR3_SEED);
	hash = hash_murmur3_one_32(bfi->returns_value ? 1 : 0, hash);
	if (bfi->returns_value) {
		hash = hash_murmur3_one_32(uint32_t(bfi->return_type), hash);
	}
	hash = hash_murmur3_one_32(uint32_t(bfi->argcount), hash);
	for (int32_t i = 0; i < bfi->argcount; i++) {
		hash = hash_murmur3_one_32(uint32_t(bfi->get_arg_type(i)), hash);
	}
	return hash_fmix32(hash);
}

void Variant::get_utility_function_list(List<StringName> *r_functions) {
	FAIL_NULL(r_functions);
	for (const List<StringName>::Element *E = utility_function_names.front(); E != nullptr; E = E->next()) {
		r_functions->push_back(E->get());
	}
}

int32_t Variant::get_utility_function_count() {
	return utility_function_names.size();
}
