#pragma once

#include "core/math/math_funcs.h"
#include "core/math/vector4i.h"

class String;

// Four real_t, for homogeneous coordinates and packed shader data.
struct [[nodiscard]] Vector4 {
	static constexpr int32_t AXIS_COUNT = 4;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
		AXIS_W,
	};

	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		real_t coord[4] = { 0, 0, 0, 0 };
	};

	constexpr Vector4() {}
	constexpr Vector4(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	// Exact where the integers are representable.
	constexpr explicit Vector4(const Vector4i &p_v) :
			x(real_t(p_v.x)), y(real_t(p_v.y)), z(real_t(p_v.z)), w(real_t(p_v.w)) {}
	// Each component truncated toward zero.
	explicit operator Vector4i() const {
		return Vector4i(Math::float_to_int<int32_t>(x), Math::float_to_int<int32_t>(y), Math::float_to_int<int32_t>(z),
				Math::float_to_int<int32_t>(w));
	}

	// p_axis must be one of AXIS_X to AXIS_W.
	constexpr real_t &operator[](int32_t p_axis) { return coord[p_axis]; }
	constexpr const real_t &operator[](int32_t p_axis) const { return coord[p_axis]; }

	// Ties go to the later axis for the minimum and to the earlier one for the maximum.
	Axis min_axis_index() const;
	Axis max_axis_index() const;

	// A NaN in this vector yields the argument's component.
	Vector4 min(const Vector4 &p_with) const;
	Vector4 minf(real_t p_with) const { return min(Vector4(p_with, p_with, p_with, p_with)); }
	Vector4 max(const Vector4 &p_with) const;
	Vector4 maxf(real_t p_with) const { return max(Vector4(p_with, p_with, p_with, p_with)); }

	real_t length_squared() const { return x * x + y * y + z * z + w * w; }
	real_t length() const { return Math::sqrt(length_squared()); }
	// A vector with a non-finite component or of zero length becomes the zero vector.
	void normalize();
	Vector4 normalized() const;
	bool is_normalized() const { return Math::is_equal_approx(length_squared(), 1.0f, NORMALIZED_EPSILON); }
	Vector4 inverse() const { return Vector4(1.0f / x, 1.0f / y, 1.0f / z, 1.0f / w); }

	real_t distance_to(const Vector4 &p_to) const { return (p_to - *this).length(); }
	real_t distance_squared_to(const Vector4 &p_to) const { return (p_to - *this).length_squared(); }
	Vector4 direction_to(const Vector4 &p_to) const { return (p_to - *this).normalized(); }
	real_t dot(const Vector4 &p_with) const { return x * p_with.x + y * p_with.y + z * p_with.z + w * p_with.w; }

	Vector4 abs() const { return Vector4(Math::abs(x), Math::abs(y), Math::abs(z), Math::abs(w)); }
	Vector4 sign() const { return Vector4(Math::sign(x), Math::sign(y), Math::sign(z), Math::sign(w)); }
	Vector4 floor() const { return Vector4(Math::floor(x), Math::floor(y), Math::floor(z), Math::floor(w)); }
	Vector4 ceil() const { return Vector4(Math::ceil(x), Math::ceil(y), Math::ceil(z), Math::ceil(w)); }
	Vector4 round() const { return Vector4(Math::round(x), Math::round(y), Math::round(z), Math::round(w)); }
	Vector4 lerp(const Vector4 &p_to, real_t p_weight) const;
	Vector4 cubic_interpolate(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b, real_t p_weight) const;
	Vector4 cubic_interpolate_in_time(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b,
			real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	Vector4 posmod(real_t p_mod) const;
	Vector4 posmodv(const Vector4 &p_modv) const;
	void snap(const Vector4 &p_step);
	void snapf(real_t p_step);
	Vector4 snapped(const Vector4 &p_step) const;
	Vector4 snappedf(real_t p_step) const;
	Vector4 clamp(const Vector4 &p_min, const Vector4 &p_max) const;
	Vector4 clampf(real_t p_min, real_t p_max) const;

	bool is_equal_approx(const Vector4 &p_v) const;
	bool is_zero_approx() const;
	bool is_finite() const;
	// Equal components, NaN matching NaN: the identity used for hashing values.
	bool is_same(const Vector4 &p_v) const;

	constexpr Vector4 operator+(const Vector4 &p_v) const { return Vector4(x + p_v.x, y + p_v.y, z + p_v.z, w + p_v.w); }
	constexpr Vector4 operator-(const Vector4 &p_v) const { return Vector4(x - p_v.x, y - p_v.y, z - p_v.z, w - p_v.w); }
	constexpr Vector4 operator*(const Vector4 &p_v) const { return Vector4(x * p_v.x, y * p_v.y, z * p_v.z, w * p_v.w); }
	constexpr Vector4 operator/(const Vector4 &p_v) const { return Vector4(x / p_v.x, y / p_v.y, z / p_v.z, w / p_v.w); }
	constexpr Vector4 operator*(real_t p_scalar) const { return Vector4(x * p_scalar, y * p_scalar, z * p_scalar, w * p_scalar); }
	constexpr Vector4 operator/(real_t p_scalar) const { return Vector4(x / p_scalar, y / p_scalar, z / p_scalar, w / p_scalar); }
	constexpr Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }
	constexpr Vector4 &operator+=(const Vector4 &p_v) { return *this = *this + p_v; }
	constexpr Vector4 &operator-=(const Vector4 &p_v) { return *this = *this - p_v; }
	constexpr Vector4 &operator*=(const Vector4 &p_v) { return *this = *this * p_v; }
	constexpr Vector4 &operator/=(const Vector4 &p_v) { return *this = *this / p_v; }
	constexpr Vector4 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector4 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	constexpr bool operator==(const Vector4 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z && w == p_v.w; }
	constexpr bool operator!=(const Vector4 &p_v) const { return !(*this == p_v); }
	// Ordered by x, then y, z and w.
	constexpr bool operator<(const Vector4 &p_v) const {
		for (int32_t i = 0; i < AXIS_COUNT; i++) {
			if (coord[i] != p_v.coord[i]) {
				return coord[i] < p_v.coord[i];
			}
		}
		return false;
	}
	constexpr bool operator>(const Vector4 &p_v) const { return p_v < *this; }
	constexpr bool operator<=(const Vector4 &p_v) const { return !(p_v < *this); }
	constexpr bool operator>=(const Vector4 &p_v) const { return !(*this < p_v); }

	// "(x, y, z, w)", integral components with a trailing ".0".
	operator String() const;
};

constexpr Vector4 operator*(real_t p_scalar, const Vector4 &p_v) {
	return p_v * p_scalar;
}

static_assert(sizeof(Vector4) == 16);
