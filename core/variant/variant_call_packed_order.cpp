#include "core/variant/variant_call_packed_order.h"

void register_packed_order_and_copy_methods(Variant::Type p_type) {
	(void)p_type;
}

void register_packed_byte_array_reinterpretations() {
}
