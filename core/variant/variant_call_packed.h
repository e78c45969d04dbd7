#pragma once

// The built-in methods of the ten packed arrays, registered after Array's.
void register_builtin_methods_packed_arrays();
