#pragma once

// The named constants and enums of the value types, registered after every method group.

struct BuiltinConstants;

// Fills the constant and enum tables; once, at start-up, on the main thread.
void register_builtin_constants();
// Releases one type's constants, newest first, value constants before integer ones, and frees the maps.
void release_constant_table(BuiltinConstants &p_table);
