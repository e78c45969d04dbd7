#pragma once

// The registration of the built-in methods of the value types that are neither strings nor math
// vectors, one function per type, called in listing order by register_builtin_methods_misc.

void register_builtin_methods_misc();

void register_builtin_methods_rid();
void register_builtin_methods_node_path();
void register_builtin_methods_callable();
void register_builtin_methods_signal();
void register_builtin_methods_transform2d();
void register_builtin_methods_basis();
void register_builtin_methods_aabb();
void register_builtin_methods_transform3d();
void register_builtin_methods_projection();
void register_builtin_methods_dictionary();
