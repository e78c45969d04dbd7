#include "core/variant/variant.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

#include <cmath>
#include <cstring>

namespace {

// The math types are plain runs of 32-bit components in their declared order.
template <class T>
uint32_t hash_float_components(const T &p_value) {
	constexpr size_t COUNT = sizeof(T) / sizeof(float);
	float components[COUNT];
	memcpy(components, &p_value, sizeof(T));
	uint32_t h = HASH_MURMUR3_SEED;
	for (size_t i = 0; i < COUNT; i++) {
		h = hash_murmur3_one_float(components[i], h);
	}
	return hash_fmix32(h);
}

template <class T>
uint32_t hash_int_components(const T &p_value) {
	constexpr size_t COUNT = sizeof(T) / sizeof(int32_t);
	uint32_t components[COUNT];
	memcpy(components, &p_value, sizeof(T));
	uint32_t h = HASH_MURMUR3_SEED;
	for (size_t i = 0; i < COUNT; i++) {
		h = hash_murmur3_one_32(components[i], h);
	}
	return hash_fmix32(h);
}

template <class T>
uint32_t hash_packed_bytes(const Vector<T> &p_array) {
	if (p_array.is_empty()) {
		return hash_murmur3_one_64(0, HASH_MURMUR3_SEED);
	}
	return hash_murmur3_buffer(p_array.ptr(), size_t(p_array.size()) * sizeof(T), HASH_MURMUR3_SEED);
}

template <class T>
uint32_t hash_packed_float_elements(const Vector<T> &p_array) {
	if (p_array.is_empty()) {
		return HASH_MURMUR3_SEED;
	}
	uint32_t h = HASH_MURMUR3_SEED;
	for (int64_t e = 0; e < p_array.size(); e++) {
		const T &element = p_array[e];
		constexpr size_t COUNT = sizeof(T) / sizeof(float);
		float components[COUNT];
		memcpy(components, &element, sizeof(T));
		for (size_t i = 0; i < COUNT; i++) {
			h = hash_murmur3_one_float(components[i], h);
		}
	}
	return hash_fmix32(h);
}

bool same_float(double p_a, double p_b) {
	return p_a == p_b || (std::isnan(p_a) && std::isnan(p_b));
}

template <class T>
bool packed_same(const Vector<T> &p_a, const Vector<T> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	for (int64_t i = 0; i < p_a.size(); i++) {
		if constexpr (std::is_floating_point_v<T>) {
			if (!same_float(p_a[i], p_b[i])) {
				return false;
			}
		} else {
			if (!p_a[i].is_same(p_b[i])) {
				return false;
			}
		}
	}
	return true;
}

// The truth of an operator's result; r_known is false when the operator is not registered for the
// operand types, which counts as false.
bool evaluate_truth(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, bool &r_known) {
	Variant result;
	r_known = false;
	Variant::evaluate(p_op, p_a, p_b, result, r_known);
	return r_known && result.booleanize();
}

bool text_of(const Variant &p_value, String &r_text) {
	if (p_value.get_type() == Variant::STRING) {
		r_text = p_value.operator String();
		return true;
	}
	if (p_value.get_type() == Variant::STRING_NAME) {
		r_text = p_value.operator StringName().operator String();
		return true;
	}
	return false;
}

} // namespace

uint32_t Variant::hash() const {
	return recursive_hash(0);
}

uint32_t Variant::recursive_hash(int p_recursion_count) const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1 : 0;
		case INT:
			return hash_one_uint64(uint64_t(_data._int));
		case FLOAT:
			return hash_murmur3_one_double(_data._float, HASH_MURMUR3_SEED);
		case STRING:
			return _payload_as<String>()->hash();
		case STRING_NAME:
			return _payload_as<StringName>()->hash();
		case NODE_PATH:
			return _payload_as<NodePath>()->hash();
		case RID:
			return hash_one_uint64(_payload_as<::RID>()->get_id());
		case VECTOR2:
			return hash_float_components(*_payload_as<Vector2>());
		case VECTOR3:
			return hash_float_components(*_payload_as<Vector3>());
		case RECT2:
			return hash_float_components(*_payload_as<Rect2>());
		case VECTOR4:
			return hash_float_components(*_payload_as<Vector4>());
		case PLANE:
			return hash_float_components(*_payload_as<Plane>());
		case QUATERNION:
			return hash_float_components(*_payload_as<Quaternion>());
		case COLOR:
			return hash_float_components(*_payload_as<Color>());
		case TRANSFORM2D:
			return hash_float_components(*_data._transform2d);
		case AABB:
			return hash_float_components(*_data._aabb);
		case BASIS:
			return hash_float_components(*_data._basis);
		case TRANSFORM3D:
			return hash_float_components(*_data._transform3d);
		case PROJECTION:
			return hash_float_components(*_data._projection);
		case VECTOR2I:
			return hash_int_components(*_payload_as<Vector2i>());
		case VECTOR3I:
			return hash_int_components(*_payload_as<Vector3i>());
		case RECT2I:
			return hash_int_components(*_payload_as<Rect2i>());
		case VECTOR4I:
			return hash_int_components(*_payload_as<Vector4i>());
		case OBJECT:
			return hash_one_uint64(uint64_t(reinterpret_cast<uintptr_t>(_payload_as<HeldObject>()->obj)));
		case CALLABLE:
			return _payload_as<Callable>()->hash();
		case SIGNAL: {
			const Signal &signal = *_payload_as<Signal>();
			const uint64_t id = uint64_t(signal.get_object_id());
			uint32_t h = hash_murmur3_one_32(uint32_t(id & 0xFFFFFFFF), signal.get_name().hash());
			return hash_murmur3_one_32(uint32_t(id >> 32), h);
		}
		case DICTIONARY:
			return _payload_as<Dictionary>()->recursive_hash(p_recursion_count);
		case ARRAY:
			return _payload_as<Array>()->recursive_hash(p_recursion_count);
		case PACKED_BYTE_ARRAY:
			return hash_packed_bytes(PackedArrayRef<uint8_t>::get_array(_data.packed_array));
		case PACKED_INT32_ARRAY:
			return hash_packed_bytes(PackedArrayRef<int32_t>::get_array(_data.packed_array));
		case PACKED_INT64_ARRAY:
			return hash_packed_bytes(PackedArrayRef<int64_t>::get_array(_data.packed_array));
		case PACKED_FLOAT32_ARRAY: {
			const PackedFloat32Array &array = PackedArrayRef<float>::get_array(_data.packed_array);
			if (array.is_empty()) {
				return hash_murmur3_one_float(0.0f, HASH_MURMUR3_SEED);
			}
			return hash_packed_float_elements(array);
		}
		case PACKED_FLOAT64_ARRAY: {
			const PackedFloat64Array &array = PackedArrayRef<double>::get_array(_data.packed_array);
			if (array.is_empty()) {
				return hash_murmur3_one_double(0.0, HASH_MURMUR3_SEED);
			}
			uint32_t h = HASH_MURMUR3_SEED;
			for (int64_t i = 0; i < array.size(); i++) {
				h = hash_murmur3_one_double(array[i], h);
			}
			return hash_fmix32(h);
		}
		case PACKED_STRING_ARRAY: {
			const PackedStringArray &array = PackedArrayRef<String>::get_array(_data.packed_array);
			if (array.is_empty()) {
				return HASH_MURMUR3_SEED;
			}
			uint32_t h = HASH_MURMUR3_SEED;
			for (int64_t i = 0; i < array.size(); i++) {
				h = hash_murmur3_one_32(array[i].hash(), h);
			}
			return hash_fmix32(h);
		}
		case PACKED_VECTOR2_ARRAY:
			return hash_packed_float_elements(PackedArrayRef<Vector2>::get_array(_data.packed_array));
		case PACKED_VECTOR3_ARRAY:
			return hash_packed_float_elements(PackedArrayRef<Vector3>::get_array(_data.packed_array));
		case PACKED_COLOR_ARRAY:
			return hash_packed_float_elements(PackedArrayRef<Color>::get_array(_data.packed_array));
		case PACKED_VECTOR4_ARRAY:
			return hash_packed_float_elements(PackedArrayRef<Vector4>::get_array(_data.packed_array));
		default:
			return 0;
	}
}

bool Variant::_equal_by_operator(const Variant &p_other) const {
	bool known = false;
	return evaluate_truth(OP_EQUAL, *this, p_other, known);
}

bool Variant::hash_compare(const Variant &p_variant, int p_recursion_count, bool p_semantic_comparison) const {
	if (type != p_variant.type) {
		return false;
	}
	switch (type) {
		case INT:
			return _data._int == p_variant._data._int;
		case FLOAT:
			if (p_semantic_comparison) {
				return same_float(_data._float, p_variant._data._float);
			}
			return _data._float == p_variant._data._float;
		case STRING:
			return *_payload_as<String>() == *p_variant._payload_as<String>();
		case STRING_NAME:
			return *_payload_as<StringName>() == *p_variant._payload_as<StringName>();
		case VECTOR2:
			return _payload_as<Vector2>()->is_same(*p_variant._payload_as<Vector2>());
		case VECTOR3:
			return _payload_as<Vector3>()->is_same(*p_variant._payload_as<Vector3>());
		case VECTOR4:
			return _payload_as<Vector4>()->is_same(*p_variant._payload_as<Vector4>());
		case RECT2:
			return _payload_as<Rect2>()->is_same(*p_variant._payload_as<Rect2>());
		case PLANE:
			return _payload_as<Plane>()->is_same(*p_variant._payload_as<Plane>());
		case QUATERNION:
			return _payload_as<Quaternion>()->is_same(*p_variant._payload_as<Quaternion>());
		case COLOR:
			return _payload_as<Color>()->is_same(*p_variant._payload_as<Color>());
		case TRANSFORM2D:
			return _data._transform2d->is_same(*p_variant._data._transform2d);
		case AABB:
			return _data._aabb->is_same(*p_variant._data._aabb);
		case BASIS:
			return _data._basis->is_same(*p_variant._data._basis);
		case TRANSFORM3D:
			return _data._transform3d->is_same(*p_variant._data._transform3d);
		case PROJECTION:
			return _data._projection->is_same(*p_variant._data._projection);
		case VECTOR2I:
			return *_payload_as<Vector2i>() == *p_variant._payload_as<Vector2i>();
		case VECTOR3I:
			return *_payload_as<Vector3i>() == *p_variant._payload_as<Vector3i>();
		case VECTOR4I:
			return *_payload_as<Vector4i>() == *p_variant._payload_as<Vector4i>();
		case RECT2I:
			return *_payload_as<Rect2i>() == *p_variant._payload_as<Rect2i>();
		case ARRAY:
			return _payload_as<Array>()->recursive_equal(*p_variant._payload_as<Array>(), p_recursion_count + 1);
		case DICTIONARY:
			return _payload_as<Dictionary>()->recursive_equal(*p_variant._payload_as<Dictionary>(),
					p_recursion_count + 1);
		case PACKED_FLOAT32_ARRAY:
			return packed_same(PackedArrayRef<float>::get_array(_data.packed_array),
					PackedArrayRef<float>::get_array(p_variant._data.packed_array));
		case PACKED_FLOAT64_ARRAY:
			return packed_same(PackedArrayRef<double>::get_array(_data.packed_array),
					PackedArrayRef<double>::get_array(p_variant._data.packed_array));
		case PACKED_VECTOR2_ARRAY:
			return packed_same(PackedArrayRef<Vector2>::get_array(_data.packed_array),
					PackedArrayRef<Vector2>::get_array(p_variant._data.packed_array));
		case PACKED_VECTOR3_ARRAY:
			return packed_same(PackedArrayRef<Vector3>::get_array(_data.packed_array),
					PackedArrayRef<Vector3>::get_array(p_variant._data.packed_array));
		case PACKED_COLOR_ARRAY:
			return packed_same(PackedArrayRef<Color>::get_array(_data.packed_array),
					PackedArrayRef<Color>::get_array(p_variant._data.packed_array));
		case PACKED_VECTOR4_ARRAY:
			return packed_same(PackedArrayRef<Vector4>::get_array(_data.packed_array),
					PackedArrayRef<Vector4>::get_array(p_variant._data.packed_array));
		default:
			return _equal_by_operator(p_variant);
	}
}

bool Variant::operator==(const Variant &p_variant) const {
	return hash_compare(p_variant, 0, true);
}

bool Variant::_less_by_operator(const Variant &p_other) const {
	bool known = false;
	return evaluate_truth(OP_LESS, *this, p_other, known);
}

bool Variant::operator<(const Variant &p_variant) const {
	if (type != p_variant.type) {
		return type < p_variant.type;
	}
	return _less_by_operator(p_variant);
}

bool Variant::is_same(const Variant &p_variant) const {
	if (type != p_variant.type) {
		return false;
	}
	switch (type) {
		case OBJECT:
			return _payload_as<HeldObject>()->id == p_variant._payload_as<HeldObject>()->id;
		case DICTIONARY:
			return _payload_as<Dictionary>()->shares_data_with(*p_variant._payload_as<Dictionary>());
		case ARRAY:
			return _payload_as<Array>()->shares_data_with(*p_variant._payload_as<Array>());
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY:
			return _data.packed_array == p_variant._data.packed_array;
		default:
			return hash_compare(p_variant, 0, true);
	}
}

bool TextKeyComparator::compare(const Variant &p_lhs, const Variant &p_rhs) {
	if (p_lhs.hash_compare(p_rhs)) {
		return true;
	}
	const Variant::Type lhs_type = p_lhs.get_type();
	const Variant::Type rhs_type = p_rhs.get_type();
	if (lhs_type == Variant::STRING && rhs_type == Variant::STRING_NAME) {
		return p_rhs.operator StringName() == p_lhs.operator String();
	}
	if (lhs_type == Variant::STRING_NAME && rhs_type == Variant::STRING) {
		return p_lhs.operator StringName() == p_rhs.operator String();
	}
	return false;
}

bool TextKeyOrder::compare(const Variant &p_lhs, const Variant &p_rhs) {
	String lhs_text;
	String rhs_text;
	if (text_of(p_lhs, lhs_text) && text_of(p_rhs, rhs_text)) {
		const char32_t *a = lhs_text.get_data();
		const char32_t *b = rhs_text.get_data();
		const int64_t a_length = lhs_text.length();
		const int64_t b_length = rhs_text.length();
		const int64_t common = a_length < b_length ? a_length : b_length;
		for (int64_t i = 0; i < common; i++) {
			if (a[i] != b[i]) {
				return uint32_t(a[i]) < uint32_t(b[i]);
			}
		}
		return a_length < b_length;
	}
	return p_lhs < p_rhs;
}
