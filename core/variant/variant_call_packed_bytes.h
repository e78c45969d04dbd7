#pragma once

// Packed arrays as raw bytes and back. Elements are copied as they lie in memory, host byte order,
// with no conversion, so every bit pattern (NaN payloads, signed zeros) comes through unchanged.

#include "core/variant/variant.h"

// The elements' bytes in one block; for strings, each string's UTF-8 followed by a zero byte.
template <class T>
PackedByteArray packed_to_byte_array(const Vector<T> &p_array);

// The bytes read as elements of the target type. A byte count that is not a multiple of the
// element size is reported and gives an empty array; an empty byte array gives one silently.
PackedInt32Array func_PackedByteArray_decode_s32_array(const PackedByteArray &p_bytes);
PackedInt64Array func_PackedByteArray_decode_s64_array(const PackedByteArray &p_bytes);
PackedFloat32Array func_PackedByteArray_decode_float_array(const PackedByteArray &p_bytes);
PackedFloat64Array func_PackedByteArray_decode_double_array(const PackedByteArray &p_bytes);
PackedVector2Array func_PackedByteArray_decode_vector2_array(const PackedByteArray &p_bytes);
PackedVector3Array func_PackedByteArray_decode_vector3_array(const PackedByteArray &p_bytes);
PackedVector4Array func_PackedByteArray_decode_vector4_array(const PackedByteArray &p_bytes);
PackedColorArray func_PackedByteArray_decode_color_array(const PackedByteArray &p_bytes);
