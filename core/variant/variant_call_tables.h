#pragma once

// The tables behind the built-in method, constant and enum queries. Included only by the registry's
// own files.

#include "core/string/string_name.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_call.h"

#include <cstdint>

// The named constants of one type, integer ones apart; both keep insertion order.
struct BuiltinConstants {
	HashMap<StringName, int64_t> value;
	HashMap<StringName, Variant> variant_value;
};

// The enums of one type: enum name to its enumerations, and each enumeration back to its enum.
struct BuiltinEnums {
	HashMap<StringName, HashMap<StringName, int32_t>> value;
	HashMap<StringName, StringName> value_to_enum;
};

// Every per-type table, indexed by Variant::Type.
struct BuiltinMethodTables {
	AHashMap<StringName, BuiltinMethodInfo> builtin_method_info[Variant::VARIANT_MAX];
	List<StringName> builtin_method_names[Variant::VARIANT_MAX]; // Registration order.
	AHashMap<StringName, LocalVector<BuiltinMethodInfo>> builtin_compat_method_info[Variant::VARIANT_MAX];
	BuiltinConstants builtin_constants[Variant::VARIANT_MAX];
	BuiltinEnums builtin_enums[Variant::VARIANT_MAX];
};

BuiltinMethodTables &builtin_method_tables();

// The record of a method, or null (also for a type outside the 39), without a report.
const BuiltinMethodInfo *find_builtin_method(Variant::Type p_type, const StringName &p_method);
// The signature hash: flags, return type and parameter types, never the name.
uint32_t builtin_method_hash(const BuiltinMethodInfo &p_method);

// The registration groups, in start-up order.
void register_builtin_string_methods();
