// Utility functions: wrapping into a range, maximum and minimum, clamping, powers of two and
// ping-pong. Integer sums and differences wrap modulo 2^64 through unsigned arithmetic, and no
// remainder runs where it could trap.

#include "core/math/math_funcs.h"
#include "core/variant/variant_utility_entries.h"

#include <cmath>

using CallError = Callable::CallError;

namespace {

void set_invalid_argument(CallError &r_error, int32_t p_argument, int32_t p_expected) {
	r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = p_argument;
	r_error.expected = p_expected;
}

bool is_int_or_float(const Variant &p_value) {
	return p_value.get_type() == Variant::INT || p_value.get_type() == Variant::FLOAT;
}

// min + ((((value - min) % range) + range) % range), wrapping; a remainder by -1 is 0, so a range of
// -1 gives min.
int64_t wrap_int64(int64_t p_value, int64_t p_min, int64_t p_max) {
	const int64_t range = Math::wrapping_sub(p_max, p_min);
	if (range == 0) {
		return p_min;
	}
	const int64_t remainder = Math::checked_mod(Math::wrapping_sub(p_value, p_min), range);
	return Math::wrapping_add(p_min, Math::checked_mod(Math::wrapping_add(remainder, range), range));
}

double wrapf(double p_value, double p_min, double p_max) {
	const double range = p_max - p_min;
	if (Math::is_zero_approx(range)) {
		return p_min;
	}
	const double result = p_value - std::floor((p_value - p_min) / range) * range;
	if (Math::is_equal_approx(result, p_max)) {
		return p_min;
	}
	return result;
}

int64_t wrapi(int64_t p_value, int64_t p_min, int64_t p_max) {
	return wrap_int64(p_value, p_min, p_max);
}

// Three ints wrap in 32 bits (each cut to its low 32 bits first); any float makes it wrapf.
Variant wrap(CallError &r_error, const Variant &p_value, const Variant &p_min, const Variant &p_max) {
	if (!is_int_or_float(p_value)) {
		set_invalid_argument(r_error, 0, Variant::FLOAT);
		return Variant();
	}
	if (!is_int_or_float(p_min)) {
		set_invalid_argument(r_error, 1, p_value.get_type());
		return Variant();
	}
	if (!is_int_or_float(p_max)) {
		set_invalid_argument(r_error, 2, p_value.get_type());
		return Variant();
	}
	if (p_value.get_type() == Variant::INT && p_min.get_type() == Variant::INT && p_max.get_type() == Variant::INT) {
		// Differences of 32-bit values cannot overflow 64 bits.
		const int64_t value = int32_t(int64_t(p_value));
		const int64_t min = int32_t(int64_t(p_min));
		const int64_t max = int32_t(int64_t(p_max));
		if (max == min) {
			return Variant(min);
		}
		const int64_t range = max - min;
		return Variant(min + ((((value - min) % range) + range) % range));
	}
	return Variant(wrapf(double(p_value), double(p_min), double(p_max)));
}

// The first of the extremes under OP_LESS (max) or OP_GREATER (min); ties keep the earlier value.
Variant extreme(const Variant **p_args, int32_t p_argcount, CallError &r_error, Variant::Operator p_replace_when) {
	if (p_argcount < 2) {
		r_error.error = CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 2;
		return Variant();
	}
	if (!is_int_or_float(*p_args[0])) {
		set_invalid_argument(r_error, 0, Variant::FLOAT);
		return Variant();
	}
	Variant current = *p_args[0];
	for (int32_t i = 1; i < p_argcount; i++) {
		if (!is_int_or_float(*p_args[i])) {
			set_invalid_argument(r_error, i, Variant::FLOAT);
			return Variant();
		}
		bool valid = true;
		Variant replace;
		Variant::evaluate(p_replace_when, current, *p_args[i], replace, valid);
		if (valid && replace.booleanize()) {
			current = *p_args[i];
		}
	}
	r_error.error = CallError::CALL_OK;
	return current;
}

Variant max(const Variant **p_args, int32_t p_argcount, CallError &r_error) {
	return extreme(p_args, p_argcount, r_error, Variant::OP_LESS);
}
int64_t maxi(int64_t p_a, int64_t p_b) { return p_b < p_a ? p_a : p_b; }
double maxf(double p_a, double p_b) { return p_a > p_b ? p_a : p_b; }

Variant min(const Variant **p_args, int32_t p_argcount, CallError &r_error) {
	return extreme(p_args, p_argcount, r_error, Variant::OP_GREATER);
}
int64_t mini(int64_t p_a, int64_t p_b) { return p_a < p_b ? p_a : p_b; }
double minf(double p_a, double p_b) { return p_a < p_b ? p_a : p_b; }

// Any comparable values. The test against max runs on the value already raised to min, so with
// min above max a low value ends at max (clampi and clampf give min there).
Variant clamp(CallError &r_error, const Variant &p_value, const Variant &p_min, const Variant &p_max) {
	Variant current = p_value;
	bool valid = false;
	Variant below;
	Variant::evaluate(Variant::OP_LESS, current, p_min, below, valid);
	if (!valid) {
		set_invalid_argument(r_error, 1, current.get_type());
		return Variant();
	}
	if (below.booleanize()) {
		current = p_min;
	}
	valid = false;
	Variant above;
	Variant::evaluate(Variant::OP_GREATER, current, p_max, above, valid);
	if (!valid) {
		set_invalid_argument(r_error, 2, current.get_type());
		return Variant();
	}
	if (above.booleanize()) {
		current = p_max;
	}
	r_error.error = CallError::CALL_OK;
	return current;
}

int64_t clampi(int64_t p_value, int64_t p_min, int64_t p_max) {
	return p_value < p_min ? p_min : (p_value < p_max ? p_value : p_max);
}
double clampf(double p_value, double p_min, double p_max) {
	return p_value < p_min ? p_min : (p_max < p_value ? p_max : p_value);
}

int64_t nearest_po2(int64_t p_value) {
	uint64_t value = uint64_t(p_value) - 1;
	value |= value >> 1;
	value |= value >> 2;
	value |= value >> 4;
	value |= value >> 8;
	value |= value >> 16;
	value |= value >> 32;
	return int64_t(value + 1);
}

double pingpong(double p_value, double p_length) {
	if (p_length == 0.0) {
		return 0.0;
	}
	const double t = (p_value - p_length) / (p_length + p_length);
	return std::fabs(((t - std::floor(t)) * p_length) * 2.0 - p_length);
}

template <auto F, class... N>
void ranges_typed(const char *p_name, N... p_argnames) {
	register_typed_utility<F>(UTILITY_CATEGORY_MATH, p_name, p_argnames...);
}

template <auto F, class... N>
void ranges_checked(const char *p_name, N... p_argnames) {
	register_checked_utility<F>(UTILITY_CATEGORY_MATH, p_name, p_argnames...);
}

void ranges_register_all() {
	ranges_checked<wrap>("wrap", "value", "min", "max");
	ranges_typed<wrapi>("wrapi", "value", "min", "max");
	ranges_typed<wrapf>("wrapf", "value", "min", "max");
	register_vararg_utility<max>(UTILITY_CATEGORY_MATH, "max", 2);
	ranges_typed<maxi>("maxi", "a", "b");
	ranges_typed<maxf>("maxf", "a", "b");
	register_vararg_utility<min>(UTILITY_CATEGORY_MATH, "min", 2);
	ranges_typed<mini>("mini", "a", "b");
	ranges_typed<minf>("minf", "a", "b");
	ranges_checked<clamp>("clamp", "value", "min", "max");
	ranges_typed<clampi>("clampi", "value", "min", "max");
	ranges_typed<clampf>("clampf", "value", "min", "max");
	ranges_typed<nearest_po2>("nearest_po2", "value");
	ranges_typed<pingpong>("pingpong", "value", "length");
}

} // namespace

void register_utility_range_functions() {
	ranges_register_all();
}
