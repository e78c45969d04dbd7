#pragma once

#include "core/variant/variant.h"

// reverse, slice, to_byte_array, sort, bsearch and duplicate of one packed type, with their
// compatibility records, in that order.
void register_packed_order_and_copy_methods(Variant::Type p_type);

// PackedByteArray's reinterpretations of its bytes as other packed arrays.
void register_packed_byte_array_reinterpretations();
