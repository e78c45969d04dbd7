#pragma once

// The built-in methods of the math value types, registered type after type in listing order. Called
// once by the registry's set-up, after the String methods.
void register_builtin_methods_math();

// One registration group per type, in the order register_builtin_methods_math runs them.
void register_builtin_methods_vector2();
void register_builtin_methods_vector2i();
void register_builtin_methods_rect2();
void register_builtin_methods_rect2i();
void register_builtin_methods_vector3();
void register_builtin_methods_vector3i();
void register_builtin_methods_vector4();
void register_builtin_methods_vector4i();
void register_builtin_methods_plane();
void register_builtin_methods_quaternion();
void register_builtin_methods_color();
