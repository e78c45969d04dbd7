#pragma once

#include "core/math/math_funcs.h"

class String;

// A 2D grid coordinate or size of signed 32-bit integers. Arithmetic wraps on overflow; a zero
// divisor gives 0 instead of trapping.
struct [[nodiscard]] Vector2i {
	static constexpr int32_t AXIS_COUNT = 2;

	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	union {
		struct {
			int32_t x;
			int32_t y;
		};
		int32_t coord[2] = { 0, 0 };
	};

	constexpr Vector2i() {}
	constexpr Vector2i(int32_t p_x, int32_t p_y) :
			x(p_x), y(p_y) {}

	// p_axis must be AXIS_X or AXIS_Y.
	constexpr int32_t &operator[](int32_t p_axis) { return coord[p_axis]; }
	constexpr const int32_t &operator[](int32_t p_axis) const { return coord[p_axis]; }

	// Ties go to the later axis for the minimum and to the earlier one for the maximum.
	Axis min_axis_index() const { return x < y ? AXIS_X : AXIS_Y; }
	Axis max_axis_index() const { return x < y ? AXIS_Y : AXIS_X; }

	Vector2i min(const Vector2i &p_with) const { return Vector2i(x < p_with.x ? x : p_with.x, y < p_with.y ? y : p_with.y); }
	Vector2i mini(int32_t p_with) const { return min(Vector2i(p_with, p_with)); }
	Vector2i max(const Vector2i &p_with) const { return Vector2i(x > p_with.x ? x : p_with.x, y > p_with.y ? y : p_with.y); }
	Vector2i maxi(int32_t p_with) const { return max(Vector2i(p_with, p_with)); }

	// Squares summed in 64 bits (wrapping only where even that overflows); the lengths in double.
	int64_t length_squared() const { return Math::wrap_to_int64(square_sum()); }
	double length() const { return std::sqrt(double(square_sum())); }
	int64_t distance_squared_to(const Vector2i &p_to) const { return Math::wrap_to_int64(square_sum_to(p_to)); }
	double distance_to(const Vector2i &p_to) const { return std::sqrt(double(square_sum_to(p_to))); }

	real_t aspect() const { return real_t(x) / real_t(y); }
	Vector2i sign() const { return Vector2i(Math::sign(x), Math::sign(y)); }
	Vector2i abs() const { return Vector2i(Math::abs(x), Math::abs(y)); }
	Vector2i clamp(const Vector2i &p_min, const Vector2i &p_max) const;
	Vector2i clampi(int32_t p_min, int32_t p_max) const;
	Vector2i snapped(const Vector2i &p_step) const;
	Vector2i snappedi(int32_t p_step) const;

	constexpr Vector2i operator+(const Vector2i &p_v) const { return Vector2i(Math::wrapping_add(x, p_v.x), Math::wrapping_add(y, p_v.y)); }
	constexpr Vector2i operator-(const Vector2i &p_v) const { return Vector2i(Math::wrapping_sub(x, p_v.x), Math::wrapping_sub(y, p_v.y)); }
	constexpr Vector2i operator*(const Vector2i &p_v) const { return Vector2i(Math::wrapping_mul(x, p_v.x), Math::wrapping_mul(y, p_v.y)); }
	constexpr Vector2i operator/(const Vector2i &p_v) const { return Vector2i(Math::checked_div(x, p_v.x), Math::checked_div(y, p_v.y)); }
	constexpr Vector2i operator%(const Vector2i &p_v) const { return Vector2i(Math::checked_mod(x, p_v.x), Math::checked_mod(y, p_v.y)); }
	constexpr Vector2i operator*(int32_t p_scalar) const { return *this * Vector2i(p_scalar, p_scalar); }
	constexpr Vector2i operator/(int32_t p_scalar) const { return *this / Vector2i(p_scalar, p_scalar); }
	constexpr Vector2i operator%(int32_t p_scalar) const { return *this % Vector2i(p_scalar, p_scalar); }
	constexpr Vector2i operator-() const { return Vector2i(Math::wrapping_neg(x), Math::wrapping_neg(y)); }
	constexpr Vector2i &operator+=(const Vector2i &p_v) { return *this = *this + p_v; }
	constexpr Vector2i &operator-=(const Vector2i &p_v) { return *this = *this - p_v; }
	constexpr Vector2i &operator*=(const Vector2i &p_v) { return *this = *this * p_v; }
	constexpr Vector2i &operator/=(const Vector2i &p_v) { return *this = *this / p_v; }
	constexpr Vector2i &operator%=(const Vector2i &p_v) { return *this = *this % p_v; }
	constexpr Vector2i &operator*=(int32_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector2i &operator/=(int32_t p_scalar) { return *this = *this / p_scalar; }
	constexpr Vector2i &operator%=(int32_t p_scalar) { return *this = *this % p_scalar; }

	constexpr bool operator==(const Vector2i &p_v) const { return x == p_v.x && y == p_v.y; }
	constexpr bool operator!=(const Vector2i &p_v) const { return !(*this == p_v); }
	// Ordered by x, then by y.
	constexpr bool operator<(const Vector2i &p_v) const { return x == p_v.x ? y < p_v.y : x < p_v.x; }
	constexpr bool operator>(const Vector2i &p_v) const { return p_v < *this; }
	constexpr bool operator<=(const Vector2i &p_v) const { return !(p_v < *this); }
	constexpr bool operator>=(const Vector2i &p_v) const { return !(*this < p_v); }

	// "(x, y)" with plain decimal integers.
	operator String() const;

private:
	Math::SquareSum square_sum() const { return Math::square_of(x) + Math::square_of(y); }
	Math::SquareSum square_sum_to(const Vector2i &p_to) const {
		return Math::square_of(int64_t(p_to.x) - x) + Math::square_of(int64_t(p_to.y) - y);
	}
};

constexpr Vector2i operator*(int32_t p_scalar, const Vector2i &p_v) {
	return p_v * p_scalar;
}

static_assert(sizeof(Vector2i) == 8);
