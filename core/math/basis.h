#pragma once

#include "core/math/quaternion.h"
#include "core/math/vector3.h"

class String;

// The 3x3 matrix of 3D mathematics: rotation, scale, reflection and shear. Stored as three rows;
// column j is the image of local axis j. A x B applies B first.
struct [[nodiscard]] Basis {
	Vector3 rows[3] = {
		Vector3(1, 0, 0),
		Vector3(0, 1, 0),
		Vector3(0, 0, 1),
	};

	constexpr Basis() {}
	constexpr Basis(const Vector3 &p_row0, const Vector3 &p_row1, const Vector3 &p_row2) :
			rows{ p_row0, p_row1, p_row2 } {}
	constexpr Basis(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx,
			real_t p_zy, real_t p_zz) :
			rows{ Vector3(p_xx, p_xy, p_xz), Vector3(p_yx, p_yy, p_yz), Vector3(p_zx, p_zy, p_zz) } {}
	explicit Basis(const Quaternion &p_quaternion) { set_quaternion(p_quaternion); }
	Basis(const Quaternion &p_quaternion, const Vector3 &p_scale) { set_quaternion_scale(p_quaternion, p_scale); }
	// The axis is used as given: it should be of unit length.
	Basis(const Vector3 &p_axis, real_t p_angle) { set_axis_angle(p_axis, p_angle); }
	Basis(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale) { set_axis_angle_scale(p_axis, p_angle, p_scale); }

	// p_row is 0 to 2.
	constexpr const Vector3 &operator[](int32_t p_row) const { return rows[p_row]; }
	constexpr Vector3 &operator[](int32_t p_row) { return rows[p_row]; }

	// p_index is 0 to 2.
	Vector3 get_column(int32_t p_index) const { return Vector3(rows[0][p_index], rows[1][p_index], rows[2][p_index]); }
	void set_column(int32_t p_index, const Vector3 &p_value);
	void set_columns(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z);

	void invert();
	// Adjugate over determinant; a singular basis gives non-finite elements.
	Basis inverse() const;
	void transpose();
	Basis transposed() const;
	real_t determinant() const;

	// Gram-Schmidt on the columns; degenerate columns become zero vectors.
	void orthonormalize();
	Basis orthonormalized() const;
	// Orthonormalises while keeping the signed scale.
	void orthogonalize();
	Basis orthogonalized() const;

	bool is_orthogonal() const;
	bool is_orthonormal() const;
	bool is_conformal() const;
	bool is_diagonal() const;
	bool is_rotation() const;
	bool is_equal_approx(const Basis &p_basis) const;
	// All nine elements identical, NaN matching NaN.
	bool is_same(const Basis &p_basis) const;
	bool is_finite() const;

	// Global rotations (new x basis) and local ones (basis x new).
	void rotate(const Vector3 &p_axis, real_t p_angle);
	Basis rotated(const Vector3 &p_axis, real_t p_angle) const;
	void rotate_local(const Vector3 &p_axis, real_t p_angle);
	Basis rotated_local(const Vector3 &p_axis, real_t p_angle) const;
	void rotate(const Vector3 &p_euler, EulerOrder p_order);
	Basis rotated(const Vector3 &p_euler, EulerOrder p_order) const;
	void rotate(const Quaternion &p_quaternion);
	Basis rotated(const Quaternion &p_quaternion) const;
	// Turns direction p_start onto p_end (neither is normalised); parallel ones leave the basis as it is.
	void rotate_from_to(const Vector3 &p_start, const Vector3 &p_end);

	// Euler angles of the matrix itself; an order outside the enumeration reports and gives zeros.
	Vector3 get_euler(EulerOrder p_order = EULER_ORDER_YXZ) const;
	// An order outside the enumeration reports and leaves the basis unchanged.
	void set_euler(const Vector3 &p_euler, EulerOrder p_order = EULER_ORDER_YXZ);
	static Basis from_euler(const Vector3 &p_euler, EulerOrder p_order = EULER_ORDER_YXZ);

	Quaternion get_quaternion() const;
	void set_quaternion(const Quaternion &p_quaternion);
	void get_axis_angle(Vector3 &r_axis, real_t &r_angle) const;
	void set_axis_angle(const Vector3 &p_axis, real_t p_angle);

	// The rotation part: the orthonormalised matrix with any reflection folded into the scale.
	Quaternion get_rotation_quaternion() const;
	Vector3 get_rotation_euler(EulerOrder p_order = EULER_ORDER_YXZ) const;
	void get_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const;
	void get_rotation_axis_angle_local(Vector3 &r_axis, real_t &r_angle) const;

	// Global scale (rows, diag(s) x basis) and local scale (columns, basis x diag(s)).
	void scale(const Vector3 &p_scale);
	Basis scaled(const Vector3 &p_scale) const;
	void scale_local(const Vector3 &p_scale);
	Basis scaled_local(const Vector3 &p_scale) const;
	// Scales along the basis' own, possibly sheared, axes.
	void scale_orthogonal(const Vector3 &p_scale);
	Basis scaled_orthogonal(const Vector3 &p_scale) const;

	// Column lengths with the sign of the determinant on all three (zero for a singular basis).
	Vector3 get_scale() const;
	Vector3 get_scale_unsigned() const;
	// Row lengths with the sign of the determinant.
	Vector3 get_scale_local() const;
	real_t get_mean_scale() const;
	// Writes the rotation (with any reflection) and returns the unsigned scale.
	Vector3 split_rotation_and_scale(Basis &r_rotation) const;

	// Rotation x diag(scale).
	void set_euler_scale(const Vector3 &p_euler, const Vector3 &p_scale, EulerOrder p_order = EULER_ORDER_YXZ);
	void set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale);
	void set_axis_angle_scale(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale);
	void set_diagonal(const Vector3 &p_diagonal);
	static Basis from_scale(const Vector3 &p_scale);

	// A basis looking along -Z (or +Z with the model front) toward the target, with Y near up.
	static Basis looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0), bool p_use_model_front = false);

	// Blends the rotations spherically and the row lengths linearly.
	Basis slerp(const Basis &p_to, real_t p_weight) const;
	// Element-wise blend.
	Basis lerp(const Basis &p_to, real_t p_weight) const;

	// Jacobi diagonalisation of a symmetric basis; returns the accumulated rotation.
	Basis diagonalize();
	// Rotates the nine second-order spherical-harmonic coefficients in place.
	void rotate_spherical_harmonics(float *r_coefficients) const;

	// Column 0, 1 and 2 dotted with v: the components of xform_inv.
	real_t tdotx(const Vector3 &p_v) const { return rows[0].x * p_v.x + rows[1].x * p_v.y + rows[2].x * p_v.z; }
	real_t tdoty(const Vector3 &p_v) const { return rows[0].y * p_v.x + rows[1].y * p_v.y + rows[2].y * p_v.z; }
	real_t tdotz(const Vector3 &p_v) const { return rows[0].z * p_v.x + rows[1].z * p_v.y + rows[2].z * p_v.z; }
	Vector3 xform(const Vector3 &p_v) const { return Vector3(rows[0].dot(p_v), rows[1].dot(p_v), rows[2].dot(p_v)); }
	// The transpose times v: the inverse transform for an orthonormal basis.
	Vector3 xform_inv(const Vector3 &p_v) const { return Vector3(tdotx(p_v), tdoty(p_v), tdotz(p_v)); }

	Basis operator*(const Basis &p_matrix) const {
		return Basis(p_matrix.tdotx(rows[0]), p_matrix.tdoty(rows[0]), p_matrix.tdotz(rows[0]), p_matrix.tdotx(rows[1]),
				p_matrix.tdoty(rows[1]), p_matrix.tdotz(rows[1]), p_matrix.tdotx(rows[2]), p_matrix.tdoty(rows[2]),
				p_matrix.tdotz(rows[2]));
	}
	Basis &operator*=(const Basis &p_matrix) { return *this = *this * p_matrix; }
	constexpr bool operator==(const Basis &p_matrix) const {
		return rows[0] == p_matrix.rows[0] && rows[1] == p_matrix.rows[1] && rows[2] == p_matrix.rows[2];
	}
	constexpr bool operator!=(const Basis &p_matrix) const { return !(*this == p_matrix); }

	// "[X: (..), Y: (..), Z: (..)]" with the three columns.
	operator String() const;
};

static_assert(sizeof(Basis) == 36);
