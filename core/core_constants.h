#pragma once

#include "core/string/string_name.h"
#include "core/templates/hash_map.h"

#include <cstdint>

// The integer constants scripts name at global scope without a class prefix (KEY_ESCAPE,
// ERR_FILE_NOT_FOUND, TYPE_VECTOR2, INT32_MAX ...), with the enumerations that group most of them
// ("Key", "Error", "Variant.Type" ...). Core registration fills the registry once and empties it at
// shut-down; in between it is only read, from any thread, without a lock. A constant's index is its
// place in registration order.
class CoreConstants {
public:
	// 0 while nothing is registered.
	static int get_global_constant_count();
	// The index must lie below the count: anything else stops the process.
	static StringName get_global_constant_enum(int p_idx);
	static const char *get_global_constant_name(int p_idx);
	static int64_t get_global_constant_value(int p_idx);
	// No constant carries these marks: both are false for every index.
	static bool is_global_constant_bitfield(int p_idx);
	static bool is_global_constant_hidden_in_docs(int p_idx);
	// Never reports.
	static bool is_global_constant(const StringName &p_name);
	// -1, with a report, when the name is not registered.
	static int get_global_constant_index(const StringName &p_name);
	// Never reports.
	static bool is_global_enum(const StringName &p_enum);
	// Sets each member's name to its value in the caller's map, in registration order: a name already
	// there keeps its place and takes the value.
	static void get_enum_values(const StringName &p_enum, HashMap<StringName, int64_t> *p_values);
};

// The 528 constants, in their fixed order; the registry must be empty.
void register_global_constants();
// Empties the registry; it may be filled again.
void unregister_global_constants();
