#include "core/variant/variant_call_packed_bytes.h"

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <cstring>

namespace {

// Fills p_dest, already sized to whole elements, from the bytes. memcpy, because the bytes carry no
// alignment for the element type and must not pass through float registers as values.
template <class T>
void copy_bytes_into(const PackedByteArray &p_bytes, Vector<T> &p_dest) {
	memcpy(p_dest.ptrw(), p_bytes.ptr(), size_t(p_bytes.size()));
}

// The message of the reinterpretations whose element size is told as a number.
String size_message(int64_t p_element_size, const char *p_tail) {
	return String("PackedByteArray size must be a multiple of ") + String::num_int64(p_element_size) + p_tail;
}

} // namespace

template <class T>
PackedByteArray packed_to_byte_array(const Vector<T> &p_array) {
	PackedByteArray bytes;
	if (p_array.is_empty()) {
		return bytes;
	}
	const int64_t byte_count = p_array.size() * int64_t(sizeof(T));
	if (bytes.resize_uninitialized(byte_count) != OK) {
		return PackedByteArray();
	}
	memcpy(bytes.ptrw(), p_array.ptr(), size_t(byte_count));
	return bytes;
}

template <>
PackedByteArray packed_to_byte_array(const Vector<String> &p_array) {
	PackedByteArray bytes;
	for (int64_t i = 0; i < p_array.size(); i++) {
		bytes.append_array(p_array[i].to_utf8_buffer());
		bytes.push_back(0);
	}
	return bytes;
}

template PackedByteArray packed_to_byte_array(const Vector<int32_t> &);
template PackedByteArray packed_to_byte_array(const Vector<int64_t> &);
template PackedByteArray packed_to_byte_array(const Vector<float> &);
template PackedByteArray packed_to_byte_array(const Vector<double> &);
template PackedByteArray packed_to_byte_array(const Vector<Vector2> &);
template PackedByteArray packed_to_byte_array(const Vector<Vector3> &);
template PackedByteArray packed_to_byte_array(const Vector<Color> &);
template PackedByteArray packed_to_byte_array(const Vector<Vector4> &);

PackedInt32Array func_PackedByteArray_decode_s32_array(const PackedByteArray &p_bytes) {
	PackedInt32Array dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(int32_t), dest,
			"PackedByteArray size must be a multiple of 4 (size of 32-bit integer) to convert to PackedInt32Array.");
	dest.resize_uninitialized(size / int64_t(sizeof(int32_t)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}

PackedInt64Array func_PackedByteArray_decode_s64_array(const PackedByteArray &p_bytes) {
	PackedInt64Array dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(int64_t), dest,
			"PackedByteArray size must be a multiple of 8 (size of 64-bit integer) to convert to PackedInt64Array.");
	dest.resize_uninitialized(size / int64_t(sizeof(int64_t)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}

PackedFloat32Array func_PackedByteArray_decode_float_array(const PackedByteArray &p_bytes) {
	PackedFloat32Array dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(float), dest,
			"PackedByteArray size must be a multiple of 4 (size of 32-bit float) to convert to PackedFloat32Array.");
	dest.resize_uninitialized(size / int64_t(sizeof(float)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}

PackedFloat64Array func_PackedByteArray_decode_double_array(const PackedByteArray &p_bytes) {
	PackedFloat64Array dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(double), dest,
			"PackedByteArray size must be a multiple of 8 (size of 64-bit double) to convert to PackedFloat64Array.");
	dest.resize_uninitialized(size / int64_t(sizeof(double)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}

PackedVector2Array func_PackedByteArray_decode_vector2_array(const PackedByteArray &p_bytes) {
	PackedVector2Array dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(Vector2), dest,
			size_message(sizeof(Vector2), " (size of Vector2) to convert to PackedVector2Array."));
	dest.resize(size / int64_t(sizeof(Vector2)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}

PackedVector3Array func_PackedByteArray_decode_vector3_array(const PackedByteArray &p_bytes) {
	PackedVector3Array dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(Vector3), dest,
			size_message(sizeof(Vector3), " (size of Vector3) to convert to PackedVector3Array."));
	dest.resize(size / int64_t(sizeof(Vector3)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}

PackedVector4Array func_PackedByteArray_decode_vector4_array(const PackedByteArray &p_bytes) {
	PackedVector4Array dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(Vector4), dest,
			size_message(sizeof(Vector4), " (size of Vector4) to convert to PackedVector4Array."));
	dest.resize(size / int64_t(sizeof(Vector4)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}

PackedColorArray func_PackedByteArray_decode_color_array(const PackedByteArray &p_bytes) {
	PackedColorArray dest;
	if (p_bytes.is_empty()) {
		return dest;
	}
	const int64_t size = p_bytes.size();
	FAIL_COND_V_MSG(size % sizeof(Color), dest,
			size_message(sizeof(Color), " (size of Color variant) to convert to PackedColorArray."));
	dest.resize(size / int64_t(sizeof(Color)));
	FAIL_COND_V(dest.is_empty(), dest);
	copy_bytes_into(p_bytes, dest);
	return dest;
}
