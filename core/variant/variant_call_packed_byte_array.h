#pragma once

// PackedByteArray's own methods: text decoding, hexadecimal, compression and binary fields, with the
// reinterpretations as other packed arrays in their place.
void register_builtin_methods_packed_byte_array_own();
