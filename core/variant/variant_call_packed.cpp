#include "core/variant/variant_call_packed.h"

#include "core/variant/variant_call_packed_byte_array.h"

void register_builtin_methods_packed_arrays() {
	// PackedByteArray's own methods come after every packed type's shared ones.
	register_builtin_methods_packed_byte_array_own();
}
