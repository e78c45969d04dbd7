#include "core/variant/variant_call_packed_byte_array.h"

#include "core/variant/variant_call_packed_order.h"

void register_builtin_methods_packed_byte_array_own() {
	register_packed_byte_array_reinterpretations();
}
