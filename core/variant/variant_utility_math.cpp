// Utility functions: trigonometry, remainders, rounding, magnitude and sign, snapping, powers and
// the classification of floats.

#include "core/math/math_funcs.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/ustring.h"
#include "core/variant/variant_utility_entries.h"

#include <cmath>
#include <limits>

using CallError = Callable::CallError;

namespace {

constexpr const char *NUMERIC_ARGUMENT_MESSAGE = "Argument \"x\" must be \"int\", \"float\", \"Vector2\", "
												 "\"Vector2i\", \"Vector3\", \"Vector3i\", \"Vector4\", or "
												 "\"Vector4i\".";

void math_set_invalid_argument(CallError &r_error, int32_t p_argument, Variant::Type p_expected) {
	r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = p_argument;
	r_error.expected = p_expected;
}

// The wrong type for a numeric polymorphic function: the message is the result.
Variant refuse_numeric_argument(CallError &r_error) {
	math_set_invalid_argument(r_error, 0, Variant::NIL);
	return Variant(String(NUMERIC_ARGUMENT_MESSAGE));
}

bool is_numeric_type(Variant::Type p_type) {
	switch (p_type) {
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
			return true;
		default:
			return false;
	}
}

int64_t math_to_int(double p_value) {
	return Math::float_to_int<int64_t>(p_value);
}

// Trigonometry, with the domain guards of the inverse functions.

double sin(double p_x) { return std::sin(p_x); }
double cos(double p_x) { return std::cos(p_x); }
double tan(double p_x) { return std::tan(p_x); }
double sinh(double p_x) { return std::sinh(p_x); }
double cosh(double p_x) { return std::cosh(p_x); }
double tanh(double p_x) { return std::tanh(p_x); }
double asin(double p_x) { return Math::asin(p_x); }
double acos(double p_x) { return Math::acos(p_x); }
double atan(double p_x) { return std::atan(p_x); }
double atan2(double p_y, double p_x) { return std::atan2(p_y, p_x); }
double asinh(double p_x) { return std::asinh(p_x); }
double acosh(double p_x) { return p_x < 1.0 ? 0.0 : std::acosh(p_x); }
double atanh(double p_x) {
	if (p_x <= -1.0) {
		return -std::numeric_limits<double>::infinity();
	}
	if (p_x >= 1.0) {
		return std::numeric_limits<double>::infinity();
	}
	return std::atanh(p_x);
}

// Roots and remainders.

double sqrt(double p_x) { return std::sqrt(p_x); }
double fmod(double p_x, double p_y) { return std::fmod(p_x, p_y); }
double fposmod(double p_x, double p_y) { return Math::fposmod(p_x, p_y); }
int64_t posmod(int64_t p_x, int64_t p_y) { return Math::posmod(p_x, p_y); }

// Rounding, magnitude and sign of any numeric type.

Variant math_floor(CallError &r_error, const Variant &p_x) {
	switch (p_x.get_type()) {
		case Variant::INT:
		case Variant::VECTOR2I:
		case Variant::VECTOR3I:
		case Variant::VECTOR4I:
			return p_x;
		case Variant::FLOAT:
			return Variant(std::floor(double(p_x)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).floor());
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).floor());
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).floor());
		default:
			return refuse_numeric_argument(r_error);
	}
}
double floorf(double p_x) { return std::floor(p_x); }
int64_t floori(double p_x) { return math_to_int(std::floor(p_x)); }

Variant ceil(CallError &r_error, const Variant &p_x) {
	switch (p_x.get_type()) {
		case Variant::INT:
		case Variant::VECTOR2I:
		case Variant::VECTOR3I:
		case Variant::VECTOR4I:
			return p_x;
		case Variant::FLOAT:
			return Variant(std::ceil(double(p_x)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).ceil());
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).ceil());
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).ceil());
		default:
			return refuse_numeric_argument(r_error);
	}
}
double ceilf(double p_x) { return std::ceil(p_x); }
int64_t ceili(double p_x) { return math_to_int(std::ceil(p_x)); }

Variant round(CallError &r_error, const Variant &p_x) {
	switch (p_x.get_type()) {
		case Variant::INT:
		case Variant::VECTOR2I:
		case Variant::VECTOR3I:
		case Variant::VECTOR4I:
			return p_x;
		case Variant::FLOAT:
			return Variant(std::round(double(p_x)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).round());
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).round());
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).round());
		default:
			return refuse_numeric_argument(r_error);
	}
}
double roundf(double p_x) { return std::round(p_x); }
int64_t roundi(double p_x) { return math_to_int(std::round(p_x)); }

Variant abs(CallError &r_error, const Variant &p_x) {
	switch (p_x.get_type()) {
		case Variant::INT:
			return Variant(Math::abs(int64_t(p_x)));
		case Variant::FLOAT:
			return Variant(std::fabs(double(p_x)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).abs());
		case Variant::VECTOR2I:
			return Variant(Vector2i(p_x).abs());
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).abs());
		case Variant::VECTOR3I:
			return Variant(Vector3i(p_x).abs());
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).abs());
		case Variant::VECTOR4I:
			return Variant(Vector4i(p_x).abs());
		default:
			return refuse_numeric_argument(r_error);
	}
}
double absf(double p_x) { return std::fabs(p_x); }
// The most negative value has no positive counterpart and comes back unchanged.
int64_t absi(int64_t p_x) { return Math::abs(p_x); }

Variant sign(CallError &r_error, const Variant &p_x) {
	switch (p_x.get_type()) {
		case Variant::INT:
			return Variant(Math::sign(int64_t(p_x)));
		case Variant::FLOAT:
			return Variant(Math::sign(double(p_x)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).sign());
		case Variant::VECTOR2I:
			return Variant(Vector2i(p_x).sign());
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).sign());
		case Variant::VECTOR3I:
			return Variant(Vector3i(p_x).sign());
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).sign());
		case Variant::VECTOR4I:
			return Variant(Vector4i(p_x).sign());
		default:
			return refuse_numeric_argument(r_error);
	}
}
double signf(double p_x) { return Math::sign(p_x); }
int64_t signi(int64_t p_x) { return Math::sign(p_x); }

// Snapping: the result's type follows the step's.

Variant snapped(CallError &r_error, const Variant &p_x, const Variant &p_step) {
	const Variant::Type x_type = p_x.get_type();
	const Variant::Type step_type = p_step.get_type();
	if (!is_numeric_type(x_type)) {
		return refuse_numeric_argument(r_error);
	}
	if (step_type != x_type) {
		if (x_type != Variant::INT && x_type != Variant::FLOAT) {
			math_set_invalid_argument(r_error, 1, x_type);
			return Variant();
		}
		if (step_type != Variant::INT && step_type != Variant::FLOAT) {
			math_set_invalid_argument(r_error, 1, Variant::NIL);
			return Variant(String("Argument \"step\" must be \"int\" or \"float\"."));
		}
	}
	switch (step_type) {
		case Variant::INT:
			return Variant(math_to_int(Math::snapped(double(p_x), double(int64_t(p_step)))));
		case Variant::FLOAT:
			return Variant(Math::snapped(double(p_x), double(p_step)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).snapped(Vector2(p_step)));
		case Variant::VECTOR2I:
			return Variant(Vector2i(p_x).snapped(Vector2i(p_step)));
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).snapped(Vector3(p_step)));
		case Variant::VECTOR3I:
			return Variant(Vector3i(p_x).snapped(Vector3i(p_step)));
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).snapped(Vector4(p_step)));
		case Variant::VECTOR4I:
			return Variant(Vector4i(p_x).snapped(Vector4i(p_step)));
		default:
			return Variant(); // Unreachable: both types were checked above.
	}
}
double snappedf(double p_x, double p_step) { return Math::snapped(p_x, p_step); }
int64_t snappedi(double p_x, int64_t p_step) { return math_to_int(Math::snapped(p_x, double(p_step))); }

// Powers and classification.

double pow(double p_base, double p_exp) { return std::pow(p_base, p_exp); }
double log(double p_x) { return std::log(p_x); }
double exp(double p_x) { return std::exp(p_x); }
bool is_nan(double p_x) { return Math::is_nan(p_x); }
bool is_inf(double p_x) { return Math::is_inf(p_x); }
bool is_equal_approx(double p_a, double p_b) { return Math::is_equal_approx(p_a, p_b); }
bool is_zero_approx(double p_x) { return Math::is_zero_approx(p_x); }
bool is_finite(double p_x) { return Math::is_finite(p_x); }

template <auto F, class... N>
void math_typed(const char *p_name, N... p_argnames) {
	register_typed_utility<F>(UTILITY_CATEGORY_MATH, p_name, p_argnames...);
}

template <auto F, class... N>
void math_checked(const char *p_name, N... p_argnames) {
	register_checked_utility<F>(UTILITY_CATEGORY_MATH, p_name, p_argnames...);
}

void math_register_all() {
	math_typed<sin>("sin", "angle_rad");
	math_typed<cos>("cos", "angle_rad");
	math_typed<tan>("tan", "angle_rad");
	math_typed<sinh>("sinh", "x");
	math_typed<cosh>("cosh", "x");
	math_typed<tanh>("tanh", "x");
	math_typed<asin>("asin", "x");
	math_typed<acos>("acos", "x");
	math_typed<atan>("atan", "x");
	math_typed<atan2>("atan2", "y", "x");
	math_typed<asinh>("asinh", "x");
	math_typed<acosh>("acosh", "x");
	math_typed<atanh>("atanh", "x");
	math_typed<sqrt>("sqrt", "x");
	math_typed<fmod>("fmod", "x", "y");
	math_typed<fposmod>("fposmod", "x", "y");
	math_typed<posmod>("posmod", "x", "y");
	math_checked<math_floor>("floor", "x");
	math_typed<floorf>("floorf", "x");
	math_typed<floori>("floori", "x");
	math_checked<ceil>("ceil", "x");
	math_typed<ceilf>("ceilf", "x");
	math_typed<ceili>("ceili", "x");
	math_checked<round>("round", "x");
	math_typed<roundf>("roundf", "x");
	math_typed<roundi>("roundi", "x");
	math_checked<abs>("abs", "x");
	math_typed<absf>("absf", "x");
	math_typed<absi>("absi", "x");
	math_checked<sign>("sign", "x");
	math_typed<signf>("signf", "x");
	math_typed<signi>("signi", "x");
	math_checked<snapped>("snapped", "x", "step");
	math_typed<snappedf>("snappedf", "x", "step");
	math_typed<snappedi>("snappedi", "x", "step");
	math_typed<pow>("pow", "base", "exp");
	math_typed<log>("log", "x");
	math_typed<exp>("exp", "x");
	math_typed<is_nan>("is_nan", "x");
	math_typed<is_inf>("is_inf", "x");
	math_typed<is_equal_approx>("is_equal_approx", "a", "b");
	math_typed<is_zero_approx>("is_zero_approx", "x");
	math_typed<is_finite>("is_finite", "x");
}

} // namespace

void register_utility_math_functions() {
	math_register_all();
}
