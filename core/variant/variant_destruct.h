#pragma once

// The table of routines that release raw values held outside any Variant, one slot per type.
// Fills the slots of the types whose raw values own something; once at start-up.
void register_variant_destructors();
// The table stays as it is until the process ends.
void unregister_variant_destructors();
