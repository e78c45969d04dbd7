#include "core/variant/variant_op_forms.h"

// "+" on texts, arrays and packed arrays: the left elements, then the right ones, in a new value.

namespace {

template <class A, class B>
String text_concatenation(const A &p_left, const B &p_right) {
	return String(p_left) + String(p_right);
}

// Typed as the left operand only when both are typed alike. Elements are shared, not duplicated.
Array array_concatenation(const Array &p_left, const Array &p_right) {
	Array sum;
	const int32_t left_size = p_left.size();
	const int32_t right_size = p_right.size();
	if (p_left.is_typed() && p_left.is_same_typed(p_right)) {
		sum.set_typed(p_left.get_typed_element_type());
	}
	sum.resize(left_size + right_size);
	for (int32_t i = 0; i < left_size; i++) {
		sum[i] = p_left[i];
	}
	for (int32_t i = 0; i < right_size; i++) {
		sum[left_size + i] = p_right[i];
	}
	return sum;
}

// With an empty right side the result shares the left storage; otherwise copy-on-write gives it its
// own before the right elements are appended.
template <class T>
Vector<T> packed_concatenation(const Vector<T> &p_left, const Vector<T> &p_right) {
	Vector<T> sum = p_left;
	const Vector<T> right = p_right;
	if (!right.is_empty()) {
		sum.append_array(right);
	}
	return sum;
}

template <class... T>
void register_packed_concatenations() {
	(register_operator<&packed_concatenation<T>>(Variant::OP_ADD), ...);
}

} // namespace

void register_concatenation_operators() {
	register_operator<&text_concatenation<String, String>>(Variant::OP_ADD);
	register_operator<&text_concatenation<String, StringName>>(Variant::OP_ADD);
	register_operator<&text_concatenation<StringName, String>>(Variant::OP_ADD);
	register_operator<&text_concatenation<StringName, StringName>>(Variant::OP_ADD);
	register_operator<&array_concatenation>(Variant::OP_ADD);
	register_packed_concatenations<uint8_t, int32_t, int64_t, float, double, String, Vector2, Vector3, Color, Vector4>();
}
