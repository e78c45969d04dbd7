#pragma once

#include "core/math/vector2.h"

class String;

// The affine transform of 2D nodes, canvas items and controls: two axis columns (rotation, scale,
// skew, reflection) and the origin. A x B applies B first.
struct [[nodiscard]] Transform2D {
	// The X axis, the Y axis and the origin.
	Vector2 columns[3] = {
		Vector2(1, 0),
		Vector2(0, 1),
		Vector2(0, 0),
	};

	constexpr Transform2D() {}
	constexpr Transform2D(const Vector2 &p_x, const Vector2 &p_y, const Vector2 &p_origin) :
			columns{ p_x, p_y, p_origin } {}
	constexpr Transform2D(real_t p_xx, real_t p_xy, real_t p_yx, real_t p_yy, real_t p_ox, real_t p_oy) :
			columns{ Vector2(p_xx, p_xy), Vector2(p_yx, p_yy), Vector2(p_ox, p_oy) } {}
	Transform2D(real_t p_rotation, const Vector2 &p_position);
	Transform2D(real_t p_rotation, const Vector2 &p_scale, real_t p_skew, const Vector2 &p_position);

	// p_index is 0 (X axis), 1 (Y axis) or 2 (origin).
	constexpr const Vector2 &operator[](int32_t p_index) const { return columns[p_index]; }
	constexpr Vector2 &operator[](int32_t p_index) { return columns[p_index]; }

	const Vector2 &get_origin() const { return columns[2]; }
	void set_origin(const Vector2 &p_origin) { columns[2] = p_origin; }
	Transform2D without_origin() const { return Transform2D(columns[0], columns[1], Vector2()); }

	// The inverse for an orthonormal 2x2 part (its transpose); wrong for scaled or skewed ones.
	void invert();
	Transform2D inverse() const;
	// The full inverse of any invertible transform; a singular one gives non-finite components.
	void affine_invert();
	Transform2D affine_inverse() const;

	real_t determinant() const { return columns[0].x * columns[1].y - columns[0].y * columns[1].x; }

	// Decomposition: a reflection shows as a negative Y scale only.
	real_t get_rotation() const;
	void set_rotation(real_t p_rotation);
	Vector2 get_scale() const;
	void set_scale(const Vector2 &p_scale);
	real_t get_skew() const;
	void set_skew(real_t p_skew);

	// Global rotation: the axes and the origin turn.
	void rotate(real_t p_angle);
	Transform2D rotated(real_t p_angle) const;
	Transform2D rotated_local(real_t p_angle) const;

	// Global scale: the axes' components and the origin.
	void scale(const Vector2 &p_scale);
	Transform2D scaled(const Vector2 &p_scale) const;
	Transform2D scaled_local(const Vector2 &p_scale) const;
	// Global scale of the 2x2 part alone.
	void scale_basis(const Vector2 &p_scale);

	void translate_local(real_t p_tx, real_t p_ty);
	void translate_local(const Vector2 &p_translation);
	Transform2D translated(const Vector2 &p_offset) const;
	Transform2D translated_local(const Vector2 &p_offset) const;

	// Gram-Schmidt on the axes; degenerate axes become zero vectors.
	void orthonormalize();
	Transform2D orthonormalized() const;

	// Rotated about its origin toward the target, with unit scale and no skew.
	Transform2D looking_at(const Vector2 &p_target = Vector2()) const;
	// Blends rotation and skew along the shorter arc, and signed scale and origin linearly.
	Transform2D interpolate_with(const Transform2D &p_transform, real_t p_weight) const;

	// A rotation with uniform scale, possibly mirrored.
	bool is_conformal() const;
	bool is_equal_approx(const Transform2D &p_transform) const;
	bool is_finite() const;
	// Every component identical, NaN matching NaN.
	bool is_same(const Transform2D &p_transform) const;

	Vector2 basis_xform(const Vector2 &p_v) const {
		return Vector2(columns[0].x * p_v.x + columns[1].x * p_v.y, columns[0].y * p_v.x + columns[1].y * p_v.y);
	}
	Vector2 basis_xform_inv(const Vector2 &p_v) const { return Vector2(columns[0].dot(p_v), columns[1].dot(p_v)); }
	Vector2 xform(const Vector2 &p_point) const { return basis_xform(p_point) + columns[2]; }

	Transform2D operator*(const Transform2D &p_transform) const;
	void operator*=(const Transform2D &p_transform);
	constexpr bool operator==(const Transform2D &p_transform) const {
		return columns[0] == p_transform.columns[0] && columns[1] == p_transform.columns[1] &&
				columns[2] == p_transform.columns[2];
	}
	constexpr bool operator!=(const Transform2D &p_transform) const { return !(*this == p_transform); }

	// "[X: (..), Y: (..), O: (..)]".
	operator String() const;
};

static_assert(sizeof(Transform2D) == 24);
