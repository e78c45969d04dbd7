// Utility functions: easing, interpolation of numbers and values, angles, ranges, smooth steps and
// unit conversions. The scalar formulas keep the grouping in which they are evaluated, since
// scripts compare their results exactly.

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/math_funcs.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"
#include "core/variant/variant_utility_entries.h"

#include <cmath>

using CallError = Callable::CallError;

namespace {

double ease(double p_x, double p_curve) { return Math::ease(p_x, p_curve); }
int64_t step_decimals(double p_step) { return Math::step_decimals(p_step); }

// Values of one type: int and float pairs give a float; math types interpolate at a 32-bit weight.
Variant lerp(CallError &r_error, const Variant &p_from, const Variant &p_to, const Variant &p_weight) {
	const Variant::Type type = p_from.get_type();
	switch (type) {
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::VECTOR2:
		case Variant::VECTOR3:
		case Variant::TRANSFORM2D:
		case Variant::VECTOR4:
		case Variant::QUATERNION:
		case Variant::BASIS:
		case Variant::TRANSFORM3D:
		case Variant::COLOR:
			break;
		default:
			r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
			r_error.argument = 0;
			r_error.expected = Variant::NIL;
			return Variant(String("Argument \"from\" must be \"int\", \"float\", \"Vector2\", \"Vector3\", "
								  "\"Vector4\", \"Color\", \"Quaternion\", \"Basis\", \"Transform2D\", or "
								  "\"Transform3D\"."));
	}
	if (p_to.get_type() != type) {
		r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 1;
		r_error.expected = type;
		return Variant();
	}

	const double weight = double(p_weight);
	const float w = float(weight);
	switch (type) {
		case Variant::INT:
		case Variant::FLOAT: {
			const double from = double(p_from);
			return Variant((double(p_to) - from) * weight + from);
		}
		case Variant::VECTOR2: {
			const Vector2 from = p_from;
			const Vector2 to = p_to;
			return Variant(Vector2((to.x - from.x) * w + from.x, (to.y - from.y) * w + from.y));
		}
		case Variant::VECTOR3: {
			const Vector3 from = p_from;
			const Vector3 to = p_to;
			return Variant(Vector3((to.x - from.x) * w + from.x, (to.y - from.y) * w + from.y,
					(to.z - from.z) * w + from.z));
		}
		case Variant::TRANSFORM2D:
			return Variant(Transform2D(p_from).interpolate_with(Transform2D(p_to), w));
		case Variant::VECTOR4:
			return Variant(Vector4(p_from).lerp(Vector4(p_to), w));
		case Variant::QUATERNION:
			return Variant(Quaternion(p_from).slerp(Quaternion(p_to), w));
		case Variant::BASIS:
			return Variant(Basis(p_from).slerp(Basis(p_to), w));
		case Variant::TRANSFORM3D:
			return Variant(Transform3D(p_from).interpolate_with(Transform3D(p_to), w));
		default: { // COLOR
			const Color from = p_from;
			const Color to = p_to;
			return Variant(Color((to.r - from.r) * w + from.r, (to.g - from.g) * w + from.g,
					(to.b - from.b) * w + from.b, (to.a - from.a) * w + from.a));
		}
	}
}

double lerpf(double p_from, double p_to, double p_weight) { return (p_to - p_from) * p_weight + p_from; }

double cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	const double w2 = p_weight * p_weight;
	const double w3 = w2 * p_weight;
	return 0.5 *
			((3.0 * p_from - p_pre - 3.0 * p_to + p_post) * w3 +
					((4.0 * p_to + (2.0 * p_pre - 5.0 * p_from) - p_post) * w2 +
							((p_to - p_pre) * p_weight + 2.0 * p_from)));
}

// The four angles brought onto the shortest turns from `from`.
struct AngleKeys {
	double from, to, pre, post;
};

AngleKeys shortest_turns(double p_from, double p_to, double p_pre, double p_post) {
	AngleKeys keys;
	keys.from = std::fmod(p_from, Math::TAU);
	const double pre_diff = std::fmod(p_pre - keys.from, Math::TAU);
	keys.pre = std::fmod(2.0 * pre_diff, Math::TAU) + keys.from - pre_diff;
	const double to_diff = std::fmod(p_to - keys.from, Math::TAU);
	keys.to = std::fmod(2.0 * to_diff, Math::TAU) + keys.from - to_diff;
	const double post_diff = std::fmod(p_post - keys.to, Math::TAU);
	keys.post = std::fmod(2.0 * post_diff, Math::TAU) + keys.to - post_diff;
	return keys;
}

double cubic_interpolate_angle(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	const AngleKeys keys = shortest_turns(p_from, p_to, p_pre, p_post);
	return cubic_interpolate(keys.from, keys.to, keys.pre, keys.post, p_weight);
}

double cubic_interpolate_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t) {
	return Math::cubic_interpolate_in_time(p_from, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
}

double cubic_interpolate_angle_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t) {
	const AngleKeys keys = shortest_turns(p_from, p_to, p_pre, p_post);
	return Math::cubic_interpolate_in_time(keys.from, keys.to, keys.pre, keys.post, p_weight, p_to_t, p_pre_t,
			p_post_t);
}

double bezier_interpolate(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double u = 1.0 - p_t;
	const double u2 = u * u;
	const double t2 = p_t * p_t;
	return p_t * t2 * p_end + (t2 * (p_control_2 * u) * 3.0 + (u2 * p_control_1 * p_t * 3.0 + u * u2 * p_start));
}

double bezier_derivative(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double u = 1.0 - p_t;
	const double u2 = u * u;
	const double t2 = p_t * p_t;
	return (p_end - p_control_2) * 3.0 * t2 +
			((p_control_2 - p_control_1) * 6.0 * u * p_t + (p_control_1 - p_start) * 3.0 * u2);
}

double angle_difference(double p_from, double p_to) {
	const double difference = std::fmod(p_to - p_from, Math::TAU);
	return std::fmod(2.0 * difference, Math::TAU) - difference;
}

double lerp_angle(double p_from, double p_to, double p_weight) {
	return angle_difference(p_from, p_to) * p_weight + p_from;
}

double inverse_lerp(double p_from, double p_to, double p_weight) { return (p_weight - p_from) / (p_to - p_from); }

double remap(double p_value, double p_istart, double p_istop, double p_ostart, double p_ostop) {
	return (p_value - p_istart) / (p_istop - p_istart) * (p_ostop - p_ostart) + p_ostart;
}

double smoothstep(double p_from, double p_to, double p_x) {
	if (Math::is_equal_approx(p_from, p_to)) {
		if (p_to >= p_from) {
			return p_x <= p_from ? 0.0 : 1.0;
		}
		return p_x <= p_to ? 1.0 : 0.0;
	}
	double s = (p_x - p_from) / (p_to - p_from);
	if (s > 1.0) {
		s = 1.0;
	} else if (s < 0.0) {
		s = 0.0;
	}
	return (3.0 - 2.0 * s) * (s * s);
}

double move_toward(double p_from, double p_to, double p_delta) {
	const double difference = p_to - p_from;
	if (std::fabs(difference) <= p_delta) {
		return p_to;
	}
	return p_from + p_delta * Math::sign(difference);
}

double rotate_toward(double p_from, double p_to, double p_delta) {
	const double difference = angle_difference(p_from, p_to);
	const double magnitude = std::fabs(difference);
	// Clamped into [magnitude - PI, magnitude]: never past the target, never more than half a turn away.
	double step;
	if (p_delta < magnitude - Math::PI) {
		step = magnitude - Math::PI;
	} else if (magnitude < p_delta) {
		step = magnitude;
	} else {
		step = p_delta;
	}
	return difference >= 0.0 ? p_from + step : p_from - step;
}

double deg_to_rad(double p_deg) { return p_deg * 0.017453292519943295; }
double rad_to_deg(double p_rad) { return p_rad * 57.29577951308232; }
double linear_to_db(double p_lin) { return std::log(p_lin) * 8.685889638065037; }
double db_to_linear(double p_db) { return std::exp(p_db * 0.11512925464970228); }

template <auto F, class... N>
void typed(const char *p_name, N... p_argnames) {
	register_typed_utility<F>(UTILITY_CATEGORY_MATH, p_name, p_argnames...);
}

void register_all() {
	typed<ease>("ease", "x", "curve");
	typed<step_decimals>("step_decimals", "x");
	register_checked_utility<lerp>(UTILITY_CATEGORY_MATH, "lerp", "from", "to", "weight");
	typed<lerpf>("lerpf", "from", "to", "weight");
	typed<cubic_interpolate>("cubic_interpolate", "from", "to", "pre", "post", "weight");
	typed<cubic_interpolate_angle>("cubic_interpolate_angle", "from", "to", "pre", "post", "weight");
	typed<cubic_interpolate_in_time>("cubic_interpolate_in_time", "from", "to", "pre", "post", "weight", "to_t",
			"pre_t", "post_t");
	typed<cubic_interpolate_angle_in_time>("cubic_interpolate_angle_in_time", "from", "to", "pre", "post", "weight",
			"to_t", "pre_t", "post_t");
	typed<bezier_interpolate>("bezier_interpolate", "start", "control_1", "control_2", "end", "t");
	typed<bezier_derivative>("bezier_derivative", "start", "control_1", "control_2", "end", "t");
	typed<angle_difference>("angle_difference", "from", "to");
	typed<lerp_angle>("lerp_angle", "from", "to", "weight");
	typed<inverse_lerp>("inverse_lerp", "from", "to", "weight");
	typed<remap>("remap", "value", "istart", "istop", "ostart", "ostop");
	typed<smoothstep>("smoothstep", "from", "to", "x");
	typed<move_toward>("move_toward", "from", "to", "delta");
	typed<rotate_toward>("rotate_toward", "from", "to", "delta");
	typed<deg_to_rad>("deg_to_rad", "deg");
	typed<rad_to_deg>("rad_to_deg", "rad");
	typed<linear_to_db>("linear_to_db", "lin");
	typed<db_to_linear>("db_to_linear", "db");
}

} // namespace

void register_utility_interpolation_functions() {
	register_all();
}
