#pragma once

#include "core/variant/callable.h"
#include "core/variant/variant.h"

// What a call by name needs of a built-in method's record; the built-in method registry answers it.
struct BuiltinMethodCallEntry {
	// The general entry point: base (null for static methods), arguments, result, the method's
	// default values, call error.
	typedef void (*CallFunc)(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, Callable::CallError &r_error);

	CallFunc call = nullptr;
	const Vector<Variant> *default_arguments = nullptr;
	bool is_const = false;
	bool is_static = false;
};

// False, without a report, when the type has no method of that name or is no type.
bool find_builtin_method_for_call(Variant::Type p_type, const StringName &p_method, BuiltinMethodCallEntry &r_entry);
