#pragma once

#include "core/math/math_defs.h"

#include <cstdint>

class String;

// Texts of the components in the string forms of the math types.

// A float component: integral values as integers (plus ".0" with p_trailing), others with six
// significant decimals; "nan", "inf" and "-inf" for the non-finite ones.
String real_component_text(real_t p_value, bool p_trailing);
// An integer component in plain decimal digits.
String integer_component_text(int64_t p_value);
// "(" + the components joined by ", " + ")".
String components_text(const String *p_components, int32_t p_count);
