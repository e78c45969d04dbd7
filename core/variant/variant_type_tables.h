#pragma once

// The routines that fill and clear every per-type table of Variant: operators, built-in methods,
// member access, constructors, destructors and utility functions. Start-up calls the pair once; each
// subsystem's own routine stays callable for the tests that exercise it alone.

// Once during core start-up, on the main thread: operators, built-in methods, setters and getters,
// constructors, destructors, utility functions, in this order.
void register_variant_type_tables();
// Once at core shut-down: operators, built-in methods, setters and getters, destructors (nothing to
// do), utility functions, in this order. The constructors stay registered until the process exits.
void unregister_variant_type_tables();
