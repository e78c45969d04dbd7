#include "core/math/math_funcs.h"
#include "core/variant/variant_op_forms.h"

// "unary-", "unary+", the shifts and the bitwise operators. Integer negation and shifts go through
// unsigned types, so they wrap instead of overflowing.

namespace {

int64_t negated_int(const int64_t &p_value, const NilOperand &) {
	return Math::wrapping_neg(p_value);
}

// Flips the sign bit: 0.0 becomes -0.0.
double negated_float(const double &p_value, const NilOperand &) {
	return -p_value;
}

template <class T>
T negated_components(const T &p_value, const NilOperand &) {
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		if constexpr (std::is_integral_v<ComponentOf<T>>) {
			result[i] = Math::wrapping_neg(p_value[i]);
		} else {
			result[i] = -p_value[i];
		}
	}
	return result;
}

// The same plane facing the other way.
Plane negated_plane(const Plane &p_value, const NilOperand &) {
	return Plane(Vector3(-p_value.normal.x, -p_value.normal.y, -p_value.normal.z), -p_value.d);
}

// The inverted colour, alpha included.
Color inverted_color(const Color &p_value, const NilOperand &) {
	return Color(1.0f - p_value.r, 1.0f - p_value.g, 1.0f - p_value.b, 1.0f - p_value.a);
}

// The value's bits unchanged.
template <class T>
T identity(const T &p_value, const NilOperand &) {
	return p_value;
}

int64_t shifted_left(const int64_t &p_value, const int64_t &p_count) {
	return int64_t(uint64_t(p_value) << (uint64_t(p_count) & 63));
}

// Arithmetic: the sign bit comes in at the top.
int64_t shifted_right(const int64_t &p_value, const int64_t &p_count) {
	return p_value >> (uint64_t(p_count) & 63);
}

int64_t bit_and(const int64_t &p_left, const int64_t &p_right) {
	return p_left & p_right;
}

int64_t bit_or(const int64_t &p_left, const int64_t &p_right) {
	return p_left | p_right;
}

int64_t bit_xor(const int64_t &p_left, const int64_t &p_right) {
	return p_left ^ p_right;
}

int64_t bit_complement(const int64_t &p_value, const NilOperand &) {
	return ~p_value;
}

template <class... T>
void register_identities() {
	(register_operator<&identity<T>>(Variant::OP_POSITIVE), ...);
}

} // namespace

void register_sign_and_bitwise_operators() {
	constexpr Variant::Operator NEG = Variant::OP_NEGATE;
	register_operator<&negated_int>(NEG);
	register_operator<&negated_float>(NEG);
	register_operator<&negated_components<Vector2>>(NEG);
	register_operator<&negated_components<Vector2i>>(NEG);
	register_operator<&negated_components<Vector3>>(NEG);
	register_operator<&negated_components<Vector3i>>(NEG);
	register_operator<&negated_components<Vector4>>(NEG);
	register_operator<&negated_components<Vector4i>>(NEG);
	register_operator<&negated_plane>(NEG);
	register_operator<&negated_components<Quaternion>>(NEG);
	register_operator<&inverted_color>(NEG);

	register_identities<int64_t, double, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i, Plane, Quaternion,
			Color>();

	register_operator<&shifted_left>(Variant::OP_SHIFT_LEFT);
	register_operator<&shifted_right>(Variant::OP_SHIFT_RIGHT);
	register_operator<&bit_and>(Variant::OP_BIT_AND);
	register_operator<&bit_or>(Variant::OP_BIT_OR);
	register_operator<&bit_xor>(Variant::OP_BIT_XOR);
	register_operator<&bit_complement>(Variant::OP_BIT_NEGATE);
}
