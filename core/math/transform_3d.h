#pragma once

#include "core/math/basis.h"
#include "core/math/vector3.h"

class String;

// The affine transform of 3D nodes, bones and instances: a basis followed by a translation.
// A x B applies B first. Global operations act in the parent's frame and move the origin too; local
// ones act in the transform's own frame.
struct [[nodiscard]] Transform3D {
	Basis basis;
	Vector3 origin;

	constexpr Transform3D() {}
	constexpr Transform3D(const Basis &p_basis, const Vector3 &p_origin = Vector3()) :
			basis(p_basis), origin(p_origin) {}
	// From the three basis columns and the origin.
	Transform3D(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z, const Vector3 &p_origin);

	// The inverse for an orthonormal basis (its transpose); wrong for scaled or sheared ones.
	void invert();
	Transform3D inverse() const;
	// The full inverse of any invertible transform; a singular basis gives non-finite components.
	void affine_invert();
	Transform3D affine_inverse() const;

	// Global rotation about an axis (not normalised): the basis and the origin turn.
	void rotate(const Vector3 &p_axis, real_t p_angle);
	Transform3D rotated(const Vector3 &p_axis, real_t p_angle) const;
	Transform3D rotated_local(const Vector3 &p_axis, real_t p_angle) const;
	// Global rotation of the basis alone.
	void rotate_basis(const Vector3 &p_axis, real_t p_angle);

	// Global scale: basis rows and origin components.
	void scale(const Vector3 &p_scale);
	Transform3D scaled(const Vector3 &p_scale) const;
	Transform3D scaled_local(const Vector3 &p_scale) const;
	// Global scale of the basis alone.
	void scale_basis(const Vector3 &p_scale);

	void translate_local(real_t p_tx, real_t p_ty, real_t p_tz);
	void translate_local(const Vector3 &p_translation);
	Transform3D translated(const Vector3 &p_translation) const;
	Transform3D translated_local(const Vector3 &p_translation) const;

	void orthonormalize();
	Transform3D orthonormalized() const;
	void orthogonalize();
	Transform3D orthogonalized() const;

	// Keeps the origin; the basis looks toward the target (any scale is lost).
	Transform3D looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0), bool p_use_model_front = false) const;
	void set_look_at(const Vector3 &p_eye, const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0),
			bool p_use_model_front = false);

	// Blends rotation (spherically), signed scale and origin; shear is lost.
	Transform3D interpolate_with(const Transform3D &p_transform, real_t p_weight) const;

	bool is_equal_approx(const Transform3D &p_transform) const;
	bool is_finite() const;
	// Every component identical, NaN matching NaN.
	bool is_same(const Transform3D &p_transform) const;

	Vector3 xform(const Vector3 &p_point) const { return basis.xform(p_point) + origin; }

	Transform3D operator*(const Transform3D &p_transform) const;
	void operator*=(const Transform3D &p_transform);
	constexpr bool operator==(const Transform3D &p_transform) const {
		return basis == p_transform.basis && origin == p_transform.origin;
	}
	constexpr bool operator!=(const Transform3D &p_transform) const { return !(*this == p_transform); }

	// "[X: (..), Y: (..), Z: (..), O: (..)]" with the basis columns and the origin.
	operator String() const;
};

static_assert(sizeof(Transform3D) == 48);
