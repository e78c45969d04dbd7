#include "core/math/vector4.h"

#include "core/math/component_text.h"
#include "core/string/ustring.h"

Vector4::Axis Vector4::min_axis_index() const {
	int32_t min_index = 0;
	for (int32_t i = 1; i < AXIS_COUNT; i++) {
		if (coord[i] <= coord[min_index]) {
			min_index = i;
		}
	}
	return Axis(min_index);
}

Vector4::Axis Vector4::max_axis_index() const {
	int32_t max_index = 0;
	for (int32_t i = 1; i < AXIS_COUNT; i++) {
		if (coord[i] > coord[max_index]) {
			max_index = i;
		}
	}
	return Axis(max_index);
}

Vector4 Vector4::min(const Vector4 &p_with) const {
	return Vector4(x < p_with.x ? x : p_with.x, y < p_with.y ? y : p_with.y, z < p_with.z ? z : p_with.z,
			w < p_with.w ? w : p_with.w);
}

Vector4 Vector4::max(const Vector4 &p_with) const {
	return Vector4(p_with.x < x ? x : p_with.x, p_with.y < y ? y : p_with.y, p_with.z < z ? z : p_with.z,
			p_with.w < w ? w : p_with.w);
}

void Vector4::normalize() {
	if (!is_finite()) {
		*this = Vector4();
		return;
	}
	const real_t length_sq = length_squared();
	if (length_sq == 0) {
		*this = Vector4();
		return;
	}
	const real_t l = Math::sqrt(length_sq);
	x /= l;
	y /= l;
	z /= l;
	w /= l;
}

Vector4 Vector4::normalized() const {
	Vector4 v = *this;
	v.normalize();
	return v;
}

Vector4 Vector4::lerp(const Vector4 &p_to, real_t p_weight) const {
	return Vector4(x + (p_to.x - x) * p_weight, y + (p_to.y - y) * p_weight, z + (p_to.z - z) * p_weight,
			w + (p_to.w - w) * p_weight);
}

Vector4 Vector4::cubic_interpolate(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b,
		real_t p_weight) const {
	Vector4 result;
	for (int32_t i = 0; i < AXIS_COUNT; i++) {
		result.coord[i] = Math::cubic_interpolate(coord[i], p_b.coord[i], p_pre_a.coord[i], p_post_b.coord[i], p_weight);
	}
	return result;
}

Vector4 Vector4::cubic_interpolate_in_time(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b,
		real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	Vector4 result;
	for (int32_t i = 0; i < AXIS_COUNT; i++) {
		result.coord[i] = Math::cubic_interpolate_in_time(coord[i], p_b.coord[i], p_pre_a.coord[i], p_post_b.coord[i],
				p_weight, p_b_t, p_pre_a_t, p_post_b_t);
	}
	return result;
}

Vector4 Vector4::posmod(real_t p_mod) const {
	return Vector4(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod), Math::fposmod(z, p_mod), Math::fposmod(w, p_mod));
}

Vector4 Vector4::posmodv(const Vector4 &p_modv) const {
	return Vector4(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y), Math::fposmod(z, p_modv.z),
			Math::fposmod(w, p_modv.w));
}

void Vector4::snap(const Vector4 &p_step) {
	for (int32_t i = 0; i < AXIS_COUNT; i++) {
		coord[i] = real_t(Math::snapped(coord[i], p_step.coord[i]));
	}
}

void Vector4::snapf(real_t p_step) {
	snap(Vector4(p_step, p_step, p_step, p_step));
}

Vector4 Vector4::snapped(const Vector4 &p_step) const {
	Vector4 v = *this;
	v.snap(p_step);
	return v;
}

Vector4 Vector4::snappedf(real_t p_step) const {
	Vector4 v = *this;
	v.snapf(p_step);
	return v;
}

Vector4 Vector4::clamp(const Vector4 &p_min, const Vector4 &p_max) const {
	return Vector4(Math::clamp(x, p_min.x, p_max.x), Math::clamp(y, p_min.y, p_max.y), Math::clamp(z, p_min.z, p_max.z),
			Math::clamp(w, p_min.w, p_max.w));
}

Vector4 Vector4::clampf(real_t p_min, real_t p_max) const {
	return clamp(Vector4(p_min, p_min, p_min, p_min), Vector4(p_max, p_max, p_max, p_max));
}

bool Vector4::is_equal_approx(const Vector4 &p_v) const {
	return Math::is_equal_approx(x, p_v.x) && Math::is_equal_approx(y, p_v.y) && Math::is_equal_approx(z, p_v.z) &&
			Math::is_equal_approx(w, p_v.w);
}

bool Vector4::is_zero_approx() const {
	return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z) && Math::is_zero_approx(w);
}

bool Vector4::is_finite() const {
	return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w);
}

bool Vector4::is_same(const Vector4 &p_v) const {
	return Math::is_identical(x, p_v.x) && Math::is_identical(y, p_v.y) && Math::is_identical(z, p_v.z) &&
			Math::is_identical(w, p_v.w);
}

Vector4::operator String() const {
	const String components[4] = { real_component_text(x, true), real_component_text(y, true), real_component_text(z, true), real_component_text(w, true) };
	return components_text(components, 4);
}
