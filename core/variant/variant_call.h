#pragma once

// The registry of the built-in methods, constants and enums of the value types. Filled once at
// start-up by register_variant_methods, read without locks afterwards; the queries are Variant's
// *builtin_method*, *constant* and *enum* members.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

// General call: missing trailing arguments come from the defaults, extra ones are ignored.
using BuiltinMethodCall = void (*)(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
		const Vector<Variant> &p_defaults, Callable::CallError &r_error);
// The declared type of a parameter; NIL outside the parameters.
using BuiltinMethodArgType = Variant::Type (*)(int32_t p_argument);

// One method of one type.
struct BuiltinMethodInfo {
	BuiltinMethodCall call = nullptr;
	BuiltinMethodValidatedCall validated_call = nullptr;
	BuiltinMethodPtrCall ptrcall = nullptr;
	Vector<Variant> default_arguments; // For the trailing parameters; the last belongs to the last.
	Vector<String> argument_names; // As registered; the queries make "arg1"... instead.
	bool is_const = false;
	bool is_static = false;
	bool has_return_type = false;
	bool is_vararg = false;
	Variant::Type return_type = Variant::NIL;
	int32_t argument_count = 0;
	BuiltinMethodArgType get_argument_type = nullptr;
};

// What a registration function hands over for one method; the registry fills the record from it.
struct BuiltinMethodBinding {
	Variant::Type base_type = Variant::NIL;
	const char *name = nullptr;
	BuiltinMethodInfo info; // Without default_arguments and argument_names.
};

// Adds a method to its base type; a name the type already has is reported and not registered.
void register_builtin_method(const BuiltinMethodBinding &p_binding, const Vector<String> &p_argnames,
		const Vector<Variant> &p_defaults);
// Adds an older signature of a method the type already has (for extensions built against it).
void register_builtin_compat_method(const BuiltinMethodBinding &p_binding, const Vector<String> &p_argnames,
		const Vector<Variant> &p_defaults);

// Allocates every method, constant and enum table and registers all methods, then the constants.
void register_variant_methods();
// Releases the tables; no query may run afterwards.
void unregister_variant_methods();

// Filling the constant and enum tables (the constant registration and tests).
void register_builtin_constant(Variant::Type p_type, const StringName &p_name, int64_t p_value);
void register_builtin_constant(Variant::Type p_type, const StringName &p_name, const Variant &p_value);
void register_builtin_enum_value(Variant::Type p_type, const StringName &p_enum, const StringName &p_enumeration,
		int32_t p_value);
