#include "core/math/math_funcs.h"
#include "core/variant/variant_op_forms.h"

// Sums, differences and products of numbers, vectors, quaternions and colours. Integers wrap;
// mixed int/float arithmetic is done in 64-bit floats; components keep their own precision, and a
// scalar meeting 32-bit components is brought to 32 bits once.

namespace {

struct Add {
	template <class C>
	static C apply(C p_a, C p_b) {
		if constexpr (std::is_integral_v<C>) {
			return Math::wrapping_add(p_a, p_b);
		} else {
			return p_a + p_b;
		}
	}
};

struct Subtract {
	template <class C>
	static C apply(C p_a, C p_b) {
		if constexpr (std::is_integral_v<C>) {
			return Math::wrapping_sub(p_a, p_b);
		} else {
			return p_a - p_b;
		}
	}
};

struct Multiply {
	template <class C>
	static C apply(C p_a, C p_b) {
		if constexpr (std::is_integral_v<C>) {
			return Math::wrapping_mul(p_a, p_b);
		} else {
			return p_a * p_b;
		}
	}
};

template <class Fn, class N>
N numbers(const N &p_a, const N &p_b) {
	return Fn::apply(p_a, p_b);
}

template <class Fn>
double int_float(const int64_t &p_a, const double &p_b) {
	return Fn::apply(double(p_a), p_b);
}

template <class Fn>
double float_int(const double &p_a, const int64_t &p_b) {
	return Fn::apply(p_a, double(p_b));
}

template <class Fn, class T>
T components(const T &p_a, const T &p_b) {
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = Fn::apply(p_a[i], p_b[i]);
	}
	return result;
}

// Every component times one 32-bit scalar.
template <class T>
T scaled(const T &p_vector, ComponentOf<T> p_scalar) {
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = Multiply::apply(p_vector[i], p_scalar);
	}
	return result;
}

// An int meets float components directly, with one rounding; a float is rounded to 32 bits first.
// An int meets integer components with its low 32 bits.
template <class T>
T vector_times_int(const T &p_vector, const int64_t &p_scalar) {
	if constexpr (std::is_integral_v<ComponentOf<T>>) {
		return scaled(p_vector, int32_t(uint32_t(uint64_t(p_scalar))));
	} else {
		return scaled(p_vector, float(p_scalar));
	}
}

template <class T>
T int_times_vector(const int64_t &p_scalar, const T &p_vector) {
	return vector_times_int(p_vector, p_scalar);
}

template <class T>
T vector_times_float(const T &p_vector, const double &p_scalar) {
	return scaled(p_vector, float(p_scalar));
}

template <class T>
T float_times_vector(const double &p_scalar, const T &p_vector) {
	return vector_times_float(p_vector, p_scalar);
}

// An integer vector times a float gives the float vector of its size.
template <class I, class F>
F integer_vector_times_float(const I &p_vector, const double &p_scalar) {
	const float scalar = float(p_scalar);
	F result;
	for (int i = 0; i < component_count<I>; i++) {
		result[i] = float(p_vector[i]) * scalar;
	}
	return result;
}

template <class I, class F>
F float_times_integer_vector(const double &p_scalar, const I &p_vector) {
	return integer_vector_times_float<I, F>(p_vector, p_scalar);
}

template <class Fn>
void register_number_pairs(Variant::Operator p_op) {
	register_operator<&numbers<Fn, int64_t>>(p_op);
	register_operator<&int_float<Fn>>(p_op);
	register_operator<&float_int<Fn>>(p_op);
	register_operator<&numbers<Fn, double>>(p_op);
}

template <class Fn, class... T>
void register_same_type_pairs(Variant::Operator p_op) {
	(register_operator<&components<Fn, T>>(p_op), ...);
}

template <class... T>
void register_scalar_products() {
	(register_operator<&vector_times_int<T>>(Variant::OP_MULTIPLY), ...);
	(register_operator<&int_times_vector<T>>(Variant::OP_MULTIPLY), ...);
}

template <class... T>
void register_float_scalar_products() {
	(register_operator<&vector_times_float<T>>(Variant::OP_MULTIPLY), ...);
	(register_operator<&float_times_vector<T>>(Variant::OP_MULTIPLY), ...);
}

template <class I, class F>
void register_integer_vector_float_products() {
	register_operator<&integer_vector_times_float<I, F>>(Variant::OP_MULTIPLY);
	register_operator<&float_times_integer_vector<I, F>>(Variant::OP_MULTIPLY);
}

} // namespace

void register_arithmetic_operators() {
	register_number_pairs<Add>(Variant::OP_ADD);
	register_number_pairs<Subtract>(Variant::OP_SUBTRACT);
	register_number_pairs<Multiply>(Variant::OP_MULTIPLY);

	register_same_type_pairs<Add, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i, Quaternion, Color>(
			Variant::OP_ADD);
	register_same_type_pairs<Subtract, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i, Quaternion, Color>(
			Variant::OP_SUBTRACT);
	register_same_type_pairs<Multiply, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i>(Variant::OP_MULTIPLY);

	register_scalar_products<Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i>();
	register_float_scalar_products<Vector2, Vector3, Vector4>();
	register_integer_vector_float_products<Vector2i, Vector2>();
	register_integer_vector_float_products<Vector3i, Vector3>();
	register_integer_vector_float_products<Vector4i, Vector4>();
}
