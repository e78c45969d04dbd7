#include "core/math/math_funcs.h"
#include "core/variant/variant_op_forms.h"

#include <cmath>

// "/", "%" and "**". Integer quotients and remainders never trap: a zero divisor is refused before
// dividing, the most negative value divided by -1 wraps to itself and its remainder by -1 is 0.
// Float quotients follow IEEE arithmetic. An integer vector meets an int divisor through the low 32
// bits of the divisor, so a divisor whose low 32 bits are 0 counts as zero.

void report_validated_divisor_failure(DivisorFailure p_failure) {
	report_error("validated_evaluate", __FILE__, __LINE__, "Method/function failed.",
			p_failure == DivisorFailure::DIVISION ? "Division by zero error." : "Modulo by zero error.");
}

namespace {

int32_t narrowed(int64_t p_divisor) {
	return int32_t(uint32_t(uint64_t(p_divisor)));
}

// Divisor tests.

bool int_is_zero(const int64_t &, const int64_t &p_divisor) {
	return p_divisor == 0;
}

template <class T>
bool any_component_is_zero(const T &, const T &p_divisor) {
	for (int i = 0; i < component_count<T>; i++) {
		if (p_divisor[i] == 0) {
			return true;
		}
	}
	return false;
}

template <class T>
bool narrowed_is_zero(const T &, const int64_t &p_divisor) {
	return narrowed(p_divisor) == 0;
}

template <class T>
bool float_is_zero(const T &, const double &p_divisor) {
	return p_divisor == 0.0;
}

// Quotients.

int64_t int_quotient(const int64_t &p_left, const int64_t &p_right) {
	return Math::checked_div(p_left, p_right);
}

template <class L, class R>
double float_quotient(const L &p_left, const R &p_right) {
	return double(p_left) / double(p_right);
}

template <class T>
T float_vector_quotient(const T &p_left, const T &p_right) {
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = p_left[i] / p_right[i];
	}
	return result;
}

// A true division per component, not a product with the reciprocal.
template <class T, class S>
T float_vector_by_scalar(const T &p_left, const S &p_right) {
	const float divisor = float(p_right);
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = p_left[i] / divisor;
	}
	return result;
}

template <class T>
T integer_vector_quotient(const T &p_left, const T &p_right) {
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = Math::checked_div(p_left[i], p_right[i]);
	}
	return result;
}

template <class T>
T integer_vector_by_int(const T &p_left, const int64_t &p_right) {
	const int32_t divisor = narrowed(p_right);
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = Math::checked_div(p_left[i], divisor);
	}
	return result;
}

template <class I, class F>
F integer_vector_by_float(const I &p_left, const double &p_right) {
	const float divisor = float(p_right);
	F result;
	for (int i = 0; i < component_count<I>; i++) {
		result[i] = float(p_left[i]) / divisor;
	}
	return result;
}

template <class S>
Transform2D transform_2d_by_scalar(const Transform2D &p_left, const S &p_right) {
	const float divisor = float(p_right);
	Transform2D result;
	for (int i = 0; i < 3; i++) {
		result[i] = Vector2(p_left[i].x / divisor, p_left[i].y / divisor);
	}
	return result;
}

Basis basis_by(const Basis &p_left, float p_divisor) {
	Basis result;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			result[i][j] = p_left[i][j] / p_divisor;
		}
	}
	return result;
}

template <class S>
Basis basis_by_scalar(const Basis &p_left, const S &p_right) {
	return basis_by(p_left, float(p_right));
}

template <class S>
Transform3D transform_3d_by_scalar(const Transform3D &p_left, const S &p_right) {
	const float divisor = float(p_right);
	Transform3D result;
	result.basis = basis_by(p_left.basis, divisor);
	result.origin = Vector3(p_left.origin.x / divisor, p_left.origin.y / divisor, p_left.origin.z / divisor);
	return result;
}

// Through the reciprocal, computed once.
template <class S>
Quaternion quaternion_by_scalar(const Quaternion &p_left, const S &p_right) {
	const float reciprocal = 1.0f / float(p_right);
	return Quaternion(p_left.x * reciprocal, p_left.y * reciprocal, p_left.z * reciprocal, p_left.w * reciprocal);
}

template <class S>
Color color_by_scalar(const Color &p_left, const S &p_right) {
	const float divisor = float(p_right);
	return Color(p_left.r / divisor, p_left.g / divisor, p_left.b / divisor, p_left.a / divisor);
}

Color color_by_color(const Color &p_left, const Color &p_right) {
	return Color(p_left.r / p_right.r, p_left.g / p_right.g, p_left.b / p_right.b, p_left.a / p_right.a);
}

// Remainders: the sign of the dividend, truncating division.

int64_t int_remainder(const int64_t &p_left, const int64_t &p_right) {
	return Math::checked_mod(p_left, p_right);
}

template <class T>
T integer_vector_remainder(const T &p_left, const T &p_right) {
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = Math::checked_mod(p_left[i], p_right[i]);
	}
	return result;
}

template <class T>
T integer_vector_remainder_by_int(const T &p_left, const int64_t &p_right) {
	const int32_t divisor = narrowed(p_right);
	T result;
	for (int i = 0; i < component_count<T>; i++) {
		result[i] = Math::checked_mod(p_left[i], divisor);
	}
	return result;
}

// Powers: the 64-bit float power of both operands as doubles; for two ints truncated back, with NaN
// and values outside the int range giving the most negative int.

int64_t int_power(const int64_t &p_left, const int64_t &p_right) {
	return Math::float_to_int<int64_t>(std::pow(double(p_left), double(p_right)));
}

template <class L, class R>
double float_power(const L &p_left, const R &p_right) {
	return std::pow(double(p_left), double(p_right));
}

template <auto F, auto FAILS, DivisorTest TEST = DivisorTest::ALL_FORMS>
void register_division() {
	DivisorCheckedForms<F, FAILS, DivisorFailure::DIVISION, TEST>::register_under(Variant::OP_DIVIDE);
}

template <auto F, auto FAILS>
void register_remainder() {
	DivisorCheckedForms<F, FAILS, DivisorFailure::MODULO, DivisorTest::ALL_FORMS>::register_under(Variant::OP_MODULE);
}

template <class T>
void register_float_vector_division() {
	register_operator<&float_vector_quotient<T>>(Variant::OP_DIVIDE);
	register_operator<&float_vector_by_scalar<T, double>>(Variant::OP_DIVIDE);
	register_operator<&float_vector_by_scalar<T, int64_t>>(Variant::OP_DIVIDE);
}

template <class I, class F>
void register_integer_vector_division() {
	register_division<&integer_vector_quotient<I>, &any_component_is_zero<I>>();
	register_division<&integer_vector_by_float<I, F>, &float_is_zero<I>, DivisorTest::EVALUATE_FORM>();
	register_division<&integer_vector_by_int<I>, &narrowed_is_zero<I>>();
}

template <class T>
void register_integer_vector_remainder() {
	register_remainder<&integer_vector_remainder<T>, &any_component_is_zero<T>>();
	register_remainder<&integer_vector_remainder_by_int<T>, &narrowed_is_zero<T>>();
}

template <class S>
void register_divisions_by_number() {
	constexpr Variant::Operator DIV = Variant::OP_DIVIDE;
	register_operator<&transform_2d_by_scalar<S>>(DIV);
	register_operator<&transform_3d_by_scalar<S>>(DIV);
	register_operator<&basis_by_scalar<S>>(DIV);
	register_operator<&quaternion_by_scalar<S>>(DIV);
	register_operator<&color_by_scalar<S>>(DIV);
}

} // namespace

void register_division_operators() {
	register_division<&int_quotient, &int_is_zero>();
	register_operator<&float_quotient<double, int64_t>>(Variant::OP_DIVIDE);
	register_operator<&float_quotient<int64_t, double>>(Variant::OP_DIVIDE);
	register_operator<&float_quotient<double, double>>(Variant::OP_DIVIDE);

	register_float_vector_division<Vector2>();
	register_float_vector_division<Vector3>();
	register_float_vector_division<Vector4>();
	register_integer_vector_division<Vector2i, Vector2>();
	register_integer_vector_division<Vector3i, Vector3>();
	register_integer_vector_division<Vector4i, Vector4>();

	register_divisions_by_number<int64_t>();
	register_divisions_by_number<double>();
	register_operator<&color_by_color>(Variant::OP_DIVIDE);
}

void register_remainder_and_power_operators() {
	register_remainder<&int_remainder, &int_is_zero>();
	register_integer_vector_remainder<Vector2i>();
	register_integer_vector_remainder<Vector3i>();
	register_integer_vector_remainder<Vector4i>();

	register_operator<&int_power>(Variant::OP_POWER);
	register_operator<&float_power<int64_t, double>>(Variant::OP_POWER);
	register_operator<&float_power<double, int64_t>>(Variant::OP_POWER);
	register_operator<&float_power<double, double>>(Variant::OP_POWER);
}
