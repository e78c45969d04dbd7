#pragma once

#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

// One constructor of a built-in type in its three call forms, with its declared arguments.
struct ConstructorEntry {
	// Generic form: tests or converts each argument itself and reports through the status.
	void (*construct)(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) = nullptr;
	Variant::ValidatedConstructor validated_construct = nullptr;
	Variant::PtrConstructor ptr_construct = nullptr;
	// The declared type of an argument position; positions outside the arguments answer as the
	// constructor's family decides.
	Variant::Type (*get_argument_type)(int32_t p_argument) = nullptr;
	int32_t argument_count = 0;
	Vector<String> arg_names; // One per argument, in order.
};

// Appends a constructor to its type's list; the index it gets is its position there. A list of names
// whose size differs from p_argument_count is refused with a report.
void add_constructor(Variant::Type p_type, const ConstructorEntry &p_entry);

// The entry of one row with all three of its forms, or null (with a report) out of range.
const ConstructorEntry *get_constructor_entry(Variant::Type p_type, int32_t p_constructor);

// Fills every type's list, once at start-up.
void register_variant_constructors();
// Empties every list, keeping its storage. The engine keeps the lists until exit and never calls it.
void unregister_variant_constructors();
