#include "core/variant/variant_call_misc.h"

// Types are registered one after another in listing order; within a type, methods keep the order in
// which they are listed.
void register_builtin_methods_misc() {
	register_builtin_methods_rid();
	register_builtin_methods_node_path();
	register_builtin_methods_callable();
	register_builtin_methods_signal();
	register_builtin_methods_transform2d();
	register_builtin_methods_basis();
	register_builtin_methods_aabb();
	register_builtin_methods_transform3d();
	register_builtin_methods_projection();
	register_builtin_methods_dictionary();
}
