#pragma once

#include "core/variant/variant.h"

// Conversions between an Array and the ten packed arrays. Each result is a new container of the
// caller's own (an untyped, writable Array, or a packed array with a buffer of its own); the source is
// never changed. Elements convert as the value's conversion to the destination's element type does.
// Instantiated for Array and every packed array type.

// The value's container read as kind D: its elements converted when the value holds another container
// kind, an empty D when it holds no container. A value of kind D itself is shared by the Variant's
// conversion and never comes here.
template <class D>
D container_from_variant(const Variant &p_value);

// A new D holding the elements of p_source converted; for every pair of two different kinds.
template <class D, class S>
D convert_elements(const S &p_source);
