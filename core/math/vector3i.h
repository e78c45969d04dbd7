#pragma once

#include "core/math/math_funcs.h"

class String;
struct Vector3;

// A 3D grid coordinate or size of signed 32-bit integers. Arithmetic wraps on overflow; a zero
// divisor gives 0 instead of trapping.
struct [[nodiscard]] Vector3i {
	static constexpr int32_t AXIS_COUNT = 3;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
		};
		int32_t coord[3] = { 0, 0, 0 };
	};

	constexpr Vector3i() {}
	constexpr Vector3i(int32_t p_x, int32_t p_y, int32_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	// p_axis must be AXIS_X, AXIS_Y or AXIS_Z.
	constexpr int32_t &operator[](int32_t p_axis) { return coord[p_axis]; }
	constexpr const int32_t &operator[](int32_t p_axis) const { return coord[p_axis]; }

	// Ties go to the later axis for the minimum and to the earlier one for the maximum.
	Axis min_axis_index() const { return x < y ? (x < z ? AXIS_X : AXIS_Z) : (y < z ? AXIS_Y : AXIS_Z); }
	Axis max_axis_index() const { return x < y ? (y < z ? AXIS_Z : AXIS_Y) : (x < z ? AXIS_Z : AXIS_X); }

	Vector3i min(const Vector3i &p_with) const {
		return Vector3i(x < p_with.x ? x : p_with.x, y < p_with.y ? y : p_with.y, z < p_with.z ? z : p_with.z);
	}
	Vector3i mini(int32_t p_with) const { return min(Vector3i(p_with, p_with, p_with)); }
	Vector3i max(const Vector3i &p_with) const {
		return Vector3i(x > p_with.x ? x : p_with.x, y > p_with.y ? y : p_with.y, z > p_with.z ? z : p_with.z);
	}
	Vector3i maxi(int32_t p_with) const { return max(Vector3i(p_with, p_with, p_with)); }

	// Squares summed in 64 bits (wrapping only where even that overflows); the lengths in double.
	int64_t length_squared() const { return Math::wrap_to_int64(square_sum()); }
	double length() const { return std::sqrt(double(square_sum())); }
	int64_t distance_squared_to(const Vector3i &p_to) const { return Math::wrap_to_int64(square_sum_to(p_to)); }
	double distance_to(const Vector3i &p_to) const { return std::sqrt(double(square_sum_to(p_to))); }

	Vector3i sign() const { return Vector3i(Math::sign(x), Math::sign(y), Math::sign(z)); }
	Vector3i abs() const { return Vector3i(Math::abs(x), Math::abs(y), Math::abs(z)); }
	Vector3i clamp(const Vector3i &p_min, const Vector3i &p_max) const;
	Vector3i clampi(int32_t p_min, int32_t p_max) const;
	Vector3i snapped(const Vector3i &p_step) const;
	Vector3i snappedi(int32_t p_step) const;

	constexpr Vector3i operator+(const Vector3i &p_v) const {
		return Vector3i(Math::wrapping_add(x, p_v.x), Math::wrapping_add(y, p_v.y), Math::wrapping_add(z, p_v.z));
	}
	constexpr Vector3i operator-(const Vector3i &p_v) const {
		return Vector3i(Math::wrapping_sub(x, p_v.x), Math::wrapping_sub(y, p_v.y), Math::wrapping_sub(z, p_v.z));
	}
	constexpr Vector3i operator*(const Vector3i &p_v) const {
		return Vector3i(Math::wrapping_mul(x, p_v.x), Math::wrapping_mul(y, p_v.y), Math::wrapping_mul(z, p_v.z));
	}
	constexpr Vector3i operator/(const Vector3i &p_v) const {
		return Vector3i(Math::checked_div(x, p_v.x), Math::checked_div(y, p_v.y), Math::checked_div(z, p_v.z));
	}
	constexpr Vector3i operator%(const Vector3i &p_v) const {
		return Vector3i(Math::checked_mod(x, p_v.x), Math::checked_mod(y, p_v.y), Math::checked_mod(z, p_v.z));
	}
	constexpr Vector3i operator*(int32_t p_scalar) const { return *this * Vector3i(p_scalar, p_scalar, p_scalar); }
	constexpr Vector3i operator/(int32_t p_scalar) const { return *this / Vector3i(p_scalar, p_scalar, p_scalar); }
	constexpr Vector3i operator%(int32_t p_scalar) const { return *this % Vector3i(p_scalar, p_scalar, p_scalar); }
	constexpr Vector3i operator-() const {
		return Vector3i(Math::wrapping_neg(x), Math::wrapping_neg(y), Math::wrapping_neg(z));
	}
	constexpr Vector3i &operator+=(const Vector3i &p_v) { return *this = *this + p_v; }
	constexpr Vector3i &operator-=(const Vector3i &p_v) { return *this = *this - p_v; }
	constexpr Vector3i &operator*=(const Vector3i &p_v) { return *this = *this * p_v; }
	constexpr Vector3i &operator/=(const Vector3i &p_v) { return *this = *this / p_v; }
	constexpr Vector3i &operator%=(const Vector3i &p_v) { return *this = *this % p_v; }
	constexpr Vector3i &operator*=(int32_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector3i &operator/=(int32_t p_scalar) { return *this = *this / p_scalar; }
	constexpr Vector3i &operator%=(int32_t p_scalar) { return *this = *this % p_scalar; }

	constexpr bool operator==(const Vector3i &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z; }
	constexpr bool operator!=(const Vector3i &p_v) const { return !(*this == p_v); }
	// Ordered by x, then y, then z.
	constexpr bool operator<(const Vector3i &p_v) const {
		if (x != p_v.x) {
			return x < p_v.x;
		}
		return y == p_v.y ? z < p_v.z : y < p_v.y;
	}
	constexpr bool operator>(const Vector3i &p_v) const { return p_v < *this; }
	constexpr bool operator<=(const Vector3i &p_v) const { return !(p_v < *this); }
	constexpr bool operator>=(const Vector3i &p_v) const { return !(*this < p_v); }

	// "(x, y, z)" with plain decimal integers.
	operator String() const;
	// Each component as the nearest float (ties to even): exact up to 2^24 in magnitude.
	explicit operator Vector3() const;

private:
	Math::SquareSum square_sum() const { return Math::square_of(x) + Math::square_of(y) + Math::square_of(z); }
	Math::SquareSum square_sum_to(const Vector3i &p_to) const {
		return Math::square_of(int64_t(p_to.x) - x) + Math::square_of(int64_t(p_to.y) - y) +
				Math::square_of(int64_t(p_to.z) - z);
	}
};

constexpr Vector3i operator*(int32_t p_scalar, const Vector3i &p_v) {
	return p_v * p_scalar;
}

static_assert(sizeof(Vector3i) == 12);
