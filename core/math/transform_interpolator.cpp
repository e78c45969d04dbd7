#include "core/math/transform_interpolator.h"

#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"

namespace {
constexpr real_t UNIT_LENGTH_TOLERANCE = 0.001f;
constexpr real_t SMALLEST_AXIS_LENGTH_SQUARED = 0.00001f;
constexpr real_t DETERMINANT_TOLERANCE = 0.01f;
constexpr real_t ORTHOGONAL_TOLERANCE = 0.01f;
constexpr real_t SAME_ROTATION_THRESHOLD = 0.00001f;
constexpr real_t SLERP_THRESHOLD = 0.00001f;
constexpr real_t ZERO_ROW_LENGTH_SQUARED = 0.00000001f;
constexpr real_t ZERO_ROW_DIAGONAL = 0.0001f;
constexpr real_t SMALLEST_CROSS_LENGTH = 0.001f;
constexpr real_t SMALLEST_COSINE = 0.9995f;
} // namespace

void TransformInterpolator::interpolate_transform_2d(const Transform2D &p_prev, const Transform2D &p_curr,
		Transform2D &r_result, real_t p_fraction) {
	if ((p_prev.determinant() >= 0.0f) == (p_curr.determinant() >= 0.0f)) {
		r_result = p_prev.interpolate_with(p_curr, p_fraction);
		return;
	}
	const Vector2 origin = p_prev.columns[2] + (p_curr.columns[2] - p_prev.columns[2]) * p_fraction;
	r_result = Transform2D(p_curr.columns[0], p_curr.columns[1], origin);
}

void TransformInterpolator::interpolate_transform_3d(const Transform3D &p_prev, const Transform3D &p_curr,
		Transform3D &r_result, real_t p_fraction) {
	r_result.origin = p_prev.origin + (p_curr.origin - p_prev.origin) * p_fraction;
	interpolate_basis(p_prev.basis, p_curr.basis, r_result.basis, p_fraction);
}

void TransformInterpolator::interpolate_transform_3d_via_method(const Transform3D &p_prev, const Transform3D &p_curr,
		Transform3D &r_result, real_t p_fraction, Method p_method) {
	r_result.origin = p_prev.origin + (p_curr.origin - p_prev.origin) * p_fraction;
	interpolate_basis_via_method(p_prev.basis, p_curr.basis, r_result.basis, p_fraction, p_method);
}

void TransformInterpolator::interpolate_basis(const Basis &p_prev, const Basis &p_curr, Basis &r_result,
		real_t p_fraction) {
	interpolate_basis_via_method(p_prev, p_curr, r_result, p_fraction, find_method(p_prev, p_curr));
}

void TransformInterpolator::interpolate_basis_via_method(const Basis &p_prev, const Basis &p_curr, Basis &r_result,
		real_t p_fraction, Method p_method) {
	switch (p_method) {
		case INTERP_SLERP:
			r_result = basis_slerp_raw(p_prev, p_curr, p_fraction);
			return;
		case INTERP_SCALED_SLERP:
			interpolate_basis_scaled_slerp(p_prev, p_curr, r_result, p_fraction);
			return;
		default:
			interpolate_basis_linear(p_prev, p_curr, r_result, p_fraction);
			return;
	}
}

TransformInterpolator::Method TransformInterpolator::find_method(const Basis &p_a, const Basis &p_b) {
	Quaternion q0;
	const Method method_a = test_basis(p_a, q0);
	if (method_a == INTERP_LERP) {
		return method_a;
	}
	Quaternion q1;
	const Method method_b = test_basis(p_b, q1);
	if (method_b == INTERP_LERP) {
		return method_b;
	}
	// q and -q are the same rotation.
	const real_t d = q0.dot(q1);
	if (1.0f - Math::abs(d) > SAME_ROTATION_THRESHOLD) {
		return method_b;
	}
	return INTERP_LERP;
}

void TransformInterpolator::interpolate_basis_linear(const Basis &p_prev, const Basis &p_curr, Basis &r_result,
		real_t p_fraction) {
	r_result = p_prev.lerp(p_curr, p_fraction);
	// Keep a row blended through zero from collapsing the basis entirely.
	for (int32_t n = 0; n < 3; n++) {
		if (r_result.rows[n].length_squared() < ZERO_ROW_LENGTH_SQUARED) {
			r_result.rows[n][n] = ZERO_ROW_DIAGONAL;
		}
	}
}

void TransformInterpolator::interpolate_basis_scaled_slerp(Basis p_prev, Basis p_curr, Basis &r_result,
		real_t p_fraction) {
	const Vector3 lengths_prev = basis_orthonormalize(p_prev);
	const Vector3 lengths_curr = basis_orthonormalize(p_curr);
	r_result = basis_slerp_raw(p_prev, p_curr, p_fraction);
	const Vector3 lengths = lengths_prev + (lengths_curr - lengths_prev) * p_fraction;
	r_result.rows[0] *= lengths;
	r_result.rows[1] *= lengths;
	r_result.rows[2] *= lengths;
}

Basis TransformInterpolator::basis_slerp_raw(const Basis &p_from, const Basis &p_to, real_t p_fraction) {
	const Quaternion from = basis_to_quat_raw(p_from);
	const Quaternion to = basis_to_quat_raw(p_to);
	return Basis(quat_slerp_raw(from, to, p_fraction));
}

Quaternion TransformInterpolator::quat_slerp_raw(const Quaternion &p_from, const Quaternion &p_to, real_t p_fraction) {
	Quaternion to = p_to;
	real_t cos_omega = p_from.dot(to);
	if (cos_omega < 0.0f) {
		cos_omega = -cos_omega;
		to = -to;
	}
	real_t scale_from;
	real_t scale_to;
	if (1.0f - cos_omega > SLERP_THRESHOLD) {
		const real_t omega = Math::acos(cos_omega);
		const real_t sin_omega = Math::sin(omega);
		scale_from = Math::sin((1.0f - p_fraction) * omega) / sin_omega;
		scale_to = Math::sin(p_fraction * omega) / sin_omega;
	} else {
		scale_from = 1.0f - p_fraction;
		scale_to = p_fraction;
	}
	return Quaternion(p_from.x * scale_from + to.x * scale_to, p_from.y * scale_from + to.y * scale_to,
			p_from.z * scale_from + to.z * scale_to, p_from.w * scale_from + to.w * scale_to);
}

Quaternion TransformInterpolator::basis_to_quat_raw(const Basis &p_basis) {
	const Vector3 *r = p_basis.rows;
	const real_t trace = r[0][0] + r[1][1] + r[2][2];
	real_t q[4];
	if (trace > 0.0f) {
		const real_t s = Math::sqrt(trace + 1.0f);
		q[3] = s * 0.5f;
		const real_t k = 0.5f / s;
		q[0] = (r[2][1] - r[1][2]) * k;
		q[1] = (r[0][2] - r[2][0]) * k;
		q[2] = (r[1][0] - r[0][1]) * k;
	} else {
		const int32_t i = r[1][1] > r[0][0] ? (r[2][2] > r[1][1] ? 2 : 1) : (r[2][2] > r[0][0] ? 2 : 0);
		const int32_t j = (i + 1) % 3;
		const int32_t k = (i + 2) % 3;
		const real_t s = Math::sqrt(r[i][i] - r[j][j] - r[k][k] + 1.0f);
		q[i] = s * 0.5f;
		const real_t t = 0.5f / s;
		q[3] = (r[k][j] - r[j][k]) * t;
		q[j] = (r[j][i] + r[i][j]) * t;
		q[k] = (r[k][i] + r[i][k]) * t;
	}
	return Quaternion(q[0], q[1], q[2], q[3]);
}

Vector3 TransformInterpolator::basis_orthonormalize(Basis &r_basis) {
	Vector3 x = r_basis.get_column(0);
	Vector3 y = r_basis.get_column(1);
	Vector3 z = r_basis.get_column(2);
	Vector3 lengths;
	lengths.x = vec3_normalize(x);
	y = y - x * x.dot(y);
	lengths.y = vec3_normalize(y);
	z = z - x * x.dot(z) - y * y.dot(z);
	lengths.z = vec3_normalize(z);
	r_basis.set_columns(x, y, z);
	return lengths;
}

real_t TransformInterpolator::vec3_normalize(Vector3 &r_vec) {
	const real_t length_sq = r_vec.length_squared();
	if (length_sq == 0.0f) {
		r_vec = Vector3();
		return 0.0f;
	}
	const real_t length = Math::sqrt(length_sq);
	r_vec /= length;
	return length;
}

TransformInterpolator::Method TransformInterpolator::test_basis(Basis p_basis, Quaternion &r_quat) {
	const Vector3 lengths_sq(p_basis.get_column(0).length_squared(), p_basis.get_column(1).length_squared(),
			p_basis.get_column(2).length_squared());
	Method method = INTERP_SLERP;
	if (!Math::is_equal_approx(lengths_sq.x, 1.0f, UNIT_LENGTH_TOLERANCE) ||
			!Math::is_equal_approx(lengths_sq.y, 1.0f, UNIT_LENGTH_TOLERANCE) ||
			!Math::is_equal_approx(lengths_sq.z, 1.0f, UNIT_LENGTH_TOLERANCE)) {
		if (lengths_sq.x < SMALLEST_AXIS_LENGTH_SQUARED || lengths_sq.y < SMALLEST_AXIS_LENGTH_SQUARED ||
				lengths_sq.z < SMALLEST_AXIS_LENGTH_SQUARED) {
			return INTERP_LERP;
		}
		for (int32_t c = 0; c < 3; c++) {
			p_basis.set_column(c, p_basis.get_column(c) / Math::sqrt(lengths_sq[c]));
		}
		method = INTERP_SCALED_SLERP;
	}
	// A mirror or a sheared basis has no rotation to blend.
	if (!Math::is_equal_approx(p_basis.determinant(), 1.0f, DETERMINANT_TOLERANCE)) {
		return INTERP_LERP;
	}
	if (!basis_is_orthogonal(p_basis, ORTHOGONAL_TOLERANCE)) {
		return INTERP_LERP;
	}
	r_quat = basis_to_quat_raw(p_basis);
	if (!r_quat.is_normalized()) {
		return INTERP_LERP;
	}
	return method;
}

bool TransformInterpolator::basis_is_orthogonal(const Basis &p_basis, real_t p_tolerance) {
	const Basis product = p_basis * p_basis.transposed();
	for (int32_t i = 0; i < 3; i++) {
		for (int32_t j = 0; j < 3; j++) {
			const real_t expected = i == j ? 1.0f : 0.0f;
			if (!Math::is_equal_approx(product.rows[i][j], expected, p_tolerance)) {
				return false;
			}
		}
	}
	return true;
}

bool TransformInterpolator::basis_is_orthogonal_any_scale(const Basis &p_basis) {
	Vector3 cross = p_basis.get_column(0).cross(p_basis.get_column(1));
	if (vec3_normalize(cross) < SMALLEST_CROSS_LENGTH) {
		return false;
	}
	if (cross.dot(p_basis.get_column(2)) < SMALLEST_COSINE) {
		return false;
	}
	cross = p_basis.get_column(1).cross(p_basis.get_column(2));
	if (vec3_normalize(cross) < SMALLEST_CROSS_LENGTH) {
		return false;
	}
	if (cross.dot(p_basis.get_column(0)) < SMALLEST_COSINE) {
		return false;
	}
	return true;
}

real_t TransformInterpolator::checksum_transform_3d(const Transform3D &p_transform) {
	const Vector3 &o = p_transform.origin;
	const Basis &b = p_transform.basis;
	real_t sum = o.x + o.y + o.z;
	sum -= b.rows[0].x + b.rows[0].y + b.rows[0].z;
	sum += b.rows[1].x + b.rows[1].y + b.rows[1].z;
	sum -= b.rows[2].x + b.rows[2].y + b.rows[2].z;
	return sum;
}
