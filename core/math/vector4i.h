#pragma once

#include "core/math/math_funcs.h"

class String;
struct Vector4;

// Four signed 32-bit integers. Arithmetic wraps on overflow; a zero divisor gives 0 instead of
// trapping.
struct [[nodiscard]] Vector4i {
	static constexpr int32_t AXIS_COUNT = 4;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
		AXIS_W,
	};

	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
			int32_t w;
		};
		int32_t coord[4] = { 0, 0, 0, 0 };
	};

	constexpr Vector4i() {}
	constexpr Vector4i(int32_t p_x, int32_t p_y, int32_t p_z, int32_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	// p_axis must be one of AXIS_X to AXIS_W.
	constexpr int32_t &operator[](int32_t p_axis) { return coord[p_axis]; }
	constexpr const int32_t &operator[](int32_t p_axis) const { return coord[p_axis]; }

	// Ties go to the later axis for the minimum and to the earlier one for the maximum.
	Axis min_axis_index() const;
	Axis max_axis_index() const;

	Vector4i min(const Vector4i &p_with) const;
	Vector4i mini(int32_t p_with) const { return min(Vector4i(p_with, p_with, p_with, p_with)); }
	Vector4i max(const Vector4i &p_with) const;
	Vector4i maxi(int32_t p_with) const { return max(Vector4i(p_with, p_with, p_with, p_with)); }

	// Squares summed in 64 bits (wrapping only where even that overflows); the lengths in double.
	int64_t length_squared() const { return Math::wrap_to_int64(square_sum()); }
	double length() const { return std::sqrt(double(square_sum())); }
	int64_t distance_squared_to(const Vector4i &p_to) const { return Math::wrap_to_int64(square_sum_to(p_to)); }
	double distance_to(const Vector4i &p_to) const { return std::sqrt(double(square_sum_to(p_to))); }

	Vector4i sign() const { return Vector4i(Math::sign(x), Math::sign(y), Math::sign(z), Math::sign(w)); }
	Vector4i abs() const { return Vector4i(Math::abs(x), Math::abs(y), Math::abs(z), Math::abs(w)); }
	Vector4i clamp(const Vector4i &p_min, const Vector4i &p_max) const;
	Vector4i clampi(int32_t p_min, int32_t p_max) const;
	Vector4i snapped(const Vector4i &p_step) const;
	Vector4i snappedi(int32_t p_step) const;

	constexpr Vector4i operator+(const Vector4i &p_v) const {
		return Vector4i(Math::wrapping_add(x, p_v.x), Math::wrapping_add(y, p_v.y), Math::wrapping_add(z, p_v.z),
				Math::wrapping_add(w, p_v.w));
	}
	constexpr Vector4i operator-(const Vector4i &p_v) const {
		return Vector4i(Math::wrapping_sub(x, p_v.x), Math::wrapping_sub(y, p_v.y), Math::wrapping_sub(z, p_v.z),
				Math::wrapping_sub(w, p_v.w));
	}
	constexpr Vector4i operator*(const Vector4i &p_v) const {
		return Vector4i(Math::wrapping_mul(x, p_v.x), Math::wrapping_mul(y, p_v.y), Math::wrapping_mul(z, p_v.z),
				Math::wrapping_mul(w, p_v.w));
	}
	constexpr Vector4i operator/(const Vector4i &p_v) const {
		return Vector4i(Math::checked_div(x, p_v.x), Math::checked_div(y, p_v.y), Math::checked_div(z, p_v.z),
				Math::checked_div(w, p_v.w));
	}
	constexpr Vector4i operator%(const Vector4i &p_v) const {
		return Vector4i(Math::checked_mod(x, p_v.x), Math::checked_mod(y, p_v.y), Math::checked_mod(z, p_v.z),
				Math::checked_mod(w, p_v.w));
	}
	constexpr Vector4i operator*(int32_t p_scalar) const { return *this * Vector4i(p_scalar, p_scalar, p_scalar, p_scalar); }
	constexpr Vector4i operator/(int32_t p_scalar) const { return *this / Vector4i(p_scalar, p_scalar, p_scalar, p_scalar); }
	constexpr Vector4i operator%(int32_t p_scalar) const { return *this % Vector4i(p_scalar, p_scalar, p_scalar, p_scalar); }
	constexpr Vector4i operator-() const {
		return Vector4i(Math::wrapping_neg(x), Math::wrapping_neg(y), Math::wrapping_neg(z), Math::wrapping_neg(w));
	}
	constexpr Vector4i &operator+=(const Vector4i &p_v) { return *this = *this + p_v; }
	constexpr Vector4i &operator-=(const Vector4i &p_v) { return *this = *this - p_v; }
	constexpr Vector4i &operator*=(const Vector4i &p_v) { return *this = *this * p_v; }
	constexpr Vector4i &operator/=(const Vector4i &p_v) { return *this = *this / p_v; }
	constexpr Vector4i &operator%=(const Vector4i &p_v) { return *this = *this % p_v; }
	constexpr Vector4i &operator*=(int32_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector4i &operator/=(int32_t p_scalar) { return *this = *this / p_scalar; }
	constexpr Vector4i &operator%=(int32_t p_scalar) { return *this = *this % p_scalar; }

	constexpr bool operator==(const Vector4i &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z && w == p_v.w; }
	constexpr bool operator!=(const Vector4i &p_v) const { return !(*this == p_v); }
	// Ordered by x, then y, z and w.
	constexpr bool operator<(const Vector4i &p_v) const {
		for (int32_t i = 0; i < AXIS_COUNT; i++) {
			if (coord[i] != p_v.coord[i]) {
				return coord[i] < p_v.coord[i];
			}
		}
		return false;
	}
	constexpr bool operator>(const Vector4i &p_v) const { return p_v < *this; }
	constexpr bool operator<=(const Vector4i &p_v) const { return !(p_v < *this); }
	constexpr bool operator>=(const Vector4i &p_v) const { return !(*this < p_v); }

	// "(x, y, z, w)" with plain decimal integers.
	operator String() const;
	// Each component as the nearest float (ties to even): exact up to 2^24 in magnitude.
	explicit operator Vector4() const;
	// Each component truncated toward zero; NaN and out-of-range ones give -2147483648.
	static Vector4i from_vector4(const Vector4 &p_vector4);

private:
	Math::SquareSum square_sum() const;
	Math::SquareSum square_sum_to(const Vector4i &p_to) const;
};

constexpr Vector4i operator*(int32_t p_scalar, const Vector4i &p_v) {
	return p_v * p_scalar;
}

static_assert(sizeof(Vector4i) == 16);
