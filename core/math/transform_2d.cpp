#include "core/math/transform_2d.h"

#include "core/string/ustring.h"

#include <utility>

namespace {
constexpr real_t TRANSFORM_2D_HALF_PI = real_t(Math::PI / 2.0);
} // namespace

Transform2D::Transform2D(real_t p_rotation, const Vector2 &p_position) {
	const real_t cosine = Math::cos(p_rotation);
	const real_t sine = Math::sin(p_rotation);
	columns[0] = Vector2(cosine, sine);
	columns[1] = Vector2(-sine, cosine);
	columns[2] = p_position;
}

Transform2D::Transform2D(real_t p_rotation, const Vector2 &p_scale, real_t p_skew, const Vector2 &p_position) {
	columns[0] = Vector2(Math::cos(p_rotation) * p_scale.x, Math::sin(p_rotation) * p_scale.x);
	columns[1] = Vector2(-Math::sin(p_rotation + p_skew) * p_scale.y, Math::cos(p_rotation + p_skew) * p_scale.y);
	columns[2] = p_position;
}

void Transform2D::invert() {
	std::swap(columns[0].y, columns[1].x);
	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::inverse() const {
	Transform2D t = *this;
	t.invert();
	return t;
}

void Transform2D::affine_invert() {
	const real_t det = determinant();
	const real_t inverse_det = 1.0f / det;
	std::swap(columns[0].x, columns[1].y);
	columns[0] *= Vector2(inverse_det, -inverse_det);
	columns[1] *= Vector2(-inverse_det, inverse_det);
	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::affine_inverse() const {
	Transform2D t = *this;
	t.affine_invert();
	return t;
}

real_t Transform2D::get_rotation() const {
	return Math::atan2(columns[0].y, columns[0].x);
}

void Transform2D::set_rotation(real_t p_rotation) {
	const Vector2 kept_scale = get_scale();
	const real_t cosine = Math::cos(p_rotation);
	const real_t sine = Math::sin(p_rotation);
	columns[0] = Vector2(cosine, sine);
	columns[1] = Vector2(-sine, cosine);
	set_scale(kept_scale);
}

Vector2 Transform2D::get_scale() const {
	const real_t det_sign = Math::sign(determinant());
	return Vector2(columns[0].length(), det_sign * columns[1].length());
}

void Transform2D::set_scale(const Vector2 &p_scale) {
	columns[0].normalize();
	columns[1].normalize();
	columns[0] *= p_scale.x;
	columns[1] *= p_scale.y;
}

real_t Transform2D::get_skew() const {
	const real_t det_sign = Math::sign(determinant());
	return Math::acos(columns[0].normalized().dot(columns[1].normalized() * det_sign)) - TRANSFORM_2D_HALF_PI;
}

void Transform2D::set_skew(real_t p_skew) {
	const real_t det_sign = Math::sign(determinant());
	columns[1] = columns[0].rotated(TRANSFORM_2D_HALF_PI + p_skew).normalized() * det_sign * columns[1].length();
}

void Transform2D::rotate(real_t p_angle) {
	*this = Transform2D(p_angle, Vector2()) * (*this);
}

Transform2D Transform2D::rotated(real_t p_angle) const {
	return Transform2D(p_angle, Vector2()) * (*this);
}

Transform2D Transform2D::rotated_local(real_t p_angle) const {
	const real_t cosine = Math::cos(p_angle);
	const real_t sine = Math::sin(p_angle);
	return Transform2D(columns[0] * cosine + columns[1] * sine, columns[1] * cosine - columns[0] * sine, columns[2]);
}

void Transform2D::scale(const Vector2 &p_scale) {
	scale_basis(p_scale);
	columns[2] *= p_scale;
}

Transform2D Transform2D::scaled(const Vector2 &p_scale) const {
	Transform2D t = *this;
	t.scale(p_scale);
	return t;
}

Transform2D Transform2D::scaled_local(const Vector2 &p_scale) const {
	return Transform2D(columns[0] * p_scale.x, columns[1] * p_scale.y, columns[2]);
}

void Transform2D::scale_basis(const Vector2 &p_scale) {
	columns[0] *= p_scale;
	columns[1] *= p_scale;
}

void Transform2D::translate_local(real_t p_tx, real_t p_ty) {
	translate_local(Vector2(p_tx, p_ty));
}

void Transform2D::translate_local(const Vector2 &p_translation) {
	columns[2] += basis_xform(p_translation);
}

Transform2D Transform2D::translated(const Vector2 &p_offset) const {
	return Transform2D(columns[0], columns[1], columns[2] + p_offset);
}

Transform2D Transform2D::translated_local(const Vector2 &p_offset) const {
	return Transform2D(columns[0], columns[1], columns[2] + basis_xform(p_offset));
}

void Transform2D::orthonormalize() {
	Vector2 x = columns[0];
	Vector2 y = columns[1];
	x.normalize();
	y = y - x * x.dot(y);
	y.normalize();
	columns[0] = x;
	columns[1] = y;
}

Transform2D Transform2D::orthonormalized() const {
	Transform2D t = *this;
	t.orthonormalize();
	return t;
}

Transform2D Transform2D::looking_at(const Vector2 &p_target) const {
	Transform2D result(get_rotation(), get_origin());
	const Vector2 target_position = affine_inverse().xform(p_target);
	result.set_rotation(result.get_rotation() + (target_position * get_scale()).angle());
	return result;
}

Transform2D Transform2D::interpolate_with(const Transform2D &p_transform, real_t p_weight) const {
	return Transform2D(Math::lerp_angle(get_rotation(), p_transform.get_rotation(), p_weight),
			get_scale().lerp(p_transform.get_scale(), p_weight),
			Math::lerp_angle(get_skew(), p_transform.get_skew(), p_weight),
			get_origin().lerp(p_transform.get_origin(), p_weight));
}

bool Transform2D::is_conformal() const {
	const Vector2 &x = columns[0];
	const Vector2 &y = columns[1];
	// Uniform scale with rotation, or the same mirrored.
	if (Math::is_equal_approx(x.x, y.y) && Math::is_equal_approx(x.y, -y.x)) {
		return true;
	}
	return Math::is_equal_approx(x.x, -y.y) && Math::is_equal_approx(x.y, y.x);
}

bool Transform2D::is_equal_approx(const Transform2D &p_transform) const {
	return columns[0].is_equal_approx(p_transform.columns[0]) && columns[1].is_equal_approx(p_transform.columns[1]) &&
			columns[2].is_equal_approx(p_transform.columns[2]);
}

bool Transform2D::is_finite() const {
	return columns[0].is_finite() && columns[1].is_finite() && columns[2].is_finite();
}

bool Transform2D::is_same(const Transform2D &p_transform) const {
	return columns[0].is_same(p_transform.columns[0]) && columns[1].is_same(p_transform.columns[1]) &&
			columns[2].is_same(p_transform.columns[2]);
}

Transform2D Transform2D::operator*(const Transform2D &p_transform) const {
	Transform2D t = *this;
	t *= p_transform;
	return t;
}

void Transform2D::operator*=(const Transform2D &p_transform) {
	columns[2] = xform(p_transform.columns[2]);
	const Vector2 x = basis_xform(p_transform.columns[0]);
	const Vector2 y = basis_xform(p_transform.columns[1]);
	columns[0] = x;
	columns[1] = y;
}

Transform2D::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", O: " + String(columns[2]) + "]";
}
