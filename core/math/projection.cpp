#include "core/math/projection.h"

#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/rect2.h"
#include "core/math/transform_3d.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cmath>
#include <utility>

namespace {
// Degrees to radians, as the double the angle conversions below are computed in.
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

// Element k of the sixteen floats in storage order: column k / 4, row k % 4.
real_t &element(Projection &p_matrix, int32_t p_k) {
	return p_matrix.columns[p_k >> 2][p_k & 3];
}
real_t element(const Projection &p_matrix, int32_t p_k) {
	return p_matrix.columns[p_k >> 2][p_k & 3];
}

// Row j of the matrix as a four-vector.
Vector4 row(const Projection &p_matrix, int32_t p_row) {
	return Vector4(p_matrix.columns[0][p_row], p_matrix.columns[1][p_row], p_matrix.columns[2][p_row],
			p_matrix.columns[3][p_row]);
}
} // namespace

Projection::Projection(const Transform3D &p_transform) {
	for (int32_t c = 0; c < 3; c++) {
		columns[c] = Vector4(p_transform.basis.rows[0][c], p_transform.basis.rows[1][c], p_transform.basis.rows[2][c], 0);
	}
	columns[3] = Vector4(p_transform.origin.x, p_transform.origin.y, p_transform.origin.z, 1);
}

Projection::operator Transform3D() const {
	Transform3D transform;
	for (int32_t r = 0; r < 3; r++) {
		for (int32_t c = 0; c < 3; c++) {
			transform.basis.rows[r][c] = columns[c][r];
		}
	}
	transform.origin = Vector3(columns[3].x, columns[3].y, columns[3].z);
	return transform;
}

void Projection::set_identity() {
	*this = IDENTITY;
}

void Projection::set_zero() {
	*this = ZERO;
}

void Projection::make_scale(const Vector3 &p_scale) {
	set_identity();
	element(*this, 0) = p_scale.x;
	element(*this, 5) = p_scale.y;
	element(*this, 10) = p_scale.z;
}

void Projection::set_depth_correction(bool p_flip_y, bool p_reverse_z, bool p_remap_z) {
	set_zero();
	element(*this, 0) = 1;
	element(*this, 5) = p_flip_y ? -1.0f : 1.0f;
	if (p_remap_z) {
		element(*this, 10) = p_reverse_z ? -0.5f : 0.5f;
		element(*this, 14) = 0.5f;
	} else {
		element(*this, 10) = p_reverse_z ? -1.0f : 1.0f;
	}
	element(*this, 15) = 1;
}

Projection Projection::create_depth_correction(bool p_flip_y) {
	Projection matrix;
	matrix.set_depth_correction(p_flip_y, true, true);
	return matrix;
}

void Projection::set_light_bias() {
	set_zero();
	element(*this, 0) = 0.5f;
	element(*this, 5) = 0.5f;
	element(*this, 10) = 0.5f;
	columns[3] = Vector4(0.5f, 0.5f, 0.5f, 1);
}

void Projection::set_light_atlas_rect(const Rect2 &p_rect) {
	set_zero();
	element(*this, 0) = p_rect.size.x;
	element(*this, 5) = p_rect.size.y;
	element(*this, 10) = 1;
	columns[3] = Vector4(p_rect.position.x, p_rect.position.y, 0, 1);
}

Projection Projection::create_light_atlas_rect(const Rect2 &p_rect) {
	Projection matrix;
	matrix.set_light_atlas_rect(p_rect);
	return matrix;
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov) {
	if (p_flip_fov) {
		p_fovy_degrees = get_fovy(p_fovy_degrees, 1.0f / p_aspect);
	}
	const real_t radians = real_t(double(p_fovy_degrees) * 0.5 * DEGREES_TO_RADIANS);
	const real_t depth = p_z_far - p_z_near;
	const real_t sine = Math::sin(radians);
	if (depth == 0 || sine == 0 || p_aspect == 0) {
		return;
	}
	const real_t cotangent = Math::cos(radians) / sine;

	set_zero();
	element(*this, 0) = cotangent / p_aspect;
	element(*this, 5) = cotangent;
	element(*this, 10) = -(p_z_far + p_z_near) / depth;
	element(*this, 11) = -1;
	element(*this, 14) = (p_z_near * -2) * p_z_far / depth;
}

Projection Projection::create_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov) {
	Projection matrix;
	matrix.set_perspective(p_fovy_degrees, p_aspect, p_z_near, p_z_far, p_flip_fov);
	return matrix;
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov, int32_t p_eye, real_t p_intraocular_dist, real_t p_convergence_dist) {
	if (p_flip_fov) {
		p_fovy_degrees = get_fovy(p_fovy_degrees, 1.0f / p_aspect);
	}
	const real_t ymax = real_t(double(p_z_near) * std::tan(double(p_fovy_degrees) * 0.5 * DEGREES_TO_RADIANS));
	const real_t xmax = p_aspect * ymax;
	const real_t shift = real_t(double(p_z_near) * (double(p_intraocular_dist) * 0.5) / double(p_convergence_dist));

	real_t left = -xmax;
	real_t right = xmax;
	real_t eye_offset = 0;
	switch (p_eye) {
		case 1: // Left eye.
			left = shift - xmax;
			right = xmax + shift;
			eye_offset = p_intraocular_dist / 2;
			break;
		case 2: // Right eye.
			left = -xmax - shift;
			right = xmax - shift;
			eye_offset = p_intraocular_dist * -0.5f;
			break;
		default: // Centre.
			break;
	}

	set_frustum(left, right, -ymax, ymax, p_z_near, p_z_far);

	// The eye sits beside the centre: move the world the other way before projecting.
	Projection eye_translation;
	element(eye_translation, 12) = eye_offset;
	*this = *this * eye_translation;
}

Projection Projection::create_perspective_hmd(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near,
		real_t p_z_far, bool p_flip_fov, int32_t p_eye, real_t p_intraocular_dist, real_t p_convergence_dist) {
	Projection matrix;
	matrix.set_perspective(p_fovy_degrees, p_aspect, p_z_near, p_z_far, p_flip_fov, p_eye, p_intraocular_dist,
			p_convergence_dist);
	return matrix;
}

void Projection::set_for_hmd(int32_t p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
		real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	// The lens sits in front of each half of the display: f1 is the tangent toward the nose, f2
	// toward the temple, f3 up and down.
	real_t f1 = real_t((double(p_intraocular_dist) * 0.5) / double(p_display_to_lens));
	real_t f2 = real_t((double(p_display_width - p_intraocular_dist) * 0.5) / double(p_display_to_lens));
	const real_t add = real_t(((double(p_oversample) - 1.0) * (double(f1) + double(f2))) * 0.5);
	f1 += add;
	f2 += add;
	real_t f3 = real_t((double(p_display_width) * 0.25) / double(p_display_to_lens));
	f3 = p_oversample * f3 / p_aspect;

	switch (p_eye) {
		case 1: // Left eye.
			set_frustum(-f2 * p_z_near, f1 * p_z_near, -f3 * p_z_near, f3 * p_z_near, p_z_near, p_z_far);
			break;
		case 2: // Right eye.
			set_frustum(-f1 * p_z_near, f2 * p_z_near, -f3 * p_z_near, f3 * p_z_near, p_z_near, p_z_far);
			break;
		default:
			break;
	}
}

Projection Projection::create_for_hmd(int32_t p_eye, real_t p_aspect, real_t p_intraocular_dist,
		real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	Projection matrix;
	matrix.set_for_hmd(p_eye, p_aspect, p_intraocular_dist, p_display_width, p_display_to_lens, p_oversample, p_z_near,
			p_z_far);
	return matrix;
}

void Projection::set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near,
		real_t p_z_far) {
	set_identity();
	element(*this, 0) = 2.0f / (p_right - p_left);
	element(*this, 5) = 2.0f / (p_top - p_bottom);
	element(*this, 10) = -2.0f / (p_z_far - p_z_near);
	columns[3] = Vector4(-((p_right + p_left) / (p_right - p_left)), -((p_top + p_bottom) / (p_top - p_bottom)),
			-((p_z_far + p_z_near) / (p_z_far - p_z_near)), 1);
}

Projection Projection::create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top,
		real_t p_z_near, real_t p_z_far) {
	Projection matrix;
	matrix.set_orthogonal(p_left, p_right, p_bottom, p_top, p_z_near, p_z_far);
	return matrix;
}

void Projection::set_orthogonal(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	set_orthogonal(-p_size / 2, p_size / 2, -p_size / p_aspect / 2, p_size / p_aspect / 2, p_z_near, p_z_far);
}

Projection Projection::create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov) {
	Projection matrix;
	matrix.set_orthogonal(p_size, p_aspect, p_z_near, p_z_far, p_flip_fov);
	return matrix;
}

void Projection::set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near,
		real_t p_far) {
	FAIL_COND(p_right <= p_left);
	FAIL_COND(p_top <= p_bottom);
	FAIL_COND(p_far <= p_near);

	set_zero();
	element(*this, 0) = 2 * p_near / (p_right - p_left);
	element(*this, 5) = 2 * p_near / (p_top - p_bottom);
	element(*this, 8) = (p_right + p_left) / (p_right - p_left);
	element(*this, 9) = (p_top + p_bottom) / (p_top - p_bottom);
	element(*this, 10) = -(p_far + p_near) / (p_far - p_near);
	element(*this, 11) = -1;
	element(*this, 14) = (-2 * p_far) * p_near / (p_far - p_near);
}

Projection Projection::create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near,
		real_t p_far) {
	Projection matrix;
	matrix.set_frustum(p_left, p_right, p_bottom, p_top, p_near, p_far);
	return matrix;
}

void Projection::set_frustum(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far,
		bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	const real_t half_width = p_size * 0.5f;
	const real_t half_height = (p_size / p_aspect) * 0.5f;
	set_frustum(p_offset.x - half_width, half_width + p_offset.x, p_offset.y - half_height, half_height + p_offset.y,
			p_near, p_far);
}

Projection Projection::create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near,
		real_t p_far, bool p_flip_fov) {
	Projection matrix;
	matrix.set_frustum(p_size, p_aspect, p_offset, p_near, p_far, p_flip_fov);
	return matrix;
}

void Projection::scale_translate_to_fit(const AABB &p_aabb) {
	const Vector3 min = p_aabb.position;
	const Vector3 max = p_aabb.position + p_aabb.size;
	set_zero();
	element(*this, 0) = 2 / (max.x - min.x);
	element(*this, 5) = 2 / (max.y - min.y);
	element(*this, 10) = 2 / (max.z - min.z);
	columns[3] = Vector4(-(max.x + min.x) / (max.x - min.x), -(max.y + min.y) / (max.y - min.y),
			-(max.z + min.z) / (max.z - min.z), 1);
}

Projection Projection::create_fit_aabb(const AABB &p_aabb) {
	Projection matrix;
	matrix.scale_translate_to_fit(p_aabb);
	return matrix;
}

void Projection::adjust_perspective_znear(real_t p_new_znear) {
	const real_t z_far = get_z_far();
	const real_t depth = z_far - p_new_znear;
	element(*this, 10) = -(z_far + p_new_znear) / depth;
	element(*this, 14) = (p_new_znear * -2) * z_far / depth;
}

Projection Projection::perspective_znear_adjusted(real_t p_new_znear) const {
	Projection matrix = *this;
	matrix.adjust_perspective_znear(p_new_znear);
	return matrix;
}

void Projection::flip_y() {
	columns[1] = -columns[1];
}

Projection Projection::flipped_y() const {
	Projection matrix = *this;
	matrix.flip_y();
	return matrix;
}

void Projection::add_jitter_offset(const Vector2 &p_offset) {
	element(*this, 12) += p_offset.x;
	element(*this, 13) += p_offset.y;
}

Projection Projection::jitter_offseted(const Vector2 &p_offset) const {
	Projection matrix = *this;
	matrix.add_jitter_offset(p_offset);
	return matrix;
}

real_t Projection::get_z_near() const {
	return (element(*this, 15) + element(*this, 14)) / (element(*this, 11) + element(*this, 10));
}

real_t Projection::get_z_far() const {
	return (element(*this, 15) - element(*this, 14)) / (element(*this, 11) - element(*this, 10));
}

real_t Projection::get_aspect() const {
	return element(*this, 5) / element(*this, 0);
}

real_t Projection::get_fov() const {
	// 180 / pi as a float.
	constexpr real_t RADIANS_TO_DEGREES = 57.2957763671875f;
	const real_t x_scale = element(*this, 0);
	const real_t x_shift = element(*this, 8);
	if (x_shift == 0) {
		return 2.0f * Math::atan2(1.0f, x_scale) * RADIANS_TO_DEGREES;
	}
	// An off-centre frustum: the two half angles differ.
	return (Math::atan2(x_shift + 1, x_scale) - Math::atan2(x_shift - 1, x_scale)) * RADIANS_TO_DEGREES;
}

real_t Projection::get_fovy(real_t p_fovx, real_t p_aspect) {
	const real_t radians = p_fovx * 0.017453292f;
	return real_t(2.0 * std::atan(double(p_aspect) * std::tan(double(radians) * 0.5)) * 57.29577951308232);
}

real_t Projection::get_lod_multiplier() const {
	return 2 / element(*this, 0);
}

bool Projection::is_orthogonal() const {
	return element(*this, 11) == 0;
}

Vector2 Projection::get_viewport_half_extents() const {
	const real_t w = element(*this, 15) - get_z_near() * element(*this, 11);
	return Vector2(w / element(*this, 0), w / element(*this, 5));
}

Vector2 Projection::get_far_plane_half_extents() const {
	const real_t w = element(*this, 15) - get_z_far() * element(*this, 11);
	return Vector2(w / element(*this, 0), w / element(*this, 5));
}

int32_t Projection::get_pixels_per_meter(int32_t p_for_pixel_width) const {
	const real_t width = 2 * (element(*this, 15) - get_z_near() * element(*this, 11)) / element(*this, 0);
	return Math::float_to_int<int32_t>(real_t(p_for_pixel_width) / width);
}

namespace {
// The 24 permutations of four rows with their signs: the terms of the determinant's expansion.
constexpr int8_t PERMUTATIONS[24][5] = {
	{ 1, 0, 1, 2, 3 },
	{ -1, 0, 1, 3, 2 },
	{ -1, 0, 2, 1, 3 },
	{ 1, 0, 2, 3, 1 },
	{ 1, 0, 3, 1, 2 },
	{ -1, 0, 3, 2, 1 },
	{ -1, 1, 0, 2, 3 },
	{ 1, 1, 0, 3, 2 },
	{ 1, 1, 2, 0, 3 },
	{ -1, 1, 2, 3, 0 },
	{ -1, 1, 3, 0, 2 },
	{ 1, 1, 3, 2, 0 },
	{ 1, 2, 0, 1, 3 },
	{ -1, 2, 0, 3, 1 },
	{ -1, 2, 1, 0, 3 },
	{ 1, 2, 1, 3, 0 },
	{ 1, 2, 3, 0, 1 },
	{ -1, 2, 3, 1, 0 },
	{ -1, 3, 0, 1, 2 },
	{ 1, 3, 0, 2, 1 },
	{ 1, 3, 1, 0, 2 },
	{ -1, 3, 1, 2, 0 },
	{ -1, 3, 2, 0, 1 },
	{ 1, 3, 2, 1, 0 },
};
} // namespace

real_t Projection::determinant() const {
	real_t sum = 0;
	for (const int8_t *term : PERMUTATIONS) {
		const real_t product = columns[0][term[1]] * columns[1][term[2]] * columns[2][term[3]] * columns[3][term[4]];
		sum = term[0] > 0 ? sum + product : sum - product;
	}
	return sum;
}

Plane Projection::get_projection_plane(int32_t p_plane) const {
	const Vector4 r0 = row(*this, 0);
	const Vector4 r1 = row(*this, 1);
	const Vector4 r2 = row(*this, 2);
	const Vector4 r3 = row(*this, 3);
	Vector4 q;
	switch (p_plane) {
		case PLANE_NEAR:
			q = r3 + r2;
			break;
		case PLANE_FAR:
			q = r3 - r2;
			break;
		case PLANE_LEFT:
			q = r3 + r0;
			break;
		case PLANE_TOP:
			q = r3 - r1;
			break;
		case PLANE_RIGHT:
			q = r3 - r0;
			break;
		case PLANE_BOTTOM:
			q = r3 + r1;
			break;
		default:
			return Plane();
	}
	return Plane(-q.x, -q.y, -q.z, q.w).normalized();
}

Vector<Plane> Projection::get_projection_planes(const Transform3D &p_transform) const {
	// Normals follow the inverse transpose of the basis, so that they stay perpendicular under
	// non-uniform scale.
	const Basis normal_basis = p_transform.basis.inverse().transposed();
	Vector<Plane> planes;
	planes.resize(6);
	Plane *write = planes.ptrw();
	for (int32_t i = 0; i < 6; i++) {
		const Plane plane = get_projection_plane(i);
		const Vector3 point = p_transform.xform(plane.normal * plane.d);
		const Vector3 normal = normal_basis.xform(plane.normal).normalized();
		write[i] = Plane(normal, normal.dot(point));
	}
	return planes;
}

bool Projection::get_endpoints(const Transform3D &p_transform, Vector3 *r_8points) const {
	const Vector<Plane> planes = get_projection_planes(Transform3D());
	static constexpr Planes CORNER_PLANES[8][3] = {
		{ PLANE_FAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_FAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_BOTTOM },
	};
	const Plane *plane = planes.ptr();
	for (int32_t i = 0; i < 8; i++) {
		Vector3 point;
		const bool res = plane[CORNER_PLANES[i][0]].intersect_3(plane[CORNER_PLANES[i][1]], plane[CORNER_PLANES[i][2]],
				&point);
		FAIL_COND_V(!res, false);
		r_8points[i] = p_transform.xform(point);
	}
	return true;
}

void Projection::invert() {
	// Four working rows of eight: the matrix row followed by the identity row. Pivoting swaps the
	// row handles only.
	real_t rows[4][8];
	for (int32_t r = 0; r < 4; r++) {
		for (int32_t c = 0; c < 4; c++) {
			rows[r][c] = columns[c][r];
			rows[r][4 + c] = r == c ? 1.0f : 0.0f;
		}
	}
	real_t *r0 = rows[0];
	real_t *r1 = rows[1];
	real_t *r2 = rows[2];
	real_t *r3 = rows[3];

	// Column 0: the largest pivot to the top.
	if (Math::abs(r3[0]) > Math::abs(r2[0])) {
		std::swap(r3, r2);
	}
	if (Math::abs(r2[0]) > Math::abs(r1[0])) {
		std::swap(r2, r1);
	}
	if (Math::abs(r1[0]) > Math::abs(r0[0])) {
		std::swap(r1, r0);
	}
	FAIL_COND(0.0 == r0[0]);

	// Eliminate column 0 from rows 1 to 3.
	real_t m1 = r1[0] / r0[0];
	real_t m2 = r2[0] / r0[0];
	real_t m3 = r3[0] / r0[0];
	for (int32_t c = 1; c < 4; c++) {
		const real_t s = r0[c];
		r1[c] -= m1 * s;
		r2[c] -= m2 * s;
		r3[c] -= m3 * s;
	}
	for (int32_t c = 4; c < 8; c++) {
		const real_t s = r0[c];
		if (s != 0) {
			r1[c] -= m1 * s;
			r2[c] -= m2 * s;
			r3[c] -= m3 * s;
		}
	}

	// Column 1.
	if (Math::abs(r3[1]) > Math::abs(r2[1])) {
		std::swap(r3, r2);
	}
	if (Math::abs(r2[1]) > Math::abs(r1[1])) {
		std::swap(r2, r1);
	}
	FAIL_COND(0.0 == r1[1]);
	m2 = r2[1] / r1[1];
	m3 = r3[1] / r1[1];
	for (int32_t c = 2; c < 4; c++) {
		r2[c] -= m2 * r1[c];
		r3[c] -= m3 * r1[c];
	}
	for (int32_t c = 4; c < 8; c++) {
		const real_t s = r1[c];
		if (s != 0) {
			r2[c] -= m2 * s;
			r3[c] -= m3 * s;
		}
	}

	// Column 2.
	if (Math::abs(r3[2]) > Math::abs(r2[2])) {
		std::swap(r3, r2);
	}
	FAIL_COND(0.0 == r2[2]);
	m3 = r3[2] / r2[2];
	for (int32_t c = 3; c < 8; c++) {
		r3[c] -= m3 * r2[c];
	}

	// Column 3.
	FAIL_COND(0.0 == r3[3]);
	real_t s = 1.0f / r3[3];
	for (int32_t c = 4; c < 8; c++) {
		r3[c] *= s;
	}

	// Back substitution, from row 2 up to row 0.
	m2 = r2[3];
	s = 1.0f / r2[2];
	for (int32_t c = 4; c < 8; c++) {
		r2[c] = s * (r2[c] - r3[c] * m2);
	}
	m1 = r1[3];
	for (int32_t c = 4; c < 8; c++) {
		r1[c] -= r3[c] * m1;
	}
	real_t m0 = r0[3];
	for (int32_t c = 4; c < 8; c++) {
		r0[c] -= r3[c] * m0;
	}

	m1 = r1[2];
	s = 1.0f / r1[1];
	for (int32_t c = 4; c < 8; c++) {
		r1[c] = s * (r1[c] - r2[c] * m1);
	}
	m0 = r0[2];
	for (int32_t c = 4; c < 8; c++) {
		r0[c] -= r2[c] * m0;
	}

	m0 = r0[1];
	s = 1.0f / r0[0];
	for (int32_t c = 4; c < 8; c++) {
		r0[c] = s * (r0[c] - r1[c] * m0);
	}

	const real_t *result[4] = { r0, r1, r2, r3 };
	for (int32_t c = 0; c < 4; c++) {
		columns[c] = Vector4(result[0][4 + c], result[1][4 + c], result[2][4 + c], result[3][4 + c]);
	}
}

Projection Projection::inverse() const {
	Projection matrix = *this;
	matrix.invert();
	return matrix;
}

Vector4 Projection::xform(const Vector4 &p_vector) const {
	return columns[0] * p_vector.x + columns[1] * p_vector.y + columns[2] * p_vector.z + columns[3] * p_vector.w;
}

Vector4 Projection::xform_inv(const Vector4 &p_vector) const {
	return Vector4(columns[0].dot(p_vector), columns[1].dot(p_vector), columns[2].dot(p_vector),
			columns[3].dot(p_vector));
}

bool Projection::is_same(const Projection &p_projection) const {
	for (int32_t i = 0; i < 4; i++) {
		if (!columns[i].is_same(p_projection.columns[i])) {
			return false;
		}
	}
	return true;
}

Projection Projection::operator*(const Projection &p_matrix) const {
	Projection product = ZERO;
	for (int32_t j = 0; j < 4; j++) {
		const Vector4 &b = p_matrix.columns[j];
		Vector4 column;
		column += columns[0] * b.x;
		column += columns[1] * b.y;
		column += columns[2] * b.z;
		column += columns[3] * b.w;
		product.columns[j] = column;
	}
	return product;
}

Projection::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", Z: " + String(columns[2]) +
			", W: " + String(columns[3]) + "]";
}
