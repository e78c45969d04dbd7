#pragma once

#include "core/math/math_funcs.h"
#include "core/math/vector3.h"

class String;
struct Basis;

// A 3D rotation for blending: (x, y, z) is the vector part, w the scalar part. Conversions to and
// from matrices go through Basis. Non-unit quaternions are accepted everywhere without checks.
struct [[nodiscard]] Quaternion {
	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		real_t components[4] = { 0, 0, 0, 1 };
	};

	constexpr Quaternion() {}
	constexpr Quaternion(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	// The rotation by p_angle about p_axis, which need not be of unit length; a zero axis gives the
	// zero quaternion.
	Quaternion(const Vector3 &p_axis, real_t p_angle);
	// The matrix converted as it is, without orthonormalising it first.
	explicit Quaternion(const Basis &p_basis);

	// p_index is 0 to 3 (x, y, z, w).
	constexpr real_t &operator[](int32_t p_index) { return components[p_index]; }
	constexpr const real_t &operator[](int32_t p_index) const { return components[p_index]; }

	real_t length_squared() const { return dot(*this); }
	real_t length() const { return Math::sqrt(length_squared()); }
	// The zero quaternion gives non-finite components.
	void normalize() { *this *= 1.0f / length(); }
	Quaternion normalized() const { return *this * (1.0f / length()); }
	bool is_normalized() const { return Math::is_equal_approx(length_squared(), 1.0f, NORMALIZED_EPSILON); }
	bool is_equal_approx(const Quaternion &p_q) const;
	bool is_finite() const;
	// Equal components, NaN matching NaN: the identity used for hashing values.
	bool is_same(const Quaternion &p_q) const;
	// The conjugate: the inverse rotation of a unit quaternion.
	Quaternion inverse() const { return Quaternion(-x, -y, -z, w); }
	Quaternion log() const;
	Quaternion exp() const;
	real_t angle_to(const Quaternion &p_to) const;
	real_t dot(const Quaternion &p_q) const { return x * p_q.x + y * p_q.y + z * p_q.z + w * p_q.w; }

	// Euler angles of this rotation in the given order.
	Vector3 get_euler(EulerOrder p_order = EULER_ORDER_YXZ) const;
	// The rotation of Euler angles composed in YXZ order.
	static Quaternion from_euler(const Vector3 &p_euler);

	// Shortest-path spherical blend, not normalised.
	Quaternion slerp(const Quaternion &p_to, real_t p_weight) const;
	// Spherical blend without the shortest-path flip; nearly equal rotations give this one unchanged.
	Quaternion slerpni(const Quaternion &p_to, real_t p_weight) const;
	// Smooth blend through the keys before this one and after p_b.
	Quaternion spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a,
			const Quaternion &p_post_b, real_t p_weight) const;
	Quaternion spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a,
			const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	Vector3 get_axis() const;
	real_t get_angle() const;

	// Hamilton product: a * b rotates by b first, then by a.
	Quaternion operator*(const Quaternion &p_q) const;
	Quaternion &operator*=(const Quaternion &p_q) { return *this = *this * p_q; }
	constexpr Quaternion operator+(const Quaternion &p_q) const { return Quaternion(x + p_q.x, y + p_q.y, z + p_q.z, w + p_q.w); }
	constexpr Quaternion operator-(const Quaternion &p_q) const { return Quaternion(x - p_q.x, y - p_q.y, z - p_q.z, w - p_q.w); }
	constexpr Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }
	constexpr Quaternion operator*(real_t p_scalar) const { return Quaternion(x * p_scalar, y * p_scalar, z * p_scalar, w * p_scalar); }
	constexpr Quaternion operator/(real_t p_scalar) const { return Quaternion(x / p_scalar, y / p_scalar, z / p_scalar, w / p_scalar); }
	constexpr Quaternion &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }

	constexpr bool operator==(const Quaternion &p_q) const { return x == p_q.x && y == p_q.y && z == p_q.z && w == p_q.w; }
	constexpr bool operator!=(const Quaternion &p_q) const { return !(*this == p_q); }

	// "(x, y, z, w)", integral components without a decimal part: the identity is "(0, 0, 0, 1)".
	operator String() const;
};

constexpr Quaternion operator*(real_t p_scalar, const Quaternion &p_q) {
	return p_q * p_scalar;
}

static_assert(sizeof(Quaternion) == 16);
