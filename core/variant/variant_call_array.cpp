#include "core/variant/variant_call_array.h"

#include "core/variant/variant_call_packed.h"

void register_builtin_methods_array() {
	register_builtin_methods_packed_arrays();
}
