#include "core/math/vector2.h"

#include "core/math/component_text.h"
#include "core/string/ustring.h"

void Vector2::normalize() {
	if (!is_finite()) {
		x = y = 0;
		return;
	}
	real_t length_sq = x * x + y * y;
	if (length_sq == 0) {
		x = y = 0;
		return;
	}
	const real_t l = Math::sqrt(length_sq);
	x /= l;
	y /= l;
}

Vector2 Vector2::normalized() const {
	Vector2 v = *this;
	v.normalize();
	return v;
}

Vector2 Vector2::limit_length(real_t p_length) const {
	const real_t l = length();
	Vector2 v = *this;
	if (l > 0 && p_length < l) {
		v /= l;
		v *= p_length;
	}
	return v;
}

Vector2 Vector2::rotated(real_t p_by) const {
	const real_t sine = Math::sin(p_by);
	const real_t cosi = Math::cos(p_by);
	return Vector2(x * cosi - y * sine, x * sine + y * cosi);
}

Vector2 Vector2::snapped(const Vector2 &p_step) const {
	return Vector2(real_t(Math::snapped(x, p_step.x)), real_t(Math::snapped(y, p_step.y)));
}

Vector2 Vector2::snappedf(real_t p_step) const {
	return Vector2(real_t(Math::snapped(x, p_step)), real_t(Math::snapped(y, p_step)));
}

Vector2 Vector2::clamp(const Vector2 &p_min, const Vector2 &p_max) const {
	return Vector2(Math::clamp(x, p_min.x, p_max.x), Math::clamp(y, p_min.y, p_max.y));
}

Vector2 Vector2::clampf(real_t p_min, real_t p_max) const {
	return Vector2(Math::clamp(x, p_min, p_max), Math::clamp(y, p_min, p_max));
}

Vector2 Vector2::slerp(const Vector2 &p_to, real_t p_weight) const {
	const real_t start_length_sq = length_squared();
	const real_t end_length_sq = p_to.length_squared();
	if (start_length_sq == 0.0f || end_length_sq == 0.0f) {
		// A zero vector has no direction to turn from.
		return lerp(p_to, p_weight);
	}
	const real_t start_length = Math::sqrt(start_length_sq);
	const real_t result_length = Math::lerp(start_length, Math::sqrt(end_length_sq), p_weight);
	const real_t angle = angle_to(p_to);
	return rotated(angle * p_weight) * (result_length / start_length);
}

Vector2 Vector2::cubic_interpolate(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b,
		real_t p_weight) const {
	return Vector2(Math::cubic_interpolate(x, p_b.x, p_pre_a.x, p_post_b.x, p_weight),
			Math::cubic_interpolate(y, p_b.y, p_pre_a.y, p_post_b.y, p_weight));
}

Vector2 Vector2::cubic_interpolate_in_time(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b,
		real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	return Vector2(
			Math::cubic_interpolate_in_time(x, p_b.x, p_pre_a.x, p_post_b.x, p_weight, p_b_t, p_pre_a_t, p_post_b_t),
			Math::cubic_interpolate_in_time(y, p_b.y, p_pre_a.y, p_post_b.y, p_weight, p_b_t, p_pre_a_t, p_post_b_t));
}

Vector2 Vector2::bezier_interpolate(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end,
		real_t p_t) const {
	return Vector2(Math::bezier_interpolate(x, p_control_1.x, p_control_2.x, p_end.x, p_t),
			Math::bezier_interpolate(y, p_control_1.y, p_control_2.y, p_end.y, p_t));
}

Vector2 Vector2::bezier_derivative(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end,
		real_t p_t) const {
	return Vector2(Math::bezier_derivative(x, p_control_1.x, p_control_2.x, p_end.x, p_t),
			Math::bezier_derivative(y, p_control_1.y, p_control_2.y, p_end.y, p_t));
}

Vector2 Vector2::move_toward(const Vector2 &p_to, real_t p_delta) const {
	const Vector2 v = p_to - *this;
	const real_t l = v.length();
	return (l <= p_delta || l < COMPARE_EPSILON) ? p_to : *this + v / l * p_delta;
}

Vector2::operator String() const {
	const String components[2] = { real_component_text(x, true), real_component_text(y, true) };
	return components_text(components, 2);
}
