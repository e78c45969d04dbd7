#pragma once

#include "core/variant/deep_duplicate_mode.h"

class Variant;

// Stand-in for Variant::recursive_duplicate until values duplicate themselves: an Array or a
// Dictionary through its own recursive duplication, every other value copied (objects, resources
// included, shared).
Variant duplicate_nested_value(const Variant &p_value, bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count);

// Stand-in for Variant::duplicate: with p_deep, containers are duplicated recursively and packed
// arrays get a buffer of their own.
Variant duplicate_value(const Variant &p_value, bool p_deep);
