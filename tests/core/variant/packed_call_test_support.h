#pragma once

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The ten packed arrays with the Variant type of the value their element methods take.
struct PackedTypeCase {
	Variant::Type array;
	Variant::Type element;
	const char *name;
};

inline const std::vector<PackedTypeCase> &packed_type_cases() {
	static const std::vector<PackedTypeCase> cases = {
		{ Variant::PACKED_BYTE_ARRAY, Variant::INT, "PackedByteArray" },
		{ Variant::PACKED_COLOR_ARRAY, Variant::COLOR, "PackedColorArray" },
		{ Variant::PACKED_FLOAT32_ARRAY, Variant::FLOAT, "PackedFloat32Array" },
		{ Variant::PACKED_FLOAT64_ARRAY, Variant::FLOAT, "PackedFloat64Array" },
		{ Variant::PACKED_INT32_ARRAY, Variant::INT, "PackedInt32Array" },
		{ Variant::PACKED_INT64_ARRAY, Variant::INT, "PackedInt64Array" },
		{ Variant::PACKED_STRING_ARRAY, Variant::STRING, "PackedStringArray" },
		{ Variant::PACKED_VECTOR2_ARRAY, Variant::VECTOR2, "PackedVector2Array" },
		{ Variant::PACKED_VECTOR3_ARRAY, Variant::VECTOR3, "PackedVector3Array" },
		{ Variant::PACKED_VECTOR4_ARRAY, Variant::VECTOR4, "PackedVector4Array" },
	};
	return cases;
}

// Two distinct sample elements of each packed type, as Variants of the element argument's type.
inline Variant packed_sample(Variant::Type p_array, int p_which) {
	const bool first = p_which == 0;
	switch (p_array) {
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
			return first ? 7 : 9;
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
			return first ? 1.5 : -2.25;
		case Variant::PACKED_STRING_ARRAY:
			return first ? String("a") : String("B");
		case Variant::PACKED_VECTOR2_ARRAY:
			return first ? Vector2(1, 2) : Vector2(3, 4);
		case Variant::PACKED_VECTOR3_ARRAY:
			return first ? Vector3(1, 2, 3) : Vector3(3, 2, 1);
		case Variant::PACKED_COLOR_ARRAY:
			return first ? Color(1, 0, 0, 1) : Color(0, 0, 1, 0.5f);
		default:
			return first ? Vector4(1, 2, 3, 4) : Vector4(4, 3, 2, 1);
	}
}

// The packed value of type p_array holding the given elements, built by the constructor from Array.
inline Variant packed_of(Variant::Type p_array, const Array &p_elements) {
	const Variant source = p_elements;
	const Variant *args[] = { &source };
	Variant value;
	Callable::CallError error;
	Variant::construct(p_array, value, args, 1, error);
	return value;
}

// Whether a packed array holds exactly the expected elements, compared with the element's ==.
template <class E>
testing::AssertionResult holds(const Vector<E> &p_array, const Vector<E> &p_expected) {
	if (p_array.size() != p_expected.size()) {
		return testing::AssertionFailure() << "size " << p_array.size() << ", expected " << p_expected.size();
	}
	for (int64_t i = 0; i < p_array.size(); i++) {
		if (!(p_array[i] == p_expected[i])) {
			return testing::AssertionFailure() << "element " << i << " differs";
		}
	}
	return testing::AssertionSuccess();
}

template <class E>
testing::AssertionResult holds(const Variant &p_value, const Vector<E> &p_expected) {
	return holds(static_cast<Vector<E>>(p_value), p_expected);
}
