#pragma once

// The array group of the built-in method registry: Array's methods, then the packed arrays'. Called
// once by the registry's set-up, after the misc group and before the constants.
void register_builtin_methods_array();
