#pragma once

#include "core/math/vector4.h"

class String;
struct AABB;
struct Plane;
struct Rect2;
struct Transform3D;
struct Vector2;
struct Vector3;
template <class T>
class Vector;

// The 4x4 matrix that takes view-space positions to clip space, for cameras, lights, probes and XR
// views. Four columns; element (i, j) is column i, row j, and m[4 * i + j] in storage order. Vectors
// are columns, and A x B applies B first.
//
// Every constructor follows one clip-space convention: the camera looks down -Z, perspective
// matrices put w_clip = -z_view, the near plane maps to z = -1 and the far plane to +1.
struct [[nodiscard]] Projection {
	// The clip planes, in the order get_projection_planes() returns them.
	enum Planes {
		PLANE_NEAR,
		PLANE_FAR,
		PLANE_LEFT,
		PLANE_TOP,
		PLANE_RIGHT,
		PLANE_BOTTOM,
	};

	static const Projection IDENTITY;
	static const Projection ZERO;

	Vector4 columns[4] = {
		Vector4(1, 0, 0, 0),
		Vector4(0, 1, 0, 0),
		Vector4(0, 0, 1, 0),
		Vector4(0, 0, 0, 1),
	};

	constexpr Projection() {}
	constexpr Projection(const Vector4 &p_x, const Vector4 &p_y, const Vector4 &p_z, const Vector4 &p_w) :
			columns{ p_x, p_y, p_z, p_w } {}
	// The basis in the upper 3x3 block, the origin in the last column.
	explicit Projection(const Transform3D &p_transform);
	// Row 3 is dropped.
	explicit operator Transform3D() const;

	// p_index is 0 to 3.
	constexpr const Vector4 &operator[](int32_t p_index) const { return columns[p_index]; }
	constexpr Vector4 &operator[](int32_t p_index) { return columns[p_index]; }

	void set_identity();
	void set_zero();
	// diag(s.x, s.y, s.z, 1).
	void make_scale(const Vector3 &p_scale);

	// Converts the clip z range [-1, 1] to [0, 1] (reversed with p_reverse_z) when p_remap_z, and
	// flips Y when p_flip_y.
	void set_depth_correction(bool p_flip_y, bool p_reverse_z, bool p_remap_z);
	static Projection create_depth_correction(bool p_flip_y);
	// Maps [-1, 1] to [0, 1] on x, y and z.
	void set_light_bias();
	void set_light_atlas_rect(const Rect2 &p_rect);
	static Projection create_light_atlas_rect(const Rect2 &p_rect);

	// The vertical field of view in degrees (horizontal with p_flip_fov). Degenerate input (zero
	// aspect, near == far, zero angle) leaves the matrix as it was, without a report.
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
			bool p_flip_fov = false);
	static Projection create_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
			bool p_flip_fov = false);
	// One eye of a stereo pair: eye 1 is the left, 2 the right, any other the centre.
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov,
			int32_t p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	static Projection create_perspective_hmd(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
			bool p_flip_fov, int32_t p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	// One eye (1 left, 2 right) of a head-mounted display; any other eye leaves the matrix as it was.
	void set_for_hmd(int32_t p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
			real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	static Projection create_for_hmd(int32_t p_eye, real_t p_aspect, real_t p_intraocular_dist,
			real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);

	void set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far);
	static Projection create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near,
			real_t p_z_far);
	// The size is the height of the view volume, or its width with p_flip_fov.
	void set_orthogonal(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	static Projection create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far,
			bool p_flip_fov = false);
	// Reports and leaves the matrix as it was when right <= left, top <= bottom or far <= near.
	void set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far);
	static Projection create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near,
			real_t p_far);
	// The size is the height of the near rectangle, or its width with p_flip_fov.
	void set_frustum(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far,
			bool p_flip_fov = false);
	static Projection create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near,
			real_t p_far, bool p_flip_fov = false);
	// Maps the box onto [-1, 1] on every axis.
	void scale_translate_to_fit(const AABB &p_aabb);
	static Projection create_fit_aabb(const AABB &p_aabb);

	// Moves the near plane of a perspective matrix, keeping the far plane.
	void adjust_perspective_znear(real_t p_new_znear);
	Projection perspective_znear_adjusted(real_t p_new_znear) const;
	void flip_y();
	Projection flipped_y() const;
	// Shifts the image in clip space (temporal anti-aliasing jitter).
	void add_jitter_offset(const Vector2 &p_offset);
	Projection jitter_offseted(const Vector2 &p_offset) const;

	// Quantities read back from a matrix built above; none checks for degenerate matrices.
	real_t get_z_near() const;
	real_t get_z_far() const;
	real_t get_aspect() const;
	// Horizontal, in degrees.
	real_t get_fov() const;
	// The vertical field of view, in degrees, for a horizontal one and an aspect.
	static real_t get_fovy(real_t p_fovx, real_t p_aspect);
	real_t get_lod_multiplier() const;
	bool is_orthogonal() const;
	Vector2 get_viewport_half_extents() const;
	Vector2 get_far_plane_half_extents() const;
	int32_t get_pixels_per_meter(int32_t p_for_pixel_width) const;
	real_t determinant() const;

	// Normalized; points inside the view volume lie under every plane. A value outside the
	// enumeration gives the zero plane.
	Plane get_projection_plane(int32_t p_plane) const;
	// The six planes, in Planes order, moved into the frame the transform maps to.
	Vector<Plane> get_projection_planes(const Transform3D &p_transform) const;
	// The eight frustum corners, far ones first (left-top, left-bottom, right-top, right-bottom),
	// transformed as points. False, after a report, when some corner does not exist.
	bool get_endpoints(const Transform3D &p_transform, Vector3 *r_8points) const;

	// Gauss-Jordan elimination with partial pivoting. A singular matrix reports and stays as it was.
	void invert();
	Projection inverse() const;

	Vector4 xform(const Vector4 &p_vector) const;
	// The transpose applied to the vector.
	Vector4 xform_inv(const Vector4 &p_vector) const;

	// Every element identical, NaN matching NaN.
	bool is_same(const Projection &p_projection) const;

	Projection operator*(const Projection &p_matrix) const;
	Vector4 operator*(const Vector4 &p_vector) const { return xform(p_vector); }
	constexpr bool operator==(const Projection &p_matrix) const {
		return columns[0] == p_matrix.columns[0] && columns[1] == p_matrix.columns[1] &&
				columns[2] == p_matrix.columns[2] && columns[3] == p_matrix.columns[3];
	}
	constexpr bool operator!=(const Projection &p_matrix) const { return !(*this == p_matrix); }

	// "[X: (..), Y: (..), Z: (..), W: (..)]" with the four columns.
	operator String() const;
};

inline constexpr Projection Projection::IDENTITY = Projection();
inline constexpr Projection Projection::ZERO =
		Projection(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0));

// The vector times the matrix: the transpose applied to the vector.
inline Vector4 operator*(const Vector4 &p_vector, const Projection &p_matrix) {
	return p_matrix.xform_inv(p_vector);
}

static_assert(sizeof(Projection) == 64);
