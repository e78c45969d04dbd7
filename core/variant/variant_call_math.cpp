#include "core/variant/variant_call_math.h"

// The listing order of each type is its registration order, and the types follow each other in the
// order of their type numbers.
void register_builtin_methods_math() {
	register_builtin_methods_vector2();
	register_builtin_methods_vector2i();
	register_builtin_methods_rect2();
	register_builtin_methods_rect2i();
	register_builtin_methods_vector3();
	register_builtin_methods_vector3i();
	register_builtin_methods_vector4();
	register_builtin_methods_vector4i();
	register_builtin_methods_plane();
	register_builtin_methods_quaternion();
	register_builtin_methods_color();
}
