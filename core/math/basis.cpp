#include "core/math/basis.h"

#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"

#include <cmath>
#include <utility>

namespace {
// Past this magnitude of the test element the middle angle is taken as +-pi/2 (gimbal lock).
// The single-precision float 1 - 2^-22.
constexpr real_t EULER_LIMIT = 1.0f - 0x1p-22f;
constexpr real_t HALF_PI = real_t(Math::PI / 2.0);
} // namespace

void Basis::set_column(int32_t p_index, const Vector3 &p_value) {
	rows[0][p_index] = p_value.x;
	rows[1][p_index] = p_value.y;
	rows[2][p_index] = p_value.z;
}

void Basis::set_columns(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z) {
	set_column(0, p_x);
	set_column(1, p_y);
	set_column(2, p_z);
}

void Basis::invert() {
	const auto cofactor = [this](int32_t p_row1, int32_t p_col1, int32_t p_row2, int32_t p_col2) {
		return rows[p_row1][p_col1] * rows[p_row2][p_col2] - rows[p_row1][p_col2] * rows[p_row2][p_col1];
	};
	const real_t co[3] = { cofactor(1, 1, 2, 2), cofactor(1, 2, 2, 0), cofactor(1, 0, 2, 1) };
	const real_t det = rows[0][0] * co[0] + rows[0][1] * co[1] + rows[0][2] * co[2];
	const real_t s = 1.0f / det;
	*this = Basis(co[0] * s, cofactor(0, 2, 2, 1) * s, cofactor(0, 1, 1, 2) * s, //
			co[1] * s, cofactor(0, 0, 2, 2) * s, cofactor(0, 2, 1, 0) * s, //
			co[2] * s, cofactor(0, 1, 2, 0) * s, cofactor(0, 0, 1, 1) * s);
}

Basis Basis::inverse() const {
	Basis b = *this;
	b.invert();
	return b;
}

void Basis::transpose() {
	std::swap(rows[0][1], rows[1][0]);
	std::swap(rows[0][2], rows[2][0]);
	std::swap(rows[1][2], rows[2][1]);
}

Basis Basis::transposed() const {
	Basis b = *this;
	b.transpose();
	return b;
}

real_t Basis::determinant() const {
	return rows[0][0] * (rows[1][1] * rows[2][2] - rows[2][1] * rows[1][2]) -
			rows[1][0] * (rows[0][1] * rows[2][2] - rows[2][1] * rows[0][2]) +
			rows[2][0] * (rows[0][1] * rows[1][2] - rows[1][1] * rows[0][2]);
}

void Basis::orthonormalize() {
	Vector3 x = get_column(0);
	Vector3 y = get_column(1);
	Vector3 z = get_column(2);
	x.normalize();
	y = y - x * x.dot(y);
	y.normalize();
	z = z - x * x.dot(z) - y * y.dot(z);
	z.normalize();
	set_columns(x, y, z);
}

Basis Basis::orthonormalized() const {
	Basis b = *this;
	b.orthonormalize();
	return b;
}

void Basis::orthogonalize() {
	// Orthonormalising keeps the handedness, so the column lengths go back without the determinant's
	// sign: scaling by the signed scale would flip all three columns of a mirrored basis.
	const Vector3 lengths = get_scale().abs();
	orthonormalize();
	scale_local(lengths);
}

Basis Basis::orthogonalized() const {
	Basis b = *this;
	b.orthogonalize();
	return b;
}

bool Basis::is_orthogonal() const {
	const Vector3 x = get_column(0);
	const Vector3 y = get_column(1);
	const Vector3 z = get_column(2);
	return Math::is_zero_approx(x.dot(y)) && Math::is_zero_approx(x.dot(z)) && Math::is_zero_approx(y.dot(z));
}

bool Basis::is_orthonormal() const {
	const Vector3 x = get_column(0);
	const Vector3 y = get_column(1);
	const Vector3 z = get_column(2);
	return Math::is_equal_approx(x.length_squared(), 1.0f) && Math::is_equal_approx(y.length_squared(), 1.0f) &&
			Math::is_equal_approx(z.length_squared(), 1.0f) && is_orthogonal();
}

bool Basis::is_conformal() const {
	const real_t x_length_sq = get_column(0).length_squared();
	return Math::is_equal_approx(x_length_sq, get_column(1).length_squared()) &&
			Math::is_equal_approx(x_length_sq, get_column(2).length_squared()) && is_orthogonal();
}

bool Basis::is_diagonal() const {
	return Math::is_zero_approx(rows[0][1]) && Math::is_zero_approx(rows[0][2]) && Math::is_zero_approx(rows[1][0]) &&
			Math::is_zero_approx(rows[1][2]) && Math::is_zero_approx(rows[2][0]) && Math::is_zero_approx(rows[2][1]);
}

bool Basis::is_rotation() const {
	return is_conformal() && Math::is_equal_approx(determinant(), 1.0f, NORMALIZED_EPSILON);
}

bool Basis::is_equal_approx(const Basis &p_basis) const {
	return rows[0].is_equal_approx(p_basis.rows[0]) && rows[1].is_equal_approx(p_basis.rows[1]) &&
			rows[2].is_equal_approx(p_basis.rows[2]);
}

bool Basis::is_same(const Basis &p_basis) const {
	return rows[0].is_same(p_basis.rows[0]) && rows[1].is_same(p_basis.rows[1]) && rows[2].is_same(p_basis.rows[2]);
}

bool Basis::is_finite() const {
	return rows[0].is_finite() && rows[1].is_finite() && rows[2].is_finite();
}

void Basis::rotate(const Vector3 &p_axis, real_t p_angle) {
	*this = Basis(p_axis, p_angle) * (*this);
}

Basis Basis::rotated(const Vector3 &p_axis, real_t p_angle) const {
	return Basis(p_axis, p_angle) * (*this);
}

void Basis::rotate_local(const Vector3 &p_axis, real_t p_angle) {
	*this = rotated_local(p_axis, p_angle);
}

Basis Basis::rotated_local(const Vector3 &p_axis, real_t p_angle) const {
	return (*this) * Basis(p_axis, p_angle);
}

void Basis::rotate(const Vector3 &p_euler, EulerOrder p_order) {
	*this = from_euler(p_euler, p_order) * (*this);
}

Basis Basis::rotated(const Vector3 &p_euler, EulerOrder p_order) const {
	return from_euler(p_euler, p_order) * (*this);
}

void Basis::rotate(const Quaternion &p_quaternion) {
	*this = Basis(p_quaternion) * (*this);
}

Basis Basis::rotated(const Quaternion &p_quaternion) const {
	return Basis(p_quaternion) * (*this);
}

void Basis::rotate_from_to(const Vector3 &p_start, const Vector3 &p_end) {
	const Vector3 axis = p_start.cross(p_end).normalized();
	if (axis.length_squared() == 0.0f) {
		return;
	}
	const real_t angle = Math::acos(Math::clamp(p_start.dot(p_end), -1.0f, 1.0f));
	*this = Basis(axis, angle) * (*this);
}

Vector3 Basis::get_euler(EulerOrder p_order) const {
	const real_t r00 = rows[0][0], r01 = rows[0][1], r02 = rows[0][2];
	const real_t r10 = rows[1][0], r11 = rows[1][1], r12 = rows[1][2];
	const real_t r20 = rows[2][0], r21 = rows[2][1], r22 = rows[2][2];
	// In each order a NaN test element fails the first comparison and takes the gimbal-lock branch.
	switch (p_order) {
		case EULER_ORDER_XYZ:
			if (r02 < EULER_LIMIT) {
				if (r02 > -EULER_LIMIT) {
					// A pure rotation about Y gets its angle without the asin's loss of precision.
					if (r10 == 0.0f && r01 == 0.0f && r12 == 0.0f && r21 == 0.0f && r11 == 1.0f) {
						return Vector3(0, Math::atan2(r02, r00), 0);
					}
					return Vector3(Math::atan2(-r12, r22), Math::asin(r02), Math::atan2(-r01, r00));
				}
				return Vector3(Math::atan2(r21, r11), -HALF_PI, 0);
			}
			return Vector3(Math::atan2(r21, r11), HALF_PI, 0);
		case EULER_ORDER_XZY:
			if (r01 < EULER_LIMIT) {
				if (r01 > -EULER_LIMIT) {
					return Vector3(Math::atan2(r21, r11), Math::atan2(r02, r00), Math::asin(-r01));
				}
				return Vector3(-Math::atan2(r12, r22), 0, HALF_PI);
			}
			return Vector3(-Math::atan2(r12, r22), 0, -HALF_PI);
		case EULER_ORDER_YXZ:
			if (r12 < EULER_LIMIT) {
				if (r12 > -EULER_LIMIT) {
					// A pure rotation about X gets its angle without the asin's loss of precision.
					if (r10 == 0.0f && r01 == 0.0f && r02 == 0.0f && r20 == 0.0f && r00 == 1.0f) {
						return Vector3(Math::atan2(-r12, r11), 0, 0);
					}
					return Vector3(Math::asin(-r12), Math::atan2(r02, r22), Math::atan2(r10, r11));
				}
				return Vector3(HALF_PI, Math::atan2(r01, r00), 0);
			}
			return Vector3(-HALF_PI, -Math::atan2(r01, r00), 0);
		case EULER_ORDER_YZX:
			if (r10 < EULER_LIMIT) {
				if (r10 > -EULER_LIMIT) {
					return Vector3(Math::atan2(-r12, r11), Math::atan2(-r20, r00), Math::asin(r10));
				}
				return Vector3(Math::atan2(r21, r22), 0, -HALF_PI);
			}
			return Vector3(Math::atan2(r21, r22), 0, HALF_PI);
		case EULER_ORDER_ZXY:
			if (r21 < EULER_LIMIT) {
				if (r21 > -EULER_LIMIT) {
					return Vector3(Math::asin(r21), Math::atan2(-r20, r22), Math::atan2(-r01, r11));
				}
				return Vector3(-HALF_PI, Math::atan2(r02, r00), 0);
			}
			return Vector3(HALF_PI, Math::atan2(r02, r00), 0);
		case EULER_ORDER_ZYX:
			if (r20 < EULER_LIMIT) {
				if (r20 > -EULER_LIMIT) {
					return Vector3(Math::atan2(r21, r22), Math::asin(-r20), Math::atan2(r10, r00));
				}
				return Vector3(0, HALF_PI, -Math::atan2(r01, r11));
			}
			return Vector3(0, -HALF_PI, -Math::atan2(r01, r11));
	}
	FAIL_FUNC_V_MSG(Vector3(), "Invalid parameter for get_euler(order)");
}

void Basis::set_euler(const Vector3 &p_euler, EulerOrder p_order) {
	real_t c = Math::cos(p_euler.x);
	real_t s = Math::sin(p_euler.x);
	const Basis x_matrix(1, 0, 0, 0, c, -s, 0, s, c);
	c = Math::cos(p_euler.y);
	s = Math::sin(p_euler.y);
	const Basis y_matrix(c, 0, s, 0, 1, 0, -s, 0, c);
	c = Math::cos(p_euler.z);
	s = Math::sin(p_euler.z);
	const Basis z_matrix(c, -s, 0, s, c, 0, 0, 0, 1);

	switch (p_order) {
		case EULER_ORDER_XYZ:
			*this = x_matrix * y_matrix * z_matrix;
			return;
		case EULER_ORDER_XZY:
			*this = x_matrix * z_matrix * y_matrix;
			return;
		case EULER_ORDER_YXZ:
			*this = y_matrix * x_matrix * z_matrix;
			return;
		case EULER_ORDER_YZX:
			*this = y_matrix * z_matrix * x_matrix;
			return;
		case EULER_ORDER_ZXY:
			*this = z_matrix * x_matrix * y_matrix;
			return;
		case EULER_ORDER_ZYX:
			*this = z_matrix * y_matrix * x_matrix;
			return;
	}
	FAIL_FUNC_MSG("Invalid Euler order parameter.");
}

Basis Basis::from_euler(const Vector3 &p_euler, EulerOrder p_order) {
	Basis b;
	b.set_euler(p_euler, p_order);
	return b;
}

Quaternion Basis::get_quaternion() const {
	const real_t trace = rows[0][0] + rows[1][1] + rows[2][2];
	real_t q[4];
	if (trace > 0.0f) {
		const real_t s = Math::sqrt(trace + 1.0f);
		q[3] = s * 0.5f;
		const real_t f = 0.5f / s;
		q[0] = (rows[2][1] - rows[1][2]) * f;
		q[1] = (rows[0][2] - rows[2][0]) * f;
		q[2] = (rows[1][0] - rows[0][1]) * f;
	} else {
		const int32_t i = rows[0][0] < rows[1][1] ? (rows[1][1] < rows[2][2] ? 2 : 1) : (rows[0][0] < rows[2][2] ? 2 : 0);
		const int32_t j = (i + 1) % 3;
		const int32_t k = (i + 2) % 3;
		const real_t s = Math::sqrt(rows[i][i] - rows[j][j] - rows[k][k] + 1.0f);
		q[i] = s * 0.5f;
		const real_t f = 0.5f / s;
		q[3] = (rows[k][j] - rows[j][k]) * f;
		q[j] = (rows[j][i] + rows[i][j]) * f;
		q[k] = (rows[k][i] + rows[i][k]) * f;
	}
	return Quaternion(q[0], q[1], q[2], q[3]);
}

void Basis::set_quaternion(const Quaternion &p_quaternion) {
	const real_t d = p_quaternion.length_squared();
	const real_t s = 2.0f / d;
	const real_t xs = p_quaternion.x * s, ys = p_quaternion.y * s, zs = p_quaternion.z * s;
	const real_t wx = p_quaternion.w * xs, wy = p_quaternion.w * ys, wz = p_quaternion.w * zs;
	const real_t xx = p_quaternion.x * xs, xy = p_quaternion.x * ys, xz = p_quaternion.x * zs;
	const real_t yy = p_quaternion.y * ys, yz = p_quaternion.y * zs, zz = p_quaternion.z * zs;
	*this = Basis(1.0f - (yy + zz), xy - wz, xz + wy, //
			xy + wz, 1.0f - (xx + zz), yz - wx, //
			xz - wy, yz + wx, 1.0f - (xx + yy));
}

void Basis::get_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	const real_t r00 = rows[0][0], r01 = rows[0][1], r02 = rows[0][2];
	const real_t r10 = rows[1][0], r11 = rows[1][1], r12 = rows[1][2];
	const real_t r20 = rows[2][0], r21 = rows[2][1], r22 = rows[2][2];

	if (Math::is_zero_approx(r01 - r10) && Math::is_zero_approx(r02 - r20) && Math::is_zero_approx(r12 - r21)) {
		// Symmetric: either no rotation or a half turn.
		if (is_diagonal() && Math::abs(r00 + r11 + r22 - 3.0f) < 0.00003f) {
			r_axis = Vector3(0, 1, 0);
			r_angle = 0;
			return;
		}
		r_angle = real_t(Math::PI);
		const real_t xx = (r00 + 1.0f) / 2.0f;
		const real_t yy = (r11 + 1.0f) / 2.0f;
		const real_t zz = (r22 + 1.0f) / 2.0f;
		const real_t xy = (r01 + r10) / 4.0f;
		const real_t xz = (r02 + r20) / 4.0f;
		const real_t yz = (r12 + r21) / 4.0f;
		constexpr real_t HALF_SQRT2 = 0.70710677f;
		if (xx > yy && xx > zz) {
			if (xx < COMPARE_EPSILON) {
				r_axis = Vector3(0, HALF_SQRT2, HALF_SQRT2);
			} else {
				const real_t x = Math::sqrt(xx);
				r_axis = Vector3(x, xy / x, xz / x);
			}
		} else if (yy > zz) {
			if (yy < COMPARE_EPSILON) {
				r_axis = Vector3(HALF_SQRT2, 0, HALF_SQRT2);
			} else {
				const real_t y = Math::sqrt(yy);
				r_axis = Vector3(xy / y, y, yz / y);
			}
		} else {
			if (zz < COMPARE_EPSILON) {
				r_axis = Vector3(HALF_SQRT2, HALF_SQRT2, 0);
			} else {
				const real_t z = Math::sqrt(zz);
				r_axis = Vector3(xz / z, yz / z, z);
			}
		}
		return;
	}

	const double dx = double(r21 - r12);
	const double dy = double(r02 - r20);
	const double dz = double(r10 - r01);
	double s = std::sqrt(dx * dx + dy * dy + dz * dz);
	if (std::fabs(s) < 0.00001) {
		s = 1;
	}
	r_axis = Vector3(real_t(dx / s), real_t(dy / s), real_t(dz / s));
	r_angle = Math::acos((r00 + r11 + r22 - 1.0f) / 2.0f);
}

void Basis::set_axis_angle(const Vector3 &p_axis, real_t p_angle) {
	const Vector3 axis_sq(p_axis.x * p_axis.x, p_axis.y * p_axis.y, p_axis.z * p_axis.z);
	const real_t cosine = Math::cos(p_angle);
	const real_t sine = Math::sin(p_angle);
	const real_t k = 1.0f - cosine;
	rows[0][0] = axis_sq.x + cosine * (1.0f - axis_sq.x);
	rows[1][1] = axis_sq.y + cosine * (1.0f - axis_sq.y);
	rows[2][2] = axis_sq.z + cosine * (1.0f - axis_sq.z);

	real_t product = p_axis.x * p_axis.y * k;
	real_t sine_term = p_axis.z * sine;
	rows[0][1] = product - sine_term;
	rows[1][0] = product + sine_term;

	product = p_axis.x * p_axis.z * k;
	sine_term = p_axis.y * sine;
	rows[0][2] = product + sine_term;
	rows[2][0] = product - sine_term;

	product = p_axis.y * p_axis.z * k;
	sine_term = p_axis.x * sine;
	rows[1][2] = product - sine_term;
	rows[2][1] = product + sine_term;
}

namespace {
// The orthonormalised copy with a reflection removed by negating all nine elements; the matching
// negative sign shows in get_scale().
Basis rotation_part(Basis p_basis) {
	p_basis.orthonormalize();
	if (p_basis.determinant() < 0.0f) {
		p_basis.scale(Vector3(-1, -1, -1));
	}
	return p_basis;
}
} // namespace

Quaternion Basis::get_rotation_quaternion() const {
	return rotation_part(*this).get_quaternion();
}

Vector3 Basis::get_rotation_euler(EulerOrder p_order) const {
	return rotation_part(*this).get_euler(p_order);
}

void Basis::get_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	rotation_part(*this).get_axis_angle(r_axis, r_angle);
}

void Basis::get_rotation_axis_angle_local(Vector3 &r_axis, real_t &r_angle) const {
	rotation_part(transposed()).get_axis_angle(r_axis, r_angle);
	r_angle = -r_angle;
}

void Basis::scale(const Vector3 &p_scale) {
	rows[0] *= p_scale.x;
	rows[1] *= p_scale.y;
	rows[2] *= p_scale.z;
}

Basis Basis::scaled(const Vector3 &p_scale) const {
	Basis b = *this;
	b.scale(p_scale);
	return b;
}

void Basis::scale_local(const Vector3 &p_scale) {
	rows[0] *= p_scale;
	rows[1] *= p_scale;
	rows[2] *= p_scale;
}

Basis Basis::scaled_local(const Vector3 &p_scale) const {
	Basis b = *this;
	b.scale_local(p_scale);
	return b;
}

void Basis::scale_orthogonal(const Vector3 &p_scale) {
	*this = scaled_orthogonal(p_scale);
}

Basis Basis::scaled_orthogonal(const Vector3 &p_scale) const {
	Basis m = *this;
	Vector3 s = p_scale - Vector3(1, 1, 1);
	const bool sign = std::signbit(s.x + s.y + s.z);
	const Basis b = m.orthonormalized();
	s = b.xform_inv(s);
	Vector3 dots;
	for (int32_t i = 0; i < 3; i++) {
		for (int32_t j = 0; j < 3; j++) {
			dots[j] += s[i] * Math::abs(m.get_column(i).normalized().dot(b.get_column(j)));
		}
	}
	if (sign != std::signbit(dots.x + dots.y + dots.z)) {
		dots = -dots;
	}
	m.scale_local(Vector3(1, 1, 1) + dots);
	return m;
}

Vector3 Basis::get_scale() const {
	const real_t det_sign = Math::sign(determinant());
	return Vector3(get_column(0).length(), get_column(1).length(), get_column(2).length()) * det_sign;
}

Vector3 Basis::get_scale_unsigned() const {
	return Vector3(get_column(0).length(), get_column(1).length(), get_column(2).length());
}

Vector3 Basis::get_scale_local() const {
	const real_t det_sign = Math::sign(determinant());
	return Vector3(rows[0].length(), rows[1].length(), rows[2].length()) * det_sign;
}

real_t Basis::get_mean_scale() const {
	return (rows[0].length() + rows[1].length() + rows[2].length()) / 3.0f;
}

Vector3 Basis::split_rotation_and_scale(Basis &r_rotation) const {
	const Vector3 signed_scale = get_scale();
	r_rotation = scaled_local(Vector3(1.0f / signed_scale.x, 1.0f / signed_scale.y, 1.0f / signed_scale.z));
	return signed_scale.abs();
}

void Basis::set_euler_scale(const Vector3 &p_euler, const Vector3 &p_scale, EulerOrder p_order) {
	set_diagonal(p_scale);
	rotate(p_euler, p_order);
}

void Basis::set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale) {
	set_diagonal(p_scale);
	rotate(p_quaternion);
}

void Basis::set_axis_angle_scale(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale) {
	set_diagonal(p_scale);
	rotate(p_axis, p_angle);
}

void Basis::set_diagonal(const Vector3 &p_diagonal) {
	*this = Basis(p_diagonal.x, 0, 0, 0, p_diagonal.y, 0, 0, 0, p_diagonal.z);
}

Basis Basis::from_scale(const Vector3 &p_scale) {
	return Basis(p_scale.x, 0, 0, 0, p_scale.y, 0, 0, 0, p_scale.z);
}

Basis Basis::looking_at(const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front) {
	Vector3 v_z = p_target.normalized();
	if (!p_use_model_front) {
		v_z = -v_z;
	}
	Vector3 v_x = p_up.cross(v_z);
	if (v_x.is_zero_approx()) {
		REPORT_WARNING("Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.");
		v_x = p_up.get_any_perpendicular();
	}
	v_x.normalize();
	const Vector3 v_y = v_z.cross(v_x);
	Basis b;
	b.set_columns(v_x, v_y, v_z);
	return b;
}

Basis Basis::slerp(const Basis &p_to, real_t p_weight) const {
	const Quaternion from = get_quaternion();
	const Quaternion to = p_to.get_quaternion();
	Basis b(from.slerp(to, p_weight));
	for (int32_t i = 0; i < 3; i++) {
		const real_t from_length = rows[i].length();
		b.rows[i] *= from_length + p_weight * (p_to.rows[i].length() - from_length);
	}
	return b;
}

Basis Basis::lerp(const Basis &p_to, real_t p_weight) const {
	Basis b;
	for (int32_t i = 0; i < 3; i++) {
		b.rows[i] = rows[i].lerp(p_to.rows[i], p_weight);
	}
	return b;
}

Basis Basis::diagonalize() {
	constexpr int32_t MAX_ROTATIONS = 1024;
	constexpr real_t QUARTER_PI = real_t(Math::PI / 4.0);
	Basis accumulated;
	real_t off_diagonal = rows[0][1] * rows[0][1] + rows[0][2] * rows[0][2] + rows[1][2] * rows[1][2];
	int32_t rotations = 0;
	while (off_diagonal > 1e-10f && rotations < MAX_ROTATIONS) {
		// Pivot on the largest off-diagonal element.
		int32_t i = 0;
		int32_t j = 0;
		if (rows[0][1] * rows[0][1] > rows[0][2] * rows[0][2]) {
			if (rows[1][2] * rows[1][2] > rows[0][1] * rows[0][1]) {
				i = 1;
				j = 2;
			} else {
				i = 0;
				j = 1;
			}
		} else {
			if (rows[1][2] * rows[1][2] > rows[0][2] * rows[0][2]) {
				i = 1;
				j = 2;
			} else {
				i = 0;
				j = 2;
			}
		}
		real_t angle;
		if (Math::is_equal_approx(rows[j][j], rows[i][i])) {
			angle = QUARTER_PI;
		} else {
			angle = 0.5f * Math::atan(2.0f * rows[i][j] / (rows[j][j] - rows[i][i]));
		}
		Basis rotation;
		rotation.rows[i][i] = rotation.rows[j][j] = Math::cos(angle);
		rotation.rows[j][i] = Math::sin(angle);
		rotation.rows[i][j] = -rotation.rows[j][i];

		off_diagonal -= rows[i][j] * rows[i][j];
		*this = rotation * (*this) * rotation.transposed();
		accumulated = rotation * accumulated;
		rotations++;
	}
	return accumulated;
}

void Basis::rotate_spherical_harmonics(float *r_coefficients) const {
	float *c = r_coefficients;
	const float c1 = c[1], c2 = c[2], c3 = c[3];
	c[1] = rows[1][1] * c1 - rows[1][2] * c2 + rows[1][0] * c3;
	c[2] = -rows[2][1] * c1 + rows[2][2] * c2 - rows[2][0] * c3;
	c[3] = rows[0][1] * c1 - rows[0][2] * c2 + rows[0][0] * c3;

	const Vector3 column_0 = get_column(0);
	const Vector3 column_1 = get_column(1);
	const Vector3 column_2 = get_column(2);
	const float weight[5] = {
		c[7] + 2.0f * c[8] - c[5],
		c[4] + 1.7320509f * c[6] + c[7] + c[8],
		c[4],
		-c[7],
		-c[5],
	};
	const Vector3 direction[5] = {
		column_0,
		column_2,
		column_0 + column_1,
		column_0 + column_2,
		column_1 + column_2,
	};
	const float offset[5] = { -0.33333334f, -0.33333334f, -0.6666667f, -0.6666667f, -0.6666667f };

	float sum_xy = 0.0f, sum_yz = 0.0f, sum_zz = 0.0f, sum_xz = 0.0f, sum_xx_yy = 0.0f;
	for (int32_t k = 0; k < 5; k++) {
		const Vector3 &q = direction[k];
		const float h = weight[k];
		sum_xy += h * q.x * q.y;
		sum_yz += h * q.y * q.z;
		sum_zz += h * (q.z * q.z + offset[k]);
		sum_xz += h * q.x * q.z;
		sum_xx_yy += h * (q.x * q.x - q.y * q.y);
	}
	c[4] = sum_xy;
	c[5] = -sum_yz;
	c[6] = 0.8660254f * sum_zz;
	c[7] = -sum_xz;
	c[8] = 0.50000006f * sum_xx_yy;
}

Basis::operator String() const {
	return "[X: " + String(get_column(0)) + ", Y: " + String(get_column(1)) + ", Z: " + String(get_column(2)) + "]";
}
