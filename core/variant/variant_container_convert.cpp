#include "core/variant/variant_container_convert.h"

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"

#include <cstdint>
#include <type_traits>

namespace {

template <class T>
struct PackedElement;
template <class T>
struct PackedElement<Vector<T>> {
	using Type = T;
};

int64_t element_count(const Array &p_source) {
	return p_source.size();
}

template <class T>
int64_t element_count(const Vector<T> &p_source) {
	return p_source.size();
}

// Element i as a value of its own: a copy of an Array element, or a packed element as the Variant of
// its type (bytes as 0 to 255, 32-bit integers sign-extended, 32-bit floats widened exactly).
Variant element_at(const Array &p_source, int64_t p_index) {
	return p_source[int32_t(p_index)];
}

template <class T>
Variant element_at(const Vector<T> &p_source, int64_t p_index) {
	return Variant(p_source[p_index]);
}

template <class S>
Array array_from(const S &p_source) {
	Array result;
	// The Array counts its elements in 32 bits.
	if (result.resize(int32_t(p_source.size())) != OK) {
		return result;
	}
	for (int32_t i = 0; i < result.size(); i++) {
		result.set(i, element_at(p_source, i));
	}
	return result;
}

// Each element goes through the value's conversion to the destination's element type: integers wrap
// to the element's width, floats truncate toward zero (NaN and out-of-range values give the most
// negative value of the intermediate width), texts are parsed, vectors keep their first components,
// and anything without a rule gives the zero element or, for colours, opaque black.
template <class D, class S>
D packed_from(const S &p_source) {
	using Element = typename PackedElement<D>::Type;
	D result;
	// A refused size is reported by the vector; storing every element into nothing would only repeat
	// the index report once per element, so the result stays empty.
	if (result.resize(element_count(p_source)) != OK) {
		return result;
	}
	// Converting an element may run an object's own code, which may change an Array source: its size
	// is read again for every element, and an element past the destination is reported and dropped.
	for (int64_t i = 0; i < element_count(p_source); i++) {
		const Variant element = element_at(p_source, i);
		result.set(i, static_cast<Element>(element));
	}
	return result;
}

template <class D, class S>
D from_source(const Variant &p_value) {
	const S source = p_value; // Shares the value's container.
	if constexpr (std::is_same_v<D, S>) {
		return source;
	} else {
		return convert_elements<D, S>(source);
	}
}

} // namespace

template <class D, class S>
D convert_elements(const S &p_source) {
	if constexpr (std::is_same_v<D, Array>) {
		return array_from(p_source);
	} else {
		return packed_from<D>(p_source);
	}
}

template <class D>
D container_from_variant(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::ARRAY:
			return from_source<D, Array>(p_value);
		case Variant::PACKED_BYTE_ARRAY:
			return from_source<D, PackedByteArray>(p_value);
		case Variant::PACKED_INT32_ARRAY:
			return from_source<D, PackedInt32Array>(p_value);
		case Variant::PACKED_INT64_ARRAY:
			return from_source<D, PackedInt64Array>(p_value);
		case Variant::PACKED_FLOAT32_ARRAY:
			return from_source<D, PackedFloat32Array>(p_value);
		case Variant::PACKED_FLOAT64_ARRAY:
			return from_source<D, PackedFloat64Array>(p_value);
		case Variant::PACKED_STRING_ARRAY:
			return from_source<D, PackedStringArray>(p_value);
		case Variant::PACKED_VECTOR2_ARRAY:
			return from_source<D, PackedVector2Array>(p_value);
		case Variant::PACKED_VECTOR3_ARRAY:
			return from_source<D, PackedVector3Array>(p_value);
		case Variant::PACKED_COLOR_ARRAY:
			return from_source<D, PackedColorArray>(p_value);
		case Variant::PACKED_VECTOR4_ARRAY:
			return from_source<D, PackedVector4Array>(p_value);
		default:
			return D();
	}
}

// The eleven kinds and every ordered pair of two different ones.
#define OV_CONTAINER_FROM_VARIANT(m_kind) template m_kind container_from_variant<m_kind>(const Variant &);
#define OV_CONVERT_PAIR(m_to, m_from) template m_to convert_elements<m_to, m_from>(const m_from &);
#define OV_CONVERT_TO(m_to, m_a, m_b, m_c, m_d, m_e, m_f, m_g, m_h, m_i, m_j) \
	OV_CONTAINER_FROM_VARIANT(m_to)                                          \
	OV_CONVERT_PAIR(m_to, m_a)                                               \
	OV_CONVERT_PAIR(m_to, m_b)                                               \
	OV_CONVERT_PAIR(m_to, m_c)                                               \
	OV_CONVERT_PAIR(m_to, m_d)                                               \
	OV_CONVERT_PAIR(m_to, m_e)                                               \
	OV_CONVERT_PAIR(m_to, m_f)                                               \
	OV_CONVERT_PAIR(m_to, m_g)                                               \
	OV_CONVERT_PAIR(m_to, m_h)                                               \
	OV_CONVERT_PAIR(m_to, m_i)                                               \
	OV_CONVERT_PAIR(m_to, m_j)

OV_CONVERT_TO(Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array, PackedFloat64Array,
		PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedByteArray, Array, PackedInt32Array, PackedInt64Array, PackedFloat32Array, PackedFloat64Array,
		PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedInt32Array, Array, PackedByteArray, PackedInt64Array, PackedFloat32Array, PackedFloat64Array,
		PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedInt64Array, Array, PackedByteArray, PackedInt32Array, PackedFloat32Array, PackedFloat64Array,
		PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedFloat32Array, Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat64Array,
		PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedFloat64Array, Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
		PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedStringArray, Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
		PackedFloat64Array, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedVector2Array, Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
		PackedFloat64Array, PackedStringArray, PackedVector3Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedVector3Array, Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
		PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedColorArray, PackedVector4Array)
OV_CONVERT_TO(PackedColorArray, Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
		PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedVector4Array)
OV_CONVERT_TO(PackedVector4Array, Array, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
		PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray)

#undef OV_CONVERT_TO
#undef OV_CONVERT_PAIR
#undef OV_CONTAINER_FROM_VARIANT
