#pragma once

#include <cstdint>

class String;

// Appends `p_text` to `r_target` `p_count` times, in place; a count of 0 or less appends nothing.
void append_indent(String &r_target, const String &p_text, int32_t p_count);
