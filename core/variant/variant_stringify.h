#pragma once

#include "core/variant/variant.h"

class Array;
class String;

// The pieces of Variant::stringify that print containers. p_recursion_count is the depth of the
// elements being printed (the container's own depth plus one for arrays and dictionaries).

// An element's text: texts are escaped and quoted, names get a leading "&", paths a leading "^".
String stringify_element(const Variant &p_value, int p_recursion_count);
// "[a, b, c]" with each element as stringify_element.
String stringify_array(const Array &p_array, int p_recursion_count);

// "[a, b, c]" with each element printed as a value of its element's type; elements cannot nest, so
// the count is passed on unchanged.
String stringify_packed_array(const PackedByteArray &p_array, int p_recursion_count);
String stringify_packed_array(const PackedInt32Array &p_array, int p_recursion_count);
String stringify_packed_array(const PackedInt64Array &p_array, int p_recursion_count);
String stringify_packed_array(const PackedFloat32Array &p_array, int p_recursion_count);
String stringify_packed_array(const PackedFloat64Array &p_array, int p_recursion_count);
String stringify_packed_array(const PackedStringArray &p_array, int p_recursion_count);
String stringify_packed_array(const PackedVector2Array &p_array, int p_recursion_count);
String stringify_packed_array(const PackedVector3Array &p_array, int p_recursion_count);
String stringify_packed_array(const PackedColorArray &p_array, int p_recursion_count);
String stringify_packed_array(const PackedVector4Array &p_array, int p_recursion_count);
