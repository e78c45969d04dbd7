#include "core/math/vector3.h"

#include "core/math/basis.h"
#include "core/math/component_text.h"
#include "core/math/vector2.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"

void Vector3::normalize() {
	if (!is_finite()) {
		x = y = z = 0;
		return;
	}
	const real_t length_sq = x * x + y * y + z * z;
	if (length_sq == 0) {
		x = y = z = 0;
		return;
	}
	const real_t l = Math::sqrt(length_sq);
	x /= l;
	y /= l;
	z /= l;
}

Vector3 Vector3::normalized() const {
	Vector3 v = *this;
	v.normalize();
	return v;
}

Vector3 Vector3::limit_length(real_t p_length) const {
	const real_t l = length();
	Vector3 v = *this;
	if (l > 0 && p_length < l) {
		v /= l;
		v *= p_length;
	}
	return v;
}

void Vector3::snap(const Vector3 &p_step) {
	x = real_t(Math::snapped(x, p_step.x));
	y = real_t(Math::snapped(y, p_step.y));
	z = real_t(Math::snapped(z, p_step.z));
}

void Vector3::snapf(real_t p_step) {
	snap(Vector3(p_step, p_step, p_step));
}

Vector3 Vector3::snapped(const Vector3 &p_step) const {
	Vector3 v = *this;
	v.snap(p_step);
	return v;
}

Vector3 Vector3::snappedf(real_t p_step) const {
	Vector3 v = *this;
	v.snapf(p_step);
	return v;
}

void Vector3::rotate(const Vector3 &p_axis, real_t p_angle) {
	*this = Basis(p_axis, p_angle).xform(*this);
}

Vector3 Vector3::rotated(const Vector3 &p_axis, real_t p_angle) const {
	Vector3 v = *this;
	v.rotate(p_axis, p_angle);
	return v;
}

Vector3 Vector3::slerp(const Vector3 &p_to, real_t p_weight) const {
	// Without two directions there is no plane to turn in: blend linearly instead.
	const real_t start_length_sq = length_squared();
	const real_t end_length_sq = p_to.length_squared();
	if (start_length_sq == 0.0f || end_length_sq == 0.0f) {
		return lerp(p_to, p_weight);
	}
	Vector3 axis = cross(p_to);
	const real_t axis_length_sq = axis.length_squared();
	if (axis_length_sq == 0.0f) {
		return lerp(p_to, p_weight);
	}
	axis /= Math::sqrt(axis_length_sq);
	const real_t start_length = Math::sqrt(start_length_sq);
	const real_t result_length = Math::lerp(start_length, Math::sqrt(end_length_sq), p_weight);
	const real_t angle = angle_to(p_to);
	return rotated(axis, angle * p_weight) * (result_length / start_length);
}

Vector3 Vector3::get_any_perpendicular() const {
	FAIL_COND_V_MSG(is_zero_approx(), Vector3(0, 0, 0), "The Vector3 must not be zero.");
	// Cross with the axis least aligned with this vector, for the best precision.
	const Vector3 axis = (Math::abs(x) <= Math::abs(y) && Math::abs(x) <= Math::abs(z)) ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
	return cross(axis).normalized();
}

Basis Vector3::outer(const Vector3 &p_with) const {
	return Basis(Vector3(x * p_with.x, x * p_with.y, x * p_with.z), Vector3(y * p_with.x, y * p_with.y, y * p_with.z),
			Vector3(z * p_with.x, z * p_with.y, z * p_with.z));
}

Vector3 Vector3::cubic_interpolate(const Vector3 &p_b, const Vector3 &p_pre_a, const Vector3 &p_post_b,
		real_t p_weight) const {
	return Vector3(Math::cubic_interpolate(x, p_b.x, p_pre_a.x, p_post_b.x, p_weight),
			Math::cubic_interpolate(y, p_b.y, p_pre_a.y, p_post_b.y, p_weight),
			Math::cubic_interpolate(z, p_b.z, p_pre_a.z, p_post_b.z, p_weight));
}

Vector3 Vector3::cubic_interpolate_in_time(const Vector3 &p_b, const Vector3 &p_pre_a, const Vector3 &p_post_b,
		real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	return Vector3(
			Math::cubic_interpolate_in_time(x, p_b.x, p_pre_a.x, p_post_b.x, p_weight, p_b_t, p_pre_a_t, p_post_b_t),
			Math::cubic_interpolate_in_time(y, p_b.y, p_pre_a.y, p_post_b.y, p_weight, p_b_t, p_pre_a_t, p_post_b_t),
			Math::cubic_interpolate_in_time(z, p_b.z, p_pre_a.z, p_post_b.z, p_weight, p_b_t, p_pre_a_t, p_post_b_t));
}

Vector3 Vector3::bezier_interpolate(const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end,
		real_t p_t) const {
	return Vector3(Math::bezier_interpolate(x, p_control_1.x, p_control_2.x, p_end.x, p_t),
			Math::bezier_interpolate(y, p_control_1.y, p_control_2.y, p_end.y, p_t),
			Math::bezier_interpolate(z, p_control_1.z, p_control_2.z, p_end.z, p_t));
}

Vector3 Vector3::bezier_derivative(const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end,
		real_t p_t) const {
	return Vector3(Math::bezier_derivative(x, p_control_1.x, p_control_2.x, p_end.x, p_t),
			Math::bezier_derivative(y, p_control_1.y, p_control_2.y, p_end.y, p_t),
			Math::bezier_derivative(z, p_control_1.z, p_control_2.z, p_end.z, p_t));
}

Vector3 Vector3::move_toward(const Vector3 &p_to, real_t p_delta) const {
	const Vector3 v = p_to - *this;
	const real_t l = v.length();
	return (l <= p_delta || l < COMPARE_EPSILON) ? p_to : *this + v / l * p_delta;
}

Vector3 Vector3::clamp(const Vector3 &p_min, const Vector3 &p_max) const {
	return Vector3(Math::clamp(x, p_min.x, p_max.x), Math::clamp(y, p_min.y, p_max.y), Math::clamp(z, p_min.z, p_max.z));
}

Vector3 Vector3::clampf(real_t p_min, real_t p_max) const {
	return Vector3(Math::clamp(x, p_min, p_max), Math::clamp(y, p_min, p_max), Math::clamp(z, p_min, p_max));
}

real_t Vector3::signed_angle_to(const Vector3 &p_to, const Vector3 &p_axis) const {
	const Vector3 cross_to = cross(p_to);
	const real_t unsigned_angle = Math::atan2(cross_to.length(), dot(p_to));
	return cross_to.dot(p_axis) < 0.0f ? -unsigned_angle : unsigned_angle;
}

namespace {
real_t non_negative_sign(real_t p_value) {
	return p_value >= 0.0f ? 1.0f : -1.0f;
}
} // namespace

Vector2 Vector3::octahedron_encode() const {
	const Vector3 n = *this / (Math::abs(x) + Math::abs(y) + Math::abs(z));
	Vector2 o;
	if (n.z >= 0.0f) {
		o = Vector2(n.x, n.y);
	} else {
		o = Vector2((1.0f - Math::abs(n.y)) * non_negative_sign(n.x), (1.0f - Math::abs(n.x)) * non_negative_sign(n.y));
	}
	return Vector2(o.x * 0.5f + 0.5f, o.y * 0.5f + 0.5f);
}

Vector3 Vector3::octahedron_decode(const Vector2 &p_oct) {
	const Vector2 f(p_oct.x * 2.0f - 1.0f, p_oct.y * 2.0f - 1.0f);
	Vector3 n(f.x, f.y, 1.0f - Math::abs(f.x) - Math::abs(f.y));
	const real_t t = Math::clamp(-n.z, 0.0f, 1.0f);
	n.x += n.x >= 0 ? -t : t;
	n.y += n.y >= 0 ? -t : t;
	return n.normalized();
}

Vector2 Vector3::octahedron_tangent_encode(float p_sign) const {
	const real_t bias = 1.0f / 32767.0f;
	Vector2 result = octahedron_encode();
	result.y = (result.y > bias ? result.y : bias) * 0.5f + 0.5f;
	if (p_sign < 0.0f) {
		result.y = 1.0f - result.y;
	}
	return result;
}

Vector3 Vector3::octahedron_tangent_decode(const Vector2 &p_oct, float *r_sign) {
	Vector2 compressed = p_oct;
	compressed.y = compressed.y * 2.0f - 1.0f;
	*r_sign = compressed.y >= 0.0f ? 1.0f : -1.0f;
	compressed.y = Math::abs(compressed.y);
	return octahedron_decode(compressed);
}

Vector3::operator String() const {
	const String components[3] = { real_component_text(x, true), real_component_text(y, true), real_component_text(z, true) };
	return components_text(components, 3);
}
