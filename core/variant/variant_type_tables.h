#pragma once

// The routines that fill and clear the Variant's per-type tables. The operator and member tables
// belong to this folder; the built-in method, constructor, destructor and utility-function tables are
// filled by the routines their subsystems set here before start-up registers the tables. A routine
// left unset is skipped.
struct VariantTypeTableHooks {
	void (*register_builtin_methods)() = nullptr;
	void (*unregister_builtin_methods)() = nullptr;
	void (*register_constructors)() = nullptr;
	void (*register_destructors)() = nullptr;
	void (*register_utility_functions)() = nullptr;
	void (*unregister_utility_functions)() = nullptr;
};

// The one set of routines, kept for the whole run.
VariantTypeTableHooks &variant_type_table_hooks();

// Once during core start-up, on the main thread: operators, built-in methods, setters and getters,
// constructors, destructors, utility functions, in this order.
void register_variant_type_tables();
// Once at core shut-down: operators (nothing to do), built-in methods, setters and getters,
// destructors (nothing to do), utility functions, in this order.
void unregister_variant_type_tables();
