#pragma once

#include "core/math/math_funcs.h"
#include "core/math/vector3i.h"

class String;
struct Basis;
struct Vector2;

// A 3D position, direction or size of real_t.
struct [[nodiscard]] Vector3 {
	static constexpr int32_t AXIS_COUNT = 3;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
		};
		real_t coord[3] = { 0, 0, 0 };
	};

	constexpr Vector3() {}
	constexpr Vector3(real_t p_x, real_t p_y, real_t p_z) :
			x(p_x), y(p_y), z(p_z) {}
	// Exact where the integers are representable.
	constexpr explicit Vector3(const Vector3i &p_v) :
			x(real_t(p_v.x)), y(real_t(p_v.y)), z(real_t(p_v.z)) {}
	// Each component truncated toward zero.
	explicit operator Vector3i() const {
		return Vector3i(Math::float_to_int<int32_t>(x), Math::float_to_int<int32_t>(y), Math::float_to_int<int32_t>(z));
	}

	// p_axis must be AXIS_X, AXIS_Y or AXIS_Z.
	constexpr real_t &operator[](int32_t p_axis) { return coord[p_axis]; }
	constexpr const real_t &operator[](int32_t p_axis) const { return coord[p_axis]; }

	// Ties go to the later axis for the minimum and to the earlier one for the maximum.
	Axis min_axis_index() const { return x < y ? (x < z ? AXIS_X : AXIS_Z) : (y < z ? AXIS_Y : AXIS_Z); }
	Axis max_axis_index() const { return x < y ? (y < z ? AXIS_Z : AXIS_Y) : (x < z ? AXIS_Z : AXIS_X); }

	// A NaN in this vector yields the argument's component.
	Vector3 min(const Vector3 &p_with) const {
		return Vector3(x < p_with.x ? x : p_with.x, y < p_with.y ? y : p_with.y, z < p_with.z ? z : p_with.z);
	}
	Vector3 minf(real_t p_with) const { return min(Vector3(p_with, p_with, p_with)); }
	Vector3 max(const Vector3 &p_with) const {
		return Vector3(p_with.x < x ? x : p_with.x, p_with.y < y ? y : p_with.y, p_with.z < z ? z : p_with.z);
	}
	Vector3 maxf(real_t p_with) const { return max(Vector3(p_with, p_with, p_with)); }

	real_t length() const { return Math::sqrt(x * x + y * y + z * z); }
	real_t length_squared() const { return x * x + y * y + z * z; }
	// A vector with a non-finite component or of zero length becomes the zero vector.
	void normalize();
	Vector3 normalized() const;
	bool is_normalized() const { return Math::is_equal_approx(length_squared(), 1.0f, NORMALIZED_EPSILON); }
	Vector3 inverse() const { return Vector3(1.0f / x, 1.0f / y, 1.0f / z); }
	Vector3 limit_length(real_t p_length) const;

	void snap(const Vector3 &p_step);
	void snapf(real_t p_step);
	Vector3 snapped(const Vector3 &p_step) const;
	Vector3 snappedf(real_t p_step) const;

	// Turns about a unit axis (not checked).
	void rotate(const Vector3 &p_axis, real_t p_angle);
	Vector3 rotated(const Vector3 &p_axis, real_t p_angle) const;

	Vector3 lerp(const Vector3 &p_to, real_t p_weight) const {
		return Vector3(x + (p_to.x - x) * p_weight, y + (p_to.y - y) * p_weight, z + (p_to.z - z) * p_weight);
	}
	Vector3 slerp(const Vector3 &p_to, real_t p_weight) const;
	Vector3 cubic_interpolate(const Vector3 &p_b, const Vector3 &p_pre_a, const Vector3 &p_post_b, real_t p_weight) const;
	Vector3 cubic_interpolate_in_time(const Vector3 &p_b, const Vector3 &p_pre_a, const Vector3 &p_post_b,
			real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;
	Vector3 bezier_interpolate(const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end,
			real_t p_t) const;
	Vector3 bezier_derivative(const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end,
			real_t p_t) const;
	Vector3 move_toward(const Vector3 &p_to, real_t p_delta) const;

	// Unit-vector packing onto the octahedron, in [0, 1]^2.
	Vector2 octahedron_encode() const;
	static Vector3 octahedron_decode(const Vector2 &p_oct);
	Vector2 octahedron_tangent_encode(float p_sign) const;
	static Vector3 octahedron_tangent_decode(const Vector2 &p_oct, float *r_sign);

	Vector3 cross(const Vector3 &p_with) const {
		return Vector3(y * p_with.z - z * p_with.y, z * p_with.x - x * p_with.z, x * p_with.y - y * p_with.x);
	}
	real_t dot(const Vector3 &p_with) const { return x * p_with.x + y * p_with.y + z * p_with.z; }
	// A unit vector perpendicular to this one; a zero vector reports and gives the zero vector.
	Vector3 get_any_perpendicular() const;
	// The basis whose element (i, j) is this[i] * with[j].
	Basis outer(const Vector3 &p_with) const;

	Vector3 abs() const { return Vector3(Math::abs(x), Math::abs(y), Math::abs(z)); }
	Vector3 floor() const { return Vector3(Math::floor(x), Math::floor(y), Math::floor(z)); }
	Vector3 sign() const { return Vector3(Math::sign(x), Math::sign(y), Math::sign(z)); }
	Vector3 ceil() const { return Vector3(Math::ceil(x), Math::ceil(y), Math::ceil(z)); }
	Vector3 round() const { return Vector3(Math::round(x), Math::round(y), Math::round(z)); }
	Vector3 clamp(const Vector3 &p_min, const Vector3 &p_max) const;
	Vector3 clampf(real_t p_min, real_t p_max) const;

	real_t distance_to(const Vector3 &p_to) const { return (p_to - *this).length(); }
	real_t distance_squared_to(const Vector3 &p_to) const { return (p_to - *this).length_squared(); }
	Vector3 direction_to(const Vector3 &p_to) const { return (p_to - *this).normalized(); }

	Vector3 posmod(real_t p_mod) const {
		return Vector3(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod), Math::fposmod(z, p_mod));
	}
	Vector3 posmodv(const Vector3 &p_modv) const {
		return Vector3(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y), Math::fposmod(z, p_modv.z));
	}
	Vector3 project(const Vector3 &p_to) const { return p_to * (dot(p_to) / p_to.length_squared()); }

	real_t angle_to(const Vector3 &p_to) const { return Math::atan2(cross(p_to).length(), dot(p_to)); }
	real_t signed_angle_to(const Vector3 &p_to, const Vector3 &p_axis) const;

	// slide, bounce and reflect expect a unit normal and do not check it.
	Vector3 slide(const Vector3 &p_normal) const { return *this - p_normal * dot(p_normal); }
	Vector3 bounce(const Vector3 &p_normal) const { return -reflect(p_normal); }
	Vector3 reflect(const Vector3 &p_normal) const { return p_normal * 2.0f * dot(p_normal) - *this; }

	bool is_equal_approx(const Vector3 &p_v) const {
		return Math::is_equal_approx(x, p_v.x) && Math::is_equal_approx(y, p_v.y) && Math::is_equal_approx(z, p_v.z);
	}
	bool is_zero_approx() const { return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z); }
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z); }
	// Equal components, NaN matching NaN: the identity used for hashing values.
	bool is_same(const Vector3 &p_v) const {
		return Math::is_identical(x, p_v.x) && Math::is_identical(y, p_v.y) && Math::is_identical(z, p_v.z);
	}

	constexpr Vector3 operator+(const Vector3 &p_v) const { return Vector3(x + p_v.x, y + p_v.y, z + p_v.z); }
	constexpr Vector3 operator-(const Vector3 &p_v) const { return Vector3(x - p_v.x, y - p_v.y, z - p_v.z); }
	constexpr Vector3 operator*(const Vector3 &p_v) const { return Vector3(x * p_v.x, y * p_v.y, z * p_v.z); }
	constexpr Vector3 operator/(const Vector3 &p_v) const { return Vector3(x / p_v.x, y / p_v.y, z / p_v.z); }
	constexpr Vector3 operator*(real_t p_scalar) const { return Vector3(x * p_scalar, y * p_scalar, z * p_scalar); }
	constexpr Vector3 operator/(real_t p_scalar) const { return Vector3(x / p_scalar, y / p_scalar, z / p_scalar); }
	constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }
	constexpr Vector3 &operator+=(const Vector3 &p_v) { return *this = *this + p_v; }
	constexpr Vector3 &operator-=(const Vector3 &p_v) { return *this = *this - p_v; }
	constexpr Vector3 &operator*=(const Vector3 &p_v) { return *this = *this * p_v; }
	constexpr Vector3 &operator/=(const Vector3 &p_v) { return *this = *this / p_v; }
	constexpr Vector3 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector3 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	constexpr bool operator==(const Vector3 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z; }
	constexpr bool operator!=(const Vector3 &p_v) const { return x != p_v.x || y != p_v.y || z != p_v.z; }
	// Ordered by x, then y, then z.
	constexpr bool operator<(const Vector3 &p_v) const {
		if (x != p_v.x) {
			return x < p_v.x;
		}
		return y == p_v.y ? z < p_v.z : y < p_v.y;
	}
	constexpr bool operator>(const Vector3 &p_v) const { return p_v < *this; }
	constexpr bool operator<=(const Vector3 &p_v) const { return !(p_v < *this); }
	constexpr bool operator>=(const Vector3 &p_v) const { return !(*this < p_v); }

	// "(x, y, z)", integral components with a trailing ".0".
	operator String() const;
};

constexpr Vector3 operator*(real_t p_scalar, const Vector3 &p_v) {
	return p_v * p_scalar;
}

static_assert(sizeof(Vector3) == 12);
