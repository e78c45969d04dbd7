#pragma once

#include "core/math/math_funcs.h"
#include "core/math/vector2i.h"

class String;

// A 2D position, direction or size of real_t.
struct [[nodiscard]] Vector2 {
	static constexpr int32_t AXIS_COUNT = 2;

	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	union {
		struct {
			real_t x;
			real_t y;
		};
		real_t coord[2] = { 0, 0 };
	};

	constexpr Vector2() {}
	constexpr Vector2(real_t p_x, real_t p_y) :
			x(p_x), y(p_y) {}
	// Exact where the integers are representable.
	constexpr explicit Vector2(const Vector2i &p_v) :
			x(real_t(p_v.x)), y(real_t(p_v.y)) {}
	// Each component truncated toward zero.
	explicit operator Vector2i() const {
		return Vector2i(Math::float_to_int<int32_t>(x), Math::float_to_int<int32_t>(y));
	}

	// p_axis must be AXIS_X or AXIS_Y.
	constexpr real_t &operator[](int32_t p_axis) { return coord[p_axis]; }
	constexpr const real_t &operator[](int32_t p_axis) const { return coord[p_axis]; }

	static Vector2 from_angle(real_t p_angle) { return Vector2(Math::cos(p_angle), Math::sin(p_angle)); }

	real_t length() const { return Math::sqrt(x * x + y * y); }
	real_t length_squared() const { return x * x + y * y; }
	// A vector with a non-finite component or of zero length becomes the zero vector.
	void normalize();
	Vector2 normalized() const;
	bool is_normalized() const { return Math::is_equal_approx(length_squared(), 1.0f, NORMALIZED_EPSILON); }
	Vector2 limit_length(real_t p_length) const;

	// Ties go to the later axis for the minimum and to the earlier one for the maximum.
	Axis min_axis_index() const { return x < y ? AXIS_X : AXIS_Y; }
	Axis max_axis_index() const { return x < y ? AXIS_Y : AXIS_X; }

	// A NaN in this vector yields the argument's component.
	Vector2 min(const Vector2 &p_with) const { return Vector2(x < p_with.x ? x : p_with.x, y < p_with.y ? y : p_with.y); }
	Vector2 minf(real_t p_with) const { return min(Vector2(p_with, p_with)); }
	Vector2 max(const Vector2 &p_with) const { return Vector2(p_with.x < x ? x : p_with.x, p_with.y < y ? y : p_with.y); }
	Vector2 maxf(real_t p_with) const { return max(Vector2(p_with, p_with)); }

	real_t distance_to(const Vector2 &p_to) const { return Math::sqrt(distance_squared_to(p_to)); }
	real_t distance_squared_to(const Vector2 &p_to) const {
		return (x - p_to.x) * (x - p_to.x) + (y - p_to.y) * (y - p_to.y);
	}
	Vector2 direction_to(const Vector2 &p_to) const { return (p_to - *this).normalized(); }

	real_t angle() const { return Math::atan2(y, x); }
	real_t angle_to(const Vector2 &p_to) const { return Math::atan2(cross(p_to), dot(p_to)); }
	real_t angle_to_point(const Vector2 &p_to) const { return (p_to - *this).angle(); }
	real_t dot(const Vector2 &p_with) const { return x * p_with.x + y * p_with.y; }
	real_t cross(const Vector2 &p_with) const { return x * p_with.y - y * p_with.x; }
	real_t aspect() const { return x / y; }

	Vector2 sign() const { return Vector2(Math::sign(x), Math::sign(y)); }
	Vector2 abs() const { return Vector2(Math::abs(x), Math::abs(y)); }
	Vector2 floor() const { return Vector2(Math::floor(x), Math::floor(y)); }
	Vector2 ceil() const { return Vector2(Math::ceil(x), Math::ceil(y)); }
	Vector2 round() const { return Vector2(Math::round(x), Math::round(y)); }
	Vector2 rotated(real_t p_by) const;
	Vector2 orthogonal() const { return Vector2(y, -x); }
	Vector2 posmod(real_t p_mod) const { return Vector2(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod)); }
	Vector2 posmodv(const Vector2 &p_modv) const {
		return Vector2(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y));
	}
	Vector2 snapped(const Vector2 &p_step) const;
	Vector2 snappedf(real_t p_step) const;
	Vector2 clamp(const Vector2 &p_min, const Vector2 &p_max) const;
	Vector2 clampf(real_t p_min, real_t p_max) const;

	Vector2 project(const Vector2 &p_to) const { return p_to * (dot(p_to) / p_to.length_squared()); }
	// slide, bounce and reflect expect a unit normal and do not check it.
	Vector2 slide(const Vector2 &p_normal) const { return *this - p_normal * dot(p_normal); }
	Vector2 bounce(const Vector2 &p_normal) const { return -reflect(p_normal); }
	Vector2 reflect(const Vector2 &p_normal) const { return p_normal * 2.0f * dot(p_normal) - *this; }

	Vector2 lerp(const Vector2 &p_to, real_t p_weight) const {
		return Vector2(x + (p_to.x - x) * p_weight, y + (p_to.y - y) * p_weight);
	}
	Vector2 slerp(const Vector2 &p_to, real_t p_weight) const;
	Vector2 cubic_interpolate(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b, real_t p_weight) const;
	Vector2 cubic_interpolate_in_time(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b,
			real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;
	Vector2 bezier_interpolate(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end,
			real_t p_t) const;
	Vector2 bezier_derivative(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end,
			real_t p_t) const;
	Vector2 move_toward(const Vector2 &p_to, real_t p_delta) const;

	bool is_equal_approx(const Vector2 &p_v) const {
		return Math::is_equal_approx(x, p_v.x) && Math::is_equal_approx(y, p_v.y);
	}
	bool is_zero_approx() const { return Math::is_zero_approx(x) && Math::is_zero_approx(y); }
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y); }
	// Equal components, NaN matching NaN: the identity used for hashing values.
	bool is_same(const Vector2 &p_v) const { return Math::is_identical(x, p_v.x) && Math::is_identical(y, p_v.y); }

	constexpr Vector2 operator+(const Vector2 &p_v) const { return Vector2(x + p_v.x, y + p_v.y); }
	constexpr Vector2 operator-(const Vector2 &p_v) const { return Vector2(x - p_v.x, y - p_v.y); }
	constexpr Vector2 operator*(const Vector2 &p_v) const { return Vector2(x * p_v.x, y * p_v.y); }
	constexpr Vector2 operator/(const Vector2 &p_v) const { return Vector2(x / p_v.x, y / p_v.y); }
	constexpr Vector2 operator*(real_t p_scalar) const { return Vector2(x * p_scalar, y * p_scalar); }
	constexpr Vector2 operator/(real_t p_scalar) const { return Vector2(x / p_scalar, y / p_scalar); }
	constexpr Vector2 operator-() const { return Vector2(-x, -y); }
	constexpr Vector2 &operator+=(const Vector2 &p_v) { return *this = *this + p_v; }
	constexpr Vector2 &operator-=(const Vector2 &p_v) { return *this = *this - p_v; }
	constexpr Vector2 &operator*=(const Vector2 &p_v) { return *this = *this * p_v; }
	constexpr Vector2 &operator/=(const Vector2 &p_v) { return *this = *this / p_v; }
	constexpr Vector2 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector2 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	constexpr bool operator==(const Vector2 &p_v) const { return x == p_v.x && y == p_v.y; }
	constexpr bool operator!=(const Vector2 &p_v) const { return x != p_v.x || y != p_v.y; }
	// Ordered by x, then by y (points are sorted this way).
	constexpr bool operator<(const Vector2 &p_v) const { return x == p_v.x ? y < p_v.y : x < p_v.x; }
	constexpr bool operator>(const Vector2 &p_v) const { return p_v < *this; }
	constexpr bool operator<=(const Vector2 &p_v) const { return !(p_v < *this); }
	constexpr bool operator>=(const Vector2 &p_v) const { return !(*this < p_v); }

	// "(x, y)", integral components with a trailing ".0".
	operator String() const;
};

constexpr Vector2 operator*(real_t p_scalar, const Vector2 &p_v) {
	return p_v * p_scalar;
}

static_assert(sizeof(Vector2) == 8);
