#pragma once

#include "core/math/math_defs.h"

struct Basis;
struct Quaternion;
struct Transform2D;
struct Transform3D;
struct Vector3;

// Blends the transforms of two fixed-timestep ticks for the frame being drawn. For 3D it picks, per
// pair of bases, a plain element-wise blend or a rotation-preserving spherical one, with tolerances
// of its own. Stateless; every function may run on any thread.
class TransformInterpolator {
public:
	enum Method {
		INTERP_LERP, // Element-wise blend of the basis.
		INTERP_SLERP, // Spherical blend of two rotations.
		INTERP_SCALED_SLERP, // Spherical blend of the rotations, axis lengths blended linearly.
	};

	// A flip of handedness between the two is not blended: the current axes are taken as they are.
	static void interpolate_transform_2d(const Transform2D &p_prev, const Transform2D &p_curr, Transform2D &r_result,
			real_t p_fraction);
	static void interpolate_transform_3d(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result,
			real_t p_fraction);
	static void interpolate_transform_3d_via_method(const Transform3D &p_prev, const Transform3D &p_curr,
			Transform3D &r_result, real_t p_fraction, Method p_method);
	static void interpolate_basis(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction);
	static void interpolate_basis_via_method(const Basis &p_prev, const Basis &p_curr, Basis &r_result,
			real_t p_fraction, Method p_method);
	// The blend suited to the pair; the same rotation at both ends gives INTERP_LERP.
	static Method find_method(const Basis &p_a, const Basis &p_b);

	// Element-wise blend; a row that passes through zero keeps 0.0001 on the diagonal.
	static void interpolate_basis_linear(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction);
	static void interpolate_basis_scaled_slerp(Basis p_prev, Basis p_curr, Basis &r_result, real_t p_fraction);
	static Basis basis_slerp_raw(const Basis &p_from, const Basis &p_to, real_t p_fraction);
	static Quaternion quat_slerp_raw(const Quaternion &p_from, const Quaternion &p_to, real_t p_fraction);
	static Quaternion basis_to_quat_raw(const Basis &p_basis);
	// Gram-Schmidt on the columns; returns their former lengths.
	static Vector3 basis_orthonormalize(Basis &r_basis);
	// Returns the former length; a zero vector stays zero.
	static real_t vec3_normalize(Vector3 &r_vec);
	// The method one basis allows on its own; writes its rotation when it is one.
	static Method test_basis(Basis p_basis, Quaternion &r_quat);
	static bool basis_is_orthogonal(const Basis &p_basis, real_t p_tolerance = 0.01f);
	static bool basis_is_orthogonal_any_scale(const Basis &p_basis);
	// A cheap signature for noticing that a transform changed.
	static real_t checksum_transform_3d(const Transform3D &p_transform);
};
