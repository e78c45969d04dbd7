#pragma once

// The registration of the built-in methods of the value types that are neither strings nor math
// vectors, one function per type, called in listing order by register_builtin_methods_misc.

void register_builtin_methods_misc();

void register_builtin_methods_callable();
void register_builtin_methods_signal();
void register_builtin_methods_dictionary();
